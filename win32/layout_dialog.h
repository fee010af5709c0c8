// A modal dialog of ours on Windows, built from a layout: the system's dialog manager (Tab,
// Esc, Return, the letters of the buttons) over the controls the layout names, placed by
// their rule as the frame grows, centred over its owner. Its owner says what the buttons and
// the cancel do.
#pragma once

#include <windows.h>

#include <functional>
#include <string_view>

#include "win32/layout_controls.h"

namespace ork::win32 {

class LayoutDialog {
public:
    struct Events {
        std::function<void()> opened;                        // the controls stand: fill them
        std::function<void(std::string_view handler)> click;  // a button's handler
        std::function<void()> cancel;                        // Esc or the frame's close box
        std::function<void(HWND dialog)> shown;              // on the screen (a test drives it from there)
    };
    explicit LayoutDialog(const form::DialogLayout& layout) : controls_(layout) {}

    // Shows the dialog over `owner` and returns once End has been called.
    void Run(HWND owner, Events events);
    void End();
    HWND window() const { return window_; }
    HWND Control(std::string_view name) const { return controls_.Named(name); }

private:
    static INT_PTR CALLBACK DialogProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
    INT_PTR Handle(UINT message, WPARAM wParam, LPARAM lParam);
    void Opened();

    LayoutControls controls_;
    Events events_;
    HWND owner_ = nullptr;
    HWND window_ = nullptr;
    POINT leastSize_{0, 0};
};

// The system's edit control keeps line breaks as "\r\n".
std::wstring WindowsLines(std::string_view text);

}  // namespace ork::win32
