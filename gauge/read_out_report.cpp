/*
 * Turns one memory image into report lines in the view and records in the ledger how many lines
 * each part took. WriteReadOutReport checks the range, picks the norms for the day of measurement
 * and runs a ReportWriter once. The writer goes through the files in order: the header goes before
 * the first file's section, and the settings, firmware, date and total follow the last one's. Most
 * lines are built in one shared buffer. The code that adds lines also counts them, so a line added
 * without its counter would shift everything the ledger says after it.
 */
#include "gauge/read_out_report.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string_view>

#include "gauge/file_statistics.h"
#include "gauge/measurement_text.h"
#include "gauge/read_out.h"
#include "gauge/number_format.h"
#include "gauge/utf8.h"

namespace ork::gauge {

namespace {

using namespace std::string_view_literals;
using text::AppendDecimal;
using text::AppendFixed;
using text::AppendTwoDigits;

constexpr auto kRule = "_____________________________________________"sv;
constexpr auto kBlank = " "sv;

// A text from a header field must stay one report line, or the ledger would no longer
// describe the view.
std::string_view OneLine(std::string_view text, std::string& storage) {
    // Text without breaks is returned as it is; otherwise the result points into `storage`, which
    // must outlive it and must not be reused before the result is consumed. Each break character
    // becomes one blank, so a CR LF pair leaves two.
    if (text.find_first_of("\r\n") == std::string_view::npos) return text;
    storage.assign(text);
    std::replace_if(storage.begin(), storage.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    return storage;
}

// Writes one report. It keeps references to the caller's header, time, ledger and view, so it must
// not outlive them; Write() moves the collected effects out and is meant for a single call.
class ReportWriter {
public:
    ReportWriter(MemoryImage image, const HeaderTexts& header, const LocalTime& now, ReportLedger& ledger,
                 LineList& view, const ObjectNorms* norms, std::span<const std::string> gaugeNotes)
        : image_(image), header_(header), now_(now), ledger_(ledger), view_(view), norms_(norms), gaugeNotes_(gaugeNotes) {
        line_.reserve(256);
    }

    ReadOutEffects Write() {
        const int first = ledger_.firstFile;
        const int last = ledger_.lastFile;
        // These ledger parts are cleared for all files at once, so a file outside the range or
        // with an invalid block keeps no verdict from an earlier report.
        ledger_.skippedFiles = 0;
        ledger_.verdictLines = {};
        ledger_.underRejection = {};
        ledger_.withinError = {};
        for (int f = first; f <= last; ++f) {
            MemoryFile block = image_.Block(MemoryImage::BlockIndex(f, first, last));
            block.NormaliseWrittenCount();
            if (!block.IsValid()) {
                // Bit f marks file f: skipping files 1 and 3 gives 2 + 8 = 10.
                ledger_.skippedFiles = static_cast<std::uint16_t>(ledger_.skippedFiles | (1u << f));
                continue;
            }
            // The header depends on the first file's block and the tail on the last one's. If
            // either block is invalid, that part is left out and its flag in the effects stays
            // false.
            if (f == first) WriteHeader();
            WriteFileSection(f, block);
            if (f == last) WriteTail(block);
        }
        return std::move(effects_);
    }

private:
    void Add(std::string_view text) { view_.Add(text); }

    // Starts a line in the reusable buffer; Flush() adds it.
    std::string& Begin(std::string_view prefix) {
        // The returned reference is line_ itself, so a caller may go on appending through either.
        // Each Begin drops whatever was not flushed, so two lines cannot be built at the same
        // time.
        line_.assign(prefix);
        return line_;
    }
    void Flush() { view_.Add(line_); }

    void AddFigure(std::string_view label, std::string_view figure, std::string_view unit) {
        Begin(label).append(figure).append(unit);
        Flush();
    }

    void AddCounted(std::int16_t& counter, std::string_view text) {
        Add(text);
        ++counter;
    }

    void WriteHeader() {
        // The view is emptied here, not in Write(), so its old lines stay until a header is really
        // written.
        view_.Clear();
        std::string storage;
        if (!header_.description.empty()) AddCounted(ledger_.headerLines, OneLine(header_.description, storage));
        if (!header_.operatorName.empty()) {
            Begin(" Оператор: ") += OneLine(header_.operatorName, storage);
            Flush();
            ++ledger_.headerLines;
        }
        Add(kRule);
        Add(kBlank);
        Begin(DeviceLine(header_.deviceNumber));
        Flush();
        // What was not true of the gauge at the measurement, under its line, red.
        for (const std::string& note : gaugeNotes_) {
            Begin(kGaugeNotePrefix) += OneLine(note, storage);
            view_.AddEmphasised(line_);
            ++ledger_.headerLines;
        }
        Add(kBlank);
        // The 4 are the rule, the blank line, the gauge's line and the closing blank line. With a
        // description, an operator and one note the header adds 3 + 4 = 7 to the count.
        ledger_.headerLines = static_cast<std::int16_t>(ledger_.headerLines + 4);
        effects_.headerWritten = true;
    }

    void WriteFileSection(int f, const MemoryFile& block) {
        const auto file = static_cast<std::size_t>(f);
        std::int16_t& preface = ledger_.prefaceLines[file];
        // Both are references into the ledger, so what WriteVerdict and WriteSchemeLines add to
        // resultLines shows up in `results` too. Twelve thickness results with a three-line
        // verdict end as 12 + 4 + 3 + 2 = 21.
        std::int16_t& results = ledger_.resultLines[file];
        preface = 0;

        // A norm with nothing in it is treated like no norm, so the code below has a single null
        // check to make.
        const FileNorm* norm = norms_ != nullptr && !norms_->files[file].empty() ? &norms_->files[file] : nullptr;
        AppendDecimal(Begin(" Номер файла памяти : "), f);
        if (norm != nullptr && !norm->element.empty()) {
            std::string storage;
            line_.append(" — ").append(OneLine(norm->element, storage));
        }
        Flush();

        const bool overflowed = block.IsOverflowed(f);
        const int n = block.ResultCount(overflowed);
        results = static_cast<std::int16_t>(n);
        if (n == 0) {
            Add(" Выбранный файл памяти не содержит данных.");
            Add(kRule);
            Add(kBlank);
            preface = 3;
            return;
        }

        AppendDecimal(Begin(" Количество сохранённых результатов измерений: "), n);
        Flush();
        Begin(" Признак переполнения файла: ") += overflowed ? "есть"sv : " нет"sv;
        Flush();
        if (overflowed) {
            AppendDecimal(Begin(" Последнее записанное значение: № "), block.LastWrittenNumber());
            Flush();
            ++preface;
        }
        // The file number, the result count and the overflow flag make 3; an overflowed file has
        // the last written number as a fourth.
        preface = static_cast<std::int16_t>(preface + 3);

        // The file's points, where the object's scheme in force has any for it.
        const PointScheme* scheme = norms_ != nullptr ? norms_->Scheme() : nullptr;
        const std::vector<SchemePoint>* points = scheme != nullptr && !scheme->files[file].empty() ? &scheme->files[file] : nullptr;
        std::optional<FileVerdict> verdict;
        std::optional<PointMapping> mapping;
        // The results are gathered before any is printed, because a result's colour and suffix
        // come from judging and mapping the whole file.
        if (norm != nullptr || points != nullptr) {
            std::vector<MeasurementWord> words;
            words.reserve(static_cast<std::size_t>(n));
            for (int i = 0; i < n; ++i) words.push_back(block.Result(i));
            if (norm != nullptr) verdict = JudgeResults(*norm, words);
            if (points != nullptr) mapping = MapResults(*points, words, overflowed);
        }
        std::size_t nextUnder = 0;
        std::size_t nextWithin = 0;
        FileStatistics statistics;
        for (int i = 0; i < n; ++i) {
            const MeasurementWord word = block.Result(i);
            statistics.Take(word);
            const int k = i + 1;
            // One blank less from 10 on keeps the closing brackets aligned up to result 99.
            AppendDecimal(Begin(k < 10 ? "       "sv : "      "sv), k);
            line_ += ")   ";
            AppendMeasurementText(line_, word.kind, word.value);
            // A mapping exists only where `points` is not null, so the dereference holds. An
            // unmapped file gets no suffixes, yet its scheme lines are still written after the
            // statistics.
            if (mapping && mapping->mapped) line_ += PointSuffix(mapping->readings[static_cast<std::size_t>(i)], *points, word.kind);
            if (verdict && nextUnder < verdict->under.size() && verdict->under[nextUnder] == k) {
                ++nextUnder;
                view_.AddEmphasised(line_);
            } else if (verdict && nextWithin < verdict->withinError.size() && verdict->withinError[nextWithin] == k) {
                ++nextWithin;
                view_.AddCautioned(line_);
            } else {
                Flush();
            }
        }
        const QuantityStats& thickness = statistics.thickness;
        const QuantityStats& velocity = statistics.velocity;
        ledger_.thicknessCount[file] = thickness.count;
        ledger_.velocityCount[file] = velocity.count;

        // Thickness and velocity are counted apart, so a file holding both gets two blocks of
        // figures, and a kind with no results gets none.
        if (thickness.count > 0) {
            Add(kBlank);
            AddFigure(" Среднее значение толщины:          ", ThicknessMeanText(thickness), " мм");
            AddFigure(" Минимальное значение толщины:   ", ThicknessMinText(thickness), " мм");
            AddFigure(" Максимальное значение толщины:  ", ThicknessMaxText(thickness), " мм");
            // One blank line and three figures.
            results = static_cast<std::int16_t>(results + 4);
        }
        if (velocity.count > 0) {
            Add(kBlank);
            AddFigure(" Среднее значение скорости:          ", VelocityMeanText(velocity), " м/с");
            AddFigure(" Минимальное значение скорости:   ", VelocityMinText(velocity), " м/с");
            AddFigure(" Максимальное значение скорости:  ", VelocityMaxText(velocity), " м/с");
            results = static_cast<std::int16_t>(results + 4);
        }
        // The verdict must come first: it sets verdictLines, while the scheme lines add to it. In
        // the other order the scheme's share would be lost.
        if (verdict) WriteVerdict(file, *verdict);
        if (mapping) WriteSchemeLines(file, SchemeLines(*mapping));
        Add(kRule);
        Add(kBlank);
        results = static_cast<std::int16_t>(results + 2);
    }

    void WriteVerdict(std::size_t file, const FileVerdict& verdict) {
        const std::vector<std::string> lines = VerdictLines(verdict);
        // The list of results under the rejection thickness, on all its lines, red; that of
        // the results within the gauge's error above it amber.
        bool under = false, within = false;
        for (const std::string& line : lines) {
            const bool continued = line.starts_with(kVerdictContinuation);
            // A colour starts at its list's opening words and lasts over the continuation lines;
            // the first line that is neither ends it. The lines are recognised by their text, so a
            // change of wording in VerdictLines has to be repeated here or the colour disappears.
            under = !verdict.under.empty() && (line.starts_with(" Ниже отбраковочной") || (under && continued));
            within = !verdict.withinError.empty() && (line.starts_with(" В пределах погрешности") || (within && continued));
            if (under) {
                view_.AddEmphasised(line);
            } else if (within) {
                view_.AddCautioned(line);
            } else {
                Add(line);
            }
        }
        const auto count = static_cast<std::int16_t>(lines.size());
        ledger_.verdictLines[file] = count;
        // The verdict's lines are counted twice on purpose: as their own number and as part of the
        // file's result lines.
        ledger_.resultLines[file] = static_cast<std::int16_t>(ledger_.resultLines[file] + count);
        ledger_.underRejection[file].assign(verdict.under.begin(), verdict.under.end());
        ledger_.withinError[file].assign(verdict.withinError.begin(), verdict.withinError.end());
    }

    // Counted with the verdict's lines: after the statistics, before the rule.
    void WriteSchemeLines(std::size_t file, const std::vector<std::string>& lines) {
        for (const std::string& line : lines) Add(line);
        const auto count = static_cast<std::int16_t>(lines.size());
        ledger_.verdictLines[file] = static_cast<std::int16_t>(ledger_.verdictLines[file] + count);
        ledger_.resultLines[file] = static_cast<std::int16_t>(ledger_.resultLines[file] + count);
    }

    void WriteTail(const MemoryFile& block) {
        // Cleared first, so that a block without a firmware record does not leave the previous
        // report's checksum in the ledger.
        ledger_.firmwareChecksum = 0;
        ledger_.firmwareShown = false;
        WriteSettings(block.Settings());
        Add(kBlank);
        if (const auto firmware = block.Firmware()) WriteFirmware(*firmware);
        WriteDateTime();
        // The 1 is the total line itself, which is not in the view yet: 57 lines before it give a
        // total of 58.
        ledger_.totalLines = static_cast<std::int16_t>(view_.Count() + 1);
        AppendDecimal(Begin("Всего строк "), ledger_.totalLines);
        Flush();
        effects_.tailWritten = true;
    }

    void WriteSettings(const GaugeSettings& s) {
        // Each number is appended to the buffer that Begin returned, so the unit added to line_
        // afterwards lands behind it.
        Add(" Текущие значения настроек прибора: ");
        AppendDecimal(Begin("     1. Коэффициент усиления:        "), s.gain);
        Flush();
        AppendFixed(Begin("     2. Напряжение отсечки:             "), s.cutoffVoltage, 2);
        line_ += " В";
        Flush();
        AppendFixed(Begin("     3. Задержка в призме:              "), s.prismDelay, 3);
        line_ += " мкс";
        Flush();
        AppendDecimal(Begin("     4. Скорость ультразвука:          "), s.soundVelocity);
        line_ += " м/с";
        Flush();
        AppendFixed(Begin("     5. Опорное значение толщины:   "), s.referenceThickness, 1);
        line_ += " мм";
        Flush();
        AppendDecimal(Begin("     6. Время включения подсветки:  "), s.backlightSeconds);
        line_ += " с";
        Flush();
        Begin("     7. Дискретность измерения:      ") += s.resolutionHundredths ? "0.01 мм"sv : "0.1 мм"sv;
        Flush();
        Begin("     8. Цифровой фильтр ") += s.digitalFilter ? "включен"sv : "выключен"sv;
        Flush();
    }

    void WriteFirmware(const FirmwareRecord& firmware) {
        Add(" Данные о микропрограмме прибора: ");
        Begin(" Имя файла:  ") += firmware.name;
        Flush();
        Begin(" Дата создания: ");
        AppendTwoDigits(line_, firmware.day);
        line_ += '.';
        AppendTwoDigits(line_, firmware.month);
        line_ += '.';
        AppendDecimal(line_, firmware.year);
        line_ += ' ';
        Flush();
        text::AppendHex(Begin(" Контрольная сумма: "), firmware.checksum);
        Flush();
        // Recorded together with the printed lines, so firmwareShown tells a real checksum from
        // the cleared 0.
        ledger_.firmwareChecksum = firmware.checksum;
        ledger_.firmwareShown = true;
        Add(kBlank);
    }

    // " 05.03.2012, 09:07:05"
    std::string TimeText() const {
        std::string t = " ";
        AppendTwoDigits(t, now_.day);
        t += '.';
        AppendTwoDigits(t, now_.month);
        t += '.';
        AppendDecimal(t, now_.year);
        t += ", ";
        AppendTwoDigits(t, now_.hour);
        t += ':';
        AppendTwoDigits(t, now_.minute);
        t += ':';
        AppendTwoDigits(t, now_.second);
        return t;
    }

    void WriteDateTime() {
        if (header_.dateTime.empty()) {
            // TimeText begins with a blank, which is why this label has none after its colon and
            // the one below has. The same text, blank included, is handed back for the field;
            // MomentIn trims it when the field is read again.
            std::string timeText = TimeText();
            Begin("Дата и время:") += timeText;
            effects_.dateTimeField = std::move(timeText);
        } else {
            std::string storage;
            // The label takes 14 characters, and 14 + 65 = 79. The text is cut before breaks are
            // replaced, which does not change its length.
            const auto shown = text::FirstChars(header_.dateTime, kDateTimeFieldShown);
            Begin("Дата и время: ") += OneLine(shown, storage);
        }
        Flush();
    }

    MemoryImage image_;
    const HeaderTexts& header_;
    const LocalTime& now_;
    ReportLedger& ledger_;
    LineList& view_;
    const ObjectNorms* norms_;
    std::span<const std::string> gaugeNotes_;
    std::string line_;
    ReadOutEffects effects_;
};

bool IsConsistentRange(const MemoryImage& image, int first, int last) {
    // A single file needs no full image: 3 to 3 passes with one block, 0 to 9 needs all ten, 4 to
    // 2 is refused. The upper bound also keeps f within the tables indexed by file.
    return first >= 0 && first <= last && last < kMemoryFileCount && (first == last || image.HoldsAllFiles());
}

}  // namespace

std::string DeviceLine(std::string_view deviceNumber) {
    std::string line = " Прибор:  ОРВЕН-К5";
    std::string storage;
    if (!deviceNumber.empty()) line.append(" № ").append(OneLine(deviceNumber, storage));
    return line;
}

ReadOutEffects WriteReadOutReport(MemoryImage image, const HeaderTexts& header, const LocalTime& now,
                                  ReportLedger& ledger, LineList& view, const ObjectNorms* norms,
                                  std::span<const std::string> gaugeNotes) {
    // Refused before anything is touched: ledger and view keep their content, and both flags of
    // the empty effects are false.
    if (!IsConsistentRange(image, ledger.firstFile, ledger.lastFile)) return {};
    // Judged by the norms in force on the day measured: the day "Дата и время" names, else now.
    std::optional<ObjectNorms> inForce;
    // The selection is made only when there is an earlier edition or more than one scheme to
    // choose from; otherwise the caller's norms are used directly.
    if (norms != nullptr && (!norms->earlier.empty() || norms->schemes.size() > 1)) {
        const LocalTime measured = MomentIn(header.dateTime).value_or(now);
        inForce = NormsInForce(*norms, {measured.year, measured.month, measured.day});
        norms = &*inForce;
    }
    return ReportWriter(image, header, now, ledger, view, norms, gaugeNotes).Write();
}

}  // namespace ork::gauge
