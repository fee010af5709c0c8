#include "platform/folder_listing.h"

#include "platform/utf8_paths.h"

#ifdef _WIN32
#include <windows.h>

#include "platform/system_error.h"
#else
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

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
        if (error != ERROR_FILE_NOT_FOUND) listing.problem = "cannot read the folder " + path + ": " + SystemErrorText(error);
        return listing;
    }
    do {
        FolderEntry entry;
        entry.name = Utf8FromWide(found.cFileName);
        if (entry.name == "." || entry.name == "..") continue;
        entry.size = (static_cast<std::uint64_t>(found.nFileSizeHigh) << 32) | found.nFileSizeLow;
        entry.modified = static_cast<std::int64_t>((static_cast<std::uint64_t>(found.ftLastWriteTime.dwHighDateTime) << 32) |
                                                   found.ftLastWriteTime.dwLowDateTime);
        entry.regular = (found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE)) == 0;
        listing.entries.push_back(std::move(entry));
    } while (FindNextFileW(search, &found));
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

#else

std::optional<std::int64_t> ModifiedTime(const std::string& path) {
    struct stat status {};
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
    const int descriptor = dirfd(folder);
    errno = 0;
    while (const dirent* found = readdir(folder)) {
        FolderEntry entry;
        entry.name = found->d_name;
        if (entry.name == "." || entry.name == "..") continue;
        struct stat status {};
        // Looked at as it stands: a link is not followed, and is no regular file.
        if (fstatat(descriptor, found->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0) {
            entry.size = static_cast<std::uint64_t>(status.st_size);
            entry.modified = static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
            entry.regular = S_ISREG(status.st_mode);
        }
        listing.entries.push_back(std::move(entry));
        errno = 0;
    }
    if (errno != 0) listing.problem = "cannot read the folder " + path + ": " + std::strerror(errno);
    closedir(folder);
    return listing;
}

#endif

}  // namespace ork::platform
