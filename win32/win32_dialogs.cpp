#include "win32/win32_dialogs.h"

#include <commdlg.h>
#include <knownfolders.h>
#include <shlobj.h>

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
    // The folder of the last save, else the user's documents: never the working folder,
    // which is Program Files when the program is started from the Start menu.
    const std::wstring folder = InitialFolder();
    dialog.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
    dialog.Flags = OFN_EXPLORER | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
    if (GetSaveFileNameW(&dialog) == 0) return std::nullopt;
    path.resize(path.find(L'\0'));
    if (const std::size_t slash = path.find_last_of(L"\\/"); slash != std::wstring::npos) lastFolder_ = path.substr(0, slash);
    return platform::Utf8FromWide(path);
}

std::wstring Win32SaveDialog::DocumentsFolder() {
    PWSTR found = nullptr;
    std::wstring folder;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_Documents, 0, nullptr, &found))) folder = found;
    CoTaskMemFree(found);
    return folder;
}

}  // namespace ork::win32
