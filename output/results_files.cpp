/*
 * Does the file work of saving results, with one class for Windows and one for POSIX systems,
 * chosen when the program is built. Creating and removing call the system directly, while checking
 * and replacing go through the platform functions that both share. The classes hold no state, so
 * one instance serves every caller.
 */
#include "platform/atomic_file.h"
#include "output/results_files.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace ork::output {

namespace {

#ifdef _WIN32

class SystemFiles final : public ResultsFiles {
public:
    bool CreateNew(const std::string& path) override {
        // CREATE_NEW looks for the file and creates it in one step, so a file already there is
        // left as it was and the answer is false.
        HANDLE file = CreateFileW(platform::WindowsPath(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) return false;
        CloseHandle(file);
        return true;
    }
    bool CanReplace(const std::string& path) override { return platform::IsWritableFile(path); }
    int Replace(const std::string& path, std::string_view bytes) override {
        return platform::WriteFileAtomically(path, bytes).errorCode;
    }
    void Remove(const std::string& path) override { DeleteFileW(platform::WindowsPath(path).c_str()); }
};

#else

class SystemFiles final : public ResultsFiles {
public:
    bool CreateNew(const std::string& path) override {
        // O_EXCL with O_CREAT fails when the name is taken; a missing folder or a refused
        // permission gives the same false.
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) return false;
        ::close(fd);
        return true;
    }
    bool CanReplace(const std::string& path) override { return platform::IsWritableFile(path); }
    int Replace(const std::string& path, std::string_view bytes) override {
        return platform::WriteFileAtomically(path, bytes).errorCode;
    }
    void Remove(const std::string& path) override { ::unlink(path.c_str()); }
};

#endif

}  // namespace

std::string ResultsPath(std::string chosen) {
    if (chosen.find('.') == std::string::npos) chosen += ".txt";
    return chosen;
}

ResultsFiles& SystemResultsFiles() {
    // Built on the first call and kept until the program ends, so the reference may be held.
    static SystemFiles files;
    return files;
}

}  // namespace ork::output
