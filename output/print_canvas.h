// The printer page as printing draws on it (and a window's chart, drawn the same way): texts
// at their top-left corners, lines, dots, fonts in points, sizes in the page's device units. QPainter on a printer stands behind it in the
// program, a recording canvas in the tests.
#pragma once

#include <string>
#include <string_view>

namespace ork::output {

enum FontStyle : unsigned { kFontRegular = 0, kFontItalic = 1, kFontBold = 2 };

struct CanvasFont {
    std::string name;
    int sizePoints = 10;
    unsigned style = kFontRegular;

    bool operator==(const CanvasFont&) const = default;
};

class PrintCanvas {
public:
    virtual ~PrintCanvas() = default;

    virtual const CanvasFont& Font() const = 0;
    virtual void SetFont(const CanvasFont& font) = 0;
    virtual void TextOut(int x, int y, std::string_view text) = 0;  // UTF-8
    virtual int TextWidth(std::string_view text) = 0;
    virtual int TextHeight(std::string_view text) = 0;
    // A line with the current pen, one device unit wide, from (x1, y) to (x2, y).
    virtual void HorizontalLine(int x1, int x2, int y) = 0;
    // A straight line `width` device units wide from (x1, y1) to (x2, y2).
    virtual void Line(int x1, int y1, int x2, int y2, int width) = 0;
    // A filled round dot `size` device units across, centred on (x, y).
    virtual void Dot(int x, int y, int size) = 0;
    // The same for a value that deserves the eye (under its norm): red on a screen, where
    // colour is sure to be seen; on paper, which may be black and white, as Dot.
    virtual void EmphasisedDot(int x, int y, int size) { Dot(x, y, size); }
    // A value within the gauge's error above its norm: amber on a screen; on paper a dot in an
    // open diamond, a mark of its own that black and white keeps apart.
    virtual void CautionDot(int x, int y, int size) {
        Dot(x, y, size);
        const int reach = size;
        Line(x - reach, y, x, y - reach, 1);
        Line(x, y - reach, x + reach, y, 1);
        Line(x + reach, y, x, y + reach, 1);
        Line(x, y + reach, x - reach, y, 1);
    }
    // A picture's bytes (a PNG or a JPEG) drawn stretched into the box; a canvas that cannot
    // draw pictures leaves the box empty.
    virtual void Picture(int x, int y, int width, int height, std::string_view bytes) {
        (void)x, (void)y, (void)width, (void)height, (void)bytes;
    }
    // Texts drawn after it in red while on (what must not pass unseen: an instrument's
    // verification ended); black again when off.
    virtual void SetAlarmText(bool on) { (void)on; }
    virtual int PageWidth() const = 0;   // the printable area
    virtual int PageHeight() const = 0;
    // Ends the page and starts the next; throws when the printer fails.
    virtual void NewPage() = 0;
    virtual int PageNumber() const = 0;  // 1 on the first page
};

}  // namespace ork::output
