#include "win32/win32_scheme_window.h"

#include "platform/utf8_paths.h"
#include "win32/drawing_view.h"

namespace ork::win32 {

form::SchemeForm::Services Win32SchemeWindow::WithDialogs(form::SchemeForm::Services services) {
    if (services.saveDialog == nullptr) services.saveDialog = &saveDialog_;
    if (!services.chooseFile) {
        services.chooseFile = [this](std::string_view title, std::string_view filter) {
            return ChooseFileToOpen(dialog_.window(), title, filter);
        };
    }
    return services;
}

Win32SchemeWindow::Win32SchemeWindow(form::SchemeForm::Services services)
    : form_(*this, form::SchemeForm::WithBoxes(WithDialogs(std::move(services)), boxes_)) {}

void Win32SchemeWindow::Run(HWND owner, const std::string& description, const std::function<void(HWND)>& shown) {
    LayoutDialog::Events events;
    events.opened = [this, description] {
        boxes_.SetOwner(dialog_.window());
        saveDialog_.SetOwner(dialog_.window());
        form_.FormShow(description);
    };
    events.click = [this](std::string_view handler) {
        // A click on the drawing: where on it, as the view kept it.
        if (handler == "DrawingClick") {
            if (const auto at = LastDrawingClick(dialog_.Control("SchemeView"))) form_.DrawingClick(at->first, at->second);
            return;
        }
        form_.Handle(handler);
    };
    events.cancel = [this] { form_.CancelButtonClick(); };
    events.shown = shown;
    dialog_.Run(owner, std::move(events));
}

std::string Win32SchemeWindow::Text(std::string_view name) const {
    HWND field = dialog_.Control(name);
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(field)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(field, text.data(), static_cast<int>(text.size()))));
    return platform::Utf8FromWide(text);
}

void Win32SchemeWindow::SetText(std::string_view name, std::string_view text) {
    SetWindowTextW(dialog_.Control(name), platform::WideFromUtf8(text).c_str());
}

void Win32SchemeWindow::SetChoices(std::string_view name, const std::vector<std::string>& choices, int chosen) {
    HWND box = dialog_.Control(name);
    SendMessageW(box, CB_RESETCONTENT, 0, 0);
    for (const std::string& choice : choices) {
        SendMessageW(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(platform::WideFromUtf8(choice).c_str()));
    }
    SendMessageW(box, CB_SETCURSEL, static_cast<WPARAM>(chosen), 0);
}

int Win32SchemeWindow::Chosen(std::string_view name) const {
    return static_cast<int>(SendMessageW(dialog_.Control(name), CB_GETCURSEL, 0, 0));
}

void Win32SchemeWindow::Focus(std::string_view name) {
    HWND control = dialog_.Control(name);
    SendMessageW(dialog_.window(), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control), TRUE);
    SendMessageW(control, EM_SETSEL, 0, -1);
}

void Win32SchemeWindow::ShowDrawing(const output::SchemeDrawing* drawing) {
    win32::ShowDrawing(dialog_.Control("SchemeView"), drawing);
}

void Win32SchemeWindow::SetCaption(std::string_view caption) {
    SetWindowTextW(dialog_.window(), platform::WideFromUtf8(caption).c_str());
}

}  // namespace ork::win32
