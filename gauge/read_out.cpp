/*
 * Works on one received read as a value: it names what makes the read doubtful, counts the blocks
 * that arrived whole, cuts the read down to them, decodes them, and passes the read on to be
 * written as a report. AnswerLength derives the expected size from the file range, and the block
 * count, the cut and the decoding all build on it. Decoding and report writing run on a copy of
 * the image, so the stored bytes stay as received. The remaining functions turn date texts into
 * moments and moments into text.
 */
#include "gauge/read_out.h"

#include <algorithm>

#include "gauge/number_format.h"

namespace ork::gauge {

ReadDoubt DoubtOf(const ReadOut& read) {
    // The order decides which doubt is told when several hold: a broken exchange hides the other
    // two, and bytes before the answer hide bytes after it.
    return !read.complete ? ReadDoubt::BrokeOff
           : !read.before.empty() ? ReadDoubt::AnsweredTwice
           : !read.after.empty()  ? ReadDoubt::StrayBytes
                                  : ReadDoubt::None;
}

std::string DoubtText(ReadDoubt doubt) {
    switch (doubt) {
        case ReadDoubt::BrokeOff: return "обмен с прибором прервался";
        case ReadDoubt::AnsweredTwice: return "прибор ответил дважды";
        case ReadDoubt::StrayBytes: return "с ответом пришли лишние байты, данные могут быть сдвинуты";
        case ReadDoubt::None: break;
    }
    return {};
}

// A range of two files already expects the whole memory, not two blocks.
std::size_t ReadOut::AnswerLength() const { return firstFile == lastFile ? kMemoryFileSize : kAllFilesSize; }

int ReadOut::WholeBlocks() const {
    // The cap keeps surplus bytes from counting as blocks, and the division drops a block that
    // came in part: three and a half blocks of a full read give 3.
    return static_cast<int>(std::min(image.size(), AnswerLength()) / kMemoryFileSize);
}

std::optional<ReadOut> ReadOut::WholeFiles() const {
    if (WholeBlocks() == 0) return std::nullopt;
    ReadOut whole = *this;
    // Zeros fill the image up to the full answer, because the report refuses a range of several
    // files unless the image holds all of them. The block count below is asked of this read, not
    // of the copy, so the filling does not count as arrived: files 0 to 9 with three whole blocks
    // give lastFile = 0 + 3 - 1 = 2.
    whole.image.resize(AnswerLength());
    whole.lastFile = firstFile + WholeBlocks() - 1;
    return whole;
}

std::vector<DecodedFile> ReadOut::Files() const {
    std::vector<std::uint8_t> bytes = image;
    bytes.resize(AnswerLength());
    const MemoryImage memory(bytes);
    std::vector<DecodedFile> files;
    for (int f = firstFile; f <= lastFile && f - firstFile < WholeBlocks(); ++f) {
        MemoryFile block = memory.Block(MemoryImage::BlockIndex(f, firstFile, lastFile));
        // Normalising comes before the validity check and the counts, in the same order as in the
        // report writer, so that both decode a block alike.
        block.NormaliseWrittenCount();
        if (!block.IsValid()) continue;
        DecodedFile& file = files.emplace_back();
        file.number = f;
        file.overflowed = block.IsOverflowed(f);
        file.lastWrittenNumber = block.LastWrittenNumber();
        const int count = block.ResultCount(file.overflowed);
        file.results.reserve(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) file.results.push_back(block.Result(i));
        file.settings = block.Settings();
        file.firmware = block.Firmware();
    }
    return files;
}

std::optional<LocalTime> MomentIn(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    std::size_t at = 0;
    // Exactly `digits` digits at `at`, as a number.
    const auto number = [&text, &at](std::size_t digits) -> std::optional<int> {
        // A failed attempt leaves `at` where it was. The width is exact, so "5.3.2012" fails on
        // its first field.
        if (at + digits > text.size()) return std::nullopt;
        int value = 0;
        for (std::size_t i = 0; i < digits; ++i) {
            const char c = text[at + i];
            if (c < '0' || c > '9') return std::nullopt;
            value = value * 10 + (c - '0');
        }
        at += digits;
        return value;
    };
    const auto mark = [&text, &at](char c) {
        if (at >= text.size() || text[at] != c) return false;
        ++at;
        return true;
    };
    LocalTime moment;
    const auto day = number(2);
    if (!day || !mark('.')) return std::nullopt;
    const auto month = number(2);
    if (!month || !mark('.')) return std::nullopt;
    const auto year = number(4);
    if (!year) return std::nullopt;
    moment.day = *day;
    moment.month = *month;
    moment.year = *year;
    if (moment.month < 1 || moment.month > 12 || moment.day < 1) return std::nullopt;
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (moment.year % 4 == 0 && moment.year % 100 != 0) || moment.year % 400 == 0;
    // The month was checked above, so the index is in range. February has a 29th in 2000 and 2024
    // but not in 1900.
    if (moment.day > kDays[moment.month - 1] + (moment.month == 2 && leap ? 1 : 0)) return std::nullopt;
    // A date alone keeps the default time of LocalTime, 00:00:00.
    if (at == text.size()) return moment;
    // The comma may be absent but one blank may not: "05.03.2012,09:07" names no moment.
    mark(',');
    if (!mark(' ')) return std::nullopt;
    while (mark(' ')) {
    }
    const auto hour = number(2);
    if (!hour || !mark(':')) return std::nullopt;
    const auto minute = number(2);
    if (!minute) return std::nullopt;
    // Stays 0 when the text ends after the minutes. After a second colon a failed number empties
    // it, which the next check must notice before it reads the value.
    std::optional<int> second = 0;
    if (mark(':')) second = number(2);
    if (!second || at != text.size() || *hour > 23 || *minute > 59 || *second > 59) return std::nullopt;
    moment.hour = *hour;
    moment.minute = *minute;
    moment.second = *second;
    return moment;
}

std::string DateText(const LocalTime& t) {
    std::string text;
    text::AppendTwoDigits(text, t.day);
    text += '.';
    text::AppendTwoDigits(text, t.month);
    text += '.';
    text::AppendDecimal(text, t.year);
    return text;
}

std::string LocalTimeText(const LocalTime& t) {
    std::string text = DateText(t);
    text += ' ';
    text::AppendTwoDigits(text, t.hour);
    text += ':';
    text::AppendTwoDigits(text, t.minute);
    text += ':';
    text::AppendTwoDigits(text, t.second);
    return text;
}

ReadOutEffects WriteReadOutReport(const ReadOut& read, ReportLedger& ledger, LineList& view, const ObjectNorms* norms,
                                  std::span<const std::string> gaugeNotes) {
    std::vector<std::uint8_t> bytes = read.image;
    // The range has to be in the ledger before the call, since the other overload takes it from
    // there.
    ledger.firstFile = static_cast<std::int16_t>(read.firstFile);
    ledger.lastFile = static_cast<std::int16_t>(read.lastFile);
    return WriteReadOutReport(MemoryImage(bytes), read.header, read.time, ledger, view, norms, gaugeNotes);
}

}  // namespace ork::gauge
