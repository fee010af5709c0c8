// Every read that received data, kept: one small file per read in the user's data folder,
// written whole or not at all and never over another, so that an erase never loses what the
// gauge held and reads kept side by side all land. Whatever else the folder holds (a crash
// while writing, a stray or damaged file, a link, a pipe) is passed over and counted, never
// fatal.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "archive/archive_index.h"
#include "gauge/read_out.h"
#include "platform/folder_listing.h"

namespace ork::archive {

struct KeptRead {
    gauge::ReadOut read;     // what the gauge sent, range, erase mark, header texts, local time
    std::string connection;  // how the gauge was reached
    // When it was kept, in seconds since 1970 UTC, and its place among the reads kept in the
    // same second: the archive's order, whatever the clock's zone. Set by the keep.
    std::int64_t utcSeconds = 0;
    int sequence = 0;
    // A correction of its header texts beside it (Load applies it): `read.header` then holds
    // the texts as corrected, `asKept` those of the read's own bytes.
    Correction correction = Correction::None;
    std::optional<gauge::HeaderTexts> asKept{};

    // The read as it was kept, whatever correction is in use.
    KeptRead AsKept() const;
};

// The file's bytes for a read, and a read from a file's bytes (nullopt: not a whole read,
// or a field out of its range).
std::string EncodeRead(const KeptRead& kept);
std::optional<KeptRead> DecodeRead(std::string_view bytes);

// A kept read's file is small; anything larger is no read of ours.
inline constexpr std::size_t kMostReadFileBytes = 1024 * 1024;

struct ArchiveListing {
    std::vector<std::string> names;  // the whole reads, oldest first
    std::vector<ReadSummary> reads;  // what the same reads hold, without their bytes (Load has those)
    std::size_t passedOver = 0;      // entries named like reads that are not whole reads
    std::size_t correctionsPassedOver = 0;  // reads shown as kept: their correction is damaged or no file of ours
    bool missing = false;            // no archive yet
    std::string problem;             // the folder could not be read: why (in English)
    bool fromIndex = false;          // the index was taken as it is, the folder's files not looked at
    std::string indexPassedOver;     // why the index's folder was not used (a link, another user's), in English
};

// What a listing asks of the file system about the archive's folder: its stamp and the
// clock that stamps its changes. Tests stand in a coarse clock here, and a pause between a
// look at the files and the index it leaves.
class FolderWatch {
public:
    virtual ~FolderWatch() = default;
    virtual std::optional<platform::FolderStamp> Stamp(const std::string& folder) const { return platform::StampOf(folder); }
    virtual std::int64_t Now() const { return platform::Now(); }
    virtual void AfterLooking() const {}
};

struct PruneResult {
    std::size_t removed = 0;
    std::size_t failed = 0;  // reads that were to go but could not be removed
    std::string why;         // the first failure's reason, in English
    std::string operatorWhy; // the same in the operator's words (the system's own in its language)
};

class ReadArchive {
public:
    explicit ReadArchive(std::filesystem::path folder, std::shared_ptr<const FolderWatch> watch = nullptr)
        : folder_(std::move(folder)), watch_(watch ? std::move(watch) : std::make_shared<const FolderWatch>()) {}

    const std::filesystem::path& folder() const { return folder_; }

    // Whose words a failure is said in: English for logs and ork-cli, Russian for the windows
    // (with the system's own text of an error).
    enum class Wording { English, Operator };
    // Keeps a read under a new name (its time and sequence set now); nullopt when kept,
    // else why not.
    std::optional<std::string> Keep(KeptRead kept, Wording wording = Wording::English) const;
    // The reads the folder holds, from the index beside them. The index is the listing only
    // while nothing can have changed unseen: the folder is the one it saw (not another put
    // in its place, a copy or a restore), with the same times of change and status change,
    // on a file system whose folder times can be trusted, and the index's look at it began
    // more than a coarse clock's tick after its last change. Otherwise the folder is looked
    // at: a read the index does not know by its name, size and time of writing is read, one
    // gone is dropped. An index that is missing, damaged (its checksum) or foreign is made
    // anew from the reads. The index is written whole, as the reads are; a folder that takes
    // no file leaves it as it was, nothing lost.
    ArchiveListing List() const;
    std::vector<std::string> Names() const { return List().names; }
    // The name of the read numbered `number` (1 the oldest) and how many reads there are, as
    // List gives them, but read off the index's one line when the index can be taken as it
    // is: what showing one read of a large archive needs.
    struct Numbered {
        std::size_t reads = 0;
        std::optional<std::string> name;  // none when there is no such read
        std::string problem;              // the folder could not be read: why
    };
    Numbered NameOf(std::size_t number) const;
    // A read whole, its bytes decoded; nothing when it is gone or not a whole read.
    std::optional<KeptRead> Load(const std::string& name) const;
    // The read listed at `index` of `listing`, loaded.
    std::optional<KeptRead> Load(const ArchiveListing& listing, std::size_t index) const {
        return index < listing.names.size() ? Load(listing.names[index]) : std::nullopt;
    }
    // Puts right the header texts of the read `name` (as List gives it): each text given takes
    // the place of the one in use (an earlier correction's, else the kept one); a correction
    // that leaves every text as kept is removed. Kept beside the read, written whole; the
    // read's own file is never touched. nullopt when done, else why.
    std::optional<std::string> Correct(const std::string& name, const HeaderCorrection& change,
                                       Wording wording = Wording::English) const;
    // Removes the read's correction: it is shown as kept again. nullopt when done (or there was none).
    std::optional<std::string> RemoveCorrection(const std::string& name, Wording wording = Wording::English) const;
    // Removes all but the newest `keep` reads.
    PruneResult Prune(std::size_t keep) const;
    // Removes the reads of these names (as List gives them), each with its correction; any
    // other name is refused.
    PruneResult Remove(std::span<const std::string> names) const;

private:
    // Under the folder's lock, the read loaded and its correction put in place of the one
    // beside it as `change` gives it from the read (none left: the file goes).
    std::optional<std::string> ChangeCorrection(const std::string& name, Wording wording,
                                                const std::function<HeaderCorrection(const KeptRead&)>& change) const;
    // The folder's reads as they are now, each read again unless `known` (the index) knows it
    // by its name, size and time of writing; `problem` says why the folder could not be read,
    // `asKnown` whether `known` knew each file as it is, and no other.
    std::vector<IndexEntry> LookAtTheFolder(const std::string& folder, std::vector<IndexEntry> known,
                                            std::string& problem, bool& asKnown) const;

    std::filesystem::path folder_;
    std::shared_ptr<const FolderWatch> watch_;
};

// $XDG_DATA_HOME/ork (or ~/.local/share/ork, the home from the system when HOME is unset)
// on Linux, %LOCALAPPDATA%\ork on Windows; empty when there is no such folder to be had.
std::filesystem::path DefaultArchiveFolder();

}  // namespace ork::archive
