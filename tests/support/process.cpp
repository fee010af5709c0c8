/*
 * Starts programs with posix_spawn, their output sent to files in a temporary folder, and reads
 * the files back once the child has ended or, for a background process, while it runs. Files
 * rather than pipes let the parent simply wait, as a child with much to write is not held up by a
 * full pipe. Spawn serves all three ways of starting a program; RunAsOrdinaryUser forks instead,
 * because it runs a function and not a program.
 */
#include "tests/support/process.h"

#include <fcntl.h>
#include <grp.h>
#include <spawn.h>
#include <sys/wait.h>
#include <signal.h>
#include <unistd.h>

#include <stdexcept>

extern char** environ;

namespace ork::testing {

namespace {

// Starts `argv` with stdin from /dev/null and stdout (and stderr, when a path is given) into
// files; returns its process id.
// A descriptor as `outFd` goes to stdout instead of a file.
pid_t Spawn(const std::vector<std::string>& argv, const std::string& outPath, const std::string& errPath, int outFd = -1) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (outFd >= 0) {
        // The duplicate does not carry close-on-exec, so a descriptor opened with O_CLOEXEC
        // reaches the program as its stdout alone.
        posix_spawn_file_actions_adddup2(&actions, outFd, STDOUT_FILENO);
    } else {
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    }
    if (!errPath.empty()) {
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    }
    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    // The first argument is used as a path, with no search through PATH.
    const int spawned = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) throw std::runtime_error("cannot start " + argv[0]);
    return pid;
}

}  // namespace

ProcessResult RunProcess(const std::vector<std::string>& argv) {
    TemporaryFolder folder;
    const std::string outPath = folder.File("stdout");
    const std::string errPath = folder.File("stderr");
    const pid_t pid = Spawn(argv, outPath, errPath);
    int wstatus = 0;
    waitpid(pid, &wstatus, 0);
    ProcessResult result;
    // A child ended by a signal has no exit status and gives -1.
    result.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
    result.out = ReadWholeFile(outPath);
    result.err = ReadWholeFile(errPath);
    return result;
}

ProcessResult RunProcessWithBrokenOutput(const std::vector<std::string>& argv, BrokenOutput output) {
    TemporaryFolder folder;
    const std::string errPath = folder.File("stderr");
    int out = -1;
    if (output == BrokenOutput::FullDisk) {
        // This device opens normally, but each write to it fails as on a full disk.
        out = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
    } else {
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC) == 0) {
            ::close(ends[0]);  // nobody will read
            out = ends[1];
        }
    }
    if (out < 0) throw std::runtime_error("cannot make a broken standard output");
    const pid_t pid = Spawn(argv, {}, errPath, out);
    ::close(out);
    int wstatus = 0;
    waitpid(pid, &wstatus, 0);
    ProcessResult result;
    result.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
    result.err = ReadWholeFile(errPath);
    return result;
}

BackgroundProcess::BackgroundProcess(const std::vector<std::string>& argv)
    : outPath_(folder_.File("stdout")), pid_(Spawn(argv, outPath_, {})) {}

// The child is stopped and reaped in the body, before the members go, so folder_ is not removed
// under a running program.
BackgroundProcess::~BackgroundProcess() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
}

std::string BackgroundProcess::FirstLine(double seconds) {
    // Looks every 10 ms, so 10 seconds make 1000 tries. Text counts only once its newline is
    // there, which keeps a half-written line from being returned.
    for (int waited = 0; waited < seconds * 100; ++waited) {
        const std::string text = ReadWholeFile(outPath_);
        if (const auto end = text.find('\n'); end != std::string::npos) return text.substr(0, end);
        usleep(10000);
    }
    return {};
}

bool RunAsOrdinaryUser(const std::function<bool()>& check) {
    if (::geteuid() != 0) return check();
    constexpr uid_t kNobody = 65534;
    const pid_t child = ::fork();
    if (child < 0) throw std::runtime_error("fork failed");
    if (child == 0) {
        // Groups and group id go first, since after setuid the process may no longer change them.
        // A failed step gives false just as a failed check does. Whatever the check changes in
        // memory stays in the child.
        const bool ok = ::setgroups(0, nullptr) == 0 && ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0 && check();
        ::_exit(ok ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace ork::testing
