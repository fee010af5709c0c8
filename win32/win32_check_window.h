// The connection check's window on Windows: a modal dialog of the system's own controls built
// from the check layout, their clicks forwarded to the check form by handler name, and the
// controls interface the form works through.
#pragma once

#include <windows.h>

#include <functional>

#include "form/check_form.h"
#include "win32/layout_dialog.h"

namespace ork::win32 {

class Win32CheckWindow final : private form::CheckControls {
public:
    explicit Win32CheckWindow(form::CheckForm::Services services);
    Win32CheckWindow(const Win32CheckWindow&) = delete;
    Win32CheckWindow& operator=(const Win32CheckWindow&) = delete;

    // Shows the window over `owner` and returns when it is closed. `shown` runs once the
    // window is on the screen (a test drives it from there).
    void Run(HWND owner, const std::function<void(HWND window)>& shown = {});
    form::CheckForm& Form() { return form_; }
    HWND Control(std::string_view name) const { return dialog_.Control(name); }

private:
    void SetText(std::string_view text) override;
    void SetEnabled(std::string_view name, bool enabled) override;
    void CopyToClipboard(std::string_view text) override;
    void Close() override { dialog_.End(); }

    LayoutDialog dialog_{form::CheckLayout()};
    form::CheckForm form_;
    HWND waiting_ = nullptr;  // the control that had the keyboard when the test read began
};

}  // namespace ork::win32
