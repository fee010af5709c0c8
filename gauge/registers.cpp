/*
 * Holds the rules for register entries: the fixed words for instrument kinds and qualification
 * levels, the comparison of two entries, and the checks of their fields. Each check of a whole
 * entry lists its fields with a label and a required flag; FirstFault passes them one by one to
 * TextFault and stops at the first complaint. An empty string means that no fault was found, so
 * callers test the result for emptiness.
 */
#include "gauge/registers.h"

#include <array>
#include <utility>

#include "gauge/utf8.h"

namespace ork::gauge {

bool Laboratory::empty() const {
    // One filled field or one date is enough to make the laboratory non-empty.
    return name.empty() && address.empty() && attestation.empty() && !attestedOn && !attestationUntil && head.empty();
}

std::string_view InstrumentKindText(InstrumentKind kind) {
    switch (kind) {
        case InstrumentKind::Gauge: return "толщиномер";
        case InstrumentKind::Probe: return "преобразователь";
        case InstrumentKind::Block: return "СОП";
    }
    // Reached only by a value outside the enumerators; the empty view then stands for no text.
    return {};
}

std::string_view InstrumentKindWord(InstrumentKind kind) {
    switch (kind) {
        case InstrumentKind::Gauge: return "gauge";
        case InstrumentKind::Probe: return "probe";
        case InstrumentKind::Block: return "block";
    }
    return {};
}

std::optional<InstrumentKind> InstrumentKindOfWord(std::string_view word) {
    // Searching through InstrumentKindWord keeps both directions in agreement, but a new kind must
    // also be added to this list or its word will not be read back. The match is exact: "probe" is
    // found, "Probe" is not.
    for (const InstrumentKind kind : {InstrumentKind::Gauge, InstrumentKind::Probe, InstrumentKind::Block}) {
        if (word == InstrumentKindWord(kind)) return kind;
    }
    return std::nullopt;
}

std::string_view LevelText(QualificationLevel level) {
    switch (level) {
        case QualificationLevel::I: return "I";
        case QualificationLevel::II: return "II";
        case QualificationLevel::III: return "III";
    }
    return {};
}

std::optional<QualificationLevel> LevelOfText(std::string_view text) {
    for (const QualificationLevel level : {QualificationLevel::I, QualificationLevel::II, QualificationLevel::III}) {
        // The whole text is compared, so "II" is not taken for "I".
        if (text == LevelText(level)) return level;
    }
    return std::nullopt;
}

bool SameEntry(std::string_view a, std::string_view b) {
    const std::string key = ObjectKey(a);
    // Entries are compared by key, not by letter. An empty key matches nothing, so two unfilled
    // entries do not count as the same.
    return !key.empty() && key == ObjectKey(b);
}

std::string TextFault(std::string_view field, std::string_view text, bool required) {
    const std::string name(field);
    // Encoding is checked first, so that the character count below works on well-formed text.
    if (!text::IsValidUtf8(text)) return name + ": текст не в кодировке UTF-8";
    if (text.find_first_of("\t\r\n") != std::string_view::npos) return name + ": текст должен быть в одну строку";
    // The limit is in characters, not bytes, and a text of exactly that length passes.
    if (text::CharCount(text) > kLongestRegisterText) {
        return name + ": длиннее " + std::to_string(kLongestRegisterText) + " знаков";
    }
    // Emptiness is judged by the key, so a required text that is not empty but yields an empty key
    // is refused too.
    if (required && ObjectKey(text).empty()) return name + ": не указано";
    return {};
}

namespace {

// The first fault of fields checked in order, or empty.
std::string FirstFault(std::initializer_list<std::pair<std::string_view, std::pair<std::string_view, bool>>> fields) {
    // The order of the list is the order of reporting: with two bad fields, the user hears of the
    // first.
    for (const auto& [field, text] : fields) {
        if (std::string fault = TextFault(field, text.first, text.second); !fault.empty()) return fault;
    }
    return {};
}

}  // namespace

std::string LaboratoryFault(const Laboratory& lab) {
    std::string fault = FirstFault({{"наименование лаборатории", {lab.name, false}},
                                    {"адрес", {lab.address, false}},
                                    {"аттестат", {lab.attestation, false}},
                                    {"руководитель", {lab.head, false}}});
    // The dates are compared only once the texts are in order and both dates are given; equal
    // dates pass.
    if (fault.empty() && lab.attestedOn && lab.attestationUntil && *lab.attestationUntil < *lab.attestedOn) {
        fault = "аттестат действителен до: раньше даты аттестата";
    }
    return fault;
}

std::string InstrumentFault(const Instrument& instrument) {
    // Model and serial number are required; the verification may be left empty but must still be
    // valid text of one line.
    return FirstFault({{"модель", {instrument.model, true}},
                       {"заводской номер", {instrument.serial, true}},
                       {"свидетельство о поверке", {instrument.verification, false}}});
}

std::string SpecialistFault(const Specialist& specialist) {
    return FirstFault({{"фамилия и инициалы", {specialist.name, true}},
                       {"удостоверение", {specialist.certificate, true}}});
}

std::string DetailsFault(const ObjectDetails& details) {
    // Nothing here is required, so details left entirely empty have no fault.
    return FirstFault({{"зав. №", {details.factoryNumber, false}},
                       {"рег. №", {details.registrationNumber, false}},
                       {"инв. №", {details.inventoryNumber, false}},
                       {"заказчик", {details.customer, false}},
                       {"место", {details.place, false}},
                       {"методика контроля", {details.methodDocs, false}},
                       {"нормы оценки", {details.assessmentDocs, false}}});
}

}  // namespace ork::gauge
