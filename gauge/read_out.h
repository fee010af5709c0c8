// One read as a value: the memory image as the gauge sent it, the files it covers and the
// texts of the moment, from which the report is written and which later uses (a results
// table, an archive) decode again without going through the report's text.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <string>
#include <vector>

#include "gauge/memory_file.h"
#include "gauge/read_out_report.h"

namespace ork::gauge {

// One file of a read, decoded; only files whose block is valid.
struct DecodedFile {
    int number = 0;
    bool overflowed = false;
    int lastWrittenNumber = 0;  // meaningful when overflowed
    std::vector<MeasurementWord> results;
    GaugeSettings settings;
    std::optional<FirmwareRecord> firmware;
};

struct ReadOut {
    std::vector<std::uint8_t> image;  // as received: one block or all ten
    // The rest of what the gauge sent, kept as it came: an older gauge's first answer before
    // the answer, bytes nobody asked for after it.
    std::vector<std::uint8_t> before;
    std::vector<std::uint8_t> after;
    // false: the exchange broke, and `image` holds what had arrived (a whole answer only when
    // the exchange failed after it); such a read is never shown as a report.
    bool complete = true;
    int firstFile = 0;
    int lastFile = 0;
    bool erase = false;  // the gauge erased what it sent
    HeaderTexts header;
    LocalTime time;          // when the read ran
    ReadOutEffects effects;  // of writing its report

    // The length the gauge was asked for: one block or all ten.
    std::size_t AnswerLength() const;
    // How many blocks of the answer arrived whole.
    int WholeBlocks() const;
    // The read cut to the files whose block arrived whole, with an image of the answer's
    // length, so that it can be written as a report; none when no block arrived whole.
    std::optional<ReadOut> WholeFiles() const;
    // The files of the range in order, each block normalised as the report reads it; of an
    // incomplete read only those whose block arrived whole.
    std::vector<DecodedFile> Files() const;
};

// Why a kept read cannot vouch for its data: its exchange broke off, the gauge answered
// twice, or bytes nobody asked for came with the answer (its data may be shifted). Such a
// read is never taken by itself as an earlier inspection to compare with.
enum class ReadDoubt { None, BrokeOff, AnsweredTwice, StrayBytes };
ReadDoubt DoubtOf(const ReadOut& read);
// The doubt in the protocol's words ("с ответом пришли лишние байты"); empty for None.
std::string DoubtText(ReadDoubt doubt);

// The moment a "Дата и время" text names: "ДД.ММ.ГГГГ, ЧЧ:ММ:СС" (as the program fills the
// field), "ДД.ММ.ГГГГ ЧЧ:ММ" or "ДД.ММ.ГГГГ" (midnight), blanks around it; a day of the
// calendar and a time of the day. Nothing for any other text.
std::optional<LocalTime> MomentIn(std::string_view dateTime);

// When a read was measured: the moment its "Дата и время" names (the inspector types the day
// of the measurement; the gauge keeps none), else when it was read. `read` is anything with
// the read's `header` and `time` (a read, a listing's summary).
template <class Read>
LocalTime MeasuredAt(const Read& read) {
    return MomentIn(read.header.dateTime).value_or(read.time);
}
// Whether a read's "Дата и время" holds a text that names no moment (its moment of
// measurement is then when it was read): said where the read is shown, once.
template <class Read>
bool DateTextUnread(const Read& read) {
    return read.header.dateTime.find_first_not_of(' ') != std::string::npos && !MomentIn(read.header.dateTime);
}

// The norms a read is judged by: those in force on the day it was measured.
template <class Read>
ObjectNorms NormsInForceFor(const ObjectNorms& norms, const Read& read) {
    const LocalTime measured = MeasuredAt(read);
    return NormsInForce(norms, {measured.year, measured.month, measured.day});
}

// "13.12.2026 10:00:05": a read's local time as tables and lists show it.
std::string LocalTimeText(const LocalTime& time);
// "13.12.2026": its date alone.
std::string DateText(const LocalTime& time);

// Writes the read's report as WriteReadOutReport does, leaving the read's image as received;
// the range is the read's, set into the ledger.
ReadOutEffects WriteReadOutReport(const ReadOut& read, ReportLedger& ledger, LineList& view,
                                  const ObjectNorms* norms = nullptr, std::span<const std::string> gaugeNotes = {});

}  // namespace ork::gauge
