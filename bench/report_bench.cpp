// The read-out of a full memory: ten files of 100 results each, about 1,150 report lines,
// into an in-memory line list. Goal: at most 50 µs per report, a negligible part of the
// 222 ms that the answer's 2,561 bytes take on the wire at 115,200 baud.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "bench/full_memory.h"
#include "gauge/read_out_report.h"

namespace {

using namespace ork::gauge;

void BM_WriteReadOutReport(benchmark::State& state) {
    const std::vector<std::uint8_t> source = ork::bench::FullMemory();
    std::vector<std::uint8_t> image = source;
    const HeaderTexts header{"Резервуар РВС-5000", "Иванов И.И.", "1024", ""};
    const LocalTime now{2026, 12, 12, 10, 0, 0};
    TextLineList view;
    ReportLedger ledger;
    for (auto _ : state) {
        ledger.BeginRead(0, 9);
        WriteReadOutReport(MemoryImage(image), header, now, ledger, view);
        benchmark::DoNotOptimize(view.Count());
    }
    state.counters["lines"] = view.Count();
}
BENCHMARK(BM_WriteReadOutReport)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
