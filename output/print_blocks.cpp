/*
 * Lays out the blocks that open and close a printed page by measuring text on the canvas and
 * moving a y position downwards. The title is wrapped in its own large font before the rules and
 * the subtitle are placed under it. The signature lines are cut to fit the page in whatever font
 * the canvas holds at that moment. The functions that report where those lines end rebuild the
 * same cut text, so they agree with the drawn lines only while the signature block's italic font
 * is still set.
 */
#include "output/print_blocks.h"

#include <string>
#include <vector>

#include "gauge/utf8.h"

namespace ork::output {

namespace {

int Rule(PrintCanvas& canvas, int left, int y, int lines) {
    // Lines one unit apart merge into a solid bar; y ends just below the last one, ready for the
    // next block.
    for (int i = 0; i < lines; ++i) canvas.HorizontalLine(left, canvas.PageWidth(), y++);
    return y;
}

// The title as lines that fit `width`: broken at blanks, a word wider than a line broken
// where it must.
std::vector<std::string> WrapTitle(PrintCanvas& canvas, std::string_view title, int width) {
    std::vector<std::string> lines;
    // An empty title also leaves here, as one empty line, so the title block still adds that
    // line's height.
    if (canvas.TextWidth(title) <= width) return {std::string(title)};
    std::string line;
    std::size_t lastBlank = std::string::npos;
    for (std::size_t i = 0; i < title.size();) {
        const std::size_t length = text::FirstChars(title.substr(i), 1).size();  // one character
        std::string longer = line + std::string(title.substr(i, length));
        // The check for an empty line lets a character wider than the page stand alone; without it
        // the loop would not advance.
        if (canvas.TextWidth(longer) > width && !line.empty()) {
            if (lastBlank != std::string::npos) {
                lines.push_back(line.substr(0, lastBlank));
                // The blank is dropped and the rest opens the next line. With room for four equal
                // characters, "ab cd" overflows at "d": "ab" is stored, "c" stays, and "d" is
                // tried again.
                line = line.substr(lastBlank + 1);
            } else {
                lines.push_back(line);
                line.clear();
            }
            lastBlank = std::string::npos;
            continue;
        }
        // A byte offset into the line, taken before the blank is appended, so it points at the
        // blank itself.
        if (title[i] == ' ') lastBlank = line.size();
        line = std::move(longer);
        i += length;
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

constexpr std::string_view kOperatorPrefix = "Оператор ______________ / ";
constexpr std::string_view kDatePrefix = "Дата и время: ";
constexpr int kRightMargin = 50;    // as the title's
constexpr int kSignatureIndent = 800;

// A signature line that fits the page: the prefix whole, then as much of the text as fits
// before the right margin, "…" where it is cut.
std::string FittedLine(PrintCanvas& canvas, std::string_view prefix, std::string_view text, int left) {
    const int width = canvas.PageWidth() - kRightMargin - (left + kSignatureIndent);
    std::string line = std::string(prefix) + std::string(text);
    if (canvas.TextWidth(line) <= width) return line;
    const auto shortened = [&](std::size_t chars) {
        return std::string(prefix) + std::string(text::FirstChars(text, chars)) + "…";
    };
    // Stays 0 when not even one character fits, which leaves the prefix and "…".
    std::size_t kept = 0;
    // Binary search over characters, not bytes, so no UTF-8 sequence is split. Of five characters
    // where three fit: 3 fits, 4 does not, and 3 is kept.
    for (std::size_t low = 1, high = text::CharCount(text); low <= high;) {
        const std::size_t middle = (low + high) / 2;
        if (canvas.TextWidth(shortened(middle)) <= width) {
            kept = middle;
            low = middle + 1;
        } else {
            high = middle - 1;
        }
    }
    return shortened(kept);
}

std::string OperatorLine(PrintCanvas& canvas, std::string_view operatorName, int left) {
    return FittedLine(canvas, kOperatorPrefix, operatorName, left);
}
std::string DateLine(PrintCanvas& canvas, std::string_view dateText, int left) {
    return FittedLine(canvas, kDatePrefix, dateText, left);
}

}  // namespace

int PrintTitleBlock(PrintCanvas& canvas, std::string_view title, std::string_view subtitle, int left, int top) {
    canvas.SetFont({kPrintFont, 16, kFontItalic});
    int y = top;
    const int right = canvas.PageWidth() - 50;
    for (const std::string& line : WrapTitle(canvas, title, right - left)) {
        canvas.TextOut(right - canvas.TextWidth(line), y, line);
        y += canvas.TextHeight(line);
    }
    y = Rule(canvas, left, y, 8);
    y += 4;
    y = Rule(canvas, left, y, 3);
    y += 50;
    canvas.SetFont({canvas.Font().name, 10, kFontRegular});
    canvas.TextOut(left, y, subtitle);
    return y + canvas.TextHeight(subtitle);
}

int PrintSignatureBlock(PrintCanvas& canvas, std::string_view dateText, std::string_view operatorName, int left,
                        int top, int lineHeight) {
    // With a line height of 100 the rule starts at top + 50, the date stands at top + 106 and the
    // operator at top + 406.
    int y = top + lineHeight / 2;
    y = Rule(canvas, left, y, 6);
    y += 50;
    CanvasFont font = canvas.Font();
    font.style = kFontItalic;
    canvas.SetFont(font);
    canvas.TextOut(left + kSignatureIndent, y, DateLine(canvas, dateText, left));
    y += 3 * lineHeight;
    canvas.TextOut(left + kSignatureIndent, y, OperatorLine(canvas, operatorName, left));
    return y;
}

int SignatureOperatorLineEnd(PrintCanvas& canvas, std::string_view operatorName, int left) {
    return left + kSignatureIndent + canvas.TextWidth(OperatorLine(canvas, operatorName, left));
}

int SignatureDateLineEnd(PrintCanvas& canvas, std::string_view dateText, int left) {
    return left + kSignatureIndent + canvas.TextWidth(DateLine(canvas, dateText, left));
}

}  // namespace ork::output
