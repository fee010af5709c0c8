/*
 * Looks up and replaces single values in the text of an ini file. Each read loads the file afresh,
 * takes a byte-order mark off in IniText and lets ReadIniValue search the bytes; a write loads it
 * the same way, has WriteIniValue build the whole new text and hands that to WriteFileAtomically.
 * IniFile keeps just the path, so a change made outside shows at the next call. Both directions
 * share SplitLines and Parse, so a write replaces the very line a read would find.
 */
#include "settings/ini_file.h"

#include <charconv>
#include <cstdint>
#include <vector>

#include "gauge/cp1251.h"
#include "gauge/integer_text.h"
#include "platform/atomic_file.h"
#include "platform/own_files.h"

namespace ork::settings {

namespace {

using text::TrimBlanks;

// Folds A to Z alone: names with other letters, such as Cyrillic ones, match only when their bytes
// are equal.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (Lower(a[i]) != Lower(b[i])) return false;
    }
    return true;
}

// The file's lines without their line ends (CR LF or LF).
std::vector<std::string_view> SplitLines(std::string_view bytes) {
    // The views point into `bytes`, which must outlive them. A last line without a line end still
    // counts, while a final line end adds no empty line: "a\r\nb" gives a and b, "a\r\n" gives a.
    std::vector<std::string_view> lines;
    while (!bytes.empty()) {
        const std::size_t end = bytes.find('\n');
        std::string_view line = bytes.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        if (end == std::string_view::npos) break;
        bytes.remove_prefix(end + 1);
    }
    return lines;
}

enum class LineKind { Other, Section, Entry };

struct ParsedLine {
    LineKind kind = LineKind::Other;
    std::string_view name;   // the section's or the key's
    std::string_view value;  // an entry's, trimmed, quotes still on
};

// Splits at the first "=", so a value may hold more of them: " Port = a=b " gives the name Port
// and the value a=b.
ParsedLine Parse(std::string_view line) {
    const std::string_view text = TrimBlanks(line);
    if (text.empty() || text.front() == ';') return {};
    if (text.front() == '[') {
        const std::size_t close = text.find(']');
        return {LineKind::Section, TrimBlanks(text.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1)), {}};
    }
    const std::size_t equals = text.find('=');
    if (equals == std::string_view::npos) return {};
    return {LineKind::Entry, TrimBlanks(text.substr(0, equals)), TrimBlanks(text.substr(equals + 1))};
}

std::string_view Unquote(std::string_view value) {
    // The size check keeps a lone quote, which is its own front and back, from giving a length of
    // 1 - 2.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

// An ini file is small: what is no regular file or larger than this reads as empty, so that a
// pipe or a device under its name can neither hang the program nor fill its memory.
constexpr std::size_t kMostIniBytes = 1024 * 1024;

std::string ReadFileBytes(const std::string& path) {
    return platform::ReadRegularFile(path, kMostIniBytes, platform::Links::Follow).bytes.value_or(std::string());
}

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

// A file as the reader takes it: Windows-1251, or UTF-8 when an editor saved it with the
// byte-order mark (which is kept for the writes).
struct IniText {
    std::string bytes;  // without the mark
    bool utf8 = false;

    explicit IniText(std::string fileBytes) : bytes(std::move(fileBytes)) {
        // The mark has to go before parsing: left on, it would hide the "[" of a section on the
        // first line.
        utf8 = bytes.starts_with(kUtf8Mark);
        if (utf8) bytes.erase(0, kUtf8Mark.size());
    }
    // Values alone are converted; section and key names are compared and written as the caller's
    // bytes.
    std::string Decode(const std::string& value) const { return utf8 ? value : text::DecodeCp1251(value); }
    std::string Encode(std::string_view value) const { return utf8 ? std::string(value) : text::EncodeCp1251(value); }
    std::string FileBytes(const std::string& text) const { return utf8 ? std::string(kUtf8Mark) + text : text; }
};

}  // namespace

std::optional<int> ParseIniInteger(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    int base = 10;
    // std::from_chars takes neither "+" nor "0x", so both are stripped by hand. A bare "0x" stays
    // decimal and fails at the x.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    // Wider than the result, so that 2147483648 can be held before the minus sign turns it into
    // the least int.
    long long value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (text.empty() || ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    if (negative) value = -value;
    if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
    return static_cast<int>(value);
}

std::string ReadIniValue(std::string_view fileBytes, std::string_view section, std::string_view key, bool& found) {
    found = false;
    bool inSection = false;
    bool sectionSeen = false;
    for (const std::string_view line : SplitLines(fileBytes)) {
        const ParsedLine parsed = Parse(line);
        if (parsed.kind == LineKind::Section) {
            // The first section of a name is the one that counts.
            if (inSection) return {};
            inSection = !sectionSeen && SameName(parsed.name, section);
            sectionSeen = sectionSeen || inSection;
        } else if (parsed.kind == LineKind::Entry && inSection && SameName(parsed.name, key)) {
            // `found` tells a key with an empty value from a missing one; both return an empty
            // string.
            found = true;
            return std::string(Unquote(parsed.value));
        }
    }
    return {};
}

std::string WriteIniValue(std::string_view fileBytes, std::string_view section, std::string_view key,
                          std::string_view valueBytes) {
    // Lines are rebuilt from these views, so each comes out with CR LF, even one that ended in LF
    // alone or had no line end.
    const std::vector<std::string_view> lines = SplitLines(fileBytes);
    // Appended piece by piece: "literal" + string trips a false overlap warning of GCC 12 at -O3.
    const std::string entry = std::string(key).append("=").append(valueBytes);
    std::vector<std::string_view> out;
    out.reserve(lines.size() + 2);

    // Where the first section of the name lies, and its entries.
    std::optional<std::size_t> sectionLine;
    std::optional<std::size_t> keyLine;
    std::optional<std::size_t> lastEntry;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const ParsedLine parsed = Parse(lines[i]);
        if (parsed.kind == LineKind::Section) {
            if (sectionLine) break;
            if (SameName(parsed.name, section)) sectionLine = i;
        } else if (parsed.kind == LineKind::Entry && sectionLine) {
            // Blank lines and comments do not move this on, so a new key lands right below the
            // last entry and above the blank line that parts two sections.
            lastEntry = i;
            if (!keyLine && SameName(parsed.name, key)) keyLine = i;
        }
    }

    const std::string header = std::string("[").append(section).append("]");
    std::string text;
    const auto add = [&text](std::string_view line) { text.append(line).append("\r\n"); };
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (keyLine && i == *keyLine) {
            // The line is replaced whole: "port = 'a'" becomes "Port=b" when the caller says Port.
            // Later duplicates stay, as the reader never gets to them.
            add(entry);
            continue;
        }
        add(lines[i]);
        // A section without entries has no lastEntry, so the key goes right under its header.
        if (!keyLine && sectionLine && i == lastEntry.value_or(*sectionLine)) add(entry);
    }
    if (!sectionLine) {
        add(header);
        add(entry);
    }
    return text;
}

std::string IniFile::ReadString(std::string_view section, std::string_view key, std::string_view defaultValue) const {
    bool found = false;
    const IniText file(ReadFileBytes(path_));
    const std::string value = ReadIniValue(file.bytes, section, key, found);
    return found ? file.Decode(value) : std::string(defaultValue);
}

int IniFile::ReadInteger(std::string_view section, std::string_view key, int defaultValue) const {
    bool found = false;
    // The temporary IniText lives until ReadIniValue has returned a string of its own. Digits and
    // signs are the same bytes in both encodings, so nothing is decoded.
    const std::string value = ReadIniValue(IniText(ReadFileBytes(path_)).bytes, section, key, found);
    return found ? ParseIniInteger(value).value_or(defaultValue) : defaultValue;
}

bool IniFile::ReadBool(std::string_view section, std::string_view key, bool defaultValue) const {
    return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

bool IniFile::HasKey(std::string_view section, std::string_view key) const {
    bool found = false;
    ReadIniValue(IniText(ReadFileBytes(path_)).bytes, section, key, found);
    return found;
}

void IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
    const IniText earlier(ReadFileBytes(path_));
    // A line break would end the entry and start a line of its own.
    std::string bytes = earlier.Encode(value);
    // This runs on the encoded bytes, the form in which SplitLines will see them. "a\r\nb" becomes
    // a and b with two blanks between.
    for (char& c : bytes) {
        if (c == '\r' || c == '\n') c = ' ';
    }
    const std::string text = earlier.FileBytes(WriteIniValue(earlier.bytes, section, key, bytes));
    if (!platform::WriteFileAtomically(path_, text).ok()) throw IniWriteError(path_);
}

void IniFile::WriteInteger(std::string_view section, std::string_view key, int value) {
    WriteString(section, key, std::to_string(value));
}

void IniFile::WriteBool(std::string_view section, std::string_view key, bool value) {
    WriteString(section, key, value ? "1" : "0");
}

}  // namespace ork::settings
