// The laboratory's registers, kept beside the norms in the "registers" folder of the user's
// data folder: the laboratory, its instruments, its specialists, a small text file each,
// written whole under the folder's lock. A file that is not a whole register of ours
// (damaged, foreign, a link, a pipe) is passed over and counted, never fatal, and never
// written over: a change of that register is refused until it is put right or removed.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gauge/read_out.h"
#include "gauge/registers.h"

namespace ork::archive {

struct Registers {
    gauge::Laboratory laboratory{};
    std::vector<gauge::Instrument> instruments{};
    std::vector<gauge::Specialist> specialists{};
    std::vector<std::string> passedOver{};  // the register files that are not whole registers of ours
    std::string problem{};                  // the folder could not be read: why (in English)

    // The instrument of a kind with that serial number, the specialist of that name.
    const gauge::Instrument* FindInstrument(gauge::InstrumentKind kind, std::string_view serial) const;
    const gauge::Specialist* FindSpecialist(std::string_view name) const;
};

// A register file's bytes, and the register from them (nothing: not a whole register of ours).
std::string EncodeLaboratory(const gauge::Laboratory& lab);
std::optional<gauge::Laboratory> DecodeLaboratory(std::string_view bytes);
std::string EncodeInstruments(const std::vector<gauge::Instrument>& instruments);
std::optional<std::vector<gauge::Instrument>> DecodeInstruments(std::string_view bytes);
std::string EncodeSpecialists(const std::vector<gauge::Specialist>& specialists);
std::optional<std::vector<gauge::Specialist>> DecodeSpecialists(std::string_view bytes);

// One entry as one line of fields (without its line break), and back: the issued protocols
// keep the entries they named so.
std::string InstrumentLine(const gauge::Instrument& instrument);
std::optional<gauge::Instrument> InstrumentOfLine(std::string_view line);
std::string SpecialistLine(const gauge::Specialist& specialist);
std::optional<gauge::Specialist> SpecialistOfLine(std::string_view line);

inline constexpr std::size_t kMostRegisterFileBytes = 256 * 1024;

enum class Register { Laboratory, Instruments, Specialists };

class RegisterStore {
public:
    explicit RegisterStore(std::filesystem::path folder) : folder_(std::move(folder)) {}
    const std::filesystem::path& folder() const { return folder_; }

    Registers Load() const;
    // Changes one register under the folder's lock: read, changed by `change` (which returns
    // why the change cannot be made, or empty) and written whole. Nullopt when done, else why
    // not, in the operator's words when `operatorWords`, else in English (a refusal of
    // `change` as it gave it).
    std::optional<std::string> Change(Register which, const std::function<std::string(Registers&)>& change,
                                      bool operatorWords = false) const;

private:
    std::filesystem::path folder_;
};

// What was not true of a read's gauge on the day it was measured, as its report says it
// ("поверка истекла 01.06.2026", "прибор № 2048 не внесён в реестр средств измерений"):
// none at all (nullopt) while no gauge is registered, so that a laboratory that keeps no register
// sees its reports and tables as ever.
std::optional<std::vector<std::string>> GaugeNotes(const Registers& registers, const gauge::ReadOut& read);
bool GaugeRegistered(const Registers& registers);

// The "registers" folder beside the read archive; empty when there is no data folder.
std::filesystem::path DefaultRegistersFolder();

}  // namespace ork::archive
