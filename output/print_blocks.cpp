#include "output/print_blocks.h"

#include <string>
#include <vector>

#include "gauge/utf8.h"

namespace ork::output {

namespace {

int Rule(PrintCanvas& canvas, int left, int y, int lines) {
    for (int i = 0; i < lines; ++i) canvas.HorizontalLine(left, canvas.PageWidth(), y++);
    return y;
}

// The title as lines that fit `width`: broken at blanks, a word wider than a line broken
// where it must.
std::vector<std::string> WrapTitle(PrintCanvas& canvas, std::string_view title, int width) {
    std::vector<std::string> lines;
    if (canvas.TextWidth(title) <= width) return {std::string(title)};
    std::string line;
    std::size_t lastBlank = std::string::npos;
    for (std::size_t i = 0; i < title.size();) {
        const std::size_t length = text::FirstChars(title.substr(i), 1).size();  // one character
        std::string longer = line + std::string(title.substr(i, length));
        if (canvas.TextWidth(longer) > width && !line.empty()) {
            if (lastBlank != std::string::npos) {
                lines.push_back(line.substr(0, lastBlank));
                line = line.substr(lastBlank + 1);
            } else {
                lines.push_back(line);
                line.clear();
            }
            lastBlank = std::string::npos;
            continue;
        }
        if (title[i] == ' ') lastBlank = line.size();
        line = std::move(longer);
        i += length;
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

std::string OperatorLine(std::string_view operatorName) { return "Оператор ______________ / " + std::string(operatorName); }
std::string DateLine(std::string_view dateText) { return "Дата и время: " + std::string(dateText); }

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
    int y = top + lineHeight / 2;
    y = Rule(canvas, left, y, 6);
    y += 50;
    CanvasFont font = canvas.Font();
    font.style = kFontItalic;
    canvas.SetFont(font);
    canvas.TextOut(left + 800, y, DateLine(dateText));
    y += 3 * lineHeight;
    canvas.TextOut(left + 800, y, OperatorLine(operatorName));
    return y;
}

int SignatureOperatorLineEnd(PrintCanvas& canvas, std::string_view operatorName, int left) {
    return left + 800 + canvas.TextWidth(OperatorLine(operatorName));
}

int SignatureDateLineEnd(PrintCanvas& canvas, std::string_view dateText, int left) {
    return left + 800 + canvas.TextWidth(DateLine(dateText));
}

}  // namespace ork::output
