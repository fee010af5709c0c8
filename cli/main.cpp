/*
 * Starts ork-cli: picks the function for the command's first word, runs it and turns the outcome
 * into the exit status. main sets up standard output and the list of words, then RunCommand either
 * answers at once or chooses a function that is called with the ports from Ports(). In a Qt build
 * that second path first creates the application object, so history and protocol commands take it
 * only when they print a PDF. Each status RunCommand returns passes through FinishStandardOutput,
 * which closes stdout, so nothing may be written there afterwards.
 */
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include "link/win32/win32_serial_port.h"
#endif

#ifdef ORK_HAVE_QT
#include <QGuiApplication>

#include "cli/print_command.h"
#include "output/qt/pdf_report.h"
#include "link/serial/qt_serial_port.h"
#endif

#include "cli/check_command.h"
#include "cli/decode_command.h"
#include "cli/norms_command.h"
#include "cli/protocol_command.h"
#include "cli/registers_command.h"
#include "cli/scheme_command.h"
#include "cli/history_command.h"
#include "cli/link_commands.h"
#include "cli/report_output.h"
#include "ork_version.h"
#include "platform/atomic_file.h"
#include "platform/command_line.h"

namespace {

// The help text up to the line about CONN, which Usage() adds at run time. The preprocessor blocks
// inside the literal choose between the wording for builds with Qt and without it, so a change to
// a command such as history has to be made in both branches. An option added to a command's list
// of OptionSpec does not appear here by itself.
constexpr std::string_view kUsage =
    "usage: ork-cli COMMAND ...\n"
    "       ork-cli --help | --version\n"
    "\n"
    "  decode IMAGE [--file N] [--description TEXT] [--operator TEXT] [--device TEXT]\n"
    "         [--date TEXT] [--ledger] [--encoding utf-8|cp1251]\n"
    "         [--csv [--separator C] [--decimal-point C] | --xlsx FILE]\n"
    "      The read-out report of a memory image of 256 bytes (one file, number N, 0 by\n"
    "      default) or 2560 bytes (all ten files), as a read from the gauge shows it.\n"
    "      --xlsx writes a workbook instead: the results as numbers at the report's\n"
    "      precision, the date as a date, the statistics and a chart per file.\n"
    "\n"
    "  read [--file N | --all] [--port CONN | --demo] [--no-v42] [--trace]\n"
    "       [--description TEXT] [--operator TEXT] [--device TEXT] [--date TEXT] [-o FILE]\n"
    "      Reads one memory file or all ten (the default) from the gauge and prints the\n"
    "      report, or writes it as a results file (Windows-1251, CR LF) with -o.\n"
    "\n"
    "  erase (--file N | --all) [--port CONN | --demo] [--no-v42] [--trace] --yes\n"
    "        [--even-if-not-kept]\n"
    "      Erases one memory file or the whole memory; prints the report of the answer. It\n"
    "      reads and keeps the files first, and erases only once they are kept (or with\n"
    "      --even-if-not-kept).\n"
    "\n"
    "  dump [--file N | --all] [--port CONN | --demo] [--no-v42] [--trace] -o IMAGE\n"
    "      Saves the raw memory image, which decode reads back.\n"
    "\n"
    "  norms list | show OBJECT [--at DAY] | history OBJECT | set OBJECT --file N\n"
    "        [--element TEXT] [--nominal MM] [--reject MM | --reject-percent P] [--error MM]\n"
    "        [--from DAY] | set OBJECT --in-service YEAR | clear OBJECT [--file N]\n"
    "      Each object's thickness norms (the object is the read's description, matched\n"
    "      without regard to case, ё/е or blanks): per memory file an element's name, the\n"
    "      nominal and the rejection thickness in mm (or as P % of the nominal, kept as the\n"
    "      millimetres it gives), and the gauge's measurement error (a\n"
    "      result at the rejection thickness or less than the error above it is\n"
    "      \"в пределах погрешности\"); the year it entered service. decode,\n"
    "      read, print and history apply the norms of the read's description (--no-norms:\n"
    "      the report without them): the loss of wall and the results under the rejection\n"
    "      thickness after each file's statistics, and six columns more in --csv tables.\n"
    "      Each change is a version applying from DAY (ДД.ММ.ГГГГ, today by default); a read\n"
    "      is judged by the version in force on the day it was measured (the earliest for a\n"
    "      read older than all). show --at DAY shows the version in force that day, history\n"
    "      every version.\n"
    "\n"
    "  scheme show OBJECT [--at DAY] | import OBJECT FILE.csv [--from DAY]\n"
    "      | export OBJECT FILE.csv [--at DAY] | picture OBJECT IMAGE | clear OBJECT\n"
    "      An object's scheme of points: per memory file its points in the order measured\n"
    "      (a name, a place on the object, a position on its drawing), as a table\n"
    "      \"Файл;Точка;Место;X;Y\" (X and Y in % of the drawing). A read's results are put\n"
    "      on its points (a \"метка\" is a point not measured): the report names each\n"
    "      result's point, the tables gain \"Точка\" and \"Место\", a comparison pairs the\n"
    "      points by name. Each import is a version applying from DAY (today by default),\n"
    "      a read taking the version in force on its day. picture copies a PNG or JPEG of\n"
    "      the object in; clear removes the scheme, every version, and its drawing. A table\n"
    "      that is no scheme exits 2 naming its line and column, nothing changed.\n"
    "\n"
    "  lab show | set [--name T] [--address T] [--attestation T] [--attested-on DAY]\n"
    "      [--attestation-valid-until DAY] [--head T]\n"
    "  instruments list [--kind K] | add --kind gauge|probe|block --model T --serial T\n"
    "      [--verification T] [--valid-until DAY] | remove SERIAL [--kind K]\n"
    "  specialists list | add --name T --level I|II|III --certificate T [--valid-until DAY]\n"
    "      | remove NAME\n"
    "  object show OBJECT | set OBJECT [--factory-number T] [--reg-number T]\n"
    "      [--inventory-number T] [--customer T] [--place T] [--method-doc T]\n"
    "      [--assessment-doc T]\n"
    "      The laboratory's registers, entered once and named by every protocol: the\n"
    "      laboratory and its attestation, the instruments with their verification (the gauge\n"
    "      found by a read's device number), the specialists with their certificates; an\n"
    "      object's numbers, customer, place and documents (kept with its norms). A text given\n"
    "      empty clears it; bad input exits 2 naming the field.\n"
    "\n"
#ifdef ORK_HAVE_QT
    "  history protocol N [--number T] [--specialist NAME] [--probe SERIAL] [--block SERIAL]\n"
    "      [--compare M] [--issued DAY] [--no-norms] (--pdf FILE | --xlsx FILE | --text)\n"
    "  protocols list | show NUMBER | print NUMBER (--pdf FILE | --xlsx FILE | --text)\n"
#else
    "  history protocol N [--number T] [--specialist NAME] [--probe SERIAL] [--block SERIAL]\n"
    "      [--compare M] [--issued DAY] [--no-norms] (--xlsx FILE | --text)\n"
    "  protocols list | show NUMBER | print NUMBER --xlsx FILE\n"
#endif
    "      Issues the protocol of ultrasonic thickness measurement of kept read N: the\n"
    "      laboratory, the object, the instruments and their verification, a table of each\n"
    "      file's points and verdicts, with --compare the rates against read M, the conclusion\n"
    "      and the signatures. Numbers run per calendar year (\"1-2026\"); --number gives one\n"
    "      of your own; no number is issued twice. What must be true at the measurement and is\n"
    "      not (a verification or certificate ended, a gauge not registered) is said in red\n"
#ifdef ORK_HAVE_QT
    "      and on stderr. Each protocol is kept as issued: protocols print gives it again the\n"
    "      same whatever changed since.\n"
#else
    "      and on stderr. Each protocol is kept as issued: protocols show gives it again the\n"
    "      same whatever changed since. Print a protocol from the archive window.\n"
#endif
    "\n"
    "  check [--port CONN | --demo] [--read [--no-v42]] [--trace]\n"
    "      Why the gauge is not found: the FTDI library and its devices, the USB bridges,\n"
    "      the serial ports (access, other programs holding them) and the connection chosen\n"
    "      (--port, else ork.ini's, else auto), a line a step, and the likely cause and cure.\n"
    "      Sends nothing to the gauge; --read also reads file 0 once (nothing is erased).\n"
    "\n"
#ifdef ORK_HAVE_QT
    "  history list [--search TEXT] | show N [--encoding E] [--as-kept] | amend N ...\n"
    "        | dump N -o IMAGE [--raw] | print N --pdf FILE [--table] [--rows N] [--charts]\n"
    "        | export (N | --all) (--csv FILE [--separator C] [--decimal-point C] | --xlsx FILE)\n"
    "        | prune --keep N | compare N [M] [--pdf FILE] [--csv FILE] [--xlsx FILE]\n"
    "      The reads kept (every read and erase of ork and ork-cli): the list, numbered from\n"
    "      the oldest; a read's report; its raw image; its printed report (with --charts then a\n"
    "      page of pictures per file with results); its results table (or that of every kept\n"
    "      read; --xlsx as a workbook); removing the oldest. - as FILE or IMAGE is stdout.\n"
    "      dump --raw writes every byte the exchange received, stray ones included.\n"
    "      compare: read N against the newest read of its object a day or more older (or\n"
    "      against M): the rates of thinning, the remaining life and the next inspection;\n"
    "      --csv as a table (a row for the least, the mean and each point), --xlsx as a\n"
    "      workbook with a chart per file, --pdf as a protocol page per file.\n"
    "      amend N [--description T] [--operator T] [--device T] [--date T] | amend N --remove:\n"
    "      puts right a kept read's texts (a correction kept beside it; the read's bytes stay\n"
    "      as the gauge sent them); every view then uses them and says \"исправлено\";\n"
    "      show N --as-kept shows the read as kept.\n"
    "\n"
    "  print (IMAGE [--file N] | --demo | --port CONN ...) --pdf FILE [--table] [--rows N]\n"
    "        [--description TEXT] [--operator TEXT] [--device TEXT] [--date TEXT]\n"
    "      Prints the report of that read into a PDF (A4, 600 dpi): one page per file with\n"
    "      data, the results as a list or with --table in columns of N rows (25).\n"
#else
    "  history list [--search TEXT] | show N [--encoding E] [--as-kept] | amend N ...\n"
    "        | dump N -o IMAGE [--raw]\n"
    "        | export (N | --all) --csv FILE [--separator C] [--decimal-point C] | prune --keep N\n"
    "        | compare N [M] [--csv FILE]\n"
    "      The reads kept (every read and erase of ork and ork-cli): the list, numbered from\n"
    "      the oldest; a read's report; its raw image; its results table (or that of every\n"
    "      kept read); removing the oldest. - as FILE or IMAGE is standard output. dump --raw\n"
    "      writes every byte the exchange received, stray ones included.\n"
    "      compare: read N against the newest read of its object a day or more older (or\n"
    "      against M): the rates of thinning, the remaining life and the next inspection;\n"
    "      --csv as a table (a row for the least, the mean and each point).\n"
    "      amend N [--description T] [--operator T] [--device T] [--date T] | amend N --remove:\n"
    "      puts right a kept read's texts (a correction kept beside it; the read's bytes stay\n"
    "      as the gauge sent them); every view then uses them and says \"исправлено\";\n"
    "      show N --as-kept shows the read as kept.\n"
#endif
    "\n";
// The closing part of the help, kept apart from kUsage because the connection syntax goes between
// them. The exit statuses listed here must stay in step with kLinkFailed, kBadArguments and
// kUnexpectedBytes in cli/link_commands.h, and with the plain 2 returned in this file.
constexpr std::string_view kNotes =
    "  --no-v42 is for gauges older than v4.2, which take no leading zero byte. --trace shows\n"
    "  the traffic.\n"
    "  --csv writes the results as a table for spreadsheets: a row a result, then a row a\n"
    "  statistic of each file; UTF-8 with its mark, semicolons and decimal commas unless\n"
    "  --separator and --decimal-point say otherwise (one character, or tab).\n"
    "  Exit status: 0 done, 1 the gauge could not be read (or an erase was not sent; for check:\n"
    "  a cause was found, or with --read the gauge did not answer),\n"
    "  2 bad arguments, 3 the answer came with bytes nobody asked for (it may be shifted).\n";

// The usage, with the connections as the link names them.
std::string Usage() {
    // The views are turned into std::string first because a string and a string_view cannot be
    // joined with + directly. Taking the syntax from the link keeps this help the same as the
    // message TakeLinkArguments gives for a bad --port.
    return std::string(kUsage) + "  CONN is " + ork::link::ConnectionSyntax() + "; auto is the default.\n" +
           std::string(kNotes);
}

// Chooses the serial backend for this build. Qt is tested first, so a Windows build with Qt uses
// the Qt port and not the Win32 one. With neither, ports.serial keeps its default.
ork::link::PortOptions Ports() {
    ork::link::PortOptions ports;
#if defined(ORK_HAVE_QT)
    ports.serial = ork::link::MakeQtSerialPort;
#elif defined(_WIN32)
    ports.serial = ork::link::MakeWin32SerialPort;
#endif
    return ports;
}

// Needs at least one word in args, which main makes sure of. argc and argv serve only the Qt
// application object and go unused in other builds, hence the attributes.
int RunCommand([[maybe_unused]] int argc, [[maybe_unused]] char** argv, const std::vector<std::string>& args) {
    const std::string_view command = args[0];
    // A view into args without the command word, valid as long as main's vector lives. For
    // "history print 5 --pdf a.pdf" it holds print, 5, --pdf and a.pdf, so rest[0] is the
    // subcommand.
    const std::span<const std::string> rest(args.begin() + 1, args.end());
    if (command == "--version") {
        std::cout << "ork-cli " << ork::kVersion << '\n';
        return 0;
    }
    // Help that was asked for goes to stdout with status 0; main writes the same text to stderr
    // with status 2 when there are no words at all.
    if (command == "--help" || command == "-h" || command == "help") {
        std::cout << Usage();
        return 0;
    }
    // These commands get neither ports nor the Qt application object, so they return before either
    // is made.
    if (command == "decode") return ork::cli::RunDecode(rest, std::cout, std::cerr);
    if (command == "norms") return ork::cli::RunNorms(rest, std::cout, std::cerr);
    if (command == "lab") return ork::cli::RunLab(rest, std::cout, std::cerr);
    if (command == "instruments") return ork::cli::RunInstruments(rest, std::cout, std::cerr);
    if (command == "specialists") return ork::cli::RunSpecialists(rest, std::cout, std::cerr);
    if (command == "object") return ork::cli::RunObject(rest, std::cout, std::cerr);
    if (command == "scheme") return ork::cli::RunScheme(rest, std::cout, std::cerr);
    // The emptiness test has to come before rest[0]: a bare "history" has no subcommand to look
    // at, and goes on to RunHistory.
    const bool historyPrint = command == "history" && !rest.empty() && rest[0] == "print";
    const bool historyProtocol = command == "history" && !rest.empty() && rest[0] == "protocol";
    const bool protocols = command == "protocols";
    // Looks for --pdf as a whole word anywhere after the command. "history protocol 3 --pdf a.pdf"
    // sets this, "history protocol 3 --text" does not.
    const bool protocolPdf = (historyProtocol || protocols) && std::ranges::find(rest, std::string("--pdf")) != rest.end();
    // Without --pdf no application object is needed, so the text and workbook forms run here, with
    // an empty last argument where the PDF printer would go. Past this point historyProtocol or
    // protocols being true means that --pdf was given.
    if ((historyProtocol || protocols) && !protocolPdf) {
        return historyProtocol ? ork::cli::RunHistoryProtocol(rest, std::cout, std::cerr, {})
                               : ork::cli::RunProtocols(rest, std::cout, std::cerr, {});
    }
    // A comparison's PDF is written through Qt, which wants its application object.
    const bool comparisonPdf = command == "history" && !rest.empty() && rest[0] == "compare" &&
                               std::ranges::find(rest, std::string("--pdf")) != rest.end();
    // Takes the history subcommands that need no Qt, such as list, show and a compare without
    // --pdf. The three excluded cases are dealt with further down, differently in each build.
    if (command == "history" && !historyPrint && !comparisonPdf && !historyProtocol) return ork::cli::RunHistory(rest, std::cout, std::cerr);

    using LinkCommand = int (*)(std::span<const std::string>, std::ostream&, std::ostream&, const ork::link::PortOptions&);
    // Stays null until a command matches, and null is what marks an unknown word below. Everything
    // assigned must fit the one signature with PortOptions, even where the ports are not used.
    LinkCommand run = nullptr;
    if (command == "read") run = ork::cli::RunRead;
    if (command == "erase") run = ork::cli::RunErase;
    if (command == "dump") run = ork::cli::RunDump;
    if (command == "check") run = ork::cli::RunCheck;
#ifdef ORK_HAVE_QT
    if (command == "print") run = ork::cli::RunPrint;
    // The lambdas here capture nothing, which lets them convert to a plain function pointer. This
    // one drops the word "print", since RunHistoryPrint takes only what follows it; historyPrint
    // guarantees that the word is there.
    if (historyPrint) run = [](std::span<const std::string> a, std::ostream& out, std::ostream& err, const ork::link::PortOptions&) {
        return ork::cli::RunHistoryPrint(a.subspan(1), out, err);
    };
    // The words go on whole, "compare" included, because RunHistory picks its subcommand itself.
    // The extra argument is the function that prints the PDF, which the direct call to RunHistory
    // above does not pass.
    if (comparisonPdf) run = [](std::span<const std::string> a, std::ostream& out, std::ostream& err, const ork::link::PortOptions&) {
        return ork::cli::RunHistory(a, out, err, ork::output::PrintComparisonToPdf);
    };
    // Again the list goes on whole, with "protocol" still in front, just as in the call without
    // --pdf.
    if (historyProtocol) run = [](std::span<const std::string> a, std::ostream& out, std::ostream& err, const ork::link::PortOptions&) {
        return ork::cli::RunHistoryProtocol(a, out, err, ork::output::PrintProtocolToPdf);
    };
    if (protocols) run = [](std::span<const std::string> a, std::ostream& out, std::ostream& err, const ork::link::PortOptions&) {
        return ork::cli::RunProtocols(a, out, err, ork::output::PrintProtocolToPdf);
    };
#else
    // Only the --pdf forms arrive here in a build without Qt. They run with no PDF printer to hand
    // over, and return before run is looked at.
    if (historyProtocol) return ork::cli::RunHistoryProtocol(rest, std::cout, std::cerr, {});
    if (protocols) return ork::cli::RunProtocols(rest, std::cout, std::cerr, {});
    if (comparisonPdf) return ork::cli::RunHistory(rest, std::cout, std::cerr);
    // Answered apart from unknown commands, so that the user learns that print exists but needs
    // another build, and where to print instead. The status is 2 in both cases.
    if (command == "print" || historyPrint) {
        std::cerr << "ork-cli: print is not available in this build: it writes its PDF through Qt, which this build "
                     "leaves out; print from the window (ork.exe: Файл > Печатать, where the system's printers "
                     "include its PDF printer)\n";
        return 2;
    }
#endif
    // Tested before the application object is created, so a mistyped command gets its answer
    // without starting Qt.
    if (run == nullptr) {
        std::cerr << "ork-cli: unknown command; see ork-cli --help\n";
        return 2;
    }
#ifdef ORK_HAVE_QT
    // The serial port backend and the PDF writer want an application object; printing to a
    // file needs no display. Qt's own notices (about the runtime folder, say) would only
    // clutter what scripts read on stderr.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Passes on critical and fatal messages and drops debug, info and warning ones. It has to be
    // installed before the application object, whose construction may already produce notices.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (type == QtCriticalMsg || type == QtFatalMsg) std::cerr << message.toStdString() << '\n';
    });
    // The platform name must be in the environment by now, because the constructor loads the
    // platform plugin. The object lives until run has returned, so the ports and PDF printing have
    // it throughout.
    QGuiApplication application(argc, argv);
#endif
    return run(rest, std::cout, std::cerr, Ports());
}

// What a command wrote to standard output must have arrived: a full disk or a closed pipe
// fails the command, with a line that says so (unless the command said it already).
int FinishStandardOutput(int status, std::string_view command) {
    // Set when a command has already explained the failure, as RunReadOutCommand does through
    // MarkFailureSaid. It silences only the message: the status is still changed below.
    const bool saidAlready = ork::cli::FailureSaid(std::cout);
    std::string why = ork::cli::FlushFailure(std::cout);
    // Some write errors appear only on closing. The close is tried only if the flush succeeded, so
    // the first cause is the one reported, and errno is read straight after the call that set it.
    if (why.empty() && std::fclose(stdout) != 0) why = std::strerror(errno);
    if (why.empty()) return status;
    if (!saidAlready) {
        std::cerr << "ork-cli " << command << ": standard output could not be written (" << why
                  << "): what it was to show is lost\n";
    }
    // Lost output turns 0 and 3 into 1, while 2 stays 2: bad arguments remain the more useful
    // thing to tell a script.
    return status == 2 ? 2 : 1;
}

}  // namespace

// Sets up the process before any command runs: the treatment of stdout and of failed writes first,
// then the words. The exit status comes from FinishStandardOutput, except when there are no words.
int main(int argc, char** argv) {
    ork::platform::LetWritesPastTheSizeLimitFail();
#ifdef _WIN32
    // The report's bytes go out as they are: no CR is to be put before each LF; and a console
    // shows the UTF-8 report as such.
    _setmode(_fileno(stdout), _O_BINARY);
    SetConsoleOutputCP(CP_UTF8);
#else
    // A reader that went away is a failed write, said and counted, not a silent end.
    std::signal(SIGPIPE, SIG_IGN);
#endif
    // Copied before QGuiApplication is made, since that removes the options it recognises from
    // argv. The commands read these copies and so see each word as it was given.
    const std::vector<std::string> args = ork::platform::CommandLineArguments(argc, argv);
    // This guard is what makes args[0] valid, both in RunCommand and in the call below.
    if (args.empty()) {
        std::cerr << Usage();
        return 2;
    }
    // RunCommand finishes before FinishStandardOutput starts, so the flush and close cover
    // everything the command wrote, and the Qt application object is already gone. args[0] only
    // names the command in the error line.
    return FinishStandardOutput(RunCommand(argc, argv, args), args[0]);
}
