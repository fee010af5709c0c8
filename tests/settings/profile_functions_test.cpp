// Our ini reader against the system's own profile functions (Wine's, in the Windows build's
// test run) on the same files: they must read the same values.
#include <windows.h>

#include <gtest/gtest.h>

#include "settings/ini_file.h"
#include "tests/support/temp_folder.h"

namespace ork::settings {
namespace {

TEST(ProfileFunctions, ReadTheSameValuesAsOurReader) {
    const struct {
        const char* file;
        const char* section;
        const char* key;
    } cases[] = {
        {"[Header]\r\nOperator=\xC8\xE2\xE0\xED\xEE\xE2\r\n", "Header", "Operator"},
        {"[header]\r\nOPERATOR=x\r\n", "Header", "Operator"},
        {"  [ Header ]  \r\n\t Operator \t=\t  a b  \r\n", "Header", "Operator"},
        {"[H]\r\nK=\" a \"\r\n", "H", "K"},
        {"[H]\r\nK='x'\r\n", "H", "K"},
        {"[H]\r\nK=\"x'\r\n", "H", "K"},
        {"[H]\r\nK=1\r\nK=2\r\n", "H", "K"},
        {"[H]\r\n;K=1\r\n", "H", "K"},
        // A line without "=" is no entry for us; Wine takes "K" alone for a key without a
        // value and answers the default, so the comparison uses another name.
        {"[H]\r\nJ\r\nK=2\r\n", "H", "K"},
        {"[H]\nK=lf\n", "H", "K"},
        {"[H]\r\nK=last", "H", "K"},
        {"[H]\r\nK=\r\n", "H", "K"},
        {"[A]\r\nK=1\r\n[H]\r\n", "H", "K"},
        {"[H]\r\nK=a=b\r\n", "H", "K"},
        {"[Settings]\r\nMUseIni=1\r\n[PrintFormat]\r\nStrings=0x0A\r\n", "PrintFormat", "Strings"},
    };
    testing::TemporaryFolder folder;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = folder.Write("case.ini", c.file);
        char buffer[256] = {};
        GetPrivateProfileStringA(c.section, c.key, "<default>", buffer, sizeof buffer, path.c_str());
        bool found = false;
        const std::string ours = ReadIniValue(c.file, c.section, c.key, found);
        EXPECT_EQ(found ? ours : std::string("<default>"), std::string(buffer));
    }
}

TEST(ProfileFunctions, ReadWhatOurWriterWrote) {
    testing::TemporaryFolder folder;
    const std::string path = folder.Write("ork.ini", "; kept\r\n[Settings]\r\nMUseIni=1\r\n");
    IniFile ini(path);
    ini.WriteString("Header", "Operator", "Иванов");
    ini.WriteBool("Settings", "M42", false);
    ini.WriteInteger("PrintFormat", "Strings", 12);
    char buffer[256] = {};
    GetPrivateProfileStringA("Header", "Operator", "", buffer, sizeof buffer, path.c_str());
    EXPECT_EQ(std::string(buffer), "\xC8\xE2\xE0\xED\xEE\xE2");
    EXPECT_EQ(GetPrivateProfileIntA("Settings", "M42", 7, path.c_str()), 0u);
    EXPECT_EQ(GetPrivateProfileIntA("Settings", "MUseIni", 7, path.c_str()), 1u);
    EXPECT_EQ(GetPrivateProfileIntA("PrintFormat", "Strings", 7, path.c_str()), 12u);
}

}  // namespace
}  // namespace ork::settings
