// The Windows window built from the form's tables: every control where the layout puts it,
// in the tab order, with its caption, hint, pointer and state at start; the menu and its
// shortcuts.
#include "win32/win32_form1.h"

#include <commctrl.h>
#include <richedit.h>

#include <algorithm>
#include <vector>

#include "platform/utf8_paths.h"

namespace ork::win32 {

namespace {

using form::ControlKind;
using platform::WideFromUtf8;

// A frame takes no click, as the system's own group box: the controls it holds lie under it
// in the window's order, and would otherwise never see the mouse.
LRESULT CALLBACK ClickThroughFrame(HWND frame, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
    if (message == WM_NCHITTEST) return HTTRANSPARENT;
    return DefSubclassProc(frame, message, wParam, lParam);
}

struct ClassAndStyle {
    const wchar_t* className;
    DWORD style;
    DWORD extendedStyle;
};

ClassAndStyle ClassOf(ControlKind kind) {
    switch (kind) {
        case ControlKind::Label: return {L"STATIC", SS_LEFT | SS_NOPREFIX, 0};
        case ControlKind::Edit: return {L"EDIT", ES_AUTOHSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE};
        case ControlKind::ReportView:
            return {MSFTEDIT_CLASS, ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | WS_VSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE};
        // Drawn by the window (DrawGroupBox): the system's own group box clips the last letter
        // of its caption where the font's measured and drawn widths differ.
        case ControlKind::GroupBox: return {L"BUTTON", BS_OWNERDRAW | WS_CLIPSIBLINGS, 0};
        case ControlKind::ScrollBar: return {L"SCROLLBAR", SBS_VERT | WS_TABSTOP, 0};
        case ControlKind::CheckBox: return {L"BUTTON", BS_AUTOCHECKBOX | WS_TABSTOP, 0};
        case ControlKind::Button: return {L"BUTTON", BS_PUSHBUTTON | WS_TABSTOP, 0};
        case ControlKind::RadioButton: return {L"BUTTON", BS_AUTORADIOBUTTON | WS_TABSTOP, 0};
        case ControlKind::SpinEdit: return {L"EDIT", ES_NUMBER | WS_TABSTOP, WS_EX_CLIENTEDGE};
    }
    return {L"STATIC", 0, 0};
}

// The place in the tab order; the system's order is the order of creation. Controls inside a
// group come after the group's own place; labels, which take no focus, first.
int TabPlace(const form::ControlSpec& control) {
    if (control.tabOrder < 0) return -1;
    if (control.parent.empty()) return control.tabOrder * 100;
    return form::FindControl(control.parent)->tabOrder * 100 + 1 + control.tabOrder;
}

}  // namespace

void Win32Form1::CreateControls(HINSTANCE instance) {
    std::vector<const form::ControlSpec*> order;
    for (const form::ControlSpec& control : form::Controls()) order.push_back(&control);
    std::stable_sort(order.begin(), order.end(), [](auto* a, auto* b) { return TabPlace(*a) < TabPlace(*b); });

    int id = 100;
    for (const form::ControlSpec* control : order) {
        int left = control->left;
        int top = control->top;
        int width = control->width;
        if (!control->parent.empty()) {  // the group box is a frame: its controls are the window's
            const form::ControlSpec* group = form::FindControl(control->parent);
            left += group->left;
            top += group->top;
            width = form::WidthInsideGroup(*control, *group);  // they never paint over its border
        }
        const ClassAndStyle kind = ClassOf(control->kind);
        // A new group of arrow-key navigation starts at every control but the second radio button.
        const bool startsGroup = control->kind != ControlKind::RadioButton || control->tabOrder == 0;
        const DWORD style = WS_CHILD | WS_VISIBLE | kind.style | (startsGroup ? WS_GROUP : 0) |
                            (control->enabled ? 0 : WS_DISABLED);
        HWND handle = CreateWindowExW(kind.extendedStyle, kind.className, WideFromUtf8(control->caption).c_str(), style,
                                      left, top, width, control->height, window_,
                                      reinterpret_cast<HMENU>(static_cast<INT_PTR>(id++)), instance, nullptr);
        SendMessageW(handle, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
        controls_[std::string(control->name)] = handle;
        // A frame lies under every control: it never paints over what it holds.
        if (control->kind == ControlKind::GroupBox) {
            SetWindowPos(handle, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
            SetWindowSubclass(handle, ClickThroughFrame, 0, 0);
        }
        if (control->checked) SendMessageW(handle, BM_SETCHECK, BST_CHECKED, 0);
        switch (control->kind) {
            case ControlKind::ReportView:
                view_.Attach(handle);
                SendMessageW(handle, EM_SETEVENTMASK, 0, 0);
                SendMessageW(handle, EM_EXLIMITTEXT, 0, 0x7FFFFFFE);
                break;
            case ControlKind::ScrollBar: SetScrollRange(handle, SB_CTL, -1000, 1000, FALSE); break;
            case ControlKind::SpinEdit: {
                // The arrows take the right end of the field's place, as the spin field draws them,
                // as wide as at 96 dpi: the field keeps its 96-dpi room at any density, and
                // arrows as wide as the density's would leave no room for "25".
                HDC screen = GetDC(nullptr);
                const int dpi = std::max(96, GetDeviceCaps(screen, LOGPIXELSX));
                ReleaseDC(nullptr, screen);
                const int arrowsWidth = MulDiv(GetSystemMetrics(SM_CXVSCROLL), 96, dpi);
                HWND arrows = CreateWindowExW(0, UPDOWN_CLASSW, L"",
                                              WS_CHILD | WS_VISIBLE | UDS_SETBUDDYINT | UDS_ARROWKEYS | UDS_NOTHOUSANDS |
                                                  (control->enabled ? 0 : WS_DISABLED),
                                              left + width - arrowsWidth, top, arrowsWidth, control->height,
                                              window_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id++)), instance, nullptr);
                SendMessageW(arrows, UDM_SETBUDDY, reinterpret_cast<WPARAM>(handle), 0);
                SendMessageW(arrows, UDM_SETRANGE32, form::kRowsMinimum, form::kRowsMaximum);
                SendMessageW(arrows, UDM_SETPOS32, 0, control->value);
                // Placed again after the buddy is set: the arrows fit themselves to it.
                SetWindowPos(handle, nullptr, left, top, width - arrowsWidth, control->height, SWP_NOZORDER);
                SetWindowPos(arrows, nullptr, left + width - arrowsWidth, top, arrowsWidth, control->height,
                             SWP_NOZORDER);
                controls_[std::string(control->name) + ".arrows"] = arrows;
                break;
            }
            default: break;
        }
    }
}

void Win32Form1::DrawGroupBox(const DRAWITEMSTRUCT& item) {
    // As the system draws a group box: an etched frame whose top runs through the middle of
    // the caption, and the caption on the window's face, measured in the font it is drawn in.
    HDC dc = item.hDC;
    const HGDIOBJ earlier = SelectObject(dc, font_);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    RECT frame = item.rcItem;
    frame.top += metrics.tmHeight / 2 - 1;
    DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
    std::wstring caption(static_cast<std::size_t>(GetWindowTextLengthW(item.hwndItem)) + 1, L'\0');
    caption.resize(static_cast<std::size_t>(GetWindowTextW(item.hwndItem, caption.data(), static_cast<int>(caption.size()))));
    if (!caption.empty()) {
        SIZE size{};
        GetTextExtentPoint32W(dc, caption.c_str(), static_cast<int>(caption.size()), &size);
        RECT text{item.rcItem.left + 7, item.rcItem.top, item.rcItem.left + 7 + size.cx + 2, item.rcItem.top + metrics.tmHeight};
        FillRect(dc, &text, GetSysColorBrush(COLOR_BTNFACE));
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
        TextOutW(dc, text.left + 1, text.top, caption.c_str(), static_cast<int>(caption.size()));
    }
    SelectObject(dc, earlier);
}

void Win32Form1::CreateToolTips(HINSTANCE instance) {
    toolTips_ = CreateWindowExW(0, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT,
                                CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, window_, nullptr, instance, nullptr);
    for (const form::ControlSpec& control : form::Controls()) {
        if (control.hint.empty()) continue;
        std::wstring hint = WideFromUtf8(control.hint);
        TOOLINFOW tool{};
        tool.cbSize = sizeof(tool);
        tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
        tool.hwnd = window_;
        tool.uId = reinterpret_cast<UINT_PTR>(Control(control.name));
        tool.lpszText = hint.data();
        SendMessageW(toolTips_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    }
}

bool Win32Form1::SetPointer(HWND over) {
    for (const form::ControlSpec& control : form::Controls()) {
        if (control.pointer == form::Pointer::Arrow || Control(control.name) != over) continue;
        // 32649: the pointing hand; 32513: the text cursor.
        SetCursor(LoadCursorW(nullptr, MAKEINTRESOURCEW(control.pointer == form::Pointer::Hand ? 32649 : 32513)));
        return true;
    }
    return false;
}

void Win32Form1::BuildMenu() {
    HMENU bar = CreateMenu();
    std::map<std::string_view, HMENU> menus;
    for (const form::MenuSpec& entry : form::Menu()) {
        const ItemState& state = items_.find(entry.name)->second;
        HMENU parent = entry.parent.empty() ? bar : menus.at(entry.parent);
        if (parent == nullptr || !state.visible) {  // left out, with what it opens
            if (form::OpensItems(entry.name)) menus[entry.name] = nullptr;
            continue;
        }
        const UINT grayed = state.enabled ? 0 : MF_GRAYED;
        if (form::OpensItems(entry.name)) {
            HMENU menu = CreatePopupMenu();
            menus[entry.name] = menu;
            AppendMenuW(parent, MF_POPUP | MF_STRING | grayed, reinterpret_cast<UINT_PTR>(menu),
                        WideFromUtf8(entry.caption).c_str());
        } else if (entry.caption == "-") {
            AppendMenuW(parent, MF_SEPARATOR, 0, nullptr);
        } else {
            // The text after a tab is what the menu shows as the shortcut, in a column of its
            // own; the blanks before the tab keep the widest caption off that column (Wine's
            // menus leave no gap of their own).
            std::string caption(entry.caption);
            if (!entry.shortcut.empty()) caption.append(kShortcutGap).append("\t").append(entry.shortcut);
            AppendMenuW(parent, MF_STRING | grayed | (state.checked ? MF_CHECKED : 0), MenuCommand(entry.name),
                        WideFromUtf8(caption).c_str());
        }
    }
    HMENU old = GetMenu(window_);
    SetMenu(window_, bar);
    if (old != nullptr) DestroyMenu(old);
    DrawMenuBar(window_);
}

void Win32Form1::BuildAccelerators() {
    std::vector<ACCEL> keys;
    for (const form::MenuSpec& entry : form::Menu()) {
        const auto key = form::KeyOfShortcutWord(entry.shortcutWord);
        if (!key) continue;
        const BYTE modifiers = static_cast<BYTE>(FVIRTKEY | (key->ctrl ? FCONTROL : 0) | (key->shift ? FSHIFT : 0));
        keys.push_back({modifiers, static_cast<WORD>(key->virtualKey), static_cast<WORD>(MenuCommand(entry.name))});
    }
    accelerators_ = CreateAcceleratorTableW(keys.data(), static_cast<int>(keys.size()));
}

}  // namespace ork::win32
