// A file's points on the object's drawing: each marker where its point stands, of its verdict's
// kind (a dot fit, a red dot under the rejection thickness, a diamond within the gauge's error,
// a square not measured), the picture stretched into the box in its proportions, the legend
// naming the kinds drawn.
#include "output/scheme_drawing.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/output/recording_canvas.h"

namespace ork::output {
namespace {

TEST(SchemeDrawing, EachPointsMarkerWhereItStandsOfItsVerdict) {
    std::vector<gauge::SchemePoint> points = {{"1", "", 0, 0},       {"2", "", 500, 500}, {"2а", "", 1000, 1000},
                                              {"3", "", 250, 750},   {"4"},               {"5", "", 100, 100}};
    // 1: 9.0 fit; 2: 7.9 under 8.0; 2а: 8.1 within 0.2 of 8.0; 3: a "метка"; 4: no place; 5: missing.
    const std::vector<gauge::MeasurementWord> results = {{gauge::ValueKind::vkThicknessTenths, 90},
                                                         {gauge::ValueKind::vkThicknessTenths, 79},
                                                         {gauge::ValueKind::vkThicknessTenths, 81},
                                                         {gauge::ValueKind::vkNone, 0},
                                                         {gauge::ValueKind::vkThicknessTenths, 95}};
    gauge::FileNorm norm{"Обечайка 1", 1200, 800};
    norm.error = 20;
    const std::vector<SchemeMarker> markers = SchemeMarkers(points, gauge::MapResults(points, results), norm);
    EXPECT_EQ(markers, (std::vector<SchemeMarker>{{"1", 0, 0, MarkerState::Fit},
                                                  {"2", 500, 500, MarkerState::Unfit},
                                                  {"2а", 1000, 1000, MarkerState::WithinError},
                                                  {"3", 250, 750, MarkerState::NotMeasured},
                                                  {"5", 100, 100, MarkerState::NotMeasured}}));
    EXPECT_EQ(SchemeMarkers(points, gauge::MapResults(points, results, true), norm), std::vector<SchemeMarker>{})
        << "an overflowed file's results are on no point";
    EXPECT_EQ(SchemeMarkers(points, gauge::MapResults(points, results), gauge::FileNorm{})[0].state, MarkerState::Unjudged);

    // A picture of 400 by 200 pixels: the box 2000 wide is 1000 high.
    std::string png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\x01\x90\0\0\x00\xc8", 24);
    png += std::string(16, '\0');
    const struct {
        const char* name;
        std::string picture;
        int height;
        std::size_t pictures;
    } cases[] = {{"on the picture", png, 1000, 1}, {"on a plain frame", "", 2000 * 2 / 3, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingCanvas canvas;
        const SchemeDrawing drawing{"Обечайка 1", c.picture, markers};
        EXPECT_EQ(SchemeHeight(drawing, 2000), c.height);
        const int used = DrawScheme(canvas, drawing, 100, 300, 2000);
        EXPECT_GT(used, c.height) << "the legend under it";
        ASSERT_EQ(canvas.pictures.size(), c.pictures);
        if (c.pictures == 1) {
            EXPECT_EQ(canvas.pictures[0].width, 2000);
            EXPECT_EQ(canvas.pictures[0].height, 1000);
        }
        // The markers first, then the legend's: the dots at their points' places.
        ASSERT_GE(canvas.dots.size(), 3u);
        EXPECT_EQ(canvas.dots[0].x, 100);
        EXPECT_EQ(canvas.dots[0].y, 300);
        EXPECT_EQ(canvas.dots[1].x, 100 + 1000);
        EXPECT_EQ(canvas.dots[1].y, 300 + c.height / 2);
        EXPECT_EQ(canvas.dots[2].x, 2100);
        EXPECT_EQ(canvas.dots[2].y, 300 + c.height);
        EXPECT_EQ(canvas.emphasised.front(), 1u) << "point 2 under the rejection thickness";
        EXPECT_EQ(canvas.cautioned.front(), 2u) << "2а within the error";
        const DrawnText* under = canvas.Find("2");
        ASSERT_NE(under, nullptr);
        EXPECT_TRUE(under->alarm) << "the name of a point under the rejection thickness in red";
        EXPECT_FALSE(canvas.Find("1")->alarm);
        // Point 3's square: four segments around (600, 300 + 3/4 of the height).
        const int squareY = 300 + c.height * 3 / 4;
        EXPECT_TRUE(std::ranges::any_of(canvas.segments, [&](const DrawnSegment& s) {
            return s.y1 == s.y2 && s.y1 < squareY && s.x1 < 600 && s.x2 > 600;
        }));
        for (const char* word : {"годен", "ниже отбраковочной", "в пределах погрешности", "не измерена"}) {
            EXPECT_NE(canvas.Find(word), nullptr) << word;
        }
        EXPECT_EQ(canvas.Find("измерена, без оценки"), nullptr) << "a kind not drawn is not in the legend";
    }
}

}  // namespace
}  // namespace ork::output
