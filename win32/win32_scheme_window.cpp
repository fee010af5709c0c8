/*
 * Connects a scheme form to a modal dialog in both directions. Dialog events go to the form as
 * calls, and the form reads and changes the controls through the private interface implemented
 * here, which passes each call on to the dialog by control name. Run installs the event handlers,
 * then hands them to the dialog.
 */
#include "win32/win32_scheme_window.h"

#include "platform/utf8_paths.h"
#include "win32/drawing_view.h"

namespace ork::win32 {

form::SchemeForm::Services Win32SchemeWindow::WithDialogs(form::SchemeForm::Services services) {
    if (services.saveDialog == nullptr) services.saveDialog = &saveDialog_;
    if (!services.chooseFile) {
        // The window is looked up when a file is chosen, not here, since this runs during
        // construction, before Run.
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
        // Owners are set before FormShow, so that a box or dialog raised while the form fills
        // already has this window as owner.
        boxes_.SetOwner(dialog_.window());
        saveDialog_.SetOwner(dialog_.window());
        form_.FormShow(description);
    };
    events.click = [this](std::string_view handler) {
        // A click on the drawing: where on it, as the view kept it.
        if (handler == "DrawingClick") {
            // With no point kept by the view, the click is dropped.
            if (const auto at = LastDrawingClick(dialog_.Control("SchemeView"))) form_.DrawingClick(at->first, at->second);
            return;
        }
        form_.Handle(handler);
    };
    events.cancel = [this] { form_.CancelButtonClick(); };
    events.shown = shown;
    dialog_.Run(owner, std::move(events));
}

std::string Win32SchemeWindow::Text(std::string_view name) const { return dialog_.Text(name); }

void Win32SchemeWindow::SetText(std::string_view name, std::string_view text) { dialog_.SetText(name, text); }

void Win32SchemeWindow::SetChoices(std::string_view name, const std::vector<std::string>& choices, int chosen) {
    dialog_.SetChoices(name, choices, chosen);
}

int Win32SchemeWindow::Chosen(std::string_view name) const { return dialog_.Chosen(name); }

void Win32SchemeWindow::Focus(std::string_view name) { dialog_.Focus(name); }

void Win32SchemeWindow::ShowDrawing(const output::SchemeDrawing* drawing) {
    // The qualifier is needed: a bare ShowDrawing would find this member, which hides the
    // namespace's function.
    win32::ShowDrawing(dialog_.Control("SchemeView"), drawing);
}

void Win32SchemeWindow::SetCaption(std::string_view caption) {
    SetWindowTextW(dialog_.window(), platform::WideFromUtf8(caption).c_str());
}

}  // namespace ork::win32
