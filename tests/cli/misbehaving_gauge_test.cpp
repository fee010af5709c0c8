// A gauge that misbehaves on the wire, met through the serial port: stray bytes around its
// answer, the answer twice, cut short, or a gauge that dies half-way. Whatever it sends is
// kept; nothing is shown under the wrong file; an erase is sent only once what the gauge
// held is kept.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "tests/support/process.h"
#include "tests/support/temp_folder.h"

namespace ork::testing {
namespace {

const std::string kCli = ORK_CLI_PATH;
const std::string kSim = ORK_GAUGE_SIM_PATH;
const std::string kDemoImage = ORK_DEMO_IMAGE;

using Lines = std::vector<std::string>;

Lines SplitLines(const std::string& text) {
    Lines lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::string Unexpected(int count) {
    return "Вместе с ответом прибора пришли лишние байты (" + std::to_string(count) + "): данные могут быть сдвинуты, проверьте их";
}
std::string KeptIncomplete(int count) {
    return "Принятые байты (" + std::to_string(count) + ") сохранены в архиве как неполное чтение";
}
const std::string kReadError = "Ошибка чтения порта";
const std::string kMayHaveErased =
    "Прибор мог уже стереть свою память; данные, прочитанные перед стиранием, сохранены в архиве";
const std::string kNotErased = "Данные не прочитаны, поэтому прибор не стёрт";
const std::string kWithheld =
    "Прибор не стёрт: с данными пришли лишние байты, они могут быть сдвинуты — проверьте кабель и прочитайте снова";
const std::string kAnsweredTwice =
    "Прибор ответил дважды: он старше v4.2, снимите отметку «Прибор v.4.2 и новее» в меню «Настройки»";

enum class Command { ReadFile3, ReadAll, EraseAll, EraseAllEvenIfNotKept };

struct Case {
    const char* name;
    Lines sim;  // the simulator's misbehaviour
    Command command;
    int status;
    Lines redLines;  // on stderr, in order
    // The image whose report stdout shows (from the demo memory), or none.
    std::string (*shown)(const std::string& demo);
    Lines archive;  // a piece of each line of `history list`, oldest first
    bool erased;
};

std::string AllFiles(const std::string& demo) { return demo; }
std::string File3(const std::string& demo) { return demo.substr(3 * 256, 256); }
std::string ShiftedByTen(const std::string& demo) { return std::string(10, '\x5A') + demo.substr(0, 2550); }

const Case kCases[] = {
    // Stray bytes after a whole answer: shown as it arrived, said, kept with them.
    {"one stray byte after all files", {"--trailing", "1"}, Command::ReadAll, 3, {Unexpected(1)}, AllFiles,
     {"files 0-9  read   0:12 1:20 2:6 3:10 4:0 5:100 6:0 7:3 8:100 9:15  +1 unexpected bytes"}, false},
    {"256 stray bytes after one file", {"--trailing", "256"}, Command::ReadFile3, 3, {Unexpected(256)}, File3,
     {"file 3  read   3:10  +256 unexpected bytes"}, false},
    {"300 stray bytes after all files", {"--trailing", "300"}, Command::ReadAll, 3, {Unexpected(300)}, AllFiles,
     {"files 0-9  read   0:12 1:20 2:6 3:10 4:0 5:100 6:0 7:3 8:100 9:15  +300 unexpected bytes"}, false},
    {"the answer repeated", {"--repeat"}, Command::ReadAll, 3, {Unexpected(2560)}, AllFiles,
     {"files 0-9  read   0:12 1:20 2:6 3:10 4:0 5:100 6:0 7:3 8:100 9:15  +2560 unexpected bytes"}, false},
    // Noise before the answer shifts it: what arrived first is shown, and said to be shifted.
    {"ten noise bytes before the answer", {"--noise-before", "10"}, Command::ReadAll, 3, {Unexpected(10)}, ShiftedByTen,
     {"+10 unexpected bytes"}, false},
    // The one double answer there is: an older gauge with the switch on.
    {"an older gauge answering twice", {"--no-v42"}, Command::ReadAll, 0, {kAnsweredTwice}, AllFiles,
     {"files 0-9  read   0:12 1:20 2:6 3:10 4:0 5:100 6:0 7:3 8:100 9:15  serial:"}, false},
    {"stray bytes after an erase's answer", {"--trailing", "1", "--only-erase"}, Command::EraseAll, 3, {Unexpected(1)},
     AllFiles, {"files 0-9  read   0:12", "files 0-9  erase  0:12"}, true},
    // A read that may be shifted is no ground for an erase, whatever the operator allows.
    {"noise before the answer of the read before an erase", {"--noise-before", "10"}, Command::EraseAll, 1,
     {Unexpected(10), kWithheld}, ShiftedByTen, {"files 0-9  read   0:"}, false},
    {"a stray byte after the read before an erase", {"--trailing", "1"}, Command::EraseAllEvenIfNotKept, 1,
     {Unexpected(1), kWithheld}, AllFiles, {"files 0-9  read   0:12 1:20 2:6 3:10 4:0 5:100 6:0 7:3 8:100 9:15  +1 unexpected bytes"},
     false},
    {"an older gauge's double answer before an erase", {"--no-v42"}, Command::EraseAll, 0, {kAnsweredTwice}, AllFiles,
     {"files 0-9  read   0:12", "files 0-9  erase  0:12"}, true},
    // An answer that breaks keeps what arrived, marked incomplete, and shows nothing.
    {"one file cut short", {"--cut", "100"}, Command::ReadFile3, 1, {kReadError, KeptIncomplete(100)}, nullptr,
     {"file 3  read   3:-  incomplete (100 of 256 bytes)"}, false},
    {"all files cut short", {"--cut", "1000"}, Command::ReadAll, 1, {kReadError, KeptIncomplete(1000)}, nullptr,
     {"files 0-9  read   0:12 1:20 2:6 3:- 4:- 5:- 6:- 7:- 8:- 9:-  incomplete (1000 of 2560 bytes)"}, false},
    // An erase whose read breaks is never sent; one whose own answer breaks has the read.
    {"a gauge that dies before an erase", {"--die-after", "1000"}, Command::EraseAll, 1,
     {kReadError, KeptIncomplete(1000), kNotErased}, nullptr, {"files 0-9  read   0:12 1:20 2:6 3:- 4:- 5:- 6:- 7:- 8:- 9:-  incomplete (1000 of 2560 bytes)"}, false},
    {"an erase's answer cut short", {"--cut", "1000", "--only-erase"}, Command::EraseAll, 1,
     {kReadError, KeptIncomplete(1000), kMayHaveErased}, nullptr,
     {"files 0-9  read   0:12 1:20 2:6 3:10 4:0 5:100 6:0 7:3 8:100 9:15  serial:",
      "files 0-9  erase  0:12 1:20 2:6 3:- 4:- 5:- 6:- 7:- 8:- 9:-  incomplete (1000 of 2560 bytes)"},
     true},
    {"a gauge that dies during an erase's answer", {"--die-after", "1000", "--only-erase"}, Command::EraseAll, 1,
     {kReadError, KeptIncomplete(1000), kMayHaveErased}, nullptr,
     {"files 0-9  read   0:12 1:20 2:6 3:10 4:0 5:100 6:0 7:3 8:100 9:15  serial:", "incomplete (1000 of 2560 bytes)"},
     true},
};

TEST(MisbehavingGauge, WhatItSendsIsKeptAndNothingIsShownUnderTheWrongFile) {
    const std::string demo = ReadWholeFile(kDemoImage);
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        TemporaryFolder folder;
        ASSERT_EQ(setenv("XDG_DATA_HOME", folder.path().c_str(), 1), 0);
        Lines simArgs = {kSim, "--memory-out", folder.File("memory.img")};
        simArgs.insert(simArgs.end(), c.sim.begin(), c.sim.end());
        BackgroundProcess sim(simArgs);
        const std::string port = "serial:" + sim.FirstLine();
        ASSERT_NE(port, "serial:");

        Lines argv = {kCli};
        switch (c.command) {
            case Command::ReadFile3: argv.insert(argv.end(), {"read", "--file", "3"}); break;
            case Command::ReadAll: argv.insert(argv.end(), {"read", "--all"}); break;
            case Command::EraseAll: argv.insert(argv.end(), {"erase", "--all", "--yes"}); break;
            case Command::EraseAllEvenIfNotKept: argv.insert(argv.end(), {"erase", "--all", "--yes", "--even-if-not-kept"}); break;
        }
        const bool erase = c.command == Command::EraseAll || c.command == Command::EraseAllEvenIfNotKept;
        argv.insert(argv.end(), {"--port", port});
        if (!erase) argv.insert(argv.end(), {"--date", "d"});
        const ProcessResult r = RunProcess(argv);
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_EQ(SplitLines(r.err), c.redLines);
        if (c.shown != nullptr) {
            const std::string image = folder.Write("shown.img", c.shown(demo));
            Lines decode = {kCli, "decode", image};
            if (c.command == Command::ReadFile3) decode.insert(decode.end(), {"--file", "3"});
            if (!erase) decode.insert(decode.end(), {"--date", "d"});
            const ProcessResult expected = RunProcess(decode);
            if (erase) {
                // Its date line is the clock's: compare the files' sections.
                EXPECT_EQ(r.out.substr(0, r.out.find("Дата")), expected.out.substr(0, expected.out.find("Дата")));
            } else {
                EXPECT_EQ(r.out, expected.out);
            }
        } else {
            EXPECT_EQ(r.out, "");
        }

        const Lines list = SplitLines(RunProcess({kCli, "history", "list"}).out);
        ASSERT_EQ(list.size(), c.archive.size()) << RunProcess({kCli, "history", "list"}).out;
        for (std::size_t i = 0; i < list.size(); ++i) {
            EXPECT_NE(list[i].find(c.archive[i]), std::string::npos) << list[i];
        }
        const std::string memory = ReadWholeFile(folder.File("memory.img"));
        ASSERT_EQ(memory.size(), 2560u);
        EXPECT_EQ(memory[0] == '\xFF', c.erased) << "whether the gauge erased its memory";
    }
    unsetenv("XDG_DATA_HOME");
}

// The archive holds every byte as it came, and a broken exchange's whole files can be shown.
TEST(MisbehavingGauge, TheArchiveHoldsTheWholeStreamAndShowsWhatArrivedWhole) {
    const std::string demo = ReadWholeFile(kDemoImage);
    TemporaryFolder folder;
    ASSERT_EQ(setenv("XDG_DATA_HOME", folder.path().c_str(), 1), 0);
    {
        BackgroundProcess sim({kSim, "--noise-before", "10", "--trailing", "5"});
        const std::string port = "serial:" + sim.FirstLine();
        EXPECT_EQ(RunProcess({kCli, "read", "--all", "--port", port}).status, 3);
    }
    {
        BackgroundProcess sim({kSim, "--cut", "1000"});
        const std::string port = "serial:" + sim.FirstLine();
        EXPECT_EQ(RunProcess({kCli, "read", "--all", "--port", port}).status, 1);
    }
    const std::string archive = folder.path() + "/ork";
    std::string kept;
    for (const auto& entry : std::filesystem::directory_iterator(archive)) kept += ReadWholeFile(entry.path().string());
    EXPECT_NE(kept.find(std::string(10, '\x5A') + demo + std::string(5, '\x5A') + "\nend\n"), std::string::npos)
        << "noise, answer and trailing bytes, in the order they came";
    EXPECT_NE(kept.find(demo.substr(0, 1000) + "\nend\n"), std::string::npos);

    // Support recovers the true data from every byte that came, which --raw writes.
    const ProcessResult raw = RunProcess({kCli, "history", "dump", "1", "-o", "-", "--raw"});
    EXPECT_EQ(raw.status, 0);
    EXPECT_EQ(raw.out, std::string(10, '\x5A') + demo + std::string(5, '\x5A'));
    const ProcessResult plain = RunProcess({kCli, "history", "dump", "1", "-o", "-"});
    EXPECT_EQ(plain.out, std::string(10, '\x5A') + demo.substr(0, 2550)) << "the image as the report shows it";

    const ProcessResult shown = RunProcess({kCli, "history", "show", "2"});
    EXPECT_EQ(shown.status, 0) << shown.err;
    EXPECT_EQ(shown.err, "ork-cli history: the exchange broke after 1000 of 2560 bytes: files 0-2 arrived whole, files 3-9 did not\n");
    EXPECT_NE(shown.out.find(" Номер файла памяти : 2"), std::string::npos);
    EXPECT_EQ(shown.out.find(" Номер файла памяти : 3"), std::string::npos);

    // Every other way out of the archive says the same of what it gives.
    const std::string shifted = "15 unexpected bytes came with the answer: the data may be shifted\n";
    const std::string broken = "the exchange broke after 1000 of 2560 bytes: files 0-2 arrived whole, files 3-9 did not\n";
    const std::string pdf = folder.File("kept.pdf");
    const struct {
        std::vector<std::string> args;
        std::string err;
    } ways[] = {
        {{"history", "show", "1"}, "ork-cli history: " + shifted},
        {{"history", "dump", "1", "-o", "-"}, "ork-cli history: " + shifted},
        {{"history", "dump", "2", "-o", "-"}, "ork-cli history: " + broken},
        {{"history", "export", "2", "--csv", "-"}, "ork-cli history: " + broken},
        {{"history", "export", "--all", "--csv", "-"}, "ork-cli history: read 1: " + shifted + "ork-cli history: read 2: " + broken},
        {{"history", "print", "2", "--pdf", pdf}, "ork-cli history print: " + broken},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.args[1]);
        std::vector<std::string> argv = {kCli};
        argv.insert(argv.end(), way.args.begin(), way.args.end());
        const ProcessResult r = RunProcess(argv);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, way.err);
    }
    unsetenv("XDG_DATA_HOME");
}

// A line that hums after the answer (a stray byte every 2 ms, for ever) ends the read within
// its listening limit: before, it held the read until the hum stopped or 64 KiB had come.
TEST(MisbehavingGauge, AHummingLineEndsTheReadWithinItsLimit) {
    const std::string demo = ReadWholeFile(kDemoImage);
    TemporaryFolder folder;
    ASSERT_EQ(setenv("XDG_DATA_HOME", folder.path().c_str(), 1), 0);
    BackgroundProcess sim({kSim, "--hum", "2"});
    const std::string port = "serial:" + sim.FirstLine();
    ASSERT_NE(port, "serial:");
    for (const char* file : {"2", "5"}) {  // the second read meets the hum from the start
        SCOPED_TRACE(file);
        const ProcessResult r = RunProcess({kCli, "read", "--file", file, "--port", port, "--date", "d"});
        const std::string image = folder.Write("file.img", demo.substr(std::stoul(file) * 256, 256));
        const ProcessResult expected = RunProcess({kCli, "decode", image, "--file", file, "--date", "d"});
        // Noise before the answer shifts it: the second read, started while the line hums,
        // may meet some (the port is cleared at its opening, the line hums on).
        const std::string prefix = "Вместе с ответом прибора пришли лишние байты (";
        ASSERT_EQ(r.err.rfind(prefix, 0), 0u) << r.err;
        const std::size_t heard = std::stoul(r.err.substr(prefix.size()));
        EXPECT_GT(heard, 0u);
        // 100 ms of a byte every 2 ms is 50; a loaded machine may deliver a few late.
        EXPECT_LT(heard, 200u) << "the listening ended";
        EXPECT_EQ(r.status, 3);
        if (std::string(file) == "2") {
            EXPECT_EQ(r.out, expected.out);
        }
    }
    unsetenv("XDG_DATA_HOME");
}

}  // namespace
}  // namespace ork::testing
