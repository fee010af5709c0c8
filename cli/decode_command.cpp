/*
 * Decodes a stored memory image into a report, a CSV table or a workbook. The image's size decides
 * which files it holds, and that range goes with the image into whichever output is chosen. The
 * report path goes through ModelRead, which repeats the steps of a read; the table paths fill a
 * ReadOut instead. Usage errors thrown on the way are caught in RunDecode and become status 2.
 */
#include "cli/decode_command.h"

#include <array>
#include <ostream>
#include <utility>

#include "cli/arguments.h"
#include "cli/csv_options.h"
#include "cli/image_file.h"
#include "cli/norms_command.h"
#include "commands/local_clock.h"
#include "cli/report_output.h"
#include "output/results_table.h"
#include "commands/read_commands.h"
#include "gauge/read_out_report.h"

namespace ork::cli {

namespace {

// The count is written out, so a new option needs it raised. Too small a count does not compile;
// too large a one leaves entries with an empty name, which no argument can match.
constexpr std::array<OptionSpec, 12> kDecodeOptions = {{
    kNoNormsOption,
    {"--file", true},
    {"--description", true},
    {"--operator", true},
    {"--device", true},
    {"--date", true},
    {"--ledger", false},
    {"--encoding", true},
    {"--csv", false},
    {"--xlsx", true},
    kSeparatorOption,
    kDecimalPointOption,
}};

}  // namespace

gauge::ReadOutEffects ModelRead(std::span<std::uint8_t> image, int first, int last, const gauge::HeaderTexts& header,
                                gauge::ReportLedger& ledger, gauge::LineList& view, const gauge::ObjectNorms* norms) {
    // The ledger must have the range first: the report writer is handed the ledger, but no range
    // of its own.
    ledger.BeginRead(first, last);
    view.Clear();
    // The status lines of a read, as the window writes them before its read-out.
    view.Add(commands::kPleaseWait);
    view.Add(commands::ReadCountLine(static_cast<std::uint32_t>(image.size())));
    return gauge::WriteReadOutReport(gauge::MemoryImage(image), header, commands::LocalTimeNow(), ledger, view, norms);
}

FileRange RangeOfImage(std::size_t imageSize, const ParsedArguments& parsed) {
    // One file's size is the only one tested; any other is taken as the whole memory, files 0 to
    // 9, so callers must pass one of these two sizes.
    if (imageSize == gauge::kMemoryFileSize) {
        const int file = parsed.Has("--file") ? ParseNumber("--file", *parsed.Value("--file"), 0, 9) : 0;
        return {file, file};
    }
    if (parsed.Has("--file")) throw UsageError("--file is for an image of one file (256 bytes); this one holds all ten");
    return {0, gauge::kMemoryFileCount - 1};
}

namespace {

// The read's workbook; where this build has no workbook writer, said.
int WriteWorkbook(const std::string& path, const gauge::ReadOut& read, const std::optional<gauge::ObjectNorms>& norms,
                  std::ostream& err) {
    // Throws when there is no writer, which ends in status 2; a write that fails below gives 1.
    output::Workbooks& workbooks = WorkbookWriter();
    bool given = false;
    const auto next = [&]() -> std::optional<output::WorkbookRead> {
        // The writer pulls reads until it gets nullopt. exchange returns the old flag: false on
        // the first call, which hands over the read, and true on the second, which ends the list.
        if (std::exchange(given, true)) return std::nullopt;
        return output::WorkbookRead{read, norms, std::nullopt, output::HasPointColumns(norms ? &*norms : nullptr)};
    };
    if (const auto why = workbooks.WriteReads(path, next)) {
        err << "ork-cli decode: " << why->message << '\n';
        return 1;
    }
    // Notes come with a file that was written, so they leave the status at 0.
    for (const std::string& note : workbooks.Notes()) err << "ork-cli decode: " << note << '\n';
    return 0;
}

}  // namespace

int RunDecode(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
    try {
        const ParsedArguments parsed = ParseArguments(args, kDecodeOptions);
        if (parsed.positional.size() != 1) throw UsageError("decode takes one memory image file");
        // Parsed ahead of the choice of output, so a bad encoding name is refused even for a
        // table, which does not use it.
        const Encoding encoding = ParseEncoding(parsed.Value("--encoding").value_or("utf-8"));
        const gauge::HeaderTexts header = HeaderTextsFrom(parsed);

        std::vector<std::uint8_t> image = ReadImageFile(parsed.positional[0]);
        const FileRange range = RangeOfImage(image.size(), parsed);
        const std::optional<gauge::ObjectNorms> norms = NormsFor(parsed, header.description, err);
        if (parsed.Has("--csv") || parsed.Has("--xlsx")) {  // the results as a table instead of the report
            gauge::ReadOut read;
            read.image = image;
            read.firstFile = range.first;
            read.lastFile = range.last;
            read.header = header;
            read.time = commands::LocalTimeNow();  // an image's table is dated as a read now would be
            // The workbook comes first: with --csv given too, only the workbook is written and
            // `out` stays empty.
            if (const auto workbook = parsed.Value("--xlsx")) return WriteWorkbook(*workbook, read, norms, err);
            out << output::ResultsCsv(read, CsvFormatFrom(parsed), norms ? &*norms : nullptr);
            out.flush();
            return 0;
        }

        gauge::ReportLedger ledger;
        gauge::TextLineList view;
        ModelRead(image, range.first, range.last, header, ledger, view, norms ? &*norms : nullptr);

        // The text is put together in full before any of it goes to `out`, so a usage error up to
        // that point leaves no half report there.
        std::string text = FormatReport(view, encoding);
        if (parsed.Has("--ledger")) {
            text += "LEDGER " + LedgerToJson(ledger) + (encoding == Encoding::Cp1251 ? "\r\n" : "\n");
        }
        out << text;
        out.flush();
        return 0;
    } catch (const UsageError& e) {
        err << "ork-cli decode: " << e.what() << '\n';
        return 2;
    }
}

}  // namespace ork::cli
