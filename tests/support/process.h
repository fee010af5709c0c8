// Runs a program of ours as a separate process and collects what it wrote and its status.
#pragma once

#include <string>
#include <vector>

namespace ork::testing {

struct ProcessResult {
    int status = -1;  // the exit status; -1 when it did not exit normally
    std::string out;
    std::string err;
};

ProcessResult RunProcess(const std::vector<std::string>& argv);

// A fresh folder under the system's temporary folder, removed with its content on destruction.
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

}  // namespace ork::testing

namespace ork::testing {

// A program of ours left running while a test talks to it; stopped (SIGTERM) on destruction.
class BackgroundProcess {
public:
    explicit BackgroundProcess(const std::vector<std::string>& argv);
    ~BackgroundProcess();
    BackgroundProcess(const BackgroundProcess&) = delete;
    BackgroundProcess& operator=(const BackgroundProcess&) = delete;

    // The first line it wrote to stdout, waiting up to `seconds` for it; empty when none came.
    std::string FirstLine(double seconds = 10);

private:
    TemporaryFolder folder_;
    std::string outPath_;
    int pid_ = -1;
};

}  // namespace ork::testing
