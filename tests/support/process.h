// Runs a program of ours as a separate process and collects what it wrote and its status.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tests/support/temp_folder.h"

namespace ork::testing {

struct ProcessResult {
    int status = -1;  // the exit status; -1 when it did not exit normally
    std::string out;
    std::string err;
};

ProcessResult RunProcess(const std::vector<std::string>& argv);

// Where a program's standard output goes when it cannot take what is written: a full disk
// (/dev/full), or a pipe whose reader is gone.
enum class BrokenOutput { FullDisk, ClosedPipe };
// Runs `argv` with such a standard output; `out` of the result stays empty.
ProcessResult RunProcessWithBrokenOutput(const std::vector<std::string>& argv, BrokenOutput output);

// Runs `check` as an ordinary user (nobody) in a child process when the tests run as root,
// whom no permission stops; in this process otherwise. Gives its result.
bool RunAsOrdinaryUser(const std::function<bool()>& check);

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
