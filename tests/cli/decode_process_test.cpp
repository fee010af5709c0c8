// ork-cli decode, run as a process the way scripts and support run it.
#include <gtest/gtest.h>

#include <cstdlib>

#include <regex>

#include "tests/support/image_builder.h"
#include "tests/support/process.h"

namespace ork::testing {
namespace {

// Runs ork-cli, and the window program where ORK_PATH is defined, as child processes and compares
// their exit statuses and output. The images are the demo image, one file cut from it, and small
// ones built or filled in a temporary folder. Reports are held against fixture files or literal
// text, while tables first pass through WithoutTheDate, since their first field changes from run
// to run. The table test keeps a read in a fresh archive before it exports read 1, so that order
// matters. Tests that change the environment put it back for those that follow.
const std::string kCli = ORK_CLI_PATH;
const std::string kDemoImage = ORK_DEMO_IMAGE;
const std::string kFixtures = ORK_FIXTURES;

// Gives the header fields fixed values, the date above all: left out, it would be the current time
// and the report could not equal a stored fixture. The extra options go last, after the image and
// the header.
std::vector<std::string> DemoDecode(std::vector<std::string> extra) {
    std::vector<std::string> argv = {kCli,        "decode",        kDemoImage,    "--date",   "12.12.2026, 10:00:00",
                                     "--operator", "Иванов И.И.", "--device",    "1024",     "--description",
                                     "Резервуар РВС-5000"};
    argv.insert(argv.end(), extra.begin(), extra.end());
    return argv;
}

TEST(CliDecode, DemoImageMatchesTheGoldenReportInBothEncodings) {
    // The two runs differ in more than the encoding: this one also asks for the ledger and the
    // cp1251 one does not. Fixtures made anew need the same options.
    const ProcessResult utf8 = RunProcess(DemoDecode({"--ledger"}));
    EXPECT_EQ(utf8.status, 0) << utf8.err;
    EXPECT_EQ(utf8.err, "");
    EXPECT_EQ(utf8.out, ReadWholeFile(kFixtures + "/demo-report.utf8.txt"));

    const ProcessResult cp1251 = RunProcess(DemoDecode({"--encoding", "cp1251"}));
    EXPECT_EQ(cp1251.status, 0) << cp1251.err;
    EXPECT_EQ(cp1251.out, ReadWholeFile(kFixtures + "/demo-report.cp1251.txt"));
}

TEST(CliDecode, OneFileImageWithItsNumberAndLedger) {
    TemporaryFolder folder;
    ImageBuilder builder = ImageBuilder::OneFile();
    // Three results of two bytes each agree with the 6 given to Written. The ledger below counts
    // them as two thicknesses and one velocity.
    builder.Written(0, 6).Result(0, 0, 0x00, 0x7B).Result(0, 1, 0x40, 0x2D).Result(0, 2, 0x97, 0x20);
    const std::string image = folder.Write("file7.img", std::string(builder.bytes().begin(), builder.bytes().end()));

    // The image holds a single file at index 0, and --file makes it number 7, so its counts land
    // in the eighth place of the ledger's arrays. The value is joined with "=" here, where other
    // tests pass it as a separate argument; "x" shows that the date is taken as plain text.
    const ProcessResult r = RunProcess({kCli, "decode", image, "--file=7", "--date", "x", "--ledger"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("\n Номер файла памяти : 7\n"), std::string::npos);
    // Cuts from the last "LEDGER " to the end of the output, so the comparison also proves that
    // nothing follows the ledger line.
    const std::string ledgerLine = r.out.substr(r.out.rfind("LEDGER "));
    EXPECT_EQ(ledgerLine,
              "LEDGER {\"firstFile\":7,\"lastFile\":7,\"headerLines\":4,"
              "\"prefaceLines\":[0,0,0,0,0,0,0,3,0,0],\"resultLines\":[0,0,0,0,0,0,0,13,0,0],\"totalLines\":37,"
              "\"thicknessCount\":[0,0,0,0,0,0,0,2,0,0],\"velocityCount\":[0,0,0,0,0,0,0,1,0,0],"
              "\"firmwareChecksum\":0}\n");
}

TEST(CliDecode, WithoutADateTheLocalTimeIsShown) {
    const ProcessResult r = RunProcess({kCli, "decode", kDemoImage});
    ASSERT_EQ(r.status, 0) << r.err;
    // The moment itself cannot be foreseen, so the form is checked: the date line, then the count
    // of lines as the last line of the report.
    EXPECT_TRUE(std::regex_search(r.out, std::regex("\nДата и время: \\d\\d\\.\\d\\d\\.\\d{4}, \\d\\d:\\d\\d:\\d\\d\nВсего строк \\d+\n$")))
        << r.out.substr(r.out.size() - 100);
}

TEST(CliDecode, AFailedFirstBlockLeavesTheStatusLines) {
    TemporaryFolder folder;
    ImageBuilder builder = ImageBuilder::OneFile();
    builder.Written(0, 230);
    const std::string image = folder.Write("bad.img", std::string(builder.bytes().begin(), builder.bytes().end()));
    const ProcessResult r = RunProcess({kCli, "decode", image});
    // An image of the right size is not refused for what it holds: the status stays 0, and the two
    // status lines are the whole output.
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "Пожалуйста, подождите...\n   Считано через порт : 256\n");
}

TEST(CliDecode, BadInputIsRefusedWithOneLineAndStatusTwo) {
    TemporaryFolder folder;
    // The sizes sit just outside the limits: 255 is one byte short of a single file of 256, and
    // 2561 is one more than ten files, 10 * 256 = 2560. The image of 256 bytes has a valid size,
    // so the rows that use it alone are refused for their options.
    const std::string small = folder.Write("small.img", std::string(255, '\0'));
    const std::string large = folder.Write("large.img", std::string(2561, '\0'));
    const std::string one = folder.Write("one.img", std::string(256, '\0'));
    // The field says holds a part of the message, enough to tell which rule refused the arguments.
    // The rows with "-1" and " 3" keep the number strict: no sign and no leading space.
    const struct {
        std::vector<std::string> args;
        const char* says;
    } cases[] = {
        {{}, "one memory image"},
        {{kDemoImage, one}, "one memory image"},
        {{folder.File("missing.img")}, "cannot open"},
        {{folder.path()}, "cannot read"},
        {{small}, "255 bytes"},
        {{large}, "more than 2560 bytes"},
        {{one, "--file", "10"}, "--file takes a whole number from 0 to 9"},
        {{one, "--file", "-1"}, "--file takes a whole number from 0 to 9"},
        {{one, "--file", " 3"}, "--file takes a whole number from 0 to 9"},
        {{one, "--file"}, "--file needs a value"},
        {{kDemoImage, "--file", "3"}, "--file is for an image of one file"},
        {{one, "--encoding", "koi8-r"}, "--encoding takes utf-8 or cp1251"},
        {{one, "--colour"}, "unknown option --colour"},
        {{one, "--ledger=yes"}, "--ledger takes no value"},
        {{one, "--date", "a", "--date", "b"}, "--date is given more than once"},
        {{one, "--operator", "two\nlines"}, "--operator must be one line"},
        {{one, "--description", "\xFF\xFE"}, "--description is not UTF-8 text"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> argv = {kCli, "decode"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        const ProcessResult r = RunProcess(argv);
        SCOPED_TRACE(c.says);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        // The first newline must also be the last character: in "bad\n" it is at 3, and the size
        // less one is 3. Empty text would pass here, as both sides become npos, so it is the
        // search above that demands a message.
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line: " << r.err;
    }
}

// Each row of a table without its first field, which must be a date and time
// ("13.12.2026 10:00:05"): the moment of a read or a decode, which no two runs share.
std::string WithoutTheDate(const std::string& table, char separator) {
    std::string rest;
    std::size_t at = 0;
    bool header = true;
    while (at < table.size()) {
        const std::size_t end = table.find('\n', at);
        // The line keeps its newline, so a difference in line endings still shows in the
        // comparison. A last line without a newline runs to the end of the table.
        const std::string line = table.substr(at, end == std::string::npos ? std::string::npos : end + 1 - at);
        at = end == std::string::npos ? table.size() : end + 1;
        const std::size_t cut = line.find(separator);
        const std::string date = line.substr(0, cut);
        // A bad row replaces the whole result with a message that no expected table equals, so the
        // comparison fails and prints the row. A row written with another separator ends here too:
        // cut is npos, and the whole line is tested as a date.
        if (!header && !std::regex_match(date, std::regex(R"(\d\d\.\d\d\.\d{4} \d\d:\d\d:\d\d)"))) return "no date: " + line;
        // The header is kept whole. A row keeps the separator after its date: "01.01.2000
        // 00:00:00;Бак;5" becomes ";Бак;5".
        rest += header ? line : line.substr(cut);
        header = false;
    }
    return rest;
}

// The table's separator and decimal mark as chosen on the command line, alone and together,
// for decode and for a kept read's export: the bytes written, not a table read back.
TEST(CliCsv, TheChosenSeparatorAndDecimalMarkAreTheOnesWritten) {
    TemporaryFolder folder;
    // File 7 starts at byte 7 * 256 = 1792. Cut out alone it becomes an image of one file, which
    // is what --file is accepted for.
    const std::string image = folder.Write("file7.img", ReadWholeFile(kDemoImage).substr(7 * 256, 256));
    const std::string read7 = "01.01.2000 00:00:00;Бак;5;О;7;";  // any date: it is not compared
    // The table in its default form: semicolons, and decimal commas inside quotes. The mean
    // follows from the two thicknesses, (12.3 + 0.45) / 2 = 6.375, and the whole number 5920 has
    // no mark to quote.
    const std::string rows =
        "Дата и время;Описание;Номер прибора;Оператор;Файл;№;Вид;Значение;Единица;Элемент;Номинальная толщина;"
        "Отбраковочная толщина;Утонение (мм);Утонение (%);Ниже отбраковочной\r\n" +
        read7 + "1;толщина;\"12,3\";мм;;;;;;\r\n" +
        read7 + "2;толщина;\"0,45\";мм;;;;;;\r\n" +
        read7 + "3;скорость;5920;м/с;;;;;;\r\n" +
        read7 + ";толщина: среднее;\"6,375\";мм;;;;;;\r\n" +
        read7 + ";толщина: минимум;\"0,45\";мм;;;;;;\r\n" +
        read7 + ";толщина: максимум;\"12,30\";мм;;;;;;\r\n" +
        read7 + ";скорость: среднее;5920;м/с;;;;;;\r\n" +
        read7 + ";скорость: минимум;5920;м/с;;;;;;\r\n" +
        read7 + ";скорость: максимум;5920;м/с;;;;;;\r\n";
    // The same table with another separator, and with a point the figures need no quotes.
    const auto as = [&rows](char separator, char decimalMark) {
        std::string text = "\xEF\xBB\xBF" + rows;
        if (decimalMark == '.') {
            for (const char* figure : {"12,3", "0,45", "6,375", "12,30"}) {
                // The closing quote is part of the search, so "12,3" does not match inside
                // "12,30". The replacement has no quotes, which lets the loop below end.
                const std::string quoted = std::string("\"") + figure + "\"";
                std::string plain = figure;
                plain[plain.find(',')] = '.';
                for (std::size_t at; (at = text.find(quoted)) != std::string::npos;) text.replace(at, quoted.size(), plain);
            }
        }
        // Changing every semicolon is right as long as no field of the expected table contains
        // one.
        for (char& c : text) {
            if (c == ';') c = separator;
        }
        return text;
    };
    // The comma serves as separator here only together with a decimal point. The last row gives
    // the two options in the opposite order, which must make no difference.
    const struct {
        std::vector<std::string> options;
        char separator;
        std::string bytes;
    } cases[] = {
        {{}, ';', as(';', ',')},
        {{"--separator", "tab"}, '\t', as('\t', ',')},
        {{"--decimal-point", "."}, ';', as(';', '.')},
        {{"--separator", ",", "--decimal-point", "."}, ',', as(',', '.')},
        {{"--separator", "tab", "--decimal-point", "."}, '\t', as('\t', '.')},
        {{"--decimal-point", ".", "--separator", "|"}, '|', as('|', '.')},
    };
    const std::vector<std::string> header = {"--description", "Бак", "--device", "5", "--operator", "О"};
    // Points the archive at the temporary folder, so the read kept below is the first one there
    // and the export can name it as 1.
    ASSERT_EQ(setenv("XDG_DATA_HOME", folder.path().c_str(), 1), 0);
    std::vector<std::string> read = {kCli, "read", "--demo", "--file", "7"};
    read.insert(read.end(), header.begin(), header.end());
    ASSERT_EQ(RunProcess(read).status, 0);
    for (const auto& c : cases) {
        std::string name;
        for (const auto& option : c.options) name += option + " ";
        SCOPED_TRACE(name);
        std::vector<std::string> decode = {kCli, "decode", image, "--file", "7", "--csv"};
        decode.insert(decode.end(), header.begin(), header.end());
        decode.insert(decode.end(), c.options.begin(), c.options.end());
        const ProcessResult decoded = RunProcess(decode);
        EXPECT_EQ(decoded.status, 0) << decoded.err;
        EXPECT_EQ(WithoutTheDate(decoded.out, c.separator), WithoutTheDate(c.bytes, c.separator));
        // No header options are given here: the description, device and operator have to come from
        // the kept read, and the result must still equal the table that decode wrote.
        std::vector<std::string> exported = {kCli, "history", "export", "1", "--csv", "-"};
        exported.insert(exported.end(), c.options.begin(), c.options.end());
        EXPECT_EQ(WithoutTheDate(RunProcess(exported).out, c.separator), WithoutTheDate(c.bytes, c.separator));
    }
    unsetenv("XDG_DATA_HOME");
    // The same character for both cannot be read back.
    EXPECT_EQ(RunProcess({kCli, "decode", image, "--csv", "--separator", ","}).status, 2);
}

#ifdef ORK_PATH
// The window program tells its version and its help without a display (over SSH, say), and
// that it has none to open its window on.
TEST(WindowProgram, AnswersHelpAndVersionWithoutADisplay) {
    std::vector<std::pair<std::string, std::string>> kept;
    // QT_QPA_PLATFORM goes as well, since it could choose a Qt platform that needs no display, and
    // the window would then start.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        // The value is copied into a string before unsetenv, after which the pointer from getenv
        // may no longer be good. A variable that was not set is not recorded, so it stays unset
        // afterwards.
        if (const char* value = std::getenv(name)) kept.emplace_back(name, value);
        unsetenv(name);
    }
    const ProcessResult version = RunProcess({ORK_PATH, "--version"});
    const ProcessResult help = RunProcess({ORK_PATH, "--help"});
    const ProcessResult window = RunProcess({ORK_PATH, "--demo"});
    // Restored before the first expectation, so a failing check cannot leave later tests without
    // the display settings.
    for (const auto& [name, value] : kept) setenv(name.c_str(), value.c_str(), 1);
    // The window itself says there is no display, and ends with 1, not with an abort.
    EXPECT_EQ(window.status, 1) << window.err;
    // A backward search from position 0 can match only at the very start, so this asks whether the
    // message begins with these words.
    EXPECT_EQ(window.err.rfind("ork: нет дисплея", 0), 0u) << window.err;
    EXPECT_EQ(version.status, 0) << version.err;
    EXPECT_EQ(version.out.rfind("ork ", 0), 0u) << version.out;
    EXPECT_EQ(help.status, 0) << help.err;
    EXPECT_NE(help.out.find("--port"), std::string::npos) << help.out;
}
#endif

TEST(Cli, CommandsAndHelp) {
    const ProcessResult help = RunProcess({kCli, "--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("decode IMAGE"), std::string::npos);

    // A missing command and an unknown one both end with 2, the status decode gives for bad
    // arguments, while asking for help is a success.
    const ProcessResult none = RunProcess({kCli});
    EXPECT_EQ(none.status, 2);
    EXPECT_EQ(none.out, "");

    const ProcessResult unknown = RunProcess({kCli, "fly"});
    EXPECT_EQ(unknown.status, 2);
    EXPECT_NE(unknown.err.find("unknown command"), std::string::npos);
}

}  // namespace
}  // namespace ork::testing
