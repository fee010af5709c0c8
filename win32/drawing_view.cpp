/*
 * Paints a scheme drawing in a child window and turns a left click on it into a kept place and a
 * command to the parent. The state lives in the window's extra words, read and written through the
 * functions at the end. Painting and clicking both take their geometry from DrawingBox, so a click
 * is measured against the box that was painted.
 */
#include "win32/drawing_view.h"

#include <windowsx.h>

#include "output/print_blocks.h"
#include "output/win32/gdi_canvas.h"

namespace ork::win32 {

namespace {

// The window's own words: the drawing, and the last click's place (x + 1 in the low word, y + 1
// in the high, tenths of a percent; 0: no click yet).
constexpr int kDrawingSlot = 0;
// The second word starts where the first ends, at byte 8 in a 64-bit build; the class's cbWndExtra
// must cover both.
constexpr int kClickSlot = static_cast<int>(sizeof(LONG_PTR));

bool NoNextPage(HDC) { return false; }

void Paint(HWND view) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(view, &paint);
    RECT area{};
    GetClientRect(view, &area);
    FillRect(dc, &area, GetSysColorBrush(COLOR_WINDOW));
    FrameRect(dc, &area, GetSysColorBrush(COLOR_BTNSHADOW));
    if (const output::SchemeDrawing* drawing = DrawingShown(view)) {
        output::GdiCanvas canvas(dc, NoNextPage);
        canvas.SetFont({output::kPrintFont, 8, output::kFontRegular});
        const output::SchemeBox box = DrawingBox(view);
        output::DrawScheme(canvas, *drawing, box.left, box.top, box.width);
    }
    EndPaint(view, &paint);
}

LRESULT CALLBACK DrawingProcedure(HWND view, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT) {
        Paint(view);
        return 0;
    }
    if (message == WM_LBUTTONDOWN) {
        if (const auto at = output::PositionAt(DrawingBox(view), GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam))) {
            // Kept before the command is sent, so the parent's handler can already ask
            // LastDrawingClick. A click at 0, 0 is kept as 1, 1 and so differs from no click.
            SetWindowLongPtrW(view, kClickSlot, static_cast<LONG_PTR>(MAKELONG(at->first + 1, at->second + 1)));
            SendMessageW(GetParent(view), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(view), BN_CLICKED), reinterpret_cast<LPARAM>(view));
        }
        return 0;
    }
    return DefWindowProcW(view, message, wParam, lParam);
}

}  // namespace

void RegisterDrawingClass(HINSTANCE instance) {
    WNDCLASSEXW drawingClass{};
    drawingClass.cbSize = sizeof(drawingClass);
    drawingClass.lpfnWndProc = DrawingProcedure;
    // Windows zeroes these bytes, so a new view has neither drawing nor click.
    drawingClass.cbWndExtra = 2 * sizeof(LONG_PTR);
    drawingClass.hInstance = instance;
    drawingClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32515));  // the cross: a place is chosen
    drawingClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    drawingClass.lpszClassName = kDrawingClass;
    RegisterClassExW(&drawingClass);
}

void ShowDrawing(HWND view, const output::SchemeDrawing* drawing) {
    // Only the pointer is kept, not a copy; the click word is left as it was.
    SetWindowLongPtrW(view, kDrawingSlot, reinterpret_cast<LONG_PTR>(drawing));
    InvalidateRect(view, nullptr, TRUE);
}

const output::SchemeDrawing* DrawingShown(HWND view) {
    return reinterpret_cast<const output::SchemeDrawing*>(GetWindowLongPtrW(view, kDrawingSlot));
}

output::SchemeBox DrawingBox(HWND view) {
    const output::SchemeDrawing* drawing = DrawingShown(view);
    if (drawing == nullptr) return {};
    RECT area{};
    GetClientRect(view, &area);
    // Leaves 4 pixels on each side: a client area of 300 by 200 offers the drawing 292 by 192.
    return output::FitScheme(*drawing, 4, 4, area.right - 8, area.bottom - 8);
}

std::optional<std::pair<int, int>> LastDrawingClick(HWND view) {
    const LONG_PTR click = GetWindowLongPtrW(view, kClickSlot);
    if (click == 0) return std::nullopt;
    return std::pair{static_cast<int>(LOWORD(click)) - 1, static_cast<int>(HIWORD(click)) - 1};
}

}  // namespace ork::win32
