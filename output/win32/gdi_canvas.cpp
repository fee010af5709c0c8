/*
 * Draws text, lines, dots and pictures on a device context with GDI, and with GDI+ for the
 * pictures. The canvas borrows the context and does not delete it, so it must be destroyed while
 * the context still exists. SetFont keeps the canvas's one font selected and remembers in
 * original_ what the context held before; measuring and drawing text both use that selection.
 * Pages are turned by the function given to the constructor, after which NewPage restores the
 * canvas's settings.
 */
#include "output/win32/gdi_canvas.h"

#include <objidl.h>
#include <shlwapi.h>
// GDI+ wants min and max of its own, and the Windows headers define them as macros only
// without NOMINMAX.
#include <algorithm>
namespace Gdiplus {
using std::max;
using std::min;
}  // namespace Gdiplus
#include <gdiplus.h>

#include <stdexcept>

#include "output/print_blocks.h"
#include "platform/utf8_paths.h"

namespace ork::output {

GdiCanvas::GdiCanvas(HDC context, bool (*newPage)(HDC)) : context_(context), newPage_(newPage) {
    SetBkMode(context_, TRANSPARENT);
    SetTextAlign(context_, TA_LEFT | TA_TOP | TA_NOUPDATECP);
    SetFont({kPrintFont, 10, kFontRegular});
}

GdiCanvas::~GdiCanvas() {
    // GDI objects must not be deleted while selected, so the context's first font goes back before
    // ours is deleted.
    if (original_ != nullptr) SelectObject(context_, original_);
    if (handle_ != nullptr) DeleteObject(handle_);
}

void GdiCanvas::SetFont(const CanvasFont& font) {
    font_ = font;
    LOGFONTW description{};
    // Points become device units, and the minus sign asks for the height of the characters, not of
    // the line cell. At 96 units an inch, 10 pt gives -13.
    description.lfHeight = -MulDiv(font.sizePoints, GetDeviceCaps(context_, LOGPIXELSY), 72);
    description.lfWeight = (font.style & kFontBold) != 0 ? FW_BOLD : FW_NORMAL;
    description.lfItalic = (font.style & kFontItalic) != 0 ? TRUE : FALSE;
    description.lfCharSet = DEFAULT_CHARSET;
    description.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
    const std::wstring face = platform::WideFromUtf8(font.name);
    // At most 31 characters are copied; the zeroed structure supplies the ending null.
    face.copy(description.lfFaceName, LF_FACESIZE - 1);
    HFONT made = CreateFontIndirectW(&description);
    const HGDIOBJ previous = SelectObject(context_, made);
    // Only the first call meets the context's own font. Later calls replace one of ours, which can
    // be deleted once the new one is selected.
    if (original_ == nullptr) original_ = previous;
    if (handle_ != nullptr) DeleteObject(handle_);
    handle_ = made;
}

void GdiCanvas::TextOut(int x, int y, std::string_view text) {
    const std::wstring wide = platform::WideFromUtf8(text);
    TextOutW(context_, x, y, wide.c_str(), static_cast<int>(wide.size()));
}

SIZE GdiCanvas::Extent(std::string_view text) {
    const std::wstring wide = platform::WideFromUtf8(text);
    SIZE size{};
    GetTextExtentPoint32W(context_, wide.c_str(), static_cast<int>(wide.size()), &size);
    return size;
}

int GdiCanvas::TextWidth(std::string_view text) { return static_cast<int>(Extent(text).cx); }

int GdiCanvas::TextHeight(std::string_view text) { return static_cast<int>(Extent(text).cy); }

// A filled bar one unit high, as solid as on every other canvas.
void GdiCanvas::HorizontalLine(int x1, int x2, int y) {
    // FillRect leaves out the right and bottom edges, so y + 1 makes the bar one unit high and x2
    // itself stays unpainted.
    const RECT bar{x1, y, x2, y + 1};
    FillRect(context_, &bar, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
}

void GdiCanvas::Line(int x1, int y1, int x2, int y2, int width) {
    HPEN pen = CreatePen(PS_SOLID, width, RGB(0, 0, 0));
    const HGDIOBJ previous = SelectObject(context_, pen);
    MoveToEx(context_, x1, y1, nullptr);
    LineTo(context_, x2, y2);
    // The pen must leave the context before it can be deleted.
    SelectObject(context_, previous);
    DeleteObject(pen);
}

namespace {

// A filled round dot of `colour` on a screen.
void ColouredDot(HDC context, int x, int y, int size, COLORREF colour) {
    const HBRUSH fill = CreateSolidBrush(colour);
    const HGDIOBJ pen = SelectObject(context, GetStockObject(NULL_PEN));
    const HGDIOBJ brush = SelectObject(context, fill);
    const int from = size / 2;
    // Without an outline GDI fills one unit less across and down, which the + 1 makes up. A size
    // of 6 at x = 100 gives a box from 97 to 104.
    Ellipse(context, x - from, y - from, x - from + size + 1, y - from + size + 1);
    SelectObject(context, brush);
    SelectObject(context, pen);
    DeleteObject(fill);
}

}  // namespace

void GdiCanvas::EmphasisedDot(int x, int y, int size) {
    // Red is for a raster display only; any other device gets the black dot, set apart by the size
    // the caller gives.
    if (GetDeviceCaps(context_, TECHNOLOGY) != DT_RASDISPLAY) return Dot(x, y, size);  // paper
    ColouredDot(context_, x, y, size, RGB(0xCC, 0, 0));
}

void GdiCanvas::CautionDot(int x, int y, int size) {
    if (GetDeviceCaps(context_, TECHNOLOGY) != DT_RASDISPLAY) return PrintCanvas::CautionDot(x, y, size);  // paper
    ColouredDot(context_, x, y, size, RGB(0xE0, 0x90, 0x00));
}

void GdiCanvas::Dot(int x, int y, int size) {
    const HGDIOBJ pen = SelectObject(context_, GetStockObject(NULL_PEN));
    const HGDIOBJ brush = SelectObject(context_, GetStockObject(BLACK_BRUSH));
    const int from = size / 2;
    Ellipse(context_, x - from, y - from, x - from + size + 1, y - from + size + 1);
    SelectObject(context_, brush);
    SelectObject(context_, pen);
}

void GdiCanvas::Picture(int x, int y, int width, int height, std::string_view bytes) {
    // GDI+ started once a program, for as long as it runs.
    static const bool started = [] {
        Gdiplus::GdiplusStartupInput input;
        ULONG_PTR token = 0;
        // The result is kept for the whole run: after a failed start every later call draws
        // nothing and does not try again.
        return Gdiplus::GdiplusStartup(&token, &input, nullptr) == Gdiplus::Ok;
    }();
    // The size must fit the UINT that the stream takes.
    if (!started || bytes.empty() || bytes.size() > 0x7FFFFFFF) return;
    IStream* stream = SHCreateMemStream(reinterpret_cast<const BYTE*>(bytes.data()), static_cast<UINT>(bytes.size()));
    if (stream == nullptr) return;
    {
        // The inner block ends the bitmap and the graphics before the stream they read from is
        // released.
        Gdiplus::Bitmap bitmap(stream);
        if (bitmap.GetLastStatus() == Gdiplus::Ok) {
            Gdiplus::Graphics graphics(context_);
            graphics.DrawImage(&bitmap, x, y, width, height);
        }
    }
    stream->Release();
}

void GdiCanvas::NewPage() {
    // Throws before the page is counted, so PageNumber stays at the last page begun.
    if (!newPage_(context_)) throw std::runtime_error("Ошибка печати: принтер не начал новую страницу");
    // A new page starts with the context's defaults: the font is chosen again.
    SetBkMode(context_, TRANSPARENT);
    SelectObject(context_, handle_);
    ++pageNumber_;
}

}  // namespace ork::output
