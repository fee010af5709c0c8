/*
 * Replaces a file by way of a temporary one: refuse a target that is not writable, create the
 * temporary file, write and flush it, close it, and rename it over the target. A failure at any
 * step ends in a WriteResult with a nonzero code and a message, and a temporary file already
 * created is then deleted. Windows and POSIX have separate versions of the same sequence.
 */
#include "output/atomic_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace ork::output {

namespace {

// In the same directory, so the final rename stays within one volume. The random digits keep
// writers apart, and both versions create the file exclusively, so a name already taken fails
// instead of being overwritten.
std::string TemporaryNameBeside(const std::string& path) {
    std::random_device random;
    return path + ".tmp-" + std::to_string(random()) + std::to_string(random());
}

}  // namespace

#ifdef _WIN32

std::wstring WindowsPath(const std::string& utf8) {
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), length);
    const bool absolute = wide.size() > 2 && wide[1] == L':' && (wide[2] == L'\\' || wide[2] == L'/');
    // From 248 characters (260 - 12) an absolute drive path gets the prefix that lifts the length
    // limit. The prefix also turns off the system's path parsing, so slashes must become
    // backslashes first; relative paths cannot carry it.
    if (wide.size() >= MAX_PATH - 12 && absolute) {
        for (wchar_t& c : wide) {
            if (c == L'/') c = L'\\';
        }
        wide.insert(0, L"\\\\?\\");
    }
    return wide;
}

namespace {

std::wstring Wide(const std::string& utf8) { return WindowsPath(utf8); }

WriteResult Failure(const char* what, const std::string& path) {
    const DWORD code = GetLastError();
    // A short write can fail with no system error set; the substitute code keeps ok() from
    // reporting success.
    return {static_cast<int>(code != 0 ? code : ERROR_WRITE_FAULT),
            std::string(what) + " " + path + " (Windows error " + std::to_string(code) + ")"};
}

}  // namespace

bool IsWritableFile(const std::string& path) {
    const DWORD attributes = GetFileAttributesW(Wide(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) == 0;
}

WriteResult WriteFileAtomically(const std::string& path, std::string_view bytes) {
    if (GetFileAttributesW(Wide(path).c_str()) != INVALID_FILE_ATTRIBUTES && !IsWritableFile(path)) {
        // The attribute query succeeded and left no error, so one is set for Failure to read.
        SetLastError(ERROR_ACCESS_DENIED);
        return Failure("cannot replace", path);
    }
    const std::string temporary = TemporaryNameBeside(path);
    const std::wstring wideTemporary = Wide(temporary);
    HANDLE file = CreateFileW(wideTemporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return Failure("cannot create", temporary);
    DWORD written = 0;
    const bool ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                    written == bytes.size() && FlushFileBuffers(file);
    // Failure reads the last error, so it runs before CloseHandle can change it.
    WriteResult result = ok ? WriteResult{} : Failure("cannot write", temporary);
    // The file was opened without sharing, so the move would fail while this handle is open.
    CloseHandle(file);
    if (ok && !MoveFileExW(wideTemporary.c_str(), Wide(path).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        result = Failure("cannot replace", path);
    }
    if (!result.ok()) DeleteFileW(wideTemporary.c_str());
    return result;
}

#else

namespace {

WriteResult Failure(const char* what, const std::string& path, int code) {
    return {code, std::string(what) + " " + path + ": " + std::strerror(code)};
}

}  // namespace

bool IsWritableFile(const std::string& path) {
    struct stat info {};
    // The mode bits are tested as well because access() lets root write even to a file of mode
    // 0444.
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && (info.st_mode & 0222) != 0 &&
           ::access(path.c_str(), W_OK) == 0;
}

WriteResult WriteFileAtomically(const std::string& path, std::string_view bytes) {
    struct stat existing {};
    // A rename needs write permission on the directory only, so without this test a read-only file
    // would be replaced.
    if (::stat(path.c_str(), &existing) == 0 && S_ISREG(existing.st_mode) && !IsWritableFile(path)) {
        return Failure("cannot replace", path, EACCES);
    }
    const std::string temporary = TemporaryNameBeside(path);
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return Failure("cannot create", temporary, errno);
    WriteResult result;
    struct stat earlier {};
    // The rename brings the new file's mode with it, so the earlier mode is copied first; fchmod
    // is not cut down by the umask as the mode given to open is.
    if (::stat(path.c_str(), &earlier) == 0) ::fchmod(fd, earlier.st_mode & 07777);
    // A write may take only part: of 10000 bytes, 4096 may go first, and the next call starts at
    // 4096 with 5904 left. An interrupted call is simply repeated.
    for (std::size_t done = 0; done < bytes.size() && result.ok();) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) result = Failure("cannot write", temporary, errno);
        else done += static_cast<std::size_t>(n);
    }
    // The content must reach the disk before the rename, or a crash could leave the final name on
    // an incomplete file.
    if (result.ok() && ::fsync(fd) != 0) result = Failure("cannot write", temporary, errno);
    // Closed in every case, but its error counts only if nothing failed earlier, so the first
    // cause is reported.
    if (::close(fd) != 0 && result.ok()) result = Failure("cannot write", temporary, errno);
    if (result.ok() && std::rename(temporary.c_str(), path.c_str()) != 0) result = Failure("cannot replace", path, errno);
    if (!result.ok()) ::unlink(temporary.c_str());
    return result;
}

#endif

}  // namespace ork::output
