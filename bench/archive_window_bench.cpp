// The archive window's speed goals with 5,000 kept reads, on Qt's offscreen platform:
// - opening it (listing the archive, decoding every read, filling the list): at most 100 ms;
// - each key typed into the search field, the list filtered and shown again: at most 50 ms;
// - a click on a column's header, the list ordered and shown again: at most 100 ms;
// - "Сравнить" with one read chosen, the newest earlier read of its object found among them
//   all, both compared and the comparison's window shown: at most 100 ms.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <filesystem>

#include "app/qt_archive_window.h"
#include "archive/read_archive.h"
#include "gauge/comparison.h"
#include "bench/qt_benchmark_main.h"
#include "link/demo_image.h"

namespace {

using namespace ork;

constexpr int kReads = 5000;

// An inspector's years: reads of all ten files and of one, under a few dozen descriptions.
// Kept once in the system's temporary folder and used again by later runs (writing 5,000
// files, each whole or not at all, takes a while).
std::filesystem::path ArchiveOf5000Reads() {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "ork-bench-archive-5000";
    const archive::ReadArchive archive(folder);
    if (archive.Names().size() == kReads) return folder;
    std::filesystem::remove_all(folder);
    const std::span<const std::uint8_t> memory = link::DemoMemoryImage();
    for (int i = 0; i < kReads; ++i) {
        archive::KeptRead kept;
        const int file = i % 11 == 10 ? -1 : i % 10;
        kept.read.firstFile = file < 0 ? 0 : file;
        kept.read.lastFile = file < 0 ? 9 : file;
        kept.read.image.assign(memory.begin() + kept.read.firstFile * 256, memory.begin() + (kept.read.lastFile + 1) * 256);
        kept.read.header = {"Резервуар РВС-" + std::to_string(1000 + i % 37), i % 2 ? "Иванов И.И." : "Петров П.П.",
                            std::to_string(1000 + i % 5), ""};
        kept.read.time = {2020 + i / 1000, 1 + i % 12, 1 + i % 28, 9, i % 60, 0};
        archive.Keep(kept);
    }
    return folder;
}

// Listing alone: every kept read's file read and decoded.
void BM_ListArchiveOf5000Reads(benchmark::State& state) {
    const archive::ReadArchive archive(ArchiveOf5000Reads());
    for (auto _ : state) benchmark::DoNotOptimize(archive.List().reads.size());
}
BENCHMARK(BM_ListArchiveOf5000Reads)->Unit(benchmark::kMillisecond);

void BM_OpenArchiveWindowWith5000Reads(benchmark::State& state) {
    const std::filesystem::path folder = ArchiveOf5000Reads();
    for (auto _ : state) {
        app::QtArchiveWindow window(folder, nullptr, nullptr, nullptr);
        window.Present();
        QApplication::processEvents();
        benchmark::DoNotOptimize(window.ReadList->model()->rowCount());
    }
    state.counters["reads"] = kReads;
}
BENCHMARK(BM_OpenArchiveWindowWith5000Reads)->Unit(benchmark::kMillisecond);

// Typing "рвс-1012" a key at a time, then taking it back: each key one round.
void BM_SearchKeyWith5000Reads(benchmark::State& state) {
    app::QtArchiveWindow window(ArchiveOf5000Reads(), nullptr, nullptr, nullptr);
    window.Present();
    QApplication::processEvents();
    const QString typed = QString::fromUtf8("рвс-1012");
    qsizetype step = 0;
    for (auto _ : state) {
        const qsizetype length = step % (2 * typed.size());
        window.SearchEdit->setText(typed.left(length < typed.size() ? length + 1 : 2 * typed.size() - length - 1));
        QApplication::processEvents();
        window.ReadList->viewport()->repaint();
        ++step;
    }
    state.counters["shown"] = window.ReadList->model()->rowCount();
}
BENCHMARK(BM_SearchKeyWith5000Reads)->Unit(benchmark::kMillisecond);

// Clicks on the description's, the device's and the date's headers in turn.
void BM_SortByAColumnWith5000Reads(benchmark::State& state) {
    app::QtArchiveWindow window(ArchiveOf5000Reads(), nullptr, nullptr, nullptr);
    window.Present();
    QApplication::processEvents();
    constexpr int kColumns[] = {3, 4, 0};
    std::size_t click = 0;
    for (auto _ : state) {
        emit window.ReadList->horizontalHeader()->sectionClicked(kColumns[click++ % std::size(kColumns)]);
        QApplication::processEvents();
        window.ReadList->viewport()->repaint();
    }
    state.counters["shown"] = window.ReadList->model()->rowCount();
}
BENCHMARK(BM_SortByAColumnWith5000Reads)->Unit(benchmark::kMillisecond);

// "Сравнить" on the newest read that has an earlier read of its object to compare with, its
// window shown and painted, then closed (the closing outside the measure).
void BM_CompareWith5000Reads(benchmark::State& state) {
    const std::filesystem::path folder = ArchiveOf5000Reads();
    const archive::ReadArchive archive(folder);
    const archive::ArchiveListing listing = archive.List();
    const std::vector<archive::ReadSummary>& reads = listing.reads;
    std::optional<std::size_t> newer;
    for (std::size_t i = reads.size(); i-- > 0 && !newer;) {
        const std::optional<std::size_t> earlier = gauge::NewestEarlierRead(reads, i);
        if (!earlier) continue;
        const auto a = archive.Load(listing, *earlier);
        const auto b = archive.Load(listing, i);
        if (a && b && !gauge::CompareReads(a->read, b->read, nullptr).empty()) newer = i;
    }
    if (!newer) {
        state.SkipWithError("no read of the archive has one to compare with");
        return;
    }
    app::QtArchiveWindow window(folder, nullptr, nullptr, nullptr);
    window.Present();
    QApplication::processEvents();
    window.ReadList->selectRow(static_cast<int>(reads.size() - 1 - *newer));  // the list is newest first
    QApplication::processEvents();
    auto* compare = window.findChild<QPushButton*>("CompareButton");
    for (auto _ : state) {
        compare->click();
        QApplication::processEvents();
        app::QtComparisonWindow* shown = window.comparisonWindow();
        if (shown == nullptr) {
            state.SkipWithError("no comparison was shown");
            return;
        }
        shown->repaint();
        state.PauseTiming();
        shown->close();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["reads"] = static_cast<double>(reads.size());
}
BENCHMARK(BM_CompareWith5000Reads)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return ork::bench::RunBenchmarksIn<QApplication>(argc, argv); }
