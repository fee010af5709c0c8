#include "win32/win32_check_window.h"

#include <commctrl.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/utf8_paths.h"

namespace ork::win32 {

namespace {

using platform::WideFromUtf8;

constexpr DWORD kStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | DS_MODALFRAME;
constexpr UINT_PTR kShownTimer = 1;

// The system's edit control keeps line breaks as "\r\n".
std::wstring WindowsLines(std::string_view text) {
    std::wstring lines;
    for (const wchar_t c : WideFromUtf8(text)) {
        if (c == L'\n') lines += L'\r';
        lines += c;
    }
    return lines;
}

// A multi-line edit asks for every key, Tab and Esc among them; this one is only read, so the
// dialog keeps them: Tab goes to the buttons, Esc closes.
LRESULT CALLBACK ReadOnlyText(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
    if (message == WM_GETDLGCODE) return DefSubclassProc(window, message, wParam, lParam) & ~DLGC_WANTALLKEYS & ~DLGC_WANTTAB;
    return DefSubclassProc(window, message, wParam, lParam);
}

// An empty dialog template: the controls are made from the layout when it opens.
std::vector<WORD> EmptyTemplate() {
    DLGTEMPLATE dialog{};
    dialog.style = kStyle;
    std::vector<WORD> words(sizeof dialog / sizeof(WORD) + 3, 0);  // then no menu, the system's class, no caption
    std::memcpy(words.data(), &dialog, sizeof dialog);
    return words;
}

}  // namespace

Win32CheckWindow::Win32CheckWindow(form::CheckForm::Services services) : form_(*this, std::move(services)) {}

void Win32CheckWindow::Run(HWND owner, const std::function<void(HWND)>& shown) {
    owner_ = owner;
    shown_ = shown;
    const std::vector<WORD> empty = EmptyTemplate();
    DialogBoxIndirectParamW(GetModuleHandleW(nullptr), reinterpret_cast<const DLGTEMPLATE*>(empty.data()), owner,
                            DialogProcedure, reinterpret_cast<LPARAM>(this));
    window_ = nullptr;
}

INT_PTR CALLBACK Win32CheckWindow::DialogProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        auto* self = reinterpret_cast<Win32CheckWindow*>(lParam);
        self->window_ = dialog;
        self->Opened();
        return FALSE;  // the focus is set
    }
    auto* self = reinterpret_cast<Win32CheckWindow*>(GetWindowLongPtrW(dialog, DWLP_USER));
    return self != nullptr ? self->Handle(message, wParam, lParam) : FALSE;
}

void Win32CheckWindow::Opened() {
    SetWindowTextW(window_, WideFromUtf8(form::kCheckCaption).c_str());
    const SIZE frame = controls_.FrameSize(kStyle);
    leastSize_ = {frame.cx, frame.cy};
    RECT over{};
    if (owner_ == nullptr || !GetWindowRect(owner_, &over)) SystemParametersInfoW(SPI_GETWORKAREA, 0, &over, 0);
    SetWindowPos(window_, nullptr, over.left + (over.right - over.left - frame.cx) / 2,
                 std::max(over.top, over.top + (over.bottom - over.top - frame.cy) / 2), frame.cx, frame.cy,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    controls_.Create(window_, GetModuleHandleW(nullptr), this);
    SetWindowSubclass(Control("CheckText"), ReadOnlyText, 0, 0);
    form_.FormShow();
    SetFocus(Control("CheckText"));
    if (shown_) SetTimer(window_, kShownTimer, 50, nullptr);
}

INT_PTR Win32CheckWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_COMMAND: {
            const WORD id = LOWORD(wParam);
            if (id == IDCANCEL) {  // Esc, or the frame's close box
                form_.CloseButtonClick();
                return TRUE;
            }
            const form::DialogControlSpec* control = controls_.OfId(id);
            if (control != nullptr && control->kind == form::DialogControlKind::Button && HIWORD(wParam) == BN_CLICKED) {
                form_.Handle(control->handler);
            }
            return TRUE;
        }
        case WM_SIZE: controls_.Place(); return TRUE;
        case WM_GETMINMAXINFO:
            reinterpret_cast<MINMAXINFO*>(lParam)->ptMinTrackSize = leastSize_;
            return TRUE;
        case WM_TIMER:
            if (wParam == kShownTimer) {
                KillTimer(window_, kShownTimer);
                const std::function<void(HWND)> shown = std::move(shown_);
                shown_ = nullptr;
                if (shown) shown(window_);
            }
            return TRUE;
        default: return FALSE;
    }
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
    if (OpenClipboard(window_) == 0) return;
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
