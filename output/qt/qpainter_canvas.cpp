#include "output/qt/qpainter_canvas.h"

#include <QFontMetrics>
#include <QImage>
#include <stdexcept>

#include "output/print_blocks.h"
#include "output/qt/qt_text.h"

namespace ork::output {

QPainterCanvas::QPainterCanvas(QPainter& painter, QPagedPaintDevice& device)
    : QPainterCanvas(painter, static_cast<QPaintDevice&>(device)) {
    paged_ = &device;
}

QPainterCanvas::QPainterCanvas(QPainter& painter, QPaintDevice& device) : painter_(painter), device_(device) {
    painter_.setPen(QPen(Qt::black, 1));
    SetFont({kPrintFont, 10, kFontRegular});
}

void QPainterCanvas::SetFont(const CanvasFont& font) {
    font_ = font;
    QFont qfont(QtText(font.name));
    qfont.setStyleHint(QFont::SansSerif);
    qfont.setPointSize(font.sizePoints);
    qfont.setItalic((font.style & kFontItalic) != 0);
    qfont.setBold((font.style & kFontBold) != 0);
    painter_.setFont(qfont);
}

void QPainterCanvas::TextOut(int x, int y, std::string_view text) {
    // The canvas places a text by its top-left corner, Qt by its baseline.
    if (alarmText_) {
        painter_.save();
        painter_.setPen(QColor(0xC0, 0, 0));
    }
    painter_.drawText(x, y + painter_.fontMetrics().ascent(), QtText(text));
    if (alarmText_) painter_.restore();
}

int QPainterCanvas::TextWidth(std::string_view text) { return painter_.fontMetrics().horizontalAdvance(QtText(text)); }

int QPainterCanvas::TextHeight(std::string_view) { return painter_.fontMetrics().height(); }

// A filled rectangle one unit high: a pen one unit wide comes out of some paint engines as a
// hairline, and the rules are meant as solid bars.
void QPainterCanvas::HorizontalLine(int x1, int x2, int y) { painter_.fillRect(x1, y, x2 - x1, 1, Qt::black); }

void QPainterCanvas::Line(int x1, int y1, int x2, int y2, int width) {
    painter_.setPen(QPen(Qt::black, width));
    painter_.drawLine(x1, y1, x2, y2);
}

void QPainterCanvas::EmphasisedDot(int x, int y, int size) {
    if (paged_ != nullptr) return Dot(x, y, size);  // paper
    painter_.setPen(Qt::NoPen);
    painter_.setBrush(QColor(0xCC, 0, 0));
    painter_.drawEllipse(QPointF(x, y), size / 2.0, size / 2.0);
    painter_.setBrush(Qt::NoBrush);
    painter_.setPen(Qt::black);
}

void QPainterCanvas::CautionDot(int x, int y, int size) {
    if (paged_ != nullptr) return PrintCanvas::CautionDot(x, y, size);  // paper
    painter_.setPen(Qt::NoPen);
    painter_.setBrush(QColor(0xE0, 0x90, 0x00));
    painter_.drawEllipse(QPointF(x, y), size / 2.0, size / 2.0);
    painter_.setBrush(Qt::NoBrush);
    painter_.setPen(Qt::black);
}

void QPainterCanvas::Dot(int x, int y, int size) {
    painter_.setPen(Qt::NoPen);
    painter_.setBrush(Qt::black);
    painter_.drawEllipse(QPointF(x, y), size / 2.0, size / 2.0);
    painter_.setBrush(Qt::NoBrush);
    painter_.setPen(Qt::black);
}

void QPainterCanvas::Picture(int x, int y, int width, int height, std::string_view bytes) {
    QImage image;
    // A picture Qt cannot decode leaves the box empty: its frame and markers still stand.
    if (!image.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int>(bytes.size()))) return;
    painter_.drawImage(QRect(x, y, width, height), image);
}

void QPainterCanvas::NewPage() {
    if (paged_ == nullptr || !paged_->newPage()) throw std::runtime_error("Ошибка печати: принтер не начал новую страницу");
    ++pageNumber_;
}

}  // namespace ork::output
