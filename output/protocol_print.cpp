/*
 * Prints a protocol in two passes: Layout first measures each block and places it on pages kept in
 * memory, then Draw plays the pages back onto the canvas. The foot says "page n of count", and the
 * count is known only once everything has been placed. Measuring and drawing share one canvas and
 * its current font, so code that measures sets the font first. Placed drawings point into the
 * document, which must stay unchanged until Draw returns.
 */
#include "output/protocol_print.h"

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

#include "output/print_blocks.h"

namespace ork::output {

namespace {

// One thing placed on a page, in final canvas coordinates: Draw moves nothing. The meaning of `to`
// depends on the kind, so a new kind has to settle it for itself.
struct Drawn {
    enum class Kind { Text, Rule, Upright, Scheme } kind = Kind::Text;
    int x = 0, y = 0, to = 0;  // a rule from x to `to` at y; an upright at x from y to `to`
    CanvasFont font{};
    bool alarm = false;
    std::string text{};
    const SchemeDrawing* scheme = nullptr;  // drawn at (x, y), `to` wide
};

using Page = std::vector<Drawn>;

CanvasFont FontOf(ProtocolLine::Style style) {
    switch (style) {
        case ProtocolLine::Style::Title: return {kPrintFont, 14, kFontBold};
        case ProtocolLine::Style::Heading: return {kPrintFont, 11, kFontBold};
        case ProtocolLine::Style::Note: return {kPrintFont, 9, kFontItalic};
        case ProtocolLine::Style::Body: break;
    }
    return {kPrintFont, 10, kFontRegular};
}

const CanvasFont kTableFont{kPrintFont, 9, kFontRegular};
const CanvasFont kTableHeadFont{kPrintFont, 8, kFontBold};
const CanvasFont kFootFont{kPrintFont, 8, kFontItalic};

// The lines `text` takes in `width` in the canvas's font, broken between words (a word wider
// than the width stands alone on its line, broken between characters).
std::vector<std::string> Wrapped(PrintCanvas& canvas, const std::string& text, int width) {
    // Measures in whatever font the canvas has, so the caller sets it first. There is always at
    // least one line: an empty text passes the loop once and yields one empty line, which gives a
    // blank cell its height.
    std::vector<std::string> lines;
    std::string line;
    std::size_t at = 0;
    while (at <= text.size()) {
        std::size_t end = text.find(' ', at);
        if (end == std::string::npos) end = text.size();
        const std::string word = text.substr(at, end - at);
        const std::string joined = line.empty() ? word : line + " " + word;
        // The test for an empty line lets a first word through whatever its width. Without it a
        // wide word would push an empty line ahead of itself.
        if (line.empty() || canvas.TextWidth(joined) <= width) {
            line = joined;
        } else {
            lines.push_back(line);
            line = word;
        }
        at = end + 1;
    }
    lines.push_back(line);
    return lines;
}

class Layout {
public:
    explicit Layout(PrintCanvas& canvas) : canvas_(canvas) {
        // A margin of a twenty-fifth on both sides: a page 5000 wide prints from 200 to 4800.
        left_ = canvas.PageWidth() / 25;
        right_ = canvas.PageWidth() - left_;
        canvas_.SetFont(FontOf(ProtocolLine::Style::Body));
        lineHeight_ = canvas_.TextHeight("Ж");
        indent_ = canvas_.TextWidth("ЖЖЖ");
        canvas_.SetFont(kFootFont);
        // Two lines of the foot's font are kept free at the bottom for the page number and the
        // rule above it. The font must be the foot's at this point, while lineHeight_ and indent_
        // were measured in the body font before it.
        bottom_ = canvas.PageHeight() - 2 * canvas_.TextHeight("Ж");
        top_ = lineHeight_;
        // Put writes to the last page, so one must exist before any block is placed.
        pages_.emplace_back();
        y_ = top_;
    }

    void Line(const ProtocolLine& line) {
        const CanvasFont font = FontOf(line.style);
        canvas_.SetFont(font);
        const int height = canvas_.TextHeight("Ж");
        const int x = left_ + line.indent * indent_;
        // A heading of its own, and the title, stand apart from what goes before.
        if ((line.style == ProtocolLine::Style::Heading && !line.centred) || line.style == ProtocolLine::Style::Title) {
            y_ += height / 2;
        }
        // Room is asked for line by line, so a long paragraph may run on to the next page.
        // Centring uses the width of each wrapped line, not of the whole text.
        for (const std::string& text : Wrapped(canvas_, line.text, right_ - x)) {
            Room(height);
            const int at = line.centred ? left_ + (right_ - left_ - canvas_.TextWidth(text)) / 2 : x;
            Put({Drawn::Kind::Text, at, y_, 0, font, line.alarm, text});
            y_ += height;
        }
        if (line.style == ProtocolLine::Style::Title) y_ += height / 3;
    }

    void Table(const ProtocolTable& table) {
        canvas_.SetFont(FontOf(ProtocolLine::Style::Body));
        const int captionHeight = canvas_.TextHeight("Ж");
        const int total = std::accumulate(table.widths.begin(), table.widths.end(), 0);
        std::vector<int> edges{left_};
        // Each share is rounded down, so the columns can fall short: a line of 4600 in shares 5,
        // 11, 11, 14, 10, 9, 14 sums to 4596. Setting the last edge to right_ below gives the
        // remainder to the last column. The max keeps shares that sum to zero from dividing by
        // zero.
        for (const int share : table.widths) edges.push_back(edges.back() + (right_ - left_) * share / std::max(total, 1));
        edges.back() = right_;
        const int pad = canvas_.TextWidth("Ж") / 3;
        std::vector<std::string> headings = table.headings;
        const auto head = [&](bool goingOn) {
            // Asks for the caption and three heading rows' height at once, so that a table does
            // not start with its heading at the very foot of a page. RowHeight leaves the heading
            // font set, hence the SetFont after it.
            Room(captionHeight + 3 * RowHeight(headings, edges, pad, kTableHeadFont));
            canvas_.SetFont(FontOf(ProtocolLine::Style::Body));
            Put({Drawn::Kind::Text, left_, y_, 0, canvas_.Font(), false,
                 goingOn ? table.caption + " (продолжение)" : table.caption});
            y_ += captionHeight;
            // Row draws a rule only beneath itself, so the table's top edge is drawn here.
            Rule(edges);
            Row(headings, {}, edges, pad, kTableHeadFont);
        };
        head(false);
        for (const auto& row : table.rows) {
            std::vector<std::string> texts;
            std::vector<bool> alarms;
            for (const TableCell& cell : row) {
                texts.push_back(cell.text);
                alarms.push_back(cell.alarm);
            }
            // A row is never split. The check is made here and not through Room because a new page
            // must also repeat the caption and headings. It measures in the same font Row draws
            // with, otherwise the two heights would differ.
            if (y_ + RowHeight(texts, edges, pad, kTableFont) > bottom_) {
                NextPage();
                head(true);
            }
            Row(texts, alarms, edges, pad, kTableFont);
        }
        y_ += lineHeight_ / 2;
    }

    // The room a signature takes: its role's lines, a line apart, its line to sign.
    int SignatureHeight(const ProtocolSignature& signature) {
        canvas_.SetFont(FontOf(ProtocolLine::Style::Body));
        // Signature uses a line above, the role, half a line and the line to sign, two and a half
        // lines besides the role; three are reserved. A role of two lines reserves 5 and uses 4.5,
        // so a group that fits as a whole does not break between its members.
        return static_cast<int>(Wrapped(canvas_, signature.role, right_ - left_).size() + 3) * lineHeight_;
    }

    // The signatures that close the protocol stand together on its last page.
    void KeepTogether(int height) { Room(height); }

    void Signature(const ProtocolSignature& signature) {
        const CanvasFont font = FontOf(ProtocolLine::Style::Body);
        canvas_.SetFont(font);
        const std::vector<std::string> role = Wrapped(canvas_, signature.role, right_ - left_);
        Room(SignatureHeight(signature));
        y_ += lineHeight_;
        for (const std::string& text : role) {
            Put({Drawn::Kind::Text, left_, y_, 0, font, false, text});
            y_ += lineHeight_;
        }
        y_ += lineHeight_ / 2;
        const int middle = left_ + (right_ - left_) * 2 / 5;
        const std::string blank = "_________________________";
        Put({Drawn::Kind::Text, middle, y_, 0, font, false, blank});
        Put({Drawn::Kind::Text, middle + canvas_.TextWidth(blank) + indent_ / 2, y_, 0, font, false, signature.name});
        y_ += lineHeight_;
    }

    // A file's drawing under its caption, as wide as the page allows and no taller than a page:
    // on this page where it fits whole, else on the next.
    void Scheme(const SchemeDrawing& drawing) {
        const CanvasFont font{kPrintFont, 9, kFontRegular};
        canvas_.SetFont(font);
        const int legend = 3 * canvas_.TextHeight("Ж");
        const int room = bottom_ - top_ - 2 * lineHeight_ - legend;
        int width = right_ - left_;
        // Narrows a drawing that is too tall in proportion: 4600 wide and 9200 tall with room for
        // 6000 becomes 3000 wide. The inner max guards the division, the outer one keeps the width
        // above zero.
        if (SchemeHeight(drawing, width) > room) width = std::max(1, width * room / std::max(1, SchemeHeight(drawing, width)));
        const int height = SchemeHeight(drawing, width) + legend;
        // Room for the caption and the drawing is asked for together, before the caption is
        // placed, so the caption does not stay behind on the previous page.
        Room(lineHeight_ + height);
        Line(ProtocolLine{"Схема точек: " + drawing.caption, ProtocolLine::Style::Body});
        // Keeps the address of the caller's drawing, not a copy. The font goes along because Draw
        // sets it again before drawing, and the legend's height was measured in it.
        Put({Drawn::Kind::Scheme, left_, y_, width, font, false, {}, &drawing});
        y_ += height + lineHeight_ / 2;
    }

    // Draws every page with its foot; returns how many.
    int Draw(const std::string& heading) {
        const int count = static_cast<int>(pages_.size());
        for (int n = 0; n < count; ++n) {
            // The canvas comes with its first page already begun, so a new one is started only
            // from the second on.
            if (n > 0) canvas_.NewPage();
            for (const Drawn& drawn : pages_[static_cast<std::size_t>(n)]) {
                switch (drawn.kind) {
                    case Drawn::Kind::Text:
                        canvas_.SetFont(drawn.font);
                        canvas_.SetAlarmText(drawn.alarm);
                        canvas_.TextOut(drawn.x, drawn.y, drawn.text);
                        // The alarm colour is canvas state; it is reset at once so that the foot
                        // and whatever follows are not drawn red.
                        canvas_.SetAlarmText(false);
                        break;
                    case Drawn::Kind::Rule: canvas_.HorizontalLine(drawn.x, drawn.to, drawn.y); break;
                    case Drawn::Kind::Upright: canvas_.Line(drawn.x, drawn.y, drawn.x, drawn.to, 1); break;
                    case Drawn::Kind::Scheme:
                        canvas_.SetFont(drawn.font);
                        DrawScheme(canvas_, *drawn.scheme, drawn.x, drawn.y, drawn.to);
                        break;
                }
            }
            canvas_.SetFont(kFootFont);
            const int footY = canvas_.PageHeight() - canvas_.TextHeight("Ж");
            canvas_.HorizontalLine(left_, right_, footY - canvas_.TextHeight("Ж") / 3);
            canvas_.TextOut(left_, footY, heading);
            const std::string page = "стр. " + std::to_string(n + 1) + " из " + std::to_string(count);
            canvas_.TextOut(right_ - canvas_.TextWidth(page), footY, page);
        }
        return count;
    }

private:
    void Put(Drawn drawn) { pages_.back().push_back(std::move(drawn)); }
    void NextPage() {
        pages_.emplace_back();
        y_ = top_;
    }
    void Room(int height) {
        // The second condition stops an item taller than a page from leaving an empty page behind:
        // at the top of a page it is placed where it stands.
        if (y_ + height > bottom_ && y_ > top_) NextPage();
    }
    void Rule(const std::vector<int>& edges) { Put({Drawn::Kind::Rule, edges.front(), y_, edges.back()}); }

    int RowHeight(const std::vector<std::string>& cells, const std::vector<int>& edges, int pad, const CanvasFont& font) {
        canvas_.SetFont(font);
        // Starts from one line, so a row without cells still has height. The tallest cell decides;
        // n cells need n + 1 edges, and cells past the last edge are ignored.
        std::size_t most = 1;
        for (std::size_t i = 0; i < cells.size() && i + 1 < edges.size(); ++i) {
            most = std::max(most, Wrapped(canvas_, cells[i], edges[i + 1] - edges[i] - 2 * pad).size());
        }
        return static_cast<int>(most) * canvas_.TextHeight("Ж") + pad;
    }

    void Row(const std::vector<std::string>& cells, const std::vector<bool>& alarms, const std::vector<int>& edges, int pad,
             const CanvasFont& font) {
        const int height = RowHeight(cells, edges, pad, font);
        canvas_.SetFont(font);
        const int lineHeight = canvas_.TextHeight("Ж");
        for (std::size_t i = 0; i < cells.size() && i + 1 < edges.size(); ++i) {
            int y = y_ + pad / 2;
            for (const std::string& text : Wrapped(canvas_, cells[i], edges[i + 1] - edges[i] - 2 * pad)) {
                // Headings pass an empty list of alarms, so the index is checked before it is
                // read.
                Put({Drawn::Kind::Text, edges[i] + pad, y, 0, font, i < alarms.size() && alarms[i], text});
                y += lineHeight;
            }
        }
        // Uprights follow the edges, not the cells, so the frame stays whole even if a row has
        // fewer cells than columns. The rule beneath also serves as the top of the next row.
        for (const int edge : edges) Put({Drawn::Kind::Upright, edge, y_, y_ + height});
        y_ += height;
        Rule(edges);
    }

    PrintCanvas& canvas_;
    int left_ = 0, right_ = 0, top_ = 0, bottom_ = 0;
    int lineHeight_ = 0, indent_ = 0;
    int y_ = 0;
    std::vector<Page> pages_;
};

}  // namespace

int PrintProtocolPages(PrintCanvas& canvas, const ProtocolDocument& document) {
    Layout layout(canvas);
    for (std::size_t i = 0; i < document.blocks.size(); ++i) {
        const ProtocolBlock& block = document.blocks[i];
        if (const auto* line = std::get_if<ProtocolLine>(&block)) layout.Line(*line);
        if (const auto* table = std::get_if<ProtocolTable>(&block)) layout.Table(*table);
        if (const auto* drawing = std::get_if<SchemeDrawing>(&block)) layout.Scheme(*drawing);
        if (const auto* signature = std::get_if<ProtocolSignature>(&block)) {
            // Only the first signature of a run reserves room, for itself and the signatures after
            // it; doing so again at the second could part it from the first.
            const bool first = i == 0 || !std::holds_alternative<ProtocolSignature>(document.blocks[i - 1]);
            if (first) {
                int height = 0;
                for (std::size_t j = i; j < document.blocks.size(); ++j) {
                    if (const auto* next = std::get_if<ProtocolSignature>(&document.blocks[j])) height += layout.SignatureHeight(*next);
                }
                layout.KeepTogether(height);
            }
            layout.Signature(*signature);
        }
    }
    return layout.Draw(document.heading);
}

}  // namespace ork::output
