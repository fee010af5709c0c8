// The read-out: turns the memory image of one exchange into the report lines and fills the
// ledger that tells printing where each file's lines are.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "gauge/line_list.h"
#include "gauge/memory_file.h"
#include "gauge/norms.h"
#include "gauge/report_ledger.h"

namespace ork::gauge {

// The report's line that names the gauge: " Прибор:  ОРВЕН-К5", then " № " and its number
// when the header gives one (on one line).
std::string DeviceLine(std::string_view deviceNumber);

// The operator's header fields as they stand when the read runs (UTF-8).
struct HeaderTexts {
    std::string description{};
    std::string operatorName{};
    std::string deviceNumber{};
    std::string dateTime{};  // empty: the report takes the local time and fills the field
};

struct LocalTime {
    int year = 2000;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

// What the read-out changed besides the lines and the ledger.
struct ReadOutEffects {
    // The header was written: print, save and erase become available.
    bool headerWritten = false;
    // The settings, date-and-time and total lines were written, so `totalLines` is current.
    bool tailWritten = false;
    // The new text of the date-and-time field, when the field was empty.
    std::optional<std::string> dateTimeField;
};

// A date-and-time text longer than this is shortened in the report line (never in the
// field), so that the line stays within 79 characters.
inline constexpr std::size_t kDateTimeFieldShown = 65;

// Writes the report of the files ledger.firstFile..ledger.lastFile, which the read command
// has set (0 <= firstFile <= lastFile <= 9; an image of all ten files unless they are equal).
// Never fails; a file whose block is invalid is skipped without a word (and marked in the
// ledger's skippedFiles).
// With `norms` (the object's, of the header's description), each file that has a norm and
// thickness results gets its verdict after its statistics, its element's name on its number's
// line, and its results under the rejection thickness emphasised.
// With `gaugeNotes` (what was not true of the gauge on the day measured, found in the
// laboratory's register: "поверка истекла 01.06.2026"), each follows the gauge's line as
// " Внимание: " and the note, emphasised, within the header.
inline constexpr std::string_view kGaugeNotePrefix = " Внимание: ";
ReadOutEffects WriteReadOutReport(MemoryImage image, const HeaderTexts& header, const LocalTime& now,
                                  ReportLedger& ledger, LineList& view, const ObjectNorms* norms = nullptr,
                                  std::span<const std::string> gaugeNotes = {});

}  // namespace ork::gauge
