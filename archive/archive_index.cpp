/*
 * Writes the archive's index and its names file as text and reads them back. Both go out as a
 * magic line, a folder line, a count of reads, one line for each entry and a closing checksum with
 * an end mark; TakeHeader undoes that frame and compares the checksum before it parses a number of
 * the header or an entry. The writers and the parsers agree by position alone, so a field added,
 * moved or dropped in AppendSummary must change ParseSummary, the field counts and the magic
 * together. A doubt about the bytes gives nothing instead of a partly filled index.
 */
#include "archive/archive_index.h"

#include <charconv>
#include <limits>

#include "archive/escaped_text.h"
#include "archive/read_archive.h"
#include "gauge/integer_text.h"
#include "gauge/number_format.h"

namespace ork::archive {

namespace {

// The first line carries the layout's number, so a file of another layout fails at the first
// comparison in TakeHeader instead of being read with its fields shifted.
constexpr std::string_view kMagic = "ork archive index 4\n";
constexpr std::string_view kNamesMagic = "ork archive names 2\n";
constexpr std::string_view kFolderField = "folder\t";
constexpr std::string_view kReadsField = "reads\t";
constexpr std::string_view kSumField = "sum\t";
constexpr std::string_view kEnd = "end\n";
constexpr std::size_t kSumDigits = 16;
// 4 fields shared with the other files (name, size, time, kind), 17 from AppendSummary and 1 for
// the correction's stamp.
constexpr std::size_t kReadFields = 22;
constexpr std::size_t kOtherFields = 4;

template <class Number>
bool Parse(std::string_view text, Number& value, Number least, Number most) {
    // from_chars stops at the first character that is no part of the number, so the end must be
    // the text's own: "12x" fails, as do an empty text and a number too large for the type. The
    // value may already be written when the range check fails, so callers drop what they were
    // filling on false.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && value >= least && value <= most;
}

void AppendNumber(std::string& out, std::int64_t value) {
    // The longest value, the least 64-bit number, takes 20 characters with its sign, so it fits.
    char digits[24];
    const auto [end, error] = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, error == std::errc() ? end : digits);
}

// "2026 12 13 10 00 05"
bool ParseTime(std::string_view text, gauge::LocalTime& time) {
    int* const parts[] = {&time.year, &time.month, &time.day, &time.hour, &time.minute, &time.second};
    constexpr int kLeast[] = {1, 1, 1, 0, 0, 0};
    // A second of 60 admits a leap second; the day is held to 31 whatever the month.
    constexpr int kMost[] = {9999, 12, 31, 23, 59, 60};
    for (std::size_t i = 0; i < 6; ++i) {
        // The last part takes all that is left, so a seventh number leaves a blank inside it and
        // fails in Parse.
        const std::size_t blank = i < 5 ? text.find(' ') : text.size();
        if (blank == std::string_view::npos || !Parse(text.substr(0, blank), *parts[i], kLeast[i], kMost[i])) return false;
        // After the last part blank + 1 lies one past the end, and remove_prefix must not be given
        // more than the view holds.
        text.remove_prefix(std::min(text.size(), blank + 1));
    }
    return true;
}

// The order written here is the order of f[0] to f[16] in ParseSummary. Each field brings its own
// leading tab, so the caller adds none before the first.
void AppendSummary(std::string& out, const ReadSummary& s) {
    const auto field = [&out](std::int64_t value) {
        out += '\t';
        AppendNumber(out, value);
    };
    field(s.utcSeconds);
    field(s.sequence);
    out += '\t';
    text::AppendDecimal(out, s.time.year);
    for (const int part : {s.time.month, s.time.day, s.time.hour, s.time.minute, s.time.second}) {
        out += ' ';
        text::AppendTwoDigits(out, part);
    }
    field(s.firstFile);
    field(s.lastFile);
    field(s.erase ? 1 : 0);
    field(s.complete ? 1 : 0);
    field(s.imageBytes);
    field(s.beforeBytes);
    field(s.afterBytes);
    out += '\t';
    // The counts of the range alone share one field: files 2 to 4 with 12 results, no valid block
    // and 7 results give "12,-1,7". Which file a count belongs to follows from firstFile, written
    // earlier on the line.
    for (int f = s.firstFile; f <= s.lastFile; ++f) {
        if (f != s.firstFile) out += ',';
        AppendNumber(out, s.results[static_cast<std::size_t>(f)]);
    }
    for (const std::string* text : {&s.header.description, &s.header.operatorName, &s.header.deviceNumber,
                                    &s.header.dateTime, &s.connection}) {
        out += '\t';
        AppendEscaped(out, *text);
    }
    field(static_cast<int>(s.correction));
}

// Reads 17 fields from `f` on without knowing where they end, so the caller must have checked the
// line's count first.
std::optional<ReadSummary> ParseSummary(const std::string_view* f) {
    ReadSummary s;
    // The checks run from left to right, and lastFile takes the firstFile just parsed as its least
    // value. After this the range is in order and within the results array, which the loop below
    // relies on for its indexes.
    if (!Parse<std::int64_t>(f[0], s.utcSeconds, 0, std::int64_t{1} << 40) || !Parse(f[1], s.sequence, 0, 999) ||
        !ParseTime(f[2], s.time) || !Parse(f[3], s.firstFile, 0, gauge::kMemoryFileCount - 1) ||
        !Parse(f[4], s.lastFile, s.firstFile, gauge::kMemoryFileCount - 1)) {
        return std::nullopt;
    }
    int erase = 0, complete = 0;
    constexpr std::uint32_t kMost = static_cast<std::uint32_t>(kMostReadFileBytes);
    if (!Parse(f[5], erase, 0, 1) || !Parse(f[6], complete, 0, 1) || !Parse(f[7], s.imageBytes, 0u, kMost) ||
        !Parse(f[8], s.beforeBytes, 0u, kMost) || !Parse(f[9], s.afterBytes, 0u, kMost)) {
        return std::nullopt;
    }
    s.erase = erase == 1;
    s.complete = complete == 1;
    // Files outside the range keep -1, the same mark SummaryOf gives them.
    s.results.fill(-1);
    std::string_view counts = f[10];
    for (int file = s.firstFile; file <= s.lastFile; ++file) {
        // The last file takes the rest of the field: one count too many leaves a comma in it and
        // fails as a number, one too few finds no comma for an earlier file.
        const std::size_t comma = file < s.lastFile ? counts.find(',') : counts.size();
        if (comma == std::string_view::npos ||
            !Parse<std::int16_t>(counts.substr(0, comma), s.results[static_cast<std::size_t>(file)], -1, 1000)) {
            return std::nullopt;
        }
        counts.remove_prefix(std::min(counts.size(), comma + 1));
    }
    std::string* const texts[] = {&s.header.description, &s.header.operatorName, &s.header.deviceNumber,
                                  &s.header.dateTime, &s.connection};
    for (std::size_t i = 0; i < std::size(texts); ++i) {
        auto text = Unescaped(f[11 + i]);
        if (!text) return std::nullopt;
        *texts[i] = std::move(*text);
    }
    int correction = 0;
    // The number is held to 0 to 2 before the cast, so no other value becomes a Correction.
    if (!Parse(f[16], correction, 0, 2)) return std::nullopt;
    s.correction = static_cast<Correction>(correction);
    return s;
}

}  // namespace

// A range of one file has that file's size; a wider one, even of two files, has the size of the
// answer with all files.
std::size_t ReadSummary::AnswerLength() const {
    return firstFile == lastFile ? gauge::kMemoryFileSize : gauge::kAllFilesSize;
}

// The first reason that holds wins: a read that broke off and also has bytes before its answer
// counts as BrokeOff.
gauge::ReadDoubt DoubtOf(const ReadSummary& summary) {
    return !summary.complete         ? gauge::ReadDoubt::BrokeOff
           : summary.beforeBytes > 0 ? gauge::ReadDoubt::AnsweredTwice
           : summary.afterBytes > 0  ? gauge::ReadDoubt::StrayBytes
                                     : gauge::ReadDoubt::None;
}

ReadSummary SummaryOf(const KeptRead& kept) {
    const gauge::ReadOut& read = kept.read;
    ReadSummary s;
    s.header = read.header;
    s.time = read.time;
    s.firstFile = read.firstFile;
    s.lastFile = read.lastFile;
    s.erase = read.erase;
    s.complete = read.complete;
    s.imageBytes = static_cast<std::uint32_t>(read.image.size());
    s.beforeBytes = static_cast<std::uint32_t>(read.before.size());
    s.afterBytes = static_cast<std::uint32_t>(read.after.size());
    s.results.fill(-1);
    // Only files that read.Files() gives get a count. One with no results gets 0, which stays
    // apart from the -1 of a file that is not there.
    for (const gauge::DecodedFile& file : read.Files()) {
        s.results[static_cast<std::size_t>(file.number)] = static_cast<std::int16_t>(file.results.size());
    }
    s.connection = kept.connection;
    s.utcSeconds = kept.utcSeconds;
    s.sequence = kept.sequence;
    s.correction = kept.correction;
    return s;
}

namespace {

void AppendHeader(std::string& out, const ArchiveIndex& index) {
    // An unknown look leaves nothing after the tab, and TakeHeader reads that as no look, not as
    // damage.
    out += kFolderField;
    if (const std::optional<FolderLook>& look = index.look) {
        const platform::FolderStamp& stamp = look->stamp;
        out += std::to_string(stamp.device) + ' ' + std::to_string(stamp.identity) + ' ';
        for (const std::int64_t time : {stamp.modified, stamp.changed}) {
            AppendNumber(out, time);
            out += ' ';
        }
        AppendNumber(out, look->began);
    }
    out += '\n';
    out += kReadsField;
    std::int64_t reads = 0;
    // The count lets NameInNames answer how many reads there are without going through the lines,
    // and tells DecodeIndex where the reads end.
    for (const IndexEntry& entry : index.entries) reads += entry.summary ? 1 : 0;
    AppendNumber(out, reads);
    out += '\n';
}

// FNV-1a over 64 bits: a check against a file changed or cut by hand or by a fault, not
// against a forger (who could as well write a read).
std::uint64_t Checksum(std::string_view bytes) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : bytes) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    return hash;
}

void AppendSumAndEnd(std::string& out) {
    static constexpr char kHex[] = "0123456789abcdef";
    // The sum is taken before its own line is added and covers all that stands so far, the magic
    // included; TakeHeader must hash exactly the same bytes.
    const std::uint64_t sum = Checksum(out);
    out += kSumField;
    // Highest digit first and with leading zeros: a sum of 0x1f gives fourteen zeros and "1f". The
    // fixed 16 digits let TakeHeader find the line by counting back from the end.
    for (int shift = 60; shift >= 0; shift -= 4) out += kHex[(sum >> shift) & 0xF];
    out += '\n';
    out += kEnd;
}

}  // namespace

std::string Sealed(std::string text) {
    AppendSumAndEnd(text);
    return text;
}

std::string EncodeNames(const ArchiveIndex& index) {
    std::string out(kNamesMagic);
    out.reserve(index.entries.size() * 30);
    AppendHeader(out, index);
    for (const IndexEntry& entry : index.entries) {
        // Files that are not whole reads are left out, so line n after the header is the nth read.
        if (!entry.summary) continue;
        AppendEscaped(out, entry.name);
        out += '\n';
    }
    AppendSumAndEnd(out);
    return out;
}

// The reads must stand before the other entries in index.entries: the order is written as it is,
// and DecodeIndex refuses a file where it is mixed.
std::string EncodeIndex(const ArchiveIndex& index) {
    std::string out(kMagic);
    out.reserve(index.entries.size() * 160);
    AppendHeader(out, index);
    for (const IndexEntry& entry : index.entries) {
        AppendEscaped(out, entry.name);
        out += '\t';
        AppendNumber(out, static_cast<std::int64_t>(entry.size));
        out += '\t';
        AppendNumber(out, entry.modified);
        out += entry.summary ? "\tread" : "\tother";
        if (entry.summary) {
            AppendSummary(out, *entry.summary);
            // The correction beside it as seen: "-" none, else its size and time of writing.
            out += '\t';
            if (entry.correction) {
                AppendNumber(out, static_cast<std::int64_t>(entry.correction->size));
                out += ' ';
                AppendNumber(out, entry.correction->modified);
            } else {
                out += '-';
            }
        }
        out += '\n';
    }
    AppendSumAndEnd(out);
    return out;
}

namespace {

// "device identity modified changed began"
std::optional<FolderLook> ParseLook(std::string_view text) {
    constexpr std::int64_t kLeast = std::numeric_limits<std::int64_t>::min();
    constexpr std::int64_t kMost = std::numeric_limits<std::int64_t>::max();
    std::string_view parts[5];
    for (std::size_t i = 0; i < 5; ++i) {
        // The fifth part takes the rest, so a sixth number is refused by Parse as text after a
        // number.
        const std::size_t blank = i < 4 ? text.find(' ') : text.size();
        if (blank == std::string_view::npos) return std::nullopt;
        parts[i] = text.substr(0, blank);
        text.remove_prefix(std::min(text.size(), blank + 1));
    }
    FolderLook look;
    platform::FolderStamp& stamp = look.stamp;
    constexpr std::uint64_t kMostId = std::numeric_limits<std::uint64_t>::max();
    if (!Parse<std::uint64_t>(parts[0], stamp.device, 0, kMostId) || !Parse<std::uint64_t>(parts[1], stamp.identity, 0, kMostId) ||
        !Parse(parts[2], stamp.modified, kLeast, kMost) || !Parse(parts[3], stamp.changed, kLeast, kMost) ||
        !Parse(parts[4], look.began, kLeast, kMost)) {
        return std::nullopt;
    }
    return look;
}

// The header: the magic, the folder's look and the count of reads; `bytes` is left at the
// first entry, without the checksum and the end mark. False when the checksum is not what
// the rest gives.
bool TakeHeader(std::string_view& bytes, std::string_view magic, std::optional<FolderLook>& look, std::size_t& reads) {
    if (!bytes.starts_with(magic) || !bytes.ends_with(kEnd)) return false;
    const std::size_t sumLine = kSumField.size() + kSumDigits + 1;
    // The magic and the end mark were matched separately; this length makes sure that they and the
    // sum's line do not overlap, so the subtractions below cannot wrap.
    if (bytes.size() < magic.size() + sumLine + kEnd.size()) return false;
    const std::string_view sum = bytes.substr(bytes.size() - kEnd.size() - sumLine, sumLine);
    std::uint64_t recorded = 0;
    const char* digits = sum.data() + kSumField.size();
    const auto [end, error] = std::from_chars(digits, digits + kSumDigits, recorded, 16);
    if (!sum.starts_with(kSumField) || sum.back() != '\n' || error != std::errc() || end != digits + kSumDigits) return false;
    bytes.remove_suffix(kEnd.size() + sumLine);
    // The end is cut off and the magic still in place here, which is the text AppendSumAndEnd
    // hashed. Taking the magic off first would make every sum differ.
    if (Checksum(bytes) != recorded) return false;
    bytes.remove_prefix(magic.size());
    const std::size_t folderEnd = bytes.find('\n');
    if (!bytes.starts_with(kFolderField) || folderEnd == std::string_view::npos) return false;
    // An empty text keeps the look unset, while one that is there but does not parse refuses the
    // file.
    if (const std::string_view text = bytes.substr(kFolderField.size(), folderEnd - kFolderField.size()); !text.empty()) {
        look = ParseLook(text);
        if (!look) return false;
    }
    bytes.remove_prefix(folderEnd + 1);
    const std::size_t readsEnd = bytes.find('\n');
    if (!bytes.starts_with(kReadsField) || readsEnd == std::string_view::npos ||
        !Parse<std::size_t>(bytes.substr(kReadsField.size(), readsEnd - kReadsField.size()), reads, 0, std::size_t{1} << 40)) {
        return false;
    }
    bytes.remove_prefix(readsEnd + 1);
    return true;
}

}  // namespace

std::optional<NumberedName> NameInNames(std::string_view bytes, std::size_t number) {
    NumberedName found;
    if (!TakeHeader(bytes, kNamesMagic, found.look, found.reads)) return std::nullopt;
    // A number out of range is no damage: the caller still gets the look and the count, with no
    // name.
    if (number < 1 || number > found.reads) return found;
    // Skips number - 1 lines; running out of them means that the header counted more names than
    // there are.
    for (std::size_t line = 1; line < number; ++line) {
        const std::size_t end = bytes.find('\n');
        if (end == std::string_view::npos) return std::nullopt;
        bytes.remove_prefix(end + 1);
    }
    const std::size_t end = bytes.find_first_of("\t\n");
    if (end == std::string_view::npos) return std::nullopt;
    found.name = Unescaped(bytes.substr(0, end));
    if (!found.name || found.name->empty()) return std::nullopt;
    return found;
}

std::optional<ArchiveIndex> DecodeIndex(std::string_view bytes) {
    ArchiveIndex index;
    std::size_t reads = 0;
    if (!TakeHeader(bytes, kMagic, index.look, reads)) return std::nullopt;
    std::vector<IndexEntry>& entries = index.entries;
    // One slot more than a read has, so that a line with too many fields is counted as 23 and
    // refused, and the loop still stays within the array.
    std::string_view fields[kReadFields + 1];
    while (!bytes.empty()) {
        const std::size_t end = bytes.find('\n');
        if (end == std::string_view::npos) return std::nullopt;
        std::string_view line = bytes.substr(0, end);
        bytes.remove_prefix(end + 1);
        std::size_t count = 0;
        while (count <= kReadFields) {
            const std::size_t tab = line.find('\t');
            fields[count++] = line.substr(0, tab);
            if (tab == std::string_view::npos) break;
            line.remove_prefix(tab + 1);
        }
        const bool read = count == kReadFields && fields[3] == "read";
        if (!read && !(count == kOtherFields && fields[3] == "other")) return std::nullopt;
        IndexEntry entry;
        auto name = Unescaped(fields[0]);
        if (!name || name->empty() ||
            !Parse<std::uint64_t>(fields[1], entry.size, 0, std::uint64_t{1} << 62) ||
            !Parse(fields[2], entry.modified, std::numeric_limits<std::int64_t>::min(),
                   std::numeric_limits<std::int64_t>::max())) {
            return std::nullopt;
        }
        entry.name = std::move(*name);
        if (read) {
            entry.summary = ParseSummary(fields + kOtherFields);
            if (!entry.summary) return std::nullopt;
            // The last field is "-" or the correction's size and time with a blank between them.
            if (const std::string_view stamp = fields[kReadFields - 1]; stamp != "-") {
                const std::size_t blank = stamp.find(' ');
                FileStamp seen;
                if (blank == std::string_view::npos ||
                    !Parse<std::uint64_t>(stamp.substr(0, blank), seen.size, 0, std::uint64_t{1} << 62) ||
                    !Parse(stamp.substr(blank + 1), seen.modified, std::numeric_limits<std::int64_t>::min(),
                           std::numeric_limits<std::int64_t>::max())) {
                    return std::nullopt;
                }
                entry.correction = seen;
            }
        }
        // The reads first, as many as the header says, then the other files.
        if (entry.summary.has_value() != (entries.size() < reads)) return std::nullopt;
        entries.push_back(std::move(entry));
    }
    // With 3 reads in the header and 2 on the lines, each line passes the check above; the
    // shortage shows only here.
    if (entries.size() < reads) return std::nullopt;
    return index;
}

}  // namespace ork::archive
