/*
 * Issues a numbered protocol of an archived read, and lists or prints the issued ones later.
 * RunHistoryProtocol checks the arguments and the output paths, gathers the reads, norms and
 * register entries into ProtocolInputs, and then has the store issue them; from that point the
 * protocol is kept even if writing it out fails. RunProtocols finds a protocol in the store's
 * listing and builds the document from the inputs kept with it. Both finish through WithDrawing,
 * which adds the drawing's bytes, and Put, which writes the text, the workbook and the PDF in that
 * order.
 */
#include "cli/protocol_command.h"

#include <array>
#include <ctime>
#include <ostream>

#include "archive/protocol_store.h"
#include "archive/registers_store.h"
#include "cli/arguments.h"
#include "cli/csv_options.h"
#include "cli/history_command.h"
#include "cli/norms_command.h"
#include "commands/local_clock.h"
#include "platform/atomic_file.h"

namespace ork::cli {

namespace {

// The inputs with the object's drawing found where it is kept, for the protocol's pages.
gauge::ProtocolInputs WithDrawing(gauge::ProtocolInputs inputs) {
    // The bytes go into this copy alone, after issuing, so the inputs handed to the store carry
    // just the picture's name. A picture that cannot be fetched leaves the bytes empty and the
    // protocol is made without it.
    if (!inputs.norms.picture.empty()) inputs.pictureBytes = NormsStoreInUse().Picture(inputs.norms.picture).value_or("");
    return inputs;
}

constexpr int kBadArguments = 2;

archive::ProtocolStore Protocols() { return archive::ProtocolStore(archive::DefaultProtocolsFolder()); }

void SayPassedOver(const archive::ProtocolListing& listing, std::ostream& err, std::string_view who) {
    // Neither a problem nor a damaged file stops the command: the protocols that were read are
    // still listed or searched.
    if (!listing.problem.empty()) err << who << "the protocols could not be read: " << listing.problem << '\n';
    for (const std::string& file : listing.passedOver) err << who << "passed over " << file << ": not a whole protocol\n";
}

// The protocol's lapses at its measurement, a line each on `err`.
void SayLapses(const gauge::ProtocolInputs& inputs, std::ostream& err, std::string_view who) {
    for (const gauge::LapseNote& note : gauge::ProtocolLapses(inputs)) err << who << note.text << '\n';
}

// Writes the document as asked: its text on standard output, its PDF; 1 when the PDF failed.
int Put(const output::ProtocolDocument& document, const ParsedArguments& parsed, const ProtocolPdf& pdf, std::ostream& out,
        std::ostream& err, std::string_view who) {
    // The outputs are independent and can be combined, but the first failure ends the function:
    // when the workbook fails, the text is already out and the PDF is not tried.
    if (parsed.Has("--text")) out << output::ProtocolText(document);
    if (const auto workbook = parsed.Value("--xlsx")) {
        if (const auto why = WorkbookWriter().WriteProtocol(*workbook, document)) {
            err << who << why->message << '\n';
            return 1;
        }
        for (const std::string& note : WorkbookWriter().Notes()) err << who << note << '\n';
    }
    if (const auto path = parsed.Value("--pdf")) {
        // The callback returns the number of pages and reports failure by throwing. Catching it
        // here turns the failure into status 1, so that the caller can still add its own advice.
        try {
            const int pages = pdf(*path, document);
            out << document.heading << ": " << pages << (pages == 1 ? " page" : " pages") << " written to " << *path << '\n';
        } catch (const std::exception& e) {
            err << who << "the PDF could not be written: " << e.what() << '\n';
            return 1;
        }
    }
    return 0;
}

// Put calls `pdf` without testing it, so this check has to come before. An empty callback stands
// for a build without Qt, where --text and --xlsx still work.
void CheckPdf(const ParsedArguments& parsed, const ProtocolPdf& pdf) {
    if (parsed.Has("--pdf") && !pdf) {
        throw UsageError("--pdf is not available in this build: it writes its PDF through Qt, which this build leaves out");
    }
    if (!parsed.Has("--pdf") && !parsed.Has("--text") && !parsed.Has("--xlsx")) {
        throw UsageError("say where the protocol goes: --pdf FILE, --xlsx FILE or --text");
    }
}

gauge::NormsDay Today() {
    const gauge::LocalTime now = commands::LocalTimeNow();
    return {now.year, now.month, now.day};
}

}  // namespace

int RunHistoryProtocol(std::span<const std::string> args, std::ostream& out, std::ostream& err, const ProtocolPdf& pdf) {
    constexpr std::string_view kWho = "ork-cli history protocol: ";
    try {
        // The size is written out, so a new option needs a higher number as well, or the list does
        // not compile.
        const std::array<OptionSpec, 10> options{{{"--number", true}, {"--specialist", true}, {"--probe", true},
                                                  {"--block", true}, {"--compare", true}, {"--issued", true},
                                                  {"--pdf", true}, {"--xlsx", true}, {"--text", false}, kNoNormsOption}};
        const ParsedArguments parsed = ParseArguments(args, options);
        // The first positional argument is the command's own word, so the read's number is the
        // second.
        if (parsed.positional.size() != 2) throw UsageError("name the read by its number in the list");
        CheckPdf(parsed, pdf);
        for (const std::string_view option : {"--pdf", "--xlsx"}) {
            // Where the protocol cannot go, no number is spent.
            const auto path = parsed.Value(option);
            if (!path) continue;
            // The text goes to standard output and needs no such test. A path that cannot be
            // written ends the command here, well before Issue.
            if (const platform::WriteResult writable = platform::CheckWritable(*path); !writable.ok()) {
                err << kWho << writable.message << '\n';
                return 1;
            }
        }
        gauge::ProtocolInputs inputs;
        if (const auto number = parsed.Value("--number")) {
            if (const std::string fault = gauge::ProtocolNumberFault(*number); !fault.empty()) throw UsageError(fault);
            inputs.number = *number;
        }
        // Today on this computer's clock, unless --issued names another day.
        inputs.issued = Today();
        if (const auto issued = parsed.Value("--issued")) {
            const std::optional<gauge::NormsDay> day = gauge::ParseNormsDay(*issued);
            if (!day) throw UsageError("--issued \"" + *issued + "\" is not a day as ДД.ММ.ГГГГ");
            inputs.issued = *day;
        }

        const archive::ReadArchive archive(archive::DefaultArchiveFolder());
        // One listing serves both the read and the one it is compared with, so both numbers refer
        // to the same state of the archive.
        const archive::ArchiveListing listing = ListArchive(archive, err);
        archive::IssuedProtocol issued;
        archive::KeptRead kept = ChosenKeptRead(archive, listing, parsed.positional[1]);
        // Stricter than printing a kept read, which makes do with the files that arrived whole: a
        // protocol needs a complete exchange whose data are not in doubt.
        if (!kept.read.complete || gauge::DoubtOf(kept.read) != gauge::ReadDoubt::None) {
            err << kWho << "read " << parsed.positional[1] << " cannot vouch for its data ("
                << gauge::DoubtText(gauge::DoubtOf(kept.read)) << "): no protocol is issued of it\n";
            return 1;
        }
        issued.readName = ChosenReadName(archive, parsed.positional[1]);
        // `kept.read` is moved from here on, so the checks above come first and the code below
        // uses `inputs.read`.
        inputs.read = std::move(kept.read);
        if (const auto compare = parsed.Value("--compare")) {
            archive::KeptRead older = ChosenKeptRead(archive, listing, *compare);
            // Keys are compared and not the texts, so two spellings with the same key count as one
            // object.
            if (gauge::ObjectKey(older.read.header.description) != gauge::ObjectKey(inputs.read.header.description)) {
                throw UsageError("read " + *compare + " is of another object than read " + parsed.positional[1]);
            }
            // The difference runs from the older read to the newer. Half a day is refused, and so
            // is a read measured after this one, where the difference is negative.
            if (gauge::DaysBetween(gauge::MeasuredAt(older.read), gauge::MeasuredAt(inputs.read)) < 1.0) {
                throw UsageError("read " + *compare + " was not measured a day or more before read " + parsed.positional[1]);
            }
            issued.olderName = ChosenReadName(archive, *compare);
            inputs.older = std::move(older.read);
        }
        // Empty with --no-norms, and also when no norms are found for the object; neither stops
        // the protocol.
        const std::optional<gauge::ObjectNorms> norms = NormsFor(parsed, inputs.read.header.description, err);
        gauge::PutNormsInForce(inputs, norms);

        const archive::Registers registers = archive::RegisterStore(archive::DefaultRegistersFolder()).Load();
        // Registers that cannot be read do not stop the protocol by themselves, but an instrument
        // or specialist named by option must then still be found below.
        if (!registers.problem.empty()) err << kWho << "the registers could not be read: " << registers.problem << '\n';
        for (const std::string& file : registers.passedOver) err << kWho << "passed over " << file << ": not a whole register\n";
        inputs.laboratory = registers.laboratory;
        // Looked up by the device number in the read's header. A gauge that is not registered just
        // leaves the field unset, unlike the probe and the block, which the user names and which
        // must exist.
        if (const gauge::Instrument* gauge = registers.FindInstrument(gauge::InstrumentKind::Gauge, inputs.read.header.deviceNumber)) {
            inputs.gauge = *gauge;
        }
        const auto instrument = [&](std::string_view option, gauge::InstrumentKind kind, std::optional<gauge::Instrument>& into) {
            const auto serial = parsed.Value(option);
            if (!serial) return;
            const gauge::Instrument* found = registers.FindInstrument(kind, *serial);
            if (found == nullptr) {
                throw UsageError("no " + std::string(gauge::InstrumentKindWord(kind)) + " with the serial number \"" + *serial +
                                 "\" is registered (ork-cli instruments list)");
            }
            // The entry is copied, because `found` points to data reached through the local
            // `registers` while the inputs go on into the protocol.
            into = *found;
        };
        instrument("--probe", gauge::InstrumentKind::Probe, inputs.probe);
        instrument("--block", gauge::InstrumentKind::Block, inputs.block);
        // A name given by option must be registered, or the command stops. Without the option the
        // read's operator is tried, and an operator who is not registered leaves the specialist
        // unset without a word.
        if (const auto name = parsed.Value("--specialist")) {
            const gauge::Specialist* found = registers.FindSpecialist(*name);
            if (found == nullptr) throw UsageError("no specialist named \"" + *name + "\" is registered (ork-cli specialists list)");
            inputs.specialist = *found;
        } else if (const gauge::Specialist* found = registers.FindSpecialist(inputs.read.header.operatorName)) {
            inputs.specialist = *found;  // the read's operator, where registered
        }

        // `inputs` is moved from here on; the code below works on `issued.inputs`.
        issued.inputs = std::move(inputs);
        issued.issuedUtc = static_cast<std::int64_t>(std::time(nullptr));
        // The point of no return: on success the protocol has its number and is kept. The argument
        // checks and lookups stand before it so that their failures use up no number.
        const archive::IssueOutcome outcome = Protocols().Issue(issued);
        if (!outcome.failure.empty()) {
            err << kWho << "not issued: " << outcome.failure << '\n';
            return 1;
        }
        // The outcome's number is put back into the inputs so that the document shows it, also
        // when the user gave none.
        issued.inputs.number = outcome.number;
        // Lapses are said as warnings; they change neither the issue nor the exit status.
        SayLapses(issued.inputs, err, kWho);
        const int written = Put(output::MakeProtocol(WithDrawing(issued.inputs)), parsed, pdf, out, err, kWho);
        // A failed write does not take the protocol back. The message points to printing it again,
        // since running this command once more would ask the store to issue another.
        if (written != 0) {
            err << kWho << "protocol " << outcome.number << " is issued and kept: ork-cli protocols print \""
                << outcome.number << "\" --pdf FILE prints it again\n";
        }
        return written;
    } catch (const UsageError& e) {
        err << kWho << e.what() << '\n';
        return kBadArguments;
    } catch (const std::runtime_error& e) {
        err << kWho << e.what() << '\n';
        return 1;
    }
}

int RunProtocols(std::span<const std::string> args, std::ostream& out, std::ostream& err, const ProtocolPdf& pdf) {
    constexpr std::string_view kWho = "ork-cli protocols: ";
    try {
        const std::array<OptionSpec, 3> options{{{"--pdf", true}, {"--xlsx", true}, {"--text", false}}};
        const ParsedArguments parsed = ParseArguments(args, options);
        if (parsed.positional.empty()) throw UsageError("say what to do: list, show or print");
        const std::string& what = parsed.positional[0];
        const archive::ProtocolStore store = Protocols();
        if (what == "list") {
            if (parsed.positional.size() != 1) throw UsageError("list takes no argument");
            const archive::ProtocolListing listing = store.List();
            SayPassedOver(listing, err, kWho);
            for (const archive::IssuedProtocol& protocol : listing.protocols) {
                const gauge::ProtocolInputs& in = protocol.inputs;
                // Tab-separated columns: the number, the day of issue, the day of measurement and
                // the object's description.
                out << in.number << '\t' << gauge::NormsDayText(in.issued) << '\t'
                    << gauge::NormsDayText(gauge::MeasuredDay(in.read)) << '\t' << in.read.header.description << '\n';
            }
            return 0;
        }
        if (what != "show" && what != "print") throw UsageError("unknown protocols command " + what);
        if (parsed.positional.size() != 2) throw UsageError("name the protocol by its number");
        // A copy, because `show` is carried out as a print with --text added. That satisfies
        // CheckPdf without a destination from the user, and a --pdf given along with it is still
        // written.
        ParsedArguments asked = parsed;
        if (what == "show") asked.Set("--text", "");
        CheckPdf(asked, pdf);
        const archive::ProtocolListing listing = store.List();
        SayPassedOver(listing, err, kWho);
        // Numbers are matched by SameEntry, the store's listing is searched in order, and the
        // first match is taken.
        const auto found = std::ranges::find_if(listing.protocols, [&](const archive::IssuedProtocol& p) {
            return gauge::SameEntry(p.inputs.number, parsed.positional[1]);
        });
        if (found == listing.protocols.end()) {
            err << kWho << "no protocol numbered \"" << parsed.positional[1] << "\" was issued\n";
            return 1;
        }
        // The document is made from the inputs kept at issue, so norms or registers changed since
        // do not alter it. The drawing is the exception: its bytes are fetched from the norms
        // store now, by the kept name.
        return Put(output::MakeProtocol(WithDrawing(found->inputs)), asked, pdf, out, err, kWho);
    } catch (const UsageError& e) {
        err << kWho << e.what() << '\n';
        return kBadArguments;
    }
}

}  // namespace ork::cli
