// The picture of a file as a child window of ours, drawn as the printer draws it: the layout
// builder makes it for a chart control, a window shows a picture in it.
#pragma once

#include <windows.h>

#include "output/file_chart.h"

namespace ork::win32 {

inline constexpr const wchar_t* kChartClass = L"OrkChartView";

// Registers the picture's window class (once a program; again is harmless).
void RegisterChartClass(HINSTANCE instance);
// Shows `chart` (nullptr: none), its texts following the screen's density; the chart stays
// valid until the next call.
void ShowChart(HWND view, const output::FileChart* chart);
// The picture shown (for tests and checks).
const output::FileChart* ChartShown(HWND view);

}  // namespace ork::win32
