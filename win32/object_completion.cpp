/*
 * Keeps a popup list of matching names under an edit field while the keyboard stays in the field.
 * Offer makes the hidden list and subclasses both windows. Typing reaches Refill through
 * TextChanged, and the arrows, Return and Esc are caught in FieldKeys before the field sees them.
 * The mouse goes through ListMouse. Both ways of choosing end in Take, which writes the name into
 * the field. The list's lines and offered_ must stay in the same order, because a line's index is
 * used to look up its name.
 */
#include "win32/object_completion.h"

#include <commctrl.h>

#include <algorithm>

#include "gauge/norms.h"
#include "platform/utf8_paths.h"

namespace ork::win32 {

namespace {

// A subclass is known by its procedure and number together, so one number serves both windows.
constexpr UINT_PTR kSubclass = 1;
// Further names are reached by scrolling.
constexpr int kMostLinesShown = 8;

std::wstring FieldText(HWND edit) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(edit)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(edit, text.data(), static_cast<int>(text.size()))));
    return text;
}

}  // namespace

ObjectCompletion::~ObjectCompletion() {
    // The subclasses carry a pointer to this object, so the field must lose its own before the
    // object goes. The list is destroyed while the members still stand, as its last message clears
    // list_.
    if (edit_ != nullptr && IsWindow(edit_)) RemoveWindowSubclass(edit_, FieldKeys, kSubclass);
    if (list_ != nullptr && IsWindow(list_)) DestroyWindow(list_);
}

bool ObjectCompletion::Offer(HWND edit, const std::vector<std::string>& names) {
    names_ = names;
    // A later call only replaces the names, which show at the next Refill. The list stays with the
    // field it was first made for.
    if (list_ != nullptr) return true;
    // Owned by the top-level window, the popup stays above it and is destroyed with it. It starts
    // hidden and without size, which Refill gives it. LBS_NOINTEGRALHEIGHT keeps the list box from
    // trimming that height itself.
    HWND owner = GetAncestor(edit, GA_ROOT);
    // A popup that never takes the keyboard from the field: the field keeps the caret and its
    // keys while the list is up.
    list_ = CreateWindowExW(WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW, L"LISTBOX", nullptr,
                            WS_POPUP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, 0, 0, 0, 0, owner,
                            nullptr, reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(owner, GWLP_HINSTANCE)), nullptr);
    if (list_ == nullptr) return false;
    edit_ = edit;
    // Sharing the field's font makes the lines match the field, and it sets the line height that
    // Refill measures.
    SendMessageW(list_, WM_SETFONT, static_cast<WPARAM>(SendMessageW(edit, WM_GETFONT, 0, 0)), FALSE);
    SetWindowSubclass(edit_, FieldKeys, kSubclass, reinterpret_cast<DWORD_PTR>(this));
    SetWindowSubclass(list_, ListMouse, kSubclass, reinterpret_cast<DWORD_PTR>(this));
    return true;
}

HWND ObjectCompletion::ShownList() const { return list_ != nullptr && IsWindowVisible(list_) ? list_ : nullptr; }

void ObjectCompletion::Close() {
    if (ShownList() != nullptr) ShowWindow(list_, SW_HIDE);
}

void ObjectCompletion::TextChanged() {
    // Take's own SetWindowTextW raises EN_CHANGE too. Without this test the list would open again
    // right after a name was taken.
    if (!taking_) Refill(false);
}

void ObjectCompletion::Refill(bool asked) {
    if (list_ == nullptr) return;
    // Only what the operator types opens the list: the form filling the field does not.
    if (GetFocus() != edit_) return Close();
    const std::string typed = platform::Utf8FromWide(FieldText(edit_));
    // Down in an empty field offers every object.
    const bool everyName = asked && gauge::ObjectKey(typed).empty();
    offered_.clear();
    for (const std::string& name : everyName ? names_ : gauge::ObjectsOffered(names_, typed)) {
        offered_.push_back(platform::WideFromUtf8(name));
    }
    if (offered_.empty()) return Close();
    SendMessageW(list_, WM_SETREDRAW, FALSE, 0);
    // Emptying the list also drops the selection, so Return straight after typing takes no name.
    SendMessageW(list_, LB_RESETCONTENT, 0, 0);
    for (const std::wstring& line : offered_) SendMessageW(list_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
    SendMessageW(list_, WM_SETREDRAW, TRUE, 0);
    RECT field{};
    GetWindowRect(edit_, &field);
    const int lineHeight = static_cast<int>(SendMessageW(list_, LB_GETITEMHEIGHT, 0, 0));
    const int lines = std::min(static_cast<int>(offered_.size()), kMostLinesShown);
    const int border = 2 * GetSystemMetrics(SM_CYBORDER);
    // The height is that of the lines shown plus both borders: 20 names at 16 pixels a line with
    // 1-pixel borders give 8 * 16 + 2 = 130.
    SetWindowPos(list_, HWND_TOP, field.left, field.bottom, field.right - field.left, lines * lineHeight + border,
                 SWP_NOACTIVATE | SWP_SHOWWINDOW);
    // What was added while redrawing was off has not been painted, so the whole list is marked for
    // painting.
    InvalidateRect(list_, nullptr, TRUE);
}

void ObjectCompletion::Step(int by) {
    const int count = static_cast<int>(offered_.size());
    if (count == 0) return;
    const int now = static_cast<int>(SendMessageW(list_, LB_GETCURSEL, 0, 0));
    // With nothing selected, Down starts at the first line and Up at the last. The clamp stops at
    // the ends without wrapping: in 3 lines, Down on index 2 gives 3 and is brought back to 2.
    int next = now == LB_ERR ? (by > 0 ? 0 : count - 1) : now + by;
    next = std::clamp(next, 0, count - 1);
    SendMessageW(list_, LB_SETCURSEL, static_cast<WPARAM>(next), 0);
}

void ObjectCompletion::Take(int index) {
    // With no line selected the index is LB_ERR, -1, so Return just closes the list and leaves the
    // typed text alone.
    if (index < 0 || index >= static_cast<int>(offered_.size())) return Close();
    const std::wstring name = offered_[static_cast<std::size_t>(index)];
    Close();
    taking_ = true;
    SetWindowTextW(edit_, name.c_str());
    taking_ = false;
    const auto end = static_cast<WPARAM>(name.size());
    // Puts the caret after the name with nothing selected, so typing continues it.
    SendMessageW(edit_, EM_SETSEL, end, static_cast<LPARAM>(end));
}

// Sees the field's messages first. Returning 0 keeps a key from the field, and breaking out passes
// it on.
LRESULT CALLBACK ObjectCompletion::FieldKeys(HWND edit, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                             DWORD_PTR self) {
    auto& completion = *reinterpret_cast<ObjectCompletion*>(self);
    const bool shown = completion.ShownList() != nullptr;
    switch (message) {
        case WM_GETDLGCODE:
            // While the list is up, Return and Esc are the field's, not the window's default
            // button and cancel.
            if (shown) return DefSubclassProc(edit, message, wParam, lParam) | DLGC_WANTALLKEYS;
            break;
        case WM_KEYDOWN:
            if (wParam == VK_DOWN || wParam == VK_UP) {
                if (!shown) {
                    // With the list hidden, Down opens it and Up does nothing. Neither moves the
                    // caret.
                    if (wParam == VK_DOWN) completion.Refill(true);
                    return 0;
                }
                completion.Step(wParam == VK_DOWN ? 1 : -1);
                return 0;
            }
            if (shown && wParam == VK_RETURN) {
                // The character for this key is already in the queue behind it. The list will be
                // hidden by the time it arrives, so a flag has to remember to drop it.
                completion.swallowChar_ = true;
                completion.Take(static_cast<int>(SendMessageW(completion.list_, LB_GETCURSEL, 0, 0)));
                return 0;
            }
            if (shown && wParam == VK_ESCAPE) {
                completion.swallowChar_ = true;
                completion.Close();
                return 0;
            }
            break;
        case WM_CHAR:
            if (completion.swallowChar_ && (wParam == L'\r' || wParam == 0x1B)) {
                completion.swallowChar_ = false;
                return 0;
            }
            // Any other character clears the flag, so it cannot eat a later Return.
            completion.swallowChar_ = false;
            break;
        case WM_KILLFOCUS: completion.Close(); break;
        case WM_NCDESTROY:
            // A subclass has to be removed before its window is gone. Clearing edit_ then tells
            // the destructor there is nothing to undo.
            RemoveWindowSubclass(edit, FieldKeys, kSubclass);
            completion.edit_ = nullptr;
            break;
        default: break;
    }
    return DefSubclassProc(edit, message, wParam, lParam);
}

LRESULT CALLBACK ObjectCompletion::ListMouse(HWND list, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                             DWORD_PTR self) {
    auto& completion = *reinterpret_cast<ObjectCompletion*>(self);
    switch (message) {
        // A click must not activate the popup: the field would lose the keyboard and WM_KILLFOCUS
        // would close the list before the name was taken.
        case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
        case WM_MOUSEMOVE:
        case WM_LBUTTONDOWN: {
            const auto at = static_cast<DWORD>(SendMessageW(list, LB_ITEMFROMPOINT, 0, lParam));
            if (HIWORD(at) != 0) return 0;  // below the last line
            if (message == WM_MOUSEMOVE) {
                // Selecting only on a change of line avoids repainting at each small move. The
                // selection follows the mouse, so Return takes the line last pointed at.
                if (static_cast<int>(SendMessageW(list, LB_GETCURSEL, 0, 0)) != LOWORD(at)) {
                    SendMessageW(list, LB_SETCURSEL, LOWORD(at), 0);
                }
            } else {
                completion.Take(LOWORD(at));
            }
            // Kept from the list box's own procedure, which would take the focus on a press.
            return 0;
        }
        case WM_NCDESTROY:
            RemoveWindowSubclass(list, ListMouse, kSubclass);
            completion.list_ = nullptr;
            break;
        default: break;
    }
    return DefSubclassProc(list, message, wParam, lParam);
}

}  // namespace ork::win32
