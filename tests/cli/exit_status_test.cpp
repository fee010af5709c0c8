// What ork-cli's exit status says of each command's outcome, for scripts that act on it: a
// report that did not reach its reader is a failure, whatever else went well.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

#include "tests/support/process.h"
#include "tests/support/temp_folder.h"

namespace ork::testing {
namespace {

const std::string kCli = ORK_CLI_PATH;
const std::string kSim = ORK_GAUGE_SIM_PATH;
const std::string kDemoImage = ORK_DEMO_IMAGE;

// What the gauge and the computer do; each column of the table below.
enum class Situation { Clean, StrayBytes, DoubleAnswer, Broken, NotKept, BadArguments };

const std::map<Situation, std::vector<std::string>> kSimulator = {
    {Situation::Clean, {}},
    {Situation::StrayBytes, {"--trailing", "1"}},
    {Situation::DoubleAnswer, {"--no-v42"}},  // an older gauge, our switch on
    {Situation::Broken, {"--cut", "100"}},
    {Situation::NotKept, {}},
    {Situation::BadArguments, {}},
};
const Situation kSituations[] = {Situation::Clean,  Situation::StrayBytes, Situation::DoubleAnswer,
                                 Situation::Broken, Situation::NotKept,    Situation::BadArguments};
constexpr int kNotTried = -1;

class ExitStatus : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(setenv("XDG_DATA_HOME", data_.path().c_str(), 1), 0);
        ASSERT_EQ(RunProcess({kCli, "read", "--demo", "--file", "1"}).status, 0);
    }
    void TearDown() override { unsetenv("XDG_DATA_HOME"); }

    TemporaryFolder data_;
};

// Every command's exit status in every situation: 0 done, 1 failed (an erase withheld), 2
// bad arguments, 3 done but the data may be shifted; and whether the gauge was erased.
TEST_F(ExitStatus, EachCommandInEachSituation) {
    const struct {
        const char* name;
        std::vector<std::string> args;  // {port} and {file} are replaced
        std::map<Situation, int> status;
        bool erases = false;            // in the clean situation and with a double answer
    } commands[] = {
        {"read", {"read", "--all", "--port", "{port}"},
         {{Situation::Clean, 0}, {Situation::StrayBytes, 3}, {Situation::DoubleAnswer, 0}, {Situation::Broken, 1},
          {Situation::NotKept, 0}, {Situation::BadArguments, 2}}},
        {"erase", {"erase", "--all", "--yes", "--port", "{port}"},
         {{Situation::Clean, 0}, {Situation::StrayBytes, 1}, {Situation::DoubleAnswer, 0}, {Situation::Broken, 1},
          {Situation::NotKept, 1}, {Situation::BadArguments, 2}},
         true},
        {"erase without --yes", {"erase", "--all", "--port", "{port}"},
         {{Situation::Clean, 2}, {Situation::NotKept, 2}}},
        {"dump", {"dump", "--all", "--port", "{port}", "-o", "{file}"},
         {{Situation::Clean, 0}, {Situation::StrayBytes, 3}, {Situation::DoubleAnswer, 0}, {Situation::Broken, 1},
          {Situation::NotKept, 0}, {Situation::BadArguments, 2}}},
        {"check", {"check", "--port", "{port}", "--read"},
         {{Situation::Clean, 0}, {Situation::Broken, 1}, {Situation::NotKept, 0}, {Situation::BadArguments, 2}}},
#ifdef ORK_PATH
        {"print", {"print", "--port", "{port}", "--pdf", "{file}"},
         {{Situation::Clean, 0}, {Situation::StrayBytes, 3}, {Situation::DoubleAnswer, 0}, {Situation::Broken, 1},
          {Situation::NotKept, 0}, {Situation::BadArguments, 2}}},
#endif
        {"decode", {"decode", kDemoImage}, {{Situation::Clean, 0}, {Situation::NotKept, 0}, {Situation::BadArguments, 2}}},
        {"decode of no image", {"decode", "{file}"}, {{Situation::Clean, 2}}},
        {"history show", {"history", "show", "1"}, {{Situation::Clean, 0}, {Situation::BadArguments, 2}}},
        {"history show of no read", {"history", "show", "99"}, {{Situation::Clean, 2}}},
    };
    for (const auto& c : commands) {
        for (const Situation situation : kSituations) {
            const auto expected = c.status.find(situation);
            if (expected == c.status.end()) continue;
            SCOPED_TRACE(std::string(c.name) + ", situation " + std::to_string(static_cast<int>(situation)));
            TemporaryFolder folder;
            std::vector<std::string> sim = {kSim, "--memory-out", folder.File("memory.img")};
            sim.insert(sim.end(), kSimulator.at(situation).begin(), kSimulator.at(situation).end());
            BackgroundProcess gauge(sim);
            const std::string port = "serial:" + gauge.FirstLine();
            ASSERT_NE(port, "serial:");
            std::vector<std::string> argv = {kCli};
            for (std::string arg : c.args) {
                if (arg == "{port}") arg = port;
                if (arg == "{file}") arg = folder.Write("file", "");
                argv.push_back(arg);
            }
            if (situation == Situation::BadArguments) argv.push_back("--bogus");
            // No archive to keep in: the data folder is a file.
            if (situation == Situation::NotKept) {
                ASSERT_EQ(setenv("XDG_DATA_HOME", folder.Write("taken", "").c_str(), 1), 0);
            }
            const ProcessResult r = RunProcess(argv);
            ASSERT_EQ(setenv("XDG_DATA_HOME", data_.path().c_str(), 1), 0);
            EXPECT_EQ(r.status, expected->second) << r.err;
            const std::string memory = ReadWholeFile(folder.File("memory.img"));
            const bool erased = !memory.empty() && memory[0] == '\xFF';
            const bool shouldErase = c.erases && (situation == Situation::Clean || situation == Situation::DoubleAnswer);
            EXPECT_EQ(erased, shouldErase) << "whether the gauge erased its memory";
        }
    }
}

// A full disk or a reader that went away: the command says so on stderr and ends with 1; a
// read or an erase adds that the read is kept, so that nothing the gauge sent is lost.
TEST_F(ExitStatus, AReportThatCannotBeWrittenToStandardOutputFailsTheCommand) {
    const std::string lost = "standard output could not be written";
    const std::string keptRead = "the read is kept in the archive: ork-cli history list";
    const struct {
        const char* name;
        std::vector<std::string> args;
        std::string says;
    } commands[] = {
        {"read", {"read", "--demo"}, keptRead},
        {"erase", {"erase", "--all", "--yes", "--demo"}, keptRead},
        {"decode", {"decode", kDemoImage}, lost},
        {"history list", {"history", "list"}, lost},
        {"history show", {"history", "show", "1"}, lost},
        {"history dump", {"history", "dump", "1", "-o", "-"}, lost},
        {"history export", {"history", "export", "1", "--csv", "-"}, lost},
        {"check", {"check", "--demo"}, lost},
        {"help", {"--help"}, lost},
    };
    for (const BrokenOutput output : {BrokenOutput::FullDisk, BrokenOutput::ClosedPipe}) {
        for (const auto& c : commands) {
            SCOPED_TRACE(std::string(c.name) + (output == BrokenOutput::FullDisk ? ", full disk" : ", closed pipe"));
            std::vector<std::string> argv = {kCli};
            argv.insert(argv.end(), c.args.begin(), c.args.end());
            const ProcessResult r = RunProcessWithBrokenOutput(argv, output);
            EXPECT_EQ(r.status, 1) << r.err;
            EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
            EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line: " << r.err;
        }
    }
}

}  // namespace
}  // namespace ork::testing
