// The Windows programs as the system sees their files: the project's version, an icon of
// their own and a manifest that asks for the current controls, no elevation and no rescaling.
#include <gtest/gtest.h>

#define UNICODE
#include <windows.h>

#include <string>
#include <vector>

#include "platform/utf8_paths.h"

namespace {

using ork::platform::Utf8FromWide;
using ork::platform::WindowsPath;

// Reads one text field of a program's version resource; an empty result stands for any step that
// failed.
std::string VersionText(const std::string& program, const wchar_t* field) {
    const std::wstring path = WindowsPath(program);
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
    if (size == 0) return {};
    std::vector<char> block(size);
    if (!GetFileVersionInfoW(path.c_str(), 0, size, block.data())) return {};
    wchar_t* value = nullptr;
    UINT length = 0;
    // The table's key must match the one in the program's resource exactly, or the query finds
    // nothing.
    const std::wstring query = std::wstring(L"\\StringFileInfo\\041904B0\\") + field;
    if (!VerQueryValueW(block.data(), query.c_str(), reinterpret_cast<void**>(&value), &length) || length == 0) return {};
    // The length includes the closing null, so "1.2" comes as 4 and 3 characters are kept; the
    // test for 0 above keeps the subtraction from wrapping. The value points into block, so it is
    // converted before block goes.
    return Utf8FromWide(std::wstring_view(value, length - 1));
}

// Copies the resource numbered 1 of the given type, by its size, as resource data need not end in
// a null. The copy stays usable after the module is freed.
std::string Resource(HMODULE module, LPCWSTR type) {
    HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(1), type);
    if (found == nullptr) return {};
    const void* bytes = LockResource(LoadResource(module, found));
    return std::string(static_cast<const char*>(bytes), SizeofResource(module, found));
}

TEST(WindowsPrograms, CarryTheirVersionIconAndManifest) {
    for (const std::string program : {ORK_EXE, ORK_CLI_EXE}) {
        SCOPED_TRACE(program);
        EXPECT_EQ(VersionText(program, L"ProductVersion"), ORK_VERSION);
        EXPECT_EQ(VersionText(program, L"FileVersion"), ORK_VERSION);
        EXPECT_FALSE(VersionText(program, L"FileDescription").empty());

        // Loaded as data only: the resources can be read, but none of the program's code runs.
        HMODULE module = LoadLibraryExW(WindowsPath(program).c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
        ASSERT_NE(module, nullptr);
        EXPECT_NE(FindResourceW(module, MAKEINTRESOURCEW(1), RT_GROUP_ICON), nullptr);
        const std::string manifest = Resource(module, RT_MANIFEST);
        EXPECT_NE(manifest.find("Microsoft.Windows.Common-Controls"), std::string::npos);
        EXPECT_NE(manifest.find("level=\"asInvoker\""), std::string::npos);
        EXPECT_NE(manifest.find(">false</dpiAware>"), std::string::npos);
        FreeLibrary(module);
    }
}

// Runs a program with `arguments`, gives what it wrote to standard output.
std::string OutputOf(const std::string& program, const std::wstring& arguments) {
    SECURITY_ATTRIBUTES inherit{sizeof(inherit), nullptr, TRUE};
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &inherit, 0)) return {};
    // The pipe was made with both ends inheritable; the child needs only the write end.
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = writeEnd;
    // Both streams share one pipe, so the result also holds what went to standard error.
    startup.hStdError = writeEnd;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    // The quotes keep a path with spaces as one argument. The string is not const because
    // CreateProcessW may write into its buffer.
    std::wstring command = L"\"" + WindowsPath(program) + L"\" " + arguments;
    PROCESS_INFORMATION process{};
    const bool started = CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process);
    // The parent's copy must be closed before reading: while it is open, ReadFile would not see
    // the pipe's end after the child exits.
    CloseHandle(writeEnd);
    std::string output;
    char buffer[4096];
    // The pipe is emptied before the process is waited for, as a child blocked on a full pipe
    // would never exit.
    DWORD got = 0;
    while (started && ReadFile(readEnd, buffer, sizeof(buffer), &got, nullptr) && got > 0) output.append(buffer, got);
    CloseHandle(readEnd);
    if (started) {
        // Waits at most 30 seconds for the exit.
        WaitForSingleObject(process.hProcess, 30000);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
    return output;
}

// ork-cli.exe's help lists what this build does: no printing, which it refuses.
TEST(WindowsPrograms, TheCommandLineProgramsHelpListsWhatItDoes) {
    const std::string help = OutputOf(ORK_CLI_EXE, L"--help");
    EXPECT_NE(help.find("  decode IMAGE"), std::string::npos) << help;
    EXPECT_NE(help.find("  history list"), std::string::npos);
    EXPECT_EQ(help.find("  print ("), std::string::npos) << help;
    EXPECT_EQ(help.find("print N --pdf"), std::string::npos) << help;
    EXPECT_EQ(help.find("--pdf"), std::string::npos) << help;
    // The help leaves printing out, yet the command must still answer with its refusal, on either
    // stream.
    EXPECT_NE(OutputOf(ORK_CLI_EXE, L"print --demo --pdf x.pdf").find("not available in this build"), std::string::npos);
}

}  // namespace
