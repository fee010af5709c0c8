// Reads of the demo gauge kept in an archive, as an operator's earlier days left them: one
// file each (file N on 0N.11.2026 at 09:30, "Резервуар N", by Иванов), for the windows'
// archive tests.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "archive/read_archive.h"
#include "gauge/norms.h"
#include "link/demo_image.h"
#include "tests/support/image_builder.h"

namespace ork::testing {

// Every kept read loaded whole, oldest first, for a test to look into.
inline std::vector<archive::KeptRead> LoadedReads(const archive::ReadArchive& archive) {
    const archive::ArchiveListing listing = archive.List();
    std::vector<archive::KeptRead> reads;
    for (std::size_t i = 0; i < listing.names.size(); ++i) {
        if (auto kept = archive.Load(listing, i)) reads.push_back(std::move(*kept));
    }
    return reads;
}

inline bool KeepDemoReads(const archive::ReadArchive& archive, int days) {
    const std::span<const std::uint8_t> memory = link::DemoMemoryImage();
    for (int day = 1; day <= days; ++day) {
        archive::KeptRead kept;
        kept.read.firstFile = day;
        kept.read.lastFile = day;
        kept.read.image.assign(memory.begin() + day * 256, memory.begin() + (day + 1) * 256);
        kept.read.header = {"Резервуар " + std::to_string(day), "Иванов", "1024", ""};
        kept.read.time = {2026, 11, day, 9, 30, 0};
        if (archive.Keep(kept) != std::nullopt) return false;
    }
    return true;
}

// Two reads of "Котёл-1" a year apart, file 2 with three thickness results each (12.0, 11.0,
// 10.0 mm on 01.06.2025 at 10:00; 11.8, 10.5, 9.5 mm on 01.06.2026 at 10:00), for the
// comparison's tests; with norms of nominal 12.00 and rejection 8.00 mm from 2000 on, the
// rate is 0.50 mm a year, the remaining life 3.0 years, the next inspection 01.12.2027.
inline bool KeepReadsAYearApart(const archive::ReadArchive& archive) {
    const std::pair<std::vector<std::uint16_t>, int> reads[] = {{{120, 110, 100}, 2025}, {{118, 105, 95}, 2026}};
    for (const auto& [tenths, year] : reads) {
        archive::KeptRead kept;
        kept.read.firstFile = kept.read.lastFile = 2;
        kept.read.image = ImageBuilder::OneFile().Results(0, gauge::ValueKind::vkThicknessTenths, tenths).bytes();
        kept.read.header = {"Котёл-1", "Иванов", "1024", ""};
        kept.read.time = {year, 6, 1, 10, 0, 0};
        if (archive.Keep(kept) != std::nullopt) return false;
    }
    return true;
}

inline gauge::ObjectNorms NormsOfTheReadsAYearApart() {
    gauge::ObjectNorms norms;
    norms.object = "Котёл-1";
    norms.inService = 2000;
    norms.files[2] = {"Обечайка 1", 1200, 800};
    return norms;
}

}  // namespace ork::testing
