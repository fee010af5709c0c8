// The norms window on Windows: a modal dialog of the system's own edit fields built from the
// norms layout, OK and Cancel forwarded to the norms form, and the controls interface the
// form works through.
#pragma once

#include <windows.h>

#include <functional>

#include "form/norms_form.h"
#include "win32/layout_dialog.h"
#include "win32/win32_dialogs.h"

namespace ork::win32 {

class Win32NormsWindow final : private form::NormsControls {
public:
    // `services.messages` may be empty: the window's own boxes are then used.
    explicit Win32NormsWindow(form::NormsForm::Services services);
    Win32NormsWindow(const Win32NormsWindow&) = delete;
    Win32NormsWindow& operator=(const Win32NormsWindow&) = delete;

    // Shows the window over `owner` for the object a description names and returns when it
    // is closed. `shown` runs once the window is on the screen (a test drives it from there).
    void Run(HWND owner, const std::string& description, const std::function<void(HWND window)>& shown = {});
    form::NormsForm& Form() { return form_; }

private:
    std::string Text(std::string_view name) const override;
    void SetText(std::string_view name, std::string_view text) override;
    void Focus(std::string_view name) override;
    void SetCaption(std::string_view caption) override;
    void Close() override { dialog_.End(); }

    Win32MessageBoxes boxes_;
    LayoutDialog dialog_{form::NormsLayout()};
    form::NormsForm form_;
};

}  // namespace ork::win32
