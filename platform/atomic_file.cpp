#include "platform/atomic_file.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <optional>
#include <random>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "platform/system_error.h"
#include "platform/opened_files.h"

namespace ork::platform {

namespace {

Pieces OnePiece(std::string_view bytes) {
    return [bytes](const std::function<bool(std::string_view)>& put) { put(bytes); };
}

}  // namespace

#ifdef _WIN32

namespace {

WriteResult Failure(const char* what, const std::string& path, DWORD code = GetLastError()) {
    return {static_cast<int>(code != 0 ? code : ERROR_WRITE_FAULT),
            std::string(what) + " " + path + " (Windows error " + std::to_string(code) + ")", false, path, {}};
}

// The file a path names, through any symbolic link (the link itself stays); the path as
// given when there is no such file yet.
std::wstring FollowLinks(const std::wstring& path) {
    HANDLE handle = CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return path;
    std::wstring final(32768, L'\0');
    const DWORD length = GetFinalPathNameByHandleW(handle, final.data(), static_cast<DWORD>(final.size()), VOLUME_NAME_DOS);
    CloseHandle(handle);
    if (length == 0 || length >= final.size()) return path;
    final.resize(length);
    return final;
}

std::wstring FolderOf(const std::wstring& path) {
    const std::size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? L"." : path.substr(0, slash);
}

}  // namespace

DWORD WriteAndFlush(void* handle, const Pieces& pieces) {
    HANDLE file = static_cast<HANDLE>(handle);
    DWORD error = 0;
    pieces([file, &error](std::string_view bytes) {
        DWORD written = 0;
        if (error == 0 && (!WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) ||
                           written != bytes.size())) {
            error = GetLastError() != 0 ? GetLastError() : ERROR_WRITE_FAULT;
        }
        return error == 0;
    });
    if (error == 0 && !FlushFileBuffers(file)) error = GetLastError() != 0 ? GetLastError() : ERROR_WRITE_FAULT;
    return error;
}

namespace {

// Where no new file can be made beside it: the file is written where it is.
WriteResult WriteInPlace(const std::wstring& file, const std::string& shown, const Pieces& bytes) {
    HANDLE handle = CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, TRUNCATE_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return Failure("cannot write", shown);
    const DWORD error = WriteAndFlush(handle, bytes);
    CloseHandle(handle);
    return error == 0 ? WriteResult{} : Failure("cannot write", shown, error);
}

// The names Windows keeps for devices in every folder ("NUL", "com1.txt"): a file is never
// made under one, nor one written into (a report is no input for a serial port).
bool IsDeviceName(const std::string& path) {
    const std::size_t slash = path.find_last_of("\\/:");
    std::string base = path.substr(slash == std::string::npos ? 0 : slash + 1);
    base = base.substr(0, base.find('.'));
    while (!base.empty() && base.back() == ' ') base.pop_back();
    for (char& c : base) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    if (base == "CON" || base == "PRN" || base == "AUX" || base == "NUL" || base == "CONIN$" || base == "CONOUT$") return true;
    return base.size() == 4 && (base.starts_with("COM") || base.starts_with("LPT")) && base[3] >= '0' && base[3] <= '9';
}

WriteResult DeviceRefused(const std::string& path) {
    WriteResult result{ERROR_INVALID_NAME, "cannot write " + path + ": it names a device", false, path, {}};
    result.operatorWhy = "это имя устройства";
    return result;
}

}  // namespace

bool IsWritableFile(const std::string& path) {
    const DWORD attributes = GetFileAttributesW(WindowsPath(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) == 0;
}

WriteResult CheckWritable(const std::string& path) {
    if (IsDeviceName(path)) return DeviceRefused(path);
    const std::wstring file = FollowLinks(WindowsPath(path));
    const DWORD attributes = GetFileAttributesW(file.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        const bool writable = (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) == 0;
        return writable ? WriteResult{} : Failure("cannot write", path, ERROR_ACCESS_DENIED);
    }
    const DWORD folder = GetFileAttributesW(FolderOf(file).c_str());
    if (folder == INVALID_FILE_ATTRIBUTES || (folder & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        return Failure("cannot write", path, ERROR_PATH_NOT_FOUND);
    }
    return {};
}

WriteResult WriteFileAtomically(const std::string& path, const Pieces& bytes) {
    if (IsDeviceName(path)) return DeviceRefused(path);
    const std::wstring file = FollowLinks(WindowsPath(path));
    const DWORD attributes = GetFileAttributesW(file.c_str());
    const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
    if (exists && (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) != 0) {
        return Failure("cannot replace", path, ERROR_ACCESS_DENIED);
    }
    std::random_device random;
    const std::wstring temporary = FolderOf(file) + L"\\.ork-" + std::to_wstring(random()) + L".tmp";
    HANDLE handle = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        if (exists && GetLastError() == ERROR_ACCESS_DENIED) return WriteInPlace(file, path, bytes);
        return Failure("cannot write", path);
    }
    DWORD error = WriteAndFlush(handle, bytes);
    CloseHandle(handle);
    // Replacing keeps the earlier file's attributes and security; a new file is moved in.
    if (error == 0 && exists &&
        !ReplaceFileW(file.c_str(), temporary.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr)) {
        error = GetLastError();
    }
    if (error == 0 && !exists && !MoveFileExW(temporary.c_str(), file.c_str(), MOVEFILE_WRITE_THROUGH)) error = GetLastError();
    if (error != 0) {
        DeleteFileW(temporary.c_str());
        return Failure("cannot write", path, error);
    }
    return {};
}

WriteResult CreateNewFile(const std::string& path, std::string_view bytes) {
    const std::wstring file = WindowsPath(path);
    std::random_device random;
    const std::wstring temporary = FolderOf(file) + L"\\.ork-" + std::to_wstring(random()) + L".tmp";
    HANDLE handle = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return Failure("cannot write", path, GetLastError());
    DWORD error = WriteAndFlush(handle, OnePiece(bytes));
    CloseHandle(handle);
    // Without MOVEFILE_REPLACE_EXISTING the move refuses a name that is taken.
    if (error == 0 && !MoveFileExW(temporary.c_str(), file.c_str(), MOVEFILE_WRITE_THROUGH)) error = GetLastError();
    if (error == 0) return {};
    DeleteFileW(temporary.c_str());
    WriteResult failure = Failure("cannot write", path, error);
    failure.taken = error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS;
    return failure;
}

#else

namespace {

WriteResult Failure(const char* what, const std::string& path, int code) {
    return {code, std::string(what) + " " + path + ": " + std::strerror(code), false, path, {}};
}

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The file a path names, through any symbolic links: writing goes to the link's target, and
// the link stays a link.
std::string FollowLinks(std::string path) {
    for (int hops = 0; hops < 40; ++hops) {
        std::string target(4096, '\0');
        const ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
        if (length < 0) break;
        target.resize(static_cast<std::size_t>(length));
        path = target.front() == '/' ? target : FolderOf(path) + "/" + target;
    }
    return path;
}

}  // namespace

int WriteAll(int fd, const Pieces& pieces, bool sync) {
    int error = 0;
    pieces([fd, &error](std::string_view bytes) {
        for (std::size_t done = 0; error == 0 && done < bytes.size();) {
            const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) error = errno;
            else done += static_cast<std::size_t>(n);
        }
        return error == 0;
    });
    if (error != 0 || !sync) return error;
    return ::fsync(fd) != 0 ? errno : 0;
}

namespace {

// The rename is on the disk only once the folder is.
void SyncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Where no new file can be made beside it, or the new one could not get the earlier one's
// owner: the file is written where it is, as a plain overwrite does.
WriteResult WriteInPlace(const std::string& file, const std::string& shown, const Pieces& bytes) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd < 0) return Failure("cannot write", shown, errno);
    const int error = WriteAll(fd, bytes, true);
    if (::close(fd) != 0 && error == 0) return Failure("cannot write", shown, errno);
    return error == 0 ? WriteResult{} : Failure("cannot write", shown, error);
}

// What stands under a name the user gave that is no regular file. A character device or a
// FIFO is written into, as every Unix tool does (/dev/null, /dev/stdout, a pipe); anything
// else is refused with its kind named. Neither is ever replaced.
bool WrittenInto(mode_t mode) { return S_ISCHR(mode) || S_ISFIFO(mode); }

WriteResult NotAFile(const std::string& path, mode_t mode) {
    const bool folder = S_ISDIR(mode);
    const char* kind = folder ? "a folder" : S_ISBLK(mode) ? "a block device" : S_ISSOCK(mode) ? "a socket" : "not a regular file";
    const char* operatorKind = folder ? "это папка" : S_ISBLK(mode) ? "это блочное устройство" : S_ISSOCK(mode) ? "это сокет"
                                                                                                 : "это не обычный файл";
    WriteResult result{folder ? EISDIR : EINVAL, "cannot write " + path + ": it is " + kind, false, path, {}};
    result.operatorWhy = operatorKind;
    return result;
}

WriteResult WriteInto(const std::string& path, const Pieces& bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return Failure("cannot write", path, errno);
    // Still what was looked at: a regular file put there since is not written over in part.
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || !WrittenInto(opened.st_mode)) {
        ::close(fd);
        return NotAFile(path, opened.st_mode);
    }
    int error = WriteAll(fd, bytes, false);
    if (::close(fd) != 0 && error == 0) error = errno;
    return error == 0 ? WriteResult{} : Failure("cannot write", path, error);
}

// A link is written through to the file that the kernel itself opens through it, with its
// own checks (a link that another user planted in a shared sticky folder is refused), never
// to a path resolved by hand alone: the two must be the same file. A dangling link's target
// is made by that open, as writing through it would.
std::optional<WriteResult> RefusedLink(const std::string& path, const std::string& file) {
#ifdef O_PATH
    int fd = ::open(path.c_str(), O_PATH | O_CLOEXEC);
#else
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
#endif
    if (fd < 0 && errno == ENOENT) fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) return Failure("cannot write", path, errno);
    struct stat opened {};
    struct stat named {};
    const bool same = ::fstat(fd, &opened) == 0 && ::lstat(file.c_str(), &named) == 0 && opened.st_dev == named.st_dev &&
                      opened.st_ino == named.st_ino;
    ::close(fd);
    if (!same) return Failure("cannot write", path, ELOOP);
    return std::nullopt;
}

}  // namespace

bool IsWritableFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && (info.st_mode & 0222) != 0 &&
           ::access(path.c_str(), W_OK) == 0;
}

WriteResult CheckWritable(const std::string& path) {
    struct stat target {};
    if (::stat(path.c_str(), &target) == 0 && !S_ISREG(target.st_mode)) {
        if (!WrittenInto(target.st_mode)) return NotAFile(path, target.st_mode);
        return ::access(path.c_str(), W_OK) == 0 ? WriteResult{} : Failure("cannot write", path, errno);
    }
    const std::string file = FollowLinks(path);
    struct stat info {};
    if (::stat(file.c_str(), &info) == 0) {
        return IsWritableFile(file) ? WriteResult{} : Failure("cannot write", path, EACCES);
    }
    if (errno != ENOENT) return Failure("cannot write", path, errno);
    if (::access(FolderOf(file).c_str(), W_OK | X_OK) != 0) return Failure("cannot write", path, errno);
    return {};
}

WriteResult WriteFileAtomically(const std::string& path, const Pieces& bytes) {
    struct stat target {};
    if (::stat(path.c_str(), &target) == 0 && !S_ISREG(target.st_mode)) {
        return WrittenInto(target.st_mode) ? WriteInto(path, bytes) : NotAFile(path, target.st_mode);
    }
    const std::string file = FollowLinks(path);
    if (file != path) {
        if (auto refused = RefusedLink(path, file)) return *refused;
    }
    struct stat earlier {};
    const bool exists = ::stat(file.c_str(), &earlier) == 0 && S_ISREG(earlier.st_mode);
    if (exists && !IsWritableFile(file)) return Failure("cannot replace", path, EACCES);

    // A short name of its own, so that a file name near the system's limit still has one.
    const std::string folder = FolderOf(file);
    std::random_device random;
    const std::string temporary = folder + "/.ork-" + std::to_string(random()) + ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        if (exists && (errno == EACCES || errno == EPERM || errno == EROFS)) return WriteInPlace(file, path, bytes);
        return Failure("cannot write", path, errno);
    }
    bool sameOwner = true;
    if (exists) {
        ::fchmod(fd, earlier.st_mode & 07777);
        struct stat made {};
        if (::fstat(fd, &made) == 0 && (made.st_uid != earlier.st_uid || made.st_gid != earlier.st_gid)) {
            sameOwner = ::fchown(fd, earlier.st_uid, earlier.st_gid) == 0;
            if (sameOwner) ::fchmod(fd, earlier.st_mode & 07777);  // a change of owner drops set-id bits
        }
    }
    int error = sameOwner ? WriteAll(fd, bytes, true) : 0;
    if (::close(fd) != 0 && error == 0) error = errno;
    if (!sameOwner) {
        ::unlink(temporary.c_str());
        return WriteInPlace(file, path, bytes);
    }
    if (error == 0 && std::rename(temporary.c_str(), file.c_str()) != 0) error = errno;
    if (error != 0) {
        ::unlink(temporary.c_str());
        return Failure("cannot write", path, error);
    }
    SyncFolder(folder);
    return {};
}

WriteResult CreateNewFile(const std::string& path, std::string_view bytes) {
    std::random_device random;
    const std::string temporary = FolderOf(path) + "/.ork-" + std::to_string(random()) + ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return Failure("cannot write", path, errno);
    int error = WriteAll(fd, OnePiece(bytes), true);
    if (::close(fd) != 0 && error == 0) error = errno;
    // A hard link is made only where the name is free, whatever is there: a file, or a link
    // pointing anywhere; it is never followed.
    if (error == 0 && ::link(temporary.c_str(), path.c_str()) != 0) error = errno;
    ::unlink(temporary.c_str());
    if (error == EPERM || error == ENOTSUP || error == EOPNOTSUPP) {
        // A file system without hard links: the name is made exclusively and written there.
        const int direct = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (direct < 0) {
            error = errno;
        } else {
            error = WriteAll(direct, OnePiece(bytes), true);
            if (::close(direct) != 0 && error == 0) error = errno;
            if (error != 0) ::unlink(path.c_str());
        }
    }
    if (error != 0) {
        WriteResult failure = Failure("cannot write", path, error);
        failure.taken = error == EEXIST;
        return failure;
    }
    SyncFolder(FolderOf(path));
    return {};
}

#endif

void LetWritesPastTheSizeLimitFail() {
#ifndef _WIN32
    std::signal(SIGXFSZ, SIG_IGN);
#endif
}

WriteResult WriteFileAtomically(const std::string& path, std::string_view bytes) {
    return WriteFileAtomically(path, OnePiece(bytes));
}

std::string OperatorText(const WriteResult& failure) {
    std::string text = "не удалось записать файл " + failure.path;
    if (!failure.operatorWhy.empty()) return text + ": " + failure.operatorWhy;
    if (failure.errorCode != 0) text += ": " + SystemErrorText(static_cast<unsigned long>(failure.errorCode));
    return text;
}

}  // namespace ork::platform
