// An object's drawing with its points as a child window of ours, drawn as the protocol's page
// draws it: the layout builder makes it for a drawing control; a click on the drawing is told to
// the window that holds it as the control's command, its place kept for the window to ask.
#pragma once

#include <windows.h>

#include <optional>
#include <utility>

#include "output/scheme_drawing.h"

namespace ork::win32 {

inline constexpr const wchar_t* kDrawingClass = L"OrkDrawingView";

void RegisterDrawingClass(HINSTANCE instance);
// Shows `drawing` (nullptr: none); it stays valid until the next call.
void ShowDrawing(HWND view, const output::SchemeDrawing* drawing);
const output::SchemeDrawing* DrawingShown(HWND view);
// The drawing's box in the view, and the place (tenths of a percent) of the last click on it.
output::SchemeBox DrawingBox(HWND view);
std::optional<std::pair<int, int>> LastDrawingClick(HWND view);

}  // namespace ork::win32
