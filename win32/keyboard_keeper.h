// Which control of a window has the keyboard, kept while the window is inactive (a box, a
// dialog, another window) and given back when it is active again: the keys an operator types
// next go on where they went before.
#pragma once

#include <windows.h>

namespace ork::win32 {

class KeyboardKeeper {
public:
    // WM_ACTIVATE of `window`; `fallback` gets the keyboard when the control kept is gone or
    // unavailable.
    void Activated(HWND window, WPARAM wParam, HWND fallback) {
        if (LOWORD(wParam) == WA_INACTIVE) {
            HWND focus = GetFocus();
            if (focus != nullptr && IsChild(window, focus)) kept_ = focus;
            return;
        }
        if (kept_ != nullptr && IsWindow(kept_) && IsWindowEnabled(kept_)) {
            SetFocus(kept_);
        } else if (fallback != nullptr) {
            SetFocus(fallback);
        }
    }
    // WM_SETFOCUS of the window itself.
    void Focused() const {
        if (kept_ != nullptr && IsWindow(kept_)) SetFocus(kept_);
    }

private:
    HWND kept_ = nullptr;
};

}  // namespace ork::win32
