#include "win32/chart_view.h"

#include "output/win32/gdi_canvas.h"

namespace ork::win32 {

namespace {

// The window's own word: the picture.
constexpr int kChartSlot = 0;
// The texts' size in points: the canvas makes points pixels at the screen's density, so that
// they follow it as the window's own text does (scaled once, not twice).
constexpr int kChartTextPoints = 7;

bool NoNextPage(HDC) { return false; }

void Paint(HWND view) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(view, &paint);
    RECT area{};
    GetClientRect(view, &area);
    FillRect(dc, &area, GetSysColorBrush(COLOR_WINDOW));
    FrameRect(dc, &area, GetSysColorBrush(COLOR_BTNSHADOW));
    if (const output::FileChart* chart = ChartShown(view)) {
        output::GdiCanvas canvas(dc, NoNextPage);
        output::DrawFileChart(canvas, {4, 4, area.right - 8, area.bottom - 8}, *chart, kChartTextPoints);
    }
    EndPaint(view, &paint);
}

LRESULT CALLBACK ChartProcedure(HWND view, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT) {
        Paint(view);
        return 0;
    }
    return DefWindowProcW(view, message, wParam, lParam);
}

}  // namespace

void RegisterChartClass(HINSTANCE instance) {
    WNDCLASSEXW chartClass{};
    chartClass.cbSize = sizeof(chartClass);
    chartClass.lpfnWndProc = ChartProcedure;
    chartClass.cbWndExtra = sizeof(LONG_PTR);
    chartClass.hInstance = instance;
    chartClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));
    chartClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    chartClass.lpszClassName = kChartClass;
    RegisterClassExW(&chartClass);
}

void ShowChart(HWND view, const output::FileChart* chart) {
    SetWindowLongPtrW(view, kChartSlot, reinterpret_cast<LONG_PTR>(chart));
    InvalidateRect(view, nullptr, TRUE);
}

const output::FileChart* ChartShown(HWND view) {
    return reinterpret_cast<const output::FileChart*>(GetWindowLongPtrW(view, kChartSlot));
}

}  // namespace ork::win32
