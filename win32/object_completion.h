// "Описание" offers the objects that have norms as it is typed: a list under the field,
// matched as objects are matched (case, ё/е and blanks folded), walked with the arrows, taken
// with Return or a click, and closed by Esc, a click elsewhere or the field losing the keyboard.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace ork::win32 {

class ObjectCompletion {
public:
    ObjectCompletion() = default;
    ~ObjectCompletion();
    ObjectCompletion(const ObjectCompletion&) = delete;
    ObjectCompletion& operator=(const ObjectCompletion&) = delete;

    // Offers `names` (UTF-8) under `edit` from now on; false when the list cannot be made.
    bool Offer(HWND edit, const std::vector<std::string>& names);
    // The field's text changed (its EN_CHANGE): the list follows what is typed.
    void TextChanged();
    // Closes the list: the window moved, was left, or was clicked outside the field.
    void Close();
    // The list while it is shown, else nullptr.
    HWND ShownList() const;

private:
    static LRESULT CALLBACK FieldKeys(HWND edit, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR self);
    static LRESULT CALLBACK ListMouse(HWND list, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR self);
    // Shows the names offered for the field's text, or closes the list when there are none;
    // `asked` (Down pressed) offers every name for an empty field.
    void Refill(bool asked);
    void Step(int by);
    void Take(int index);

    HWND edit_ = nullptr;
    HWND list_ = nullptr;
    std::vector<std::string> names_;
    std::vector<std::wstring> offered_;  // the list's lines
    bool taking_ = false;                // the field's text is set from the list
    bool swallowChar_ = false;           // the key just handled also sends a character
};

}  // namespace ork::win32
