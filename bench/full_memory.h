// The memory of a gauge with every file full: ten files of 100 results, about 1,150 report
// lines, the largest report there is.
#pragma once

#include <cstdint>
#include <vector>

#include "gauge/memory_file.h"

namespace ork::bench {

inline std::vector<std::uint8_t> FullMemory() {
    std::vector<std::uint8_t> image(gauge::kAllFilesSize, 0);
    for (std::size_t f = 0; f < 10; ++f) {
        std::uint8_t* block = image.data() + f * gauge::kMemoryFileSize;
        block[gauge::offset::kWrittenBytes] = gauge::kMaxWrittenBytes;
        block[gauge::offset::kFirmwareChecksum] = 0xB7;
        for (unsigned slot = 0; slot < 100; ++slot) {
            // Thicknesses in both resolutions, with a velocity every tenth result.
            const unsigned kind = slot % 10 == 9 ? 2u : slot % 2;
            const unsigned value = kind == 2 ? 5900 + slot : 400 + 7 * slot;
            block[gauge::offset::kResults + 2 * slot] = static_cast<std::uint8_t>((kind << 6) | (value >> 8));
            block[gauge::offset::kResults + 2 * slot + 1] = static_cast<std::uint8_t>(value & 0xFF);
        }
    }
    return image;
}

}  // namespace ork::bench
