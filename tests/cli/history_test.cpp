// ork-cli history over an archive that holds more than whole reads: a damaged file, a forged
// field, a folder that refuses; it says what is wrong and never crashes.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>
#include <thread>

#include "tests/support/process.h"
#include "tests/support/temp_folder.h"

namespace ork::testing {
namespace {

const std::string kCli = ORK_CLI_PATH;

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// A data folder of its own for each test, with a few demo reads kept in it.
class History : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(setenv("XDG_DATA_HOME", data_.path().c_str(), 1), 0); }
    void TearDown() override { unsetenv("XDG_DATA_HOME"); }

    void KeepDemoReads(int count, const std::vector<std::string>& more = {}) {
        for (int i = 0; i < count; ++i) {
            std::vector<std::string> argv = {kCli, "read", "--demo", "--file", std::to_string(i)};
            argv.insert(argv.end(), more.begin(), more.end());
            ASSERT_EQ(RunProcess(argv).status, 0);
        }
    }
    std::string Archive() const { return data_.path() + "/ork"; }

    TemporaryFolder data_;
};

// One damaged file (a time of fewer parts, as a fuzzer found), a folder under a read's name:
// every history command goes on with the whole reads, and the list counts what it passed over.
TEST_F(History, DamagedFilesArePassedOverByEveryCommand) {
    KeepDemoReads(2);
    data_.Write("ork/20261213-100000Z-001.orkread", "ork read 1\ntime=2026 12\nfirst=0\nlast=0\nerase=0\nbytes=0\n\n\nend\n");
    ASSERT_EQ(mkdir((Archive() + "/20261213-100001Z-001.orkread").c_str(), 0700), 0);

    const ProcessResult list = RunProcess({kCli, "history", "list"});
    EXPECT_EQ(list.status, 0);
    EXPECT_EQ(SplitLines(list.out).size(), 2u) << list.out;
    EXPECT_EQ(list.err, "ork-cli history: passed over 2 file(s) in " + Archive() + " that are not whole reads\n");
    const std::vector<std::vector<std::string>> commands = {
        {"show", "2"}, {"dump", "1", "-o", data_.File("1.img")}, {"export", "1", "--csv", data_.File("1.csv")},
        {"prune", "--keep", "1"}};
    for (const auto& command : commands) {
        std::vector<std::string> argv = {kCli, "history"};
        argv.insert(argv.end(), command.begin(), command.end());
        const ProcessResult r = RunProcess(argv);
        EXPECT_EQ(r.status, 0) << command[0] << ": " << r.err;
    }
    EXPECT_EQ(SplitLines(RunProcess({kCli, "history", "list"}).out).size(), 1u);
}

// A line break in a field stays on its read's line.
TEST_F(History, AFieldCannotStartALineOfTheList) {
    KeepDemoReads(1);
    const std::string forged = "ork read 1\ntime=2026 12 13 10 00 05\nfirst=0\nlast=0\nerase=0\n"
                               "connection=demo\\n2  2026-12-13 10:00:05  file 0  read   0:12  forged\n"
                               "bytes=256\n\n" + std::string(256, '\xFF') + "\nend\n";
    data_.Write("ork/20261213-100000Z-002.orkread", forged);
    const ProcessResult list = RunProcess({kCli, "history", "list"});
    ASSERT_EQ(list.status, 0);
    EXPECT_EQ(SplitLines(list.out).size(), 2u) << list.out;
}

TEST_F(History, WhatIsWrongWithTheArchiveIsSaid) {
    const ProcessResult none = RunProcess({kCli, "history", "list"});
    EXPECT_EQ(none.status, 0);
    EXPECT_EQ(none.out, "");
    EXPECT_EQ(none.err, "ork-cli history: no read is kept yet (there is no " + Archive() + ")\n");

    data_.Write("ork", "a file where the archive should be");
    const ProcessResult file = RunProcess({kCli, "history", "list"});
    EXPECT_EQ(file.status, 1);
    EXPECT_EQ(file.err, "ork-cli history: " + Archive() + " is not a folder\n");
}

// A folder that refuses removal: prune says so and fails. Run as an ordinary user, whom the
// folder's permissions stop.
TEST_F(History, APruneThatRemovedNothingSaysWhy) {
    KeepDemoReads(2);
    std::vector<std::string> argv = {kCli, "history", "prune", "--keep", "0"};
    if (geteuid() == 0) {
        if (access("/usr/bin/setpriv", X_OK) != 0) GTEST_SKIP() << "no setpriv to drop root with";
        argv.insert(argv.begin(), {"/usr/bin/setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups"});
        // Readable by nobody, but not writable: the reads are listed, none can go.
        ASSERT_EQ(chmod(data_.path().c_str(), 0755), 0);
        ASSERT_EQ(chmod(Archive().c_str(), 0755), 0);
        for (const auto& entry : std::filesystem::directory_iterator(Archive())) {
            ASSERT_EQ(chmod(entry.path().c_str(), 0644), 0);
        }
    } else {
        ASSERT_EQ(chmod(Archive().c_str(), 0500), 0);
    }
    const ProcessResult r = RunProcess(argv);
    chmod(Archive().c_str(), 0700);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "removed 0 of 2 reads\n");
    EXPECT_EQ(r.err.rfind("ork-cli history: 2 read(s) could not be removed: ", 0), 0u) << r.err;
}

// A kept read's report in either encoding is the report the read showed or saved.
TEST_F(History, AKeptReadShowsItsReportInEitherEncoding) {
    const std::string saved = data_.File("saved.txt");
    ASSERT_EQ(RunProcess({kCli, "read", "--demo", "--all", "--date", "d", "-o", saved}).status, 0);
    const ProcessResult shown = RunProcess({kCli, "history", "show", "1", "--encoding", "cp1251"});
    EXPECT_EQ(shown.status, 0);
    EXPECT_EQ(shown.out, ReadWholeFile(saved));
    const ProcessResult utf8 = RunProcess({kCli, "history", "show", "1"});
    EXPECT_EQ(utf8.out, RunProcess({kCli, "read", "--demo", "--all", "--date", "d"}).out);
}

// Every kept read in one table: one header, each read's rows with its own texts.
TEST_F(History, EveryKeptReadGoesIntoOneTable) {
    ASSERT_EQ(RunProcess({kCli, "read", "--demo", "--file", "2", "--description", "Бак 1"}).status, 0);
    ASSERT_EQ(RunProcess({kCli, "read", "--demo", "--file", "7", "--description", "Бак 2, пояс 3"}).status, 0);
    const ProcessResult all = RunProcess({kCli, "history", "export", "--all", "--csv", "-"});
    EXPECT_EQ(all.status, 0) << all.err;
    const std::vector<std::string> lines = SplitLines(all.out);
    ASSERT_EQ(lines.size(), 1u + (6 + 3) + (3 + 6)) << all.out;  // file 2: 6 velocities; file 7: 3 results
    EXPECT_EQ(lines[0].rfind("\xEF\xBB\xBFДата и время;", 0), 0u);
    EXPECT_NE(lines[1].find(";Бак 1;;;2;1;"), std::string::npos) << lines[1];
    EXPECT_NE(lines.back().find(";\"Бак 2, пояс 3\";;;7;;"), std::string::npos) << lines.back();
    EXPECT_EQ(RunProcess({kCli, "history", "export", "1", "--all", "--csv", "-"}).status, 2);
}

// Reads kept by several programs at once, within the same second, all land: a keep never
// takes the name another has just taken.
TEST_F(History, ReadsKeptByProgramsSideBySideAllLand) {
    constexpr int kPrograms = 3;
    constexpr int kReadsEach = 15;
    std::atomic<int> failed = 0;
    std::vector<std::thread> programs;
    for (int p = 0; p < kPrograms; ++p) {
        programs.emplace_back([p, &failed] {
            for (int i = 0; i < kReadsEach; ++i) {
                const std::string description = std::to_string(p) + "-" + std::to_string(i);
                if (RunProcess({kCli, "read", "--demo", "--file", "1", "--description", description}).status != 0) ++failed;
            }
        });
    }
    for (std::thread& program : programs) program.join();
    EXPECT_EQ(failed, 0);
    const ProcessResult list = RunProcess({kCli, "history", "list"});
    EXPECT_EQ(list.err, "");
    EXPECT_EQ(SplitLines(list.out).size(), static_cast<std::size_t>(kPrograms * kReadsEach));
    std::set<std::string> kept;
    for (int n = 1; n <= kPrograms * kReadsEach; ++n) {
        const std::vector<std::string> shown = SplitLines(RunProcess({kCli, "history", "show", std::to_string(n)}).out);
        if (!shown.empty()) kept.insert(shown.front());  // the report begins with its description
    }
    EXPECT_EQ(kept.size(), static_cast<std::size_t>(kPrograms * kReadsEach)) << "every description once";
}

// A search finds reads by any of their texts, whatever the case and "ё" or "е", and keeps
// their numbers.
TEST_F(History, ASearchFindsReadsByTheirTextsAndKeepsTheirNumbers) {
    ASSERT_EQ(RunProcess({kCli, "read", "--demo", "--file", "2", "--description", "Бак 1", "--operator", "Иванов"}).status, 0);
    ASSERT_EQ(RunProcess({kCli, "read", "--demo", "--file", "7", "--description", "Труба", "--device", "1024"}).status, 0);
    ASSERT_EQ(RunProcess({kCli, "read", "--demo", "--file", "5", "--description", "Котёл  ДЕ-25"}).status, 0);
    ASSERT_EQ(RunProcess({kCli, "erase", "--demo", "--file", "3", "--yes"}).status, 0);
    const struct {
        const char* search;
        std::vector<std::string> numbers;
    } cases[] = {
        {"иванов", {"1"}}, {"ТРУБА", {"2"}}, {"1024", {"2"}}, {"erase", {"5"}}, {"file 3", {"4", "5"}}, {"нигде", {}},
        // "е" finds "ё" and the other way round, as most people write it.
        {"котел", {"3"}}, {"КОТЁЛ", {"3"}}, {"дё-25", {"3"}},
        // Runs of blanks fold as the object match folds them.
        {"котел де-25", {"3"}}, {"котел   де-25", {"3"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.search);
        const ProcessResult r = RunProcess({kCli, "history", "list", "--search", c.search});
        EXPECT_EQ(r.status, 0);
        std::vector<std::string> numbers;
        for (const std::string& line : SplitLines(r.out)) numbers.push_back(line.substr(0, line.find(' ')));
        EXPECT_EQ(numbers, c.numbers) << r.out;
    }
}

// "-" is standard output, not a file named "-".
TEST_F(History, ADashIsStandardOutput) {
    KeepDemoReads(1);
    const ProcessResult table = RunProcess({kCli, "history", "export", "1", "--csv", "-"});
    EXPECT_EQ(table.status, 0);
    EXPECT_EQ(table.out.rfind("\xEF\xBB\xBF", 0), 0u);
    const ProcessResult image = RunProcess({kCli, "history", "dump", "1", "-o", "-"});
    EXPECT_EQ(image.status, 0);
    EXPECT_EQ(image.out.size(), 256u);
    EXPECT_FALSE(std::filesystem::exists("-"));
}

// Reads what a FIFO is given while a writer writes it, without ever waiting for a writer that
// does not come.
class FifoReader {
public:
    explicit FifoReader(const std::string& path) : fd_(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)) {
        thread_ = std::thread([this] {
            char buffer[65536];
            for (bool last = false;; last = stop_) {
                const ssize_t n = ::read(fd_, buffer, sizeof buffer);
                if (n > 0) {
                    heard_.append(buffer, static_cast<std::size_t>(n));
                    continue;
                }
                if (last) break;
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        });
    }
    ~FifoReader() { Stop(); }
    const std::string& Stop() {
        if (thread_.joinable()) {
            stop_ = true;
            thread_.join();
            ::close(fd_);
        }
        return heard_;
    }

private:
    int fd_;
    std::atomic<bool> stop_{false};
    std::string heard_;
    std::thread thread_;
};

// Every writer of a file given a device or a FIFO writes into it (as /dev/null and a pipe
// take output in every Unix tool) and leaves it what it was; given a folder, it refuses.
TEST_F(History, EveryWriterWritesIntoADeviceOrAFifoAndNeverReplacesIt) {
    KeepDemoReads(2);
    ASSERT_EQ(RunProcess({kCli, "read", "--demo", "--file", "0"}).status, 0);  // read 3, of file 0 as read 1
    const std::string fifo = data_.File("pipe");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string folder = data_.File("folder");
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    const struct {
        std::vector<std::string> args;  // "F" stands for the file
        std::string starts;             // what the file's bytes begin with
    } writers[] = {
        {{"history", "dump", "1", "-o", "F"}, ""},
        {{"history", "export", "1", "--csv", "F"}, "\xEF\xBB\xBF"},
        {{"history", "export", "--all", "--csv", "F"}, "\xEF\xBB\xBF"},
        {{"history", "export", "1", "--xlsx", "F"}, "PK"},
        {{"history", "compare", "3", "1", "--csv", "F"}, "\xEF\xBB\xBF"},
        {{"history", "compare", "3", "1", "--xlsx", "F"}, "PK"},
        {{"read", "--demo", "--file", "0", "-o", "F"}, ""},
#ifdef ORK_PATH
        {{"history", "print", "1", "--pdf", "F"}, "%PDF"},
        {{"history", "compare", "3", "1", "--pdf", "F"}, "%PDF"},
        {{"print", "--demo", "--pdf", "F"}, "%PDF"},
#endif
    };
    for (const auto& w : writers) {
        for (const std::string& target : {std::string("/dev/null"), fifo, folder}) {
            std::vector<std::string> argv = {kCli};
            for (const std::string& arg : w.args) argv.push_back(arg == "F" ? target : arg);
            SCOPED_TRACE(::testing::PrintToString(argv));
            FifoReader reader(fifo);
            const ProcessResult r = RunProcess(argv);
            const std::string heard = reader.Stop();
            if (target == folder) {
                EXPECT_NE(r.status, 0);
                EXPECT_NE(r.err.find(folder), std::string::npos) << r.err;
                EXPECT_TRUE(std::filesystem::is_empty(folder));
                continue;
            }
            EXPECT_EQ(r.status, 0) << r.err;
            if (target == fifo) {
                EXPECT_EQ(heard.rfind(w.starts, 0), 0u);
                EXPECT_GT(heard.size(), w.starts.size());
            }
        }
        EXPECT_EQ(std::filesystem::status("/dev/null").type(), std::filesystem::file_type::character);
        EXPECT_EQ(std::filesystem::symlink_status(fifo).type(), std::filesystem::file_type::fifo);
    }
}

}  // namespace
}  // namespace ork::testing
