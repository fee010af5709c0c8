// A fresh folder for a test's files, and whole-file reads; on every platform.
#pragma once

#include <string>

namespace ork::testing {

// A new folder under the system's temporary folder, removed with its content on destruction.
class TemporaryFolder {
public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::string& path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "/" + name; }
    std::string Write(const std::string& name, const std::string& bytes) const;

private:
    std::string path_;
};

std::string ReadWholeFile(const std::string& path);

// Marks a file read-only (no write permission; on Windows the read-only attribute).
void MakeReadOnly(const std::string& path);

}  // namespace ork::testing
