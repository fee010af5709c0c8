#include "win32/win32_dialogs.h"

#include <commdlg.h>

#include "platform/utf8_paths.h"

namespace ork::win32 {

using platform::WideFromUtf8;

MessageAnswer Win32MessageBoxes::Show(std::string_view text, std::string_view caption, unsigned flags) {
    const int answer = MessageBoxW(owner_, WideFromUtf8(text).c_str(), WideFromUtf8(caption).c_str(), flags);
    switch (answer) {
        case IDYES: return MessageAnswer::Yes;
        case IDNO: return MessageAnswer::No;
        case IDOK: return MessageAnswer::Ok;
        default: return MessageAnswer::Cancel;
    }
}

std::optional<std::string> Win32SaveDialog::Execute(std::string_view title, std::string_view filter) {
    // "name|pattern|name|pattern" becomes the dialog's list of strings, each ended by a zero.
    std::wstring filters = WideFromUtf8(filter);
    for (wchar_t& c : filters) {
        if (c == L'|') c = L'\0';
    }
    filters.append(2, L'\0');
    const std::wstring caption = WideFromUtf8(title);
    std::wstring path(32768, L'\0');
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof(dialog);
    dialog.hwndOwner = owner_;
    dialog.lpstrFilter = filters.c_str();
    dialog.lpstrFile = path.data();
    dialog.nMaxFile = static_cast<DWORD>(path.size());
    dialog.lpstrTitle = caption.c_str();
    dialog.Flags = OFN_EXPLORER | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
    if (GetSaveFileNameW(&dialog) == 0) return std::nullopt;
    path.resize(path.find(L'\0'));
    return platform::Utf8FromWide(path);
}

}  // namespace ork::win32
