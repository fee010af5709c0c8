// Read-all through the serial backend against ork-gauge-sim --pace on a pseudo-terminal: the
// whole command from the request to the finished report, against the 222 ms that 2,561
// bytes take on the wire at 115,200 baud. Goal: a ratio of at most 1.10.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "link/gauge_commands.h"
#include "link/memory_report_view.h"
#include "link/serial/qt_serial_port.h"

extern char** environ;

namespace {

using namespace ork;

constexpr double kWireSeconds = 2561.0 * 10 / 115200;

class BenchHost final : public link::CommandHost {
public:
    bool SelectAll() const override { return true; }
    void SetSelectAll(bool) override {}
    std::string FileNumberText() const override { return {}; }
    bool V42() const override { return true; }
    void SetV42(bool) override {}
    gauge::HeaderTexts HeaderTexts() const override { return {.dateTime = "d"}; }
    gauge::LocalTime Now() const override { return {}; }
    void ApplyReadOutEffects(const gauge::ReadOutEffects&) override {}
    link::ReportView& View() override { return view; }
    MessageBoxes& Messages() override { return messages; }

    // Reading all files asks nothing; a box would be a fault of the benchmark.
    struct NoMessages final : MessageBoxes {
        MessageAnswer Show(std::string_view, std::string_view, unsigned) override { std::abort(); }
    } messages;
    link::MemoryReportView view;
};

// ork-gauge-sim --pace, running for the benchmark's length.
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

void BM_SerialReadAll(benchmark::State& state) {
    int argc = 1;
    char name[] = "bench";
    char* argv[] = {name, nullptr};
    QCoreApplication application(argc, argv);
    PacedSimulator simulator;
    if (simulator.device().empty()) {
        state.SkipWithError("ork-gauge-sim did not start");
        return;
    }
    auto port = link::MakeQtSerialPort(simulator.device());
    BenchHost host;
    gauge::ReportLedger ledger;
    link::GaugeCommands commands(host, *port, ledger);
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        commands.Button1Click();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        benchmark::DoNotOptimize(ledger.totalLines);
    }
    state.counters["wire_ratio"] = seconds / (kWireSeconds * static_cast<double>(state.iterations()));
}
BENCHMARK(BM_SerialReadAll)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
