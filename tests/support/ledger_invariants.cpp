/*
 * Works out from the raw bytes which files are valid, then walks the written lines from the end of
 * the header, using the ledger's counts to predict where each section starts and comparing the
 * text found there. LedgerProblem drives the walk, SectionProblem checks one file's section, and
 * TailProblem checks the closing part by counting back from the last line. The first mismatch ends
 * the walk and comes back as text; an empty text means that none was found.
 */
#include "tests/support/ledger_invariants.h"

#include <vector>

#include "gauge/norms.h"
#include "gauge/utf8.h"

namespace ork::testing {

namespace {

const std::string kRule(45, '_');

bool StartsWith(const std::string& text, std::string_view prefix) { return text.rfind(prefix, 0) == 0; }

std::string At(const gauge::LineList& view, int index) { return view.Line(index); }

struct FileFacts {
    bool valid;
    bool hasFirmware;
};

// Judges a file from the bytes alone, so that the ledger is checked against something other than
// itself. The copy is needed because the written count is normalised before validity is asked,
// while the caller's bytes are read again for the next file.
FileFacts FactsOf(std::span<const std::uint8_t> rawImage, int file, int first, int last) {
    std::vector<std::uint8_t> copy(rawImage.begin(), rawImage.end());
    gauge::MemoryImage image(copy);
    gauge::MemoryFile block = image.Block(gauge::MemoryImage::BlockIndex(file, first, last));
    block.NormaliseWrittenCount();
    return {block.IsValid(), block.Firmware().has_value()};
}

std::string SectionProblem(const gauge::ReportLedger& ledger, const gauge::LineList& view, int file, int start) {
    const auto f = static_cast<std::size_t>(file);
    const std::string where = "file " + std::to_string(file) + ": ";
    const std::string number = " Номер файла памяти : " + std::to_string(file);
    // The heading is either the bare number or the number followed by a dash and more text. A
    // plain prefix test would take file 10's heading for file 1's.
    if (At(view, start) != number && !StartsWith(At(view, start), number + " — ")) {
        return where + "no section at " + std::to_string(start);
    }
    const int preface = ledger.prefaceLines[f];
    const int results = ledger.resultLines[f];
    if (results == 0) {
        // The three preface lines here are the heading, the no-data line and the rule; the blank
        // line that closes the section is not in the ledger's counts.
        if (preface != 3) return where + "a file without data has 3 preface lines";
        if (At(view, start + 1) != " Выбранный файл памяти не содержит данных.") return where + "no-data line missing";
        if (At(view, start + 2) != kRule || At(view, start + 3) != " ") return where + "no-data section not closed";
        return {};
    }
    if (preface != 3 && preface != 4) return where + "preface of " + std::to_string(preface) + " lines";
    if (!StartsWith(At(view, start + preface), "       1)   ")) return where + "first result not after the preface";
    const int close = start + preface + results - 1;
    if (close >= view.Count()) return where + "section runs past the view";
    if (At(view, close) != " " || At(view, close - 1) != kRule) return where + "section not closed where the ledger says";
    // A verdict on the file's norms and what its scheme says stand last before the rule, and
    // nothing else does.
    const int verdict = ledger.verdictLines[f];
    for (int k = 0; k < verdict; ++k) {
        const std::string line = At(view, close - 1 - verdict + k);
        if (!StartsWith(line, " Номинальная") && !StartsWith(line, " Отбраковочная") && !StartsWith(line, " Наибольшее") &&
            !StartsWith(line, " Ниже отбраковочной") && !StartsWith(line, gauge::kVerdictContinuation) &&
            !StartsWith(line, " В пределах погрешности") && !StartsWith(line, " Вне схемы") &&
            !StartsWith(line, " Точки схемы без результата") && !StartsWith(line, " Файл переполнен: результаты не отнесены")) {
            return where + "verdict line " + std::to_string(k) + " is \"" + line + "\"";
        }
    }
    if (verdict == 0 && StartsWith(At(view, close - 2), " Ниже отбраковочной")) return where + "a verdict the ledger does not count";
    for (int k = 0; k < verdict; ++k) {
        // The limit is in characters, not bytes, as a Cyrillic letter takes two bytes in UTF-8.
        if (text::CharCount(At(view, close - 1 - verdict + k)) > gauge::kLongestVerdictLine) return where + "a verdict line too long";
    }
    return {};
}

std::string TailProblem(const gauge::ReportLedger& ledger, const gauge::LineList& view, bool hasFirmware) {
    const int total = ledger.totalLines;
    // Checked first, because every position below is counted back from the total.
    if (total != view.Count()) return "totalLines " + std::to_string(total) + " but the view has " + std::to_string(view.Count());
    if (At(view, total - 1) != "Всего строк " + std::to_string(total)) return "total line not last";
    if (!StartsWith(At(view, total - 2), "Дата и время:")) return "date-and-time line not before the total";
    if (At(view, total - 3) != " ") return "no blank before the date-and-time line";
    const int heading = hasFirmware ? total - 17 : total - 12;
    if (At(view, heading) != " Текущие значения настроек прибора: ") return "settings heading not where the ledger puts it";
    for (int k = 1; k <= 8; ++k) {
        if (!StartsWith(At(view, heading + k), "     " + std::to_string(k) + ". ")) return "setting line " + std::to_string(k) + " misplaced";
    }
    if (hasFirmware) {
        if (At(view, total - 7) != " Данные о микропрограмме прибора: ") return "firmware heading misplaced";
        if (!StartsWith(At(view, total - 4), " Контрольная сумма: ")) return "checksum line misplaced";
    } else if (ledger.firmwareChecksum != 0) {
        return "firmwareChecksum set without a firmware section";
    }
    return {};
}

}  // namespace

std::string LedgerProblem(std::span<const std::uint8_t> rawImage, const gauge::ReportLedger& ledger,
                          const gauge::ReadOutEffects& effects, const gauge::LineList& view) {
    const int first = ledger.firstFile;
    const int last = ledger.lastFile;
    const bool firstValid = FactsOf(rawImage, first, first, last).valid;
    if (effects.headerWritten != firstValid) return "header written exactly when the first file is valid";
    // Without a valid first file there is no header to start the walk from, so only the zero count
    // is checked.
    if (!firstValid) return ledger.headerLines == 0 ? std::string() : "headerLines set without a header";

    // The gauge's line ends the header but for the notes under it and a blank line.
    int device = ledger.headerLines - 2;
    while (device > 0 && StartsWith(At(view, device), std::string(gauge::kGaugeNotePrefix))) --device;
    if (!StartsWith(At(view, device), " Прибор:  ОРВЕН-К5")) return "device line not at headerLines - 2 (above its notes)";
    int start = ledger.headerLines;
    for (int file = first; file <= last; ++file) {
        const bool valid = FactsOf(rawImage, file, first, last).valid;
        // Exactly one of the two must hold for a file, so equal values are the contradiction.
        if (ledger.Skipped(file) == valid) return "file " + std::to_string(file) + ": skippedFiles says otherwise";
        if (!valid) continue;
        if (std::string problem = SectionProblem(ledger, view, file, start); !problem.empty()) return problem;
        const auto f = static_cast<std::size_t>(file);
        // For a file without data the 1 added is its closing blank line, which the ledger leaves
        // out; otherwise resultLines already covers it.
        start += ledger.prefaceLines[f] + (ledger.resultLines[f] == 0 ? 1 : ledger.resultLines[f]);
    }
    const FileFacts lastFacts = FactsOf(rawImage, last, first, last);
    if (effects.tailWritten != lastFacts.valid) return "tail written exactly when the last file is valid";
    if (!lastFacts.valid) return {};
    // Here the heading's place comes from the sections above it, while TailProblem finds it from
    // the end; both must agree, so no stray lines fit between.
    if (At(view, start) != " Текущие значения настроек прибора: ") return "tail does not follow the last section";
    return TailProblem(ledger, view, lastFacts.hasFirmware);
}

}  // namespace ork::testing
