// The archive's index against the folder it caches: whatever is done to the folder or the
// index behind its back, a listing lists what the folder holds, and the index it leaves
// knows exactly that; writers and a reader side by side never leave a read out for good.
#include "archive/archive_index.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <chrono>
#include <functional>
#include <thread>
#include <utility>

#include "archive/read_archive.h"
#include "platform/folder_listing.h"
#include "platform/utf8_paths.h"
#include "tests/support/image_builder.h"
#include "tests/support/temp_folder.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#endif

namespace ork::archive {
namespace {

KeptRead ReadOf(const std::string& description, std::uint16_t tenths) {
    KeptRead kept;
    kept.read.firstFile = kept.read.lastFile = 3;
    kept.read.image =
        testing::ImageBuilder::OneFile().Results(0, gauge::ValueKind::vkThicknessTenths, {tenths, 100, 95}).bytes();
    kept.read.header = {description, "Иванов", "1024", ""};
    kept.read.time = {2026, 12, 13, 10, 0, 5};
    kept.connection = "demo";
    return kept;
}

// A summary as text, to compare two at once.
std::string TextOf(const ReadSummary& summary) { return EncodeIndex({std::nullopt, {{"x", 0, 0, summary}}}); }

// What the folder holds, read file by file without the index: the names of its whole reads
// with their summaries, oldest first, and how many read-named files are not whole reads.
struct Truth {
    std::vector<std::string> names;
    std::vector<std::string> summaries;
    std::size_t passedOver = 0;
};
Truth WhatTheFolderHolds(const ReadArchive& archive) {
    std::vector<std::pair<std::tuple<std::int64_t, int, std::string>, std::string>> reads;
    Truth truth;
    for (const auto& entry : std::filesystem::directory_iterator(archive.folder())) {
        const std::string name = platform::Utf8FromPath(entry.path().filename());
        if (!name.ends_with(".orkread")) continue;
        if (const std::optional<KeptRead> kept = archive.Load(name)) {
            reads.push_back({{kept->utcSeconds, kept->sequence, name}, TextOf(SummaryOf(*kept))});
        } else {
            ++truth.passedOver;
        }
    }
    std::sort(reads.begin(), reads.end());
    for (const auto& [key, summary] : reads) {
        truth.names.push_back(std::get<2>(key));
        truth.summaries.push_back(summary);
    }
    return truth;
}

std::string IndexPath(const ReadArchive& archive) {
    return platform::Utf8FromPath(archive.folder() / std::string(kIndexFolder) / std::string(kIndexName));
}

void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(platform::PathFromUtf8(path), std::ios::binary | std::ios::trunc) << bytes;
}

std::string ReadFile(const std::string& path) {
    std::ifstream file(platform::PathFromUtf8(path), std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void AgeTheIndexOf(const ReadArchive& archive) {
    const std::string path = IndexPath(archive);
    if (!std::filesystem::is_regular_file(platform::PathFromUtf8(path))) return;
    std::optional<ArchiveIndex> index = DecodeIndex(ReadFile(path));
    const std::optional<platform::FolderStamp> stamp = platform::StampOf(platform::Utf8FromPath(archive.folder()));
    ASSERT_TRUE(index && stamp);
    index->look = FolderLook{*stamp, stamp->changed + 10 * platform::kTicksASecond};
    WriteFile(path, EncodeIndex(*index));
    WriteFile(platform::Utf8FromPath(archive.folder() / std::string(kIndexFolder) / std::string(kNamesName)),
              EncodeNames(*index));
}

class IndexedArchive : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* object : {"Котёл-1", "Котёл-2", "Бак"}) ASSERT_EQ(archive.Keep(ReadOf(object, 120)), std::nullopt);
        ASSERT_EQ(archive.List().names.size(), 3u);  // the index made
        ASSERT_TRUE(std::filesystem::exists(platform::PathFromUtf8(IndexPath(archive))));
    }

    // Another writer's read, as another computer or an older version keeps it: the file alone,
    // written whole beside and renamed into its place, as a writer of whole files does.
    void WriteRead(const std::string& name, const std::string& bytes) {
        WriteFile(platform::Utf8FromPath(archive.folder() / ".writing"), bytes);
        std::filesystem::rename(archive.folder() / ".writing", archive.folder() / name);
    }

    // The index as a listing a while after the folder's last change leaves it: its look at
    // the folder begun well after that change. A listing then takes it as it is.
    void AgeTheIndex() { AgeTheIndexOf(archive); }

    testing::TemporaryFolder folder;
    ReadArchive archive{platform::PathFromUtf8(folder.path())};
};

TEST_F(IndexedArchive, AListingListsWhatTheFolderHoldsWhateverWasDoneBehindItsBack) {
    const std::string index = IndexPath(archive);
    const struct {
        const char* name;
        std::function<void()> change;
    } changes[] = {
        {"a read added by another writer", [&] {
             KeptRead kept = ReadOf("Котёл-3", 110);
             kept.utcSeconds = 4102444800;  // kept later than the others, elsewhere
             kept.sequence = 1;
             WriteRead("20991231-000000Z-001.orkread", EncodeRead(kept));
         }},
        {"a read removed", [&] { std::filesystem::remove(archive.folder() / archive.List().names[0]); }},
        {"a read replaced by one of the same size", [&] {
             const std::string name = archive.List().names[0];
             std::optional<KeptRead> kept = archive.Load(name);
             kept->read.header.description = "Котёл-9";  // as long as "Котёл-2"
             const std::string bytes = EncodeRead(*kept);
             ASSERT_EQ(bytes.size(), std::filesystem::file_size(archive.folder() / name));
             std::this_thread::sleep_for(std::chrono::milliseconds(20));  // another moment of writing
             WriteRead(name, bytes);
         }},
        {"a damaged read", [&] { WriteRead("20261213-100000Z-007.orkread", "ork read 1\nbroken"); }},
        {"a read's description corrected", [&] {
             HeaderCorrection change;
             change.description = "Котёл-7";
             ASSERT_EQ(archive.Correct(archive.List().names[1], change), std::nullopt);
         }},
        {"its correction rewritten by another writer, of the same size", [&] {
             const std::string name = *CorrectionName(archive.List().names[1]);
             std::string bytes = ReadFile(platform::Utf8FromPath(archive.folder() / name));
             const std::size_t at = bytes.find("Котёл-7");
             ASSERT_NE(at, std::string::npos);
             bytes.replace(at, std::string("Котёл-7").size(), "Котёл-8");
             std::this_thread::sleep_for(std::chrono::milliseconds(20));  // another moment of writing
             WriteRead(name, bytes);
         }},
        {"a damaged correction", [&] { WriteRead(*CorrectionName(archive.List().names[0]), "ork correction 1\nbroken"); }},
        {"a correction removed by hand", [&] { std::filesystem::remove(archive.folder() / *CorrectionName(archive.List().names[1])); }},
        {"the index deleted", [&] { std::filesystem::remove(platform::PathFromUtf8(index)); }},
        {"the index cut short", [&] {
             const std::string bytes = ReadFile(index);
             WriteFile(index, bytes.substr(0, bytes.size() / 2));
         }},
        {"a foreign index", [&] { WriteFile(index, "PK\x03\x04 not an index of ours\n"); }},
        {"an index of an older version", [&] {
             std::string bytes = ReadFile(index);
             bytes.replace(0, bytes.find('\n'), "ork archive index 0");
             WriteFile(index, bytes);
         }},
        {"an index that names reads the folder never held", [&] {
             ArchiveIndex known = *DecodeIndex(ReadFile(index));
             known.entries.push_back(known.entries.front());
             known.entries.back().name = "20200101-000000Z-001.orkread";
             WriteFile(index, EncodeIndex(known));
         }},
        {"an index line changed in place", [&] {
             // The count of a read's results (no bytes before or after the answer, then 3 results
             // of file 3) made 2, the file's length the same.
             std::string bytes = ReadFile(index);
             const std::size_t at = bytes.find("\t0\t0\t3\t");
             ASSERT_NE(at, std::string::npos);
             bytes[at + 5] = '2';
             WriteFile(index, bytes);
         }},
        {"an index that is a folder", [&] {
             std::filesystem::remove(platform::PathFromUtf8(index));
             std::filesystem::create_directory(platform::PathFromUtf8(index));
         }},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.name);
        // Each change meets an index that a listing would take as it is.
        if (std::filesystem::is_regular_file(platform::PathFromUtf8(index))) AgeTheIndex();
        c.change();
        if (HasFatalFailure()) return;
        const Truth truth = WhatTheFolderHolds(archive);
        for (int again = 0; again < 2; ++again) {  // as changed, then from the index it left
            const ArchiveListing listing = archive.List();
            EXPECT_EQ(listing.names, truth.names);
            std::vector<std::string> summaries;
            for (const ReadSummary& summary : listing.reads) summaries.push_back(TextOf(summary));
            EXPECT_EQ(summaries, truth.summaries);
            EXPECT_EQ(listing.passedOver, truth.passedOver);
        }
        // One read found by its number, from the names beside an index taken as it is, or
        // from the listing when there is none to take.
        AgeTheIndex();
        for (std::size_t number = 0; number <= truth.names.size() + 1; ++number) {
            const ReadArchive::Numbered found = archive.NameOf(number);
            EXPECT_EQ(found.reads, truth.names.size());
            const bool listed = number >= 1 && number <= truth.names.size();
            EXPECT_EQ(found.name, listed ? std::optional(truth.names[number - 1]) : std::nullopt) << number;
        }
        if (std::filesystem::is_directory(platform::PathFromUtf8(index))) {
            std::filesystem::remove(platform::PathFromUtf8(index));
            continue;
        }
        // The index left knows each read-named file of the folder, and nothing else.
        const std::optional<ArchiveIndex> left = DecodeIndex(ReadFile(index));
        ASSERT_TRUE(left.has_value());
        EXPECT_EQ(left->entries.size(), truth.names.size() + truth.passedOver);
    }
}

// An index is a cache: deleting it loses nothing, and the listing made anew is the same.
TEST_F(IndexedArchive, ItsEntriesComeBackAsTheyWereWritten) {
    const std::string bytes = ReadFile(IndexPath(archive));
    const std::optional<ArchiveIndex> known = DecodeIndex(bytes);
    ASSERT_TRUE(known.has_value());
    EXPECT_EQ(EncodeIndex(*known), bytes);
    EXPECT_TRUE(known->look.has_value());
    KeptRead odd = ReadOf("tab\there, line\nbreak, back\\slash", 120);
    odd.connection = "serial:\\\\.\\COM3";
    const ArchiveIndex written{FolderLook{{1, 2, -3, 4, true}, 5}, {{"a.orkread", 1, -5, SummaryOf(odd)}, {"b.orkread", 2, 7, std::nullopt}}};
    const std::optional<ArchiveIndex> back = DecodeIndex(EncodeIndex(written));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(EncodeIndex(*back), EncodeIndex(written));
    EXPECT_EQ(back->entries[0].summary->header.description, odd.read.header.description);
    EXPECT_EQ(back->entries[0].summary->results[3], 3);
    EXPECT_FALSE(back->entries[1].summary.has_value());
}

// What `cp -a FROM/. TO/` and a restore from a backup do: every file copied over, the index
// among them, and the folder's time of change set to the source's, so that the folder looks
// as it did when the copied index was made.
void CopyOver(const std::filesystem::path& from, const std::filesystem::path& to) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(from)) {
        const std::filesystem::path there = to / std::filesystem::relative(entry.path(), from);
        if (entry.is_directory()) {
            std::filesystem::create_directories(there);
        } else {
            std::filesystem::remove(there);  // replaced, as the copy replaces it
            std::filesystem::copy_file(entry.path(), there);
        }
    }
#ifdef _WIN32
    // The standard library cannot set a folder's time there: as a copy tool does, by handle.
    const auto open = [](const std::filesystem::path& folder, DWORD access) {
        return CreateFileW(folder.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    };
    HANDLE source = open(from, FILE_READ_ATTRIBUTES);
    HANDLE target = open(to, FILE_WRITE_ATTRIBUTES);
    FILETIME written{};
    ASSERT_TRUE(GetFileTime(source, nullptr, nullptr, &written) && SetFileTime(target, nullptr, nullptr, &written));
    CloseHandle(source);
    CloseHandle(target);
#else
    std::filesystem::last_write_time(to, std::filesystem::last_write_time(from));
#endif
}

// Archives moved about whole: each time the folder holds more reads than the index that came
// with them knows, and the folder's time of change is what that index saw.
TEST(MovedArchive, AnIndexThatCameWithACopyHidesNoRead) {
    const struct {
        const char* name;
        int kept;    // reads in the folder the index came from
        int others;  // reads the folder it lands in holds besides
        bool restore;
    } cases[] = {
        {"the laptop's archive copied into the desktop's", 3, 2, false},
        {"a backup restored over the live folder", 2, 2, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing::TemporaryFolder laptop, desktop, backup;
        const ReadArchive from(platform::PathFromUtf8(laptop.path()));
        const ReadArchive to(platform::PathFromUtf8(desktop.path()));
        if (!c.restore) {
            for (int i = 0; i < c.kept; ++i) ASSERT_EQ(from.Keep(ReadOf("Котёл-1", 120)), std::nullopt);
            std::this_thread::sleep_for(std::chrono::seconds(1));  // the desktop's reads under names of their own
        }
        for (int i = 0; i < c.others; ++i) ASSERT_EQ(to.Keep(ReadOf("Бак", 110)), std::nullopt);
        if (c.restore) {
            // The backup is of the live folder itself, before its last reads.
            for (int i = 0; i < c.kept; ++i) ASSERT_EQ(to.Keep(ReadOf("Котёл-1", 120)), std::nullopt);
            to.List();
            AgeTheIndexOf(to);
            ASSERT_TRUE(to.List().fromIndex);
            CopyOver(to.folder(), platform::PathFromUtf8(backup.path()));
            std::this_thread::sleep_for(std::chrono::seconds(1));  // the backup a while ago
            for (int i = 0; i < c.others; ++i) ASSERT_EQ(to.Keep(ReadOf("Котёл-2", 120)), std::nullopt);
            ASSERT_EQ(to.List().names.size(), static_cast<std::size_t>(c.kept + 2 * c.others));
            CopyOver(platform::PathFromUtf8(backup.path()), to.folder());
        } else {
            from.List();
            AgeTheIndexOf(from);
            ASSERT_TRUE(from.List().fromIndex);
            CopyOver(from.folder(), to.folder());
        }
        const Truth truth = WhatTheFolderHolds(to);
        EXPECT_EQ(truth.names.size(), static_cast<std::size_t>(c.kept + (c.restore ? 2 : 1) * c.others));
        for (int again = 0; again < 2; ++again) EXPECT_EQ(to.List().names, truth.names);
        for (std::size_t number = 1; number <= truth.names.size(); ++number) {
            EXPECT_EQ(to.NameOf(number).name, truth.names[number - 1]) << number;
        }
    }
}

// A stand-in for the file system's view of the folder: its real identity, and times from a
// clock the test moves, in whole ticks as a coarse file system stamps them. The folder's
// times follow a real change only when one is seen, stamped with the tick of that moment.
class CoarseWatch : public FolderWatch {
public:
    std::optional<platform::FolderStamp> Stamp(const std::string& folder) const override {
        std::optional<platform::FolderStamp> real = platform::StampOf(folder);
        if (!real) return real;
        if (!seen_ || !real->SameAs(*seen_)) {
            seen_ = real;
            stampedAt_ = now - now % tick;
        }
        if (timesStandStill) {
            real->modified = real->changed = 0;
        } else {
            real->modified = real->changed = stampedAt_;
        }
        real->timesTrusted = timesTrusted;
        return real;
    }
    std::int64_t Now() const override { return now; }
    void AfterLooking() const override {
        if (afterLooking) std::exchange(afterLooking, nullptr)();
    }

    std::int64_t tick = platform::kTicksASecond;
    std::int64_t now = 1'000'000 * platform::kTicksASecond;
    bool timesTrusted = true;
    bool timesStandStill = false;  // a writer that leaves the folder's times alone
    mutable std::function<void()> afterLooking;

private:
    mutable std::optional<platform::FolderStamp> seen_;
    mutable std::int64_t stampedAt_ = 0;
};

// A read kept while a listing looks, within the same tick of a coarse clock as the folder's
// last change: the folder's times stay as the listing saw them, yet the index it leaves is
// not trusted, and every later listing lists the read.
TEST(CoarseClock, AReadKeptDuringALookWithinTheSameTickIsListedAfterwards) {
    testing::TemporaryFolder folder;
    const auto watch = std::make_shared<CoarseWatch>();
    const ReadArchive archive(platform::PathFromUtf8(folder.path()), watch);
    for (const char* object : {"Котёл-1", "Котёл-2"}) ASSERT_EQ(archive.Keep(ReadOf(object, 120)), std::nullopt);
    watch->now += watch->tick / 5;
    const ReadArchive other(archive.folder());
    watch->afterLooking = [&] { ASSERT_EQ(other.Keep(ReadOf("Бак", 120)), std::nullopt); };
    EXPECT_EQ(archive.List().names.size(), 2u);  // kept after the look: the next listing has it
    ASSERT_FALSE(watch->afterLooking);
    watch->now += watch->tick / 5;  // still the same tick
    for (int listing = 0; listing < 3; ++listing) {
        EXPECT_EQ(archive.List().names.size(), 3u) << listing;
        EXPECT_EQ(archive.NameOf(3).reads, 3u) << listing;
        watch->now += 10 * watch->tick;  // later: the index left by a later look is trusted
    }
    EXPECT_TRUE(archive.List().fromIndex);
    EXPECT_EQ(archive.List().names.size(), 3u);
}

// On a file system whose folder times another system's writer may leave alone (a FAT stick),
// the files are looked at every time; the index only spares reading those it knows.
TEST(CoarseClock, WhereFolderTimesCannotBeTrustedTheFilesAreLookedAtEveryTime) {
    testing::TemporaryFolder folder;
    const auto watch = std::make_shared<CoarseWatch>();
    watch->timesStandStill = true;
    watch->timesTrusted = false;
    const ReadArchive archive(platform::PathFromUtf8(folder.path()), watch);
    for (const char* object : {"Котёл-1", "Котёл-2"}) ASSERT_EQ(archive.Keep(ReadOf(object, 120)), std::nullopt);
    watch->now += 100 * watch->tick;
    EXPECT_EQ(archive.List().names.size(), 2u);
    EXPECT_FALSE(archive.List().fromIndex);
    KeptRead kept = ReadOf("Бак", 110);
    kept.utcSeconds = 4102444800;
    kept.sequence = 1;
    WriteFile(platform::Utf8FromPath(archive.folder() / "20991231-000000Z-001.orkread"), EncodeRead(kept));
    watch->now += 100 * watch->tick;
    EXPECT_EQ(archive.List().names.size(), 3u);
    EXPECT_EQ(archive.NameOf(3).name, "20991231-000000Z-001.orkread");
}

#ifndef _WIN32
// In an archive folder others can write, what another member planted under the index's names
// is never written into nor through: the reads are listed all the same, and the index passed
// over is said.
TEST(SharedArchive, NothingPlantedUnderTheIndexsNamesIsWrittenThrough) {
    const struct {
        const char* name;
        bool cacheALink;        // .orkcache a link to the victim's folder
        const char* indexIs;    // what stands at .orkcache/index: "link", "fifo" or nothing
        bool said;
    } cases[] = {
        {"the index's folder a link to another's folder", true, nullptr, true},
        {"the index a link to another's file", false, "link", false},
        {"the index a FIFO", false, "fifo", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing::TemporaryFolder shared, victim;
        const std::string victimFile = victim.Write("notes.txt", "the victim's\n");
        ::chmod(victim.path().c_str(), 0750);
        const ReadArchive archive(platform::PathFromUtf8(shared.path()));
        for (const char* object : {"Котёл-1", "Бак"}) ASSERT_EQ(archive.Keep(ReadOf(object, 120)), std::nullopt);
        const std::filesystem::path cache = archive.folder() / std::string(kIndexFolder);
        if (c.cacheALink) {
            std::filesystem::create_directory_symlink(victim.path(), cache);
        } else {
            std::filesystem::create_directory(cache);
            const std::string index = platform::Utf8FromPath(cache / std::string(kIndexName));
            if (std::string_view(c.indexIs) == "link") std::filesystem::create_symlink(victimFile, index);
            if (std::string_view(c.indexIs) == "fifo") {
                ASSERT_EQ(::mkfifo(index.c_str(), 0600), 0);
            }
        }
        const Truth truth = WhatTheFolderHolds(archive);
        for (int again = 0; again < 2; ++again) {
            const ArchiveListing listing = archive.List();
            EXPECT_EQ(listing.names, truth.names);
            EXPECT_EQ(listing.indexPassedOver.empty(), !c.said) << listing.indexPassedOver;
            EXPECT_EQ(archive.NameOf(2).name, truth.names[1]);
        }
        EXPECT_EQ(testing::ReadWholeFile(victimFile), "the victim's\n");
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(victim.path()), {}), 1);
        struct stat info {};
        ASSERT_EQ(::stat(victim.path().c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0750u);
        if (c.indexIs != nullptr) {
            EXPECT_EQ(std::filesystem::symlink_status(cache / std::string(kIndexName)).type(),
                      std::string_view(c.indexIs) == "link" ? std::filesystem::file_type::symlink
                                                           : std::filesystem::file_type::fifo);
        }
    }
}
#endif

// Two writers, each listing after each keep as the window does, and a reader listing all the
// while: no listing fails or loses a read kept before it began, and the last lists them all.
TEST_F(IndexedArchive, WritersAndAReaderSideBySide) {
    constexpr int kEach = 40;
    std::atomic<bool> writing{true};
    std::atomic<int> kept{3};
    std::atomic<int> faults{0};
    const auto writer = [&](const char* object) {
        const ReadArchive mine(archive.folder());
        for (int i = 0; i < kEach; ++i) {
            if (mine.Keep(ReadOf(object, static_cast<std::uint16_t>(100 + i))) != std::nullopt) ++faults;
            ++kept;
            if (!mine.List().problem.empty()) ++faults;
        }
    };
    std::thread reader([&] {
        const ReadArchive mine(archive.folder());
        while (writing) {
            const int before = kept;
            const ArchiveListing listing = mine.List();
            if (!listing.problem.empty() || static_cast<int>(listing.names.size()) < before || listing.passedOver != 0) ++faults;
        }
    });
    std::thread one(writer, "Котёл-1");
    std::thread two(writer, "Котёл-2");
    one.join();
    two.join();
    writing = false;
    reader.join();
    EXPECT_EQ(faults, 0);
    EXPECT_EQ(archive.List().names.size(), 3u + 2 * kEach);
    EXPECT_EQ(archive.List().names, WhatTheFolderHolds(archive).names);
}

}  // namespace
}  // namespace ork::archive
