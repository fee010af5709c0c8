/*
 * Converts between the program's UTF-8 paths and the forms Windows calls take: UTF-16 for the wide
 * functions, and the ANSI code page for code that accepts only narrow paths. Elsewhere paths stay
 * as they are and NarrowPathIn merely joins them.
 */
#include "platform/utf8_paths.h"

#ifdef _WIN32
#include <windows.h>

namespace ork::platform {

std::wstring WideFromUtf8(std::string_view utf8) {
    // The first call measures and the second fills. The length is passed explicitly, so no
    // terminator is counted, and empty text gives an empty string.
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), length);
    return wide;
}

std::string Utf8FromWide(std::wstring_view wide) {
    const int bytes =
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), utf8.data(), bytes, nullptr, nullptr);
    return utf8;
}

namespace {

// `wide` in the ANSI code page, when every letter of it is there.
std::optional<std::string> AnsiText(std::wstring_view wide) {
    if (wide.empty()) return std::string();
    const int length = static_cast<int>(wide.size());
    // Handled apart because WideCharToMultiByte fails for UTF-8 when asked to report lost letters.
    if (GetACP() == CP_UTF8) return Utf8FromWide(wide);
    BOOL lost = FALSE;
    // Best-fit letters are turned off, since a look-alike letter would name a different file.
    const int bytes = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), length, nullptr, 0, nullptr, &lost);
    if (bytes <= 0 || lost) return std::nullopt;
    std::string ansi(static_cast<std::size_t>(bytes), '\0');
    WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), length, ansi.data(), bytes, nullptr, &lost);
    return ansi;
}

std::optional<std::wstring> ShortPathOf(const std::wstring& path) {
    std::wstring shortPath(MAX_PATH, L'\0');
    DWORD length = GetShortPathNameW(path.c_str(), shortPath.data(), static_cast<DWORD>(shortPath.size()));
    // When the room is too small the call returns the size needed with the terminator, otherwise
    // the length without it. An answer of 300 for 260 characters leads to a second call with 300,
    // which returns 299.
    if (length >= shortPath.size()) {
        shortPath.resize(length);
        length = GetShortPathNameW(path.c_str(), shortPath.data(), static_cast<DWORD>(shortPath.size()));
    }
    if (length == 0 || length >= shortPath.size()) return std::nullopt;
    shortPath.resize(length);
    return shortPath;
}

}  // namespace

std::optional<std::string> NarrowPathIn(const std::string& folder, std::string_view name) {
    const std::wstring wide = WideFromUtf8(folder.empty() ? "." : folder);
    std::optional<std::string> narrow = AnsiText(wide);
    if (!narrow) {
        // A short name is usually plain ASCII, but it needs a folder that exists; where the volume
        // keeps none, the result is nullopt.
        if (const std::optional<std::wstring> shortPath = ShortPathOf(wide)) narrow = AnsiText(*shortPath);
    }
    if (!narrow) return std::nullopt;
    if (narrow->back() != '\\' && narrow->back() != '/') *narrow += '\\';
    // `name` is added byte for byte, so it must already be in the ANSI code page.
    return *narrow + std::string(name);
}

std::wstring WindowsPath(const std::string& utf8) {
    std::wstring wide = WideFromUtf8(utf8);
    const bool absolute = wide.size() > 2 && wide[1] == L':' && (wide[2] == L'\\' || wide[2] == L'/');
    if (wide.size() >= MAX_PATH - 12 && absolute) {
        for (wchar_t& c : wide) {
            if (c == L'/') c = L'\\';
        }
        wide.insert(0, L"\\\\?\\");
    }
    return wide;
}

}  // namespace ork::platform

#else

namespace ork::platform {

std::optional<std::string> NarrowPathIn(const std::string& folder, std::string_view name) {
    // An empty folder and "a" give "./a"; "/" and "a" give "/a".
    std::string path = folder.empty() ? "." : folder;
    if (path.back() != '/') path += '/';
    return path + std::string(name);
}

}  // namespace ork::platform
#endif
