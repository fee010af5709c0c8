// A folder's entries with what the file system says of each without opening it: its name,
// its size and the time of its last write, and whether it is a regular file. On Windows the
// folder's enumeration carries them; elsewhere each entry is looked at once, never followed
// through a link. A cache of the folder's files (the archive's index) compares them to know
// which files changed behind its back.
#pragma once

#include <cstdint>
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

}  // namespace ork::platform
