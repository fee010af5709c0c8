/*
 * Turns a header correction into a short text and back, and applies or derives corrections between
 * two sets of header texts. The text is a first line, a `made` line, one `key=value` line for each
 * text given and a closing `end`; an unknown, repeated or broken line refuses the whole. The name
 * functions go from a read's file to its correction's and back by swapping the extension.
 */
#include "archive/read_correction.h"

#include <array>
#include <charconv>

#include "archive/escaped_text.h"

namespace ork::archive {

namespace {

constexpr std::string_view kMagic = "ork correction 1\n";
constexpr std::string_view kEnd = "end\n";
constexpr std::string_view kReadExtension = ".orkread";
constexpr std::string_view kExtension = ".orkfix";

// Ties a key in the file to its member, so that encoding and decoding cannot disagree on it. A new
// text needs a row here and its own line in Corrected, CorrectionBetween and
// HeaderCorrection::Empty.
struct Field {
    std::string_view key;
    std::optional<std::string> HeaderCorrection::*text;
};
constexpr std::array<Field, 4> kFields = {{
    {"description", &HeaderCorrection::description},
    {"operator", &HeaderCorrection::operatorName},
    {"device", &HeaderCorrection::deviceNumber},
    {"date", &HeaderCorrection::dateTime},
}};

}  // namespace

std::string EncodeCorrection(const HeaderCorrection& correction) {
    std::string text(kMagic);
    text += "made=" + std::to_string(correction.utcSeconds) + '\n';
    for (const Field& field : kFields) {
        if (const auto& value = correction.*field.text) {
            text.append(field.key).append("=");
            AppendEscaped(text, *value);
            text += '\n';
        }
    }
    return text += kEnd;
}

std::optional<HeaderCorrection> DecodeCorrection(std::string_view bytes) {
    if (!bytes.starts_with(kMagic) || !bytes.ends_with(kEnd)) return std::nullopt;
    bytes.remove_prefix(kMagic.size());
    // The two marks cannot overlap, as no tail of the first begins the last, so both removals stay
    // within the bytes.
    bytes.remove_suffix(kEnd.size());
    HeaderCorrection correction;
    bool made = false;
    while (!bytes.empty()) {
        const std::size_t end = bytes.find('\n');
        // A file cut after the line `description=weekend` also ends in `end` and a newline; taking
        // that off leaves `description=week` with no newline, which is refused here.
        if (end == std::string_view::npos) return std::nullopt;
        const std::string_view line = bytes.substr(0, end);
        bytes.remove_prefix(end + 1);
        // The first `=` splits the line, so a value may hold more of them: `description=a=b` gives
        // `a=b`.
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) return std::nullopt;
        const std::string_view key = line.substr(0, equals);
        const std::string_view value = line.substr(equals + 1);
        if (key == "made") {
            const auto [at, error] = std::from_chars(value.data(), value.data() + value.size(), correction.utcSeconds);
            // The number must fill the whole value: `12x` stops at `x`, and an empty, negative or
            // overflowing one is refused as well.
            if (made || error != std::errc() || at != value.data() + value.size() || correction.utcSeconds < 0) return std::nullopt;
            made = true;
            continue;
        }
        bool known = false;
        for (const Field& field : kFields) {
            if (key != field.key) continue;
            std::optional<std::string>& text = correction.*field.text;
            if (text) return std::nullopt;  // twice
            text = Unescaped(value);
            if (!text) return std::nullopt;
            known = true;
        }
        if (!known) return std::nullopt;
    }
    if (!made || correction.Empty()) return std::nullopt;
    return correction;
}

gauge::HeaderTexts Corrected(gauge::HeaderTexts kept, const HeaderCorrection& correction) {
    if (correction.description) kept.description = *correction.description;
    if (correction.operatorName) kept.operatorName = *correction.operatorName;
    if (correction.deviceNumber) kept.deviceNumber = *correction.deviceNumber;
    if (correction.dateTime) kept.dateTime = *correction.dateTime;
    return kept;
}

// A text emptied on purpose is a difference too: it is given as an empty string, which Corrected
// puts in place, while an absent one keeps the old. The time stays 0 for the caller to set.
HeaderCorrection CorrectionBetween(const gauge::HeaderTexts& kept, const gauge::HeaderTexts& wanted) {
    HeaderCorrection correction;
    if (wanted.description != kept.description) correction.description = wanted.description;
    if (wanted.operatorName != kept.operatorName) correction.operatorName = wanted.operatorName;
    if (wanted.deviceNumber != kept.deviceNumber) correction.deviceNumber = wanted.deviceNumber;
    if (wanted.dateTime != kept.dateTime) correction.dateTime = wanted.dateTime;
    return correction;
}

std::optional<std::string> CorrectionName(std::string_view readName) {
    if (!readName.ends_with(kReadExtension) || readName.size() == kReadExtension.size()) return std::nullopt;
    readName.remove_suffix(kReadExtension.size());
    return std::string(readName) + std::string(kExtension);
}

std::optional<std::string> CorrectedReadName(std::string_view correctionName) {
    if (!correctionName.ends_with(kExtension) || correctionName.size() == kExtension.size()) return std::nullopt;
    correctionName.remove_suffix(kExtension.size());
    return std::string(correctionName) + std::string(kReadExtension);
}

}  // namespace ork::archive
