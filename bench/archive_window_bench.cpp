// The archive window's speed goals with 5,000 and 50,000 kept reads (the archive's index made
// by an earlier listing), on Qt's offscreen platform:
// - opening it (the folder looked at, the index read, the list filled): at most 100 ms at
//   5,000 reads, 300 ms at 50,000; a listing alone, also where the folder's times cannot be
//   trusted and every file is looked at each time;
// - each key typed into the search field, the list filtered and shown again: at most 50 ms;
// - a click on a column's header, the list ordered and shown again: at most 100 ms;
// - "Сравнить" with one read chosen, the newest earlier read of its object found among them
//   all, both loaded and compared and the comparison's window shown: at most 100 ms.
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
#include "bench/kept_archive.h"
#include "bench/qt_benchmark_main.h"

namespace {

using namespace ork;

// The archive of `reads` kept reads, its index made by a first listing (a warm cache).
std::filesystem::path ArchiveOf(benchmark::State& state) {
    const std::filesystem::path folder = bench::DataHomeWith(static_cast<int>(state.range(0))) / "ork";
    archive::ReadArchive(folder).List();
    state.counters["reads"] = static_cast<double>(state.range(0));
    return folder;
}

// Listing alone: the folder looked at, the index read.
void BM_ListArchive(benchmark::State& state) {
    const archive::ReadArchive archive(ArchiveOf(state));
    for (auto _ : state) benchmark::DoNotOptimize(archive.List().reads.size());
}
BENCHMARK(BM_ListArchive)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);

// The same where the folder's times cannot be trusted (FAT, exFAT, a network share): every
// file looked at each time, the index sparing only the reading of those it knows.
class UntrustedTimes : public archive::FolderWatch {
public:
    std::optional<platform::FolderStamp> Stamp(const std::string& folder) const override {
        std::optional<platform::FolderStamp> stamp = platform::StampOf(folder);
        if (stamp) stamp->timesTrusted = false;
        return stamp;
    }
};
void BM_ListArchiveLookingEveryTime(benchmark::State& state) {
    const archive::ReadArchive archive(ArchiveOf(state), std::make_shared<UntrustedTimes>());
    for (auto _ : state) benchmark::DoNotOptimize(archive.List().reads.size());
}
BENCHMARK(BM_ListArchiveLookingEveryTime)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);

void BM_OpenArchiveWindow(benchmark::State& state) {
    const std::filesystem::path folder = ArchiveOf(state);
    for (auto _ : state) {
        app::QtArchiveWindow window(folder, nullptr, nullptr, nullptr);
        window.Present();
        QApplication::processEvents();
        benchmark::DoNotOptimize(window.ReadList->model()->rowCount());
    }
}
BENCHMARK(BM_OpenArchiveWindow)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);

// Typing "рвс-1012" a key at a time, then taking it back: each key one round.
void BM_SearchKey(benchmark::State& state) {
    app::QtArchiveWindow window(ArchiveOf(state), nullptr, nullptr, nullptr);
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
BENCHMARK(BM_SearchKey)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);

// Clicks on the description's, the device's and the date's headers in turn.
void BM_SortByAColumn(benchmark::State& state) {
    app::QtArchiveWindow window(ArchiveOf(state), nullptr, nullptr, nullptr);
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
BENCHMARK(BM_SortByAColumn)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);

// "Сравнить" on the newest read that has an earlier read of its object to compare with, its
// window shown and painted, then closed (the closing outside the measure).
void BM_Compare(benchmark::State& state) {
    const std::filesystem::path folder = ArchiveOf(state);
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
}
BENCHMARK(BM_Compare)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return ork::bench::RunBenchmarksIn<QApplication>(argc, argv); }
