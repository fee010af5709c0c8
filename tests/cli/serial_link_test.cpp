// The serial link end to end: ork-cli on one side of a pseudo-terminal, ork-gauge-sim on the
// other, as a gauge on a USB bridge would be.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "tests/support/process.h"
#include "tests/support/temp_folder.h"

namespace ork::testing {
namespace {

const std::string kCli = ORK_CLI_PATH;
const std::string kSim = ORK_GAUGE_SIM_PATH;
const std::string kDemoImage = ORK_DEMO_IMAGE;

class SerialLink : public ::testing::Test {
protected:
    void Start(std::vector<std::string> simArguments = {}) {
        simArguments.insert(simArguments.begin(), kSim);
        sim_.emplace(simArguments);
        device_ = sim_->FirstLine();
        ASSERT_FALSE(device_.empty()) << "ork-gauge-sim printed no device";
    }
    std::string Port() const { return "serial:" + device_; }

    std::optional<BackgroundProcess> sim_;
    std::string device_;
};

TEST_F(SerialLink, ReadAllGivesTheReportThatDecodeGivesOfTheSameImage) {
    Start();
    const ProcessResult read = RunProcess({kCli, "read", "--all", "--port", Port(), "--date", "d", "--operator", "О"});
    ASSERT_EQ(read.status, 0) << read.err;
    const ProcessResult decoded = RunProcess({kCli, "decode", kDemoImage, "--date", "d", "--operator", "О"});
    ASSERT_EQ(decoded.status, 0) << decoded.err;
    EXPECT_EQ(read.out, decoded.out);
}

// Bytes the gauge sent while no program had the port open wait there; each exchange starts
// afresh, so they are not taken for the start of the answer.
TEST_F(SerialLink, StrayBytesWaitingInThePortAreNotTakenForTheAnswer) {
    Start({"--noise", "300"});
    const ProcessResult read = RunProcess({kCli, "read", "--all", "--port", Port(), "--date", "d"});
    ASSERT_EQ(read.status, 0) << read.err;
    EXPECT_EQ(read.err, "");
    EXPECT_EQ(read.out, RunProcess({kCli, "decode", kDemoImage, "--date", "d"}).out);
}

TEST_F(SerialLink, DumpThenEraseThenReadAgain) {
    Start({"--no-v42"});
    TemporaryFolder folder;
    const std::string image = folder.File("file8.img");
    const ProcessResult dump = RunProcess({kCli, "dump", "--file", "8", "--no-v42", "--port", Port(), "-o", image});
    ASSERT_EQ(dump.status, 0) << dump.err;
    const std::string demo = ReadWholeFile(kDemoImage);
    EXPECT_EQ(ReadWholeFile(image), demo.substr(8 * 256, 256));

    const ProcessResult refused = RunProcess({kCli, "erase", "--file", "8", "--no-v42", "--port", Port()});
    EXPECT_EQ(refused.status, 2) << "no erase without --yes";
    const ProcessResult erase = RunProcess({kCli, "erase", "--file", "8", "--no-v42", "--port", Port(), "--yes"});
    ASSERT_EQ(erase.status, 0) << erase.err;
    EXPECT_NE(erase.out.find(" Количество сохранённых результатов измерений: 100"), std::string::npos)
        << "the erase answer shows the memory before erasing";

    const ProcessResult again = RunProcess({kCli, "read", "--file", "8", "--no-v42", "--port", Port(), "--date", "d"});
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_NE(again.out.find(" Выбранный файл памяти не содержит данных."), std::string::npos);
}

// A gauge older than v4.2 with the switch on: it answers the zero byte with file 0 before it
// answers the request. What is shown, erased and dumped is what was asked for, and the
// switch is said not to fit.
TEST_F(SerialLink, AnOlderGaugeWithTheSwitchOnAnswersTwice) {
    Start({"--no-v42", "--pace"});
    const std::string demo = ReadWholeFile(kDemoImage);
    const std::string warning = "Прибор ответил дважды: он старше v4.2, снимите отметку «Прибор v.4.2 и новее» в меню «Настройки»\n";
    TemporaryFolder folder;
    const std::string file3 = folder.Write("file3.img", demo.substr(3 * 256, 256));

    const ProcessResult all = RunProcess({kCli, "dump", "--all", "--port", Port(), "-o", folder.File("all.img")});
    ASSERT_EQ(all.status, 0) << all.err;
    EXPECT_EQ(all.err, warning);
    EXPECT_EQ(ReadWholeFile(folder.File("all.img")), demo);

    const ProcessResult read = RunProcess({kCli, "read", "--file", "3", "--port", Port(), "--date", "d"});
    ASSERT_EQ(read.status, 0) << read.err;
    EXPECT_EQ(read.err, warning);
    EXPECT_EQ(read.out, RunProcess({kCli, "decode", file3, "--file", "3", "--date", "d"}).out);

    const ProcessResult erase = RunProcess({kCli, "erase", "--file", "3", "--port", Port(), "--yes"});
    ASSERT_EQ(erase.status, 0) << erase.err;
    EXPECT_NE(erase.out.find(" Номер файла памяти : 3"), std::string::npos);
    const ProcessResult after = RunProcess({kCli, "dump", "--all", "--no-v42", "--port", Port(), "-o", folder.File("after.img")});
    ASSERT_EQ(after.status, 0) << after.err;
    EXPECT_EQ(after.err, "") << "with the switch off the gauge answers once";
    const std::string erased = ReadWholeFile(folder.File("after.img"));
    EXPECT_EQ(static_cast<unsigned char>(erased[3 * 256]), 0xFF) << "file 3 erased";
    EXPECT_EQ(erased.substr(0, 256), demo.substr(0, 256)) << "file 0 untouched";
}

// An erase keeps what the gauge held before it erased: the archive gives the image back,
// shows the report the erase showed, and passes over a read that was half written.
TEST_F(SerialLink, AnEraseOfAllFilesIsKeptInTheArchive) {
    TemporaryFolder data;
    ASSERT_EQ(setenv("XDG_DATA_HOME", data.path().c_str(), 1), 0);
    Start();
    const ProcessResult erase = RunProcess({kCli, "erase", "--all", "--port", Port(), "--yes"});
    ASSERT_EQ(erase.status, 0) << erase.err;
    EXPECT_EQ(erase.err, "");
    data.Write("ork/29991231-235959-001.orkread", "ork read 1\ntime=2999 12 31 23 59 59\n");  // a crash while writing

    // The read made before the erase, and the erase's own answer.
    const ProcessResult list = RunProcess({kCli, "history", "list"});
    ASSERT_EQ(list.status, 0) << list.err;
    EXPECT_EQ(std::count(list.out.begin(), list.out.end(), '\n'), 2) << list.out;
    EXPECT_NE(list.out.find("\n2  "), std::string::npos) << list.out;
    EXPECT_NE(list.out.find("files 0-9  read   0:12 1:20 2:6 3:10 4:0 5:100"), std::string::npos) << list.out;
    EXPECT_NE(list.out.find("files 0-9  erase  0:12 1:20 2:6 3:10 4:0 5:100"), std::string::npos) << list.out;

    ASSERT_EQ(RunProcess({kCli, "history", "dump", "1", "-o", data.File("kept.img")}).status, 0);
    EXPECT_EQ(ReadWholeFile(data.File("kept.img")), ReadWholeFile(kDemoImage)) << "the memory before the erase";
    EXPECT_EQ(RunProcess({kCli, "history", "show", "2"}).out, erase.out);

    // The table of a kept read is the table of its image, each row dated by its read.
    ASSERT_EQ(RunProcess({kCli, "history", "export", "1", "--csv", data.File("kept.csv")}).status, 0);
    const ProcessResult table = RunProcess({kCli, "decode", data.File("kept.img"), "--csv"});
    const std::string kept = ReadWholeFile(data.File("kept.csv"));
    EXPECT_EQ(std::count(kept.begin(), kept.end(), '\n'), std::count(table.out.begin(), table.out.end(), '\n'));
    // Past each row's date (its read's moment, or the decode's), the two tables are the same.
    const auto afterTheDates = [](const std::string& csv) {
        std::string rest;
        for (std::size_t at = csv.find('\n') + 1; at < csv.size();) {
            const std::size_t end = csv.find('\n', at);
            rest += csv.substr(csv.find(';', at), end + 1 - csv.find(';', at));
            at = end + 1;
        }
        return rest;
    };
    EXPECT_EQ(afterTheDates(kept), afterTheDates(table.out));
    EXPECT_NE(kept.find(";;;;9;15;"), std::string::npos) << "file 9's last result";
    EXPECT_EQ(table.out.rfind("\xEF\xBB\xBF\u0414\u0430\u0442\u0430 \u0438 \u0432\u0440\u0435\u043c\u044f;", 0), 0u);

    EXPECT_EQ(RunProcess({kCli, "history", "show", "3"}).status, 2);
    ASSERT_EQ(RunProcess({kCli, "history", "prune", "--keep", "0"}).status, 0);
    EXPECT_EQ(RunProcess({kCli, "history", "list"}).out, "");
}

TEST(ReadArchiveFromTheCommandLine, AReadThatCannotBeKeptGoesOnAndSaysSo) {
    TemporaryFolder data;
    data.Write("taken", "a file where the data folder should be");
    ASSERT_EQ(setenv("XDG_DATA_HOME", data.File("taken").c_str(), 1), 0);
    const ProcessResult read = RunProcess({kCli, "read", "--demo", "--date", "d"});
    EXPECT_EQ(read.status, 0);
    EXPECT_EQ(read.out, RunProcess({kCli, "decode", kDemoImage, "--date", "d"}).out);
    EXPECT_EQ(read.err.rfind("Чтение не сохранено в архиве: ", 0), 0u) << read.err;
}

TEST_F(SerialLink, AGaugeThatNeverAnswersEndsInAReadError) {
    Start();  // a v4.2 gauge: without the leading zero it never answers
    const ProcessResult read = RunProcess({kCli, "read", "--file", "1", "--no-v42", "--port", Port()});
    EXPECT_EQ(read.status, 1);
    EXPECT_EQ(read.out, "");
    EXPECT_EQ(read.err, "Ошибка чтения порта\n");
}

TEST_F(SerialLink, APortWithoutAccessSaysHowToGetIt) {
    Start();
    std::vector<std::string> argv = {kCli, "read", "--port", Port()};
    if (geteuid() == 0) {
        // Root may open anything: the read runs as nobody, whom the pseudo-terminal refuses.
        if (access("/usr/bin/setpriv", X_OK) != 0) GTEST_SKIP() << "no setpriv to drop root with";
        argv.insert(argv.begin(), {"/usr/bin/setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups"});
    } else {
        ASSERT_EQ(chmod(device_.c_str(), 0), 0);
    }
    const ProcessResult r = RunProcess(argv);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err.rfind("Ошибка открытия порта!\nork-cli: Нет доступа к порту " + device_, 0), 0u) << r.err;
    // A pseudo-terminal belongs to a group no user is to join (root, tty), and no rule of ours
    // covers it: whether or not the package is installed, only an administrator can help.
    EXPECT_TRUE(r.err.ends_with("доступ к этому порту может дать только администратор компьютера; прибор подключается "
                                "через порт FTDI (подключение «Автоматически» находит его само)\n"))
        << r.err;
    EXPECT_EQ(r.err.find("usermod"), std::string::npos) << r.err;
}

// A port that another program holds is not a permission problem, whoever runs the program;
// the holder is named.
TEST_F(SerialLink, APortInUseSaysSo) {
    Start();  // a v4.2 gauge: a read without the leading zero waits for it in vain, port open
    BackgroundProcess holder({kCli, "read", "--file", "1", "--no-v42", "--port", Port()});
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));  // it has opened the port; it waits 2 s
    const ProcessResult r = RunProcess({kCli, "read", "--port", Port()});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err.rfind("Ошибка открытия порта!\nork-cli: Порт " + device_ + " открыт программой ork-cli (процесс ", 0), 0u)
        << r.err;
    EXPECT_TRUE(r.err.ends_with(") — закройте её и попробуйте ещё раз\n")) << r.err;
}

TEST(LinkFailures, MessagesOnStderrWithExitStatusOne) {
    const struct {
        std::vector<std::string> args;
        const char* says;
    } cases[] = {
        {{"read", "--port", "serial:/dev/ork-no-such-port"},
         "Ошибка открытия порта!\nork-cli: Порта /dev/ork-no-such-port нет в системе"},
        {{"read", "--port", "d2xx:/nonexistent/libftd2xx.so"},
         "Ошибка определения подключённых устройств\nork-cli: Библиотека FTDI /nonexistent/libftd2xx.so не установлена"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> argv = {kCli};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        const ProcessResult r = RunProcess(argv);
        EXPECT_EQ(r.status, 1) << c.says;
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err.rfind(c.says, 0), 0u) << r.err;
    }
}

TEST(DemoGauge, ReadPrintsTheDemoReportAndSavesAResultsFile) {
    const ProcessResult read = RunProcess({kCli, "read", "--demo", "--date", "d"});
    ASSERT_EQ(read.status, 0) << read.err;
    const ProcessResult decoded = RunProcess({kCli, "decode", kDemoImage, "--date", "d"});
    EXPECT_EQ(read.out, decoded.out);

    TemporaryFolder folder;
    const std::string results = folder.File("results.txt");
    ASSERT_EQ(RunProcess({kCli, "read", "--demo", "--date", "d", "-o", results}).status, 0);
    EXPECT_EQ(ReadWholeFile(results), RunProcess({kCli, "decode", kDemoImage, "--date", "d", "--encoding", "cp1251"}).out);
}

TEST(LinkArguments, AreCheckedBeforeAnythingIsSent) {
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"read", "--file", "3", "--all"},
             {"read", "--demo", "--port", "demo"},
             {"read", "--port", "usb"},
             {"erase", "--demo", "--yes"},
             {"dump", "--demo"},
             {"read", "stray"},
             {"read", "--demo", "-o", ""},
             {"read", "--demo", "-o", "/nonexistent-folder/results.txt"},
             {"dump", "--demo", "-o", "/nonexistent-folder/memory.img"},
             {"dump", "--demo", "-o", "/"},
         }) {
        std::vector<std::string> argv = {kCli};
        argv.insert(argv.end(), args.begin(), args.end());
        argv.push_back("--trace");
        const ProcessResult r = RunProcess(argv);
        EXPECT_EQ(r.status, 2) << args[0] << " " << args[1] << " " << args.back();
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err.find("trace:"), std::string::npos) << "nothing went to the gauge: " << r.err;
    }
}

// The results file could be made, but writing it fails after the read (here: a file size
// limit of one kilobyte on ork-cli alone, its standard output a pipe): the report is not
// lost, it goes to standard output.
TEST(DemoGauge, AResultsFileThatCannotBeWrittenLeavesTheReportOnStandardOutput) {
    TemporaryFolder folder;
    const std::string results = folder.File("results.txt");
    const ProcessResult r = RunProcess({"/bin/bash", "-c", "set -o pipefail; (trap '' XFSZ; ulimit -f 1; exec \"$0\" read --demo --date d -o \"$1\") | cat",
                                        kCli, results});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(results), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find(".tmp"), std::string::npos) << "the message names the operator's file: " << r.err;
    EXPECT_EQ(r.out, RunProcess({kCli, "decode", kDemoImage, "--date", "d"}).out);
    EXPECT_FALSE(std::filesystem::exists(results)) << "no partial file";
}

}  // namespace
}  // namespace ork::testing
