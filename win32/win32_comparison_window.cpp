/*
 * Shows a comparison form in a dialog beside the window that owns it. Open hands the dialog its
 * callbacks; the opened one places the window, gives the boxes and printers their owner, attaches
 * the view and only then lets the form fill the controls. Clicks reach the form by handler name,
 * and the form works the controls through the setters here. The callbacks hold this object's
 * address, so it has to outlive their use.
 */
#include "win32/win32_comparison_window.h"

#include "form/form_rules.h"
#include "platform/utf8_paths.h"
#include "win32/chart_view.h"

namespace ork::win32 {

Win32ComparisonWindow::Win32ComparisonWindow(gauge::ReadComparison comparison, std::filesystem::path dataFolder)
    : form_(*this, std::move(comparison), {&boxes_, &saveDialog_, &printers_, output::ProgramWorkbooks(), std::move(dataFolder)}) {}

void Win32ComparisonWindow::Open(HWND owner, const std::function<void(HWND)>& shown) {
    LayoutDialog::Events events;
    events.opened = [this, owner] {
        HWND window = dialog_.window();
        // Beside the archive on its screen, not over it.
        RECT ownerRect{};
        RECT own{};
        MONITORINFO monitor{};
        monitor.cbSize = sizeof monitor;
        // If one of these queries fails, the window stays where the dialog put it.
        if (GetWindowRect(owner, &ownerRect) && GetWindowRect(window, &own) &&
            GetMonitorInfoW(MonitorFromWindow(owner, MONITOR_DEFAULTTONEAREST), &monitor)) {
            const RECT& work = monitor.rcWork;
            // The edges become left, top, width and height: left 100 and right 900 give a width of
            // 800.
            const form::ScreenRect placed = form::PlaceBeside(
                {ownerRect.left, ownerRect.top, ownerRect.right - ownerRect.left, ownerRect.bottom - ownerRect.top},
                own.right - own.left, own.bottom - own.top, {work.left, work.top, work.right - work.left, work.bottom - work.top});
            SetWindowPos(window, nullptr, placed.left, placed.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        boxes_.SetOwner(window);
        saveDialog_.SetOwner(window);
        printers_.SetOwner(window);
        // Attached before FormShow, so that what the form writes to the view has a control to go
        // to.
        view_.Attach(dialog_.Control("ComparisonView"));
        form_.FormShow();
        // Read from the top: the reads named, then the first file. The keyboard goes to the
        // view first: a dialog selects the whole text of an edit it gives the keyboard to,
        // which would leave it selected and scrolled to its end.
        HWND view = dialog_.Control("ComparisonView");
        // TRUE says that wParam is the handle of the control to take the keyboard.
        SendMessageW(window, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(view), TRUE);
        SendMessageW(view, EM_SETSEL, 0, 0);
        SendMessageW(view, WM_VSCROLL, SB_TOP, 0);
    };
    events.click = [this](std::string_view handler) { form_.Handle(handler); };
    events.cancel = [this] { form_.CloseButtonClick(); };
    events.shown = shown;
    dialog_.Open(owner, std::move(events));
}

void Win32ComparisonWindow::SetCaption(std::string_view caption) {
    SetWindowTextW(dialog_.window(), platform::WideFromUtf8(caption).c_str());
}

void Win32ComparisonWindow::SetFileChoices(const std::vector<std::string>& choices, int chosen) {
    HWND box = dialog_.Control("FileChoice");
    SendMessageW(box, CB_RESETCONTENT, 0, 0);
    for (const std::string& choice : choices) {
        SendMessageW(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(platform::WideFromUtf8(choice).c_str()));
    }
    // CB_SETCURSEL sends no CBN_SELCHANGE, so setting the choice here does not come back as the
    // user's.
    SendMessageW(box, CB_SETCURSEL, static_cast<WPARAM>(chosen), 0);
}

int Win32ComparisonWindow::FileChoice() const {
    return static_cast<int>(SendMessageW(dialog_.Control("FileChoice"), CB_GETCURSEL, 0, 0));
}

void Win32ComparisonWindow::ShowChart(const output::FileChart* chart) {
    win32::ShowChart(dialog_.Control("ChartView"), chart);
}

}  // namespace ork::win32
