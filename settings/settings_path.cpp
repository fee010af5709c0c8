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

std::string SettingsPath() {
    wchar_t folder[MAX_PATH + 1] = {};
    const UINT length = GetWindowsDirectoryW(folder, MAX_PATH + 1);
    std::wstring path(folder, length);
    path += L"\\ork.ini";
    return platform::Utf8FromWide(path);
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
