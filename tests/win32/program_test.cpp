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

std::string VersionText(const std::string& program, const wchar_t* field) {
    const std::wstring path = WindowsPath(program);
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
    if (size == 0) return {};
    std::vector<char> block(size);
    if (!GetFileVersionInfoW(path.c_str(), 0, size, block.data())) return {};
    wchar_t* value = nullptr;
    UINT length = 0;
    const std::wstring query = std::wstring(L"\\StringFileInfo\\041904B0\\") + field;
    if (!VerQueryValueW(block.data(), query.c_str(), reinterpret_cast<void**>(&value), &length) || length == 0) return {};
    return Utf8FromWide(std::wstring_view(value, length - 1));
}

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

}  // namespace
