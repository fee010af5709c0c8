// The protocol of a kept read on Windows: a modal dialog of the system's own controls built
// from the protocol layout, its buttons and choices forwarded to the protocol form, and the
// controls interface the form works through. The system's print dialog prints it.
#pragma once

#include <windows.h>

#include <functional>

#include "form/protocol_form.h"
#include "output/win32/gdi_printers.h"
#include "win32/layout_dialog.h"
#include "win32/rich_edit_view.h"
#include "win32/win32_dialogs.h"

namespace ork::win32 {

class Win32ProtocolWindow final : private form::ProtocolControls {
public:
    // `services.messages` and `services.printers` may be empty: the window's own are used.
    Win32ProtocolWindow(form::ProtocolSubject subject, form::ProtocolForm::Services services);
    Win32ProtocolWindow(const Win32ProtocolWindow&) = delete;
    Win32ProtocolWindow& operator=(const Win32ProtocolWindow&) = delete;

    // Shows the window over `owner` and returns when it is closed. `shown` runs once the
    // window is on the screen (a test drives it from there).
    void Run(HWND owner, const std::function<void(HWND window)>& shown = {});
    form::ProtocolForm& Form() { return form_; }
    const RichEditView& view() const { return view_; }

private:
    ReportView& View() override { return view_; }
    std::string Text(std::string_view name) const override;
    void SetText(std::string_view name, std::string_view text) override;
    void SetChoices(std::string_view name, const std::vector<std::string>& choices, int chosen) override;
    int Chosen(std::string_view name) const override;
    void SetEnabled(std::string_view name, bool enabled) override { EnableWindow(dialog_.Control(name), enabled ? TRUE : FALSE); }
    void Focus(std::string_view name) override;
    void Close() override { dialog_.End(); }

    form::ProtocolForm::Services WithOwn(form::ProtocolForm::Services services);

    LayoutDialog dialog_{form::ProtocolLayout()};
    Win32MessageBoxes boxes_;
    output::GdiPrinters printers_{nullptr};
    Win32SaveDialog saveDialog_;
    RichEditView view_;
    form::ProtocolForm form_;
};

}  // namespace ork::win32
