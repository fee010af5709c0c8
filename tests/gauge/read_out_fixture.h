// Runs the read-out as the read command does: the range set in the ledger, the status lines
// in the view, then the report.
#pragma once

#include <string>
#include <vector>

#include "gauge/read_out_report.h"
#include "tests/support/image_builder.h"
#include "tests/support/ledger_invariants.h"

namespace ork::gauge {

// Named apart from the gauge's own ReadOut, which other test files of the same program see.
struct ReadOutRun {
    std::vector<std::string> lines;
    ReadOutEffects effects;
    std::string ledgerProblem;  // empty when the ledger describes the lines
};

inline const std::string kRule(45, '_');
inline const LocalTime kMarch5th{2012, 3, 5, 9, 7, 5};

inline ReadOutRun RunReadOut(testing::ImageBuilder& builder, int first, int last, ReportLedger& ledger,
                          const HeaderTexts& header = {.dateTime = "now"}, const LocalTime& now = kMarch5th,
                          const ObjectNorms* norms = nullptr, std::span<const std::string> gaugeNotes = {}) {
    const std::vector<std::uint8_t> raw = builder.bytes();
    TextLineList view;
    ledger.BeginRead(first, last);
    view.Add("Пожалуйста, подождите...");
    view.Add("   Считано через порт : " + std::to_string(raw.size()));
    ReadOutRun result;
    result.effects = WriteReadOutReport(builder.image(), header, now, ledger, view, norms, gaugeNotes);
    result.lines = view.Lines();
    result.ledgerProblem = testing::LedgerProblem(raw, ledger, result.effects, view);
    return result;
}

// Lines from..from+count-1 of a report.
inline std::vector<std::string> Slice(const std::vector<std::string>& lines, int from, int count) {
    return {lines.begin() + from, lines.begin() + from + count};
}

}  // namespace ork::gauge
