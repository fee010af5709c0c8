// A kept read's header texts put right afterwards (a typo in the description, the day of the
// measurement typed wrong): kept in a small file beside the read, never by rewriting the read,
// whose bytes stay as the gauge sent them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "gauge/read_out_report.h"

namespace ork::archive {

// Each text given takes the place of the kept one; the others stay as kept.
struct HeaderCorrection {
    std::optional<std::string> description{};
    std::optional<std::string> operatorName{};
    std::optional<std::string> deviceNumber{};
    std::optional<std::string> dateTime{};
    std::int64_t utcSeconds = 0;  // when it was made

    bool Empty() const { return !description && !operatorName && !deviceNumber && !dateTime; }
};

// How a kept read stands with its correction: none, one in use, or one that is damaged or no
// file of ours (passed over: the read is shown as kept, and the correction counted).
enum class Correction : std::uint8_t { None, Made, PassedOver };

std::string EncodeCorrection(const HeaderCorrection& correction);
// Nothing when the bytes are no whole correction of this version.
std::optional<HeaderCorrection> DecodeCorrection(std::string_view bytes);

// The texts as corrected.
gauge::HeaderTexts Corrected(gauge::HeaderTexts kept, const HeaderCorrection& correction);
// The correction that takes `kept` to `wanted`: only the texts that differ.
HeaderCorrection CorrectionBetween(const gauge::HeaderTexts& kept, const gauge::HeaderTexts& wanted);

// "20261213-100005Z-001.orkfix" beside "20261213-100005Z-001.orkread"; nothing for a name that
// is not a read's.
std::optional<std::string> CorrectionName(std::string_view readName);
// The read a correction's name belongs to; nothing for any other name.
std::optional<std::string> CorrectedReadName(std::string_view correctionName);

inline constexpr std::size_t kMostCorrectionBytes = 64 * 1024;

}  // namespace ork::archive
