// Form1 on Windows: the system's own controls and menu built from the form's tables, their
// notifications forwarded to the form's handlers, and the controls interface the form works
// through.
#pragma once

#include <windows.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "form/form_controls.h"
#include "form/form_layout.h"
#include "form/tform1.h"
#include "win32/rich_edit_view.h"
#include "win32/keyboard_keeper.h"
#include "win32/object_completion.h"
#include "win32/threaded_port.h"
#include "win32/win32_archive_window.h"

namespace ork::win32 {

// What stands between a menu item's caption and the tab before its shortcut.
inline constexpr std::string_view kShortcutGap = "   ";

class Win32Form1 final : private form::FormControls {
public:
    // `port` is the link every exchange goes through; `demo` marks the caption.
    Win32Form1(link::DevicePort& port, bool demo, MessageBoxes& boxes, output::Printers& printers,
               output::SaveDialog& saveDialog);
    ~Win32Form1() override;
    Win32Form1(const Win32Form1&) = delete;
    Win32Form1& operator=(const Win32Form1&) = delete;

    // Makes the window and its controls (hidden); false when the system refuses.
    bool Create(HINSTANCE instance);
    HWND window() const { return window_; }
    HACCEL accelerators() const { return accelerators_; }
    form::TForm1& Form() { return form_; }
    RichEditView& reportView() { return view_; }

    // A control by its layout name (nullptr for a menu item or an unknown name).
    HWND Control(std::string_view name) const;
    // The command identifier of a menu item, as WM_COMMAND carries it.
    static UINT MenuCommand(std::string_view name);

    // Whether a message is the window's keyboard navigation or a shortcut, and was handled
    // (the archive window's too).
    bool TranslateKeys(MSG& message);

    // Opens the archive window on the reads kept in `folder` (made at the first call).
    void ShowArchive(const std::filesystem::path& folder);
    Win32ArchiveWindow* archiveWindow() const { return archive_.get(); }
    // Opens the connection check's window and returns when it is closed; `checkShown` runs
    // once it is on the screen.
    void ShowCheck();
    std::function<void(HWND check)> checkShown;
    // Opens the norms window of the object a description names and returns when it is closed;
    // `keep` keeps what OK takes; `normsShown` runs once it is on the screen.
    void ShowNorms(const std::string& description,
                   std::function<std::optional<std::string>(const gauge::ObjectNorms&)> keep);
    std::function<void(HWND norms)> normsShown;
    MessageBoxes* normsBoxes = nullptr;  // the norms window's boxes; empty: its own
    // Opens the laboratory's registers kept in `folder` and returns when the window is
    // closed; `registersShown` runs once it is on the screen.
    void ShowRegisters(const std::filesystem::path& folder);
    std::function<void(HWND registers)> registersShown;
    MessageBoxes* registersBoxes = nullptr;  // the registers window's boxes; empty: its own
    // Opens the scheme of points of the object a description names, its norms kept in `folder`,
    // and returns when the window is closed; `schemeShown` runs once it is on the screen.
    void ShowScheme(const std::string& description, const std::filesystem::path& folder);
    std::function<void(HWND scheme)> schemeShown;
    // The objects "Описание" offers as it is typed; false when the list cannot be made.
    bool OfferObjects(const std::vector<std::string>& objects) { return completion_.Offer(Control("Edit1"), objects); }
    // The list of objects under "Описание" while it is shown, else nullptr.
    HWND OfferedObjects() const { return completion_.ShownList(); }

private:
    struct ItemState {
        bool enabled;
        bool visible;
        bool checked;
    };

    static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
    void CreateControls(HINSTANCE instance);
    void CreateToolTips(HINSTANCE instance);
    // At any pixel density the controls keep the room they have at 96 dpi.
    void KeepTheClientArea();
    void BuildMenu();
    void BuildAccelerators();
    void OnCommand(WPARAM wParam, LPARAM lParam);
    void OnScroll(WPARAM wParam);
    // Keeps the control that had the keyboard when the window is left, and gives it back
    // when the window is active again, as every Windows form does.
    void OnActivate(WPARAM wParam);
    void DrawGroupBox(const DRAWITEMSTRUCT& item);
    bool SetPointer(HWND over);
    // A menu item is chosen only while it and every menu above it are enabled.
    bool Reachable(std::string_view item) const;

    // The controls as the form reaches them.
    std::string Text(std::string_view name) const override;
    void SetText(std::string_view name, std::string_view text) override;
    bool Enabled(std::string_view name) const override;
    void SetEnabled(std::string_view name, bool enabled) override;
    void SetVisible(std::string_view name, bool visible) override;
    bool Checked(std::string_view name) const override;
    void SetChecked(std::string_view name, bool checked) override;
    ReportView& Report() override { return view_; }
    void SetCaption(std::string_view caption) override;
    form::ScreenArea Screen() const override;
    void MoveTo(int left, int top) override;
    void Close() override;
    void LetGoOfPointer() override;

    ThreadedPort port_;
    RichEditView view_;
    form::TForm1 form_;
    std::unique_ptr<Win32ArchiveWindow> archive_;
    ObjectCompletion completion_;
    HWND window_ = nullptr;
    HFONT font_ = nullptr;
    HACCEL accelerators_ = nullptr;
    HWND toolTips_ = nullptr;
    std::map<std::string, HWND, std::less<>> controls_;
    std::map<std::string, ItemState, std::less<>> items_;  // menu items, by name
    bool closing_ = false;
    bool scrolling_ = false;       // a scroller notification's handler runs (its box may be up)
    KeyboardKeeper keyboard_;
};

}  // namespace ork::win32
