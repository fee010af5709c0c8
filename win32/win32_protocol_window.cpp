/*
 * Runs a modal dialog whose events go to a form object, which reads and changes the controls back
 * through the overrides below. The constructor fills in the services the caller left empty, and
 * Run ties the dialog's window to them before the form starts.
 */
#include "win32/win32_protocol_window.h"

#include "platform/utf8_paths.h"

namespace ork::win32 {

// Called while form_ is being initialised: the members lent here are declared before form_, so
// they already exist and outlive it. A service the caller did set is kept.
form::ProtocolForm::Services Win32ProtocolWindow::WithOwn(form::ProtocolForm::Services services) {
    if (services.messages == nullptr) services.messages = &boxes_;
    if (services.printers == nullptr) services.printers = &printers_;
    if (services.saveDialog == nullptr) services.saveDialog = &saveDialog_;
    if (services.workbooks == nullptr) services.workbooks = output::ProgramWorkbooks();
    return services;
}

Win32ProtocolWindow::Win32ProtocolWindow(form::ProtocolSubject subject, form::ProtocolForm::Services services)
    : form_(*this, std::move(subject), WithOwn(std::move(services))) {}

void Win32ProtocolWindow::Run(HWND owner, const std::function<void(HWND)>& shown) {
    LayoutDialog::Events events;
    // The owners and the view need the dialog's window handles, so they are set here, ahead of
    // FormShow, which may already use them.
    events.opened = [this] {
        HWND window = dialog_.window();
        boxes_.SetOwner(window);
        printers_.SetOwner(window);
        saveDialog_.SetOwner(window);
        view_.Attach(dialog_.Control("ProtocolView"));
        form_.FormShow();
        // The protocol read from its top.
        HWND view = dialog_.Control("ProtocolView");
        // Selecting 0 to 0 puts the caret at the start without marking text; the scroll then
        // brings the first line into view.
        SendMessageW(view, EM_SETSEL, 0, 0);
        SendMessageW(view, WM_VSCROLL, SB_TOP, 0);
    };
    events.click = [this](std::string_view handler) { form_.Handle(handler); };
    events.cancel = [this] { form_.CloseButtonClick(); };
    events.shown = shown;
    dialog_.Run(owner, std::move(events));
}

std::string Win32ProtocolWindow::Text(std::string_view name) const { return dialog_.Text(name); }

void Win32ProtocolWindow::SetText(std::string_view name, std::string_view text) { dialog_.SetText(name, text); }

void Win32ProtocolWindow::SetChoices(std::string_view name, const std::vector<std::string>& choices, int chosen) {
    dialog_.SetChoices(name, choices, chosen);
}

int Win32ProtocolWindow::Chosen(std::string_view name) const { return dialog_.Chosen(name); }

void Win32ProtocolWindow::Focus(std::string_view name) { dialog_.Focus(name); }

}  // namespace ork::win32
