// A canvas that records what is drawn, with simple fixed metrics: a character is 5 units
// wide per point of font size, a text is 10 units high per point (10 pt: 50 and 100), all
// times `scale` (a printer of another resolution: 300 dpi is about 0.42, 600 dpi 0.83).
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "gauge/utf8.h"
#include "output/print_canvas.h"

namespace ork::output {

struct DrawnText {
    int x, y;
    std::string text;
    CanvasFont font;
    int page;
    bool alarm = false;
};

struct DrawnLine {
    int x1, x2, y;
    int page;
};

struct DrawnSegment {
    int x1, y1, x2, y2, width;
    int page;
};

struct DrawnPicture {
    int x, y, width, height;
    std::size_t bytes;
    int page;
};

struct DrawnDot {
    int x, y, size;
    int page;
};

class RecordingCanvas final : public PrintCanvas {
public:
    explicit RecordingCanvas(int width = 4000, int height = 6000, double scale = 1.0)
        : width_(width), height_(height), scale_(scale) {}

    const CanvasFont& Font() const override { return font_; }
    void SetFont(const CanvasFont& font) override { font_ = font; }
    void TextOut(int x, int y, std::string_view text) override { texts.push_back({x, y, std::string(text), font_, page_, alarm_}); }
    void SetAlarmText(bool on) override { alarm_ = on; }
    int TextWidth(std::string_view text) override {
        return static_cast<int>(static_cast<double>(text::CharCount(text)) * 5 * font_.sizePoints * scale_);
    }
    int TextHeight(std::string_view) override { return static_cast<int>(10 * font_.sizePoints * scale_); }
    void HorizontalLine(int x1, int x2, int y) override { lines.push_back({x1, x2, y, page_}); }
    void Line(int x1, int y1, int x2, int y2, int width) override { segments.push_back({x1, y1, x2, y2, width, page_}); }
    void Dot(int x, int y, int size) override { dots.push_back({x, y, size, page_}); }
    void EmphasisedDot(int x, int y, int size) override {
        dots.push_back({x, y, size, page_});
        emphasised.push_back(dots.size() - 1);
    }
    void CautionDot(int x, int y, int size) override {
        dots.push_back({x, y, size, page_});
        cautioned.push_back(dots.size() - 1);
    }
    void Picture(int x, int y, int width, int height, std::string_view bytes) override {
        pictures.push_back({x, y, width, height, bytes.size(), page_});
    }
    std::vector<DrawnPicture> pictures;
    bool alarm_ = false;
    std::vector<std::size_t> emphasised;  // indices into dots
    std::vector<std::size_t> cautioned;   // indices into dots
    int PageWidth() const override { return width_; }
    int PageHeight() const override { return height_; }
    void NewPage() override {
        if (failOnNewPage) throw std::runtime_error("the printer is out of paper");
        ++page_;
    }
    int PageNumber() const override { return page_; }

    // The first text drawn that starts with `prefix`, or nullptr.
    const DrawnText* Find(std::string_view prefix) const {
        for (const DrawnText& t : texts) {
            if (t.text.rfind(prefix, 0) == 0) return &t;
        }
        return nullptr;
    }

    // The same, for a text that must be there: a missing one fails the test.
    const DrawnText& Get(std::string_view prefix) const {
        if (const DrawnText* found = Find(prefix)) return *found;
        throw std::runtime_error("nothing drawn starts with \"" + std::string(prefix) + "\"");
    }

    std::vector<DrawnText> texts;
    std::vector<DrawnLine> lines;
    std::vector<DrawnSegment> segments;
    std::vector<DrawnDot> dots;
    bool failOnNewPage = false;

private:
    int width_;
    int height_;
    double scale_;
    CanvasFont font_{"Default", 10, kFontRegular};
    int page_ = 1;
};

}  // namespace ork::output
