#include "settings/settings_path.h"

#include <cstdlib>
#include <filesystem>

#ifdef _WIN32
#include <windows.h>

#include "platform/utf8_paths.h"
#else
#include "platform/own_files.h"
#endif

namespace ork::settings {

#ifdef _WIN32

namespace {

bool Exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// Whether this user may write `file` in `folder`: the file itself when it is there, else a
// new file in the folder.
bool MayWrite(const std::wstring& folder, const std::wstring& file) {
    HANDLE handle = Exists(file)
        ? CreateFileW(file.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr)
        : CreateFileW((folder + L"\\ork-write-check.tmp").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                      FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return false;
    CloseHandle(handle);
    return true;
}

}  // namespace

std::string SettingsPath() {
    wchar_t buffer[MAX_PATH + 1] = {};
    const UINT length = GetWindowsDirectoryW(buffer, MAX_PATH + 1);
    const std::wstring folder(buffer, length);
    const std::wstring inWindows = folder + L"\\ork.ini";
    const wchar_t* local = _wgetenv(L"LOCALAPPDATA");
    if (MayWrite(folder, inWindows) || local == nullptr || local[0] == L'\0') return platform::Utf8FromWide(inWindows);
    // A standard user may not write the Windows folder, and this program's manifest turns the
    // system's redirection off: it does what the system does for a program without one. The
    // user's copy lives in the VirtualStore under the same path; the first use copies the
    // Windows folder's file there, as the system's first write would.
    const std::wstring store = std::wstring(local) + L"\\VirtualStore" + folder.substr(folder.find(L'\\'));
    const std::wstring inStore = store + L"\\ork.ini";
    if (!Exists(inStore)) {
        std::error_code ignored;  // a folder that cannot be made shows as a file that cannot be written
        std::filesystem::create_directories(std::filesystem::path(store), ignored);
        if (Exists(inWindows)) CopyFileW(inWindows.c_str(), inStore.c_str(), TRUE);
    }
    return platform::Utf8FromWide(inStore);
}

#else

std::string SettingsPath() {
    std::filesystem::path folder;
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    if (configHome != nullptr && configHome[0] == '/') {
        folder = configHome;
    } else {
        const auto home = platform::HomeFolder();
        if (!home) return {};  // no file to keep settings in: reading finds none, a save says so
        folder = std::filesystem::path(*home) / ".config";
    }
    folder /= "ork";
    std::error_code ignored;  // a folder that cannot be made shows as a file that cannot be
    std::filesystem::create_directories(folder, ignored);  // created, with its message
    return (folder / "ork.ini").string();
}

#endif

}  // namespace ork::settings
