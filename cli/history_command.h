#pragma once

#include <functional>
#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "archive/read_archive.h"
#include "gauge/comparison_report.h"
#include "output/print_report.h"

namespace ork::cli {

// `ork-cli history list | show N [--as-kept] | amend N ... | dump N -o IMAGE | export N --csv FILE
// | prune --keep N`:
// the reads kept in the user's archive. Returns the exit status: 0 done, 1 the archive or a
// file could not be read or written, 2 bad arguments. Nothing a file in the archive holds
// ends it otherwise: what is not a whole read is passed over.
// `compare N [M] [--csv FILE] [--pdf FILE]` writes its PDF through `pdf`, which a build
// without a PDF writer leaves empty (--pdf then is a bad argument).
using ComparisonPdf =
    std::function<int(const std::string& path, const gauge::ReadComparison& comparison, const output::PrintInputs& inputs)>;
int RunHistory(std::span<const std::string> args, std::ostream& out, std::ostream& err, const ComparisonPdf& pdf = {});

// The kept read numbered `number` in the list (1 the oldest), loaded; throws UsageError when
// there is none, std::runtime_error when it is gone or no whole read since the listing.
archive::KeptRead ChosenKeptRead(const archive::ReadArchive& archive, const archive::ArchiveListing& listing,
                                 const std::string& number);
// The same without a listing at hand: found from the archive's index.
archive::KeptRead ChosenKeptRead(const archive::ReadArchive& archive, const std::string& number);
// Its name alone, found so.
std::string ChosenReadName(const archive::ReadArchive& archive, const std::string& number);

// What a kept read's report or table leaves out or cannot vouch for, a line each on `err`
// after `who`: the files of a broken exchange that did not arrive whole, an older gauge's
// double answer, bytes nobody asked for.
void SayWhatTheReportLeavesOut(const gauge::ReadOut& kept, std::string_view who, std::ostream& err);

// What was not true of a kept read's gauge on the day it was measured, by the laboratory's
// register (nothing while no gauge is registered); a register passed over is said on `err`.
// None (nullopt) while no gauge is registered.
std::optional<std::vector<std::string>> GaugeNotesOf(const gauge::ReadOut& read, std::ostream& err, std::string_view who);

// The archive's listing; a folder that cannot be read throws std::runtime_error (exit 1). An
// index passed over (its folder a link or another user's) is said on `err`.
archive::ArchiveListing ListArchive(const archive::ReadArchive& archive, std::ostream& err);

}  // namespace ork::cli
