// The window's speed goals, on Qt's offscreen platform:
// - a full ten-file report (about 1,150 lines) shown in the report view after the data
//   arrived: at most 10 ms;
// - start-up to the shown window: stated, no goal.
#include <benchmark/benchmark.h>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QTextDocument>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "app/rich_report_view.h"
#include "app/qt_form1.h"
#include "bench/full_memory.h"
#include "bench/qt_benchmark_main.h"
#include "gauge/read_out_report.h"
#include "link/demo_port.h"

namespace {

using namespace ork;

void BM_ShowFullReport(benchmark::State& state) {
    app::RichReportView view;
    view.resize(337, 257);
    view.show();
    std::vector<std::uint8_t> image = bench::FullMemory();
    gauge::ReportLedger ledger;
    const gauge::HeaderTexts header{"Резервуар РВС-5000", "Иванов И.И.", "1024", "12.12.2026"};
    for (auto _ : state) {
        ledger.BeginRead(0, 9);
        view.Clear();
        view.Add("Пожалуйста, подождите...");
        gauge::WriteReadOutReport(gauge::MemoryImage(image), header, {}, ledger, view);
        view.Flush();
        // Lay the document out and paint what is in view, as showing it does.
        benchmark::DoNotOptimize(view.document()->documentLayout()->documentSize());
        view.viewport()->repaint();
    }
    state.counters["lines"] = view.Count();
}
BENCHMARK(BM_ShowFullReport)->Unit(benchmark::kMillisecond);

void BM_StartUpToShownWindow(benchmark::State& state) {
    link::DemoPort gauge(link::DemoGaugeModel());
    for (auto _ : state) {
        app::QtForm1 form(gauge, true);
        form.Form().FormCreate();
        form.show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(form.isVisible());
    }
}
BENCHMARK(BM_StartUpToShownWindow)->Unit(benchmark::kMillisecond);

// The same with an "ork.ini" that holds every key: the load reads the file once per key.
void BM_StartUpWithSettingsFile(benchmark::State& state) {
    const std::string path = (std::filesystem::temp_directory_path() / "ork-bench.ini").string();
    std::ofstream(path, std::ios::binary)
        << "[Settings]\r\nMUseIni=1\r\nMSaveIni=1\r\nM42=1\r\n[Header]\r\nDescription=Tank\r\nOperator=Ivanov\r\n"
           "Serial_number=1024\r\n[PrintFormat]\r\nList=0\r\nTable=1\r\nStrings=20\r\n[Files]\r\nMain=/usr/bin/ork\r\n"
           "[Link]\r\nPort=demo\r\n";
    link::DemoPort gauge(link::DemoGaugeModel());
    for (auto _ : state) {
        app::QtForm1 form(gauge, true);
        form.Form().UseSettingsFile(path, "/usr/bin/ork");
        form.Form().FormCreate();
        form.show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(form.isVisible());
    }
    std::filesystem::remove(path);
}
BENCHMARK(BM_StartUpWithSettingsFile)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return ork::bench::RunBenchmarksIn<QApplication>(argc, argv); }
