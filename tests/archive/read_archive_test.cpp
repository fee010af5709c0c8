// The read archive: a read comes back as it was kept; what is not a whole read is passed
// over; the oldest go only on request.
#include "archive/read_archive.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <set>
#include <thread>

#ifndef _WIN32
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <csignal>
#include <cstring>
#include <ctime>
#endif
#include <tuple>

#include "platform/utf8_paths.h"
#include "tests/support/temp_folder.h"

namespace ork::archive {
namespace {

KeptRead SomeRead(int first, int last, bool erase, gauge::LocalTime time = {2026, 12, 13, 10, 0, 5}) {
    KeptRead kept;
    kept.read.firstFile = first;
    kept.read.lastFile = last;
    kept.read.erase = erase;
    kept.read.time = time;
    kept.read.image.resize(first == last ? gauge::kMemoryFileSize : gauge::kAllFilesSize);
    for (std::size_t i = 0; i < kept.read.image.size(); ++i) kept.read.image[i] = static_cast<std::uint8_t>(i * 7 + 3);
    kept.connection = "serial:/dev/ttyUSB0";
    return kept;
}

bool Same(const KeptRead& a, const KeptRead& b) {
    const auto& x = a.read;
    const auto& y = b.read;
    return x.image == y.image && x.before == y.before && x.after == y.after && x.complete == y.complete &&
           x.firstFile == y.firstFile && x.lastFile == y.lastFile && x.erase == y.erase &&
           x.header.description == y.header.description && x.header.operatorName == y.header.operatorName &&
           x.header.deviceNumber == y.header.deviceNumber && x.header.dateTime == y.header.dateTime &&
           x.time.year == y.time.year && x.time.second == y.time.second && a.connection == b.connection;
}

TEST(ReadArchive, AReadComesBackAsItWasKept) {
    const struct {
        const char* name;
        KeptRead kept;
    } cases[] = {
        {"one file", SomeRead(4, 4, false)},
        {"all files, erased", SomeRead(0, 9, true)},
        {"texts with line breaks, backslashes, equals signs and Cyrillic", [] {
             KeptRead k = SomeRead(0, 9, false);
             k.read.header = {"Бак №2\nверх", "Иванов \\ Петров", "a=b", ""};
             k.connection = "d2xx:C:\\ftd2xx.dll";
             return k;
         }()},
        {"an older gauge's first answer before the answer", [] {
             KeptRead k = SomeRead(3, 3, false);
             k.read.before.assign(256, 0x11);
             return k;
         }()},
        {"stray bytes after the answer, one of them a line break", [] {
             KeptRead k = SomeRead(0, 9, true);
             k.read.after = {'\n', 'e', 'n', 'd', '\n'};
             return k;
         }()},
        {"an exchange that broke after 1000 bytes", [] {
             KeptRead k = SomeRead(0, 9, true);
             k.read.image.resize(1000);
             k.read.complete = false;
             return k;
         }()},
        {"one that failed after its whole answer", [] {
             KeptRead k = SomeRead(5, 5, false);
             k.read.complete = false;
             return k;
         }()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto back = DecodeRead(EncodeRead(c.kept));
        ASSERT_TRUE(back.has_value());
        EXPECT_TRUE(Same(*back, c.kept));
    }
}

TEST(ReadArchive, WhatIsNotAWholeReadIsPassedOver) {
    testing::TemporaryFolder folder;
    const ReadArchive archive(platform::PathFromUtf8(folder.path()) / "ork");
    ASSERT_EQ(archive.Keep(SomeRead(0, 9, true)), std::nullopt);
    const std::string whole = EncodeRead(SomeRead(2, 2, false));
    folder.Write("ork/20261213-100006-001.orkread", whole.substr(0, whole.size() / 2));  // a crash while writing
    folder.Write("ork/20261213-100007-001.orkread", whole.substr(0, whole.size() - 1));
    folder.Write("ork/.ork-1.tmp", whole);                                                // a temporary file
    folder.Write("ork/notes.txt", whole);
    folder.Write("ork/20261213-100008-001.orkread", "ork read 1\n\n" + std::string(256, 'x') + "\nend\n");
    // Bytes between the body and the end mark: no file the keep writes.
    const std::size_t end = whole.rfind("\nend\n");
    ASSERT_NE(end, std::string::npos);
    folder.Write("ork/20261213-100011-001.orkread", whole.substr(0, end) + "XYZ" + whole.substr(end));
    // A whole answer's length is required of a complete exchange, and no more of a broken one.
    for (const auto& [name, length, complete] : {std::tuple{"ork/20261213-100009-001.orkread", 1000, true},
                                                 std::tuple{"ork/20261213-100010-001.orkread", 2561, false}}) {
        KeptRead odd = SomeRead(0, 9, false);
        odd.read.image.resize(static_cast<std::size_t>(length));
        odd.read.complete = complete;
        folder.Write(name, EncodeRead(odd));
    }

    const ArchiveListing listing = archive.List();
    ASSERT_EQ(listing.names.size(), 1u);
    EXPECT_EQ(listing.passedOver, 6u) << "the .orkread files that are not whole reads";
    const auto kept = archive.Load(listing.names[0]);
    ASSERT_TRUE(kept.has_value());
    EXPECT_TRUE(Same(*kept, SomeRead(0, 9, true)));
    EXPECT_EQ(archive.Load("20261213-100006-001.orkread"), std::nullopt);
}

// A kept read's file is read up to one mebibyte: a read that fills it to the byte is a read,
// one byte more is no file of ours.
TEST(ReadArchive, AReadsFileIsReadUpToOneMebibyte) {
    constexpr std::size_t kMebibyte = 1024 * 1024;
    KeptRead kept = SomeRead(0, 9, false);
    const std::size_t around = EncodeRead(kept).size();
    for (const std::size_t size : {kMebibyte - 1, kMebibyte, kMebibyte + 1}) {
        SCOPED_TRACE(size);
        testing::TemporaryFolder folder;
        const ReadArchive archive(platform::PathFromUtf8(folder.path()));
        // Bytes after the answer fill the file; their count's own digits grow with them.
        KeptRead big = kept;
        std::size_t after = size - around;
        big.read.after.assign(after, 0x5A);
        while (EncodeRead(big).size() > size) big.read.after.pop_back();
        ASSERT_EQ(EncodeRead(big).size(), size);
        folder.Write("20261213-100000Z-001.orkread", EncodeRead(big));
        const ArchiveListing listing = archive.List();
        EXPECT_EQ(listing.reads.size(), size <= kMebibyte ? 1u : 0u);
        EXPECT_EQ(listing.passedOver, size <= kMebibyte ? 0u : 1u);
    }
}

// The order is the order the reads were kept in, whatever their local times say: after a
// change of time zone or the autumn clock change a later read may carry an earlier time.
TEST(ReadArchive, ReadsKeepTheOrderTheyWereKeptInAndOnlyPruneRemovesThem) {
    testing::TemporaryFolder folder;
    const ReadArchive archive(platform::PathFromUtf8(folder.path()));
    ASSERT_EQ(archive.Keep(SomeRead(1, 1, false, {2026, 10, 25, 2, 30, 0})), std::nullopt);
    ASSERT_EQ(archive.Keep(SomeRead(2, 2, false, {2026, 10, 25, 2, 10, 0})), std::nullopt);  // an hour back
    ASSERT_EQ(archive.Keep(SomeRead(3, 3, false, {2026, 10, 24, 23, 59, 59})), std::nullopt);
    const ArchiveListing listing = archive.List();
    ASSERT_EQ(listing.reads.size(), 3u);
    EXPECT_EQ(listing.reads[0].firstFile, 1);
    EXPECT_EQ(listing.reads[1].firstFile, 2);
    EXPECT_EQ(listing.reads[2].firstFile, 3);

    EXPECT_EQ(archive.Prune(5).removed, 0u);
    EXPECT_EQ(archive.Prune(1).removed, 2u);
    ASSERT_EQ(archive.Names().size(), 1u);
    EXPECT_EQ(archive.Load(archive.Names()[0])->read.firstFile, 3) << "the newest stays";
}

// Prune goes by the moment each read was kept, as its name tells: a read whose name or file
// claims a time yet to come (a wrong clock, an edited file) is no newer for it, and a read
// renamed by hand is placed by the time in its file.
TEST(ReadArchive, PruneGoesByTheMomentOfKeepingNotByATimeToCome) {
    const auto file = [](int first, std::int64_t utcSeconds) {
        KeptRead kept = SomeRead(first, first, false);
        kept.utcSeconds = utcSeconds;
        kept.sequence = 1;
        return EncodeRead(kept);
    };
    constexpr std::int64_t k2020 = 1577836800;   // 2020-01-01
    constexpr std::int64_t k9999 = 253402300799;  // 9999-12-31 23:59:59
    const struct {
        const char* name;
        std::vector<std::pair<std::string, std::string>> files;  // name, bytes
        std::size_t keep;
        std::vector<int> left;  // the first file of each read left, sorted
    } cases[] = {
        {"a name from the year 9999", {{"99991231-235959Z-001.orkread", file(1, k9999)}}, 2, {8, 9}},
        {"an old name whose file claims 9999", {{"20200101-000000Z-001.orkread", file(1, k9999)}}, 2, {8, 9}},
        {"a renamed read whose file says 2020", {{"mine.orkread", file(1, k2020)}}, 2, {8, 9}},
        {"a renamed read whose file claims 9999", {{"mine.orkread", file(1, k9999)}}, 2, {8, 9}},
        {"a renamed read whose file says 2020, all kept", {{"mine.orkread", file(1, k2020)}}, 3, {1, 8, 9}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing::TemporaryFolder folder;
        const ReadArchive archive(platform::PathFromUtf8(folder.path()));
        for (const auto& [name, bytes] : c.files) folder.Write(name, bytes);
        ASSERT_EQ(archive.Keep(SomeRead(8, 8, false)), std::nullopt);
        ASSERT_EQ(archive.Keep(SomeRead(9, 9, false)), std::nullopt);

        archive.Prune(c.keep);

        std::vector<int> left;
        for (const ReadSummary& kept : archive.List().reads) left.push_back(kept.firstFile);
        std::sort(left.begin(), left.end());
        EXPECT_EQ(left, c.left);
    }
}

// The window removes the reads an operator chose, and nothing that is not a kept read of the
// folder, whatever name it is given.
TEST(ReadArchive, RemoveTakesOnlyTheChosenReads) {
    testing::TemporaryFolder folder;
    const ReadArchive archive(platform::PathFromUtf8(folder.path()));
    for (int f = 0; f < 3; ++f) ASSERT_EQ(archive.Keep(SomeRead(f, f, false)), std::nullopt);
    folder.Write("notes.txt", "mine");
    const std::vector<std::string> names = archive.Names();
    const std::vector<std::string> chosen = {names[0], names[2], "notes.txt", "../" + names[1], names[0]};

    const PruneResult result = archive.Remove(chosen);

    EXPECT_EQ(result.removed, 2u);
    EXPECT_EQ(result.failed, 3u);
    EXPECT_EQ(result.why, "not a kept read");
    EXPECT_EQ(archive.Names(), std::vector<std::string>{names[1]});
    EXPECT_TRUE(std::filesystem::exists(platform::PathFromUtf8(folder.File("notes.txt"))));
}

#ifndef _WIN32
// A keep that fails for a reason of its own (here a write past the size limit the process
// is given) says that reason at once, and tries no other name: only a taken name does that.
TEST(ReadArchive, AKeepThatFailsSaysWhyAtOnce) {
    testing::TemporaryFolder folder;
    const ReadArchive archive(platform::PathFromUtf8(folder.path()) / "ork");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit small{100, 100};
        const bool limited = ::setrlimit(RLIMIT_FSIZE, &small) == 0;
        const std::optional<std::string> why = archive.Keep(SomeRead(0, 9, false));
        const bool said = why && why->find(std::strerror(EFBIG)) != std::string::npos;
        // In the windows' words: which file, and the system's own text of the error.
        const std::optional<std::string> operatorWhy = archive.Keep(SomeRead(0, 9, false), ReadArchive::Wording::Operator);
        const bool saidToTheOperator = operatorWhy && operatorWhy->rfind("не удалось записать файл ", 0) == 0 &&
                                       operatorWhy->find(".orkread: " + std::string(std::strerror(EFBIG))) != std::string::npos;
        ::_exit(limited && said && saidToTheOperator ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the keep's answer named the file size limit";
    EXPECT_TRUE(archive.List().names.empty());
    std::size_t left = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(platform::PathFromUtf8(folder.path()) / "ork")) {
        ++left;
    }
    EXPECT_EQ(left, 0u) << "no temporary file is left behind";
}
#endif

// What the windows say of a keep that failed is in the operator's words: no English of ours.
TEST(ReadArchive, AFailedKeepIsSaidInTheOperatorsWords) {
    testing::TemporaryFolder folder;
    const std::string file = folder.Write("taken", "a file where the archive's folder should be");
    const struct {
        const char* name;
        std::filesystem::path archiveFolder;
        std::string operatorStart, englishStart;
    } cases[] = {
        {"no home folder", {}, "нет домашней папки", "there is no home folder"},
        {"a file where the folder should be", platform::PathFromUtf8(file) / "ork", "не удалось создать папку архива " + file,
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ReadArchive archive(c.archiveFolder);
        const auto operatorWhy = archive.Keep(SomeRead(0, 9, false), ReadArchive::Wording::Operator);
        ASSERT_TRUE(operatorWhy.has_value());
        EXPECT_EQ(operatorWhy->rfind(c.operatorStart, 0), 0u) << *operatorWhy;
        const auto englishWhy = archive.Keep(SomeRead(0, 9, false));
        ASSERT_TRUE(englishWhy.has_value());
        EXPECT_EQ(englishWhy->rfind(c.englishStart, 0), 0u) << *englishWhy;
    }
}

// Reads kept at the same moment, by the window and ork-cli or by two gauges on two ports,
// all land: a keep never writes over another.
TEST(ReadArchive, ReadsKeptSideBySideAllLand) {
    testing::TemporaryFolder folder;
    const ReadArchive archive(platform::PathFromUtf8(folder.path()) / "ork");
    constexpr int kWriters = 4;
    constexpr int kReadsEach = 25;
    std::vector<std::thread> writers;
    std::atomic<int> failures = 0;
    for (int w = 0; w < kWriters; ++w) {
        writers.emplace_back([&archive, &failures, w] {
            for (int i = 0; i < kReadsEach; ++i) {
                KeptRead kept = SomeRead(w, w, false);
                kept.read.header.description = std::to_string(w) + "-" + std::to_string(i);
                if (archive.Keep(kept)) ++failures;
            }
        });
    }
    for (std::thread& writer : writers) writer.join();
    EXPECT_EQ(failures, 0);
    const ArchiveListing listing = archive.List();
    std::set<std::string> descriptions;
    for (const ReadSummary& kept : listing.reads) descriptions.insert(kept.header.description);
    EXPECT_EQ(descriptions.size(), static_cast<std::size_t>(kWriters * kReadsEach));
}

TEST(ReadArchive, AnArchiveThatCannotBeWrittenSaysWhyAndThrowsNothing) {
    testing::TemporaryFolder folder;
    folder.Write("taken", "a file where the folder should be");
    const ReadArchive archive(platform::PathFromUtf8(folder.path()) / "taken" / "ork");
    const auto why = archive.Keep(SomeRead(0, 9, false));
    ASSERT_TRUE(why.has_value());
    EXPECT_NE(why->find("taken"), std::string::npos) << *why;
    EXPECT_TRUE(archive.Names().empty());
}

// Fields out of their ranges, files of earlier versions, and texts with line breaks.
TEST(ReadArchive, EveryFieldIsChecked) {
    const std::string good = EncodeRead(SomeRead(0, 9, false));
    const auto with = [&good](std::string_view from, std::string_view to) {
        std::string bytes = good;
        bytes.replace(bytes.find(from), from.size(), to);
        return bytes;
    };
    const struct {
        const char* name;
        std::string bytes;
        bool whole;
    } cases[] = {
        {"as written", good, true},
        {"a time of fewer parts", with("time=2026 12 13 10 00 05", "time=2026 12"), false},
        {"a time of more parts", with("time=2026 12 13 10 00 05", "time=2026 12 13 10 00 05 7"), false},
        {"a time out of range", with("time=2026 12 13 10 00 05", "time=2147483647 99 99 99 99 99"), false},
        {"a month 13", with("time=2026 12 13", "time=2026 13 13"), false},
        {"a negative time", with("time=2026 12 13 10 00 05", "time=-1 12 13 10 00 05"), false},
        {"a file beyond 9", with("last=9", "last=10"), false},
        {"a range that is neither one file nor all", with("first=0", "first=3"), false},
        {"an erase mark that is not 0 or 1", with("erase=0", "erase=yes"), false},
        {"a sequence out of range", with("sequence=0", "sequence=5000"), false},
        {"a UTC time that is no number", with("utc=0", "utc=soon"), false},
        {"a byte count beyond the file", with("bytes=2560", "bytes=2147483647"), false},
        {"a file of an earlier version, without UTC time and sequence",
         with("utc=0\nsequence=0\n", ""), true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DecodeRead(c.bytes).has_value(), c.whole) << c.name;
    }
}

}  // namespace
}  // namespace ork::archive

#ifndef _WIN32
namespace ork::archive {
namespace {

// Whatever another program or another user leaves in the folder under a read's name is
// passed over and counted: a pipe (which would block a plain read), a link to an endless
// device, a folder, a file too large to be a read, a link to a whole read elsewhere.
TEST(ReadArchive, WhatStandsUnderAReadsNameIsReadOnlyWhenItIsAFileOfItsOwn) {
    testing::TemporaryFolder folder;
    const ReadArchive archive(platform::PathFromUtf8(folder.path()) / "ork");
    ASSERT_EQ(archive.Keep(SomeRead(0, 9, false)), std::nullopt);
    const std::string ork = folder.path() + "/ork/";
    ASSERT_EQ(mkfifo((ork + "20261213-100001Z-001.orkread").c_str(), 0600), 0);
    ASSERT_EQ(symlink("/dev/zero", (ork + "20261213-100002Z-001.orkread").c_str()), 0);
    ASSERT_EQ(mkdir((ork + "20261213-100003Z-001.orkread").c_str(), 0700), 0);
    folder.Write("ork/20261213-100004Z-001.orkread", std::string(kMostReadFileBytes + 1, 'x'));
    folder.Write("elsewhere.orkread", EncodeRead(SomeRead(1, 1, false)));
    ASSERT_EQ(symlink((folder.path() + "/elsewhere.orkread").c_str(), (ork + "20261213-100005Z-001.orkread").c_str()), 0);

    const ArchiveListing listing = archive.List();
    EXPECT_EQ(listing.reads.size(), 1u);
    EXPECT_EQ(listing.passedOver, 5u);
    EXPECT_TRUE(listing.problem.empty());
}

// The folder is the user's alone whatever the umask, and a keep never writes through a
// link planted under the names it would take.
TEST(ReadArchive, TheFolderIsPrivateAndAKeepNeverWritesThroughALink) {
    testing::TemporaryFolder folder;
    const std::string ork = folder.path() + "/ork";
    const ReadArchive archive{std::filesystem::path(ork)};
    const mode_t earlier = umask(0);
    ASSERT_EQ(mkdir(ork.c_str(), 0777), 0);
    // Dangling links under every name of the next few seconds.
    const std::time_t now = std::time(nullptr);
    for (std::time_t t = now; t < now + 4; ++t) {
        std::tm utc{};
        gmtime_r(&t, &utc);
        char stem[32];
        std::strftime(stem, sizeof stem, "%Y%m%d-%H%M%SZ", &utc);
        for (int sequence = 1; sequence <= 3; ++sequence) {
            const std::string name = ork + "/" + stem + "-00" + std::to_string(sequence) + ".orkread";
            ASSERT_EQ(symlink((folder.path() + "/planted-" + std::to_string(t) + std::to_string(sequence)).c_str(), name.c_str()), 0);
        }
    }
    const auto kept = archive.Keep(SomeRead(0, 9, false));
    umask(earlier);
    EXPECT_EQ(kept, std::nullopt);
    struct stat info {};
    ASSERT_EQ(stat(ork.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
        EXPECT_EQ(entry.path().filename().string().rfind("planted-", 0), std::string::npos) << "written through a link";
    }
    const ArchiveListing listing = archive.List();
    ASSERT_EQ(listing.reads.size(), 1u);
    EXPECT_EQ(listing.passedOver, 12u) << "the links themselves";
    struct stat file {};
    ASSERT_EQ(stat((ork + "/" + listing.names[0]).c_str(), &file), 0);
    EXPECT_EQ(file.st_mode & 0777, 0600u);
}

}  // namespace
}  // namespace ork::archive
#endif
