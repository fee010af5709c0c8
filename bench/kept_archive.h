// Archives of many kept reads for the benchmarks, kept by the program's own keep as an
// inspector's years leave them: reads of all ten files and of one, under a few dozen
// descriptions, by two operators. Made once in the system's temporary folder and used again by
// later runs (keeping tens of thousands of reads, each written whole, takes a while).
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "archive/read_archive.h"
#include "link/demo_image.h"

namespace ork::bench {

// The data folder whose "ork" folder holds `reads` kept reads (XDG_DATA_HOME for ork-cli).
inline std::filesystem::path DataHomeWith(int reads) {
    const std::filesystem::path home = std::filesystem::temp_directory_path() / ("ork-bench-data-" + std::to_string(reads));
    const std::filesystem::path done = home / "complete";
    const archive::ReadArchive archive(home / "ork");
    // Made before, whole: used again; made in part (a run cut short), topped up.
    const int have = std::filesystem::exists(done) ? static_cast<int>(archive.List().names.size()) : 0;
    if (have >= reads) return home;
    if (have == 0) std::filesystem::remove_all(home);
    const std::span<const std::uint8_t> memory = link::DemoMemoryImage();
    // Keepers side by side, as the keep allows: each read is flushed to the disk before the
    // next, and one keeper alone would wait for the disk most of the time.
    constexpr int kKeepers = 16;
    const auto keep = [&](int keeper) {
        for (int i = have + keeper; i < reads; i += kKeepers) {
            archive::KeptRead kept;
            const int file = i % 11 == 10 ? -1 : i % 10;
            kept.read.firstFile = file < 0 ? 0 : file;
            kept.read.lastFile = file < 0 ? 9 : file;
            kept.read.image.assign(memory.begin() + kept.read.firstFile * 256, memory.begin() + (kept.read.lastFile + 1) * 256);
            kept.read.header = {"Резервуар РВС-" + std::to_string(1000 + i % 37), i % 2 ? "Иванов И.И." : "Петров П.П.",
                                std::to_string(1000 + i % 5), ""};
            kept.read.time = {2020 + i / (reads / 5 + 1), 1 + i % 12, 1 + i % 28, 9, i % 60, 0};
            kept.connection = "demo";
            archive.Keep(kept);
        }
    };
    {
        std::vector<std::jthread> keepers;
        for (int keeper = 0; keeper < kKeepers; ++keeper) keepers.emplace_back(keep, keeper);
    }
    std::ofstream(done) << reads << '\n';
    return home;
}

}  // namespace ork::bench
