/*
 * Builds a window's child controls from a layout table and places them by the window's size. The
 * constructor takes the screen's scale, FrameSize gives the outer size for the window, Create
 * makes the fonts and controls, and Place sets their positions from the client area. A control is
 * found by its name through a map, or by its id, which is its index in the layout plus
 * kFirstControlId.
 */
#include "win32/layout_controls.h"

#include <commctrl.h>
#include <richedit.h>

#include <algorithm>
#include <vector>

#include "platform/utf8_paths.h"
#include "win32/chart_view.h"
#include "win32/drawing_view.h"

namespace ork::win32 {

namespace {

// The window class and styles of a control of the layout.
std::pair<const wchar_t*, DWORD> ClassOf(form::DialogControlKind kind) {
    using enum form::DialogControlKind;
    switch (kind) {
        case Label: return {L"STATIC", SS_LEFT | SS_NOPREFIX};
        case Edit: return {L"EDIT", WS_BORDER | ES_AUTOHSCROLL};
        // An owner-data list stores no rows: it asks its parent for their text with
        // LVN_GETDISPINFO, so the window has to answer that notification.
        case List: return {WC_LISTVIEWW, WS_BORDER | LVS_REPORT | LVS_OWNERDATA | LVS_SHOWSELALWAYS};
        case Button: return {L"BUTTON", BS_PUSHBUTTON};
        case ComboBox: return {L"COMBOBOX", CBS_DROPDOWNLIST | WS_VSCROLL};
        case Chart: return {kChartClass, 0};
        case Drawing: return {kDrawingClass, 0};
        // Read, chosen and copied, never typed into.
        case Text: return {L"EDIT", WS_BORDER | WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL};
        // The same, in the system's rich edit control, whose lines may be red.
        case Report:
            return {MSFTEDIT_CLASS, WS_BORDER | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL |
                                        ES_AUTOHSCROLL};
    }
    return {L"STATIC", 0};
}

}  // namespace

LayoutControls::LayoutControls(const form::DialogLayout& layout) : layout_(layout) {
    HDC screen = GetDC(nullptr);
    scale_ = form::ScreenScale(GetDeviceCaps(screen, LOGPIXELSY));
    ReleaseDC(nullptr, screen);
}

// WM_SETFONT does not hand a font over to the control, so the fonts are freed here, and controls
// still drawing with them must not outlive this object.
LayoutControls::~LayoutControls() {
    if (font_ != nullptr) DeleteObject(font_);
    if (fixedFont_ != nullptr) DeleteObject(fixedFont_);
}

SIZE LayoutControls::FrameSize(DWORD style) const {
    RECT frame{0, 0, form::ScaledLength(layout_.clientWidth, scale_), form::ScaledLength(layout_.clientHeight, scale_)};
    // The rectangle grows outwards from the client area, so left and top turn negative. With
    // borders of 8 and a caption of 31, a client area of 400 by 300 becomes -8, -31, 408, 308, a
    // window of 416 by 339.
    AdjustWindowRectEx(&frame, style, FALSE, 0);
    return {frame.right - frame.left, frame.bottom - frame.top};
}

void LayoutControls::Create(HWND window, HINSTANCE instance, void* creationData) {
    window_ = window;
    // A negative height asks for the height of the characters, not of the whole line cell.
    font_ = CreateFontW(-form::ScaledLength(10, scale_), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                        OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, L"MS Sans Serif");
    // A font of one width for a report, so that its figures stand in their columns.
    fixedFont_ = CreateFontW(-form::ScaledLength(13, scale_), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                             OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FIXED_PITCH | FF_MODERN, L"Courier New");
    // The classes, the rich edit's among them, must exist before the loop below, or
    // CreateWindowExW fails for the controls that use them.
    RegisterChartClass(instance);
    RegisterDrawingClass(instance);
    LoadLibraryW(L"Msftedit.dll");  // the rich edit control's class
    std::vector<std::pair<int, HWND>> tabbing;
    for (std::size_t i = 0; i < layout_.controls.size(); ++i) {
        const form::DialogControlSpec& entry = layout_.controls[i];
        auto [className, style] = ClassOf(entry.kind);
        if (entry.tabOrder >= 0) style |= WS_TABSTOP;
        // Made with no size, as Place sets it at the end of Create. For a child window the menu
        // argument carries the control's id, which OfId turns back into an index.
        HWND control = CreateWindowExW(0, className, platform::WideFromUtf8(entry.caption).c_str(), WS_CHILD | WS_VISIBLE | style,
                                       0, 0, 0, 0, window, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kFirstControlId + i)),
                                       instance, creationData);
        const bool fixed = entry.kind == form::DialogControlKind::Report;
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(fixed ? fixedFont_ : font_), FALSE);
        EnableWindow(control, entry.enabled ? TRUE : FALSE);
        named_[std::string(entry.name)] = control;
        if (entry.tabOrder >= 0) tabbing.emplace_back(entry.tabOrder, control);
    }
    // The tab order is the windows' order.
    std::sort(tabbing.begin(), tabbing.end());
    // Each control goes just below the one before it: tab orders 2, 0, 1 end as 0, 1, 2 from the
    // top, above the controls that have none.
    HWND after = HWND_TOP;
    for (const auto& [order, control] : tabbing) {
        SetWindowPos(control, after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        after = control;
    }
    Place();
}

void LayoutControls::Place() const {
    RECT inside{};
    GetClientRect(window_, &inside);
    for (const form::DialogControlSpec& entry : layout_.controls) {
        // Worked out afresh from the layout and the current client area, so repeated resizing adds
        // up no rounding errors.
        const form::ControlPlace place = form::PlaceControl(layout_, entry, inside.right, inside.bottom, scale_);
        // A combo box's height takes its list in too.
        const int height = entry.kind == form::DialogControlKind::ComboBox ? form::ScaledLength(200, scale_) : place.height;
        MoveWindow(Named(entry.name), place.left, place.top, place.width, height, TRUE);
    }
}

HWND LayoutControls::Named(std::string_view name) const {
    const auto found = named_.find(name);
    return found != named_.end() ? found->second : nullptr;
}

const form::DialogControlSpec* LayoutControls::OfId(int id) const {
    // An id below the first wraps round to a huge index here, so the id itself is tested before
    // the index is used.
    const auto index = static_cast<std::size_t>(id - kFirstControlId);
    return id >= kFirstControlId && index < layout_.controls.size() ? &layout_.controls[index] : nullptr;
}

}  // namespace ork::win32
