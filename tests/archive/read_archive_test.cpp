// The read archive: a read comes back as it was kept; what is not a whole read is passed
// over; the oldest go only on request.
#include "archive/read_archive.h"

#include <gtest/gtest.h>

#include <filesystem>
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
    // A whole answer's length is required of a complete exchange, and no more of a broken one.
    for (const auto& [name, length, complete] : {std::tuple{"ork/20261213-100009-001.orkread", 1000, true},
                                                 std::tuple{"ork/20261213-100010-001.orkread", 2561, false}}) {
        KeptRead odd = SomeRead(0, 9, false);
        odd.read.image.resize(static_cast<std::size_t>(length));
        odd.read.complete = complete;
        folder.Write(name, EncodeRead(odd));
    }

    const std::vector<std::string> names = archive.Names();
    ASSERT_EQ(names, std::vector<std::string>{"20261213-100005-001.orkread"});
    const auto kept = archive.Load(names[0]);
    ASSERT_TRUE(kept.has_value());
    EXPECT_TRUE(Same(*kept, SomeRead(0, 9, true)));
    EXPECT_EQ(archive.Load("20261213-100006-001.orkread"), std::nullopt);
}

TEST(ReadArchive, ReadsKeepTheirOrderAndOnlyPruneRemovesThem) {
    testing::TemporaryFolder folder;
    const ReadArchive archive(platform::PathFromUtf8(folder.path()));
    // Two reads in one second, then one a day earlier.
    ASSERT_EQ(archive.Keep(SomeRead(1, 1, false, {2026, 12, 13, 9, 0, 0})), std::nullopt);
    ASSERT_EQ(archive.Keep(SomeRead(2, 2, false, {2026, 12, 13, 9, 0, 0})), std::nullopt);
    ASSERT_EQ(archive.Keep(SomeRead(3, 3, false, {2026, 12, 12, 23, 59, 59})), std::nullopt);
    const std::vector<std::string> names = archive.Names();
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(archive.Load(names[0])->read.firstFile, 3);
    EXPECT_EQ(archive.Load(names[1])->read.firstFile, 1);
    EXPECT_EQ(archive.Load(names[2])->read.firstFile, 2);

    EXPECT_EQ(archive.Prune(5), 0u);
    EXPECT_EQ(archive.Prune(1), 2u);
    ASSERT_EQ(archive.Names().size(), 1u);
    EXPECT_EQ(archive.Load(archive.Names()[0])->read.firstFile, 2) << "the newest stays";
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

}  // namespace
}  // namespace ork::archive
