// Read-all through the serial backend against ork-gauge-sim --pace on a pseudo-terminal: the
// whole command from the request to the finished report, against the 222 ms that 2,561
// bytes take on the wire at 115,200 baud, and the short wait for a second answer that a
// gauge older than v4.2 would send. Goal: a ratio of at most 1.20.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <chrono>
#include <cstdlib>
#include <string>

#include "bench/paced_simulator.h"
#include "commands/read_commands.h"
#include "ui/memory_report_view.h"
#include "link/serial/qt_serial_port.h"

namespace {

using namespace ork;


class BenchHost final : public commands::CommandHost {
public:
    bool SelectAll() const override { return true; }
    void SetSelectAll(bool) override {}
    std::string FileNumberText() const override { return {}; }
    bool V42() const override { return true; }
    void SetV42(bool) override {}
    gauge::HeaderTexts HeaderTexts() const override { return {.dateTime = "d"}; }
    gauge::LocalTime Now() const override { return {}; }
    void ApplyReadOutEffects(const gauge::ReadOutEffects&) override {}
    ReportView& View() override { return view; }
    MessageBoxes& Messages() override { return messages; }

    // Reading all files asks nothing; a box would be a fault of the benchmark.
    struct NoMessages final : MessageBoxes {
        MessageAnswer Show(std::string_view, std::string_view, unsigned) override { std::abort(); }
    } messages;
    MemoryReportView view;
};

void BM_SerialReadAll(benchmark::State& state) {
    int argc = 1;
    char name[] = "bench";
    char* argv[] = {name, nullptr};
    QCoreApplication application(argc, argv);
    bench::PacedSimulator simulator;
    if (simulator.device().empty()) {
        state.SkipWithError("ork-gauge-sim did not start");
        return;
    }
    auto port = link::MakeQtSerialPort(simulator.device());
    BenchHost host;
    gauge::ReportLedger ledger;
    commands::ReadCommands commands(host, *port, ledger);
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        commands.Read();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        benchmark::DoNotOptimize(ledger.totalLines);
    }
    state.counters["wire_ratio"] = seconds / (bench::kWireSeconds * static_cast<double>(state.iterations()));
}
BENCHMARK(BM_SerialReadAll)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
