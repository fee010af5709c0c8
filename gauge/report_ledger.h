// Where each part of the last read's report lies in the report view. Printing finds every
// line it prints through it; the read-out fills it, the read command sets its range.
#pragma once

#include <array>
#include <cstdint>

#include "gauge/memory_file.h"

namespace ork::gauge {

struct ReportLedger {
    std::int16_t firstFile = 0;
    std::int16_t lastFile = 0;
    std::int16_t headerLines = 0;  // index of the first file's " Номер файла памяти" line
    std::array<std::int16_t, kMemoryFileCount> prefaceLines{};
    std::array<std::int16_t, kMemoryFileCount> resultLines{};  // 0: the file holds no data
    std::int16_t totalLines = 0;
    std::array<std::int32_t, kMemoryFileCount> thicknessCount{};
    std::array<std::int32_t, kMemoryFileCount> velocityCount{};
    std::int32_t firmwareChecksum = 0;  // 0 when the report shows no firmware record

    // What the read command does once it has accepted a file range, before the exchange.
    void BeginRead(int first, int last) {
        firstFile = static_cast<std::int16_t>(first);
        lastFile = static_cast<std::int16_t>(last);
        headerLines = 0;
    }

    bool operator==(const ReportLedger&) const = default;
};

}  // namespace ork::gauge
