// A protocol's drawing of points laid on the page: under its caption, whole on one page (on the
// next where this one has no room for it), no taller than a page however tall the picture.
#include "output/protocol_print.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/output/recording_canvas.h"

namespace ork::output {
namespace {

// A PNG's first bytes: its size alone matters here.
std::string Png(int width, int height) {
    std::string png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    for (const int side : {width, height}) {
        for (int shift = 24; shift >= 0; shift -= 8) png += static_cast<char>((side >> shift) & 0xFF);
    }
    return png + std::string(16, '\0');
}

TEST(ProtocolPrint, ASchemesDrawingStandsWholeOnOnePage) {
    const struct {
        const char* name;
        int lines;  // lines before it
        std::string picture;
        int page;   // the page it is drawn on
    } cases[] = {
        {"room on the first page", 3, Png(400, 200), 1},
        {"no room left: the next page", 40, Png(400, 200), 2},
        {"a tall picture made to fit", 0, Png(100, 2000), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ProtocolDocument document;
        document.heading = "ПРОТОКОЛ № 1-2026/УТ";
        for (int i = 0; i < c.lines; ++i) document.blocks.emplace_back(ProtocolLine{"строка " + std::to_string(i)});
        document.blocks.emplace_back(SchemeDrawing{"Обечайка 1 (файл № 0)", c.picture,
                                                   {{"1", 0, 0, MarkerState::Fit}, {"2", 1000, 1000, MarkerState::Unfit}}});
        document.blocks.emplace_back(ProtocolLine{"после схемы"});
        RecordingCanvas canvas;
        PrintProtocolPages(canvas, document);
        ASSERT_EQ(canvas.pictures.size(), 1u);
        const DrawnPicture& picture = canvas.pictures[0];
        EXPECT_EQ(picture.page, c.page);
        EXPECT_LE(picture.y + picture.height, canvas.PageHeight()) << "within the page";
        const DrawnText* caption = canvas.Find("Схема точек: Обечайка 1");
        ASSERT_NE(caption, nullptr);
        EXPECT_EQ(caption->page, c.page);
        EXPECT_LT(caption->y, picture.y);
        // The markers at the drawing's corners; what follows stands below its legend.
        ASSERT_EQ(canvas.dots.size() >= 2, true);
        EXPECT_EQ(canvas.dots[0].x, picture.x);
        EXPECT_EQ(canvas.dots[0].y, picture.y);
        EXPECT_EQ(canvas.dots[1].x, picture.x + picture.width);
        EXPECT_EQ(canvas.dots[1].y, picture.y + picture.height);
        const DrawnText* after = canvas.Find("после схемы");
        ASSERT_NE(after, nullptr);
        const DrawnText* legend = canvas.Find("ниже отбраковочной");
        ASSERT_NE(legend, nullptr);
        EXPECT_TRUE(after->page > legend->page || after->y > legend->y);
    }
}

}  // namespace
}  // namespace ork::output
