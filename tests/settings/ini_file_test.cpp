// The ini layer against file texts as earlier versions and editors leave them.
#include "settings/ini_file.h"

#include <gtest/gtest.h>

#include <functional>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "gauge/cp1251.h"
#include "tests/support/temp_folder.h"

namespace ork::settings {
namespace {

using testing::ReadWholeFile;
using testing::TemporaryFolder;

struct ReadCase {
    const char* name;
    const char* file;
    const char* section;
    const char* key;
    std::optional<std::string> value;  // nullopt: not found
};

TEST(IniRead, FindsValuesAsTheProfileFunctionsDo) {
    const ReadCase cases[] = {
        {"plain", "[Header]\r\nOperator=Иванов\r\n", "Header", "Operator", "Иванов"},
        {"names without regard to case", "[header]\r\nOPERATOR=x\r\n", "Header", "Operator", "x"},
        {"blanks and tabs around", "  [ Header ]  \r\n\t Operator \t=\t  a b  \r\n", "Header", "Operator", "a b"},
        {"double quotes", "[H]\r\nK=\" a \"\r\n", "H", "K", " a "},
        {"single quotes", "[H]\r\nK='x'\r\n", "H", "K", "x"},
        {"quotes that do not match stay", "[H]\r\nK=\"x'\r\n", "H", "K", "\"x'"},
        {"only one pair goes", "[H]\r\nK=\"\"x\"\"\r\n", "H", "K", "\"x\""},
        {"first of duplicate keys", "[H]\r\nK=1\r\nK=2\r\n", "H", "K", "1"},
        {"first of duplicate sections", "[H]\r\nA=1\r\n[H]\r\nK=2\r\n", "H", "K", std::nullopt},
        {"a comment is no entry", "[H]\r\n;K=1\r\n", "H", "K", std::nullopt},
        {"an indented comment neither", "[H]\r\n  ;K=1\r\n", "H", "K", std::nullopt},
        {"a line without = is no entry", "[H]\r\nK\r\nK=2\r\n", "H", "K", "2"},
        {"LF line ends", "[H]\nK=lf\n", "H", "K", "lf"},
        {"no line end at the end", "[H]\r\nK=last", "H", "K", "last"},
        {"empty value", "[H]\r\nK=\r\n", "H", "K", ""},
        {"key in another section", "[A]\r\nK=1\r\n[H]\r\n", "H", "K", std::nullopt},
        {"missing section", "[A]\r\nK=1\r\n", "H", "K", std::nullopt},
        {"value holds =", "[H]\r\nK=a=b\r\n", "H", "K", "a=b"},
    };
    TemporaryFolder folder;
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The file holds Windows-1251; the cases are written here in UTF-8.
        const IniFile ini(folder.Write("case.ini", text::EncodeCp1251(c.file)));
        const std::string read = ini.ReadString(c.section, c.key, "<default>");
        EXPECT_EQ(read, c.value.value_or("<default>"));
    }
    EXPECT_EQ(IniFile(folder.File("missing.ini")).ReadString("H", "K", "d"), "d");
}

TEST(IniRead, NumbersAndSwitches) {
    const struct {
        const char* value;
        int integer;  // read with default 25
        bool on;      // ReadBool with default false
    } cases[] = {
        {"40", 40, true},   {"0", 0, false},       {"-1", -1, true},     {"2", 2, true},
        {"0x0A", 10, true}, {"0X1f", 31, true},    {"word", 25, false},  {"true", 25, false},
        {"", 25, false},    {"12abc", 25, false},  {"0x", 25, false},    {"99999999999", 25, false},
        {" 7 ", 7, true},   {"+3", 3, true},
    };
    TemporaryFolder folder;
    for (const auto& c : cases) {
        const IniFile ini(folder.Write("n.ini", std::string("[P]\r\nV=") + c.value + "\r\n"));
        EXPECT_EQ(ini.ReadInteger("P", "V", 25), c.integer) << c.value;
        EXPECT_EQ(ini.ReadBool("P", "V", false), c.on) << c.value;
    }
    const IniFile none(folder.File("none.ini"));
    EXPECT_TRUE(none.ReadBool("P", "V", true));
    EXPECT_EQ(none.ReadInteger("P", "V", 25), 25);
}

TEST(IniWrite, ChangesOnlyWhatItWrites) {
    const struct {
        const char* name;
        const char* before;
        const char* section;
        const char* key;
        const char* value;
        const char* after;
    } cases[] = {
        {"new file", "", "Settings", "MUseIni", "1", "[Settings]\r\nMUseIni=1\r\n"},
        {"replaced where it stands", "; mine\r\n[Header]\r\nOperator = old \r\nDescription=d\r\n", "header", "operator",
         "new", "; mine\r\n[Header]\r\noperator=new\r\nDescription=d\r\n"},
        {"new key after the last entry of its section",
         "[Header]\r\nA=1\r\n; note\r\n\r\n[Other]\r\nB=2\r\n", "Header", "Operator", "x",
         "[Header]\r\nA=1\r\nOperator=x\r\n; note\r\n\r\n[Other]\r\nB=2\r\n"},
        {"new key in a section without entries", "[Header]\r\n[Other]\r\n", "Header", "K", "v",
         "[Header]\r\nK=v\r\n[Other]\r\n"},
        {"new section at the end", "[A]\r\nx=1\r\nunknown line\r\n", "B", "K", "v",
         "[A]\r\nx=1\r\nunknown line\r\n[B]\r\nK=v\r\n"},
        {"LF file comes back with CR LF", "[A]\nx=1\n", "A", "y", "2", "[A]\r\nx=1\r\ny=2\r\n"},
        {"the first of duplicates is the one replaced", "[A]\r\nk=1\r\nk=2\r\n[A]\r\nk=3\r\n", "A", "k", "9",
         "[A]\r\nk=9\r\nk=2\r\n[A]\r\nk=3\r\n"},
        {"empty value", "", "Header", "Operator", "", "[Header]\r\nOperator=\r\n"},
    };
    TemporaryFolder folder;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder.Write("w.ini", c.before);
        IniFile(path).WriteString(c.section, c.key, c.value);
        EXPECT_EQ(ReadWholeFile(path), c.after);
    }
}

TEST(IniWrite, TextInWindows1251AndNumbersAndSwitches) {
    TemporaryFolder folder;
    IniFile ini(folder.File("ork.ini"));
    ini.WriteString("Header", "Operator", "Иванов И.И.");
    ini.WriteString("Header", "Description", "Ø two\nlines");
    ini.WriteBool("PrintFormat", "List", true);
    ini.WriteBool("PrintFormat", "Table", false);
    ini.WriteInteger("PrintFormat", "Strings", -7);
    EXPECT_EQ(ReadWholeFile(ini.path()),
              "[Header]\r\nOperator=\xC8\xE2\xE0\xED\xEE\xE2 \xC8.\xC8.\r\nDescription=? two lines\r\n"
              "[PrintFormat]\r\nList=1\r\nTable=0\r\nStrings=-7\r\n");
    EXPECT_EQ(ini.ReadString("Header", "Operator", ""), "Иванов И.И.");
}

TEST(IniWrite, AFileThatCannotBeWrittenRaisesTheErrorAndStaysAsItWas) {
    TemporaryFolder folder;
    const std::string readOnly = folder.Write("ro.ini", "[A]\r\nk=1\r\n");
    testing::MakeReadOnly(readOnly);
    IniFile locked(readOnly);
    try {
        locked.WriteString("A", "k", "2");
        ADD_FAILURE() << "a read-only file was written";
    } catch (const IniWriteError& e) {
        EXPECT_EQ(std::string(e.what()), "Unable to write to " + readOnly + ".");
    }
    EXPECT_EQ(ReadWholeFile(readOnly), "[A]\r\nk=1\r\n");

    // A folder that is a file: nothing can be made in it.
    const std::string notAFolder = folder.Write("plain", "x");
    IniFile nowhere(notAFolder + "/ork.ini");
    EXPECT_THROW(nowhere.WriteBool("S", "MUseIni", true), IniWriteError);
    EXPECT_EQ(ReadWholeFile(notAFolder), "x");
}

// An editor that saves UTF-8 puts a byte-order mark first: such a file is read as UTF-8 and
// stays UTF-8 with its mark; a file without the mark is Windows-1251.
TEST(IniFileEncoding, AMarkedFileIsUtf8AndStaysSo) {
    TemporaryFolder folder;
    const std::string marked = folder.Write("utf8.ini", "\xEF\xBB\xBF[Header]\r\nOperator=Иванов\r\n");
    IniFile ini(marked);
    EXPECT_EQ(ini.ReadString("Header", "Operator", "-"), "Иванов");
    ini.WriteString("Header", "Description", "Бак №2");
    ini.WriteInteger("PrintFormat", "Strings", 7);
    EXPECT_EQ(ReadWholeFile(marked), "\xEF\xBB\xBF[Header]\r\nOperator=Иванов\r\nDescription=Бак №2\r\n"
                                     "[PrintFormat]\r\nStrings=7\r\n");
    EXPECT_EQ(ini.ReadInteger("PrintFormat", "Strings", 0), 7);

    // The first section of an unmarked file may well start with those letters in Windows-1251.
    const std::string plain = folder.Write("cp1251.ini", "[Header]\r\nOperator=\xEF\xBB\xBF\r\n");
    EXPECT_EQ(IniFile(plain).ReadString("Header", "Operator", "-"), "п»ї");
}

// A settings file is read up to one mebibyte, whatever lies before the key; a larger one is
// no settings file of ours and reads as empty.
TEST(IniRead, AFileIsReadUpToOneMebibyte) {
    constexpr std::size_t kMebibyte = 1024 * 1024;
    const std::string entry = "[Header]\r\nOperator=Ivanov\r\n";
    const struct {
        const char* name;
        std::size_t size;
        const char* value;
    } cases[] = {
        {"2 KiB", 2048, "Ivanov"},
        {"one byte under a mebibyte", kMebibyte - 1, "Ivanov"},
        {"a mebibyte", kMebibyte, "Ivanov"},
        {"one byte over", kMebibyte + 1, "default"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing::TemporaryFolder folder;
        // Comment lines fill the file up to its size, the entry at its end.
        std::string text;
        while (text.size() + entry.size() < c.size) text += std::string(std::min<std::size_t>(78, c.size - entry.size() - text.size() - 1), ';') + "\n";
        text += entry;
        ASSERT_EQ(text.size(), c.size);
        const std::string path = folder.Write("ork.ini", text);
        EXPECT_EQ(IniFile(path).ReadString("Header", "Operator", "default"), c.value);
    }
}

}  // namespace
}  // namespace ork::settings

#ifndef _WIN32
namespace ork::settings {
namespace {

// Whatever stands under the name, reading comes back at once with what a regular file holds:
// a pipe reads as no file (instead of waiting for a writer), an endless device as no file
// (instead of filling the memory), and a link the user made to a file is read through.
TEST(IniRead, OnlyARegularFileIsRead) {
    testing::TemporaryFolder folder;
    const std::string target = folder.Write("real.ini", "[Header]\r\nOperator=\xC8\xE2\xE0\xED\xEE\xE2\r\n");
    const struct {
        const char* name;
        std::function<void(const std::string&)> make;
        const char* value;
    } cases[] = {
        {"a pipe", [](const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); }, "default"},
        {"a link to an endless device", [](const std::string& path) { ASSERT_EQ(symlink("/dev/zero", path.c_str()), 0); }, "default"},
        {"a folder", [](const std::string& path) { ASSERT_EQ(mkdir(path.c_str(), 0700), 0); }, "default"},
        {"a link to a file", [&target](const std::string& path) { ASSERT_EQ(symlink(target.c_str(), path.c_str()), 0); },
         "Иванов"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder.File(std::string(c.name) + ".ini");
        c.make(path);
        EXPECT_EQ(IniFile(path).ReadString("Header", "Operator", "default"), c.value);
    }
}

}  // namespace
}  // namespace ork::settings
#endif
