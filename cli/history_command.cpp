/*
 * Runs the `history` subcommand over the archive of kept reads. RunHistory parses the arguments,
 * opens the archive folder and branches on the first positional word; the larger branches have a
 * function of their own. Results go to `out` or to a named file, notes and failures to `err`
 * behind a prefix. A helper that fails either says why and returns 1, or throws, and RunHistory
 * turns a UsageError into exit status 2 and other standard exceptions into 1. Reads are numbered
 * from 1 for the user and indexed from 0 in the listing, so a number is converted wherever it
 * crosses over.
 */
#include "cli/history_command.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <map>
#include <array>
#include <ostream>
#include <stdexcept>

#include "archive/read_archive.h"
#include "archive/registers_store.h"
#include "cli/arguments.h"
#include "cli/csv_options.h"
#include "cli/norms_command.h"
#include "cli/report_output.h"
#include "gauge/norms.h"
#include "gauge/comparison_report.h"
#include "gauge/number_format.h"
#include "gauge/utf8.h"
#include "output/comparison_csv.h"
#include "output/comparison_print.h"
#include "output/results_csv.h"
#include "output/results_table.h"
#include "platform/atomic_file.h"
#include "platform/utf8_paths.h"

namespace ork::cli {

namespace {

// One table serves all the subcommands, so parsing does not tell which option belongs to which;
// each branch asks for those it uses. The flag says whether a value follows: `--date` is read with
// Value, `--remove` is asked with Has. The size is written out: one too small does not compile,
// one too large leaves empty entries at the end.
constexpr std::array<OptionSpec, 18> kHistoryOptions = {{
    {"--description", true},
    {"--operator", true},
    {"--device", true},
    {"--date", true},
    {"--remove", false},
    {"--as-kept", false},
    {"--xlsx", true},
    {"--pdf", true},
    kNoNormsOption,
    {"-o", true},
    {"--raw", false},
    {"--all", false},
    {"--search", true},
    {"--csv", true},
    {"--keep", true},
    {"--encoding", true},
    kSeparatorOption,
    kDecimalPointOption,
}};

std::string TimeText(const gauge::LocalTime& t) {
    std::string text;
    text::AppendDecimal(text, t.year);
    text += '-';
    text::AppendTwoDigits(text, t.month);
    text += '-';
    text::AppendTwoDigits(text, t.day);
    text += ' ';
    text::AppendTwoDigits(text, t.hour);
    text += ':';
    text::AppendTwoDigits(text, t.minute);
    text += ':';
    text::AppendTwoDigits(text, t.second);
    return text;
}

// A text from a file on one line of the list: control characters (a line break above all)
// become blanks, so that no field can start a line of its own.
std::string OnOneLine(std::string text) {
    for (char& c : text) {
        // The cast matters where char is signed: a byte of a Cyrillic letter, 0xD0 say, would be
        // negative, compare below 0x20 and be blanked.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
    }
    return text;
}

// "3  2026-12-13 10:00:00  files 0-9  erase  0:18 1:0 2:- ..." ("-": no valid block).
std::string ListLine(std::size_t number, const archive::ReadSummary& read) {
    std::string line = std::to_string(number) + "  " + TimeText(read.time) + "  ";
    // Measured on another day than it was kept: that day too.
    if (const auto typed = gauge::MomentIn(read.header.dateTime); typed && gauge::DateText(*typed) != gauge::DateText(read.time)) {
        line += "measured " + gauge::DateText(*typed) + "  ";
    }
    // A read of a single file is worded "file 3", a range "files 0-9", both ends included.
    line += read.firstFile == read.lastFile ? "file " + std::to_string(read.firstFile)
                                            : "files " + std::to_string(read.firstFile) + "-" + std::to_string(read.lastFile);
    line += read.erase ? "  erase " : "  read  ";
    for (int f = read.firstFile; f <= read.lastFile; ++f) {
        // `results` is indexed by the file's own number, not by its place after firstFile. A
        // negative count is the "-" of a block that is not valid, while 0 is a valid block that
        // holds no results.
        const int results = read.results[static_cast<std::size_t>(f)];
        line += " " + std::to_string(f) + ":" + (results < 0 ? std::string("-") : std::to_string(results));
    }
    if (!read.complete) {
        line += "  incomplete (" + std::to_string(read.imageBytes) + " of " + std::to_string(read.AnswerLength()) + " bytes)";
    }
    if (read.afterBytes > 0) line += "  +" + std::to_string(read.afterBytes) + " unexpected bytes";
    if (read.correction == archive::Correction::Made) line += "  исправлено";
    // The connection is the free text that this line takes from the kept read, so it is cleaned
    // here. The header's description, operator and device number are not in the line, which is why
    // Matches looks at them separately.
    return line + "  " + OnOneLine(read.connection);
}

// Whether a kept read's line or any of its header texts holds `search`, folded as an object's
// description is matched: whatever the case, "ё" or "е", and however many blanks.
bool Matches(const std::string& line, const archive::ReadSummary& read, const std::string& search) {
    // Both sides go through ObjectKey, or the folding would not meet. A search whose key comes out
    // empty is found at position 0 of the first text, so it matches every read.
    const std::string wanted = gauge::ObjectKey(search);
    const gauge::HeaderTexts& header = read.header;
    // Each text is searched by itself, so words cannot match across the end of one field and the
    // start of the next.
    for (const std::string* text : {&line, &header.description, &header.operatorName, &header.deviceNumber, &header.dateTime}) {
        if (gauge::ObjectKey(*text).find(wanted) != std::string::npos) return true;
    }
    return false;
}

// Starts the messages of this command; the functions shared through the header take their prefix
// as `who` instead.
constexpr std::string_view kWho = "ork-cli history: ";

// Both ends are included, and callers see to it that `first` does not exceed `last`: the note on a
// broken exchange calls it only when a block is whole, or when one is missing.
std::string FileSpan(int first, int last) {
    return first == last ? "file " + std::to_string(first) : "files " + std::to_string(first) + "-" + std::to_string(last);
}

}  // namespace

// The three notes are independent, and a complete read without extra bytes gets none. It stands
// between two unnamed namespaces because the header declares it, which needs external linkage.
void SayWhatTheReportLeavesOut(const gauge::ReadOut& kept, std::string_view who, std::ostream& err) {
    if (!kept.complete) {
        // With files 2-9 asked for and 3 whole blocks, lastWhole is 4: files 2-4 arrived whole,
        // files 5-9 did not. With no whole block it is firstFile - 1, so the second half of the
        // sentence starts at firstFile.
        const int lastWhole = kept.firstFile + kept.WholeBlocks() - 1;
        err << who << "the exchange broke after " << kept.image.size() << " of " << kept.AnswerLength() << " bytes: ";
        if (kept.WholeBlocks() > 0) err << FileSpan(kept.firstFile, lastWhole) << " arrived whole, ";
        // All the blocks can be whole though the exchange is not complete; no file is missing
        // then, so only the failure is said.
        err << (lastWhole < kept.lastFile ? FileSpan(lastWhole + 1, kept.lastFile) + " did not" : "then it failed") << '\n';
    }
    if (!kept.before.empty()) err << who << "the gauge answered twice; the first answer is kept before this one\n";
    if (!kept.after.empty()) {
        err << who << kept.after.size() << " unexpected bytes came with the answer: the data may be shifted\n";
    }
}

namespace {

// There is no default label, so a compiler that warns about unhandled enumerators points here when
// a doubt is added. None leaves the switch and gives an empty text.
std::string DoubtWords(gauge::ReadDoubt doubt) {
    switch (doubt) {
        case gauge::ReadDoubt::BrokeOff: return "its exchange broke off";
        case gauge::ReadDoubt::AnsweredTwice: return "the gauge answered twice";
        case gauge::ReadDoubt::StrayBytes: return "unexpected bytes came with the answer, the data may be shifted";
        case gauge::ReadDoubt::None: break;
    }
    return {};
}

// Each text a correction changed, as kept and as it is now; a correction passed over.
void SayTheCorrection(const archive::KeptRead& read, std::ostream& err) {
    if (read.correction == archive::Correction::PassedOver) {
        err << kWho << "the read's correction is damaged or no file of ours: passed over, the read is shown as kept\n";
    }
    // `asKept` holds the header texts from before the correction; without them there is nothing to
    // compare.
    if (!read.asKept) return;
    const gauge::HeaderTexts& was = *read.asKept;
    const gauge::HeaderTexts& now = read.read.header;
    // In each pair the first pointer is the text as kept, the second the text as it is now. They
    // point into `read`, so nothing is copied.
    const std::pair<const char*, std::pair<const std::string*, const std::string*>> texts[] = {
        {"Описание", {&was.description, &now.description}},
        {"Оператор", {&was.operatorName, &now.operatorName}},
        {"Номер прибора", {&was.deviceNumber, &now.deviceNumber}},
        {"Дата и время", {&was.dateTime, &now.dateTime}},
    };
    for (const auto& [label, pair] : texts) {
        if (*pair.first != *pair.second) {
            // The texts are compared raw and only cleaned for printing, so two that differ in a
            // control character alone are still reported, though they may look alike here.
            err << kWho << "исправлено: " << label << " «" << OnOneLine(*pair.second) << "», было «" << OnOneLine(*pair.first)
                << "»\n";
        }
    }
}

// A kept read's report. Of an exchange that broke, only the files whose block arrived whole
// are shown, after a note of what is missing.
int Show(const gauge::ReadOut& kept, Encoding encoding, const std::optional<gauge::ObjectNorms>& norms, std::ostream& out,
         std::ostream& err) {
    SayWhatTheReportLeavesOut(kept, kWho, err);
    // When it was measured, where its "Дата и время" says another day than it was kept; a
    // text there that is no date, which the comparison and the tables then pass over.
    if (const auto typed = gauge::MomentIn(kept.header.dateTime); typed && gauge::DateText(*typed) != gauge::DateText(kept.time)) {
        err << kWho << "измерено " << gauge::DateText(*typed) << ", загружено " << gauge::LocalTimeText(kept.time) << '\n';
    } else if (gauge::DateTextUnread(kept)) {
        err << kWho << "«" << kept.header.dateTime << "» в «Дата и время» не читается как дата: временем измерения "
            << "считается загрузка, " << gauge::LocalTimeText(kept.time) << '\n';
    }
    // From here on only the cut-down read is used. When there is none the report is empty but the
    // status stays 0, since the note above has already told what is missing.
    const std::optional<gauge::ReadOut> whole = kept.WholeFiles();
    if (!whole) return 0;
    gauge::TextLineList report;
    gauge::ReportLedger ledger;
    // The report takes a plain list, so "no gauge registered" and "nothing to note" become the
    // same empty list here. The table exports keep the two apart by passing a null pointer for the
    // first.
    const std::vector<std::string> notes = GaugeNotesOf(*whole, err, kWho).value_or(std::vector<std::string>{});
    gauge::WriteReadOutReport(*whole, ledger, report, norms ? &*norms : nullptr, notes);
    out << FormatReport(report, encoding);
    return 0;
}

// Returns an exit status that callers can pass straight on. A path of "-" stands for standard
// output; otherwise the file is written through WriteFileAtomically, and its message is said on
// failure.
int Write(const std::string& path, std::string_view bytes, std::ostream& out, std::ostream& err) {
    if (path == "-") {
        out << bytes;
        return 0;
    }
    const platform::WriteResult written = platform::WriteFileAtomically(path, bytes);
    if (written.ok()) return 0;
    err << kWho << written.message << '\n';
    return 1;
}

// The folder itself cannot be read: said, exit status 1.
struct ArchiveUnreadable : std::runtime_error {
    using std::runtime_error::runtime_error;
};

}  // namespace

namespace {

// Two kept reads of one object compared: N with the newest read of its object a day or more
// older, or N and M, the older first; on standard output, and as a PDF and a table when asked.
int Compare(const ParsedArguments& parsed, const archive::ReadArchive& archive, const archive::ArchiveListing& listing,
            const ComparisonPdf& pdf, std::ostream& out, std::ostream& err) {
    // The word "compare" is itself the first positional, so 2 means N alone and 3 means N and M.
    if (parsed.positional.size() != 2 && parsed.positional.size() != 3) {
        throw UsageError("name the read (and the one to compare it with) by its number in the list");
    }
    if (listing.reads.empty()) throw UsageError("no read is kept yet");
    const auto pdfPath = parsed.Value("--pdf");
    // Checked before any read is loaded or anything printed, so a build without the PDF writer
    // refuses at once instead of after half the work.
    if (pdfPath && !pdf) {
        throw UsageError("--pdf is not available in this build: it writes its PDF through Qt, which this build leaves "
                         "out; print the comparison from the archive window");
    }
    const int count = static_cast<int>(listing.reads.size());
    // The listing is known not to be empty here, so the range 1 to count is a valid one. Read 3
    // becomes index 2.
    std::size_t newer = static_cast<std::size_t>(ParseNumber("the read's number", parsed.positional[1], 1, count) - 1);
    // A broken exchange keeps its object and time; its files are the whole ones alone.
    const std::vector<archive::ReadSummary>& reads = listing.reads;
    std::size_t older = 0;
    std::vector<std::size_t> passedOver;
    if (parsed.positional.size() == 3) {
        older = static_cast<std::size_t>(ParseNumber("the read's number", parsed.positional[2], 1, count) - 1);
        // The day of measurement decides the order, not the numbers or the order typed. For
        // `compare 2 5` newer starts as index 1 and older as index 4; if read 5 was measured on a
        // later day the difference is positive and they are swapped. Two reads of the same day
        // give 0 and stay as typed, the first as the newer.
        if (gauge::DaysBetween(gauge::MeasuredAt(reads[newer]), gauge::MeasuredAt(reads[older])) > 0) std::swap(older, newer);
    } else {
        // Also fills `passedOver` with the indexes it skipped. They are said before the result is
        // looked at, so the user learns of them even when no earlier read is found. With M given
        // the list stays empty.
        const std::optional<std::size_t> earlier = gauge::NewestEarlierRead(reads, newer, &passedOver);
        for (const std::size_t i : passedOver) {
            err << kWho << "passed over read " << i + 1 << " as the earlier inspection: " << DoubtWords(archive::DoubtOf(reads[i]))
                << '\n';
        }
        if (!earlier) {
            err << kWho << "no read of \"" << reads[newer].header.description
                << "\" is kept from a day or more before read " << newer + 1 << '\n';
            return 1;
        }
        older = *earlier;
    }
    // A read in doubt named by hand is compared all the same, flagged here and in the heading.
    for (const std::size_t i : {older, newer}) {
        // The loop covers both reads in both forms of the command, so N is checked even when the
        // older read was picked by the search above.
        if (const gauge::ReadDoubt doubt = archive::DoubtOf(reads[i]); doubt != gauge::ReadDoubt::None) {
            err << kWho << "read " << i + 1 << " is in doubt (" << DoubtWords(doubt) << "): compared all the same\n";
        }
    }
    // The listing holds summaries only, so both reads are loaded now. Passing the same listing
    // keeps the numbers tied to the same names even if the archive has changed since; a read that
    // has gone meanwhile throws and ends with status 1.
    const archive::KeptRead a = ChosenKeptRead(archive, listing, std::to_string(older + 1));
    const archive::KeptRead b = ChosenKeptRead(archive, listing, std::to_string(newer + 1));
    // One set of norms, looked up by the newer read's description, serves the whole comparison.
    // The indexes are passed as list numbers, and so are the passed-over reads below.
    gauge::ReadComparison comparison = gauge::CompareKeptReads(
        a.read, older + 1, b.read, newer + 1, NormsFor(parsed, reads[newer].header.description, err));
    for (const std::size_t i : passedOver) comparison.passedOver.push_back(i + 1);
    // Only a correction that was made sets the flag; one that was passed over leaves the read as
    // kept and the flag false.
    comparison.olderCorrected = a.correction == archive::Correction::Made;
    comparison.newerCorrected = b.correction == archive::Correction::Made;
    const auto csv = parsed.Value("--csv");
    // Without --csv the optional is empty, which compares unequal to "-", so the text is printed
    // then too.
    if (csv != "-") {  // the table alone on standard output when it goes there
        gauge::TextLineList lines;
        gauge::WriteComparison(comparison, lines);
        for (int i = 0; i < lines.Count(); ++i) out << lines.View(i) << '\n';
    }
    // Tested after the text is printed but before any file is written, so a comparison without
    // common results leaves no table, workbook or PDF behind.
    if (comparison.files.empty()) {
        err << kWho << "no file holds thickness results in both reads\n";
        return 1;
    }
    if (csv) {
        // The table, the workbook and the PDF are made in this order. A failed table or workbook
        // ends the command, so the outputs after it are not started, while those before it stay.
        if (const int written = Write(*csv, output::ComparisonCsv(comparison, CsvFormatFrom(parsed)), out, err); written != 0) {
            return written;
        }
    }
    if (const auto workbook = parsed.Value("--xlsx")) {
        if (const auto why = WorkbookWriter().WriteComparison(*workbook, comparison)) {
            err << kWho << why->message << '\n';
            return 1;
        }
        for (const std::string& note : WorkbookWriter().Notes()) err << kWho << note << '\n';
    }
    // A path here implies a usable `pdf`, as checked at the start; calling an empty std::function
    // would throw.
    if (pdfPath) pdf(*pdfPath, comparison, output::ComparisonPrintInputs(comparison));
    return 0;
}

// Puts right read N's header texts, or removes its correction; the read's bytes stay as kept.
int Amend(const ParsedArguments& parsed, const archive::ReadArchive& archive, std::ostream& err) {
    if (parsed.positional.size() != 2) throw UsageError("name the read by its number in the list");
    archive::HeaderCorrection change;
    // Sets a field only when its option was given. A field left empty means "not mentioned", which
    // differs from an option given with an empty text.
    const auto text = [&parsed](std::string_view option, std::optional<std::string>& field) {
        if (const auto value = parsed.Value(option)) field = CheckHeaderText(option, *value);
    };
    text("--description", change.description);
    text("--operator", change.operatorName);
    text("--device", change.deviceNumber);
    text("--date", change.dateTime);
    const bool remove = parsed.Has("--remove");
    // Exactly one of the two must hold: --remove, or at least one text. With --remove and a text
    // both sides are true, with neither both are false, and either way they are equal and refused;
    // `remove` then picks the wording.
    if (remove == !change.Empty()) {
        throw UsageError(remove ? "--remove takes no text to correct"
                                : "say what to correct: --description, --operator, --device or --date (or --remove)");
    }
    // The archive's correcting calls take the read's name, so the number is resolved once, after
    // the arguments have been checked.
    const std::string name = ChosenReadName(archive, parsed.positional[1]);
    // Both calls give back a message on failure and nothing on success.
    const std::optional<std::string> why = remove ? archive.RemoveCorrection(name) : archive.Correct(name, change);
    if (why) {
        err << kWho << *why << '\n';
        return 1;
    }
    // A date that is no date is kept as typed, and said: the read's moment of measurement is
    // then when it was read.
    if (change.dateTime && change.dateTime->find_first_not_of(' ') != std::string::npos && !gauge::MomentIn(*change.dateTime)) {
        err << kWho << "«" << *change.dateTime << "» не читается как дата: временем измерения считается загрузка\n";
    }
    // Loaded again so that what is reported is what the archive now gives back. If the read no
    // longer loads, nothing is said and the status is still 0, as the change itself went through.
    if (const std::optional<archive::KeptRead> kept = archive.Load(name)) SayTheCorrection(*kept, err);
    return 0;
}

// The laboratory's registers, what was passed over said.
archive::Registers Registers(std::ostream& err) {
    // Reads the registers anew at each call and repeats its notes, so the exports call it once
    // before their loop and reuse the result.
    archive::Registers registers = archive::RegisterStore(archive::DefaultRegistersFolder()).Load();
    for (const std::string& file : registers.passedOver) err << kWho << "passed over " << file << ": not a whole register\n";
    return registers;
}

// Every kept read in one table, read by read: a read is loaded, its rows written, and it is
// let go before the next, so that the memory stays flat whatever the archive's size.
int ExportAll(const ParsedArguments& parsed, const archive::ReadArchive& archive, const archive::ArchiveListing& listing,
              const output::CsvFormat& format, const std::string& target, std::ostream& out, std::ostream& err) {
    // The norms of each object once, not once a read; the registers once.
    std::map<std::string, std::optional<gauge::ObjectNorms>> norms;
    const archive::Registers registers = Registers(err);
    // The columns are settled before the first piece, since the header goes out ahead of the rows
    // and each row has to fit it, whichever read it comes from.
    const bool gaugeColumn = archive::GaugeRegistered(registers);
    const bool pointColumns = AnySchemeKept(parsed);
    bool said = false;  // what the reads leave out is said once, the first time the table is made
    // Hands the table out piece by piece; a false from `put` stops it at once. It may be run more
    // than once, so it starts from the first read each time. `said` is set only at the end, so a
    // run that was cut short does not silence the notes of the next.
    const auto rows = [&](const std::function<bool(std::string_view)>& put) {
        if (!put(output::ResultsCsvHeader(format, gaugeColumn, pointColumns))) return;
        for (std::size_t i = 0; i < listing.names.size(); ++i) {
            // A read deleted since the listing was made is skipped and the rest still exported,
            // with the status unaffected.
            const std::optional<archive::KeptRead> kept = archive.Load(listing.names[i]);
            if (!kept) {
                if (!said) err << kWho << "read " << i + 1 << " is gone or no whole read any more: left out\n";
                continue;
            }
            const std::string key = gauge::ObjectKey(kept->read.header.description);
            auto found = norms.find(key);
            // Looked up first so that NormsFor, which can write to `err`, runs once per object. An
            // object without norms is remembered as well, as an empty optional.
            if (found == norms.end()) {
                found = norms.emplace(key, NormsFor(parsed, kept->read.header.description, err)).first;
            }
            if (!said) SayWhatTheReportLeavesOut(kept->read, std::string(kWho) + "read " + std::to_string(i + 1) + ": ", err);
            const std::optional<std::vector<std::string>> notes = archive::GaugeNotes(registers, kept->read);
            if (!put(output::ResultsCsvRows(kept->read, format, found->second ? &*found->second : nullptr, notes ? &*notes : nullptr,
                                            pointColumns))) {
                return;
            }
        }
        said = true;
    };
    if (target == "-") {
        // The stream's state after each piece is the answer to `put`, so a broken output ends the
        // loop before further reads are loaded.
        rows([&out](std::string_view piece) { return static_cast<bool>(out << piece); });
        return 0;
    }
    const platform::WriteResult written = platform::WriteFileAtomically(target, rows);
    if (written.ok()) return 0;
    err << kWho << written.message << '\n';
    return 1;
}

// The workbook of read N, or of every kept read (read by read, as the CSV table is written).
int ExportWorkbook(const ParsedArguments& parsed, const archive::ReadArchive& archive,
                   const archive::ArchiveListing& listing, const std::string& path, std::ostream& err) {
    output::Workbooks& workbooks = WorkbookWriter();
    std::map<std::string, std::optional<gauge::ObjectNorms>> norms;
    const archive::Registers registers = Registers(err);
    // Returns a copy, since each WorkbookRead owns its norms while the map keeps its own for the
    // next read of the same object.
    const auto normsOf = [&](const gauge::ReadOut& read) {
        const std::string key = gauge::ObjectKey(read.header.description);
        auto found = norms.find(key);
        if (found == norms.end()) found = norms.emplace(key, NormsFor(parsed, read.header.description, err)).first;
        return found->second;
    };
    std::size_t next = 0;
    // With --all the point columns are decided once for all the reads; a single read decides by
    // its own norms below.
    const bool anyScheme = parsed.Has("--all") && AnySchemeKept(parsed);
    std::optional<archive::KeptRead> one;
    // A single read is loaded before the writer starts, so a wrong number is refused before the
    // workbook is touched.
    if (!parsed.Has("--all")) {
        if (parsed.positional.size() != 2) throw UsageError("name the read by its number in the list");
        one = ChosenKeptRead(archive, parsed.positional[1]);
    }
    // The writer pulls reads from here until it gets nullopt. `next` lives outside the lambda and
    // carries the position between calls; for a single read it only tells the first call from the
    // later ones.
    const auto reads = [&]() -> std::optional<output::WorkbookRead> {
        if (one) {
            if (next++ > 0) return std::nullopt;
            SayWhatTheReportLeavesOut(one->read, kWho, err);
            std::optional<gauge::ObjectNorms> itsNorms = normsOf(one->read);
            // Worked out before `itsNorms` is moved into the result on the next line.
            const bool points = output::HasPointColumns(itsNorms ? &*itsNorms : nullptr);
            return output::WorkbookRead{one->read, std::move(itsNorms), archive::GaugeNotes(registers, one->read), points};
        }
        for (; next < listing.names.size(); ++next) {
            if (std::optional<archive::KeptRead> kept = archive.Load(listing.names[next])) {
                // The increment does two jobs: it gives the number to print, and it moves on past
                // this read, because the return skips the loop's own step. With next at 4 the note
                // says read 5 and the following call starts at index 5.
                SayWhatTheReportLeavesOut(kept->read, std::string(kWho) + "read " + std::to_string(++next) + ": ", err);
                return output::WorkbookRead{kept->read, normsOf(kept->read), archive::GaugeNotes(registers, kept->read), anyScheme};
            }
            err << kWho << "read " << next + 1 << " is gone or no whole read any more: left out\n";
        }
        return std::nullopt;
    };
    if (const auto why = workbooks.WriteReads(path, reads)) {
        err << kWho << why->message << '\n';
        return 1;
    }
    for (const std::string& note : workbooks.Notes()) err << kWho << note << '\n';
    return 0;
}

}  // namespace

// Does what Registers does but under the caller's prefix. The registers are loaded at each call,
// which suits a single read.
std::optional<std::vector<std::string>> GaugeNotesOf(const gauge::ReadOut& read, std::ostream& err, std::string_view who) {
    const archive::Registers registers = archive::RegisterStore(archive::DefaultRegistersFolder()).Load();
    for (const std::string& file : registers.passedOver) err << who << "passed over " << file << ": not a whole register\n";
    return archive::GaugeNotes(registers, read);
}


archive::ArchiveListing ListArchive(const archive::ReadArchive& archive, std::ostream& err) {
    archive::ArchiveListing listing = archive.List();
    // Thrown as a runtime error and not a UsageError, so it ends with status 1. An index that is
    // passed over only gets a note, as the listing is still usable.
    if (!listing.problem.empty()) throw ArchiveUnreadable(listing.problem);
    if (!listing.indexPassedOver.empty()) {
        err << kWho << "the archive's index is not used (" << listing.indexPassedOver << "): every read is looked at\n";
    }
    return listing;
}

archive::KeptRead ChosenKeptRead(const archive::ReadArchive& archive, const archive::ArchiveListing& listing,
                                 const std::string& number) {
    if (listing.reads.empty()) throw UsageError("no read is kept yet");
    const int n = ParseNumber("the read's number", number, 1, static_cast<int>(listing.reads.size()));
    // `names` and `reads` run in parallel, so the index checked against one is used for the other.
    const std::string& name = listing.names[static_cast<std::size_t>(n - 1)];
    std::optional<archive::KeptRead> kept = archive.Load(name);
    if (!kept) throw std::runtime_error("read " + number + " (" + name + ") is gone or no whole read any more");
    // Moved out of the optional; returning `*kept` alone would copy the whole read.
    return std::move(*kept);
}

std::string ChosenReadName(const archive::ReadArchive& archive, const std::string& number) {
    // The count of reads is not known yet, so the number is first parsed with the widest range and
    // anything refused becomes 0. NameOf then gives the count too. Of 12 reads, "40" finds no name
    // and the second parse refuses it with the range 1 to 12; "abc" arrives there as 0.
    int asked = 0;
    try {
        asked = ParseNumber("the read's number", number, 1, std::numeric_limits<int>::max());
    } catch (const UsageError&) {
        asked = 0;  // said below with the range the archive has
    }
    const archive::ReadArchive::Numbered found = archive.NameOf(static_cast<std::size_t>(asked));
    if (!found.problem.empty()) throw ArchiveUnreadable(found.problem);
    // Has to come before the second parse, whose range would otherwise run from 1 to 0.
    if (found.reads == 0) throw UsageError("no read is kept yet");
    if (!found.name) ParseNumber("the read's number", number, 1, static_cast<int>(found.reads));  // says the range
    return *found.name;
}

archive::KeptRead ChosenKeptRead(const archive::ReadArchive& archive, const std::string& number) {
    const std::string name = ChosenReadName(archive, number);
    std::optional<archive::KeptRead> kept = archive.Load(name);
    if (!kept) throw std::runtime_error("read " + number + " (" + name + ") is gone or no whole read any more");
    return std::move(*kept);
}

int RunHistory(std::span<const std::string> args, std::ostream& out, std::ostream& err, const ComparisonPdf& pdf) {
    try {
        const ParsedArguments parsed = ParseArguments(args, kHistoryOptions);
        if (parsed.positional.empty()) throw UsageError("say what to do: list, show, amend, compare, dump, export or prune");
        const std::string& what = parsed.positional[0];
        const archive::ReadArchive archive(archive::DefaultArchiveFolder());
        // One read named by its number is found from the index's one line; the whole listing
        // only for what needs it.
        const bool one = (what == "show" || what == "dump" || what == "amend" || (what == "export" && !parsed.Has("--all")));
        const archive::ArchiveListing listing = one ? archive::ArchiveListing{} : ListArchive(archive, err);
        // Called by a branch only once its own options are checked, so that `dump` without -o, for
        // one, fails before a read is loaded.
        const auto chosen = [&parsed, &archive] {
            if (parsed.positional.size() != 2) throw UsageError("name the read by its number in the list");
            return ChosenKeptRead(archive, parsed.positional[1]);
        };
        if (what == "list") {
            if (listing.missing) {
                err << kWho << "no read is kept yet (there is no " << platform::Utf8FromPath(archive.folder())
                    << ")\n";
            }
            // A search keeps each read's number in the whole list, by which the other commands name it.
            const auto search = parsed.Value("--search");
            for (std::size_t i = 0; i < listing.reads.size(); ++i) {
                const std::string line = ListLine(i + 1, listing.reads[i]);
                if (!search || Matches(line, listing.reads[i], *search)) out << line << '\n';
            }
            if (listing.passedOver > 0) {
                err << kWho << "passed over " << listing.passedOver << " file(s) in "
                    << platform::Utf8FromPath(archive.folder()) << " that are not whole reads\n";
            }
            if (listing.correctionsPassedOver > 0) {
                err << kWho << "passed over " << listing.correctionsPassedOver
                    << " correction(s) that are damaged or no files of ours: those reads are listed as kept\n";
            }
            return 0;
        }
        if (what == "compare") return Compare(parsed, archive, listing, pdf, out, err);
        if (what == "show") {
            archive::KeptRead kept = chosen();
            // Replaced before anything else uses it, so the notes, the norms looked up by
            // description and the report all go by the original texts.
            if (parsed.Has("--as-kept")) kept = kept.AsKept();
            SayTheCorrection(kept, err);
            return Show(kept.read, ParseEncoding(parsed.Value("--encoding").value_or("utf-8")),
                        NormsFor(parsed, kept.read.header.description, err), out, err);
        }
        if (what == "amend") return Amend(parsed, archive, err);
        if (what == "dump") {
            const auto target = parsed.Value("-o");
            if (!target) throw UsageError("say where the image goes: -o IMAGE (- for standard output)");
            const archive::KeptRead kept = chosen();
            SayWhatTheReportLeavesOut(kept.read, kWho, err);
            if (parsed.Has("--raw")) {
                // Every byte of the exchange as it came: what support needs to find data that
                // stray bytes shifted.
                std::string stream;
                for (const auto* part : {&kept.read.before, &kept.read.image, &kept.read.after}) {
                    stream.append(reinterpret_cast<const char*>(part->data()), part->size());
                }
                return Write(*target, stream, out, err);
            }
            return Write(*target, std::string_view(reinterpret_cast<const char*>(kept.read.image.data()), kept.read.image.size()),
                         out, err);
        }
        if (what == "export") {
            // Looked at before --csv, so when both are given only the workbook is written.
            if (const auto workbook = parsed.Value("--xlsx")) {
                if (parsed.Has("--all") && parsed.positional.size() != 1) throw UsageError("--all takes no read's number");
                return ExportWorkbook(parsed, archive, listing, *workbook, err);
            }
            const auto target = parsed.Value("--csv");
            if (!target) throw UsageError("say where the table goes: --csv FILE (- for standard output) or --xlsx FILE");
            const output::CsvFormat format = CsvFormatFrom(parsed);
            if (parsed.Has("--all")) {  // every kept read in one table, oldest first
                if (parsed.positional.size() != 1) throw UsageError("--all takes no read's number");
                return ExportAll(parsed, archive, listing, format, *target, out, err);
            }
            const archive::KeptRead kept = chosen();
            SayWhatTheReportLeavesOut(kept.read, kWho, err);
            const std::optional<gauge::ObjectNorms> norms = NormsFor(parsed, kept.read.header.description, err);
            // The registers last only until the end of this statement; the notes are strings of
            // their own and stay valid for the table below.
            const std::optional<std::vector<std::string>> notes = archive::GaugeNotes(Registers(err), kept.read);
            return Write(*target, output::ResultsCsv(kept.read, format, norms ? &*norms : nullptr, notes ? &*notes : nullptr), out, err);
        }
        if (what == "prune") {
            const auto keep = parsed.Value("--keep");
            if (!keep) throw UsageError("say how many of the newest reads stay: --keep N");
            // 0 is accepted and keeps no read at all.
            const archive::PruneResult pruned = archive.Prune(static_cast<std::size_t>(ParseNumber("--keep", *keep, 0, 1000000)));
            // The total comes from the listing made before pruning, so it counts the removed reads
            // too. The line is printed even when some removals failed.
            out << "removed " << pruned.removed << " of " << listing.reads.size() << " reads\n";
            if (pruned.failed == 0) return 0;
            err << kWho << pruned.failed << " read(s) could not be removed: " << pruned.why << '\n';
            return 1;
        }
        throw UsageError("unknown history command " + what);
    } catch (const UsageError& e) {
        // Handlers are tried in order, so this one stays ahead of the general one, which would
        // give status 1 for bad arguments.
        err << kWho << e.what() << '\n';
        return 2;
    } catch (const std::exception& e) {
        // The folder could not be read, or the system failed us: said, never a crash.
        err << kWho << e.what() << '\n';
        return 1;
    }
}

}  // namespace ork::cli
