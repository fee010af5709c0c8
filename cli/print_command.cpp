/*
 * Prints the report of a read as a PDF, from a memory image or a gauge in RunPrint and from the
 * archive in RunHistoryPrint. Both fill a ledger and a view of lines, collect the read-out's
 * effects and the norms, and pass them to PrintViewToPdf, which builds the print inputs and
 * decides the exit status. The norms handed to the page are the ones the report was judged by, so
 * they are looked up once and carried along.
 */
#include "cli/norms_command.h"
#include "cli/print_command.h"

#include <ostream>

#include "cli/decode_command.h"
#include "cli/image_file.h"
#include "cli/history_command.h"
#include "cli/link_commands.h"
#include "archive/read_archive.h"
#include "output/qt/pdf_report.h"

namespace ork::cli {

namespace {

std::vector<OptionSpec> PrintOptions() {
    std::vector<OptionSpec> options = LinkOptions();
    // HeaderOptions() is called twice in one insert, which holds as long as it returns a reference
    // to one lasting list; by value, the two iterators would belong to different containers.
    options.insert(options.end(), HeaderOptions().begin(), HeaderOptions().end());
    options.push_back({"--pdf", true});
    options.push_back({"--table", false});
    options.push_back({"--rows", true});
    return options;
}

// Prints a read-out's view into the PDF with the layout the arguments choose and the
// header texts of the read: the exit status, and the files without data said on `err`.
int PrintViewToPdf(const std::string& pdf, const gauge::LineList& view, const gauge::ReportLedger& ledger,
                   const gauge::ReadOutEffects& effects, const gauge::HeaderTexts& header, const ParsedArguments& p,
                   std::ostream& err, const gauge::ReadOut* charts = nullptr,
                   std::optional<gauge::ObjectNorms> norms = std::nullopt) {
    // A read-out that wrote no header or no tail is not a whole report, so no PDF is begun and the
    // status is that of a failed link.
    if (!effects.headerWritten || !effects.tailWritten) {
        err << output::kNothingToPrintMessage << '\n';
        return kLinkFailed;
    }
    output::PrintInputs inputs;
    inputs.layout = p.Has("--table") ? output::PrintLayout::Table : output::PrintLayout::List;
    inputs.rows = p.Has("--rows") ? ParseNumber("--rows", *p.Value("--rows"), 1, 25) : 25;
    inputs.description = header.description;
    inputs.operatorName = header.operatorName;
    // The date the read-out itself put in its field goes first; the header's text is the fallback.
    inputs.dateTime = effects.dateTimeField.value_or(header.dateTime);
    inputs.norms = std::move(norms);
    if (inputs.norms && !inputs.norms->picture.empty()) {
        // The norms hold just the picture's name, and the store gives its bytes. A picture that
        // cannot be fetched leaves them empty, and the report is still printed.
        inputs.pictureBytes = NormsStoreInUse().Picture(inputs.norms->picture).value_or("");
    }
    const output::PrintOutcome outcome = output::PrintReportToPdf(pdf, view, ledger, inputs, charts);
    // Files without data are mentioned but do not change the status, which depends on whether a
    // page came out.
    if (!outcome.noDataMessage.empty()) err << outcome.noDataMessage << '\n';
    return outcome.pages > 0 ? 0 : kLinkFailed;
}

}  // namespace

int RunPrint(std::span<const std::string> args, std::ostream&, std::ostream& err, const link::PortOptions& ports) {
    try {
        const std::vector<OptionSpec> options = PrintOptions();
        LinkArguments a = TakeLinkArguments(ParseArguments(args, options), false);
        // A reference into `a`, so both stay valid together until the function returns.
        const ParsedArguments& p = a.parsed;
        const auto pdf = p.Value("--pdf");
        if (!pdf) throw UsageError("say where the PDF goes: --pdf FILE");
        if (p.positional.size() > 1) throw UsageError("print takes one memory image file, or a gauge to read");

        // The result is dropped on purpose: the call is there to throw on a bad number, and
        // PrintViewToPdf parses the same text again for its value.
        if (p.Has("--rows")) ParseNumber("--rows", *p.Value("--rows"), 1, 25);  // before the gauge is asked

        gauge::ReportLedger ledger;
        MemoryReportView view;
        gauge::ReadOutEffects effects;
        std::optional<gauge::ObjectNorms> norms;  // what the report was judged by
        bool unexpectedBytes = false;  // the read printed came with bytes nobody asked for
        if (p.positional.size() == 1) {
            // These options steer a connection that an image does not have, so they are refused
            // instead of being ignored.
            for (const char* option : {"--all", "--port", "--demo", "--no-v42", "--trace"}) {
                if (p.Has(option)) throw UsageError(std::string(option) + " is for reading a gauge, not an image");
            }
            std::vector<std::uint8_t> image = ReadImageFile(p.positional[0]);
            const FileRange range = RangeOfImage(image.size(), p);
            norms = NormsFor(p, a.selection.header.description, err);
            // A null pointer means a report without norms. Otherwise it points into the local
            // `norms`, which outlives the call.
            effects = ModelRead(image, range.first, range.last, a.selection.header, ledger, view, norms ? &*norms : nullptr);
        } else {
            CommandLineMessages messages(false, err);
            CliHost host(a.selection, messages);
            ChosenPort chosen(a, ports, err);
            commands::ReadCommands commands(host, chosen.port(), ledger);
            KeepReads(commands, a);
            // Has to be set before Read(). The description comes in as the callback's argument
            // during the read, and the callback also stores its answer in the outer `norms`, which
            // is how the norms used for judging reach the PDF.
            commands.norms = [&p, &err, &norms](std::string_view description) {
                norms = NormsFor(p, description, err);
                return norms;
            };
            try {
                commands.Read();
            } catch (const link::CommandAborted& aborted) {
                // An aborted read returns here, so no PDF is written from a partial exchange.
                return ReportAbortedRead(aborted, host.view(), chosen, err);
            }
            for (const std::string& line : host.view().RedLinesAdded()) err << line << '\n';
            const gauge::TextLineList report = ReportLines(host.view());
            // The host's lines are copied into the same kind of view that the image branch fills,
            // so one print call serves both.
            for (int i = 0; i < report.Count(); ++i) view.Add(report.Line(i));
            effects = host.effects().value_or(gauge::ReadOutEffects{});
            // The null check comes first because there may be no last read. The flag turns just a
            // successful print into kUnexpectedBytes; a failed print keeps its own status.
            unexpectedBytes = commands.LastRead() != nullptr && !commands.LastRead()->after.empty();
        }
        const int printed = PrintViewToPdf(*pdf, view, ledger, effects, a.selection.header, p, err, nullptr, norms);
        // As a read's: the page is printed, and its data may be shifted.
        return printed == 0 && unexpectedBytes ? kUnexpectedBytes : printed;
    } catch (const UsageError& e) {
        // Caught ahead of runtime_error so that a wrong argument keeps its own exit status.
        err << "ork-cli print: " << e.what() << '\n';
        return kBadArguments;
    } catch (const std::runtime_error& e) {
        err << "ork-cli print: " << e.what() << '\n';
        return kLinkFailed;
    }
}

int RunHistoryPrint(std::span<const std::string> args, std::ostream&, std::ostream& err) {
    try {
        const std::vector<OptionSpec> options = {
            {"--pdf", true}, {"--table", false}, {"--rows", true}, {"--charts", false}, kNoNormsOption};
        const ParsedArguments p = ParseArguments(args, options);
        const auto pdf = p.Value("--pdf");
        if (!pdf) throw UsageError("say where the PDF goes: --pdf FILE");
        if (p.positional.size() != 1) throw UsageError("name the read by its number in the list");
        const archive::ReadArchive archive(archive::DefaultArchiveFolder());
        const archive::KeptRead kept = ChosenKeptRead(archive, p.positional[0]);
        // Of an exchange that broke, the files that arrived whole.
        SayWhatTheReportLeavesOut(kept.read, "ork-cli history print: ", err);
        // Files cut short are left out, and the result is empty when none arrived whole.
        // Everything below works on this reduced read, not on `kept.read`.
        const auto read = kept.read.WholeFiles();
        if (!read) throw UsageError("read " + p.positional[0] + " holds no whole file: the exchange broke");

        gauge::ReportLedger ledger;
        MemoryReportView view;
        // The description is the one stored with the read, while the norms are those kept today,
        // so an old read can be judged by norms set after it was made.
        const std::optional<gauge::ObjectNorms> norms = NormsFor(p, read->header.description, err);
        const std::vector<std::string> notes =
            GaugeNotesOf(*read, err, "ork-cli history print: ").value_or(std::vector<std::string>{});
        const gauge::ReadOutEffects effects = gauge::WriteReadOutReport(*read, ledger, view, norms ? &*norms : nullptr, notes);
        // The pointer doubles as the switch for the charts: null without --charts, otherwise the
        // read the charts are drawn from.
        return PrintViewToPdf(*pdf, view, ledger, effects, read->header, p, err, p.Has("--charts") ? &*read : nullptr, norms);
    } catch (const UsageError& e) {
        err << "ork-cli history print: " << e.what() << '\n';
        return kBadArguments;
    } catch (const std::runtime_error& e) {
        err << "ork-cli history print: " << e.what() << '\n';
        return kLinkFailed;
    }
}

}  // namespace ork::cli
