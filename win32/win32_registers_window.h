// The laboratory and its registers on Windows: a modal dialog of the system's own fields and
// lists built from the registers layout, its buttons and choices forwarded to the registers
// form, and the controls interface the form works through.
#pragma once

#include <windows.h>

#include <functional>

#include "form/registers_form.h"
#include "win32/layout_dialog.h"
#include "win32/win32_dialogs.h"

namespace ork::win32 {

class Win32RegistersWindow final : private form::RegistersControls {
public:
    // `services.messages` may be empty: the window's own boxes are then used.
    explicit Win32RegistersWindow(form::RegistersForm::Services services);
    Win32RegistersWindow(const Win32RegistersWindow&) = delete;
    Win32RegistersWindow& operator=(const Win32RegistersWindow&) = delete;

    // Shows the window over `owner` and returns when it is closed. `shown` runs once the
    // window is on the screen (a test drives it from there).
    void Run(HWND owner, const std::function<void(HWND window)>& shown = {});
    form::RegistersForm& Form() { return form_; }

private:
    std::string Text(std::string_view name) const override;
    void SetText(std::string_view name, std::string_view text) override;
    void SetChoices(std::string_view name, const std::vector<std::string>& choices, int chosen) override;
    int Chosen(std::string_view name) const override;
    void Focus(std::string_view name) override;
    void Close() override { dialog_.End(); }

    Win32MessageBoxes boxes_;
    LayoutDialog dialog_{form::RegistersLayout()};
    form::RegistersForm form_;
};

}  // namespace ork::win32
