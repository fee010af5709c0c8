#include "archive/read_archive.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstdlib>
#include <ctime>
#include <map>
#include <system_error>
#include <thread>
#include <tuple>
#include <unordered_map>

#include "gauge/integer_text.h"
#include "gauge/number_format.h"
#include "platform/atomic_file.h"
#include "platform/folder_listing.h"
#include "platform/own_files.h"
#include "platform/system_error.h"
#include "platform/utf8_paths.h"

namespace ork::archive {

namespace {

constexpr std::string_view kMagic = "ork read 1\n";
constexpr std::string_view kEnd = "\nend\n";
constexpr std::string_view kExtension = ".orkread";
constexpr int kMostReadsASecond = 999;
// Taken while a correction is read, changed and written, so that two made side by side both
// count; a dot name, which no listing takes for a read.
constexpr std::string_view kCorrectionLock = ".orkfix.lock";

// A text on one line: backslashes and line breaks escaped.
std::string Escaped(std::string_view text) {
    std::string out;
    for (const char c : text) {
        if (c == '\\') out += "\\\\";
        else if (c == '\n') out += "\\n";
        else if (c == '\r') out += "\\r";
        else out += c;
    }
    return out;
}

std::string Unescaped(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size()) {
            const char next = text[++i];
            out += next == 'n' ? '\n' : next == 'r' ? '\r' : next;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string TimeText(const gauge::LocalTime& t) {
    std::string text;
    text::AppendDecimal(text, t.year);
    for (const int part : {t.month, t.day, t.hour, t.minute, t.second}) {
        text += ' ';
        text::AppendTwoDigits(text, part);
    }
    return text;
}

template <class Number>
std::optional<Number> ParseNumber(std::string_view text, Number least, Number most) {
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < least || value > most) return std::nullopt;
    return value;
}

// "2026 12 13 10 00 05", each part within its range.
std::optional<gauge::LocalTime> ParseTime(std::string_view text) {
    constexpr int kLeast[6] = {1, 1, 1, 0, 0, 0};
    constexpr int kMost[6] = {9999, 12, 31, 23, 59, 60};
    int parts[6] = {};
    for (int i = 0; i < 6; ++i) {
        const std::size_t blank = i < 5 ? text.find(' ') : text.size();
        if (blank == std::string_view::npos) return std::nullopt;
        const auto part = ParseNumber<int>(text.substr(0, blank), kLeast[i], kMost[i]);
        if (!part) return std::nullopt;
        parts[i] = *part;
        text.remove_prefix(std::min(text.size(), blank + 1));
    }
    return gauge::LocalTime{parts[0], parts[1], parts[2], parts[3], parts[4], parts[5]};
}

// The UTC seconds of a read kept before the archive recorded them: its local time taken as
// this computer's local time now.
std::int64_t EstimatedUtc(const gauge::LocalTime& t) {
    std::tm local{};
    local.tm_year = t.year - 1900;
    local.tm_mon = t.month - 1;
    local.tm_mday = t.day;
    local.tm_hour = t.hour;
    local.tm_min = t.minute;
    local.tm_sec = t.second;
    local.tm_isdst = -1;
    return std::max<std::int64_t>(0, static_cast<std::int64_t>(std::mktime(&local)));  // before 1970: first
}

// "20261213-100005Z-001.orkread": the UTC time it was kept and its sequence in that second.
std::string FileName(std::int64_t utcSeconds, int sequence) {
    const std::time_t time = static_cast<std::time_t>(utcSeconds);
    std::tm utc{};
#ifdef _WIN32
    gmtime_s(&utc, &time);
#else
    gmtime_r(&time, &utc);
#endif
    std::string name;
    text::AppendDecimal(name, utc.tm_year + 1900);
    text::AppendTwoDigits(name, utc.tm_mon + 1);
    text::AppendTwoDigits(name, utc.tm_mday);
    name += '-';
    text::AppendTwoDigits(name, utc.tm_hour);
    text::AppendTwoDigits(name, utc.tm_min);
    text::AppendTwoDigits(name, utc.tm_sec);
    name += "Z-";
    name += sequence < 10 ? "00" : sequence < 100 ? "0" : "";
    name += std::to_string(sequence);
    return name + std::string(kExtension);
}

// Whether a name is one that the keep gives: "20261213-124358Z-001.orkread", whose text
// orders as the moments of keeping do.
bool IsKeepName(std::string_view name) {
    constexpr std::string_view kShape = "00000000-000000Z-000";
    if (name.size() != kShape.size() + kExtension.size() || !name.ends_with(kExtension)) return false;
    for (std::size_t i = 0; i < kShape.size(); ++i) {
        const bool digit = name[i] >= '0' && name[i] <= '9';
        if (kShape[i] == '0' ? !digit : name[i] != kShape[i]) return false;
    }
    return true;
}

// Whether `name` names a file directly within the folder, not starting with a dot.
bool PlainName(std::string_view name) {
    return !name.empty() && !name.starts_with(".") && name.find_first_of("/\\:") == std::string_view::npos;
}

}  // namespace

KeptRead KeptRead::AsKept() const {
    KeptRead kept = *this;
    if (asKept) kept.read.header = *asKept;
    kept.asKept.reset();
    kept.correction = Correction::None;
    return kept;
}

std::string EncodeRead(const KeptRead& kept) {
    const gauge::ReadOut& read = kept.read;
    const gauge::HeaderTexts& header = kept.asKept ? *kept.asKept : read.header;  // never a correction's texts
    std::string text(kMagic);
    const auto line = [&text](std::string_view key, std::string_view value) {
        text.append(key).append("=").append(Escaped(value)).append("\n");
    };
    line("time", TimeText(read.time));
    line("utc", std::to_string(kept.utcSeconds));
    line("sequence", std::to_string(kept.sequence));
    line("first", std::to_string(read.firstFile));
    line("last", std::to_string(read.lastFile));
    line("erase", read.erase ? "1" : "0");
    line("connection", kept.connection);
    line("description", header.description);
    line("operator", header.operatorName);
    line("device", header.deviceNumber);
    line("date", header.dateTime);
    line("bytes", std::to_string(read.image.size()));
    // What else the gauge sent, around the answer; an exchange that broke.
    if (!read.before.empty()) line("before", std::to_string(read.before.size()));
    if (!read.after.empty()) line("after", std::to_string(read.after.size()));
    if (!read.complete) line("complete", "0");
    text += '\n';
    for (const auto* part : {&read.before, &read.image, &read.after}) {
        text.append(reinterpret_cast<const char*>(part->data()), part->size());
    }
    text += kEnd;
    return text;
}

std::optional<KeptRead> DecodeRead(std::string_view bytes) {
    if (!bytes.starts_with(kMagic) || !bytes.ends_with(kEnd)) return std::nullopt;
    const std::size_t headerEnd = bytes.find("\n\n");
    if (headerEnd == std::string_view::npos) return std::nullopt;
    std::map<std::string, std::string, std::less<>> fields;
    for (std::size_t at = kMagic.size(); at <= headerEnd;) {
        const std::size_t end = bytes.find('\n', at);
        const std::string_view entry = bytes.substr(at, end - at);
        const std::size_t equals = entry.find('=');
        if (equals == std::string_view::npos) return std::nullopt;
        fields[std::string(entry.substr(0, equals))] = Unescaped(entry.substr(equals + 1));
        at = end + 1;
    }
    const auto field = [&fields](std::string_view key) -> std::optional<std::string> {
        const auto found = fields.find(key);
        if (found == fields.end()) return std::nullopt;
        return found->second;
    };
    // A count or number; `fallback` when the field is absent (files of earlier versions).
    const auto number = [&field](std::string_view key, int least, int most,
                                 std::optional<int> fallback = std::nullopt) -> std::optional<int> {
        const auto value = field(key);
        return value ? ParseNumber<int>(*value, least, most) : fallback;
    };
    constexpr int kMostBytes = static_cast<int>(kMostReadFileBytes);
    const auto size = number("bytes", 0, kMostBytes);
    const auto sizeBefore = number("before", 0, kMostBytes, 0);
    const auto sizeAfter = number("after", 0, kMostBytes, 0);
    const auto first = number("first", 0, gauge::kMemoryFileCount - 1);
    const auto last = number("last", 0, gauge::kMemoryFileCount - 1);
    const auto sequence = number("sequence", 0, kMostReadsASecond, 0);
    const auto time = field("time") ? ParseTime(*field("time")) : std::nullopt;
    const auto erase = field("erase");
    const auto complete = field("complete").value_or("1");
    if (!size || !sizeBefore || !sizeAfter || !first || !last || !sequence || !time) return std::nullopt;
    if ((erase != "0" && erase != "1") || (complete != "0" && complete != "1")) return std::nullopt;
    std::optional<std::int64_t> utc = time ? std::optional(EstimatedUtc(*time)) : std::nullopt;
    if (const auto recorded = field("utc")) utc = ParseNumber<std::int64_t>(*recorded, 0, std::int64_t{1} << 40);
    if (!utc) return std::nullopt;

    const auto imageSize = static_cast<std::size_t>(*size);
    const auto beforeSize = static_cast<std::size_t>(*sizeBefore);
    const auto afterSize = static_cast<std::size_t>(*sizeAfter);
    const std::size_t bodyAt = headerEnd + 2;
    if (bodyAt + beforeSize + imageSize + afterSize + kEnd.size() != bytes.size()) return std::nullopt;
    // All ten files, or one file; an answer of its whole length unless the exchange broke.
    const bool allFiles = *first != *last;
    if (allFiles && (*first != 0 || *last != gauge::kMemoryFileCount - 1)) return std::nullopt;
    const std::size_t answerLength = allFiles ? gauge::kAllFilesSize : gauge::kMemoryFileSize;
    if (complete == "1" ? imageSize != answerLength : imageSize > answerLength) return std::nullopt;

    KeptRead kept;
    gauge::ReadOut& read = kept.read;
    const auto part = [&bytes](std::size_t at, std::size_t length) {
        const std::string_view piece = bytes.substr(at, length);
        return std::vector<std::uint8_t>(piece.begin(), piece.end());
    };
    read.before = part(bodyAt, beforeSize);
    read.image = part(bodyAt + beforeSize, imageSize);
    read.after = part(bodyAt + beforeSize + imageSize, afterSize);
    read.complete = complete == "1";
    read.firstFile = *first;
    read.lastFile = *last;
    read.erase = erase == "1";
    read.time = *time;
    read.header = {field("description").value_or(""), field("operator").value_or(""), field("device").value_or(""),
                   field("date").value_or("")};
    kept.connection = field("connection").value_or("");
    kept.utcSeconds = *utc;
    kept.sequence = *sequence;
    return kept;
}

std::optional<std::string> ReadArchive::Keep(KeptRead kept, Wording wording) const {
    const bool operatorWords = wording == Wording::Operator;
    if (folder_.empty()) return operatorWords ? "нет домашней папки, где хранить чтения" : "there is no home folder to keep reads in";
    const std::string folder = platform::Utf8FromPath(folder_);
    if (const auto why = platform::MakePrivateFolder(folder)) {
        return operatorWords ? "не удалось создать папку архива " + folder + " (" + *why + ")" : *why;
    }
    kept.utcSeconds = static_cast<std::int64_t>(std::time(nullptr));
    // A name that is taken (a read kept at the same moment by another program, or anything
    // else under that name) is never written over: the next sequence is tried.
    for (int sequence = 1; sequence <= kMostReadsASecond; ++sequence) {
        kept.sequence = sequence;
        const platform::WriteResult written =
            platform::CreateNewFile(platform::Utf8FromPath(folder_ / FileName(kept.utcSeconds, sequence)), EncodeRead(kept));
        if (written.ok()) return std::nullopt;
        if (!written.taken) return operatorWords ? platform::OperatorText(written) : written.message;
    }
    return operatorWords ? "слишком много чтений за одну секунду" : "too many reads within one second";
}

namespace {

// An index is taken as it is when nothing can have changed unseen since its look at the
// folder: the same folder, with the same times, on a file system whose folder times change
// with its names, and the look begun more than a tick after the folder's last change (within
// a coarse clock's tick, FAT's two seconds, a later change leaves the times as they were).
bool Trusted(const std::optional<FolderLook>& seen, const std::optional<platform::FolderStamp>& now) {
    constexpr std::int64_t kTick = 2 * platform::kTicksASecond;
    return seen && now && now->timesTrusted && seen->stamp.SameAs(*now) && seen->began - now->changed > kTick;
}

}  // namespace

ReadArchive::Numbered ReadArchive::NameOf(std::size_t number) const {
    // From the names beside a trusted index, the one line alone; else from the whole listing.
    const std::string folder = platform::Utf8FromPath(folder_);
    const std::optional<platform::FolderStamp> stamp = watch_->Stamp(folder);
    std::string why;
    const std::optional<platform::OwnFolder> cache =
        platform::OwnFolder::Open(platform::Utf8FromPath(folder_ / std::string(kIndexFolder)), false, why);
    constexpr std::size_t kMostNamesBytes = std::size_t{1} << 28;
    const platform::FileRead namesFile = cache ? cache->Read(kNamesName, kMostNamesBytes) : platform::FileRead{};
    if (namesFile.bytes) {
        const std::optional<NumberedName> found = NameInNames(*namesFile.bytes, number);
        if (found && Trusted(found->look, stamp)) return {found->reads, found->name, {}};
    }
    ArchiveListing listing = List();
    Numbered numbered{listing.names.size(), std::nullopt, std::move(listing.problem)};
    if (number >= 1 && number <= listing.names.size()) numbered.name = std::move(listing.names[number - 1]);
    return numbered;
}

std::vector<IndexEntry> ReadArchive::LookAtTheFolder(const std::string& folder, std::vector<IndexEntry> known,
                                                     std::string& problem, bool& asKnown) const {
    platform::FolderListing found = platform::ListFolder(folder);
    problem = std::move(found.problem);
    // The corrections beside the reads, by the read each belongs to: a read is known as it is
    // only when its correction is too.
    std::unordered_map<std::string, FileStamp> corrections;
    for (const platform::FolderEntry& entry : found.entries) {
        if (entry.name.starts_with(".")) continue;
        if (std::optional<std::string> read = CorrectedReadName(entry.name)) {
            corrections.emplace(std::move(*read), FileStamp{entry.size, entry.modified});
        }
    }
    std::erase_if(found.entries, [](const platform::FolderEntry& entry) {
        return !entry.name.ends_with(kExtension) || entry.name.starts_with(".");
    });
    std::unordered_map<std::string_view, IndexEntry*> byName;
    byName.reserve(known.size());
    for (IndexEntry& entry : known) byName.emplace(entry.name, &entry);

    std::vector<IndexEntry> entries(found.entries.size());
    std::vector<std::size_t> toRead;
    std::size_t stillKnown = 0;
    for (std::size_t i = 0; i < found.entries.size(); ++i) {
        platform::FolderEntry& file = found.entries[i];
        const auto was = byName.find(file.name);
        const auto correction = corrections.find(file.name);
        const std::optional<FileStamp> correctionNow =
            correction == corrections.end() ? std::nullopt : std::optional(correction->second);
        // Known as it is now: the same size and time of writing, and a read only while it is a
        // regular file, with its correction as it was.
        if (was != byName.end() && was->second->size == file.size && was->second->modified == file.modified &&
            (file.regular || !was->second->summary) && (!was->second->summary || was->second->correction == correctionNow)) {
            entries[i] = std::move(*was->second);
            ++stillKnown;
            continue;
        }
        entries[i] = {std::move(file.name), file.size, file.modified, std::nullopt, correctionNow};
        if (file.regular) toRead.push_back(i);
    }

    // Reading and decoding the files the index does not know (all of them, the first time) is
    // most of the time a listing then takes: the processors share it.
    asKnown = stillKnown == known.size() && toRead.empty() && stillKnown == found.entries.size();
    std::atomic<std::size_t> next{0};
    const auto load = [&] {
        for (std::size_t k; (k = next.fetch_add(1)) < toRead.size();) {
            IndexEntry& entry = entries[toRead[k]];
            if (const std::optional<KeptRead> kept = Load(entry.name)) entry.summary = SummaryOf(*kept);
        }
    };
    constexpr std::size_t kFilesWorthAThread = 256;
    const std::size_t helpers = std::min<std::size_t>(std::max(1u, std::thread::hardware_concurrency()) - 1,
                                                      toRead.size() / kFilesWorthAThread);
    std::vector<std::jthread> threads;
    for (std::size_t i = 0; i < std::min<std::size_t>(helpers, 7); ++i) threads.emplace_back(load);
    load();
    return entries;
}

ArchiveListing ReadArchive::List() const {
    ArchiveListing listing;
    if (folder_.empty()) {
        listing.problem = "there is no home folder to keep reads in";
        return listing;
    }
    std::error_code error;
    const auto status = std::filesystem::status(folder_, error);
    if (status.type() == std::filesystem::file_type::not_found) {
        listing.missing = true;
        return listing;
    }
    if (status.type() != std::filesystem::file_type::directory) {
        listing.problem = platform::Utf8FromPath(folder_) + " is not a folder";
        return listing;
    }
    const std::string folder = platform::Utf8FromPath(folder_);
    // The index's folder, only when it is one of ours: a link or another user's folder
    // planted under its name is passed over (and said), and the reads are looked at one by one.
    const std::string cachePath = platform::Utf8FromPath(folder_ / std::string(kIndexFolder));
    std::string cacheWhy;
    bool cacheMissing = false;
    std::optional<platform::OwnFolder> cache = platform::OwnFolder::Open(cachePath, false, cacheWhy, &cacheMissing);
    if (!cache && !cacheMissing) listing.indexPassedOver = cacheWhy;
    // The folder's stamp is taken before its files are looked at: a read kept meanwhile
    // changes it again (or, within the clock's tick, is caught by the time the look began),
    // and the next listing looks anew.
    const std::int64_t lookBegan = watch_->Now();
    const std::optional<platform::FolderStamp> stamp = watch_->Stamp(folder);
    constexpr std::size_t kMostIndexBytes = std::size_t{1} << 30;
    const platform::FileRead indexFile = cache ? cache->Read(kIndexName, kMostIndexBytes) : platform::FileRead{};
    std::optional<ArchiveIndex> index = indexFile.bytes ? DecodeIndex(*indexFile.bytes) : std::nullopt;

    const bool trusted = index && Trusted(index->look, stamp);
    std::vector<IndexEntry> entries;
    bool asKnown = false;
    if (trusted) {
        entries = std::move(index->entries);
    } else {
        entries = LookAtTheFolder(folder, index ? std::move(index->entries) : std::vector<IndexEntry>{}, listing.problem,
                                  asKnown);
        watch_->AfterLooking();
    }
    // Where the folder's times can never be trusted, an index that knew every file as it is
    // stays as it was: writing it anew would make it no more trusted.
    const bool rewrite = !trusted && !(asKnown && stamp && !stamp->timesTrusted);
    listing.fromIndex = trusted;

    // The reads in the order they were kept, whatever the clock's zone did meanwhile; then
    // the files that are not whole reads.
    std::vector<std::size_t> order;
    order.reserve(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].summary) order.push_back(i);
    }
    std::sort(order.begin(), order.end(), [&entries](std::size_t a, std::size_t b) {
        const ReadSummary& x = *entries[a].summary;
        const ReadSummary& y = *entries[b].summary;
        return std::tie(x.utcSeconds, x.sequence, entries[a].name) < std::tie(y.utcSeconds, y.sequence, entries[b].name);
    });
    ArchiveIndex ordered;
    if (stamp) ordered.look = FolderLook{*stamp, lookBegan};
    ordered.entries.reserve(entries.size());
    for (const std::size_t i : order) ordered.entries.push_back(std::move(entries[i]));
    for (IndexEntry& entry : entries) {
        if (!entry.summary) ordered.entries.push_back(std::move(entry));
    }
    listing.passedOver = ordered.entries.size() - order.size();
    for (std::size_t i = 0; i < order.size(); ++i) {
        listing.correctionsPassedOver += ordered.entries[i].summary->correction == Correction::PassedOver ? 1u : 0u;
    }
    // A cache: when it cannot be written, the next listing looks at the folder again.
    if (rewrite && listing.problem.empty() && !ordered.entries.empty()) {
        if (!cache && cacheMissing) cache = platform::OwnFolder::Open(cachePath, true, cacheWhy);
        if (cache) {
            cache->Write(kIndexName, EncodeIndex(ordered));
            cache->Write(kNamesName, EncodeNames(ordered));
        }
    } else if (trusted && cache->Read(kNamesName, 0).missing) {
        cache->Write(kNamesName, EncodeNames(ordered));  // lost, or never made
    }
    listing.names.reserve(order.size());
    listing.reads.reserve(order.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        listing.names.push_back(std::move(ordered.entries[i].name));
        listing.reads.push_back(std::move(*ordered.entries[i].summary));
    }
    return listing;
}

std::optional<KeptRead> ReadArchive::Load(const std::string& name) const {
    const platform::FileRead file =
        platform::ReadRegularFile(platform::Utf8FromPath(folder_ / platform::PathFromUtf8(name)), kMostReadFileBytes,
                                  platform::Links::Refuse);
    std::optional<KeptRead> kept = file.bytes ? DecodeRead(*file.bytes) : std::nullopt;
    const std::optional<std::string> correctionName = CorrectionName(name);
    if (!kept || !correctionName) return kept;
    const platform::FileRead correction =
        platform::ReadRegularFile(platform::Utf8FromPath(folder_ / platform::PathFromUtf8(*correctionName)),
                                  kMostCorrectionBytes, platform::Links::Refuse);
    if (correction.missing) return kept;
    const std::optional<HeaderCorrection> decoded = correction.bytes ? DecodeCorrection(*correction.bytes) : std::nullopt;
    if (!decoded) {
        kept->correction = Correction::PassedOver;
        return kept;
    }
    kept->asKept = kept->read.header;
    kept->read.header = Corrected(kept->read.header, *decoded);
    kept->correction = Correction::Made;
    return kept;
}

std::optional<std::string> ReadArchive::Correct(const std::string& name, const HeaderCorrection& change,
                                                Wording wording) const {
    return ChangeCorrection(name, wording, [&change](const KeptRead& kept) {
        return CorrectionBetween(kept.asKept ? *kept.asKept : kept.read.header, Corrected(kept.read.header, change));
    });
}

std::optional<std::string> ReadArchive::RemoveCorrection(const std::string& name, Wording wording) const {
    return ChangeCorrection(name, wording, [](const KeptRead&) { return HeaderCorrection{}; });
}

std::optional<std::string> ReadArchive::ChangeCorrection(const std::string& name, Wording wording,
                                                         const std::function<HeaderCorrection(const KeptRead&)>& change) const {
    const bool operatorWords = wording == Wording::Operator;
    const std::optional<std::string> correctionName = CorrectionName(name);
    if (!correctionName || !PlainName(name)) return operatorWords ? "это не сохранённое чтение" : "not a kept read";
    std::string why;
    const std::optional<platform::OwnFolder> folder = platform::OwnFolder::Open(platform::Utf8FromPath(folder_), false, why);
    if (!folder) return operatorWords ? "архив недоступен: " + why : why;
    const std::optional<platform::OwnFolder::Lock> lock = folder->Take(kCorrectionLock, why);
    if (!lock) return operatorWords ? "архив занят: " + why : why;
    const std::optional<KeptRead> kept = Load(name);
    if (!kept) return operatorWords ? "чтения нет в архиве или оно повреждено" : "the read is gone or no whole read any more";
    HeaderCorrection correction = change(*kept);
    // Nothing left that differs from the kept texts: the correction goes.
    if (correction.Empty()) {
        const std::optional<std::string> failed = folder->Remove(*correctionName);
        if (failed && operatorWords) return "не удалось убрать исправление: " + *failed;
        return failed;
    }
    correction.utcSeconds = static_cast<std::int64_t>(std::time(nullptr));
    const platform::WriteResult written = folder->Write(*correctionName, EncodeCorrection(correction));
    if (written.ok()) return std::nullopt;
    return operatorWords ? platform::OperatorText(written) : written.message;
}

PruneResult ReadArchive::Prune(std::size_t keep) const {
    // Oldest first by the moment of keeping that the name tells, which the keep itself wrote;
    // of a read renamed by hand, by the time in its file. A moment yet to come says nothing of
    // when a read was kept (a wrong clock, an edited file): such a read counts as the oldest,
    // so that no time it claims keeps it beyond the reads really kept last.
    ArchiveListing listing = List();
    const std::string present = FileName(static_cast<std::int64_t>(std::time(nullptr)), kMostReadsASecond);
    std::vector<std::pair<std::string, std::string>> byKeeping;  // (when, name)
    for (std::size_t i = 0; i < listing.names.size(); ++i) {
        std::string when = IsKeepName(listing.names[i]) ? listing.names[i]
                                                         : FileName(listing.reads[i].utcSeconds, listing.reads[i].sequence);
        if (when > present) when.clear();
        byKeeping.emplace_back(std::move(when), std::move(listing.names[i]));
    }
    std::stable_sort(byKeeping.begin(), byKeeping.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> names;
    for (std::size_t i = 0; i + keep < byKeeping.size(); ++i) names.push_back(std::move(byKeeping[i].second));
    return Remove(names);
}

PruneResult ReadArchive::Remove(std::span<const std::string> names) const {
    PruneResult result;
    for (const std::string& name : names) {
        std::error_code error;
        // Only a read's own name, within the folder: nothing else is ever removed from here.
        const bool readName = name.ends_with(kExtension) && PlainName(name);
        if (readName && std::filesystem::remove(folder_ / platform::PathFromUtf8(name), error)) {
            ++result.removed;
            // Its correction with it (a link under its name is removed itself, never followed).
            std::error_code ignored;
            std::filesystem::remove(folder_ / platform::PathFromUtf8(*CorrectionName(name)), ignored);
        } else {
            ++result.failed;
            if (result.why.empty()) {
                result.why = !readName ? "not a kept read" : error ? error.message() : "already gone";
                result.operatorWhy = !readName ? "это не сохранённое чтение"
                                     : error   ? platform::SystemErrorText(static_cast<unsigned long>(error.value()))
                                               : "его уже нет в архиве";
            }
        }
    }
    return result;
}

std::filesystem::path DefaultArchiveFolder() {
#ifdef _WIN32
    if (const wchar_t* local = _wgetenv(L"LOCALAPPDATA"); local != nullptr && local[0] != L'\0') {
        return std::filesystem::path(local) / "ork";
    }
    return {};
#else
    if (const char* dataHome = std::getenv("XDG_DATA_HOME"); dataHome != nullptr && dataHome[0] == '/') {
        return std::filesystem::path(dataHome) / "ork";
    }
    const auto home = platform::HomeFolder();
    if (!home) return {};
    return std::filesystem::path(*home) / ".local" / "share" / "ork";
#endif
}

}  // namespace ork::archive
