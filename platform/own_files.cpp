/*
 * Both readers check the handle or descriptor they hold, not the name, so the file that was
 * checked is the file that is read. On POSIX, ReadRegularFile opens the path and hands the
 * descriptor to ReadOpenedFile, which checks, reads and closes it. A refused or failed read leaves
 * `bytes` unset and puts the reason in `why`, while an empty file gives an empty string. The
 * folder makers answer nullopt for success and a text for failure.
 */
#include "platform/own_files.h"

#include <algorithm>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#ifdef _WIN32
#include <windows.h>

#include "platform/utf8_paths.h"
#else
#include "platform/opened_files.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>
#endif

namespace ork::platform {

namespace {

FileRead NotRead(std::string why, bool missing = false) {
    FileRead result;
    result.missing = missing;
    result.why = std::move(why);
    return result;
}

std::string TooLarge(std::size_t limit) { return "larger than " + std::to_string(limit) + " bytes"; }

}  // namespace

#ifdef _WIN32

FileRead ReadRegularFile(const std::string& path, std::size_t limit, Links links) {
    const DWORD flags = FILE_ATTRIBUTE_NORMAL | (links == Links::Refuse ? FILE_FLAG_OPEN_REPARSE_POINT : 0);
    HANDLE file = CreateFileW(WindowsPath(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, flags, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        const bool missing = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
        return NotRead(missing ? "no such file" : "cannot open it (error " + std::to_string(error) + ")", missing);
    }
    FileRead result;
    BY_HANDLE_FILE_INFORMATION info{};
    // With Links::Refuse the link itself was opened, so its reparse attribute shows here; with
    // Links::Follow these are the attributes of the file it leads to.
    if (GetFileType(file) != FILE_TYPE_DISK || !GetFileInformationByHandle(file, &info) ||
        (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0) {
        result.why = "not a regular file";
    } else if (info.nFileSizeHigh != 0 || info.nFileSizeLow > limit) {
        result.why = TooLarge(limit);
    } else {
        // The high half of the size is known to be 0 here, so the low half is the whole size.
        std::string bytes(info.nFileSizeLow, '\0');
        DWORD got = 0;
        // A file that shrank after its size was taken gives fewer bytes than asked for and is
        // refused, not returned short.
        if (ReadFile(file, bytes.data(), info.nFileSizeLow, &got, nullptr) && got == info.nFileSizeLow) {
            result.bytes = std::move(bytes);
        } else {
            result.why = "cannot read it (error " + std::to_string(GetLastError()) + ")";
        }
    }
    CloseHandle(file);
    return result;
}

std::optional<std::string> MakePrivateFolder(const std::string& path) {
    std::error_code error;
    std::filesystem::create_directories(PathFromUtf8(path), error);
    if (error) return "cannot make the folder " + path + ": " + error.message();
    return std::nullopt;
}

std::optional<std::string> MakeMissingFoldersPrivately(const std::string& path) { return MakePrivateFolder(path); }

std::optional<std::string> HomeFolder() {
    if (const wchar_t* profile = _wgetenv(L"USERPROFILE"); profile != nullptr && profile[0] != L'\0') {
        return Utf8FromWide(profile);
    }
    return std::nullopt;
}

#else

FileRead ReadOpenedFile(int fd, std::size_t limit) {
    FileRead result;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        result.why = "not a regular file";
    } else if (static_cast<std::size_t>(info.st_size) > limit) {
        result.why = TooLarge(limit);
    } else {
        // The size may change while it is read: read up to one byte past the bound, into room
        // for the size it has now and more only when more comes.
        std::string bytes(std::min(limit, static_cast<std::size_t>(info.st_size)) + 1, '\0');
        std::size_t got = 0;
        int error = 0;
        while (got <= limit) {
            // With a limit of 100 and a file of 10 bytes the room is 11: one read takes 10, the
            // next returns 0 and ends the loop. If the file grows, the room doubles to 22, 44, 88
            // and then stops at 101; byte 101 proves the file too large. The room is never full
            // when read is called, so a 0 does mean the end.
            if (got == bytes.size()) bytes.resize(std::min(limit + 1, bytes.size() * 2));
            const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) error = errno;
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
        }
        if (error != 0) {
            result.why = std::strerror(error);
        } else if (got > limit) {
            result.why = TooLarge(limit);
        } else {
            bytes.resize(got);
            result.bytes = std::move(bytes);
        }
    }
    ::close(fd);
    return result;
}

FileRead ReadRegularFile(const std::string& path, std::size_t limit, Links links) {
    // Not blocking: a FIFO opens at once (and is then refused) instead of waiting for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | (links == Links::Refuse ? O_NOFOLLOW : 0));
    if (fd < 0) {
        const int error = errno;
        if (error == ELOOP) return NotRead("a symbolic link");
        return NotRead(std::strerror(error), error == ENOENT);
    }
    return ReadOpenedFile(fd, limit);
}

// Walks the path from the top, one mkdir for each prefix: "/a/b" makes "/a", then "/a/b". The
// search starts at `at + 1`, which steps over a leading slash, and a prefix that is empty or ends
// in a slash is skipped.
std::optional<std::string> MakeMissingFoldersPrivately(const std::string& path) {
    std::string made;
    for (std::size_t at = 0; at <= path.size();) {
        const std::size_t slash = std::min(path.find('/', at + 1), path.size());
        made = path.substr(0, slash);
        at = slash + 1;
        if (made.empty() || made.back() == '/') continue;
        // EEXIST is taken for success whatever stands there, even a file, so callers must check
        // the last name themselves: MakePrivateFolder by stat, OwnFolder::Open by O_DIRECTORY.
        if (::mkdir(made.c_str(), 0700) != 0 && errno != EEXIST) {
            return "cannot make the folder " + made + ": " + std::strerror(errno);
        }
        if (slash == path.size()) break;
    }
    return std::nullopt;
}

std::optional<std::string> MakePrivateFolder(const std::string& path) {
    if (const auto why = MakeMissingFoldersPrivately(path)) return why;
    struct stat info {};
    // stat follows links, so a link to a folder is accepted here, unlike in OwnFolder::Open. Modes
    // are then tightened just for a folder this user owns: 0755 becomes 0700.
    if (::stat(path.c_str(), &info) != 0) return "cannot make the folder " + path + ": " + std::strerror(errno);
    if (!S_ISDIR(info.st_mode)) return path + " is not a folder";
    // One made by an earlier version, or under a lax umask, is closed now.
    if (info.st_uid == ::geteuid() && (info.st_mode & 077) != 0 && ::chmod(path.c_str(), info.st_mode & 0700) != 0) {
        return "cannot make the folder " + path + " private: " + std::strerror(errno);
    }
    return std::nullopt;
}

std::optional<std::string> HomeFolder() {
    // A relative HOME is passed over, since it would mean a different folder after each change of
    // the working directory.
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/') return std::string(home);
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd account{};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &account, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
        found->pw_dir != nullptr && found->pw_dir[0] == '/') {
        // pw_dir points into `buffer`, so it is copied out before the buffer goes.
        return std::string(found->pw_dir);
    }
    return std::nullopt;
}

#endif

}  // namespace ork::platform
