// The printer page through Qt: QPainter on a printer or a PDF writer, in the device's own
// units (pixels at its resolution), fonts in points.
#pragma once

#include <QPagedPaintDevice>
#include <QPainter>

#include "output/print_canvas.h"

namespace ork::output {

class QPainterCanvas final : public PrintCanvas {
public:
    // `painter` is active on `device`.
    QPainterCanvas(QPainter& painter, QPagedPaintDevice& device);
    // A widget or an image: one page, which NewPage cannot end.
    QPainterCanvas(QPainter& painter, QPaintDevice& device);

    const CanvasFont& Font() const override { return font_; }
    void SetFont(const CanvasFont& font) override;
    void TextOut(int x, int y, std::string_view text) override;
    int TextWidth(std::string_view text) override;
    int TextHeight(std::string_view text) override;
    void HorizontalLine(int x1, int x2, int y) override;
    void Line(int x1, int y1, int x2, int y2, int width) override;
    void Dot(int x, int y, int size) override;
    void EmphasisedDot(int x, int y, int size) override;
    void CautionDot(int x, int y, int size) override;
    void Picture(int x, int y, int width, int height, std::string_view bytes) override;
    void SetAlarmText(bool on) override { alarmText_ = on; }
    int PageWidth() const override { return device_.width(); }
    int PageHeight() const override { return device_.height(); }
    void NewPage() override;
    int PageNumber() const override { return pageNumber_; }

private:
    QPainter& painter_;
    QPaintDevice& device_;
    QPagedPaintDevice* paged_ = nullptr;
    CanvasFont font_;
    int pageNumber_ = 1;
    bool alarmText_ = false;
};

}  // namespace ork::output
