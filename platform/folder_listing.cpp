/*
 * Reads folders and their times through the system's own calls, once for Windows and once for
 * POSIX systems, behind the same five functions. ListFolder reports a failure as text beside
 * whatever entries it had already gathered, while StampOf and ModifiedTime give nothing on
 * failure. All times within one build share one tick and one epoch (FILETIME on Windows,
 * nanoseconds of Unix time elsewhere), so entries, stamps and Now can be compared directly.
 * StampOf takes identity and times from one open handle, so they describe the same folder even if
 * the path is renamed meanwhile.
 */
#include "platform/folder_listing.h"

#include "platform/utf8_paths.h"

#ifdef _WIN32
#include <windows.h>

#include "platform/system_error.h"
#else
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <ctime>

#include <cerrno>
#include <cstring>
#endif

namespace ork::platform {

#ifdef _WIN32

FolderListing ListFolder(const std::string& path) {
    FolderListing listing;
    WIN32_FIND_DATAW found{};
    HANDLE search = FindFirstFileExW((WideFromUtf8(path) + L"\\*").c_str(), FindExInfoBasic, &found, FindExSearchNameMatch,
                                     nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (search == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        // No match at all is an empty listing, not a problem: a drive's root, for one, has no "."
        // or ".." to be found.
        if (error != ERROR_FILE_NOT_FOUND) listing.problem = "cannot read the folder " + path + ": " + SystemErrorText(error);
        return listing;
    }
    // The search has already filled in the first entry, so the body runs before FindNextFileW; the
    // continue below still goes through that call and moves on.
    do {
        FolderEntry entry;
        entry.name = Utf8FromWide(found.cFileName);
        if (entry.name == "." || entry.name == "..") continue;
        // The size comes in two 32-bit halves: high 1 and low 5 make 4294967301. The cast comes
        // first, since shifting a 32-bit value by 32 is undefined.
        entry.size = (static_cast<std::uint64_t>(found.nFileSizeHigh) << 32) | found.nFileSizeLow;
        entry.modified = static_cast<std::int64_t>((static_cast<std::uint64_t>(found.ftLastWriteTime.dwHighDateTime) << 32) |
                                                   found.ftLastWriteTime.dwLowDateTime);
        entry.regular = (found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE)) == 0;
        listing.entries.push_back(std::move(entry));
    } while (FindNextFileW(search, &found));
    // Taken before FindClose, which may set another error. Running out of files is the normal end;
    // anything else leaves a partial listing with its problem set.
    const DWORD error = GetLastError();
    FindClose(search);
    if (error != ERROR_NO_MORE_FILES) listing.problem = "cannot read the folder " + path + ": " + SystemErrorText(error);
    return listing;
}

std::optional<std::int64_t> ModifiedTime(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(WideFromUtf8(path).c_str(), GetFileExInfoStandard, &data)) return std::nullopt;
    return static_cast<std::int64_t>((static_cast<std::uint64_t>(data.ftLastWriteTime.dwHighDateTime) << 32) |
                                     data.ftLastWriteTime.dwLowDateTime);
}

std::optional<FolderStamp> StampOf(const std::string& path) {
    const std::wstring wide = WideFromUtf8(path);
    // Backup semantics are what let CreateFileW open a folder, and the reparse flag opens a link
    // itself, so that the attribute check below can turn it away.
    HANDLE folder = CreateFileW(wide.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (folder == INVALID_HANDLE_VALUE) return std::nullopt;
    BY_HANDLE_FILE_INFORMATION info{};
    // The status-change time is only in FILE_BASIC_INFO; the volume and file index come from the
    // other structure, hence two queries.
    FILE_BASIC_INFO times{};
    wchar_t fileSystem[MAX_PATH + 1] = {};
    const bool known = GetFileInformationByHandle(folder, &info) &&
                       GetFileInformationByHandleEx(folder, FileBasicInfo, &times, sizeof times) &&
                       (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 &&
                       (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0;
    const bool named = known && GetVolumeInformationByHandleW(folder, nullptr, 0, nullptr, nullptr, nullptr, fileSystem, MAX_PATH);
    CloseHandle(folder);
    if (!known) return std::nullopt;
    FolderStamp stamp;
    stamp.device = info.dwVolumeSerialNumber;
    stamp.identity = (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    stamp.modified = times.LastWriteTime.QuadPart;
    stamp.changed = times.ChangeTime.QuadPart;
    // FAT's and exFAT's times, and a share's, say too little; a file system that gives no
    // name is taken as one of those.
    const std::wstring kind = named ? fileSystem : L"";
    wchar_t volume[MAX_PATH + 1] = {};
    // A share is known by its leading double slash, or, when mapped to a letter, by the drive type
    // of the volume that holds the path.
    const bool remote = wide.starts_with(L"\\\\") || wide.starts_with(L"//") ||
                        (GetVolumePathNameW(wide.c_str(), volume, MAX_PATH) && GetDriveTypeW(volume) == DRIVE_REMOTE);
    // One search covers the family: "FAT32" and "exFAT" both contain "FAT", "NTFS" does not.
    stamp.timesTrusted = !remote && !kind.empty() && kind.find(L"FAT") == std::wstring::npos;
    return stamp;
}

std::int64_t Now() {
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    return static_cast<std::int64_t>((static_cast<std::uint64_t>(now.dwHighDateTime) << 32) | now.dwLowDateTime);
}

#else

namespace {

// File systems whose folder times say too little (each by the number statfs gives): FAT and
// exFAT, written by other systems that may leave a folder's time alone; network and
// user-space ones, whose times come from another computer or through a cache.
bool TimesTrustedOn(unsigned long kind) {
    constexpr unsigned long kUntrusted[] = {
        0x4d44,      // FAT
        0x2011bab0,  // exFAT
        0x6969,      // NFS
        0x517b,      // SMB
        0xff534d42,  // CIFS
        0xfe534d42,  // SMB2
        0x65735546,  // FUSE (sshfs, exfat-fuse, ntfs-3g...)
        0x01021997,  // 9P
        0x00c36400,  // Ceph
        0x5346414f,  // AFS
        0x73757245,  // Coda
        0x564c,      // NCP
        0x786f4256,  // VirtualBox shared folders
        0x19830326,  // OrangeFS
        0x0bd00bd0,  // Lustre
    };
    // A kind that is not listed counts as trusted, so a new file system with unreliable folder
    // times has to be added above.
    for (const unsigned long untrusted : kUntrusted) {
        if (kind == untrusted) return false;
    }
    return true;
}

}  // namespace

std::optional<FolderStamp> StampOf(const std::string& path) {
    // With these flags a link or a plain file fails to open, and so does a folder the user may not
    // read; the caller gets nothing in each case.
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat status {};
    struct statfs fileSystem {};
    const bool known = ::fstat(fd, &status) == 0 && S_ISDIR(status.st_mode);
    // Failing to learn the file system does not lose the stamp; it only leaves its times
    // untrusted.
    const bool kindKnown = known && ::fstatfs(fd, &fileSystem) == 0;
    ::close(fd);
    if (!known) return std::nullopt;
    FolderStamp stamp;
    stamp.device = static_cast<std::uint64_t>(status.st_dev);
    stamp.identity = static_cast<std::uint64_t>(status.st_ino);
    // Seconds are widened before multiplying, so the product is 64-bit: 2 s and 5 ns give
    // 2000000005.
    stamp.modified = static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
    stamp.changed = static_cast<std::int64_t>(status.st_ctim.tv_sec) * 1000000000 + status.st_ctim.tv_nsec;
    // Where f_type is a signed 32-bit number, a kind such as 0xff534d42 arrives negative; the cast
    // to an unsigned long of that width gives back the listed value.
    stamp.timesTrusted = kindKnown && TimesTrustedOn(static_cast<unsigned long>(fileSystem.f_type));
    return stamp;
}

std::int64_t Now() {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

std::optional<std::int64_t> ModifiedTime(const std::string& path) {
    struct stat status {};
    // A link gives its own time, not its target's, in agreement with the listing. Any failure
    // gives nothing, not only a missing path.
    if (::lstat(path.c_str(), &status) != 0) return std::nullopt;
    return static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
}

FolderListing ListFolder(const std::string& path) {
    FolderListing listing;
    DIR* folder = opendir(path.c_str());
    if (folder == nullptr) {
        listing.problem = "cannot read the folder " + path + ": " + std::strerror(errno);
        return listing;
    }
    // The descriptor belongs to the stream and is closed by closedir, so it must not be closed
    // separately. Looking names up relative to it keeps to this folder even if its path changes
    // during the loop.
    const int descriptor = dirfd(folder);
    // readdir returns null both at the end and on an error, and only a changed errno tells them
    // apart, so it has to be zero before each call.
    errno = 0;
    while (const dirent* found = readdir(folder)) {
        FolderEntry entry;
        entry.name = found->d_name;
        if (entry.name == "." || entry.name == "..") continue;
        // If the look fails, for instance because the entry was removed after readdir gave it, the
        // name is still listed, with size and time 0 and not regular.
        struct stat status {};
        // Looked at as it stands: a link is not followed, and is no regular file.
        if (fstatat(descriptor, found->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0) {
            entry.size = static_cast<std::uint64_t>(status.st_size);
            entry.modified = static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
            entry.regular = S_ISREG(status.st_mode);
        }
        listing.entries.push_back(std::move(entry));
        // Clears what a failed fstatat may have left, which would otherwise pass for a read error
        // at the end of the folder.
        errno = 0;
    }
    if (errno != 0) listing.problem = "cannot read the folder " + path + ": " + std::strerror(errno);
    closedir(folder);
    return listing;
}

#endif

}  // namespace ork::platform
