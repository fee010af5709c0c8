/*
 * Runs the correction form in a modal dialog. Run wires the dialog's events to the form, which
 * reads and fills the fields through the private overrides here. Those find each control by its
 * layout name, and texts cross as UTF-8 on the form's side and wide on the system's.
 */
#include "win32/win32_correction_window.h"

#include "platform/utf8_paths.h"

namespace ork::win32 {

Win32CorrectionWindow::Win32CorrectionWindow(form::CorrectionForm::Services services)
    : form_(*this, form::CorrectionForm::WithBoxes(std::move(services), boxes_)) {}

void Win32CorrectionWindow::Run(HWND owner, const gauge::HeaderTexts& inUse, const gauge::HeaderTexts& asKept,
                                const std::function<void(HWND)>& shown) {
    LayoutDialog::Events events;
    events.opened = [this, &inUse, &asKept] {
        boxes_.SetOwner(dialog_.window());
        // Return in a field is OK.
        SendMessageW(dialog_.window(), DM_SETDEFID, static_cast<WPARAM>(GetDlgCtrlID(dialog_.Control("OkButton"))), 0);
        SendMessageW(dialog_.Control("OkButton"), BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
        form_.FormShow(inUse, asKept);
    };
    events.click = [this](std::string_view handler) { form_.Handle(handler); };
    events.cancel = [this] { form_.CancelButtonClick(); };
    events.shown = shown;
    dialog_.Run(owner, std::move(events));
}

std::string Win32CorrectionWindow::Text(std::string_view name) const {
    HWND field = dialog_.Control(name);
    // The length leaves out the closing zero, which GetWindowTextW also writes, hence one more;
    // the resize then drops it.
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(field)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(field, text.data(), static_cast<int>(text.size()))));
    return platform::Utf8FromWide(text);
}

void Win32CorrectionWindow::SetText(std::string_view name, std::string_view text) {
    SetWindowTextW(dialog_.Control(name), platform::WideFromUtf8(text).c_str());
}

void Win32CorrectionWindow::Focus(std::string_view name) {
    HWND field = dialog_.Control(name);
    // Sent to the dialog rather than calling SetFocus, so that the default button's state follows
    // the focus.
    SendMessageW(dialog_.window(), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(field), TRUE);
    // From 0 to -1 selects the whole text, so typing replaces it.
    SendMessageW(field, EM_SETSEL, 0, -1);
}

}  // namespace ork::win32
