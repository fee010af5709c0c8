#include "win32/win32_protocol_window.h"

#include "platform/utf8_paths.h"

namespace ork::win32 {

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
    events.opened = [this] {
        HWND window = dialog_.window();
        boxes_.SetOwner(window);
        printers_.SetOwner(window);
        saveDialog_.SetOwner(window);
        view_.Attach(dialog_.Control("ProtocolView"));
        form_.FormShow();
        // The protocol read from its top.
        HWND view = dialog_.Control("ProtocolView");
        SendMessageW(view, EM_SETSEL, 0, 0);
        SendMessageW(view, WM_VSCROLL, SB_TOP, 0);
    };
    events.click = [this](std::string_view handler) { form_.Handle(handler); };
    events.cancel = [this] { form_.CloseButtonClick(); };
    events.shown = shown;
    dialog_.Run(owner, std::move(events));
}

std::string Win32ProtocolWindow::Text(std::string_view name) const {
    HWND field = dialog_.Control(name);
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(field)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(field, text.data(), static_cast<int>(text.size()))));
    return platform::Utf8FromWide(text);
}

void Win32ProtocolWindow::SetText(std::string_view name, std::string_view text) {
    SetWindowTextW(dialog_.Control(name), platform::WideFromUtf8(text).c_str());
}

void Win32ProtocolWindow::SetChoices(std::string_view name, const std::vector<std::string>& choices, int chosen) {
    HWND box = dialog_.Control(name);
    SendMessageW(box, CB_RESETCONTENT, 0, 0);
    for (const std::string& choice : choices) {
        SendMessageW(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(platform::WideFromUtf8(choice).c_str()));
    }
    SendMessageW(box, CB_SETCURSEL, static_cast<WPARAM>(chosen), 0);
}

int Win32ProtocolWindow::Chosen(std::string_view name) const {
    return static_cast<int>(SendMessageW(dialog_.Control(name), CB_GETCURSEL, 0, 0));
}

void Win32ProtocolWindow::Focus(std::string_view name) {
    HWND control = dialog_.Control(name);
    SendMessageW(dialog_.window(), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control), TRUE);
    SendMessageW(control, EM_SETSEL, 0, -1);
}

}  // namespace ork::win32
