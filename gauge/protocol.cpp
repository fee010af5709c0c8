/*
 * Prepares what a protocol states: its number, the norms in force, and whatever had lapsed by the
 * time of measurement. PutNormsInForce fills the inputs from the object's norms, and
 * ProtocolLapses later checks the registers' entries in those inputs. Validity is judged on the
 * day of measurement, not on the day of issue.
 */
#include "gauge/protocol.h"

#include <charconv>

#include "gauge/utf8.h"

namespace ork::gauge {

std::string NextProtocolNumber(const std::vector<std::string>& issued, int year) {
    const std::string suffix = "-" + std::to_string(year);
    long greatest = 0;
    for (const std::string& number : issued) {
        // The size test drops an entry that is the suffix alone, with no number before it.
        if (number.size() <= suffix.size() || !number.ends_with(suffix)) continue;
        const std::string_view digits(number.data(), number.size() - suffix.size());
        long value = 0;
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        // The whole prefix must parse, so "1-2-2026" is skipped, as is a number too large for
        // long. Gaps are not refilled: for 2026, "1-2026", "7-2026" and "9-2025" give "8-2026".
        if (error == std::errc() && end == digits.data() + digits.size() && value > greatest) greatest = value;
    }
    return std::to_string(greatest + 1) + suffix;
}

std::string ProtocolNumberFault(std::string_view number) {
    constexpr std::size_t kLongestNumber = 40;
    if (!text::IsValidUtf8(number)) return "номер протокола: текст не в кодировке UTF-8";
    if (ObjectKey(number).empty()) return "номер протокола: не указан";
    if (number.find_first_of("\t\r\n") != std::string_view::npos) return "номер протокола: текст должен быть в одну строку";
    // Counts characters, not bytes. The message spells the limit out, so it has to change together
    // with the constant.
    if (text::CharCount(number) > kLongestNumber) return "номер протокола: длиннее 40 знаков";
    return {};
}

std::string VerificationEndedText(const NormsDay& until) { return "поверка истекла " + NormsDayText(until); }

void PutNormsInForce(ProtocolInputs& inputs, const std::optional<ObjectNorms>& norms) {
    inputs.norms = norms ? NormsInForceFor(*norms, inputs.read) : ObjectNorms{};
    // Set after the assignment above, which replaces the whole struct, so the description is there
    // even when the object has no norms.
    inputs.norms.object = inputs.read.header.description;
    // Cleared first, so that a repeated call cannot keep the scheme of an earlier read since
    // removed or changed.
    inputs.olderScheme.reset();
    if (norms && inputs.older) {
        const ObjectNorms olderInForce = NormsInForceFor(*norms, *inputs.older);
        // Copied into the inputs, since olderInForce ends with this block.
        if (const PointScheme* scheme = olderInForce.Scheme()) inputs.olderScheme = *scheme;
    }
}

NormsDay MeasuredDay(const ReadOut& read) {
    const LocalTime measured = MeasuredAt(read);
    return {measured.year, measured.month, measured.day};
}

// Gives one note at most: the cases exclude each other, and a blank number is reported before the
// register's entry is looked at.
std::vector<LapseNote> GaugeLapses(std::string_view deviceNumber, const std::optional<Instrument>& gauge,
                                   const NormsDay& measured) {
    std::vector<LapseNote> notes;
    if (ObjectKey(deviceNumber).empty()) {
        notes.push_back({Lapse::NoDeviceNumber, "номер прибора не указан: прибор не найден в реестре средств измерений"});
    } else if (!gauge) {
        notes.push_back({Lapse::GaugeUnregistered,
                         "прибор № " + std::string(deviceNumber) + " не внесён в реестр средств измерений"});
    } else if (!ValidOn(gauge->validUntil, measured)) {
        notes.push_back({Lapse::GaugeVerificationEnded, VerificationEndedText(*gauge->validUntil)});
    }
    return notes;
}

std::vector<LapseNote> ProtocolLapses(const ProtocolInputs& inputs) {
    const NormsDay measured = MeasuredDay(inputs.read);
    std::vector<LapseNote> notes = GaugeLapses(inputs.read.header.deviceNumber, inputs.gauge, measured);
    // An absent block or specialist gives no note, whereas an absent gauge does.
    if (inputs.block && !ValidOn(inputs.block->validUntil, measured)) {
        notes.push_back({Lapse::BlockVerificationEnded, "СОП: " + VerificationEndedText(*inputs.block->validUntil)});
    }
    if (inputs.specialist && !ValidOn(inputs.specialist->validUntil, measured)) {
        notes.push_back({Lapse::SpecialistCertificateEnded,
                         "удостоверение специалиста истекло " + NormsDayText(*inputs.specialist->validUntil)});
    }
    if (!ValidOn(inputs.laboratory.attestationUntil, measured)) {
        notes.push_back({Lapse::AttestationEnded,
                         "аттестат лаборатории истёк " + NormsDayText(*inputs.laboratory.attestationUntil)});
    }
    return notes;
}

}  // namespace ork::gauge
