// The comparison of two kept reads on Windows: a dialog beside the archive, of the system's own controls
// built from the comparison layout, their events forwarded to the comparison form by handler
// name, and the controls interface the form works through.
#pragma once

#include <windows.h>

#include <functional>

#include "form/comparison_form.h"
#include "output/win32/gdi_printers.h"
#include "win32/layout_dialog.h"
#include "win32/rich_edit_view.h"
#include "win32/win32_dialogs.h"

namespace ork::win32 {

class Win32ComparisonWindow final : private form::ComparisonControls {
public:
    // `dataFolder`: where the folders last saved into are kept.
    Win32ComparisonWindow(gauge::ReadComparison comparison, std::filesystem::path dataFolder);
    Win32ComparisonWindow(const Win32ComparisonWindow&) = delete;
    Win32ComparisonWindow& operator=(const Win32ComparisonWindow&) = delete;

    // Shows the window over `owner`, which stays usable; `shown` runs once the window is on
    // the screen (a test drives it from there). Closed, the window goes; this object stays.
    void Open(HWND owner, const std::function<void(HWND window)>& shown = {});
    HWND window() const { return dialog_.window(); }
    bool TranslateKeys(MSG& message) { return dialog_.TranslateKeys(message); }
    form::ComparisonForm& Form() { return form_; }
    HWND Control(std::string_view name) const { return dialog_.Control(name); }
    const RichEditView& view() const { return view_; }

private:
    ReportView& View() override { return view_; }
    void SetCaption(std::string_view caption) override;
    void SetFileChoices(const std::vector<std::string>& choices, int chosen) override;
    int FileChoice() const override;
    void ShowChart(const output::FileChart* chart) override;
    void Close() override { dialog_.End(); }

    LayoutDialog dialog_{form::ComparisonLayout()};
    Win32MessageBoxes boxes_;
    Win32SaveDialog saveDialog_;
    output::GdiPrinters printers_{nullptr};
    RichEditView view_;
    form::ComparisonForm form_;
};

}  // namespace ork::win32
