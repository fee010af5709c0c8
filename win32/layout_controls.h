// The controls of one of our windows built from its layout with the system's own controls:
// one child window a control, its identifier its place in the layout, in the layout's tab
// order, placed by its rule as the window grows.
#pragma once

#include <windows.h>

#include <map>
#include <string>
#include <string_view>

#include "form/dialog_layout.h"

namespace ork::win32 {

inline constexpr int kFirstControlId = 100;

class LayoutControls {
public:
    // The layout's pixels at the density the system gives the program.
    explicit LayoutControls(const form::DialogLayout& layout);
    ~LayoutControls();
    LayoutControls(const LayoutControls&) = delete;
    LayoutControls& operator=(const LayoutControls&) = delete;

    // The window's outer size for the layout's client size, in `style`.
    SIZE FrameSize(DWORD style) const;
    // Makes the controls on `window`; `creationData` reaches each control's creation.
    void Create(HWND window, HINSTANCE instance, void* creationData);
    // Each control where the layout puts it in the window as it is now.
    void Place() const;

    HWND Named(std::string_view name) const;
    // The layout's control of a command's identifier; nullptr for none.
    const form::DialogControlSpec* OfId(int id) const;
    double scale() const { return scale_; }
    const form::DialogLayout& layout() const { return layout_; }

private:
    const form::DialogLayout& layout_;
    double scale_ = 1;
    HWND window_ = nullptr;
    HFONT font_ = nullptr;
    HFONT fixedFont_ = nullptr;
    std::map<std::string, HWND, std::less<>> named_;
};

}  // namespace ork::win32
