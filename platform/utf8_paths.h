// Texts and paths between the program's UTF-8 and what the system's functions take: the
// standard library's paths, and on Windows the wide strings of the "W" functions.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace ork::platform {

// A path given in UTF-8, as the program keeps its texts, for the standard library's file
// functions (which on Windows would otherwise take it in the ANSI code page).
inline std::filesystem::path PathFromUtf8(const std::string& utf8) {
    return std::filesystem::path(std::u8string(reinterpret_cast<const char8_t*>(utf8.data()), utf8.size()));
}

// A path as the program keeps its texts.
inline std::string Utf8FromPath(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

// The file `name` (plain ASCII) in the existing `folder` (UTF-8), as a library that opens files
// with the C library's narrow functions (fopen, open) takes it: as it is where those take
// UTF-8; on Windows in the ANSI code page, or through the folder's short name where the code
// page lacks one of its letters. Nothing when neither can name it.
std::optional<std::string> NarrowPathIn(const std::string& folder, std::string_view name);

#ifdef _WIN32
std::wstring WideFromUtf8(std::string_view utf8);
std::string Utf8FromWide(std::wstring_view wide);

// A UTF-8 path for the wide Windows file functions; an absolute path longer than the old
// 260-character limit gets the "\\?\" form, which has none.
std::wstring WindowsPath(const std::string& utf8);
#endif

}  // namespace ork::platform
