// Output speed goals: printing the ten pages of a full memory read to PDF at most 150 ms;
// saving a full report (about 30 KB) at most 5 ms; the protocol of ten full files, with the
// norms of each, made and written as PDF at most 100 ms.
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
#include "output/protocol_document.h"
#include "output/results_text.h"

namespace {

using namespace ork;

// The report of a full memory as its lines and its ledger, filled together by one writing. The
// benchmarks build it before their loops, so making it is not in their times.
struct FullReport {
    gauge::TextLineList view;
    gauge::ReportLedger ledger;

    FullReport() {
        std::vector<std::uint8_t> image = bench::FullMemory();
        // The ledger is told the range of files, 0 to 9 for all ten, before the report is written
        // into it.
        ledger.BeginRead(0, 9);
        gauge::WriteReadOutReport(gauge::MemoryImage(image), {"Резервуар", "Иванов И.И.", "1024", "12.12.2026"}, {},
                                  ledger, view);
    }
};

// The name is fixed, so each round writes over the file of the round before, and the benchmark
// removes it once its loop is over.
std::string BenchFile(const char* name) { return (std::filesystem::temp_directory_path() / name).string(); }

// Times the printing alone: the report and the inputs are the same for every round.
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
        // The text is composed anew each round, so the time covers making it as well as writing it
        // to the disk.
        const std::string content = output::ComposeResultsText(report.view);
        bytes = content.size();
        benchmark::DoNotOptimize(platform::WriteFileAtomically(path, content).ok());
    }
    // The size of the last round's text, the same in each round as the report does not change; it
    // shows whether the report is still about as large as the goal assumes.
    state.counters["bytes"] = static_cast<double>(bytes);
    std::filesystem::remove(path);
}
BENCHMARK(BM_SaveFullReport)->Unit(benchmark::kMillisecond);

void BM_ProtocolOfTenFullFilesToPdf(benchmark::State& state) {
    gauge::ProtocolInputs inputs;
    inputs.number = "1-2026";
    inputs.issued = {2026, 12, 14};
    inputs.read.image = bench::FullMemory();
    inputs.read.firstFile = 0;
    inputs.read.lastFile = 9;
    inputs.read.header = {"Резервуар", "Иванов И.И.", "1024", "12.12.2026"};
    inputs.norms.object = "Резервуар";
    // Each file gets a norm under its own name, "Пояс 1" for file 0 and so on, with the same three
    // figures, so that no file goes without one.
    for (std::size_t f = 0; f < inputs.norms.files.size(); ++f) inputs.norms.files[f] = {"Пояс " + std::to_string(f + 1), 1000, 600, 20};
    inputs.laboratory = {"ЛНК", "г. Пермь", "RA.RU.1", gauge::NormsDay{2024, 1, 1}, gauge::NormsDay{2029, 1, 1}, "Сидоров С. С."};
    // The "1024" here and the specialist's name below are those of the read's header, so the
    // protocol's entries agree with the read.
    inputs.gauge = gauge::Instrument{gauge::InstrumentKind::Gauge, "ОРВЕН-К5", "1024", "С-1", gauge::NormsDay{2027, 1, 1}};
    inputs.specialist = gauge::Specialist{"Иванов И.И.", gauge::QualificationLevel::II, "45", std::nullopt};
    const std::string path = BenchFile("ork-bench-protocol.pdf");
    int pages = 0;
    for (auto _ : state) {
        // The protocol is made inside the loop, as its goal counts both the making and the
        // writing.
        pages = output::PrintProtocolToPdf(path, output::MakeProtocol(inputs));
        benchmark::DoNotOptimize(pages);
    }
    state.counters["pages"] = pages;
    std::filesystem::remove(path);
}
BENCHMARK(BM_ProtocolOfTenFullFilesToPdf)->Unit(benchmark::kMillisecond);

}  // namespace

// A QGuiApplication is enough here, as these benchmarks write files and show no widgets.
int main(int argc, char** argv) { return ork::bench::RunBenchmarksIn<QGuiApplication>(argc, argv); }
