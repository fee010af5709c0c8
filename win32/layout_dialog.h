// A dialog of ours on Windows, modal or beside its owner, built from a layout: the system's dialog manager (Tab,
// Esc, Return, the letters of the buttons) over the controls the layout names, placed by
// their rule as the frame grows, centred over its owner. Its owner says what the buttons and
// the cancel do.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "win32/layout_controls.h"

namespace ork::win32 {

class LayoutDialog {
public:
    struct Events {
        std::function<void()> opened;                        // the controls stand: fill them
        std::function<void(std::string_view handler)> click;  // a button's handler, or a choice's in a combo box
        std::function<void()> cancel;                        // Esc or the frame's close box
        std::function<void(HWND dialog)> shown;              // on the screen (a test drives it from there)
    };
    explicit LayoutDialog(const form::DialogLayout& layout) : controls_(layout) {}
    ~LayoutDialog();
    LayoutDialog(const LayoutDialog&) = delete;
    LayoutDialog& operator=(const LayoutDialog&) = delete;

    // Shows the dialog over `owner` and returns once End has been called.
    void Run(HWND owner, Events events);
    // Shows the dialog beside its owner, which stays usable, and returns at once; the
    // program's message loop passes it its keys through TranslateKeys.
    void Open(HWND owner, Events events);
    void End();
    // Whether a message was the open dialog's keyboard navigation, and was handled.
    bool TranslateKeys(MSG& message);
    HWND window() const { return window_; }
    HWND Control(std::string_view name) const { return controls_.Named(name); }
    double scale() const { return controls_.scale(); }
    // What the forms' controls interfaces ask of a dialog's fields and lists, by the layout's names.
    std::string Text(std::string_view name) const;
    void SetText(std::string_view name, std::string_view text) const;
    void SetChoices(std::string_view name, const std::vector<std::string>& choices, int chosen) const;
    int Chosen(std::string_view name) const;  // -1: none
    void Focus(std::string_view name) const;  // a field's text chosen, so that typing replaces it

private:
    static INT_PTR CALLBACK DialogProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
    INT_PTR Handle(UINT message, WPARAM wParam, LPARAM lParam);
    void Opened();

    LayoutControls controls_;
    Events events_;
    HWND owner_ = nullptr;
    HWND window_ = nullptr;
    bool modal_ = true;
    POINT leastSize_{0, 0};
};

// The system's edit control keeps line breaks as "\r\n".
std::wstring WindowsLines(std::string_view text);

}  // namespace ork::win32
