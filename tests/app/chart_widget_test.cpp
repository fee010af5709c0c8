// The picture of a file on the screen: a result under the rejection thickness is red there
// (on paper the larger mark alone tells it, a page being maybe black and white).
#include <gtest/gtest.h>

#include <QImage>

#include "app/qt_layout_controls.h"
#include "output/file_chart.h"

namespace ork::app {
namespace {

int RedPixels(const QImage& image) {
    int red = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() > 150 && c.green() < 80 && c.blue() < 80) ++red;
        }
    }
    return red;
}

TEST(ChartOnTheScreen, ResultsUnderTheRejectionThicknessAreRed) {
    gauge::DecodedFile file;
    file.results = {{gauge::ValueKind::vkThicknessTenths, 40}, {gauge::ValueKind::vkThicknessTenths, 37},
                    {gauge::ValueKind::vkThicknessTenths, 42}};
    const gauge::FileNorm norm{"", 600, 380};
    for (const bool judged : {false, true}) {
        SCOPED_TRACE(judged ? "with norms" : "without");
        const output::FileChart chart = output::ChartOf(file, judged ? &norm : nullptr);
        ChartWidget widget;
        widget.resize(600, 300);
        widget.Show(&chart);
        const QImage image = widget.grab().toImage();
        if (judged) {
            EXPECT_GT(RedPixels(image), 20) << "the one result under 3.8 mm";
        } else {
            EXPECT_EQ(RedPixels(image), 0);
        }
    }
}

}  // namespace
}  // namespace ork::app
