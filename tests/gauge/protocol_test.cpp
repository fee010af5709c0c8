// What a protocol judges by itself: the numbers that run per year, and what was not true of
// the instruments and the specialist on the day of the measurement.
#include "gauge/protocol.h"

#include <gtest/gtest.h>

#include "gauge/registers.h"

namespace ork::gauge {
namespace {

// The next number is one more than the greatest N among the issued texts of the form N-year,
// counted for the asked year alone and compared as numbers, so 9-2026 leads to 10-2026. Texts of
// another form are passed over, but in the last row 02-2026 still fits and counts as 2; without it
// the answer would be 1-2026.
TEST(NextProtocolNumber, RunsOnWithinTheYearAndStartsEachYearAtOne) {
    const struct {
        std::vector<std::string> issued;
        int year;
        std::string next;
    } cases[] = {
        {{}, 2026, "1-2026"},
        {{"1-2026", "2-2026"}, 2026, "3-2026"},
        {{"9-2026", "2-2026"}, 2026, "10-2026"},          // the greatest, not the last
        {{"7-2025", "3-2026"}, 2025, "8-2025"},
        {{"7-2025"}, 2026, "1-2026"},                     // a new year starts again
        {{"17/ЛНК", "x-2026", "-2026", "02-2026"}, 2026, "3-2026"},  // numbers typed by hand stand apart
    };
    for (const auto& c : cases) EXPECT_EQ(NextProtocolNumber(c.issued, c.year), c.next) << c.year;
}

// The date goes in as the header holds it, as text, so ProtocolLapses has to read the day out of
// it.
ReadOut MeasuredOn(const std::string& date, const std::string& device) {
    ReadOut read;
    read.header.dateTime = date;
    read.header.deviceNumber = device;
    return read;
}

// The whole list of notes is compared, so the rows also show that an unset block, specialist and
// attestation add nothing. A time after the date does not matter: "01.07.2026, 10:00:00" is judged
// as that day. A gauge registered without an end date gets no note, and a blank device number is
// worded apart from an unknown one, there being no number to quote.
TEST(ProtocolLapses, TheGaugeIsJudgedOnTheDayOfTheMeasurement) {
    const Instrument gauge{InstrumentKind::Gauge, "ОРВЕН-К5", "1024", "С-1", NormsDay{2026, 6, 1}};
    const struct {
        std::string measured;
        std::string device;
        std::optional<Instrument> registered;
        std::vector<std::string> said;
    } cases[] = {
        {"31.05.2026", "1024", gauge, {}},
        {"01.06.2026", "1024", gauge, {}},  // valid through its last day
        {"02.06.2026", "1024", gauge, {"поверка истекла 01.06.2026"}},
        {"01.07.2026, 10:00:00", "1024", gauge, {"поверка истекла 01.06.2026"}},
        {"01.07.2026", "1024", Instrument{InstrumentKind::Gauge, "ОРВЕН-К5", "1024", "", std::nullopt}, {}},
        {"01.03.2026", "555", std::nullopt, {"прибор № 555 не внесён в реестр средств измерений"}},
        {"01.03.2026", "  ", std::nullopt, {"номер прибора не указан: прибор не найден в реестре средств измерений"}},
    };
    for (const auto& c : cases) {
        ProtocolInputs inputs;
        inputs.read = MeasuredOn(c.measured, c.device);
        inputs.gauge = c.registered;
        std::vector<std::string> said;
        for (const LapseNote& note : ProtocolLapses(inputs)) said.push_back(note.text);
        EXPECT_EQ(said, c.said) << c.measured << " " << c.device;
    }
}

// On 01.07.2026 the block's verification has been over for a day and the attestation since
// January, so both are noted. The specialist's last day is the day measured and still holds.
TEST(ProtocolLapses, TheBlockTheSpecialistAndTheLaboratoryAreJudgedAlike) {
    ProtocolInputs inputs;
    inputs.read = MeasuredOn("01.07.2026", "1024");
    inputs.gauge = Instrument{InstrumentKind::Gauge, "ОРВЕН-К5", "1024", "С-1", NormsDay{2027, 1, 1}};
    inputs.probe = Instrument{InstrumentKind::Probe, "П112", "5", "", NormsDay{2020, 1, 1}};  // a probe is not verified
    inputs.block = Instrument{InstrumentKind::Block, "СОП-1", "77", "С-5", NormsDay{2026, 6, 30}};
    inputs.specialist = Specialist{"Петров П. П.", QualificationLevel::II, "0045", NormsDay{2026, 7, 1}};
    inputs.laboratory.attestationUntil = NormsDay{2026, 1, 1};
    std::vector<Lapse> lapses;
    for (const LapseNote& note : ProtocolLapses(inputs)) lapses.push_back(note.lapse);
    EXPECT_EQ(lapses, (std::vector<Lapse>{Lapse::BlockVerificationEnded, Lapse::AttestationEnded}));
    // One day less and the certificate no longer covers the measurement. Its note is expected at
    // index 1, where the attestation's stood before, so the order of the notes matters here.
    inputs.specialist->validUntil = NormsDay{2026, 6, 30};
    EXPECT_EQ(ProtocolLapses(inputs)[1].text, "удостоверение специалиста истекло 30.06.2026");
}

// A fault's text is the field's name and the reason; an empty string means no fault. A value of
// spaces alone counts as not given.
TEST(RegisterFaults, NameTheField) {
    EXPECT_EQ(InstrumentFault({InstrumentKind::Gauge, "ОРВЕН-К5", " ", "", std::nullopt}), "заводской номер: не указано");
    EXPECT_EQ(SpecialistFault({"Иванов И. И.", QualificationLevel::III, "", std::nullopt}), "удостоверение: не указано");
    EXPECT_EQ(DetailsFault({.place = "цех\t3"}), "место: текст должен быть в одну строку");
    EXPECT_EQ(LaboratoryFault({.name = std::string(301, 'x')}), "наименование лаборатории: длиннее 300 знаков");
    // Both dates are well formed; the fault lies in their order, and it is reported on the later
    // field of the pair.
    EXPECT_EQ(LaboratoryFault({.name = "ЛНК", .attestedOn = NormsDay{2025, 2, 1}, .attestationUntil = NormsDay{2025, 1, 1}}),
              "аттестат действителен до: раньше даты аттестата");
    EXPECT_EQ(LaboratoryFault({.name = "ЛНК", .address = "Пермь"}), "");
    EXPECT_EQ(ProtocolNumberFault(std::string(41, '1')), "номер протокола: длиннее 40 знаков");
    EXPECT_EQ(ProtocolNumberFault(" "), "номер протокола: не указан");
}

}  // namespace
}  // namespace ork::gauge
