// ork-cli check as an operator runs it, and the reason a failed read gives from the same check:
// against the gauge simulator on a pseudo-terminal, the stand-in vendor library, a port that
// is not there, and the connection the settings file chooses.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>

#include "tests/support/process.h"
#include "tests/support/temp_folder.h"

namespace ork::testing {
namespace {

// Runs the built ork-cli as a child process and holds its exit status and whole lines of its
// output against what is expected. A table drives one parameterized test: for a row it starts the
// simulator, puts the device name the simulator printed into the arguments and the expected lines,
// runs the command and compares. A second test writes ork.ini in a temporary configuration folder
// to see where the connection comes from with and without --port. Settings reach the command
// through this process's own environment, so a variable set for one run has to be removed before
// the next.
const std::string kCli = ORK_CLI_PATH;
const std::string kSim = ORK_GAUGE_SIM_PATH;
const std::string kStandIn = ORK_D2XX_STANDIN;
const std::string kDemoImage = ORK_DEMO_IMAGE;

// A final newline adds no empty line: "a\nb\n" gives "a" and "b". A carriage return would stay at
// the end of its line.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The match is on the whole line, so extra words before or after the wanted text fail it. Neither
// the place of the line nor repeats matter.
bool HasLine(const std::string& text, const std::string& wanted) {
    const auto lines = Lines(text);
    return std::find(lines.begin(), lines.end(), wanted) != lines.end();
}

// An empty out or err list asks nothing of that stream; it does not claim that the stream is
// silent.
struct Case {
    const char* name;
    std::vector<std::string> args;  // {port} is the simulator's device, {standin} the stand-in library
    const char* standInDevices;     // nullptr: as the stand-in has it
    int status;
    std::vector<std::string> out;   // whole lines of standard output
    std::vector<std::string> err;   // whole lines of standard error
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Case.
// Without it a failing row is shown as raw bytes.
void PrintTo(const Case& testCase, std::ostream* out) { *out << testCase.name; }

// Must stay above kCases, as must kMissing: the table joins both into its strings during
// initialization, which follows the order of definition within a file.
const std::string kOnOff = "включите прибор; прибору v4.2 и новее поставьте отметку «Прибор v.4.2 и новее» (в ork-cli: без --no-v42)";
// Expected after "Итог: " from check and after "ork-cli: " from read, which holds the two commands
// to the same wording.
const std::string kMissing = "Порта /dev/ttyORK9 нет в системе — выберите порт прибора или «Автоматически» в «Настройки › "
                             "Подключение...» (в ork-cli: --port): подключение «Автоматически» само находит порт прибора";

const Case kCases[] = {
    {"GaugeOnThePseudoTerminal", {"check", "--port", "{port}", "--read"}, nullptr, 0,
     {"Порт {port} (назван в подключении): открывается, другие программы его не держат — в порядке",
      "Подключение «Порт {port}» (из командной строки): будет использован порт {port} — в порядке",
      "Чтение файла 0: прибор ответил (256 байт) — в порядке", "Итог: всё в порядке: прибор отвечает"},
     {}},
    {"GaugeAskedTheOlderWay", {"check", "--port", "{port}", "--read", "--no-v42"}, nullptr, 1,
     {"Итог: Прибор не ответил на чтение файла 0: Ошибка чтения порта — " + kOnOff}, {}},
    {"WithoutReadNothingIsSent", {"check", "--port", "{port}"}, nullptr, 0, {"Итог: всё в порядке"}, {}},
    {"StandInLibrary", {"check", "--port", "d2xx:{standin}", "--read"}, "1", 0,
     {"Устройства FTDI в библиотеке: «FT232R USB UART», серийный номер 10000001 — в порядке",
      "Итог: всё в порядке: прибор отвечает"},
     {}},
    {"PortNotThere", {"check", "--port", "/dev/ttyORK9"}, nullptr, 1, {"Итог: " + kMissing}, {}},
    {"ReadSaysWhyThePortDidNotOpen", {"read", "--file", "0", "--port", "/dev/ttyORK9"}, nullptr, 1, {},
     {"Ошибка открытия порта!", "ork-cli: " + kMissing}},
    {"ReadSaysTheLibraryIsMissing", {"read", "--port", "d2xx:/nowhere/libftd2xx.so"}, nullptr, 1, {},
     {"Ошибка определения подключённых устройств",
      "ork-cli: Библиотека FTDI /nowhere/libftd2xx.so не установлена — установите драйвер FTDI D2XX (библиотеку с "
      "сайта ftdichip.com) или выберите подключение через порт (в ork-cli: --port serial)"}},
    {"ReadSaysNothingIsAttached", {"dump", "--port", "d2xx:{standin}", "-o", "-"}, "0", 1, {},
     {"Не найдено ни одного подключённого прибора",
      "ork-cli: Прибор не подключён: библиотека FTDI не видит ни одного устройства — проверьте кабель, включите прибор "
      "и подождите несколько секунд"}},
    {"NoV42WithoutRead", {"check", "--no-v42"}, nullptr, 2, {}, {"ork-cli check: --no-v42 is for --read"}},
};

class CheckCommand : public ::testing::TestWithParam<Case> {};

TEST_P(CheckCommand, SaysTheCause) {
    const Case& c = GetParam();
    // Lives to the end of the test body, so the pseudo-terminal is still there while the command
    // runs. Rows that never name {port} start it as well.
    BackgroundProcess sim({kSim, kDemoImage});
    const std::string device = sim.FirstLine();
    ASSERT_FALSE(device.empty());
    auto replaced = [&](std::string text) {
        for (const auto& [from, to] : {std::pair<std::string, std::string>{"{port}", device}, {"{standin}", kStandIn}}) {
            // The search begins again at the start after each replacement, so a replacement must
            // not contain its own placeholder or the loop would not end.
            for (std::size_t at; (at = text.find(from)) != std::string::npos;) text.replace(at, from.size(), to);
        }
        return text;
    };
    std::vector<std::string> argv{kCli};
    for (const std::string& arg : c.args) argv.push_back(replaced(arg));
    if (c.standInDevices != nullptr) setenv("ORK_STANDIN_DEVICES", c.standInDevices, 1);
    const ProcessResult result = RunProcess(argv);
    unsetenv("ORK_STANDIN_DEVICES");

    EXPECT_EQ(result.status, c.status) << result.out << result.err;
    for (const std::string& line : c.out) EXPECT_TRUE(HasLine(result.out, replaced(line))) << replaced(line) << "\n" << result.out;
    for (const std::string& line : c.err) EXPECT_TRUE(HasLine(result.err, replaced(line))) << replaced(line) << "\n" << result.err;
}

INSTANTIATE_TEST_SUITE_P(Cases, CheckCommand, ::testing::ValuesIn(kCases),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// Without --port the check takes the connection the window would: the settings file's.
TEST(CheckCommandSettings, TakesTheConnectionOfTheSettingsFile) {
    TemporaryFolder config;
    std::filesystem::create_directories(config.path() + "/ork");
    // The unnamed stream closes at the end of the statement, so the text is on disk before the
    // command starts.
    std::ofstream(config.path() + "/ork/ork.ini") << "[Link]\r\nPort=demo\r\n";
    setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);
    const ProcessResult fromSettings = RunProcess({kCli, "check", "--read"});
    // Opening the file again empties it: the [Link] section is gone, and the demo connection can
    // now come from the command line alone.
    std::ofstream(config.path() + "/ork/ork.ini") << "[Settings]\r\nMUseIni=1\r\n";
    const ProcessResult byDefault = RunProcess({kCli, "check", "--port", "demo"});
    unsetenv("XDG_CONFIG_HOME");

    EXPECT_EQ(fromSettings.status, 0) << fromSettings.out << fromSettings.err;
    EXPECT_TRUE(HasLine(fromSettings.out, "Подключение «Демонстрационный прибор» (из ork.ini): встроенный демонстрационный прибор; настоящий "
                                          "прибор не используется — в порядке"))
        << fromSettings.out;
    EXPECT_TRUE(HasLine(byDefault.out, "Подключение «Демонстрационный прибор» (из командной строки): встроенный демонстрационный прибор; "
                                       "настоящий прибор не используется — в порядке"))
        << byDefault.out;
}

}  // namespace
}  // namespace ork::testing
