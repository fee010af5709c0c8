// The Windows window's side of Form1: notifications to the form's handlers, and the controls
// interface over the system's controls and menu.
#include "win32/win32_form1.h"

#include <commctrl.h>
#include <richedit.h>

#include <algorithm>

#include "platform/utf8_paths.h"
#include "win32/win32_check_window.h"
#include "win32/win32_norms_window.h"
#include "win32/win32_registers_window.h"
#include "win32/win32_scheme_window.h"

namespace ork::win32 {

namespace {

using form::ScrollCode;
using platform::Utf8FromWide;
using platform::WideFromUtf8;

constexpr wchar_t kWindowClass[] = L"ork.Form1";
constexpr UINT kFirstMenuCommand = 1000;

std::string WindowText(HWND window) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return Utf8FromWide(text);
}

const form::MenuSpec* FindItem(std::string_view name) {
    for (const form::MenuSpec& item : form::Menu()) {
        if (item.name == name) return &item;
    }
    return nullptr;
}

}  // namespace

Win32Form1::Win32Form1(link::DevicePort& port, bool demo, MessageBoxes& boxes, output::Printers& printers,
                       output::SaveDialog& saveDialog)
    : port_(port), form_(*this, port_, demo, {&boxes, &printers, &saveDialog, &output::SystemResultsFiles()}) {
    for (const form::MenuSpec& item : form::Menu()) items_[std::string(item.name)] = {item.enabled, item.visible, item.checked};
    form_.SetCheckWindow([this] { ShowCheck(); });
    form_.readKept = [this] {
        if (archive_ && IsWindowVisible(archive_->window())) archive_->Form().Refresh();
    };
}

Win32Form1::~Win32Form1() {
    if (window_ != nullptr) {
        SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
        DestroyWindow(window_);
    }
    if (accelerators_ != nullptr) DestroyAcceleratorTable(accelerators_);
    if (font_ != nullptr) DeleteObject(font_);
}

bool Win32Form1::Create(HINSTANCE instance) {
    INITCOMMONCONTROLSEX common{sizeof(common), ICC_STANDARD_CLASSES | ICC_BAR_CLASSES | ICC_UPDOWN_CLASS};
    InitCommonControlsEx(&common);
    LoadLibraryW(L"Msftedit.dll");  // the rich edit control's class

    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = WindowProcedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // the arrow
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(1));
    windowClass.lpszClassName = kWindowClass;
    RegisterClassExW(&windowClass);  // fails harmlessly when a second window registers again

    window_ = CreateWindowExW(0, kWindowClass, WideFromUtf8(form_.Caption()).c_str(), WS_OVERLAPPEDWINDOW,
                              CW_USEDEFAULT, CW_USEDEFAULT, form::kOuterWidth, form::kOuterHeight, nullptr, nullptr,
                              instance, this);
    if (window_ == nullptr) return false;
    font_ = CreateFontW(-form::kFontPixels, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                        CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, L"MS Sans Serif");
    CreateControls(instance);
    CreateToolTips(instance);
    BuildMenu();
    BuildAccelerators();
    KeepTheClientArea();
    return true;
}

namespace {

// The frame and menu bar of a window in `style` as the system draws them at 96 dpi. The
// system's call for it came with Windows 10; before, a program that is not aware of the
// pixel density is drawn at 96 dpi anyway.
SIZE FrameAt96Dpi(DWORD style) {
    RECT frame{0, 0, 0, 0};
    using AdjustForDpi = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);
    const auto adjust = reinterpret_cast<AdjustForDpi>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "AdjustWindowRectExForDpi")));
    if (adjust == nullptr || adjust(&frame, style, TRUE, 0, 96) == 0) AdjustWindowRectEx(&frame, style, TRUE, 0);
    return {frame.right - frame.left, frame.bottom - frame.top};
}

}  // namespace

void Win32Form1::KeepTheClientArea() {
    // The window's outer size holds at 96 dpi; at a higher density the frame and the menu bar
    // grow, and the controls' room is kept by growing the window with them.
    const DWORD style = static_cast<DWORD>(GetWindowLongW(window_, GWL_STYLE));
    const SIZE frame96 = FrameAt96Dpi(style);
    const SIZE wanted{form::kOuterWidth - frame96.cx, form::kOuterHeight - frame96.cy};
    RECT inside{};
    GetClientRect(window_, &inside);
    const int wider = std::max(0L, wanted.cx - inside.right);
    const int taller = std::max(0L, wanted.cy - inside.bottom);
    if (wider == 0 && taller == 0) return;
    RECT outer{};
    GetWindowRect(window_, &outer);
    SetWindowPos(window_, nullptr, 0, 0, outer.right - outer.left + wider, outer.bottom - outer.top + taller,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT CALLBACK Win32Form1::WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* form = reinterpret_cast<Win32Form1*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (form == nullptr || form->window_ == nullptr) return DefWindowProcW(window, message, wParam, lParam);
    return form->Handle(message, wParam, lParam);
}

LRESULT Win32Form1::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_COMMAND: OnCommand(wParam, lParam); return 0;
        case WM_VSCROLL: OnScroll(wParam); return 0;
        case WM_ACTIVATE:
            if (LOWORD(wParam) == WA_INACTIVE) completion_.Close();
            OnActivate(wParam);
            return 0;
        // The list under "Описание" closes when the window moves or is clicked outside the field.
        case WM_MOVE:
        case WM_LBUTTONDOWN:
        case WM_NCLBUTTONDOWN: completion_.Close(); break;
        case WM_DRAWITEM: DrawGroupBox(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)); return TRUE;
        case WM_SETFOCUS: keyboard_.Focused(); return 0;
        case kFlushReportMessage: view_.Flush(); return 0;
        case WM_SETCURSOR:
            if (SetPointer(reinterpret_cast<HWND>(wParam))) return TRUE;
            break;
        case WM_CLOSE:
            if (form_.MayClose()) DestroyWindow(window_);
            return 0;
        case WM_DESTROY:
            window_ = nullptr;
            PostQuitMessage(0);
            return 0;
        default: break;
    }
    return DefWindowProcW(window_, message, wParam, lParam);
}

void Win32Form1::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    if (lParam == 0) {  // a menu item or its shortcut
        const std::size_t index = id - kFirstMenuCommand;
        const auto menu = form::Menu();
        if (id < kFirstMenuCommand || index >= menu.size()) return;
        const form::MenuSpec& item = menu[index];
        if (!item.onClick.empty() && Reachable(item.name)) form_.Click(item.onClick);
        return;
    }
    if (HIWORD(wParam) == EN_CHANGE && reinterpret_cast<HWND>(lParam) == Control("Edit1")) {
        completion_.TextChanged();
        return;
    }
    if (HIWORD(wParam) != BN_CLICKED) return;
    for (const form::ControlSpec& control : form::Controls()) {
        if (Control(control.name) == reinterpret_cast<HWND>(lParam) && !control.onClick.empty()) {
            form_.Click(control.onClick);
            return;
        }
    }
}

void Win32Form1::OnScroll(WPARAM wParam) {
    const int code = LOWORD(wParam);
    if (code < static_cast<int>(ScrollCode::LineUp) || code > static_cast<int>(ScrollCode::EndScroll)) return;
    // A held arrow's repeat timer fires inside the loop of a box that the last step showed:
    // those notifications are not the operator's, and would each stack a box of their own.
    if (scrolling_) return;
    // The arrows step the file field: the field has the keyboard, before a box the step may
    // show and after it, not the scroller that a click gave it to.
    if (GetFocus() == Control("ScrollBar1") && IsWindowEnabled(Control("Edit5"))) SetFocus(Control("Edit5"));
    scrolling_ = true;
    struct EndOnExit {
        bool& flag;
        ~EndOnExit() { flag = false; }
    } end{scrolling_};
    form_.RunHandler([this, code] { form_.ScrollBar1Scroll(static_cast<ScrollCode>(code)); });
}

void Win32Form1::OnActivate(WPARAM wParam) { keyboard_.Activated(window_, wParam, GetNextDlgTabItem(window_, nullptr, FALSE)); }

bool Win32Form1::Reachable(std::string_view item) const {
    for (const form::MenuSpec* entry = FindItem(item); entry != nullptr; entry = FindItem(entry->parent)) {
        if (!items_.find(entry->name)->second.enabled) return false;
        if (entry->parent.empty()) break;
    }
    return true;
}

void Win32Form1::ShowArchive(const std::filesystem::path& folder) {
    if (!archive_) {
        auto made = std::make_unique<Win32ArchiveWindow>(
            folder,
            [this](const gauge::ReadOut& read) {
                bool opened = false;
                form_.RunHandler([&] { opened = form_.OpenKeptRead(read); });
                return opened;
            },
            [this] { return form_.PrintInputs(); },
            [this](std::string_view description) { return form_.NormsOf(description); });
        if (!made->Create(reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(window_, GWLP_HINSTANCE)), window_)) return;
        archive_ = std::move(made);
    }
    archive_->Present();
}

void Win32Form1::ShowCheck() {
    Win32CheckWindow check(form_.CheckServices());
    check.Run(window_, checkShown);
}

void Win32Form1::ShowNorms(const std::string& description,
                           std::function<std::optional<std::string>(const gauge::ObjectNorms&)> keep) {
    form::NormsForm::Services services;
    services.find = [this](std::string_view d) { return form_.NormsOf(d); };
    services.keep = std::move(keep);
    services.messages = normsBoxes;
    services.hundredths = [this, description] { return form_.FileResolutions(description); };
    services.today = [] {
        SYSTEMTIME now{};
        GetLocalTime(&now);
        return gauge::NormsDay{now.wYear, now.wMonth, now.wDay};
    };
    services.thisYear = [] {
        SYSTEMTIME now{};
        GetLocalTime(&now);
        return static_cast<int>(now.wYear);
    };
    Win32NormsWindow norms(std::move(services));
    norms.Run(window_, description, normsShown);
}

void Win32Form1::ShowRegisters(const std::filesystem::path& folder) {
    Win32RegistersWindow registers({registersBoxes, archive::RegisterStore(folder)});
    registers.Run(window_, registersShown);
}

void Win32Form1::ShowScheme(const std::string& description, const std::filesystem::path& folder) {
    form::SchemeForm::Services services;
    services.store = archive::NormsStore(folder);
    services.today = [] {
        SYSTEMTIME now{};
        GetLocalTime(&now);
        return gauge::NormsDay{now.wYear, now.wMonth, now.wDay};
    };
    Win32SchemeWindow scheme(std::move(services));
    scheme.Run(window_, description, schemeShown);
}

bool Win32Form1::TranslateKeys(MSG& message) {
    if (archive_ && archive_->TranslateKeys(message)) return true;
    if (window_ == nullptr) return false;
    if (TranslateAcceleratorW(window_, accelerators_, &message) != 0) return true;
    // Esc does nothing in the main window: the report view, a multi-line edit, would send the
    // window WM_CLOSE for it, ending the program without its exit's own path.
    if ((message.message == WM_KEYDOWN || message.message == WM_CHAR) && message.wParam == VK_ESCAPE &&
        message.hwnd == view_.control()) {
        return true;
    }
    // The report view would take Tab as text; it goes on to the next control instead, as it
    // does from every other field (Ctrl+Tab still types one).
    if (message.message == WM_KEYDOWN && message.wParam == VK_TAB && message.hwnd == view_.control() &&
        GetKeyState(VK_CONTROL) >= 0) {
        const bool back = GetKeyState(VK_SHIFT) < 0;
        if (HWND next = GetNextDlgTabItem(window_, view_.control(), back ? TRUE : FALSE)) SetFocus(next);
        return true;
    }
    return IsDialogMessageW(window_, &message) != 0;
}

HWND Win32Form1::Control(std::string_view name) const {
    const auto found = controls_.find(name);
    return found != controls_.end() ? found->second : nullptr;
}

UINT Win32Form1::MenuCommand(std::string_view name) {
    const auto menu = form::Menu();
    for (std::size_t i = 0; i < menu.size(); ++i) {
        if (menu[i].name == name) return kFirstMenuCommand + static_cast<UINT>(i);
    }
    return 0;
}

std::string Win32Form1::Text(std::string_view name) const { return WindowText(Control(name)); }

void Win32Form1::SetText(std::string_view name, std::string_view text) {
    SetWindowTextW(Control(name), WideFromUtf8(text).c_str());
}

bool Win32Form1::Enabled(std::string_view name) const {
    if (const auto item = items_.find(name); item != items_.end()) return item->second.enabled;
    return IsWindowEnabled(Control(name)) != 0;
}

void Win32Form1::SetEnabled(std::string_view name, bool enabled) {
    if (const auto item = items_.find(name); item != items_.end()) {
        if (item->second.enabled == enabled) return;
        item->second.enabled = enabled;
        if (form::OpensItems(name)) {
            BuildMenu();
        } else {
            EnableMenuItem(GetMenu(window_), MenuCommand(name), static_cast<UINT>(MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED)));
        }
        return;
    }
    EnableWindow(Control(name), enabled ? TRUE : FALSE);
    if (name == "CSpinEdit1") EnableWindow(Control("CSpinEdit1.arrows"), enabled ? TRUE : FALSE);
}

void Win32Form1::SetVisible(std::string_view name, bool visible) {
    if (const auto item = items_.find(name); item != items_.end()) {
        if (item->second.visible == visible) return;
        item->second.visible = visible;
        BuildMenu();  // a menu has no hidden items: it is made again without them
        return;
    }
    ShowWindow(Control(name), visible ? SW_SHOWNA : SW_HIDE);
}

bool Win32Form1::Checked(std::string_view name) const {
    if (const auto item = items_.find(name); item != items_.end()) return item->second.checked;
    return SendMessageW(Control(name), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void Win32Form1::SetChecked(std::string_view name, bool checked) {
    if (const auto item = items_.find(name); item != items_.end()) {
        item->second.checked = checked;
        CheckMenuItem(GetMenu(window_), MenuCommand(name), static_cast<UINT>(MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED)));
        return;
    }
    SendMessageW(Control(name), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

void Win32Form1::SetCaption(std::string_view caption) { SetWindowTextW(window_, WideFromUtf8(caption).c_str()); }

form::ScreenArea Win32Form1::Screen() const {
    return {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

void Win32Form1::MoveTo(int left, int top) {
    SetWindowPos(window_, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Win32Form1::Close() { PostMessageW(window_, WM_CLOSE, 0, 0); }

void Win32Form1::LetGoOfPointer() {
    // A box shown while an arrow of the scroller is held down: the scroller tracks the held
    // arrow in a loop of its own, with a repeating timer that fires in the box's loop too.
    // A release of the button ends its tracking wherever the capture is; the box then has
    // the mouse to itself.
    HWND scroller = Control("ScrollBar1");
    if (scroller == nullptr || (!scrolling_ && GetCapture() != scroller)) return;
    POINT at{};
    GetCursorPos(&at);
    ScreenToClient(scroller, &at);
    SendMessageW(scroller, WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    SendMessageW(scroller, WM_CANCELMODE, 0, 0);
    if (GetCapture() == scroller) ReleaseCapture();
}

}  // namespace ork::win32
