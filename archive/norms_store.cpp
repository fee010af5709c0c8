#include "archive/norms_store.h"

#include <algorithm>
#include <system_error>

#include "archive/read_archive.h"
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
    return name.starts_with(kPrefix) && name.ends_with(kSuffix) && name.size() > kPrefix.size() + kSuffix.size();
}

// The file's name for an object: a hash of its key, so that any description makes a name the
// file system takes; the file holds the object's name itself.
std::string NameFor(std::string_view key, int attempt) {
    std::uint64_t hash = 14695981039346656037ull;  // FNV-1a
    for (const char c : key) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string name(kPrefix);
    for (int shift = 60; shift >= 0; shift -= 4) name += kHex[(hash >> shift) & 0xF];
    if (attempt > 0) name += "-" + std::to_string(attempt);
    return name + std::string(kSuffix);
}

// A text on its line of the file: its tabs and line breaks would end its field.
std::string Field(std::string_view text) {
    std::string field(text);
    std::replace_if(field.begin(), field.end(), [](char c) { return c == '\t' || c == '\r' || c == '\n'; }, ' ');
    return field;
}

std::optional<int> ThicknessField(std::string_view text) {
    if (text.empty()) return std::nullopt;
    const gauge::ThicknessOrWhy parsed = gauge::ParseThickness(text);
    return parsed.hundredths;
}

}  // namespace

std::string EncodeNorms(const gauge::ObjectNorms& norms) {
    std::string text(kFirstLine);
    text += "\nobject\t" + Field(norms.object) + "\n";
    if (norms.inService) text += "in-service\t" + std::to_string(*norms.inService) + "\n";
    for (std::size_t f = 0; f < norms.files.size(); ++f) {
        const gauge::FileNorm& norm = norms.files[f];
        if (norm.empty()) continue;
        text += "file\t" + std::to_string(f) + "\t" + Field(norm.element) + "\t" +
                (norm.nominal ? gauge::ThicknessText(*norm.nominal, true) : std::string()) + "\t" +
                (norm.rejection ? gauge::ThicknessText(*norm.rejection, true) : std::string()) + "\n";
    }
    return text;
}

std::optional<gauge::ObjectNorms> DecodeNorms(std::string_view bytes) {
    if (bytes.size() > kMostNormsFileBytes || !text::IsValidUtf8(bytes)) return std::nullopt;
    std::vector<std::string_view> lines;
    for (std::size_t at = 0; at < bytes.size();) {
        const std::size_t end = bytes.find('\n', at);
        if (end == std::string_view::npos) return std::nullopt;  // a file cut short
        lines.push_back(bytes.substr(at, end - at));
        at = end + 1;
    }
    if (lines.size() < 2 || lines[0] != kFirstLine) return std::nullopt;
    gauge::ObjectNorms norms;
    std::vector<bool> seen(gauge::kMemoryFileCount, false);
    bool named = false;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        std::vector<std::string_view> fields;
        for (std::string_view rest = lines[i];;) {
            const std::size_t tab = rest.find('\t');
            fields.push_back(rest.substr(0, tab));
            if (tab == std::string_view::npos) break;
            rest.remove_prefix(tab + 1);
        }
        if (fields[0] == "object" && fields.size() == 2 && !named) {
            norms.object = std::string(fields[1]);
            named = !gauge::ObjectKey(norms.object).empty() && text::CharCount(norms.object) <= gauge::kLongestObject;
            if (!named) return std::nullopt;
        } else if (fields[0] == "in-service" && fields.size() == 2 && !norms.inService) {
            const std::string year(fields[1]);
            if (year.empty() || year.size() > 4 || year.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
            norms.inService = std::stoi(year);
            if (*norms.inService < gauge::kFirstServiceYear || *norms.inService > kMostYear) return std::nullopt;
        } else if (fields[0] == "file" && fields.size() == 5) {
            if (fields[1].size() != 1 || fields[1][0] < '0' || fields[1][0] > '9') return std::nullopt;
            const auto f = static_cast<std::size_t>(fields[1][0] - '0');
            if (seen[f]) return std::nullopt;
            seen[f] = true;
            gauge::FileNorm norm{std::string(fields[2]), ThicknessField(fields[3]), ThicknessField(fields[4])};
            if ((!fields[3].empty() && !norm.nominal) || (!fields[4].empty() && !norm.rejection)) return std::nullopt;
            if (norm.empty() || !gauge::NormFault(norm).empty()) return std::nullopt;
            norms.files[f] = std::move(norm);
        } else {
            return std::nullopt;
        }
    }
    if (!named) return std::nullopt;
    return norms;
}

NormsListing NormsStore::List() const {
    NormsListing listing;
    if (folder_.empty()) {
        listing.problem = "there is no home folder to keep norms in";
        return listing;
    }
    std::error_code error;
    if (!std::filesystem::is_directory(folder_, error)) return listing;  // no norms yet
    std::vector<std::string> names;
    std::filesystem::directory_iterator it(folder_, error);
    if (error) listing.problem = "cannot read the folder " + platform::Utf8FromPath(folder_) + ": " + error.message();
    for (std::filesystem::directory_iterator end; !error && it != end; it.increment(error)) {
        std::string name = platform::Utf8FromPath(it->path().filename());
        if (IsNormsName(name)) names.push_back(std::move(name));
    }
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        const platform::FileRead file = platform::ReadRegularFile(platform::Utf8FromPath(folder_ / platform::PathFromUtf8(name)),
                                                                  kMostNormsFileBytes, platform::Links::Refuse);
        std::optional<gauge::ObjectNorms> norms = file.bytes ? DecodeNorms(*file.bytes) : std::nullopt;
        if (!norms) {
            ++listing.passedOver;
            continue;
        }
        listing.objects.push_back(std::move(*norms));
        listing.names.push_back(name);
    }
    return listing;
}

std::optional<gauge::ObjectNorms> NormsStore::Find(std::string_view description) const {
    const std::string key = gauge::ObjectKey(description);
    if (key.empty()) return std::nullopt;
    NormsListing listing = List();
    for (gauge::ObjectNorms& norms : listing.objects) {
        if (gauge::ObjectKey(norms.object) == key) return std::move(norms);
    }
    return std::nullopt;
}

std::optional<std::string> NormsStore::Keep(const gauge::ObjectNorms& norms, bool operatorWords) const {
    const std::string key = gauge::ObjectKey(norms.object);
    if (key.empty()) return operatorWords ? "не названо описание объекта" : "the object has no name";
    if (folder_.empty()) return operatorWords ? "нет домашней папки, где хранить нормы" : "there is no home folder to keep norms in";
    const std::string folder = platform::Utf8FromPath(folder_);
    if (const auto why = platform::MakePrivateFolder(folder)) {
        return operatorWords ? "не удалось создать папку норм " + folder + " (" + *why + ")" : *why;
    }
    // The object's own file is written over whole; a new object takes a name nobody holds.
    const NormsListing listing = List();
    for (std::size_t i = 0; i < listing.objects.size(); ++i) {
        if (gauge::ObjectKey(listing.objects[i].object) != key) continue;
        const std::string path = platform::Utf8FromPath(folder_ / platform::PathFromUtf8(listing.names[i]));
        if (norms.empty()) {
            std::error_code error;
            std::filesystem::remove(platform::PathFromUtf8(path), error);
            if (!error) return std::nullopt;
            return operatorWords ? "не удалось удалить файл " + path + ": " + error.message()
                                 : "cannot remove " + path + ": " + error.message();
        }
        const platform::WriteResult written = platform::WriteFileAtomically(path, EncodeNorms(norms));
        if (written.ok()) return std::nullopt;
        return operatorWords ? platform::OperatorText(written) : written.message;
    }
    if (norms.empty()) return std::nullopt;
    constexpr int kAttempts = 100;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        const platform::WriteResult written =
            platform::CreateNewFile(platform::Utf8FromPath(folder_ / NameFor(key, attempt)), EncodeNorms(norms));
        if (written.ok()) return std::nullopt;
        if (!written.taken) return operatorWords ? platform::OperatorText(written) : written.message;
    }
    return operatorWords ? "все имена файлов норм для этого объекта заняты" : "every name for this object's norms is taken";
}

std::filesystem::path DefaultNormsFolder() {
    const std::filesystem::path data = DefaultArchiveFolder();
    return data.empty() ? data : data / "norms";
}

}  // namespace ork::archive
