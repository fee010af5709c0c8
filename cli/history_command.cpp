#include "cli/history_command.h"

#include <algorithm>
#include <array>
#include <ostream>

#include "archive/read_archive.h"
#include "cli/arguments.h"
#include "cli/csv_options.h"
#include "cli/report_output.h"
#include "gauge/number_format.h"
#include "output/results_csv.h"
#include "platform/atomic_file.h"

namespace ork::cli {

namespace {

constexpr std::array<OptionSpec, 6> kHistoryOptions = {{
    {"-o", true},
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

// "3  2026-12-13 10:00:00  files 0-9  erase  0:18 1:0 2:- ..." ("-": no valid block).
std::string ListLine(std::size_t number, const archive::KeptRead& kept) {
    const gauge::ReadOut& read = kept.read;
    std::string line = std::to_string(number) + "  " + TimeText(read.time) + "  ";
    line += read.firstFile == read.lastFile ? "file " + std::to_string(read.firstFile)
                                            : "files " + std::to_string(read.firstFile) + "-" + std::to_string(read.lastFile);
    line += read.erase ? "  erase " : "  read  ";
    const std::vector<gauge::DecodedFile> files = read.Files();
    for (int f = read.firstFile; f <= read.lastFile; ++f) {
        const auto file = std::find_if(files.begin(), files.end(), [f](const gauge::DecodedFile& d) { return d.number == f; });
        line += " " + std::to_string(f) + ":" + (file == files.end() ? std::string("-") : std::to_string(file->results.size()));
    }
    if (!read.complete) {
        line += "  incomplete (" + std::to_string(read.image.size()) + " of " + std::to_string(read.AnswerLength()) + " bytes)";
    }
    if (!read.after.empty()) line += "  +" + std::to_string(read.after.size()) + " unexpected bytes";
    return line + "  " + kept.connection;
}

std::string FileSpan(int first, int last) {
    return first == last ? "file " + std::to_string(first) : "files " + std::to_string(first) + "-" + std::to_string(last);
}

// A kept read's report. Of an exchange that broke, only the files whose block arrived whole
// are shown, after a note of what is missing.
int Show(const gauge::ReadOut& kept, Encoding encoding, std::ostream& out, std::ostream& err) {
    const std::optional<gauge::ReadOut> whole = kept.WholeFiles();
    if (!kept.complete) {
        const int lastWhole = kept.firstFile + kept.WholeBlocks() - 1;
        err << "ork-cli history: the exchange broke after " << kept.image.size() << " of " << kept.AnswerLength()
            << " bytes: ";
        if (whole) err << FileSpan(kept.firstFile, lastWhole) << " arrived whole, ";
        err << (lastWhole < kept.lastFile ? FileSpan(lastWhole + 1, kept.lastFile) + " did not" : "then it failed")
            << '\n';
        if (!whole) return 0;
    }
    const gauge::ReadOut& read = *whole;
    if (!read.before.empty()) err << "ork-cli history: the gauge answered twice; the first answer is kept before this one\n";
    if (!read.after.empty()) {
        err << "ork-cli history: " << read.after.size() << " unexpected bytes followed the answer: the data may be shifted\n";
    }
    gauge::TextLineList report;
    gauge::ReportLedger ledger;
    gauge::WriteReadOutReport(read, ledger, report);
    out << FormatReport(report, encoding);
    return 0;
}

class History {
public:
    explicit History(const archive::ReadArchive& archive) : archive_(archive), names_(archive.Names()) {}

    const std::vector<std::string>& names() const { return names_; }

    // The read numbered N in the list (1 the oldest).
    archive::KeptRead Get(const ParsedArguments& parsed) const {
        if (parsed.positional.size() != 2) throw UsageError("name the read by its number in the list");
        if (names_.empty()) throw UsageError("no read is kept yet");
        const int number = ParseNumber("the read's number", parsed.positional[1], 1, static_cast<int>(names_.size()));
        const auto kept = archive_.Load(names_[static_cast<std::size_t>(number - 1)]);
        if (!kept) throw UsageError("read " + parsed.positional[1] + " is no longer whole");
        return *kept;
    }

private:
    const archive::ReadArchive& archive_;
    std::vector<std::string> names_;
};

int Write(const std::string& path, std::string_view bytes, std::ostream& err) {
    const platform::WriteResult written = platform::WriteFileAtomically(path, bytes);
    if (written.ok()) return 0;
    err << "ork-cli history: " << written.message << '\n';
    return 1;
}

}  // namespace

int RunHistory(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
    try {
        const ParsedArguments parsed = ParseArguments(args, kHistoryOptions);
        if (parsed.positional.empty()) throw UsageError("say what to do: list, show, dump, export or prune");
        const std::string& what = parsed.positional[0];
        const archive::ReadArchive archive(archive::DefaultArchiveFolder());
        const History history(archive);
        if (what == "list") {
            for (std::size_t i = 0; i < history.names().size(); ++i) {
                if (const auto kept = archive.Load(history.names()[i])) out << ListLine(i + 1, *kept) << '\n';
            }
            return 0;
        }
        if (what == "show") {
            return Show(history.Get(parsed).read, ParseEncoding(parsed.Value("--encoding").value_or("utf-8")), out, err);
        }
        if (what == "dump") {
            const auto target = parsed.Value("-o");
            if (!target) throw UsageError("say where the image goes: -o IMAGE");
            const archive::KeptRead kept = history.Get(parsed);
            return Write(*target, std::string_view(reinterpret_cast<const char*>(kept.read.image.data()), kept.read.image.size()), err);
        }
        if (what == "export") {
            const auto target = parsed.Value("--csv");
            if (!target) throw UsageError("say where the table goes: --csv FILE");
            const output::CsvFormat format = CsvFormatFrom(parsed);
            return Write(*target, output::ResultsCsv(history.Get(parsed).read, format), err);
        }
        if (what == "prune") {
            const auto keep = parsed.Value("--keep");
            if (!keep) throw UsageError("say how many of the newest reads stay: --keep N");
            const std::size_t removed = archive.Prune(static_cast<std::size_t>(ParseNumber("--keep", *keep, 0, 1000000)));
            out << "removed " << removed << " of " << history.names().size() << " reads\n";
            return 0;
        }
        throw UsageError("unknown history command " + what);
    } catch (const UsageError& e) {
        err << "ork-cli history: " << e.what() << '\n';
        return 2;
    }
}

}  // namespace ork::cli
