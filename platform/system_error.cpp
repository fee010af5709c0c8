/*
 * Turns an error number into text that can stand inside a longer message.
 */
#include "platform/system_error.h"

#ifdef _WIN32
#include <windows.h>

#include "platform/utf8_paths.h"
#else
#include <cstring>
#endif

namespace ork::platform {

std::string SystemErrorText(unsigned long error) {
#ifdef _WIN32
    wchar_t text[512] = {};
    // Inserts are ignored because no arguments are passed for them. On failure the length is 0 and
    // the text empty.
    const DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                        static_cast<DWORD>(error), 0, text, static_cast<DWORD>(std::size(text)), nullptr);
    std::wstring words(text, length);
    // "Access is denied.\r\n" becomes "Access is denied".
    while (!words.empty() && (words.back() == L'\r' || words.back() == L'\n' || words.back() == L' ' || words.back() == L'.')) {
        words.pop_back();
    }
    return Utf8FromWide(words);
#else
    return std::strerror(static_cast<int>(error));
#endif
}

}  // namespace ork::platform
