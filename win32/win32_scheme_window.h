// An object's scheme of points on Windows: a modal dialog of the system's own fields and lists
// and our drawing, built from the scheme's layout; its buttons, choices and clicks on the
// drawing forwarded to the scheme form, and the controls interface the form works through.
#pragma once

#include <windows.h>

#include <functional>

#include "form/scheme_form.h"
#include "win32/layout_dialog.h"
#include "win32/win32_dialogs.h"

namespace ork::win32 {

class Win32SchemeWindow final : private form::SchemeControls {
public:
    // `services.messages` may be empty: the window's own boxes are then used; so may its
    // dialogs of files.
    explicit Win32SchemeWindow(form::SchemeForm::Services services);
    Win32SchemeWindow(const Win32SchemeWindow&) = delete;
    Win32SchemeWindow& operator=(const Win32SchemeWindow&) = delete;

    // Shows the window over `owner` for the object `description` names and returns when it is
    // closed. `shown` runs once the window is on the screen (a test drives it from there).
    void Run(HWND owner, const std::string& description, const std::function<void(HWND window)>& shown = {});
    form::SchemeForm& Form() { return form_; }

private:
    std::string Text(std::string_view name) const override;
    void SetText(std::string_view name, std::string_view text) override;
    void SetChoices(std::string_view name, const std::vector<std::string>& choices, int chosen) override;
    int Chosen(std::string_view name) const override;
    void Focus(std::string_view name) override;
    void ShowDrawing(const output::SchemeDrawing* drawing) override;
    void SetCaption(std::string_view caption) override;
    void Close() override { dialog_.End(); }
    form::SchemeForm::Services WithDialogs(form::SchemeForm::Services services);

    Win32MessageBoxes boxes_;
    Win32SaveDialog saveDialog_;
    LayoutDialog dialog_{form::SchemeLayout()};
    form::SchemeForm form_;
};

}  // namespace ork::win32
