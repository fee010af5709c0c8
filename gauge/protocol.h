// What a protocol of ultrasonic thickness measurement is made from, as issuing keeps it: the
// read (its header texts as they stood when issued), an earlier read to compare with, the
// object's norms in force at the measurement with its details, the laboratory, the
// instruments and the specialist as the registers held them, the number and the day of
// issue. From these alone the protocol is written again, the same, whatever changed since.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gauge/norms.h"
#include "gauge/read_out.h"
#include "gauge/registers.h"

namespace ork::gauge {

struct ProtocolInputs {
    std::string number{};  // "3-2026"
    NormsDay issued{};
    ReadOut read{};
    std::optional<ReadOut> older{};
    ObjectNorms norms{};  // the version in force at the read's measurement, the year in service, the details
    Laboratory laboratory{};
    // The gauge as the register holds the read's device number; none: not registered.
    std::optional<Instrument> gauge{};
    std::optional<Instrument> probe{};
    std::optional<Instrument> block{};
    std::optional<Specialist> specialist{};
    // The earlier read's scheme of points, in force on its own day (none: it had none), which
    // pairs its points with the read's by name.
    std::optional<PointScheme> olderScheme{};
    // The object's drawing's bytes (norms.picture names it), found where it is kept when the
    // protocol is shown or printed; not kept with the protocol, whose norms keep its name.
    std::string pictureBytes{};
};

// Puts the object's norms (every version; none: the object has none) in the inputs as a
// protocol files them: those in force at the read's measurement, and the earlier read's scheme
// in force on its day. The read and the earlier read are set first.
void PutNormsInForce(ProtocolInputs& inputs, const std::optional<ObjectNorms>& norms);

// The number offered for the next protocol issued in `year`: numbers run per calendar year as
// "N-ГГГГ", one past the greatest such of that year among `issued` ("1-2026" for the first).
std::string NextProtocolNumber(const std::vector<std::string>& issued, int year);
// Whether a number is one a protocol can carry: not blank, on one line, at most 40 characters.
std::string ProtocolNumberFault(std::string_view number);

// What must be true at the time of the measurement and is not: each a line of the protocol's
// words, said in red wherever the read is shown ("поверка истекла 01.06.2026").
enum class Lapse { GaugeUnregistered, NoDeviceNumber, GaugeVerificationEnded, BlockVerificationEnded,
                   SpecialistCertificateEnded, AttestationEnded };
struct LapseNote {
    Lapse lapse;
    std::string text;
};
// The gauge's own: its number missing from the read, not registered, its verification ended
// before `measured`. `gauge` is the register's entry for the read's device number, if any.
std::vector<LapseNote> GaugeLapses(std::string_view deviceNumber, const std::optional<Instrument>& gauge,
                                   const NormsDay& measured);
// Every lapse of a protocol's inputs at its read's measurement.
std::vector<LapseNote> ProtocolLapses(const ProtocolInputs& inputs);
// "поверка истекла 01.06.2026"
std::string VerificationEndedText(const NormsDay& until);

// The day a read was measured on (its "Дата и время", else when it was read).
NormsDay MeasuredDay(const ReadOut& read);

}  // namespace ork::gauge
