// The program's own files and folders, safe whatever else stands under their names: a small
// file (a kept read, ork.ini) is read only when it is a regular file, never a device, a pipe
// or a folder, and never past a bound, so that a FIFO cannot hang the program nor /dev/zero
// fill its memory; a folder of the user's data is the user's alone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/atomic_file.h"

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
// on Linux, whatever the umask; on Windows the user's data folder is already private). Every
// folder made is private from the start. Returns why not, in English.
std::optional<std::string> MakePrivateFolder(const std::string& path);
// Makes each missing folder of `path` (itself included) private from the start, leaving the
// ones that stand as they are: a folder made open and closed afterwards would stand open to
// others for a moment.
std::optional<std::string> MakeMissingFoldersPrivately(const std::string& path);

// A folder of the program's own inside the user's data folder (the archive's index, the
// norms), which may be shared with other users who can write it. It is used only when it is a
// folder, not a link, and belongs to this user or to the owner of the folder that holds it
// (who could replace it anyway; any other member of a shared folder could have planted it).
// Once checked it is held open, and every file in it is read, written, renamed and removed
// within the folder as opened, never through a link: whatever is later put under the
// folder's name or a file's is never written into.
class OwnFolder {
public:
    // The folder at `path`, made (private, with any missing folder above it) when `make`;
    // nothing, and why (in English), when it cannot be had: `missing` when there is none and
    // none was to be made.
    static std::optional<OwnFolder> Open(const std::string& path, bool make, std::string& why, bool* missing = nullptr);

    OwnFolder(OwnFolder&& other) noexcept;
    OwnFolder& operator=(OwnFolder&& other) noexcept;
    OwnFolder(const OwnFolder&) = delete;
    OwnFolder& operator=(const OwnFolder&) = delete;
    ~OwnFolder();

    const std::string& path() const { return path_; }
    std::string PathOf(std::string_view name) const;

    // A file of it, read only when it is a regular file within `limit`, as ReadRegularFile.
    FileRead Read(std::string_view name, std::size_t limit) const;
    // Writes a file of it whole, by a new file renamed into its place, which is made only
    // where the name is free or a regular file: a link, a folder, a device under the name is
    // refused, never followed. The new file is the user's alone.
    WriteResult Write(std::string_view name, std::string_view bytes) const;
    WriteResult Write(std::string_view name, const Pieces& pieces) const;
    // The names of its entries; `problem` says why they could not be read.
    std::vector<std::string> Names(std::string& problem) const;
    // Removes a file of it (a link itself, never what it names); nullopt when gone or done.
    std::optional<std::string> Remove(std::string_view name) const;

    // Held while a read-modify-write of the folder's files runs, so that writers side by side
    // (programs, processes, users of a shared folder) take turns; released when destroyed.
    class Lock {
    public:
        Lock(Lock&& other) noexcept;
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;
        ~Lock();

    private:
        friend class OwnFolder;
        explicit Lock(std::intptr_t handle) : handle_(handle) {}
        std::intptr_t handle_;
    };
    // Waits for the folder's lock file `name`; nothing, and why, when it cannot be had.
    std::optional<Lock> Take(std::string_view name, std::string& why) const;

private:
    OwnFolder(std::string path, std::intptr_t handle) : path_(std::move(path)), handle_(handle) {}
    std::string path_;
    std::intptr_t handle_;  // the open folder (a descriptor); unused on Windows
};

// The user's home folder: $HOME when it names one, else the account's own from the
// system; none when neither is known.
std::optional<std::string> HomeFolder();

}  // namespace ork::platform
