/*
 * Draws the title block and the signature block on a recording canvas and compares what was
 * recorded with positions worked out by hand. The geometry tests pass a start y and check the
 * texts in drawing order, the rows of the rules, and the y and font the block leaves for whatever
 * is drawn next. The long-text test instead measures the drawn strings, so it holds at more than
 * one resolution.
 */
#include "output/print_blocks.h"

#include <gtest/gtest.h>

#include "gauge/utf8.h"
#include "tests/output/recording_canvas.h"

namespace ork::output {
namespace {

// A thick rule is recorded as one line per unit of height, so its rows come back as consecutive
// numbers: 210 to 217 is a rule 8 units thick.
std::vector<int> RuleRows(const RecordingCanvas& canvas, int left) {
    std::vector<int> rows;
    for (const DrawnLine& line : canvas.lines) {
        EXPECT_EQ(line.x1, left);
        EXPECT_EQ(line.x2, canvas.PageWidth()) << "rules reach the right edge";
        rows.push_back(line.y);
    }
    return rows;
}

TEST(PrintTitleBlock, TitleRulesAndSubtitle) {
    RecordingCanvas canvas;
    const int y = PrintTitleBlock(canvas, "Бак", " Прибор:  ОРВЕН-К5", 400, 50);
    ASSERT_EQ(canvas.texts.size(), 2u);
    const DrawnText& title = canvas.texts[0];
    EXPECT_EQ(title.font, (CanvasFont{"Verdana", 16, kFontItalic}));
    // At 16 pt a character is 80 wide; the three Cyrillic letters count as three, not as their six
    // bytes, which gives x 3710.
    EXPECT_EQ(title.x, 4000 - 50 - 3 * 80) << "right end 50 units short of the edge";
    EXPECT_EQ(title.y, 50);
    // The title is 160 high: the thick rule from 210, the thin one 12 lower.
    EXPECT_EQ(RuleRows(canvas, 400), (std::vector<int>{210, 211, 212, 213, 214, 215, 216, 217, 222, 223, 224}));
    const DrawnText& subtitle = canvas.texts[1];
    EXPECT_EQ(subtitle.font, (CanvasFont{"Verdana", 10, kFontRegular}));
    EXPECT_EQ(subtitle.x, 400);
    EXPECT_EQ(subtitle.y, 210 + 65) << "65 below the title's bottom";
    EXPECT_EQ(y, 275 + 100);
    EXPECT_EQ(canvas.Font(), (CanvasFont{"Verdana", 10, kFontRegular}));
}

TEST(PrintSignatureBlock, RuleDateAndOperatorLines) {
    const struct {
        int lineHeight;
        // Half a line height below the start, in whole units: 1000 + 110 / 2 and 1000 + 111 / 2
        // both give 1055.
        std::vector<int> rule;
        // The date stands 111 below the start at both line heights; the operator line follows
        // three line heights later, 1111 + 3 * 111 = 1444.
        int dateY, operatorY;
    } cases[] = {
        {110, {1055, 1056, 1057, 1058, 1059, 1060}, 1111, 1441},
        {111, {1055, 1056, 1057, 1058, 1059, 1060}, 1111, 1444},  // the odd half unit is lost
    };
    for (const auto& c : cases) {
        RecordingCanvas canvas;
        canvas.SetFont({"Verdana", 10, kFontRegular});
        const int y = PrintSignatureBlock(canvas, "", "", 400, 1000, c.lineHeight);
        EXPECT_EQ(RuleRows(canvas, 400), c.rule);
        ASSERT_EQ(canvas.texts.size(), 2u);
        EXPECT_EQ(canvas.texts[0].text, "Дата и время: ") << "an empty date prints the prefix alone";
        EXPECT_EQ(canvas.texts[0].x, 1200);
        EXPECT_EQ(canvas.texts[0].y, c.dateY);
        EXPECT_EQ(canvas.texts[1].text, "Оператор ______________ / ");
        EXPECT_EQ(canvas.texts[1].y, c.operatorY);
        // Unlike the title block, the returned y is the top of the last line, not its bottom.
        EXPECT_EQ(y, c.operatorY);
        EXPECT_EQ(canvas.Font(), (CanvasFont{"Verdana", 10, kFontItalic}));
    }
}

// A date or operator text too long for the page is shortened with "…" before the right
// margin, its prefix kept whole, at any resolution; a text that fits is drawn as it is.
TEST(PrintSignatureBlock, ALongTextIsShortenedWithinTheMargin) {
    const std::string longName(80, 'W');
    const std::string cyrillic = "Иванов Иван Иванович, ведущий инженер-дефектоскопист лаборатории неразрушающего контроля";
    const struct {
        const char* name;
        double scale;  // the printer's resolution against the canvas's own
        std::string dateText, operatorName;
        bool shortened;
    } cases[] = {
        {"short texts", 1.0, "13.12.2026, 10:00:00", "Петров", false},
        {"80 characters", 1.0, "13.12.2026, 10:00:00", longName, true},
        {"80 characters at a finer printer", 2.0, longName, longName, true},
        {"a Cyrillic name", 1.0, cyrillic, cyrillic, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingCanvas canvas(4000, 6000, c.scale);
        canvas.SetFont({"Verdana", 10, kFontRegular});
        PrintSignatureBlock(canvas, c.dateText, c.operatorName, 400, 1000, 110);
        ASSERT_EQ(canvas.texts.size(), 2u);
        for (const auto& drawn : canvas.texts) {
            EXPECT_LE(drawn.x + canvas.TextWidth(drawn.text), canvas.PageWidth() - 50) << drawn.text;
        }
        const std::string& operatorLine = canvas.texts[1].text;
        EXPECT_EQ(operatorLine.rfind("Оператор ______________ / ", 0), 0u) << "the prefix stays whole";
        if (c.shortened) {
            EXPECT_TRUE(operatorLine.ends_with("…")) << operatorLine;
            // Nothing more would fit: one character more runs past the margin.
            const std::string kept = operatorLine.substr(0, operatorLine.size() - std::string("…").size());
            const std::size_t prefix = std::string("Оператор ______________ / ").size();
            // The lengths are in bytes: kept.size() - prefix is how much of the name was printed,
            // so the substring starts at the first character left out. With 20 of the 80 letters
            // kept it starts at letter 21. The prefix must be whole, or the subtraction wraps
            // around.
            const std::string next = kept + std::string(text::FirstChars(c.operatorName.substr(kept.size() - prefix), 1)) + "…";
            EXPECT_GT(canvas.texts[1].x + canvas.TextWidth(next), canvas.PageWidth() - 50);
        } else {
            EXPECT_EQ(operatorLine, "Оператор ______________ / " + c.operatorName);
            EXPECT_EQ(canvas.texts[0].text, "Дата и время: " + c.dateText);
        }
        // The end is computed from the full name yet must match the line as drawn, shortened or
        // not.
        EXPECT_EQ(SignatureOperatorLineEnd(canvas, c.operatorName, 400), canvas.texts[1].x + canvas.TextWidth(operatorLine));
    }
}

}  // namespace
}  // namespace ork::output
