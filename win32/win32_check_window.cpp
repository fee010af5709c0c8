#include "win32/win32_check_window.h"

#include <commctrl.h>

#include <cstring>

namespace ork::win32 {

namespace {

// A multi-line edit asks for every key, Tab and Esc among them; this one is only read, so the
// dialog keeps them: Tab goes to the buttons, Esc closes.
LRESULT CALLBACK ReadOnlyText(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
    if (message == WM_GETDLGCODE) return DefSubclassProc(window, message, wParam, lParam) & ~DLGC_WANTALLKEYS & ~DLGC_WANTTAB;
    return DefSubclassProc(window, message, wParam, lParam);
}

}  // namespace

Win32CheckWindow::Win32CheckWindow(form::CheckForm::Services services) : form_(*this, std::move(services)) {}

void Win32CheckWindow::Run(HWND owner, const std::function<void(HWND)>& shown) {
    LayoutDialog::Events events;
    events.opened = [this] {
        SetWindowSubclass(Control("CheckText"), ReadOnlyText, 0, 0);
        form_.FormShow();
        SetFocus(Control("CheckText"));
    };
    events.click = [this](std::string_view handler) { form_.Handle(handler); };
    events.cancel = [this] { form_.CloseButtonClick(); };
    events.shown = shown;
    dialog_.Run(owner, std::move(events));
}

void Win32CheckWindow::SetText(std::string_view text) { SetWindowTextW(Control("CheckText"), WindowsLines(text).c_str()); }

void Win32CheckWindow::SetEnabled(std::string_view name, bool enabled) {
    HWND control = Control(name);
    // A disabled control loses the keyboard to no one: it comes back with the control.
    if (!enabled && GetFocus() == control) waiting_ = control;
    EnableWindow(control, enabled ? TRUE : FALSE);
    if (enabled && waiting_ == control) {
        SetFocus(control);
        waiting_ = nullptr;
    }
}

void Win32CheckWindow::CopyToClipboard(std::string_view text) {
    const std::wstring lines = WindowsLines(text);
    if (OpenClipboard(dialog_.window()) == 0) return;
    EmptyClipboard();
    const std::size_t bytes = (lines.size() + 1) * sizeof(wchar_t);
    if (HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes)) {
        std::memcpy(GlobalLock(memory), lines.c_str(), bytes);
        GlobalUnlock(memory);
        if (SetClipboardData(CF_UNICODETEXT, memory) == nullptr) GlobalFree(memory);
    }
    CloseClipboard();
}

}  // namespace ork::win32
