// What ork-cli's exit status says of each command's outcome, for scripts that act on it: a
// report that did not reach its reader is a failure, whatever else went well.
#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/support/process.h"
#include "tests/support/temp_folder.h"

namespace ork::testing {
namespace {

const std::string kCli = ORK_CLI_PATH;
const std::string kDemoImage = ORK_DEMO_IMAGE;

class ExitStatus : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(setenv("XDG_DATA_HOME", data_.path().c_str(), 1), 0);
        ASSERT_EQ(RunProcess({kCli, "read", "--demo", "--file", "1"}).status, 0);
    }
    void TearDown() override { unsetenv("XDG_DATA_HOME"); }

    TemporaryFolder data_;
};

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
