/*
 * Keeps one folder's files within that folder: Open checks it, and the other methods take bare
 * names and refuse links under them. On POSIX the object owns a descriptor of the folder and file
 * operations are relative to it, so renaming the folder does not divert them; on Windows the
 * handle stays -1 and each call builds the full path. Write fills a temporary file and renames it
 * over the target, so a reader sees the old contents or the new, not a mixture. Take gives a lock
 * that callers hold around a read and the write that depends on it; Read and Write do not take it
 * themselves.
 */
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <random>
#include <utility>

#include "platform/own_files.h"
#include "platform/utf8_paths.h"
#include "platform/opened_files.h"

#ifdef _WIN32
#include <windows.h>

#include "platform/system_error.h"
#else
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace ork::platform {

namespace {

// The name need not be unique by itself: the file is created exclusively, so a clash fails the
// write and does not overwrite another writer's file. It lies in the target's own folder because a
// rename cannot cross file systems.
std::string TemporaryName() { return ".ork-" + std::to_string(std::random_device()()) + ".tmp"; }

// Used before a temporary file is made, so the folder is unchanged when this is returned. `what`
// ends the English message and `operatorWhat` goes separately into operatorWhy.
WriteResult Refused(const std::string& path, int code, std::string what, std::string operatorWhat) {
    WriteResult result{code, "cannot write " + path + ": it is " + what, false, path, {}};
    result.operatorWhy = std::move(operatorWhat);
    return result;
}

// Both slashes are refused on either system. A name such as "../x" would otherwise lead out of the
// folder, even when resolved against its descriptor.
bool PlainName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string_view::npos;
}

}  // namespace

// Joins text and does not check the name. The POSIX methods here use the result for messages and
// open by bare name, while the Windows ones open this very path.
std::string OwnFolder::PathOf(std::string_view name) const {
    return Utf8FromPath(PathFromUtf8(path_) / PathFromUtf8(std::string(name)));
}

// The source is left with -1, which its destructor does not close; otherwise the descriptor would
// be closed twice.
OwnFolder::OwnFolder(OwnFolder&& other) noexcept : path_(std::move(other.path_)), handle_(std::exchange(other.handle_, -1)) {}

OwnFolder& OwnFolder::operator=(OwnFolder&& other) noexcept {
    if (this != &other) {
        std::swap(path_, other.path_);
        // The old folder therefore stays open until `other` is destroyed, not just until the
        // assignment ends.
        std::swap(handle_, other.handle_);  // this one's handle closed with `other`
    }
    return *this;
}

WriteResult OwnFolder::Write(std::string_view name, std::string_view bytes) const {
    // The lambda keeps a view, not a copy, which is enough because the pieces are asked for before
    // Write returns. The answer of `put` can be ignored, as no further piece follows.
    return Write(name, [bytes](const std::function<bool(std::string_view)>& put) { put(bytes); });
}

OwnFolder::Lock::Lock(Lock&& other) noexcept : handle_(std::exchange(other.handle_, -1)) {}

#ifdef _WIN32

OwnFolder::~OwnFolder() = default;

std::optional<OwnFolder> OwnFolder::Open(const std::string& path, bool make, std::string& why, bool* missing) {
    if (make) {
        if (auto failed = MakePrivateFolder(path)) {
            why = *failed;
            return std::nullopt;
        }
    }
    const DWORD attributes = GetFileAttributesW(WindowsPath(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        if (missing != nullptr) *missing = true;
        why = path + ": no such folder";
        return std::nullopt;
    }
    // Tested before the directory bit, because a link to a folder or a junction carries both
    // attributes and would pass as a folder.
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
        why = path + " is a link, not a folder of ours";
        return std::nullopt;
    }
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        why = path + " is not a folder";
        return std::nullopt;
    }
    return OwnFolder(path, -1);
}

FileRead OwnFolder::Read(std::string_view name, std::size_t limit) const {
    if (!PlainName(name)) return {std::nullopt, false, "not a name of a file in the folder"};
    return ReadRegularFile(PathOf(name), limit, Links::Refuse);
}

WriteResult OwnFolder::Write(std::string_view name, const Pieces& pieces) const {
    const std::string shown = PathOf(name);
    if (!PlainName(name)) return Refused(shown, ERROR_INVALID_NAME, "not a name of a file in the folder", "это не имя файла");
    const std::wstring target = WindowsPath(shown);
    const DWORD attributes = GetFileAttributesW(target.c_str());
    // When the attributes cannot be had the name is taken as free; a real obstacle then shows up
    // as an error from the create or the move.
    if (attributes != INVALID_FILE_ATTRIBUTES &&
        (attributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) != 0) {
        return Refused(shown, ERROR_ACCESS_DENIED, "not a regular file", "это не обычный файл");
    }
    const std::wstring temporary = WindowsPath(PathOf(TemporaryName()));
    HANDLE file = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD code = GetLastError();
        return {static_cast<int>(code), "cannot write " + shown + ": " + SystemErrorText(code), false, shown, {}};
    }
    DWORD error = WriteAndFlush(file, pieces);
    // The handle was opened with no sharing, so it must be closed before the move, which would
    // otherwise fail with a sharing violation.
    CloseHandle(file);
    // A link under the name is replaced itself, never followed.
    if (error == 0 && !MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        error = GetLastError();
    }
    if (error == 0) return {};
    // Reached when the writing or the move failed: the target is still the earlier file, and the
    // unfinished one is cleared away.
    DeleteFileW(temporary.c_str());
    return {static_cast<int>(error), "cannot write " + shown + ": " + SystemErrorText(error), false, shown, {}};
}

std::vector<std::string> OwnFolder::Names(std::string& problem) const {
    std::vector<std::string> names;
    WIN32_FIND_DATAW found{};
    HANDLE search = FindFirstFileExW((WindowsPath(path_) + L"\\*").c_str(), FindExInfoBasic, &found, FindExSearchNameMatch,
                                     nullptr, 0);
    if (search == INVALID_HANDLE_VALUE) {
        // No match at all means an empty folder, as in a drive's root, which has no "." entry; it
        // is not a problem to report.
        if (GetLastError() != ERROR_FILE_NOT_FOUND) problem = "cannot read the folder " + path_ + ": " + SystemErrorText(GetLastError());
        return names;
    }
    do {
        std::string name = Utf8FromWide(found.cFileName);
        if (name != "." && name != "..") names.push_back(std::move(name));
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return names;
}

std::optional<std::string> OwnFolder::Remove(std::string_view name) const {
    if (!PlainName(name)) return "not a name of a file in the folder";
    // A file already gone counts as removed, so two programs removing the same one both succeed.
    if (DeleteFileW(WindowsPath(PathOf(name)).c_str()) || GetLastError() == ERROR_FILE_NOT_FOUND) return std::nullopt;
    return "cannot remove " + PathOf(name) + ": " + SystemErrorText(GetLastError());
}

OwnFolder::Lock::~Lock() {
    if (handle_ != -1) CloseHandle(reinterpret_cast<HANDLE>(handle_));
}

std::optional<OwnFolder::Lock> OwnFolder::Take(std::string_view name, std::string& why) const {
    // All sharing is granted so that other writers can open the file too and wait at the lock, not
    // fail at the open.
    HANDLE file = CreateFileW(WindowsPath(PathOf(name)).c_str(), GENERIC_READ | GENERIC_WRITE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        why = "cannot open the lock " + PathOf(name) + ": " + SystemErrorText(GetLastError());
        return std::nullopt;
    }
    OVERLAPPED whole{};
    // Locks one byte at offset 0, which is allowed beyond the end of the file, so the lock file
    // can stay empty. Without the fail-immediately flag the call waits for its turn.
    if (!LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &whole)) {
        why = "cannot take the lock " + PathOf(name) + ": " + SystemErrorText(GetLastError());
        CloseHandle(file);
        return std::nullopt;
    }
    return Lock(reinterpret_cast<std::intptr_t>(file));
}

#else

OwnFolder::~OwnFolder() {
    if (handle_ >= 0) ::close(static_cast<int>(handle_));
}

std::optional<OwnFolder> OwnFolder::Open(const std::string& path, bool make, std::string& why, bool* missing) {
    if (make) {
        if (auto failed = MakeMissingFoldersPrivately(path)) {
            why = *failed;
            return std::nullopt;
        }
    }
    // The folder is opened before it is examined, and the owner and mode are then read from the
    // descriptor, so a swap of the name in between cannot pass the checks.
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        if (error == ENOENT && missing != nullptr) *missing = true;
        struct stat standing {};
        // With O_DIRECTORY also given, a link can be reported as ENOTDIR and not ELOOP, so lstat
        // is asked as well to word the reason correctly. `error` was saved first because lstat may
        // change errno.
        const bool link = error == ELOOP || (::lstat(path.c_str(), &standing) == 0 && S_ISLNK(standing.st_mode));
        why = link ? path + " is a symbolic link, not a folder of ours"
              : error == ENOTDIR ? path + " is not a folder"
                                 : "cannot open the folder " + path + ": " + std::strerror(error);
        return std::nullopt;
    }
    // Takes over the descriptor at once, so each return below closes it.
    OwnFolder folder(path, fd);
    struct stat own {};
    struct stat holder {};
    const std::size_t slash = path.rfind('/');
    // The folder that holds this one: "/srv/idx" gives "/srv", "/idx" gives "/" and "idx" gives
    // ".".
    const std::string holderPath = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    if (::fstat(fd, &own) != 0 || ::stat(holderPath.c_str(), &holder) != 0) {
        why = "cannot look at the folder " + path + ": " + std::strerror(errno);
        return std::nullopt;
    }
    // For user 1000, a folder of user 1001 inside one of user 1001 is accepted; inside a folder of
    // user 1002 it is refused.
    if (own.st_uid != ::geteuid() && own.st_uid != holder.st_uid) {
        why = path + " belongs to another user (uid " + std::to_string(own.st_uid) + "), not to this one or to the owner of " +
              holderPath;
        return std::nullopt;
    }
    // One made by an earlier version, or under a lax umask, is closed now.
    if (own.st_uid == ::geteuid() && (own.st_mode & 077) != 0) ::fchmod(fd, own.st_mode & 0700);
    return folder;
}

FileRead OwnFolder::Read(std::string_view name, std::size_t limit) const {
    FileRead result;
    if (!PlainName(name)) {
        result.why = "not a name of a file in the folder";
        return result;
    }
    // O_NONBLOCK lets a FIFO open without a writer, so that ReadOpenedFile can refuse it. That
    // function also closes the descriptor.
    const int fd = ::openat(static_cast<int>(handle_), std::string(name).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
    if (fd < 0) {
        const int error = errno;
        result.missing = error == ENOENT;
        result.why = error == ELOOP ? "a symbolic link" : std::strerror(error);
        return result;
    }
    return ReadOpenedFile(fd, limit);
}

WriteResult OwnFolder::Write(std::string_view name, const Pieces& pieces) const {
    const std::string shown = PathOf(name);
    if (!PlainName(name)) return Refused(shown, EINVAL, "not a name of a file in the folder", "это не имя файла");
    const int folder = static_cast<int>(handle_);
    const std::string target(name);
    struct stat earlier {};
    // Looks at the name itself, not through a link. A failed look, usually because the name is
    // free, lets the write go on.
    if (::fstatat(folder, target.c_str(), &earlier, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISREG(earlier.st_mode)) {
        return S_ISLNK(earlier.st_mode) ? Refused(shown, ELOOP, "a symbolic link", "это символическая ссылка")
                                        : Refused(shown, EEXIST, "not a regular file", "это не обычный файл");
    }
    const std::string temporary = TemporaryName();
    const int fd = ::openat(folder, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return {errno, "cannot write " + shown + ": " + std::strerror(errno), false, shown, {}};
    // The data is flushed before the rename; in the other order a crash could leave the name on a
    // file whose contents never reached the disk. The fsync of the folder at the end is for the
    // rename itself.
    int error = WriteAll(fd, pieces, true);
    // Closing can report a late write error, which must stop the rename; an earlier error is kept,
    // being the first cause.
    if (::close(fd) != 0 && error == 0) error = errno;
    // The rename puts the new file under the name itself: whatever was planted there since
    // the look above (a link) is replaced, never followed.
    if (error == 0 && ::renameat(folder, temporary.c_str(), folder, target.c_str()) != 0) error = errno;
    if (error != 0) {
        ::unlinkat(folder, temporary.c_str(), 0);
        return {error, "cannot write " + shown + ": " + std::strerror(error), false, shown, {}};
    }
    ::fsync(folder);
    return {};
}

std::vector<std::string> OwnFolder::Names(std::string& problem) const {
    std::vector<std::string> names;
    // Opens the folder anew because fdopendir takes the descriptor over and closedir closes it,
    // which must not happen to handle_. A duplicate would not do either: it would share its
    // reading position with handle_, and a second listing could start at the end.
    const int fd = ::openat(static_cast<int>(handle_), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* listing = fd >= 0 ? ::fdopendir(fd) : nullptr;
    if (listing == nullptr) {
        problem = "cannot read the folder " + path_ + ": " + std::strerror(errno);
        if (fd >= 0) ::close(fd);
        return names;
    }
    // readdir returns null both at the end and on failure, and errno alone tells them apart. It is
    // cleared again after each entry because adding a name may set it. After a failure the names
    // read so far are still returned, with `problem` set.
    errno = 0;
    while (const dirent* entry = ::readdir(listing)) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..") names.emplace_back(name);
        errno = 0;
    }
    if (errno != 0) problem = "cannot read the folder " + path_ + ": " + std::strerror(errno);
    ::closedir(listing);
    return names;
}

std::optional<std::string> OwnFolder::Remove(std::string_view name) const {
    if (!PlainName(name)) return "not a name of a file in the folder";
    // With flags 0 a folder under the name is not removed but reported as an error.
    if (::unlinkat(static_cast<int>(handle_), std::string(name).c_str(), 0) == 0 || errno == ENOENT) return std::nullopt;
    return "cannot remove " + PathOf(name) + ": " + std::strerror(errno);
}

OwnFolder::Lock::~Lock() {
    if (handle_ >= 0) ::close(static_cast<int>(handle_));  // and the lock with it
}

std::optional<OwnFolder::Lock> OwnFolder::Take(std::string_view name, std::string& why) const {
    const int fd = ::openat(static_cast<int>(handle_), std::string(name).c_str(),
                            O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    struct stat info {};
    if (fd < 0 || ::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        why = "cannot open the lock " + PathOf(name) + ": " + (fd < 0 ? std::strerror(errno) : "not a regular file");
        if (fd >= 0) ::close(fd);
        return std::nullopt;
    }
    // The lock belongs to this open of the file, not to the process, so two threads taking the
    // same name exclude each other, and a thread that takes it twice waits for itself. A signal
    // that interrupts the wait just starts it again.
    while (::flock(fd, LOCK_EX) != 0) {
        if (errno == EINTR) continue;
        why = "cannot take the lock " + PathOf(name) + ": " + std::strerror(errno);
        ::close(fd);
        return std::nullopt;
    }
    return Lock(fd);
}

#endif

}  // namespace ork::platform
