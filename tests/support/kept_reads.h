// Reads of the demo gauge kept in an archive, as an operator's earlier days left them: one
// file each (file N on 0N.11.2026 at 09:30, "Резервуар N", by Иванов), for the windows'
// archive tests.
#pragma once

#include <optional>
#include <string>

#include "archive/read_archive.h"
#include "link/demo_image.h"

namespace ork::testing {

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

}  // namespace ork::testing
