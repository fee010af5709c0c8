// ork-cli history over archives of 500, 5,000 and 50,000 kept reads, run as an operator runs
// it, a process each time (warm cache, the archive's index made by an earlier listing):
// - history list: at most 1 s at 50,000 reads;
// - history show N: at 50,000 reads at most 3 × its time at 500;
// - history export --all: at most 128 MB of memory at its peak, whatever the archive's size
//   (the counter peak_MB), and its time; as a workbook at 5,000 reads, at most 10 s too.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>
#include <fstream>
#include <filesystem>
#include <string>
#include <vector>

#include "archive/read_archive.h"
#include "bench/kept_archive.h"

extern char** environ;

namespace {

struct Run {
    double seconds = 0;
    double peakMegabytes = 0;
    int status = -1;
};

// ork-cli with `args` and XDG_DATA_HOME at `home`, its output to /dev/null. Its peak memory
// is measured by time(1), whose own small process starts it: a process this one starts
// directly would count this one's memory too, which it shares until it runs ork-cli.
Run RunCli(const std::filesystem::path& home, const std::vector<std::string>& args) {
    const std::filesystem::path peakFile = std::filesystem::temp_directory_path() / "ork-bench-peak";
    std::vector<std::string> words = {"/usr/bin/time", "-f", "%M", "-o", peakFile.string(), ORK_CLI_PATH};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    std::vector<std::string> environment = {"XDG_DATA_HOME=" + home.string(), "LANG=C.UTF-8", "HOME=" + home.string()};
    std::vector<char*> envp;
    for (std::string& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    Run run;
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    if (posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0) {
        int code = 0;
        waitpid(child, &code, 0);
        run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        run.status = WIFEXITED(code) ? WEXITSTATUS(code) : -1;
        double kilobytes = 0;
        std::ifstream(peakFile) >> kilobytes;
        run.peakMegabytes = kilobytes / 1024.0;
    }
    posix_spawn_file_actions_destroy(&actions);
    return run;
}

// The archive of `reads` reads, its index made.
std::filesystem::path WarmArchive(int reads) {
    const std::filesystem::path home = ork::bench::DataHomeWith(reads);
    ork::archive::ReadArchive(home / "ork").List();
    return home;
}

void Measure(benchmark::State& state, const std::vector<std::string>& args) {
    const std::filesystem::path home = WarmArchive(static_cast<int>(state.range(0)));
    double peak = 0;
    for (auto _ : state) {
        const Run run = RunCli(home, args);
        if (run.status != 0) {
            state.SkipWithError("ork-cli failed");
            return;
        }
        state.SetIterationTime(run.seconds);
        peak = std::max(peak, run.peakMegabytes);
    }
    state.counters["peak_MB"] = peak;
    state.counters["reads"] = static_cast<double>(state.range(0));
}

void BM_HistoryList(benchmark::State& state) { Measure(state, {"history", "list"}); }
BENCHMARK(BM_HistoryList)->Arg(500)->Arg(5000)->Arg(50000)->UseManualTime()->Unit(benchmark::kMillisecond);

// The middle read: numbering it needs the whole list; showing it, that read alone.
void BM_HistoryShow(benchmark::State& state) {
    Measure(state, {"history", "show", std::to_string(state.range(0) / 2)});
}
BENCHMARK(BM_HistoryShow)->Arg(500)->Arg(5000)->Arg(50000)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_HistoryExportAll(benchmark::State& state) {
    const std::filesystem::path table = std::filesystem::temp_directory_path() / "ork-bench-export.csv";
    Measure(state, {"history", "export", "--all", "--csv", table.string()});
    std::filesystem::remove(table);
}
BENCHMARK(BM_HistoryExportAll)->Arg(5000)->Arg(50000)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// The same as a workbook (where this build writes workbooks): at most 10 s and 128 MB at 5,000;
// at 50,000 the results pass a sheet's 1,048,576 rows and go on to further sheets, every row
// written.
void BM_HistoryExportAllWorkbook(benchmark::State& state) {
    const std::filesystem::path book = std::filesystem::temp_directory_path() / "ork-bench-export.xlsx";
    Measure(state, {"history", "export", "--all", "--xlsx", book.string()});
    std::filesystem::remove(book);
}
BENCHMARK(BM_HistoryExportAllWorkbook)->Arg(5000)->Arg(50000)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
