#include "output/print_blocks.h"

#include <gtest/gtest.h>

#include "tests/output/recording_canvas.h"

namespace ork::output {
namespace {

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
        std::vector<int> rule;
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
        EXPECT_EQ(y, c.operatorY);
        EXPECT_EQ(canvas.Font(), (CanvasFont{"Verdana", 10, kFontItalic}));
    }
}

}  // namespace
}  // namespace ork::output
