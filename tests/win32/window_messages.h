// What the Windows window tests share: a control's text, and the program's message loop (or a
// modal dialog's) run for a while, as the program runs it.
#pragma once

#include <windows.h>

#include <chrono>
#include <string>

#include "platform/utf8_paths.h"
#include "win32/win32_form1.h"

namespace ork::win32 {

inline std::string TextOf(HWND window) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return platform::Utf8FromWide(text);
}

// Handles the window's messages, keys included, until `done` or `limit` has passed.
template <class Done>
bool RunMessagesUntil(Win32Form1& window, Done done, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done() && std::chrono::steady_clock::now() < end) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (window.TranslateKeys(message)) continue;
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        Sleep(10);
    }
    return done();
}

// Handles a modal dialog's messages as its own loop does, keys included, until `done`.
template <class Done>
bool RunDialogUntil(HWND dialog, Done done, std::chrono::milliseconds limit = std::chrono::seconds(5)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done() && std::chrono::steady_clock::now() < end) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (IsDialogMessageW(dialog, &message)) continue;
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        Sleep(10);
    }
    return done();
}

}  // namespace ork::win32
