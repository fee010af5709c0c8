#include "output/atomic_file.h"

#include <cerrno>
#include <cstring>
#include <random>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace ork::output {

namespace {

std::string TemporaryNameBeside(const std::string& path) {
    std::random_device random;
    return path + ".tmp-" + std::to_string(random()) + std::to_string(random());
}

}  // namespace

#ifdef _WIN32

namespace {

std::wstring Wide(const std::string& utf8) {
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), length);
    return wide;
}

std::string Failure(const char* what, const std::string& path) {
    return std::string(what) + " " + path + " (Windows error " + std::to_string(GetLastError()) + ")";
}

}  // namespace

std::string WriteFileAtomically(const std::string& path, std::string_view bytes) {
    const std::string temporary = TemporaryNameBeside(path);
    const std::wstring wideTemporary = Wide(temporary);
    HANDLE file = CreateFileW(wideTemporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return Failure("cannot create", temporary);
    DWORD written = 0;
    const bool ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                    written == bytes.size() && FlushFileBuffers(file);
    std::string error = ok ? std::string() : Failure("cannot write", temporary);
    CloseHandle(file);
    if (ok && !MoveFileExW(wideTemporary.c_str(), Wide(path).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        error = Failure("cannot replace", path);
    }
    if (!error.empty()) DeleteFileW(wideTemporary.c_str());
    return error;
}

#else

namespace {

std::string Failure(const char* what, const std::string& path, int code) {
    return std::string(what) + " " + path + ": " + std::strerror(code) + " (error " + std::to_string(code) + ")";
}

}  // namespace

std::string WriteFileAtomically(const std::string& path, std::string_view bytes) {
    const std::string temporary = TemporaryNameBeside(path);
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return Failure("cannot create", temporary, errno);
    std::string error;
    for (std::size_t done = 0; done < bytes.size() && error.empty();) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) error = Failure("cannot write", temporary, errno);
        else done += static_cast<std::size_t>(n);
    }
    if (error.empty() && ::fsync(fd) != 0) error = Failure("cannot write", temporary, errno);
    if (::close(fd) != 0 && error.empty()) error = Failure("cannot write", temporary, errno);
    if (error.empty() && std::rename(temporary.c_str(), path.c_str()) != 0) error = Failure("cannot replace", path, errno);
    if (!error.empty()) ::unlink(temporary.c_str());
    return error;
}

#endif

}  // namespace ork::output
