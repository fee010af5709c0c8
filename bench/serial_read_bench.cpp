// Read-all through the serial backend against ork-gauge-sim --pace on a pseudo-terminal: the
// whole command from the request to the finished report, against the 222 ms that 2,561
// bytes take on the wire at 115,200 baud, and the short wait for a second answer that a
// gauge older than v4.2 would send. Goal: a ratio of at most 1.20. Erase-all, which reads
// and keeps the memory before it sends the erase request, is measured beside it (stated).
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

    // Reading all files asks nothing, erasing asks once: any other box would be a fault of
    // the benchmark.
    struct EraseQuestionOnly final : MessageBoxes {
        MessageAnswer Show(std::string_view, std::string_view caption, unsigned) override {
            if (caption != "Подтвердите полное стирание") std::abort();
            return MessageAnswer::Yes;
        }
    } messages;
    MemoryReportView view;
};

// The command, from the request to the finished report, on the paced simulator.
void MeasureAgainstTheWire(benchmark::State& state, void (commands::ReadCommands::*command)()) {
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
        (commands.*command)();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        benchmark::DoNotOptimize(ledger.totalLines);
    }
    state.counters["wire_ratio"] = seconds / (bench::kWireSeconds * static_cast<double>(state.iterations()));
}

void BM_SerialReadAll(benchmark::State& state) { MeasureAgainstTheWire(state, &commands::ReadCommands::Read); }
BENCHMARK(BM_SerialReadAll)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

void BM_SerialEraseAll(benchmark::State& state) { MeasureAgainstTheWire(state, &commands::ReadCommands::EraseAll); }
BENCHMARK(BM_SerialEraseAll)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
