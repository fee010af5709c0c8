// A kept read put right: its correction kept beside it, over restarts, an index made anew and
// corrections of corrections, the read's own bytes never touched; a damaged correction or
// one planted under its name passed over and counted.
#include "archive/read_correction.h"

#include <gtest/gtest.h>

#include <filesystem>

#ifndef _WIN32
#include <unistd.h>
#endif

#include "archive/read_archive.h"
#include "platform/own_files.h"
#include "platform/utf8_paths.h"
#include "tests/support/temp_folder.h"

namespace ork::archive {
namespace {

// Tests the correction codec by itself, then, through a fixture that keeps one read in a temporary
// folder, how ReadArchive merges, drops, passes over and refuses corrections. The archive calls go
// through a fresh ReadArchive on the same root, so whatever they see has come from disk and not
// from an object's memory. The fixture holds the read's name and its bytes as first written, and
// the tests compare with them as corrections come and go. Steps within a test build on the files
// the earlier steps left, so their order matters.
TEST(ReadCorrection, ComesBackAsWrittenAndADamagedOneReadsAsNone) {
    HeaderCorrection full;
    // The line break and the backslash are what a form of one field per line has to escape:
    // written raw, the break would end the field early and leave its tail as a line of no known
    // key.
    full.description = "Резервуар РВС-5000\nверх \\ низ";
    // Set to empty here and left alone in the other sample; both must come back equal to what was
    // encoded.
    full.operatorName = "";
    full.deviceNumber = "1024";
    full.dateTime = "01.12.2026, 10:00:00";
    full.utcSeconds = 1796000000;
    HeaderCorrection one;
    one.dateTime = "01.12.2026";
    one.utcSeconds = 1;
    for (const HeaderCorrection& c : {full, one}) {
        const std::optional<HeaderCorrection> back = DecodeCorrection(EncodeCorrection(c));
        // Stops the test here on a failed decode, because the lines below dereference the
        // optional.
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(back->description, c.description);
        EXPECT_EQ(back->operatorName, c.operatorName);
        EXPECT_EQ(back->deviceNumber, c.deviceNumber);
        EXPECT_EQ(back->dateTime, c.dateTime);
        EXPECT_EQ(back->utcSeconds, c.utcSeconds);
    }
    const std::string good = EncodeCorrection(one);
    // Each row after the first is written by hand and breaks one rule: the moment must be there,
    // at least one text must be corrected, a key may stand once and must be known, escapes must be
    // whole, and the first line must name this kind of file in this version.
    const struct {
        const char* name;
        std::string bytes;
    } damaged[] = {
        {"cut short", good.substr(0, good.size() - 2)},
        {"no moment", "ork correction 1\ndate=01.12.2026\nend\n"},
        {"nothing corrected", "ork correction 1\nmade=5\nend\n"},
        {"a field twice", "ork correction 1\nmade=5\ndate=1\ndate=2\nend\n"},
        {"a field unknown", "ork correction 1\nmade=5\ncolour=red\nend\n"},
        {"a broken escape", "ork correction 1\nmade=5\ndate=a\\\nend\n"},
        {"another version", "ork correction 9\nmade=5\ndate=1\nend\n"},
        {"a read's file", "ork read 1\ntime=2026 12 13 10 00 05\n\nend\n"},
    };
    for (const auto& d : damaged) EXPECT_EQ(DecodeCorrection(d.bytes), std::nullopt) << d.name;
}

KeptRead SomeRead() {
    KeptRead kept;
    // First and last file are the same, so the read spans one memory file and the image below is
    // exactly kMemoryFileSize bytes.
    kept.read.firstFile = kept.read.lastFile = 2;
    kept.read.time = {2026, 12, 20, 9, 30, 0};
    kept.read.image.assign(gauge::kMemoryFileSize, 0x5A);
    kept.read.header = {"Резервуар РВС-500", "Иванов", "1024", "20.12.2026, 09:30:00"};
    kept.connection = "demo";
    return kept;
}

// Reads at most 1 << 20 bytes (1,048,576) and refuses links. A failed read comes back as an empty
// string, so comparing it with known content fails the test instead of throwing.
std::string Bytes(const std::filesystem::path& path) {
    return platform::ReadRegularFile(platform::Utf8FromPath(path), 1 << 20, platform::Links::Refuse).bytes.value_or("");
}

class CorrectedArchive : public ::testing::Test {
protected:
    void SetUp() override {
        // An empty optional means success here; a value would be the reason for the failure.
        ASSERT_EQ(ReadArchive(root).Keep(SomeRead()), std::nullopt);
        // The archive chooses the file name itself, so the name is taken from the listing; at(0)
        // throws on an empty listing instead of reading past its end.
        name = ReadArchive(root).List().names.at(0);
        keptBytes = Bytes(root / name);
    }
    // As a program started anew sees it.
    gauge::HeaderTexts Listed() const { return ReadArchive(root).List().reads.at(0).header; }

    // Must stay above root: members are initialised in order of declaration, and root is built
    // from folder.path().
    testing::TemporaryFolder folder;
    std::filesystem::path root = platform::PathFromUtf8(folder.path()) / "ork";
    std::string name;
    std::string keptBytes;
};

TEST_F(CorrectedArchive, ACorrectionStandsOverRestartsAnIndexMadeAnewAndASecondCorrection) {
    HeaderCorrection description;
    description.description = "Резервуар РВС-5000";
    ASSERT_EQ(ReadArchive(root).Correct(name, description), std::nullopt);
    HeaderCorrection date;
    date.dateTime = "01.12.2026, 10:00:00";
    // This second correction carries the date alone, yet the first one's description must survive:
    // Correct merges into the correction that stands and does not replace it whole.
    ASSERT_EQ(ReadArchive(root).Correct(name, date), std::nullopt);

    const gauge::HeaderTexts both = {"Резервуар РВС-5000", "Иванов", "1024", "01.12.2026, 10:00:00"};
    const auto same = [](const gauge::HeaderTexts& a, const gauge::HeaderTexts& b) {
        return a.description == b.description && a.operatorName == b.operatorName && a.deviceNumber == b.deviceNumber &&
               a.dateTime == b.dateTime;
    };
    EXPECT_TRUE(same(Listed(), both));
    // With the index gone, List has just the read's file and its correction to work from, so the
    // corrected texts must come out of those again.
    std::filesystem::remove_all(root / std::string(kIndexFolder));
    EXPECT_TRUE(same(Listed(), both)) << "the index made anew";
    const ArchiveListing listing = ReadArchive(root).List();
    EXPECT_EQ(listing.reads.at(0).correction, Correction::Made);

    const std::optional<KeptRead> loaded = ReadArchive(root).Load(name);
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(loaded->correction, Correction::Made);
    EXPECT_TRUE(same(loaded->read.header, both));
    // The loaded read shows the corrected texts, while AsKept gives back the original ones, so a
    // loaded read has to carry both.
    EXPECT_TRUE(same(loaded->AsKept().read.header, SomeRead().read.header));
    EXPECT_EQ(EncodeRead(*loaded), keptBytes) << "the read as kept, whatever the correction";
    EXPECT_EQ(Bytes(root / name), keptBytes) << "the read's own file untouched";

    // Put back as kept, text by text: the correction goes when nothing is left of it.
    HeaderCorrection back;
    // Equal to the kept text, so this field drops out of the correction, while the corrected date
    // stays in force.
    back.description = "Резервуар РВС-500";
    ASSERT_EQ(ReadArchive(root).Correct(name, back), std::nullopt);
    EXPECT_TRUE(same(Listed(), {"Резервуар РВС-500", "Иванов", "1024", "01.12.2026, 10:00:00"}));
    // Now the date equals the kept one too; nothing differs from the read any more, and the
    // correction's file must be gone, not left behind empty.
    back.dateTime = "20.12.2026, 09:30:00";
    ASSERT_EQ(ReadArchive(root).Correct(name, back), std::nullopt);
    EXPECT_FALSE(std::filesystem::exists(root / *CorrectionName(name)));
    EXPECT_EQ(ReadArchive(root).List().reads.at(0).correction, Correction::None);

    // Removed at once; and removed with its read.
    ASSERT_EQ(ReadArchive(root).Correct(name, description), std::nullopt);
    ASSERT_EQ(ReadArchive(root).RemoveCorrection(name), std::nullopt);
    EXPECT_TRUE(same(Listed(), SomeRead().read.header));
    ASSERT_EQ(ReadArchive(root).Correct(name, description), std::nullopt);
    const std::string names[] = {name};
    // Removing the read has to take the correction's file along, or it would outlive the read it
    // belongs to.
    EXPECT_EQ(ReadArchive(root).Remove(names).removed, 1u);
    EXPECT_FALSE(std::filesystem::exists(root / *CorrectionName(name)));
}

TEST_F(CorrectedArchive, ADamagedCorrectionIsPassedOverAndCountedAndAFreshOneTakesItsPlace) {
    // Breaks off in the middle of a key and has no end line, as a write cut short would leave it.
    folder.Write("ork/" + *CorrectionName(name), "ork correction 1\nmade=1\ndescr");
    const ArchiveListing listing = ReadArchive(root).List();
    ASSERT_EQ(listing.reads.size(), 1u);
    // The two counters are separate: the damaged correction counts in the first, while the read
    // itself is listed as good and so adds nothing to the second.
    EXPECT_EQ(listing.correctionsPassedOver, 1u);
    EXPECT_EQ(listing.passedOver, 0u);
    EXPECT_EQ(listing.reads[0].header.description, "Резервуар РВС-500") << "shown as kept";
    HeaderCorrection change;
    change.operatorName = "Петров";
    ASSERT_EQ(ReadArchive(root).Correct(name, change), std::nullopt);
    EXPECT_EQ(Listed().operatorName, "Петров");
    EXPECT_EQ(Listed().description, "Резервуар РВС-500");
    EXPECT_EQ(ReadArchive(root).List().correctionsPassedOver, 0u);
    // Neither name may be corrected: this one has a different extension from a read's, and the
    // next has the right extension but leads out of the archive's folder.
    EXPECT_NE(ReadArchive(root).Correct("20261213-100005Z-001.orkfix", change), std::nullopt) << "no read's name";
    EXPECT_NE(ReadArchive(root).Correct("../x.orkread", change), std::nullopt);
}

#ifndef _WIN32
// A link planted under the correction's name is never read through nor written through: the
// correction is refused, said, and what the link names stays as it was.
TEST_F(CorrectedArchive, ALinkUnderTheCorrectionsNameIsNeitherReadNorWrittenThrough) {
    // A correction that would decode well, so the link is the one reason left for passing it over.
    HeaderCorrection planted;
    planted.description = "Чужой объект";
    planted.utcSeconds = 1;
    const std::string elsewhere = folder.Write("elsewhere", EncodeCorrection(planted));
    ASSERT_EQ(symlink(elsewhere.c_str(), platform::Utf8FromPath(root / *CorrectionName(name)).c_str()), 0);
    const ArchiveListing listing = ReadArchive(root).List();
    EXPECT_EQ(listing.correctionsPassedOver, 1u);
    EXPECT_EQ(listing.reads.at(0).header.description, "Резервуар РВС-500");
    HeaderCorrection change;
    change.description = "Резервуар РВС-5000";
    const std::optional<std::string> why = ReadArchive(root).Correct(name, change);
    ASSERT_TRUE(why.has_value());
    EXPECT_NE(why->find("link"), std::string::npos) << *why;
    // Reads the target by its own path, since Bytes would refuse the link itself.
    EXPECT_EQ(Bytes(elsewhere), EncodeCorrection(planted)) << "written through the link";
    EXPECT_EQ(Listed().description, "Резервуар РВС-500");
}
#endif

}  // namespace
}  // namespace ork::archive
