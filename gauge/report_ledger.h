// Where each part of the last read's report lies in the report view. Printing finds every
// line it prints through it; the read-out fills it, the read command sets its range.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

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

    // Ours, beside the fields above, so that printing never puts one file's lines on another
    // file's page: the files of the range whose block was invalid and that the report leaves
    // out (bit n for file n), and whether the report shows a firmware section (a record whose
    // checksum is 0 is shown too).
    std::uint16_t skippedFiles = 0;
    bool firmwareShown = false;
    // The lines of a file's verdict on its norms, after its statistics and within its result
    // lines (0 without norms), and the numbers of its results under the rejection thickness.
    std::array<std::int16_t, kMemoryFileCount> verdictLines{};
    std::array<std::vector<std::int16_t>, kMemoryFileCount> underRejection{};
    // The numbers of its results within the gauge's error above the rejection thickness.
    std::array<std::vector<std::int16_t>, kMemoryFileCount> withinError{};

    bool Skipped(int file) const { return ((skippedFiles >> file) & 1u) != 0; }

    // What the read command does once it has accepted a file range, before the exchange.
    void BeginRead(int first, int last) {
        firstFile = static_cast<std::int16_t>(first);
        lastFile = static_cast<std::int16_t>(last);
        headerLines = 0;
        skippedFiles = 0;
        verdictLines = {};
        underRejection = {};
        withinError = {};
    }

    bool operator==(const ReportLedger&) const = default;
};

}  // namespace ork::gauge
