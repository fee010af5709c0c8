// A folder's entries with what the file system says of each without opening it: its name,
// its size and the time of its last write, and whether it is a regular file. On Windows the
// folder's enumeration carries them; elsewhere each entry is looked at once, never followed
// through a link. A cache of the folder's files (the archive's index) compares them to know
// which files changed behind its back.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ork::platform {

struct FolderEntry {
    std::string name;  // UTF-8
    std::uint64_t size = 0;
    std::int64_t modified = 0;  // the time of the last write, in the file system's own ticks
    bool regular = false;       // a regular file (not a link, a folder, a device or a pipe)
};

struct FolderListing {
    std::vector<FolderEntry> entries;
    std::string problem;  // the folder could not be read: why (in English); empty otherwise
};

FolderListing ListFolder(const std::string& path);

// The time of the last change of a file or folder (for a folder: a name made, removed or
// renamed in it), in the same ticks as FolderEntry::modified; nothing when it is not there.
std::optional<std::int64_t> ModifiedTime(const std::string& path);

// What tells whether a folder changed since it was last looked at: which folder it is (another
// one put in its place, or the same path on another disk, is another), its time of change (a
// name made, removed or renamed in it) and its status-change time, which the system alone
// sets: a copy or a restore can set the time of change back, never the status change.
struct FolderStamp {
    std::uint64_t device = 0;
    std::uint64_t identity = 0;  // the inode, or the file index on Windows
    std::int64_t modified = 0;
    std::int64_t changed = 0;
    // Whether the folder's times can be trusted to change with its names: not on FAT and
    // exFAT (another system's writer may leave them alone), nor on network and user-space file
    // systems (another computer's clock and cache stand between).
    bool timesTrusted = true;

    bool SameAs(const FolderStamp& other) const {
        return device == other.device && identity == other.identity && modified == other.modified &&
               changed == other.changed;
    }
};

// Nothing when the path is no folder (a link is not followed).
std::optional<FolderStamp> StampOf(const std::string& path);

// The clock that stamps changes, now, in the same ticks as the times above.
std::int64_t Now();

#ifdef _WIN32
inline constexpr std::int64_t kTicksASecond = 10'000'000;  // FILETIME's 100 ns
#else
inline constexpr std::int64_t kTicksASecond = 1'000'000'000;  // nanoseconds
#endif

}  // namespace ork::platform
