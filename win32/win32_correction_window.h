// The window that puts a kept read right, on Windows: a modal dialog of the system's own edit
// fields built from the correction layout, its buttons forwarded to the correction form, and
// the controls interface the form works through.
#pragma once

#include <windows.h>

#include <functional>

#include "form/correction_form.h"
#include "win32/layout_dialog.h"
#include "win32/win32_dialogs.h"

namespace ork::win32 {

class Win32CorrectionWindow final : private form::CorrectionControls {
public:
    // `services.messages` may be empty: the window's own boxes are then used.
    explicit Win32CorrectionWindow(form::CorrectionForm::Services services);
    Win32CorrectionWindow(const Win32CorrectionWindow&) = delete;
    Win32CorrectionWindow& operator=(const Win32CorrectionWindow&) = delete;

    // Shows the window over `owner` and returns when it is closed. `shown` runs once the
    // window is on the screen (a test drives it from there).
    void Run(HWND owner, const gauge::HeaderTexts& inUse, const gauge::HeaderTexts& asKept,
             const std::function<void(HWND window)>& shown = {});
    form::CorrectionForm& Form() { return form_; }

private:
    std::string Text(std::string_view name) const override;
    void SetText(std::string_view name, std::string_view text) override;
    void Focus(std::string_view name) override;
    void Close() override { dialog_.End(); }

    Win32MessageBoxes boxes_;
    LayoutDialog dialog_{form::CorrectionLayout()};
    form::CorrectionForm form_;
};

}  // namespace ork::win32
