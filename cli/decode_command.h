#pragma once

#include <cstdint>
#include <iosfwd>
#include <span>
#include <string>

#include "cli/arguments.h"
#include "gauge/read_out_report.h"

namespace ork::cli {

// What one read command does with an answer that arrived whole: its status lines, then the
// read-out, which clears them when it writes a header.
gauge::ReadOutEffects ModelRead(std::span<std::uint8_t> image, int first, int last, const gauge::HeaderTexts& header,
                                gauge::ReportLedger& ledger, gauge::LineList& view,
                                const gauge::ObjectNorms* norms = nullptr);

struct FileRange {
    int first;
    int last;
};

// The files an image of that size holds: all ten, or the one --file names (0 by default).
FileRange RangeOfImage(std::size_t imageSize, const ParsedArguments& parsed);

// `ork-cli decode IMAGE [--file N] [--description T] [--operator T] [--device T] [--date T]
//  [--ledger] [--encoding utf-8|cp1251]`: the read-out of a memory image without a gauge.
// Returns the exit status: 0 done, 2 bad arguments or input (one line on `err`, nothing on
// `out`).
int RunDecode(std::span<const std::string> args, std::ostream& out, std::ostream& err);

}  // namespace ork::cli
