// Output speed goals: printing the ten pages of a full memory read to PDF at most 150 ms;
// saving a full report (about 30 KB) at most 5 ms.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "bench/full_memory.h"
#include "bench/qt_benchmark_main.h"
#include "gauge/read_out_report.h"
#include "platform/atomic_file.h"
#include "output/qt/pdf_report.h"
#include "output/results_text.h"

namespace {

using namespace ork;

struct FullReport {
    gauge::TextLineList view;
    gauge::ReportLedger ledger;

    FullReport() {
        std::vector<std::uint8_t> image = bench::FullMemory();
        ledger.BeginRead(0, 9);
        gauge::WriteReadOutReport(gauge::MemoryImage(image), {"Резервуар", "Иванов И.И.", "1024", "12.12.2026"}, {},
                                  ledger, view);
    }
};

std::string BenchFile(const char* name) { return (std::filesystem::temp_directory_path() / name).string(); }

void BM_PrintFullReadToPdf(benchmark::State& state) {
    const FullReport report;
    const std::string path = BenchFile("ork-bench.pdf");
    output::PrintInputs inputs;
    inputs.description = "Резервуар";
    inputs.operatorName = "Иванов И.И.";
    inputs.dateTime = "12.12.2026";
    for (auto _ : state) {
        const output::PrintOutcome outcome = output::PrintReportToPdf(path, report.view, report.ledger, inputs);
        benchmark::DoNotOptimize(outcome.pages);
    }
    std::filesystem::remove(path);
}
BENCHMARK(BM_PrintFullReadToPdf)->Unit(benchmark::kMillisecond);

void BM_SaveFullReport(benchmark::State& state) {
    const FullReport report;
    const std::string path = BenchFile("ork-bench.txt");
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string content = output::ComposeResultsText(report.view);
        bytes = content.size();
        benchmark::DoNotOptimize(platform::WriteFileAtomically(path, content).ok());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
    std::filesystem::remove(path);
}
BENCHMARK(BM_SaveFullReport)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return ork::bench::RunBenchmarksIn<QGuiApplication>(argc, argv); }
