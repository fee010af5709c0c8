#include "archive/read_archive.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <system_error>

#include "gauge/integer_text.h"
#include "gauge/number_format.h"
#include "platform/atomic_file.h"
#include "platform/utf8_paths.h"

namespace ork::archive {

namespace {

constexpr std::string_view kMagic = "ork read 1\n";
constexpr std::string_view kEnd = "\nend\n";
constexpr std::string_view kExtension = ".orkread";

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

std::optional<gauge::LocalTime> ParseTime(std::string_view text) {
    int parts[6] = {};
    std::size_t at = 0;
    for (int& part : parts) {
        const std::size_t end = std::min(text.find(' ', at), text.size());
        const auto value = text::ParseInteger(text.substr(at, end - at));
        if (!value) return std::nullopt;
        part = *value;
        at = end + 1;
    }
    return gauge::LocalTime{parts[0], parts[1], parts[2], parts[3], parts[4], parts[5]};
}

// "20261213-100000": the read's time, so that names sort as the reads were made.
std::string NameStem(const gauge::LocalTime& t) {
    std::string stem;
    text::AppendDecimal(stem, t.year);
    text::AppendTwoDigits(stem, t.month);
    text::AppendTwoDigits(stem, t.day);
    stem += '-';
    text::AppendTwoDigits(stem, t.hour);
    text::AppendTwoDigits(stem, t.minute);
    text::AppendTwoDigits(stem, t.second);
    return stem;
}

std::optional<std::string> ReadFileBytes(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(file), {});
}

}  // namespace

std::string EncodeRead(const KeptRead& kept) {
    const gauge::ReadOut& read = kept.read;
    std::string text(kMagic);
    const auto line = [&text](std::string_view key, std::string_view value) {
        text.append(key).append("=").append(Escaped(value)).append("\n");
    };
    line("time", TimeText(read.time));
    line("first", std::to_string(read.firstFile));
    line("last", std::to_string(read.lastFile));
    line("erase", read.erase ? "1" : "0");
    line("connection", kept.connection);
    line("description", read.header.description);
    line("operator", read.header.operatorName);
    line("device", read.header.deviceNumber);
    line("date", read.header.dateTime);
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
    const auto number = [&field](std::string_view key) -> std::optional<int> {
        const auto value = field(key);
        return value ? text::ParseInteger(*value) : std::nullopt;
    };
    const auto size = number("bytes");
    const auto sizeBefore = field("before") ? number("before") : std::optional<int>(0);
    const auto sizeAfter = field("after") ? number("after") : std::optional<int>(0);
    const auto first = number("first");
    const auto last = number("last");
    const auto time = field("time") ? ParseTime(*field("time")) : std::nullopt;
    const bool complete = field("complete").value_or("1") == "1";
    const std::size_t bodyAt = headerEnd + 2;
    if (!size || !sizeBefore || !sizeAfter || !first || !last || !time || !field("erase")) return std::nullopt;
    if (*size < 0 || *sizeBefore < 0 || *sizeAfter < 0) return std::nullopt;
    const auto imageSize = static_cast<std::size_t>(*size);
    const auto beforeSize = static_cast<std::size_t>(*sizeBefore);
    const auto afterSize = static_cast<std::size_t>(*sizeAfter);
    if (bodyAt + beforeSize + imageSize + afterSize + kEnd.size() != bytes.size()) return std::nullopt;
    // All ten files, or one file; an answer of its whole length unless the exchange broke.
    const bool allFiles = *first != *last;
    const bool range = allFiles ? *first == 0 && *last == gauge::kMemoryFileCount - 1
                                : *first >= 0 && *first < gauge::kMemoryFileCount;
    const std::size_t answerLength = allFiles ? gauge::kAllFilesSize : gauge::kMemoryFileSize;
    if (!range || (complete ? imageSize != answerLength : imageSize > answerLength)) return std::nullopt;

    KeptRead kept;
    gauge::ReadOut& read = kept.read;
    const auto part = [&bytes](std::size_t at, std::size_t length) {
        const std::string_view piece = bytes.substr(at, length);
        return std::vector<std::uint8_t>(piece.begin(), piece.end());
    };
    read.before = part(bodyAt, beforeSize);
    read.image = part(bodyAt + beforeSize, imageSize);
    read.after = part(bodyAt + beforeSize + imageSize, afterSize);
    read.complete = complete;
    read.firstFile = *first;
    read.lastFile = *last;
    read.erase = *field("erase") == "1";
    read.time = *time;
    read.header = {field("description").value_or(""), field("operator").value_or(""), field("device").value_or(""),
                   field("date").value_or("")};
    kept.connection = field("connection").value_or("");
    return kept;
}

std::optional<std::string> ReadArchive::Keep(const KeptRead& kept) const {
    std::error_code error;
    std::filesystem::create_directories(folder_, error);
    if (error) return "cannot make the folder " + platform::Utf8FromPath(folder_) + ": " + error.message();
    const std::string stem = NameStem(kept.read.time);
    for (int n = 1; n < 1000; ++n) {  // reads within one second get the next number
        std::string name = stem + "-" + (n < 10 ? "00" : n < 100 ? "0" : "") + std::to_string(n) + std::string(kExtension);
        const std::filesystem::path path = folder_ / name;
        if (std::filesystem::exists(path, error)) continue;
        const platform::WriteResult written = platform::WriteFileAtomically(platform::Utf8FromPath(path), EncodeRead(kept));
        if (!written.ok()) return written.message;
        return std::nullopt;
    }
    return "too many reads within one second";
}

std::vector<std::string> ReadArchive::Names() const {
    std::vector<std::string> names;
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder_, error), end; !error && it != end; it.increment(error)) {
        const std::string name = platform::Utf8FromPath(it->path().filename());
        if (!name.ends_with(kExtension) || name.starts_with(".")) continue;
        if (const auto bytes = ReadFileBytes(it->path()); bytes && DecodeRead(*bytes)) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::optional<KeptRead> ReadArchive::Load(const std::string& name) const {
    const auto bytes = ReadFileBytes(folder_ / platform::PathFromUtf8(name));
    return bytes ? DecodeRead(*bytes) : std::nullopt;
}

std::size_t ReadArchive::Prune(std::size_t keep) const {
    const std::vector<std::string> names = Names();
    std::size_t removed = 0;
    for (std::size_t i = 0; i + keep < names.size(); ++i) {
        std::error_code error;
        if (std::filesystem::remove(folder_ / platform::PathFromUtf8(names[i]), error)) ++removed;
    }
    return removed;
}

std::filesystem::path DefaultArchiveFolder() {
#ifdef _WIN32
    if (const wchar_t* local = _wgetenv(L"LOCALAPPDATA"); local != nullptr && local[0] != L'\0') {
        return std::filesystem::path(local) / "ork";
    }
    return std::filesystem::path(L".") / "ork";
#else
    if (const char* dataHome = std::getenv("XDG_DATA_HOME"); dataHome != nullptr && dataHome[0] == '/') {
        return std::filesystem::path(dataHome) / "ork";
    }
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home != nullptr ? home : ".") / ".local" / "share" / "ork";
#endif
}

}  // namespace ork::archive
