// What a laboratory enters once and every protocol it issues names: the laboratory itself,
// its instruments with their verification, its specialists with their certificates, and an
// object's numbers, customer, place and documents (kept with the object's norms). Plain
// values with the checks a typed entry is held to; keeping them is the archive's.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gauge/norms.h"

namespace ork::gauge {

struct Laboratory {
    std::string name{};
    std::string address{};
    std::string attestation{};                // the attestation's (accreditation's) number
    std::optional<NormsDay> attestedOn{};     // its date
    std::optional<NormsDay> attestationUntil{};
    std::string head{};                       // the head of the laboratory

    bool empty() const;
    bool operator==(const Laboratory&) const = default;
};

enum class InstrumentKind { Gauge, Probe, Block };
// "толщиномер", "преобразователь", "СОП"; and the command line's "gauge", "probe", "block".
std::string_view InstrumentKindText(InstrumentKind kind);
std::string_view InstrumentKindWord(InstrumentKind kind);
std::optional<InstrumentKind> InstrumentKindOfWord(std::string_view word);

struct Instrument {
    InstrumentKind kind = InstrumentKind::Gauge;
    std::string model{};          // "ОРВЕН-К5", "П112-5-6/2", "СОП-1"
    std::string serial{};         // its serial (factory) number
    std::string verification{};   // the verification certificate's number
    std::optional<NormsDay> validUntil{};

    bool operator==(const Instrument&) const = default;
};

enum class QualificationLevel { I = 1, II = 2, III = 3 };
std::string_view LevelText(QualificationLevel level);  // "I", "II", "III"
std::optional<QualificationLevel> LevelOfText(std::string_view text);

struct Specialist {
    std::string name{};
    QualificationLevel level = QualificationLevel::II;
    std::string certificate{};
    std::optional<NormsDay> validUntil{};

    bool operator==(const Specialist&) const = default;
};

// Whether two serial numbers (or two names) are the same entry's: compared as objects are,
// without regard to case or blanks at the ends and repeated.
bool SameEntry(std::string_view a, std::string_view b);

// A register's text field as typed: at most this many characters, on one line.
inline constexpr std::size_t kLongestRegisterText = 300;

// Why an entry cannot be kept, naming its field in the operator's words ("заводской номер:
// не указан"), or empty when it can.
std::string LaboratoryFault(const Laboratory& lab);
std::string InstrumentFault(const Instrument& instrument);
std::string SpecialistFault(const Specialist& specialist);
std::string DetailsFault(const ObjectDetails& details);
// The same for one text: `field` names it; `required` refuses a blank one.
std::string TextFault(std::string_view field, std::string_view text, bool required);

// Whether something valid until `until` was valid on `day`: valid through its last day.
inline bool ValidOn(const std::optional<NormsDay>& until, const NormsDay& day) { return !until || day <= *until; }

}  // namespace ork::gauge
