/*
 * Keeps the norms of each object as a strict, tab-separated text file in one folder, under a name
 * made from a hash of the object's key, with drawings as files of their own beside them. List
 * reads the norms files it finds, Look those of one object's names; both join several files of one
 * object into one. Changes to the norms pass through Update, which locks the folder, reads the
 * object, lets a callback change it, keeps the replaced norms as a version and writes the result.
 * The changing methods return nothing on success and otherwise the reason as text, Russian when
 * `operatorWords` is set.
 */
#include "archive/norms_store.h"

#include <algorithm>
#include <array>
#include <ctime>
#include <system_error>
#include <utility>

#include "archive/escaped_text.h"
#include "archive/read_archive.h"
#include "gauge/picture_format.h"
#include "gauge/registers.h"
#include "gauge/utf8.h"
#include "platform/atomic_file.h"
#include "platform/own_files.h"
#include "platform/utf8_paths.h"

namespace ork::archive {

namespace {

constexpr std::string_view kFirstLine = "ork norms 1";
constexpr std::string_view kPrefix = "norms-";
constexpr std::string_view kSuffix = ".txt";
constexpr int kMostYear = 9999;

bool IsNormsName(std::string_view name) {
    // Something must stand between the two parts: "norms-.txt" is no norms file.
    return name.starts_with(kPrefix) && name.ends_with(kSuffix) && name.size() > kPrefix.size() + kSuffix.size();
}

// The files' names for an object: "norms-" and a hash of its key, so that any description
// makes a name the file system takes (the file holds the object's name itself); then
// "-1", "-2"... where another object's key gives the same hash.
std::string StemFor(std::string_view key) {
    // The names on disk follow from this hash. Computed differently, it would keep Look and Update
    // from finding the files already written, though List, which goes by the prefix, would still
    // read them.
    std::uint64_t hash = 14695981039346656037ull;  // FNV-1a
    for (const char c : key) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string stem(kPrefix);
    for (int shift = 60; shift >= 0; shift -= 4) stem += kHex[(hash >> shift) & 0xF];
    return stem;
}

std::string NameFor(std::string_view stem, int attempt) {
    // Attempt 0 has no number, so the first name is the stem with ".txt" and the third ends in
    // "-2.txt".
    return std::string(stem) + (attempt > 0 ? "-" + std::to_string(attempt) : std::string()) + std::string(kSuffix);
}

// Which of a stem's names `name` is (0 the first), or -1 when none.
int AttemptOf(std::string_view name, std::string_view stem) {
    if (!name.starts_with(stem) || !name.ends_with(kSuffix)) return -1;
    std::string_view rest = name.substr(stem.size(), name.size() - stem.size() - kSuffix.size());
    if (rest.empty()) return 0;
    // Accepts "-1" to "-999". A leading zero is refused, so that each attempt has one spelling,
    // the one NameFor writes, and "-07" is not taken for "-7".
    if (rest.size() < 2 || rest.size() > 4 || rest[0] != '-' || rest[1] == '0') return -1;
    rest.remove_prefix(1);
    if (rest.find_first_not_of("0123456789") != std::string_view::npos) return -1;
    // At most three digits are left here, so stoi cannot throw.
    return std::stoi(std::string(rest));
}

// The stem part of a norms file's name: its names in their order of attempts.
std::pair<std::string_view, int> OrderOf(std::string_view name) {
    constexpr std::size_t kStemSize = kPrefix.size() + 16;
    if (name.size() < kStemSize) return {name, 0};
    const std::string_view stem = name.substr(0, kStemSize);
    // The number is compared as a number, so "-10" comes after "-2", which comparing the names as
    // text would turn round. A name of another form is ordered by its whole text.
    const int attempt = AttemptOf(name, stem);
    return {attempt < 0 ? name : stem, attempt};
}

// Of an object in several files, each setting from the first file that has it.
void Merge(gauge::ObjectNorms& into, const gauge::ObjectNorms& other) {
    if (!into.inService) into.inService = other.inService;
    if (into.details.empty()) into.details = other.details;
    if (into.schemes.empty()) into.schemes = other.schemes;
    if (into.picture.empty()) into.picture = other.picture;
    for (std::size_t f = 0; f < into.files.size(); ++f) {
        // A file's norm is taken whole or not at all, so that the nominal thickness of one file is
        // not paired with the rejection thickness of another.
        if (into.files[f].empty()) into.files[f] = other.files[f];
    }
}

std::optional<gauge::ObjectNorms> ReadNorms(const platform::OwnFolder& folder, const std::string& name) {
    const platform::FileRead file = folder.Read(name, kMostNormsFileBytes);
    // A file that gave no bytes and one whose bytes do not decode look the same to callers, which
    // count both as passed over.
    return file.bytes ? DecodeNorms(*file.bytes) : std::nullopt;
}

std::string SameObjectText(const std::string& object, const std::vector<std::string>& files) {
    std::string text = "the norms of \"" + object + "\" stand in " + std::to_string(files.size()) + " files (";
    for (std::size_t i = 0; i < files.size(); ++i) text += (i > 0 ? ", " : "") + files[i];
    return text + "): read as one, the first file's settings first";
}

// The name does not have the form of a norms file, so List leaves it out and does not count it as
// a damaged one.
constexpr std::string_view kLockName = ".lock";

// Today on this computer's calendar.
gauge::NormsDay Today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
#ifdef _WIN32
    // The two functions take their arguments in opposite order; both fill the caller's own struct,
    // not a static one shared between threads.
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    // tm counts years from 1900 and months from 0: 126 and 5 are June 2026.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

// A text on its line of the file: its tabs and line breaks would end its field.
std::string Field(std::string_view text) {
    std::string field(text);
    // Each such character becomes one blank and does not come back on reading, unlike the escapes
    // of the index. A backslash stands for itself here.
    std::replace_if(field.begin(), field.end(), [](char c) { return c == '\t' || c == '\r' || c == '\n'; }, ' ');
    return field;
}

std::optional<int> ThicknessField(std::string_view text) {
    // Nothing stands both for an empty field and for one that cannot be read, so DecodeNorms
    // checks again whether the field had text.
    if (text.empty()) return std::nullopt;
    const gauge::ThicknessOrWhy parsed = gauge::ParseThickness(text);
    return parsed.hundredths;
}

}  // namespace

namespace {

void AppendFiles(std::string& text, const std::array<gauge::FileNorm, gauge::kMemoryFileCount>& files) {
    for (std::size_t f = 0; f < files.size(); ++f) {
        const gauge::FileNorm& norm = files[f];
        // A file without norms gets no line at all; DecodeNorms refuses a file's line that sets
        // nothing.
        if (norm.empty()) continue;
        text += "file\t" + std::to_string(f) + "\t" + Field(norm.element) + "\t" +
                (norm.nominal ? gauge::ThicknessText(*norm.nominal, true) : std::string()) + "\t" +
                (norm.rejection ? gauge::ThicknessText(*norm.rejection, true) : std::string()) +
                // The measurement error, where one is set, as a sixth field (a file without it
                // reads as before).
                (norm.error ? "\t" + gauge::ThicknessText(*norm.error, true) : std::string()) + "\n";
    }
}

std::string DayField(const std::optional<gauge::NormsDay>& day) { return day ? gauge::NormsDayText(*day) : "-"; }

// The object's details, each on a line of its own where set ("detail", its name, its text).
using DetailMember = std::string gauge::ObjectDetails::*;
// The names on the left are part of the file format: renaming one would make DecodeNorms refuse
// every file that holds the old name, with all its norms. A detail without a row here is neither
// written nor read.
constexpr std::array<std::pair<std::string_view, DetailMember>, 7> kDetails{{
    {"factory-number", &gauge::ObjectDetails::factoryNumber},
    {"reg-number", &gauge::ObjectDetails::registrationNumber},
    {"inventory-number", &gauge::ObjectDetails::inventoryNumber},
    {"customer", &gauge::ObjectDetails::customer},
    {"place", &gauge::ObjectDetails::place},
    {"method-doc", &gauge::ObjectDetails::methodDocs},
    {"assessment-doc", &gauge::ObjectDetails::assessmentDocs},
}};

}  // namespace

// The order of the blocks carries meaning: a file's line belongs to the last version's line before
// it, or to the norms in force when there is none, and a point's line to the last scheme's line.
// DecodeNorms therefore refuses files and versions after a picture or a scheme, and details after
// a version.
std::string EncodeNorms(const gauge::ObjectNorms& norms) {
    std::string text(kFirstLine);
    text += "\nobject\t" + Field(norms.object) + "\n";
    if (norms.inService) text += "in-service\t" + std::to_string(*norms.inService) + "\n";
    // The day the norms apply from and when they were set, where known (norms of an earlier
    // version of the program read as before).
    if (norms.from || norms.madeUtc != 0) text += "from\t" + DayField(norms.from) + "\t" + std::to_string(norms.madeUtc) + "\n";
    for (const auto& [name, member] : kDetails) {
        if (!(norms.details.*member).empty()) text += "detail\t" + std::string(name) + "\t" + Field(norms.details.*member) + "\n";
    }
    AppendFiles(text, norms.files);
    // The versions they replaced, oldest first, each with its files after it.
    for (const gauge::NormsVersion& version : norms.earlier) {
        text += "version\t" + DayField(version.from) + "\t" + std::to_string(version.madeUtc) + "\n";
        AppendFiles(text, version.files);
    }
    // The drawing and the scheme's versions last, oldest first, each with its points after it
    // (norms of an earlier version of the program hold none and read as before).
    if (!norms.picture.empty()) text += "picture\t" + norms.picture + "\n";
    for (const gauge::SchemeVersion& scheme : norms.schemes) {
        text += "scheme\t" + DayField(scheme.from) + "\t" + std::to_string(scheme.madeUtc) + "\n";
        for (std::size_t f = 0; f < scheme.points.files.size(); ++f) {
            // An unset position is written as an empty field, so that a point's line has its six
            // fields either way.
            for (const gauge::SchemePoint& point : scheme.points.files[f]) {
                text += "point\t" + std::to_string(f) + "\t" + Field(point.name) + "\t" + Field(point.place) + "\t" +
                        (point.x ? gauge::PositionText(*point.x) : std::string()) + "\t" +
                        (point.y ? gauge::PositionText(*point.y) : std::string()) + "\n";
            }
        }
    }
    return text;
}

// Decoding is all or nothing: one line that is unknown, repeated or out of place refuses the file,
// because norms read in part would be written back by the next Update without the rest.
std::optional<gauge::ObjectNorms> DecodeNorms(std::string_view bytes) {
    if (bytes.size() > kMostNormsFileBytes || !text::IsValidUtf8(bytes)) return std::nullopt;
    // No field of ours holds a carriage return (a text's is written as a blank): a file with one
    // is none of ours as written.
    if (bytes.find('\r') != std::string_view::npos) return std::nullopt;
    std::vector<std::string_view> lines;
    for (std::size_t at = 0; at < bytes.size();) {
        const std::size_t end = bytes.find('\n', at);
        if (end == std::string_view::npos) return std::nullopt;  // a file cut short
        lines.push_back(bytes.substr(at, end - at));
        at = end + 1;
    }
    // Two lines are the least, the first line and the object's. The test also covers empty bytes,
    // for which lines[0] would not exist.
    if (lines.size() < 2 || lines[0] != kFirstLine) return std::nullopt;
    gauge::ObjectNorms norms;
    // Which files had their line in the current block. It starts afresh at each version, so file 3
    // may stand once in the norms in force and once in every version.
    std::vector<bool> seen(gauge::kMemoryFileCount, false);
    bool named = false;
    // Kept apart from norms.from, which stays unset after a "-", so that a second \"from\" line is
    // still noticed.
    bool dated = false;
    // The files' lines go to the norms in force until a version's line, then to that version.
    std::array<gauge::FileNorm, gauge::kMemoryFileCount>* files = &norms.files;
    // "01.06.2026" or "-", and seconds since 1970.
    const auto dayAndMoment = [](std::string_view day, std::string_view made, std::optional<gauge::NormsDay>& from,
                                 std::int64_t& madeUtc) {
        if (day != "-") {
            from = gauge::ParseNormsDay(day);
            if (!from) return false;
        }
        // Digits alone and at most 12 of them, so that stoll below can neither overflow nor meet a
        // sign.
        if (made.empty() || made.size() > 12 || made.find_first_not_of("0123456789") != std::string_view::npos) return false;
        madeUtc = std::stoll(std::string(made));
        return true;
    };
    for (std::size_t i = 1; i < lines.size(); ++i) {
        // TabFields gives at least one field, so fields[0] exists for an empty line too; that line
        // matches no branch and is refused at the end.
        const std::vector<std::string_view> fields = TabFields(lines[i]);
        if (fields[0] == "object" && fields.size() == 2 && !named) {
            norms.object = std::string(fields[1]);
            // The name must give a key, since objects are compared by their keys. A second
            // object's line fails the test on `named` and falls through to the refusal.
            named = !gauge::ObjectKey(norms.object).empty() && text::CharCount(norms.object) <= gauge::kLongestObject;
            if (!named) return std::nullopt;
        } else if (fields[0] == "in-service" && fields.size() == 2 && !norms.inService) {
            const std::string year(fields[1]);
            // Four digits at most keep stoi in range; the year itself is checked after it.
            if (year.empty() || year.size() > 4 || year.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
            norms.inService = std::stoi(year);
            if (*norms.inService < gauge::kFirstServiceYear || *norms.inService > kMostYear) return std::nullopt;
        } else if (fields[0] == "detail" && fields.size() == 3 && norms.earlier.empty()) {
            const auto known = std::ranges::find(kDetails, fields[1], &std::pair<std::string_view, DetailMember>::first);
            if (known == kDetails.end() || fields[2].empty()) return std::nullopt;
            std::string& value = norms.details.*(known->second);
            // Empty texts were refused just above, so a value that is already filled means that
            // the same detail came twice.
            if (!value.empty() || !gauge::TextFault({}, fields[2], true).empty()) return std::nullopt;
            value = std::string(fields[2]);
        } else if (fields[0] == "from" && fields.size() == 3 && !dated && norms.earlier.empty()) {
            dated = true;
            if (!dayAndMoment(fields[1], fields[2], norms.from, norms.madeUtc)) return std::nullopt;
        } else if (fields[0] == "version" && fields.size() == 3 && norms.schemes.empty() && norms.picture.empty()) {
            gauge::NormsVersion& version = norms.earlier.emplace_back();
            if (!dayAndMoment(fields[1], fields[2], version.from, version.madeUtc)) return std::nullopt;
            // The pointer must move with each new version: emplace_back may have moved the earlier
            // ones to other memory, leaving the old pointer hanging.
            files = &version.files;
            seen.assign(gauge::kMemoryFileCount, false);
        } else if (fields[0] == "picture" && fields.size() == 2 && norms.picture.empty() && norms.schemes.empty()) {
            if (!IsPictureName(fields[1])) return std::nullopt;
            norms.picture = std::string(fields[1]);
        } else if (fields[0] == "scheme" && fields.size() == 3) {
            gauge::SchemeVersion& scheme = norms.schemes.emplace_back();
            if (!dayAndMoment(fields[1], fields[2], scheme.from, scheme.madeUtc)) return std::nullopt;
        } else if (fields[0] == "point" && fields.size() == 6 && !norms.schemes.empty()) {
            // The number is a single digit, turned into an index by taking '0' from it: '7' gives
            // 7.
            if (fields[1].size() != 1 || fields[1][0] < '0' || fields[1][0] > '9') return std::nullopt;
            gauge::SchemePoint point{std::string(fields[2]), std::string(fields[3]), gauge::ParsePosition(fields[4]),
                                     gauge::ParsePosition(fields[5])};
            // An empty position field is how an unset position is written; text that gives no
            // position is a fault.
            if ((!fields[4].empty() && !point.x) || (!fields[5].empty() && !point.y) || gauge::PointFaultOf(point)) {
                return std::nullopt;
            }
            std::vector<gauge::SchemePoint>& points = norms.schemes.back().points.files[static_cast<std::size_t>(fields[1][0] - '0')];
            points.push_back(std::move(point));
            // The file's whole list is checked again after each point, so the first point that
            // does not go with those before it refuses the file.
            if (!gauge::FilePointsFault(points).empty()) return std::nullopt;
        } else if (fields[0] == "file" && (fields.size() == 5 || fields.size() == 6) && norms.schemes.empty() && norms.picture.empty()) {
            if (fields[1].size() != 1 || fields[1][0] < '0' || fields[1][0] > '9') return std::nullopt;
            const auto f = static_cast<std::size_t>(fields[1][0] - '0');
            if (seen[f]) return std::nullopt;
            seen[f] = true;
            gauge::FileNorm norm{std::string(fields[2]), ThicknessField(fields[3]), ThicknessField(fields[4])};
            if ((!fields[3].empty() && !norm.nominal) || (!fields[4].empty() && !norm.rejection)) return std::nullopt;
            if (fields.size() == 6) {
                norm.error = ThicknessField(fields[5]);
                // The sixth field is written only when an error is set, so an empty one is
                // refused, unlike an empty thickness.
                if (!norm.error) return std::nullopt;
            }
            if (norm.empty() || !gauge::NormFault(norm).empty()) return std::nullopt;
            (*files)[f] = std::move(norm);
        } else {
            return std::nullopt;
        }
    }
    if (!named) return std::nullopt;
    // The versions oldest first: one without a day (set before versions were kept) only first,
    // each day no earlier than the one before, the norms in force on the latest.
    std::optional<gauge::NormsDay> latest;
    for (std::size_t i = 0; i < norms.earlier.size(); ++i) {
        const std::optional<gauge::NormsDay>& from = norms.earlier[i].from;
        // Versions "-", 01.03.2026, 01.06.2026 pass, and so does the same day twice; 01.06.2026
        // followed by 01.03.2026 fails, as does a "-" in second place.
        if (!from ? i > 0 : latest && *from < *latest) return std::nullopt;
        if (from) latest = from;
    }
    // Once a version has a day, the norms in force must have one too, the same or later.
    if (latest && (!norms.from || *norms.from < *latest)) return std::nullopt;
    // The scheme's versions likewise, each with a day after the first.
    for (std::size_t i = 1; i < norms.schemes.size(); ++i) {
        const std::optional<gauge::NormsDay>& earlier = norms.schemes[i - 1].from;
        const std::optional<gauge::NormsDay>& from = norms.schemes[i].from;
        // Equal days are refused here, unlike for the norms' versions, since SetScheme replaces a
        // scheme of the same day instead of adding another.
        if (!from || (earlier && *from <= *earlier)) return std::nullopt;
    }
    return norms;
}

NormsListing NormsStore::List() const {
    NormsListing listing;
    if (folder_.empty()) {
        listing.problem = "there is no home folder to keep norms in";
        return listing;
    }
    bool missing = false;
    const std::optional<platform::OwnFolder> folder =
        platform::OwnFolder::Open(platform::Utf8FromPath(folder_), false, listing.problem, &missing);
    if (!folder) {
        if (missing) listing.problem.clear();  // no norms yet
        return listing;
    }
    std::vector<std::string> names;
    for (std::string& name : folder->Names(listing.problem)) {
        // Drawings and the lock's file live in the same folder and are no norms.
        if (IsNormsName(name)) names.push_back(std::move(name));
    }
    // Merge lets the first file win, so the order decides which settings are shown. Within a stem
    // the lowest attempt comes first, as in ReadOwnFiles, and List and Look agree on it.
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return OrderOf(a) < OrderOf(b); });
    std::vector<std::vector<std::string>> filesOf;  // of each object listed
    for (const std::string& name : names) {
        std::optional<gauge::ObjectNorms> norms = ReadNorms(*folder, name);
        if (!norms) {
            ++listing.passedOver;
            continue;
        }
        const std::string key = gauge::ObjectKey(norms->object);
        // Compared by key, not by the name as typed: two files whose names differ but give one key
        // are one object.
        const auto same = std::find_if(listing.objects.begin(), listing.objects.end(),
                                       [&key](const gauge::ObjectNorms& o) { return gauge::ObjectKey(o.object) == key; });
        if (same != listing.objects.end()) {
            Merge(*same, *norms);
            // filesOf runs parallel to listing.objects, so the index of the one finds the other;
            // the pushes below must stay together for that.
            filesOf[static_cast<std::size_t>(same - listing.objects.begin())].push_back(name);
            continue;
        }
        listing.objects.push_back(std::move(*norms));
        listing.names.push_back(name);
        filesOf.push_back({name});
    }
    for (std::size_t i = 0; i < filesOf.size(); ++i) {
        // Written after the loop, when the number of files of each object is known.
        if (filesOf[i].size() > 1) listing.sameObject.push_back(SameObjectText(listing.objects[i].object, filesOf[i]));
    }
    return listing;
}

// Gives the names as the folder lists them, unfiltered. A caller can hand them to Look for many
// objects and have the folder listed once. A folder that does not open gives an empty list,
// without the reason.
std::vector<std::string> NormsStore::Names() const {
    std::string why;
    const std::optional<platform::OwnFolder> folder = folder_.empty() ? std::nullopt
                                                                      : platform::OwnFolder::Open(platform::Utf8FromPath(folder_), false, why);
    return folder ? folder->Names(why) : std::vector<std::string>{};
}

namespace {

// The object's own files among `names`, in their order, read: those that hold its norms, and
// those of its names that hold none (damaged) or another object's (whose hash is the same).
struct OwnFiles {
    std::optional<gauge::ObjectNorms> norms;  // merged
    // In the order of attempts: Update writes to the first and removes the others.
    std::vector<std::string> holding;
    std::vector<std::string> damaged;
    std::vector<std::string> taken;  // every name of the stem that stands
};

OwnFiles ReadOwnFiles(const platform::OwnFolder& folder, const std::vector<std::string>& names, const std::string& key) {
    const std::string stem = StemFor(key);
    std::vector<std::pair<int, std::string>> family;
    for (const std::string& name : names) {
        // The number is put first in the pair, so that the sort goes by attempt.
        if (const int attempt = AttemptOf(name, stem); attempt >= 0) family.emplace_back(attempt, name);
    }
    std::sort(family.begin(), family.end());
    OwnFiles own;
    for (auto& [attempt, name] : family) {
        // Counted before the file is read: a damaged file or another object's also holds its name,
        // and Update must not choose that name for new norms.
        own.taken.push_back(name);
        std::optional<gauge::ObjectNorms> norms = ReadNorms(folder, name);
        if (!norms) {
            own.damaged.push_back(name);
        } else if (gauge::ObjectKey(norms->object) == key) {
            own.holding.push_back(name);
            if (own.norms) Merge(*own.norms, *norms);
            else own.norms = std::move(norms);
        }
    }
    return own;
}

}  // namespace

// `names` spares listing the folder again; a null pointer has it listed here. A description
// without a key and a store without a folder find nothing and report no problem.
FoundNorms NormsStore::Look(std::string_view description, const std::vector<std::string>* names) const {
    FoundNorms found;
    const std::string key = gauge::ObjectKey(description);
    if (key.empty() || folder_.empty()) return found;
    bool missing = false;
    const std::optional<platform::OwnFolder> folder =
        platform::OwnFolder::Open(platform::Utf8FromPath(folder_), false, found.problem, &missing);
    if (!folder) {
        if (missing) found.problem.clear();
        return found;
    }
    const std::vector<std::string> looked = names != nullptr ? std::vector<std::string>{} : folder->Names(found.problem);
    OwnFiles own = ReadOwnFiles(*folder, names != nullptr ? *names : looked, key);
    found.passedOver = std::move(own.damaged);
    // Stands before the move below, which takes the object's name away from own.norms. More than
    // one file holding norms means that own.norms is set.
    if (own.holding.size() > 1) found.sameObject = SameObjectText(own.norms->object, own.holding);
    found.norms = std::move(own.norms);
    return found;
}

// `change` is called once, on the norms as they were read under the lock, so a caller must not
// work from a copy it read earlier. The norms are written even when it changes nothing. `from`
// matters only when the files' norms differ afterwards.
std::optional<std::string> NormsStore::Update(std::string_view object, const std::function<void(gauge::ObjectNorms&)>& change,
                                              bool operatorWords, std::optional<gauge::NormsDay> from) const {
    const std::string key = gauge::ObjectKey(object);
    if (key.empty()) return operatorWords ? "не названо описание объекта" : "the object has no name";
    if (folder_.empty()) return operatorWords ? "нет домашней папки, где хранить нормы" : "there is no home folder to keep norms in";
    const std::string path = platform::Utf8FromPath(folder_);
    std::string why;
    const std::optional<platform::OwnFolder> folder = platform::OwnFolder::Open(path, true, why);
    if (!folder) return operatorWords ? "не удалось открыть папку норм " + path + " (" + why + ")" : why;
    // Read, changed and written by one writer at a time.
    const std::optional<platform::OwnFolder::Lock> lock = folder->Take(kLockName, why);
    if (!lock) return operatorWords ? "не удалось занять папку норм " + path + " (" + why + ")" : why;
    const std::vector<std::string> names = folder->Names(why);
    // A list that may lack names must stop the change: the object's norms could seem absent, or a
    // name in use free, and be written over.
    if (!why.empty()) return operatorWords ? "не удалось прочитать папку норм " + path + " (" + why + ")" : why;
    OwnFiles own = ReadOwnFiles(*folder, names, key);
    // An object not kept before starts with the name as given; one already kept holds on to its
    // own spelling unless `change` sets it.
    gauge::ObjectNorms norms = own.norms.value_or(gauge::ObjectNorms{std::string(object), {}, std::nullopt});
    const gauge::ObjectNorms before = norms;
    change(norms);
    // Details the file could not hold would lose the object's norms with them.
    if (const std::string fault = gauge::DetailsFault(norms.details); !fault.empty()) {
        return operatorWords ? fault : "the object's details cannot be kept: " + fault;
    }
    // A change of the files' norms is a version of its own, applying from `from` (today unless
    // given): the norms it replaces are kept as they were, with their day, unless they applied
    // from the same day (then it puts them right). Norms cleared whole go with their versions.
    const bool clearedWhole = norms.empty();
    // A change of details, scheme or drawing alone makes no version and leaves the day of the
    // norms as it was.
    if (norms.files != before.files && !clearedWhole) {
        const gauge::NormsDay day = from.value_or(Today());
        // DecodeNorms wants the days in order, so a day before the one in force cannot be added.
        // With norms from 01.06.2026, a change from 01.05.2026 is refused and nothing is written.
        if (before.from && day < *before.from) {
            return operatorWords ? "нормы, действующие с " + gauge::NormsDayText(*before.from) +
                                       ", новее: изменение может действовать с этого дня или позже"
                                 : "the norms in force from " + gauge::NormsDayText(*before.from) +
                                       " are newer: a change applies from that day or later";
        }
        const bool anyBefore = std::ranges::any_of(before.files, [](const gauge::FileNorm& f) { return !f.empty(); });
        // Norms from 01.03.2026 changed on 01.06.2026 go to the versions; changed again on that
        // day, they are replaced in place and no version is added. Norms without a day are unequal
        // to any day, so they are kept, as a first version marked "-".
        if (anyBefore && before.from != day) norms.earlier.push_back({before.files, before.from, before.madeUtc});
        norms.from = day;
        norms.madeUtc = static_cast<std::int64_t>(std::time(nullptr));
    }
    const auto failed = [operatorWords](const platform::WriteResult& written) {
        return operatorWords ? platform::OperatorText(written) : written.message;
    };
    // The object's first file holds them all; any other is removed once it does.
    std::vector<std::string> others = own.holding;
    // When nothing is left of the norms, this block is passed over and `others` still names all
    // the object's files, so the loop below removes each of them.
    if (!norms.empty()) {
        std::string target;
        if (!own.holding.empty()) {
            target = own.holding.front();
        } else {
            const std::string stem = StemFor(key);
            constexpr int kAttempts = 100;
            // Tries the plain name, then "-1" to "-99". With the plain name damaged and "-1" held
            // by another object, the norms go to "-2".
            for (int attempt = 0; attempt < kAttempts && target.empty(); ++attempt) {
                const std::string name = NameFor(stem, attempt);
                if (std::find(own.taken.begin(), own.taken.end(), name) == own.taken.end()) target = name;
            }
            if (target.empty()) {
                return operatorWords ? "все имена файлов норм для этого объекта заняты" : "every name for this object's norms is taken";
            }
        }
        // A failed write returns before anything is removed, so norms joined from several files
        // still stand in them.
        if (const platform::WriteResult written = folder->Write(target, EncodeNorms(norms)); !written.ok()) {
            return failed(written);
        }
        std::erase(others, target);
    }
    for (const std::string& name : others) {
        // When a removal fails, the whole norms are already in the first file, and the file left
        // behind is tried again at the next Update, which finds it among the object's own.
        if (const auto notRemoved = folder->Remove(name)) {
            return operatorWords ? "не удалось удалить файл " + folder->PathOf(name) + ": " + *notRemoved : *notRemoved;
        }
    }
    return std::nullopt;
}

// Schemes, drawing and earlier versions stay as they are kept. The day is `from`, else the one the
// norms bring with them, else today. The callback may hold `norms` by reference because Update
// calls it before returning.
std::optional<std::string> NormsStore::Keep(const gauge::ObjectNorms& norms, bool operatorWords,
                                            std::optional<gauge::NormsDay> from) const {
    // The norms in force and the object's details put in place; the versions they replace stay.
    return Update(norms.object, [&norms](gauge::ObjectNorms& kept) {
        kept.object = norms.object;
        kept.files = norms.files;
        kept.inService = norms.inService;
        kept.details = norms.details;
    }, operatorWords, from ? from : norms.from);
}

std::optional<std::string> NormsStore::SetScheme(std::string_view object, const gauge::PointScheme& typed, bool operatorWords,
                                                 std::optional<gauge::NormsDay> from) const {
    const gauge::PointScheme scheme = gauge::Tidied(typed);
    // Everything that can be wrong with the scheme is looked for before Update, so a refusal here
    // leaves the folder untouched.
    if (scheme.empty()) return operatorWords ? "в схеме нет ни одной точки" : "the scheme has no point";
    for (const std::vector<gauge::SchemePoint>& points : scheme.files) {
        for (const gauge::SchemePoint& point : points) {
            // The same tests as in DecodeNorms: a point let through here would make the object's
            // whole file unreadable.
            if (const auto fault = gauge::PointFaultOf(point)) {
                return operatorWords ? "точка «" + point.name + "»: " + fault->why : "a point cannot be kept: " + fault->why;
            }
        }
        if (std::string fault = gauge::FilePointsFault(points); !fault.empty()) return fault;
    }
    const gauge::NormsDay day = from.value_or(Today());
    // The callback cannot stop Update, so it leaves the norms alone and puts its refusal here.
    std::optional<std::string> refused;
    std::optional<std::string> failed = Update(object, [&](gauge::ObjectNorms& norms) {
        gauge::SchemeVersion version{scheme, day, static_cast<std::int64_t>(std::time(nullptr))};
        // With the last scheme from 01.03.2026, one from 01.06.2026 is added, one from 01.03.2026
        // replaces it and one from 01.02.2026 is refused. A last scheme without a day counts as
        // older than any day.
        if (norms.schemes.empty() || !norms.schemes.back().from || *norms.schemes.back().from < day) {
            norms.schemes.push_back(std::move(version));
        } else if (*norms.schemes.back().from == day) {
            norms.schemes.back() = std::move(version);
        } else {
            const std::string newer = gauge::NormsDayText(*norms.schemes.back().from);
            refused = operatorWords ? "схема, действующая с " + newer + ", новее: изменение может действовать с этого дня или позже"
                                    : "the scheme in force from " + newer + " is newer: a change applies from that day or later";
        }
    }, operatorWords);
    // The refusal goes first, since Update knows nothing of it and may report success.
    return refused ? refused : failed;
}

// All versions of the scheme go, not just the last. Without `keepPicture` the norms also stop
// naming the drawing, but its file stays: another object with the same drawing uses the same file.
std::optional<std::string> NormsStore::ClearScheme(std::string_view object, bool operatorWords, bool keepPicture) const {
    return Update(object, [keepPicture](gauge::ObjectNorms& norms) {
        norms.schemes.clear();
        if (!keepPicture) norms.picture.clear();
    }, operatorWords);
}

namespace {

constexpr std::string_view kPicturePrefix = "picture-";

}  // namespace

bool IsPictureName(std::string_view name) {
    if (!name.starts_with(kPicturePrefix)) return false;
    const std::string_view rest = name.substr(kPicturePrefix.size());
    // 16 hexadecimal digits and a four-character ending make 20. No slash or further dot can pass,
    // so a name taken from a norms file means a file directly in this folder.
    return rest.size() == 20 && rest.substr(0, 16).find_first_not_of("0123456789abcdef") == std::string_view::npos &&
           (rest.substr(16) == ".png" || rest.substr(16) == ".jpg");
}

std::optional<std::string> NormsStore::SetPicture(std::string_view object, std::string_view bytes, bool operatorWords) const {
    // The kind of picture is told from the bytes, not from a name, and also decides the ending of
    // the kept file.
    const std::optional<gauge::PictureInfo> info = gauge::ReadPictureInfo(bytes);
    if (!info || bytes.size() > kMostPictureBytes) {
        return operatorWords ? "рисунок объекта должен быть файлом PNG или JPEG не больше " +
                                   std::to_string(kMostPictureBytes / 1024 / 1024) + " МБ"
                             : "an object's drawing is a PNG or a JPEG of at most " +
                                   std::to_string(kMostPictureBytes / 1024 / 1024) + " MB";
    }
    // Update checks both of these too, but the drawing is written before it runs, and a refusal
    // there would leave a file no object names.
    if (gauge::ObjectKey(object).empty()) return operatorWords ? "не названо описание объекта" : "the object has no name";
    if (folder_.empty()) return operatorWords ? "нет домашней папки, где хранить нормы" : "there is no home folder to keep norms in";
    std::string why;
    const std::optional<platform::OwnFolder> folder = platform::OwnFolder::Open(platform::Utf8FromPath(folder_), true, why);
    if (!folder) return operatorWords ? "не удалось открыть папку норм (" + why + ")" : why;
    // StemFor hashes the drawing's bytes here, and its "norms-" is cut off to leave the 16 digits.
    // The name follows from the contents, so objects with the same drawing share one file.
    const std::string name = std::string(kPicturePrefix) + StemFor(bytes).substr(kPrefix.size()) +
                             std::string(gauge::PictureExtension(info->format));
    // The same bytes kept already stay as they are; other bytes under the name (damaged) are
    // put right.
    const platform::FileRead kept = folder->Read(name, kMostPictureBytes);
    if (!kept.bytes || *kept.bytes != bytes) {
        if (const platform::WriteResult written = folder->Write(name, bytes); !written.ok()) {
            return operatorWords ? platform::OperatorText(written) : written.message;
        }
    }
    // The norms get the name after the file is written, so a failed write does not leave them
    // naming a drawing that is not there.
    return Update(object, [&name](gauge::ObjectNorms& norms) { norms.picture = name; }, operatorWords);
}

std::optional<std::string> NormsStore::Picture(std::string_view name) const {
    if (!IsPictureName(name) || folder_.empty()) return std::nullopt;
    std::string why;
    const std::optional<platform::OwnFolder> folder = platform::OwnFolder::Open(platform::Utf8FromPath(folder_), false, why);
    if (!folder) return std::nullopt;
    platform::FileRead file = folder->Read(name, kMostPictureBytes);
    // The bytes are looked at again on reading, so a damaged file gives no drawing instead of
    // bytes that cannot be shown.
    if (!file.bytes || !gauge::ReadPictureInfo(*file.bytes)) return std::nullopt;
    // A member of a local object is copied on return unless moved, and a drawing can be large.
    return std::move(file.bytes);
}

std::filesystem::path DefaultNormsFolder() {
    const std::filesystem::path data = DefaultArchiveFolder();
    // An empty path stays empty: adding "norms" to it would give a folder relative to the current
    // one, while the store takes an empty path to mean that there is nowhere to keep norms.
    return data.empty() ? data : data / "norms";
}

}  // namespace ork::archive
