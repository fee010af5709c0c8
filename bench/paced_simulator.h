// ork-gauge-sim --pace on a pseudo-terminal, for the benchmarks that read through the serial
// backend at the real 115,200 baud.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

extern char** environ;

namespace ork::bench {

// What a read of all files (one request byte, 2,560 answer bytes) takes on the wire.
inline constexpr double kWireSeconds = 2561.0 * 10 / 115200;

// Runs for the benchmark's length.
class PacedSimulator {
public:
    PacedSimulator() {
        char path[] = "/tmp/ork-bench-sim-XXXXXX";
        const int fd = mkstemp(path);
        outPath_ = path;
        close(fd);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, path, O_WRONLY | O_TRUNC, 0600);
        char* argv[] = {const_cast<char*>(ORK_GAUGE_SIM_PATH), const_cast<char*>("--pace"), nullptr};
        posix_spawn(&pid_, argv[0], &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        for (int i = 0; i < 500 && device_.empty(); ++i) {
            usleep(10000);
            if (FILE* f = std::fopen(path, "r")) {
                char line[256] = {};
                if (std::fgets(line, sizeof line, f) != nullptr && std::string(line).find('\n') != std::string::npos) {
                    device_ = std::string(line, std::string(line).find('\n'));
                }
                std::fclose(f);
            }
        }
    }
    ~PacedSimulator() {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
        unlink(outPath_.c_str());
    }
    const std::string& device() const { return device_; }

private:
    pid_t pid_ = 0;
    std::string outPath_;
    std::string device_;
};

}  // namespace ork::bench
