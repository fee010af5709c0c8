// The read-out of a full memory: ten files of 100 results each, about 1,150 report lines,
// into an in-memory line list. Goal: at most 50 µs per report, a negligible part of the
// 222 ms that the answer's 2,561 bytes take on the wire at 115,200 baud. With norms for all
// ten files (each file judged, its list of results under the rejection thickness written):
// at most 20 % more.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "bench/full_memory.h"
#include "gauge/read_out_report.h"

namespace {

using namespace ork::gauge;

void ReadOut(benchmark::State& state, const ObjectNorms* norms) {
    const std::vector<std::uint8_t> source = ork::bench::FullMemory();
    std::vector<std::uint8_t> image = source;
    const HeaderTexts header{"Резервуар РВС-5000", "Иванов И.И.", "1024", ""};
    const LocalTime now{2026, 12, 12, 10, 0, 0};
    TextLineList view;
    ReportLedger ledger;
    for (auto _ : state) {
        ledger.BeginRead(0, 9);
        WriteReadOutReport(MemoryImage(image), header, now, ledger, view, norms);
        benchmark::DoNotOptimize(view.Count());
    }
    state.counters["lines"] = view.Count();
}

void BM_WriteReadOutReport(benchmark::State& state) { ReadOut(state, nullptr); }
BENCHMARK(BM_WriteReadOutReport)->Unit(benchmark::kMicrosecond);

void BM_WriteReadOutReportWithNorms(benchmark::State& state) {
    ObjectNorms norms;
    norms.object = "Резервуар РВС-5000";
    for (FileNorm& norm : norms.files) norm = {"Пояс", 1300, 1000};
    ReadOut(state, &norms);
}
BENCHMARK(BM_WriteReadOutReportWithNorms)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
