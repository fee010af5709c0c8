// The program's own files and folders, safe whatever else stands under their names: a small
// file (a kept read, ork.ini) is read only when it is a regular file, never a device, a pipe
// or a folder, and never past a bound, so that a FIFO cannot hang the program nor /dev/zero
// fill its memory; a folder of the user's data is the user's alone.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace ork::platform {

enum class Links {
    Follow,  // a link the user chose (ork.ini) is read through
    Refuse,  // a link under the name is not read (the files of a folder of our own)
};

struct FileRead {
    std::optional<std::string> bytes;  // the whole file; none when it was not read
    bool missing = false;              // nothing by that name
    std::string why;                   // why it was not read, in English
};

FileRead ReadRegularFile(const std::string& path, std::size_t limit, Links links);

// Makes `path` (and the folders above it) when missing, and makes it the user's alone (0700
// on Linux, whatever the umask; on Windows the user's data folder is already private).
// Returns why not, in English.
std::optional<std::string> MakePrivateFolder(const std::string& path);

// The user's home folder: $HOME when it names one, else the account's own from the
// system; none when neither is known.
std::optional<std::string> HomeFolder();

}  // namespace ork::platform
