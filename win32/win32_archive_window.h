// The archive window on Windows: the system's own controls built from the archive layout,
// their notifications forwarded to the archive form by handler name, and the controls
// interface the form works through. The list is a virtual list view, which asks for the
// rows it shows, so that thousands of rows cost nothing to show.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "form/archive_form.h"
#include "output/win32/gdi_printers.h"
#include "form/archive_layout.h"
#include "win32/keyboard_keeper.h"
#include "win32/layout_controls.h"
#include "win32/win32_comparison_window.h"
#include "win32/win32_correction_window.h"
#include "win32/win32_dialogs.h"

namespace ork::win32 {

class Win32ArchiveWindow final : private form::ArchiveControls {
public:
    Win32ArchiveWindow(std::filesystem::path folder, std::function<bool(const gauge::ReadOut&)> open,
                       std::function<output::PrintInputs()> printFormat,
                       std::function<std::optional<gauge::ObjectNorms>(std::string_view)> norms = nullptr);
    ~Win32ArchiveWindow() override;
    Win32ArchiveWindow(const Win32ArchiveWindow&) = delete;
    Win32ArchiveWindow& operator=(const Win32ArchiveWindow&) = delete;

    // Makes the window (hidden), owned by `owner`; false when the system refuses.
    bool Create(HINSTANCE instance, HWND owner);
    // Lists the archive again, shows the window and puts the keyboard into the search field.
    void Present();
    HWND window() const { return window_; }
    HWND Control(std::string_view name) const;
    form::ArchiveForm& Form() { return form_; }
    // Runs when a comparison's window is on the screen, with that window (a test drives it from there).
    void OnComparisonShown(std::function<void(HWND)> shown) { comparisonShown_ = std::move(shown); }
    // Runs once the window that puts a read right is on the screen (a test drives it from there).
    void OnCorrectionShown(std::function<void(HWND)> shown) { correctionShown_ = std::move(shown); }
    // The protocol's window: `shown` runs once it is on the screen; its boxes and printers
    // (empty: its own) for a test to stand in.
    void OnProtocolShown(std::function<void(HWND)> shown, MessageBoxes* boxes = nullptr, output::Printers* printers = nullptr) {
        protocolShown_ = std::move(shown);
        protocolBoxes_ = boxes;
        protocolPrinters_ = printers;
    }
    // Whether a message was the window's keyboard navigation, and was handled.
    bool TranslateKeys(MSG& message);

private:
    static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
    void OnCommand(WPARAM wParam, LPARAM lParam);
    LRESULT OnNotify(const NMHDR& header, LPARAM lParam);
    LRESULT DrawRow(NMLVCUSTOMDRAW& draw);

    std::string SearchText() const override;
    void SetRows(std::span<const form::ArchiveRow* const> rows) override;
    std::vector<int> SelectedRows() const override;
    void SelectRows(const std::vector<int>& rows) override;
    void ShowSortColumn(int column, bool ascending) override;
    void SetEnabled(std::string_view name, bool enabled) override;
    void SetText(std::string_view name, std::string_view text) override;
    void SetFileChoices(const std::vector<std::string>& choices, int chosen) override;
    int FileChoice() const override;
    void ShowChart(const output::FileChart* chart) override;
    void Close() override;

    Win32MessageBoxes boxes_;
    Win32SaveDialog saveDialog_;
    output::GdiPrinters printers_{nullptr};
    form::ArchiveForm form_;
    HWND window_ = nullptr;
    KeyboardKeeper keyboard_;
    LayoutControls controls_{form::ArchiveLayout()};
    POINT leastSize_{0, 0};  // the window's outer size at its opening: it grows, never shrinks below
    std::span<const form::ArchiveRow* const> rows_;
    std::wstring cellText_;  // the text of the cell the list asked for last
    bool quiet_ = false;  // the form sets a state: no handler runs
    std::function<void(HWND)> comparisonShown_;
    std::function<void(HWND)> correctionShown_;
    std::function<void(HWND)> protocolShown_;
    MessageBoxes* protocolBoxes_ = nullptr;
    output::Printers* protocolPrinters_ = nullptr;
    std::unique_ptr<Win32ComparisonWindow> comparison_;
};

}  // namespace ork::win32
