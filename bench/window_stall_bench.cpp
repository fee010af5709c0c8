// The window's event loop while a read of all files runs against ork-gauge-sim --pace (the
// real 115,200 baud on a pseudo-terminal): the longest time between two turns of the loop,
// from the press of the read command to the shown report. Goal: at most 20 ms.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <vector>

#include "app/qt_form1.h"
#include "bench/paced_simulator.h"
#include "bench/qt_benchmark_main.h"
#include "link/serial/qt_serial_port.h"

namespace {

using namespace ork;

void BM_WindowStallDuringReadAll(benchmark::State& state) {
    bench::PacedSimulator simulator;
    if (simulator.device().empty()) {
        state.SkipWithError("ork-gauge-sim did not start");
        return;
    }
    auto port = link::MakeQtSerialPort(simulator.device());
    app::QtForm1 form(*port, false);
    form.Form().FormCreate();
    form.show();
    form.CheckBox1->click();
    QElapsedTimer clock;
    std::vector<qint64> turns;
    QTimer probe;
    probe.setTimerType(Qt::PreciseTimer);
    QObject::connect(&probe, &QTimer::timeout, [&] { turns.push_back(clock.nsecsElapsed()); });
    double longestMs = 0;
    for (auto _ : state) {
        turns.clear();
        clock.start();
        probe.start(1);
        turns.push_back(0);
        form.Button1->click();
        turns.push_back(clock.nsecsElapsed());
        probe.stop();
        if (!form.Form().reportComplete()) state.SkipWithError("the read did not complete");
        for (std::size_t i = 1; i < turns.size(); ++i) {
            longestMs = std::max(longestMs, static_cast<double>(turns[i] - turns[i - 1]) / 1e6);
        }
    }
    state.counters["longest_stall_ms"] = longestMs;
}
BENCHMARK(BM_WindowStallDuringReadAll)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

}  // namespace

int main(int argc, char** argv) { return ork::bench::RunBenchmarksIn<QApplication>(argc, argv); }
