/*
 * Runs the commands that talk to the gauge: read, erase and dump. Each turns its words into
 * LinkArguments, builds a port through ChosenPort, runs the exchange and splits what came back:
 * red lines to stderr, the report or image to stdout or a file. The words are checked, a writable
 * -o target included, before the port is made, and a UsageError thrown on the way ends as status
 * 2. Read and erase share one routine, in which ReadCommands fills the host's view; dump calls
 * link::RunExchange itself and keeps nothing in the archive.
 */
#include "cli/norms_command.h"
#include "cli/link_commands.h"

#include <ostream>
#include <vector>

#include "archive/read_archive.h"
#include "check/system_check.h"
#include "cli/arguments.h"
#include "cli/cli_host.h"
#include "cli/report_output.h"
#include "link/gauge_exchange.h"
#include "link/link_error.h"
#include "link/tracing_port.h"
#include "platform/atomic_file.h"
#include "output/results_text.h"

namespace ork::cli {

namespace {

// The flag beside each name says whether a value follows it: --file and --port take one, the
// others stand alone.
const std::vector<OptionSpec> kLinkOptions = {
    {"--file", true}, {"--all", false}, {"--port", true}, {"--demo", false}, {"--no-v42", false}, {"--trace", false},
};
const std::vector<OptionSpec> kHeaderOptions = {
    {"--description", true}, {"--operator", true}, {"--device", true}, {"--date", true}, kNoNormsOption,
};

std::vector<OptionSpec> Options(std::initializer_list<std::vector<OptionSpec>> groups, std::vector<OptionSpec> more = {}) {
    std::vector<OptionSpec> all;
    for (const auto& group : groups) all.insert(all.end(), group.begin(), group.end());
    all.insert(all.end(), more.begin(), more.end());
    return all;
}

LinkArguments ParseLinkArguments(std::span<const std::string> args, const std::vector<OptionSpec>& options,
                                 bool fileOrAllRequired) {
    // Read and dump pass false for fileOrAllRequired and fall back to all files; erase passes
    // true, so it cannot wipe the whole memory by omission.
    LinkArguments a = TakeLinkArguments(ParseArguments(args, options), fileOrAllRequired);
    if (!a.parsed.positional.empty()) throw UsageError("unexpected argument \"" + a.parsed.positional[0] + "\"");
    // Before a word goes to the gauge: what was read must have somewhere to go.
    if (const auto target = a.parsed.Value("-o")) {
        if (target->empty()) throw UsageError("-o needs a file name");
        if (const platform::WriteResult check = platform::CheckWritable(*target); !check.ok()) throw UsageError(check.message);
    }
    return a;
}

}  // namespace

const std::vector<OptionSpec>& LinkOptions() { return kLinkOptions; }
const std::vector<OptionSpec>& HeaderOptions() { return kHeaderOptions; }

LinkArguments TakeLinkArguments(ParsedArguments parsed, bool fileOrAllRequired) {
    LinkArguments a{std::move(parsed), {}, {}, false};
    // The parameter has been moved into a.parsed, so every lookup from here on must go through p.
    const ParsedArguments& p = a.parsed;
    if (p.Has("--file") && p.Has("--all")) throw UsageError("--file and --all exclude each other");
    if (fileOrAllRequired && !p.Has("--file") && !p.Has("--all")) throw UsageError("say which files: --file N or --all");
    // Naming neither --file nor --all means all ten files, so --all itself changes nothing here;
    // fileNumber is set only when --file is given, and must be 0 to 9.
    a.selection.allFiles = !p.Has("--file");
    if (p.Has("--file")) a.selection.fileNumber = ParseNumber("--file", *p.Value("--file"), 0, 9);
    a.selection.v42 = !p.Has("--no-v42");
    if (p.Has("--port") && p.Has("--demo")) throw UsageError("--port and --demo exclude each other");
    const std::string port = p.Has("--demo") ? std::string(link::kDemoConnection)
                                              : p.Value("--port").value_or(std::string(link::kDefaultConnection));
    const auto connection = link::ParseConnection(port);
    if (!connection) throw UsageError("--port takes " + link::ConnectionSyntax());
    a.connection = *connection;
    a.trace = p.Has("--trace");
    a.selection.header = HeaderTextsFrom(p);
    return a;
}

// port_ has to be set before tracing_, which is built over *port_. The trace callback holds err by
// reference, so that stream must outlive this object.
ChosenPort::ChosenPort(const LinkArguments& a, const link::PortOptions& ports, std::ostream& err)
    : connection_(a.connection), connectionGiven_(a.parsed.Has("--port") || a.parsed.Has("--demo")) {
    link::PortOptions options = ports;
    // The demo port gets the same v42 choice that decides the leading zero of the request.
    options.demoV42 = a.selection.v42;
    port_ = link::MakePort(a.connection, options);
    if (a.trace) tracing_.emplace(*port_, [&err](std::string_view line) { err << "trace: " << line << '\n'; });
}

gauge::TextLineList ReportLines(const MemoryReportView& view) {
    gauge::TextLineList lines;
    for (int i = 0; i < view.Count(); ++i) {
        if (!view.IsRed(i)) lines.Add(view.Line(i));
    }
    return lines;
}

// The system check is handed over as a callable, so it runs only if check::FailureReason calls for
// it. connectionGiven_ tells it whether the connection came from --port or --demo or is the
// default.
std::string ChosenPort::FailureReason(link::LinkError error) {
    const check::ChosenConnection chosen{connection_, connectionGiven_ ? check::kFromCommandLine : check::kByDefault};
    return check::FailureReason(error, port(), [&chosen] { return check::CheckThisSystem(chosen); });
}

int ReportLinkFailure(link::LinkError error, ChosenPort& port, std::ostream& err) {
    err << link::LinkErrorMessage(error) << '\n';
    if (const std::string why = port.FailureReason(error); !why.empty()) err << "ork-cli: " << why << '\n';
    return kLinkFailed;
}

// Unlike ReportLinkFailure, this writes no LinkErrorMessage of its own: the view's red lines stand
// in its place, and the port's reason follows them.
int ReportAbortedRead(const link::CommandAborted& aborted, const MemoryReportView& view, ChosenPort& port,
                      std::ostream& err) {
    for (const std::string& line : view.RedLinesAdded()) err << line << '\n';
    if (const std::string why = port.FailureReason(aborted.error()); !why.empty()) err << "ork-cli: " << why << '\n';
    return kLinkFailed;
}

void KeepReads(commands::ReadCommands& commands, const LinkArguments& a) {
    // Every read is kept before its report is shown; one that cannot be kept goes on, and its
    // red line says why.
    commands.keep = [connection = link::ConnectionText(a.connection)](const gauge::ReadOut& read) {
        // The archive is opened anew for each read. An empty result means the read was kept;
        // otherwise it holds the reason it was not.
        return archive::ReadArchive(archive::DefaultArchiveFolder()).Keep({read, connection});
    };
}

namespace {

// Runs a read-out command (read or erase) and hands on its report.
int RunReadOutCommand(const char* name, std::span<const std::string> args, std::ostream& out, std::ostream& err,
                      const link::PortOptions& ports, bool erase) {
    // Erase accepts neither header texts nor -o, so its report goes to stdout.
    const std::vector<OptionSpec> options =
        erase ? Options({kLinkOptions}, {{"--yes", false}, {"--even-if-not-kept", false}})
              : Options({kLinkOptions, kHeaderOptions}, {{"-o", true}});
    try {
        const LinkArguments a = ParseLinkArguments(args, options, erase);
        if (erase && !a.parsed.Has("--yes")) {
            throw UsageError("erasing destroys the gauge's data: add --yes to confirm");
        }
        CommandLineMessages messages(erase, err);
        CliHost host(a.selection, messages, a.parsed.Has("--even-if-not-kept"));
        ChosenPort chosen(a, ports, err);
        gauge::ReportLedger ledger;
        commands::ReadCommands commands(host, chosen.port(), ledger);
        KeepReads(commands, a);
        commands.norms = [&a, &err](std::string_view description) { return NormsFor(a.parsed, description, err); };
        bool kept = false;  // a read of this command is in the archive
        // Wraps the callback set by KeepReads, which must therefore run first, to learn whether
        // anything reached the archive. Once true, kept stays true: if one read is kept and the
        // next is not, it is true || false, and the message about a lost report can still point to
        // the archive.
        commands.keep = [keep = std::move(commands.keep), &kept](const gauge::ReadOut& read) {
            std::optional<std::string> notKept = keep(read);
            kept = kept || !notKept;
            return notKept;
        };
        try {
            if (!erase) commands.Read();
            else if (a.selection.allFiles) commands.EraseAll();
            else commands.EraseFile();
        } catch (const link::CommandAborted& aborted) {
            return ReportAbortedRead(aborted, host.view(), chosen, err);
        }
        // Red lines (a purge failure, a gauge that answered twice, bytes nobody asked for, a
        // read not kept) go to stderr, the report without them to stdout or the file.
        for (const std::string& line : host.view().RedLinesAdded()) err << line << '\n';
        int status = 0;
        // A withheld erase (status 1) outranks stray bytes after the answer (status 3), because
        // the command did not do what was asked. Without either the status stays 0.
        if (commands.eraseWithheld()) status = kLinkFailed;
        else if (const gauge::ReadOut* read = commands.LastRead(); read != nullptr && !read->after.empty()) status = kUnexpectedBytes;
        const gauge::TextLineList report = ReportLines(host.view());
        if (const auto target = a.parsed.Value("-o")) {
            // The file gets the results-file form from ComposeResultsText, while the fallback
            // below and plain stdout get UTF-8 from FormatReport.
            const platform::WriteResult written = platform::WriteFileAtomically(*target, output::ComposeResultsText(report));
            if (!written.ok()) {
                // The gauge's data is read (and may be erased): it goes to standard output.
                err << "ork-cli " << name << ": " << written.message << "; the report follows on standard output\n";
                out << FormatReport(report, Encoding::Utf8);
                return kLinkFailed;
            }
        } else {
            out << FormatReport(report, Encoding::Utf8);
        }
        // Stream writes are buffered, so a full disk may show only at this flush. It is checked
        // after a successful -o as well, when nothing was written to out.
        if (const std::string why = FlushFailure(out); !why.empty()) {
            err << "ork-cli " << name << ": the report could not be written to standard output (" << why << ")"
                << (kept ? "; the read is kept in the archive: ork-cli history list" : "") << '\n';
            // Marks the stream so that FinishStandardOutput in main does not report the same
            // failure a second time.
            MarkFailureSaid(out);
            return kLinkFailed;
        }
        return status;
    } catch (const UsageError& e) {
        err << "ork-cli " << name << ": " << e.what() << '\n';
        return kBadArguments;
    }
}

}  // namespace

int RunRead(std::span<const std::string> args, std::ostream& out, std::ostream& err, const link::PortOptions& ports) {
    return RunReadOutCommand("read", args, out, err, ports, false);
}

int RunErase(std::span<const std::string> args, std::ostream& out, std::ostream& err, const link::PortOptions& ports) {
    return RunReadOutCommand("erase", args, out, err, ports, true);
}

// The stdout stream is left unnamed because the image goes only to the -o file, which is why -o is
// required here though read can do without it.
int RunDump(std::span<const std::string> args, std::ostream&, std::ostream& err, const link::PortOptions& ports) {
    try {
        const LinkArguments a = ParseLinkArguments(args, Options({kLinkOptions}, {{"-o", true}}), false);
        const auto target = a.parsed.Value("-o");
        if (!target) throw UsageError("say where the image goes: -o IMAGE");
        ChosenPort chosen(a, ports, err);
        link::ExchangeRequest request;
        request.commandByte = link::ComposeCommandByte(a.selection.allFiles, a.selection.fileNumber, false);
        request.readLength = static_cast<std::uint32_t>(a.selection.allFiles ? gauge::kAllFilesSize : gauge::kMemoryFileSize);
        request.leadingZero = a.selection.v42;
        MemoryReportView view;
        link::ExchangeResult exchanged;
        try {
            // An exchange that aborts leaves through the catch below, before anything is written,
            // so an existing image at the target is not replaced by a partial one.
            link::RunExchange(chosen.port(), view, request, exchanged);
        } catch (const link::CommandAborted& aborted) {
            return ReportLinkFailure(aborted.error(), chosen, err);
        }
        for (const std::string& line : view.RedLinesAdded()) err << line << '\n';  // a purge failure
        if (exchanged.answeredTwice) err << link::kAnsweredTwiceMessage << '\n';
        // Stray bytes do not stop the dump: the answer is still saved, and the count only turns
        // the final status from 0 into 3. A failed write returns 1 first, whatever the count.
        const std::size_t unexpected = exchanged.UnexpectedBytes();
        if (unexpected > 0) err << link::UnexpectedBytesMessage(unexpected) << '\n';
        const auto answer = exchanged.Answer();
        const platform::WriteResult written = platform::WriteFileAtomically(
            *target, std::string_view(reinterpret_cast<const char*>(answer.data()), answer.size()));
        if (!written.ok()) {
            err << "ork-cli dump: " << written.message << '\n';
            return kLinkFailed;
        }
        return unexpected > 0 ? kUnexpectedBytes : 0;
    } catch (const UsageError& e) {
        err << "ork-cli dump: " << e.what() << '\n';
        return kBadArguments;
    }
}

}  // namespace ork::cli
