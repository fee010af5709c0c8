/*
 * Builds the argument list without the program's name; on Windows it ignores argv and splits the
 * process's wide command line again, converting each argument to UTF-8.
 */
#include "platform/command_line.h"

#ifdef _WIN32
#include <windows.h>

#include "platform/utf8_paths.h"
#endif

namespace ork::platform {

std::vector<std::string> CommandLineArguments(int argc, char** argv) {
#ifdef _WIN32
    (void)argc;
    (void)argv;
    int count = 0;
    LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> args;
    for (int i = 1; i < count; ++i) args.push_back(Utf8FromWide(wide[i]));
    LocalFree(wide);
    return args;
#else
    // With argc 0 both iterators are argv, so the range is empty rather than reversed.
    return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
#endif
}

}  // namespace ork::platform
