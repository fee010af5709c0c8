#include "win32/win32_registers_window.h"

#include "platform/utf8_paths.h"

namespace ork::win32 {

Win32RegistersWindow::Win32RegistersWindow(form::RegistersForm::Services services)
    : form_(*this, form::RegistersForm::WithBoxes(std::move(services), boxes_)) {}

void Win32RegistersWindow::Run(HWND owner, const std::function<void(HWND)>& shown) {
    LayoutDialog::Events events;
    events.opened = [this] {
        boxes_.SetOwner(dialog_.window());
        form_.FormShow();
    };
    events.click = [this](std::string_view handler) { form_.Handle(handler); };
    events.cancel = [this] { form_.CloseButtonClick(); };
    events.shown = shown;
    dialog_.Run(owner, std::move(events));
}

std::string Win32RegistersWindow::Text(std::string_view name) const {
    HWND field = dialog_.Control(name);
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(field)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(field, text.data(), static_cast<int>(text.size()))));
    return platform::Utf8FromWide(text);
}

void Win32RegistersWindow::SetText(std::string_view name, std::string_view text) {
    SetWindowTextW(dialog_.Control(name), platform::WideFromUtf8(text).c_str());
}

void Win32RegistersWindow::SetChoices(std::string_view name, const std::vector<std::string>& choices, int chosen) {
    HWND box = dialog_.Control(name);
    SendMessageW(box, CB_RESETCONTENT, 0, 0);
    for (const std::string& choice : choices) {
        SendMessageW(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(platform::WideFromUtf8(choice).c_str()));
    }
    SendMessageW(box, CB_SETCURSEL, static_cast<WPARAM>(chosen), 0);
}

int Win32RegistersWindow::Chosen(std::string_view name) const {
    return static_cast<int>(SendMessageW(dialog_.Control(name), CB_GETCURSEL, 0, 0));
}

void Win32RegistersWindow::Focus(std::string_view name) {
    HWND control = dialog_.Control(name);
    SendMessageW(dialog_.window(), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control), TRUE);
    SendMessageW(control, EM_SETSEL, 0, -1);
}

}  // namespace ork::win32
