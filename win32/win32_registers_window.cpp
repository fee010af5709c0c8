/*
 * Runs a modal dialog whose clicks and cancel go to a form object, which works on the controls
 * through the overrides that pass each call to the dialog.
 */
#include "win32/win32_registers_window.h"

#include "platform/utf8_paths.h"

namespace ork::win32 {

// boxes_ is declared before form_, so it is already built when WithBoxes receives it.
Win32RegistersWindow::Win32RegistersWindow(form::RegistersForm::Services services)
    : form_(*this, form::RegistersForm::WithBoxes(std::move(services), boxes_)) {}

void Win32RegistersWindow::Run(HWND owner, const std::function<void(HWND)>& shown) {
    LayoutDialog::Events events;
    events.opened = [this] {
        // The owner is set before FormShow, so a box raised while the form fills itself already
        // belongs to this dialog.
        boxes_.SetOwner(dialog_.window());
        form_.FormShow();
    };
    events.click = [this](std::string_view handler) { form_.Handle(handler); };
    events.cancel = [this] { form_.CloseButtonClick(); };
    events.shown = shown;
    dialog_.Run(owner, std::move(events));
}

std::string Win32RegistersWindow::Text(std::string_view name) const { return dialog_.Text(name); }

void Win32RegistersWindow::SetText(std::string_view name, std::string_view text) { dialog_.SetText(name, text); }

void Win32RegistersWindow::SetChoices(std::string_view name, const std::vector<std::string>& choices, int chosen) {
    dialog_.SetChoices(name, choices, chosen);
}

int Win32RegistersWindow::Chosen(std::string_view name) const { return dialog_.Chosen(name); }

void Win32RegistersWindow::Focus(std::string_view name) { dialog_.Focus(name); }

}  // namespace ork::win32
