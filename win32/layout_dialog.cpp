/*
 * Runs a dialog whose frame comes from an empty system template and whose controls come from a
 * layout. Run and Open store the events and the mode, then have the system create the window.
 * WM_INITDIALOG, sent during that creation, ties the window to its object, sizes and centres it
 * and makes the controls. From then on Handle turns system messages into the stored events. Esc
 * and the buttons close nothing themselves: an event has to call End, which picks the way to close
 * by modal_. Between dialogs window_ is null.
 */
#include "win32/layout_dialog.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/utf8_paths.h"
#include "win32/win32_dialogs.h"

namespace ork::win32 {

namespace {

// The template and FrameSize must share this style, or the client area would not come out at the
// layout's size. It lacks WS_VISIBLE, so Open has to show its window itself.
constexpr DWORD kStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | DS_MODALFRAME;
constexpr UINT_PTR kShownTimer = 1;

// An empty dialog template: the controls are made from the layout when it opens.
std::vector<WORD> EmptyTemplate() {
    DLGTEMPLATE dialog{};
    dialog.style = kStyle;
    // The structure takes 18 bytes, 9 words, so the vector has 12 words. The zeroed cdit tells the
    // system that no control entries follow.
    std::vector<WORD> words(sizeof dialog / sizeof(WORD) + 3, 0);  // then no menu, the system's class, no caption
    std::memcpy(words.data(), &dialog, sizeof dialog);
    return words;
}

}  // namespace

// Expects bare "\n" breaks: "a\nb" becomes "a\r\nb", while a "\r\n" already in the text would gain
// a second "\r".
std::wstring WindowsLines(std::string_view text) {
    std::wstring lines;
    for (const wchar_t c : platform::WideFromUtf8(text)) {
        if (c == L'\n') lines += L'\r';
        lines += c;
    }
    return lines;
}

// The fields are set before the call because Opened runs inside it and reads them. The system's
// own modal loop then holds the call until EndDialog.
void LayoutDialog::Run(HWND owner, Events events) {
    modal_ = true;
    owner_ = owner;
    events_ = std::move(events);
    const std::vector<WORD> empty = EmptyTemplate();
    DialogBoxIndirectParamW(GetModuleHandleW(nullptr), reinterpret_cast<const DLGTEMPLATE*>(empty.data()), owner,
                            DialogProcedure, reinterpret_cast<LPARAM>(this));
    window_ = nullptr;
}

LayoutDialog::~LayoutDialog() {
    // DestroyWindow still sends messages to Handle. They find a whole object, since the members go
    // only after this body.
    if (!modal_ && window_ != nullptr) DestroyWindow(window_);
}

void LayoutDialog::Open(HWND owner, Events events) {
    owner_ = owner;
    events_ = std::move(events);
    modal_ = false;
    const std::vector<WORD> empty = EmptyTemplate();
    // Creation has already run Opened, so window_ is set and the controls are filled before the
    // window is first seen.
    if (CreateDialogIndirectParamW(GetModuleHandleW(nullptr), reinterpret_cast<const DLGTEMPLATE*>(empty.data()), owner,
                                   DialogProcedure, reinterpret_cast<LPARAM>(this)) != nullptr) {
        ShowWindow(window_, SW_SHOW);
    }
}

void LayoutDialog::End() {
    if (window_ == nullptr) return;
    if (modal_) {
        // EndDialog only marks the modal loop to finish, and Run clears window_ afterwards.
        // DestroyWindow, in the other branch, has WM_NCDESTROY clear it before returning.
        EndDialog(window_, IDCANCEL);
    } else {
        DestroyWindow(window_);
    }
}

// True means the message has already been dispatched, so the caller must not translate or dispatch
// it again. A modal dialog is refused here because its own loop does this work.
bool LayoutDialog::TranslateKeys(MSG& message) {
    if (modal_ || window_ == nullptr || (message.hwnd != window_ && !IsChild(window_, message.hwnd))) return false;
    return IsDialogMessageW(window_, &message) != 0;
}

INT_PTR CALLBACK LayoutDialog::DialogProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        auto* self = reinterpret_cast<LayoutDialog*>(lParam);
        self->window_ = dialog;
        self->Opened();
        return FALSE;  // the focus is set
    }
    // Messages that arrive before WM_INITDIALOG find no object yet and get the default handling.
    auto* self = reinterpret_cast<LayoutDialog*>(GetWindowLongPtrW(dialog, DWLP_USER));
    return self != nullptr ? self->Handle(message, wParam, lParam) : FALSE;
}

void LayoutDialog::Opened() {
    SetWindowTextW(window_, platform::WideFromUtf8(controls_.layout().caption).c_str());
    ShowProgramIcon(window_);
    const SIZE frame = controls_.FrameSize(kStyle);
    // Set before SetWindowPos, which can ask for the least size through WM_GETMINMAXINFO.
    leastSize_ = {frame.cx, frame.cy};
    RECT over{};
    if (owner_ == nullptr || !GetWindowRect(owner_, &over)) SystemParametersInfoW(SPI_GETWORKAREA, 0, &over, 0);
    // Centres by half the difference: an owner from 100 to 1100 and a frame 400 wide give a left
    // edge of 400. The max keeps the caption of a dialog taller than its owner from rising above
    // the owner's top. The resize can send WM_SIZE, so Place may run before Create.
    SetWindowPos(window_, nullptr, over.left + (over.right - over.left - frame.cx) / 2,
                 std::max(over.top, over.top + (over.bottom - over.top - frame.cy) / 2), frame.cx, frame.cy,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    controls_.Create(window_, GetModuleHandleW(nullptr), this);
    if (events_.opened) events_.opened();
    // The timer message needs a running message loop, so `shown` cannot fire while the dialog is
    // still being set up.
    if (events_.shown) SetTimer(window_, kShownTimer, 50, nullptr);
}

INT_PTR LayoutDialog::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_COMMAND: {
            const WORD id = LOWORD(wParam);
            if (id == IDCANCEL) {  // Esc, or the frame's close box
                if (events_.cancel) events_.cancel();
                return TRUE;
            }
            // Return in a field presses the default button.
            const form::DialogControlSpec* control = id == IDOK ? nullptr : controls_.OfId(id);
            if (id == IDOK) {
                // Return may arrive as plain IDOK, which names no control of the layout, so the
                // dialog is asked for its default button. Without one, control stays null and
                // nothing happens.
                const LRESULT chosen = SendMessageW(window_, DM_GETDEFID, 0, 0);
                if (HIWORD(chosen) == DC_HASDEFID) control = controls_.OfId(LOWORD(chosen));
            }
            if (control == nullptr || !events_.click) return TRUE;
            // A drawing tells a click on it as a button does.
            const bool clicked = (control->kind == form::DialogControlKind::Button && (id == IDOK || HIWORD(wParam) == BN_CLICKED)) ||
                                 (control->kind == form::DialogControlKind::Drawing && HIWORD(wParam) == BN_CLICKED);
            // The system sends CBN_SELCHANGE for the operator's choice but not for CB_SETCURSEL,
            // so SetChoices does not set off a click.
            const bool chosen = control->kind == form::DialogControlKind::ComboBox && HIWORD(wParam) == CBN_SELCHANGE;
            if (clicked || chosen) events_.click(control->handler);
            return TRUE;
        }
        case WM_SIZE: controls_.Place(); return TRUE;
        case WM_NCDESTROY:
            // Lets End, TranslateKeys and the destructor see that a modeless window is gone, even
            // when the system destroyed it along with its owner.
            if (!modal_) window_ = nullptr;
            return FALSE;
        case WM_GETMINMAXINFO:
            reinterpret_cast<MINMAXINFO*>(lParam)->ptMinTrackSize = leastSize_;
            return TRUE;
        case WM_TIMER:
            if (wParam == kShownTimer) {
                // The timer would repeat, and `shown` may run a message loop of its own. Stopping
                // the timer and emptying the event first keeps the call to one.
                KillTimer(window_, kShownTimer);
                const std::function<void(HWND)> shown = std::move(events_.shown);
                events_.shown = nullptr;
                if (shown) shown(window_);
            }
            return TRUE;
        default: return FALSE;
    }
}

std::string LayoutDialog::Text(std::string_view name) const {
    HWND field = Control(name);
    // One place more than the length, for the terminating null. The reported length can exceed the
    // real one, so the text is cut to the count actually copied.
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(field)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(field, text.data(), static_cast<int>(text.size()))));
    return platform::Utf8FromWide(text);
}

void LayoutDialog::SetText(std::string_view name, std::string_view text) const {
    SetWindowTextW(Control(name), platform::WideFromUtf8(text).c_str());
}

void LayoutDialog::SetChoices(std::string_view name, const std::vector<std::string>& choices, int chosen) const {
    HWND box = Control(name);
    SendMessageW(box, CB_RESETCONTENT, 0, 0);
    for (const std::string& choice : choices) {
        SendMessageW(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(platform::WideFromUtf8(choice).c_str()));
    }
    // A `chosen` of -1 leaves nothing selected. Other values match places in `choices` only while
    // the box does not sort its lines.
    SendMessageW(box, CB_SETCURSEL, static_cast<WPARAM>(chosen), 0);
}

int LayoutDialog::Chosen(std::string_view name) const { return static_cast<int>(SendMessageW(Control(name), CB_GETCURSEL, 0, 0)); }

void LayoutDialog::Focus(std::string_view name) const {
    HWND control = Control(name);
    // Moving the focus through the dialog manager also keeps its default button mark right, which
    // a bare SetFocus would not.
    SendMessageW(window_, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control), TRUE);
    SendMessageW(control, EM_SETSEL, 0, -1);
}

}  // namespace ork::win32
