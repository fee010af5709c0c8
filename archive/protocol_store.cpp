/*
 * Writes an issued protocol with everything it was made from into one file, reads such files back,
 * and keeps them in a folder where a number is issued once. A file is a head of tab-separated text
 * lines closed by "end", then the raw bytes of the read and, when there is one, of the older read,
 * at the lengths the head states. Issuing holds the folder's lock while it reads the protocols
 * there, settles the number and writes the new file. Listing, finding and proposing a number take
 * no lock, so what they return can be out of date by the time a protocol is issued.
 */
#include "archive/protocol_store.h"

#include <algorithm>
#include <charconv>

#include "archive/escaped_text.h"
#include "archive/norms_store.h"
#include "archive/read_archive.h"
#include "archive/registers_store.h"
#include "platform/atomic_file.h"
#include "platform/own_files.h"
#include "platform/utf8_paths.h"

namespace ork::archive {

namespace {

// Compared whole when decoding: a file that opens with any other line is refused, so changing this
// text shuts out the files written with it.
constexpr std::string_view kFirstLine = "ork protocol 1";
constexpr std::string_view kPrefix = "protocol-";
constexpr std::string_view kSuffix = ".txt";
constexpr std::string_view kLockName = ".lock";

// Something must stand between prefix and suffix: "protocol-.txt" has 13 characters, exactly 9 +
// 4, and is not taken. Other names, the lock's among them, are neither decoded nor counted as
// passed over.
bool IsProtocolName(std::string_view name) {
    return name.starts_with(kPrefix) && name.ends_with(kSuffix) && name.size() > kPrefix.size() + kSuffix.size();
}

// A whole number that fills the text and is not negative: "12a" stops before the end and is
// refused, as are "-5", "+5" and an empty text. At most 15 characters keep the value below 10^15,
// so two sizes added together stay far from overflowing 64 bits.
std::optional<std::int64_t> WholeOf(std::string_view text) {
    std::int64_t value = 0;
    if (text.empty() || text.size() > 15) return std::nullopt;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 0) return std::nullopt;
    return value;
}

// The order here is the order HeaderOf reads. Each text is escaped by itself before the tabs are
// put between them, because the decoder splits a line on its tabs before it unescapes anything.
std::string HeaderFields(const gauge::HeaderTexts& header) {
    return Escaped(header.description) + "\t" + Escaped(header.operatorName) + "\t" + Escaped(header.deviceNumber) + "\t" +
           Escaped(header.dateTime);
}

// Takes five fields of which the first is only a placeholder (the caller passes the line's key),
// so the texts begin at index 1. One text that does not unescape refuses the whole header.
std::optional<gauge::HeaderTexts> HeaderOf(const std::vector<std::string_view>& fields) {
    if (fields.size() != 5) return std::nullopt;
    std::optional<std::string> description = Unescaped(fields[1]), operatorName = Unescaped(fields[2]),
                               device = Unescaped(fields[3]), date = Unescaped(fields[4]);
    if (!description || !operatorName || !device || !date) return std::nullopt;
    return gauge::HeaderTexts{std::move(*description), std::move(*operatorName), std::move(*device), std::move(*date)};
}

// A read as kept (its own bytes and texts), to stand in the protocol's file.
std::string ReadBytes(const gauge::ReadOut& read) {
    // Only the read itself is filled in; the other fields of KeptRead keep their defaults. The
    // header texts are also written in the file's head, and decoding takes them from there.
    KeptRead kept;
    kept.read = read;
    return EncodeRead(kept);
}

}  // namespace

// The reads are encoded before the head because the head states their lengths. With a read of 1200
// bytes and an older one of 900, the "read" and "older" lines carry 1200 and 900, and exactly 2100
// bytes follow "end" and its newline. Optional parts get no line at all when they are absent.
std::string EncodeIssuedProtocol(const IssuedProtocol& protocol) {
    const gauge::ProtocolInputs& in = protocol.inputs;
    const std::string read = ReadBytes(in.read);
    const std::string older = in.older ? ReadBytes(*in.older) : std::string();
    std::string text(kFirstLine);
    text += "\nnumber\t" + Escaped(in.number);
    text += "\nissued\t" + gauge::NormsDayText(in.issued) + "\t" + std::to_string(protocol.issuedUtc);
    // The length counts the raw bytes as they are appended, unescaped. With the four header texts
    // this makes seven fields, the count the decoder requires.
    text += "\nread\t" + Escaped(protocol.readName) + "\t" + std::to_string(read.size()) + "\t" + HeaderFields(in.read.header);
    if (in.older) {
        text += "\nolder\t" + Escaped(protocol.olderName) + "\t" + std::to_string(older.size()) + "\t" +
                HeaderFields(in.older->header);
    }
    // An object without a name has no norms to keep.
    if (!gauge::ObjectKey(in.norms.object).empty()) text += "\nnorms\t" + Escaped(EncodeNorms(in.norms));
    // The earlier read's scheme, kept as an object's scheme alone.
    if (in.olderScheme && !gauge::ObjectKey(in.norms.object).empty()) {
        gauge::ObjectNorms olderNorms{in.norms.object, {}, std::nullopt};
        // Exactly one version goes in; the decoder refuses an "older-scheme" line whose norms hold
        // none or several.
        olderNorms.schemes.push_back({*in.olderScheme});
        text += "\nolder-scheme\t" + Escaped(EncodeNorms(olderNorms));
    }
    // Written for every protocol, as the decoder refuses a head without it.
    text += "\nlaboratory\t" + Escaped(EncodeLaboratory(in.laboratory));
    // These lines are not escaped as a whole: the decoder hands everything after the key and its
    // tab, further tabs included, back to the matching parser.
    if (in.gauge) text += "\ngauge\t" + InstrumentLine(*in.gauge);
    if (in.probe) text += "\nprobe\t" + InstrumentLine(*in.probe);
    if (in.block) text += "\nblock\t" + InstrumentLine(*in.block);
    if (in.specialist) text += "\nspecialist\t" + SpecialistLine(*in.specialist);
    text += "\nend\n";
    // The read comes first: the decoder cuts it off by its length and takes what is left as the
    // older one.
    return text + read + older;
}

// Strict throughout: an unknown key, a repeated line, a wrong count of fields or a value that does
// not parse refuses the whole file rather than giving half a protocol. Between the first line and
// "end" the lines may come in any order. A new kind of line therefore has to be added here
// together with the encoder.
std::optional<IssuedProtocol> DecodeIssuedProtocol(std::string_view bytes) {
    if (bytes.size() > kMostProtocolFileBytes) return std::nullopt;
    IssuedProtocol protocol;
    gauge::ProtocolInputs& in = protocol.inputs;
    std::size_t at = 0;
    // A line counts only with its newline, so a head cut short gives nullopt and refuses the file.
    // Each call leaves `at` just past the newline, so after "end" it stands on the first byte of
    // the reads.
    const auto nextLine = [&]() -> std::optional<std::string_view> {
        const std::size_t end = bytes.find('\n', at);
        if (end == std::string_view::npos) return std::nullopt;
        const std::string_view line = bytes.substr(at, end - at);
        at = end + 1;
        return line;
    };
    // An empty file is refused here too, since a nullopt line equals no text.
    if (nextLine() != kFirstLine) return std::nullopt;
    bool numbered = false, issued = false, normed = false, lab = false, ended = false;
    // Besides the lengths, these tell whether a "read" or "older" line was already met, so that a
    // second one is refused.
    std::optional<std::int64_t> readSize, olderSize;
    std::optional<gauge::HeaderTexts> readHeader, olderHeader;
    while (!ended) {
        const std::optional<std::string_view> line = nextLine();
        if (!line) return std::nullopt;
        const std::vector<std::string_view> fields = TabFields(*line);
        const std::string_view key = fields[0];
        // What follows the key and its tab: nothing for a line of the key alone.
        const auto rest = [&] { return fields.size() > 1 ? line->substr(key.size() + 1) : std::string_view(); };
        if (key == "end" && fields.size() == 1) {
            ended = true;
        } else if (key == "number" && fields.size() == 2 && !numbered) {
            std::optional<std::string> number = Unescaped(fields[1]);
            // The same rule that Issue applies before writing, so a number that could not be
            // issued is not read back either.
            if (!number || !gauge::ProtocolNumberFault(*number).empty()) return std::nullopt;
            in.number = std::move(*number);
            numbered = true;
        } else if (key == "issued" && fields.size() == 3 && !issued) {
            const std::optional<gauge::NormsDay> day = gauge::ParseNormsDay(fields[1]);
            const std::optional<std::int64_t> utc = WholeOf(fields[2]);
            if (!day || !utc) return std::nullopt;
            in.issued = *day;
            protocol.issuedUtc = *utc;
            issued = true;
        } else if ((key == "read" || key == "older") && fields.size() == 7) {
            std::optional<std::int64_t>& size = key == "read" ? readSize : olderSize;
            std::optional<std::string> name = Unescaped(fields[1]);
            if (size || !name) return std::nullopt;
            size = WholeOf(fields[2]);
            std::optional<gauge::HeaderTexts> header =
                HeaderOf({fields[0], fields[3], fields[4], fields[5], fields[6]});
            if (!size || !header) return std::nullopt;
            (key == "read" ? readHeader : olderHeader) = std::move(header);
            (key == "read" ? protocol.readName : protocol.olderName) = std::move(*name);
        } else if (key == "norms" && fields.size() == 2 && !normed) {
            const std::optional<std::string> text = Unescaped(fields[1]);
            std::optional<gauge::ObjectNorms> norms = text ? DecodeNorms(*text) : std::nullopt;
            if (!norms) return std::nullopt;
            in.norms = std::move(*norms);
            normed = true;
        } else if (key == "older-scheme" && fields.size() == 2 && !in.olderScheme) {
            const std::optional<std::string> text = Unescaped(fields[1]);
            const std::optional<gauge::ObjectNorms> older = text ? DecodeNorms(*text) : std::nullopt;
            if (!older || older->schemes.size() != 1 || !older->Scheme()) return std::nullopt;
            in.olderScheme = *older->Scheme();
        } else if (key == "laboratory" && fields.size() == 2 && !lab) {
            const std::optional<std::string> text = Unescaped(fields[1]);
            std::optional<gauge::Laboratory> laboratory = text ? DecodeLaboratory(*text) : std::nullopt;
            if (!laboratory) return std::nullopt;
            in.laboratory = std::move(*laboratory);
            lab = true;
        } else if (key == "gauge" || key == "probe" || key == "block") {
            // One branch serves three keys; an instrument already in its slot means a repeated
            // line.
            std::optional<gauge::Instrument>& slot = key == "gauge" ? in.gauge : key == "probe" ? in.probe : in.block;
            if (slot) return std::nullopt;
            slot = InstrumentOfLine(rest());
            if (!slot) return std::nullopt;
        } else if (key == "specialist" && !in.specialist) {
            in.specialist = SpecialistOfLine(rest());
            if (!in.specialist) return std::nullopt;
        } else {
            return std::nullopt;
        }
    }
    // The number, the issue day, the laboratory and the read are required; norms, older read,
    // older scheme, instruments and specialist may be missing and keep their defaults.
    if (!numbered || !issued || !lab || !readSize) return std::nullopt;
    const std::size_t expected = static_cast<std::size_t>(*readSize) + static_cast<std::size_t>(olderSize.value_or(0));
    // Exact, not merely enough: with lengths 1200 and 900, a file with 2099 or 2101 bytes after
    // the head is refused. The cuts below rely on this, the older read simply taking all that is
    // left.
    if (bytes.size() - at != expected) return std::nullopt;
    std::optional<KeptRead> read = DecodeRead(bytes.substr(at, static_cast<std::size_t>(*readSize)));
    if (!read) return std::nullopt;
    in.read = std::move(read->read);
    // The head's texts replace whatever header the decoded bytes gave. readHeader holds a value
    // here because the branch that sets readSize either sets both or refuses the file.
    in.read.header = std::move(*readHeader);
    if (olderSize) {
        std::optional<KeptRead> older = DecodeRead(bytes.substr(at + static_cast<std::size_t>(*readSize)));
        if (!older) return std::nullopt;
        in.older = std::move(older->read);
        in.older->header = std::move(*olderHeader);
    }
    return protocol;
}

namespace {

// What one pass over the folder found. The names include foreign files and those passed over,
// because Issue must avoid them all when it names a new file.
struct Looked {
    std::vector<IssuedProtocol> protocols;
    std::vector<std::string> passedOver;
    std::vector<std::string> names;  // every name in the folder
};

// A file that cannot be read or decoded is put among those passed over and does not stop the rest.
// Trouble in listing the folder comes back only through `problem`, so callers have to look at it.
Looked LookThrough(const platform::OwnFolder& folder, std::string& problem) {
    Looked looked;
    looked.names = folder.Names(problem);
    std::vector<std::string> names = looked.names;
    // Names sort as text, so "protocol-10.txt" comes before "protocol-2.txt". The stable sort by
    // issue time below keeps that order for protocols issued at the same time, which makes the
    // listing repeatable.
    std::ranges::sort(names);
    for (const std::string& name : names) {
        if (!IsProtocolName(name)) continue;
        const platform::FileRead file = folder.Read(name, kMostProtocolFileBytes);
        std::optional<IssuedProtocol> protocol = file.bytes ? DecodeIssuedProtocol(*file.bytes) : std::nullopt;
        if (protocol) {
            looked.protocols.push_back(std::move(*protocol));
        } else {
            looked.passedOver.push_back(folder.PathOf(name));
        }
    }
    std::ranges::stable_sort(looked.protocols, {}, &IssuedProtocol::issuedUtc);
    return looked;
}

// Compares with SameEntry, as Find does, so a number counts as issued exactly when Find would
// match it.
bool Issued(const std::vector<IssuedProtocol>& protocols, std::string_view number) {
    return std::ranges::any_of(protocols, [&](const IssuedProtocol& p) { return gauge::SameEntry(p.inputs.number, number); });
}

std::vector<std::string> NumbersOf(const std::vector<IssuedProtocol>& protocols) {
    std::vector<std::string> numbers;
    for (const IssuedProtocol& protocol : protocols) numbers.push_back(protocol.inputs.number);
    return numbers;
}

}  // namespace

ProtocolListing ProtocolStore::List() const {
    ProtocolListing listing;
    if (folder_.empty()) return listing;
    bool missing = false;
    const std::optional<platform::OwnFolder> folder =
        platform::OwnFolder::Open(platform::Utf8FromPath(folder_), false, listing.problem, &missing);
    if (!folder) {
        // A missing folder is no trouble, there are just no protocols in it: the listing stays
        // empty without a problem. Any other failure to open keeps its text.
        if (missing) listing.problem.clear();
        return listing;
    }
    Looked looked = LookThrough(*folder, listing.problem);
    listing.protocols = std::move(looked.protocols);
    listing.passedOver = std::move(looked.passedOver);
    return listing;
}

// Reads the whole folder and gives the earliest issued match. The listing's problem is dropped, so
// nullopt can also mean that the folder could not be read.
std::optional<IssuedProtocol> ProtocolStore::Find(std::string_view number) const {
    ProtocolListing listing = List();
    for (IssuedProtocol& protocol : listing.protocols) {
        if (gauge::SameEntry(protocol.inputs.number, number)) return std::move(protocol);
    }
    return std::nullopt;
}

// Only a proposal: no lock is held, and another issuer may take the number first. Issue checks it
// again under the lock.
std::string ProtocolStore::NextNumber(int year) const {
    return gauge::NextProtocolNumber(NumbersOf(List().protocols), year);
}

// Takes the protocol by value because it may fill in the number. Every refusal returns with
// `failure` set and the outcome's number left as it was; the number is handed out only after the
// file is written.
IssueOutcome ProtocolStore::Issue(IssuedProtocol protocol, bool operatorWords) const {
    IssueOutcome outcome;
    if (folder_.empty()) {
        outcome.failure = operatorWords ? "нет домашней папки, где хранить протоколы" : "there is no home folder to keep protocols in";
        return outcome;
    }
    const std::string path = platform::Utf8FromPath(folder_);
    std::string why;
    const std::optional<platform::OwnFolder> folder = platform::OwnFolder::Open(path, true, why);
    if (!folder) {
        outcome.failure = operatorWords ? "не удалось открыть папку протоколов " + path + " (" + why + ")" : why;
        return outcome;
    }
    // The numbers issued are looked at and the new one kept by one issuer at a time.
    const std::optional<platform::OwnFolder::Lock> lock = folder->Take(kLockName, why);
    if (!lock) {
        outcome.failure = operatorWords ? "не удалось занять папку протоколов " + path + " (" + why + ")" : why;
        return outcome;
    }
    const Looked looked = LookThrough(*folder, why);
    // If the folder could not be listed, there is no telling which numbers are taken, so nothing
    // is issued. An empty `why` is the only sign of success, which relies on opening and locking
    // leaving it empty when they succeed.
    if (!why.empty()) {
        outcome.failure = operatorWords ? "не удалось прочитать папку протоколов " + path + " (" + why + ")" : why;
        return outcome;
    }
    // A reference into the protocol, so a number chosen here is also the one encoded into the
    // file.
    std::string& number = protocol.inputs.number;
    if (number.empty()) number = gauge::NextProtocolNumber(NumbersOf(looked.protocols), protocol.inputs.issued.year);
    if (const std::string fault = gauge::ProtocolNumberFault(number); !fault.empty()) {
        outcome.failure = operatorWords ? fault : "the protocol's number is blank, longer than 40 characters or not one line";
        return outcome;
    }
    if (Issued(looked.protocols, number)) {
        outcome.failure = operatorWords ? "протокол № " + number + " уже выдан: номер не может повториться"
                                        : "protocol " + number + " was issued already: a number is issued once";
        return outcome;
    }
    // A name of its own, never one in use (a file passed over keeps its name too).
    std::string name;
    // Starts past the count of names and steps over those in use: with 5 names it tries
    // "protocol-6.txt", then 7 if that exists. The count in the file's name has nothing to do with
    // the protocol's number.
    for (std::size_t n = looked.names.size() + 1;; ++n) {
        name = std::string(kPrefix) + std::to_string(n) + std::string(kSuffix);
        if (std::ranges::find(looked.names, name) == looked.names.end()) break;
    }
    if (const platform::WriteResult written = folder->Write(name, EncodeIssuedProtocol(protocol)); !written.ok()) {
        outcome.failure = operatorWords ? platform::OperatorText(written) : written.message;
        return outcome;
    }
    outcome.number = number;
    return outcome;
}

std::filesystem::path DefaultProtocolsFolder() {
    const std::filesystem::path data = DefaultArchiveFolder();
    // An empty data folder stays empty, which List and Issue take as having no place to keep
    // protocols. Appending to it would give the relative path "protocols", under whatever
    // directory the program runs in.
    return data.empty() ? data : data / "protocols";
}

}  // namespace ork::archive
