/*
 * Keeps the laboratory, the instruments and the specialists as tab-separated text files in one
 * folder, each with its own first line. The decoders are strict: one bad line refuses its whole
 * file. RegisterStore::Load takes each file by itself and lists those it passes over;
 * RegisterStore::Change locks the folder, reads one register, lets the caller alter it, and writes
 * it only if the new bytes decode again. The last functions look up a read's gauge among the
 * instruments for notes on lapses, and find the default folder.
 */
#include "archive/registers_store.h"

#include <algorithm>
#include <array>

#include "archive/escaped_text.h"
#include "archive/read_archive.h"
#include "gauge/protocol.h"
#include "platform/atomic_file.h"
#include "gauge/utf8.h"
#include "platform/own_files.h"
#include "platform/utf8_paths.h"

namespace ork::archive {

namespace {

constexpr std::string_view kLaboratoryFile = "laboratory.txt";
constexpr std::string_view kInstrumentsFile = "instruments.txt";
constexpr std::string_view kSpecialistsFile = "specialists.txt";
constexpr std::string_view kLaboratoryFirstLine = "ork laboratory 1";
constexpr std::string_view kInstrumentsFirstLine = "ork instruments 1";
constexpr std::string_view kSpecialistsFirstLine = "ork specialists 1";
constexpr std::string_view kLockName = ".lock";

std::string_view FileOf(Register which) {
    switch (which) {
        case Register::Laboratory: return kLaboratoryFile;
        case Register::Instruments: return kInstrumentsFile;
        case Register::Specialists: return kSpecialistsFile;
    }
    return {};
}

// A day not given is written as `-`, so the number of fields on a line stays fixed.
std::string DayField(const std::optional<gauge::NormsDay>& day) { return day ? gauge::NormsDayText(*day) : "-"; }

bool ReadDay(std::string_view field, std::optional<gauge::NormsDay>& day) {
    // `day` is left as it came, so the caller has to pass one that is empty.
    if (field == "-") return true;
    day = gauge::ParseNormsDay(field);
    // The day must be spelled just as NormsDayText writes it; any other spelling that
    // ParseNormsDay might take is refused, so a day that was read is written back unchanged.
    return day.has_value() && field == gauge::NormsDayText(*day);
}

// The lines after the first, which must be `first`; nothing for a file that is not one of ours.
std::optional<std::vector<std::string_view>> LinesAfter(std::string_view bytes, std::string_view first) {
    // The lines returned are views into `bytes`, which must outlive them. A carriage return
    // anywhere refuses the file, so one saved with Windows line ends is not taken.
    if (bytes.size() > kMostRegisterFileBytes || !text::IsValidUtf8(bytes) || bytes.find('\r') != std::string_view::npos) {
        return std::nullopt;
    }
    std::vector<std::string_view> lines;
    for (std::size_t at = 0; at < bytes.size();) {
        const std::size_t end = bytes.find('\n', at);
        if (end == std::string_view::npos) return std::nullopt;  // cut short
        lines.push_back(bytes.substr(at, end - at));
        at = end + 1;
    }
    if (lines.empty() || lines.front() != first) return std::nullopt;
    // A file of the first line alone leaves an empty list, which for instruments and specialists
    // is a whole register without entries; the laboratory needs four more lines.
    lines.erase(lines.begin());
    return lines;
}

// An escaped text field that a typed entry could hold.
std::optional<std::string> TextField(std::string_view field, bool required) {
    std::optional<std::string> text = Unescaped(field);
    if (!text || !gauge::TextFault({}, *text, required).empty()) return std::nullopt;
    return text;
}

}  // namespace

// Points into `instruments`, so the result holds only until that vector changes or the Registers
// goes; null when none matches. The same serial number under another kind is another entry.
const gauge::Instrument* Registers::FindInstrument(gauge::InstrumentKind kind, std::string_view serial) const {
    const auto found = std::ranges::find_if(instruments, [&](const gauge::Instrument& instrument) {
        return instrument.kind == kind && gauge::SameEntry(instrument.serial, serial);
    });
    return found == instruments.end() ? nullptr : &*found;
}

const gauge::Specialist* Registers::FindSpecialist(std::string_view name) const {
    const auto found = std::ranges::find_if(specialists, [&](const gauge::Specialist& s) { return gauge::SameEntry(s.name, name); });
    return found == specialists.end() ? nullptr : &*found;
}

// Writes the four lines in the order DecodeLaboratory expects by position. Without days the third
// line is `attestation`, the number, `-` and `-`.
std::string EncodeLaboratory(const gauge::Laboratory& lab) {
    std::string text(kLaboratoryFirstLine);
    text += "\nname\t" + Escaped(lab.name) + "\naddress\t" + Escaped(lab.address) + "\nattestation\t" +
            Escaped(lab.attestation) + "\t" + DayField(lab.attestedOn) + "\t" + DayField(lab.attestationUntil) +
            "\nhead\t" + Escaped(lab.head) + "\n";
    return text;
}

std::optional<gauge::Laboratory> DecodeLaboratory(std::string_view bytes) {
    const auto lines = LinesAfter(bytes, kLaboratoryFirstLine);
    if (!lines || lines->size() != 4) return std::nullopt;
    gauge::Laboratory lab;
    const auto text = [](std::string_view line, std::string_view name, std::string& into) {
        const std::vector<std::string_view> fields = TabFields(line);
        if (fields.size() != 2 || fields[0] != name) return false;
        std::optional<std::string> value = TextField(fields[1], false);
        if (!value) return false;
        into = std::move(*value);
        return true;
    };
    if (!text((*lines)[0], "name", lab.name) || !text((*lines)[1], "address", lab.address) ||
        !text((*lines)[3], "head", lab.head)) {
        return std::nullopt;
    }
    const std::vector<std::string_view> attestation = TabFields((*lines)[2]);
    if (attestation.size() != 4 || attestation[0] != "attestation") return std::nullopt;
    std::optional<std::string> number = TextField(attestation[1], false);
    // The days go straight into `lab`, which is dropped on a refusal, so a half-read laboratory
    // never gets out.
    if (!number || !ReadDay(attestation[2], lab.attestedOn) || !ReadDay(attestation[3], lab.attestationUntil)) {
        return std::nullopt;
    }
    lab.attestation = std::move(*number);
    if (!gauge::LaboratoryFault(lab).empty()) return std::nullopt;
    return lab;
}

// The order of the six fields is the file format: InstrumentOfLine reads them by position, so a
// change here needs the same change there, and files already kept would no longer decode unless
// both forms are taken.
std::string InstrumentLine(const gauge::Instrument& instrument) {
    return "instrument\t" + std::string(gauge::InstrumentKindWord(instrument.kind)) + "\t" + Escaped(instrument.model) +
           "\t" + Escaped(instrument.serial) + "\t" + Escaped(instrument.verification) + "\t" +
           DayField(instrument.validUntil);
}

std::optional<gauge::Instrument> InstrumentOfLine(std::string_view line) {
    const std::vector<std::string_view> fields = TabFields(line);
    if (fields.size() != 6 || fields[0] != "instrument") return std::nullopt;
    gauge::Instrument instrument;
    const std::optional<gauge::InstrumentKind> kind = gauge::InstrumentKindOfWord(fields[1]);
    std::optional<std::string> model = TextField(fields[2], true);
    std::optional<std::string> serial = TextField(fields[3], true);
    std::optional<std::string> verification = TextField(fields[4], false);
    // The parts are held apart until all of them have passed, since `kind` and the texts may be
    // read through only after this test.
    if (!kind || !model || !serial || !verification || !ReadDay(fields[5], instrument.validUntil)) return std::nullopt;
    instrument.kind = *kind;
    instrument.model = std::move(*model);
    instrument.serial = std::move(*serial);
    instrument.verification = std::move(*verification);
    return instrument;
}

std::string SpecialistLine(const gauge::Specialist& specialist) {
    return "specialist\t" + Escaped(specialist.name) + "\t" + std::string(gauge::LevelText(specialist.level)) + "\t" +
           Escaped(specialist.certificate) + "\t" + DayField(specialist.validUntil);
}

std::optional<gauge::Specialist> SpecialistOfLine(std::string_view line) {
    const std::vector<std::string_view> fields = TabFields(line);
    if (fields.size() != 5 || fields[0] != "specialist") return std::nullopt;
    gauge::Specialist specialist;
    std::optional<std::string> name = TextField(fields[1], true);
    const std::optional<gauge::QualificationLevel> level = gauge::LevelOfText(fields[2]);
    std::optional<std::string> certificate = TextField(fields[3], true);
    if (!name || !level || !certificate || !ReadDay(fields[4], specialist.validUntil)) return std::nullopt;
    specialist.name = std::move(*name);
    specialist.level = *level;
    specialist.certificate = std::move(*certificate);
    return specialist;
}

std::string EncodeInstruments(const std::vector<gauge::Instrument>& instruments) {
    std::string text(kInstrumentsFirstLine);
    text += "\n";
    for (const gauge::Instrument& instrument : instruments) text += InstrumentLine(instrument) + "\n";
    return text;
}

std::optional<std::vector<gauge::Instrument>> DecodeInstruments(std::string_view bytes) {
    const auto lines = LinesAfter(bytes, kInstrumentsFirstLine);
    if (!lines) return std::nullopt;
    std::vector<gauge::Instrument> instruments;
    for (const std::string_view line : *lines) {
        std::optional<gauge::Instrument> instrument = InstrumentOfLine(line);
        // One entry for a kind and a serial number: a second is none of ours as written.
        if (!instrument || std::ranges::any_of(instruments, [&](const gauge::Instrument& other) {
                return other.kind == instrument->kind && gauge::SameEntry(other.serial, instrument->serial);
            })) {
            return std::nullopt;
        }
        instruments.push_back(std::move(*instrument));
    }
    return instruments;
}

std::string EncodeSpecialists(const std::vector<gauge::Specialist>& specialists) {
    std::string text(kSpecialistsFirstLine);
    text += "\n";
    for (const gauge::Specialist& specialist : specialists) text += SpecialistLine(specialist) + "\n";
    return text;
}

std::optional<std::vector<gauge::Specialist>> DecodeSpecialists(std::string_view bytes) {
    const auto lines = LinesAfter(bytes, kSpecialistsFirstLine);
    if (!lines) return std::nullopt;
    std::vector<gauge::Specialist> specialists;
    for (const std::string_view line : *lines) {
        std::optional<gauge::Specialist> specialist = SpecialistOfLine(line);
        // A second entry of the same name refuses the file even if its level or certificate
        // differs. The test for a line that did not parse comes first, as the lambda reads through
        // `specialist`.
        if (!specialist || std::ranges::any_of(specialists, [&](const gauge::Specialist& other) {
                return gauge::SameEntry(other.name, specialist->name);
            })) {
            return std::nullopt;
        }
        specialists.push_back(std::move(*specialist));
    }
    return specialists;
}

namespace {

// Reads one register into `into`; false when its file is there but not a whole register of ours.
bool ReadRegister(const platform::OwnFolder& folder, Register which, Registers& into) {
    const platform::FileRead file = folder.Read(FileOf(which), kMostRegisterFileBytes);
    // No file yet is an empty register, not a failure: `into` keeps its defaults. A file that is
    // there but gave no bytes is a failure, so that Change does not write over it.
    if (file.missing) return true;
    if (!file.bytes) return false;
    switch (which) {
        case Register::Laboratory:
            if (auto lab = DecodeLaboratory(*file.bytes)) return into.laboratory = std::move(*lab), true;
            return false;
        case Register::Instruments:
            if (auto instruments = DecodeInstruments(*file.bytes)) return into.instruments = std::move(*instruments), true;
            return false;
        case Register::Specialists:
            if (auto specialists = DecodeSpecialists(*file.bytes)) return into.specialists = std::move(*specialists), true;
            return false;
    }
    return false;
}

constexpr std::array kRegisters{Register::Laboratory, Register::Instruments, Register::Specialists};

}  // namespace

Registers RegisterStore::Load() const {
    Registers registers;
    if (folder_.empty()) return registers;
    bool missing = false;
    const std::optional<platform::OwnFolder> folder =
        platform::OwnFolder::Open(platform::Utf8FromPath(folder_), false, registers.problem, &missing);
    if (!folder) {
        // A folder that does not exist yet is no problem to report: the registers are just empty.
        if (missing) registers.problem.clear();
        return registers;
    }
    for (const Register which : kRegisters) {
        // One bad file does not stop the others: its path goes to `passedOver` and its register
        // stays empty.
        if (!ReadRegister(*folder, which, registers)) registers.passedOver.push_back(folder->PathOf(FileOf(which)));
    }
    return registers;
}

// `change` gets a Registers with only the register `which` filled from its file; the other two
// hold defaults, and changes to them are not kept. The words it returns to refuse go back as they
// are, whatever `operatorWords` says, so it has to choose the language itself.
std::optional<std::string> RegisterStore::Change(Register which, const std::function<std::string(Registers&)>& change,
                                                 bool operatorWords) const {
    if (folder_.empty()) {
        return operatorWords ? "нет домашней папки, где хранить реестры" : "there is no home folder to keep registers in";
    }
    const std::string path = platform::Utf8FromPath(folder_);
    std::string why;
    const std::optional<platform::OwnFolder> folder = platform::OwnFolder::Open(path, true, why);
    if (!folder) return operatorWords ? "не удалось открыть папку реестров " + path + " (" + why + ")" : why;
    // Held until the return, over both the reading and the writing. If it covered only the write,
    // two changes could start from the same file: one adds an entry, the other adds another, and
    // just the later writer's entry would remain.
    const std::optional<platform::OwnFolder::Lock> lock = folder->Take(kLockName, why);
    if (!lock) return operatorWords ? "не удалось занять папку реестров " + path + " (" + why + ")" : why;
    Registers registers;
    // A damaged file is refused since the write below would replace it, and with it whatever could
    // still be put right by hand.
    if (!ReadRegister(*folder, which, registers)) {
        const std::string file = folder->PathOf(FileOf(which));
        return operatorWords ? "файл " + file + " не является реестром ork: исправьте или удалите его"
                             : file + " is not a whole register of ours: put it right or remove it";
    }
    if (std::string refused = change(registers); !refused.empty()) return refused;
    std::string bytes;
    // The new bytes go through the same decoder that the next load will use. A second gauge with
    // the serial number of the first encodes without complaint, but DecodeInstruments finds the
    // pair and answers nothing; bytes over kMostRegisterFileBytes fail likewise in LinesAfter.
    bool readsBack = false;
    switch (which) {
        case Register::Laboratory:
            bytes = EncodeLaboratory(registers.laboratory);
            readsBack = DecodeLaboratory(bytes).has_value();
            break;
        case Register::Instruments:
            bytes = EncodeInstruments(registers.instruments);
            readsBack = DecodeInstruments(bytes).has_value();
            break;
        case Register::Specialists:
            bytes = EncodeSpecialists(registers.specialists);
            readsBack = DecodeSpecialists(bytes).has_value();
            break;
    }
    // What could not be read back is never written: the register would be lost with it.
    if (!readsBack) {
        return operatorWords ? "запись не может быть сохранена: текст не в одну строку, слишком длинный или повторяет другую"
                             : "an entry is not one line, too long, or the same as another: nothing was kept";
    }
    if (const platform::WriteResult written = folder->Write(FileOf(which), bytes); !written.ok()) {
        return operatorWords ? platform::OperatorText(written) : written.message;
    }
    return std::nullopt;
}

bool GaugeRegistered(const Registers& registers) {
    return std::ranges::any_of(registers.instruments, [](const gauge::Instrument& i) { return i.kind == gauge::InstrumentKind::Gauge; });
}

// Nullopt means no gauge is registered at all, so there is nothing to compare with; an empty list
// means the comparison found no lapse. With only a gauge of serial number 12 registered and a read
// from device 34, `found` is null and GaugeLapses is asked with no instrument.
std::optional<std::vector<std::string>> GaugeNotes(const Registers& registers, const gauge::ReadOut& read) {
    if (!GaugeRegistered(registers)) return std::nullopt;
    std::vector<std::string> notes;
    const gauge::Instrument* found = registers.FindInstrument(gauge::InstrumentKind::Gauge, read.header.deviceNumber);
    for (const gauge::LapseNote& note : gauge::GaugeLapses(read.header.deviceNumber,
                                                           found ? std::optional(*found) : std::nullopt,
                                                           gauge::MeasuredDay(read))) {
        notes.push_back(note.text);
    }
    return notes;
}

// An empty data folder is passed on as empty, which Load and Change test for; joining `registers`
// to it would give a path relative to the current folder.
std::filesystem::path DefaultRegistersFolder() {
    const std::filesystem::path data = DefaultArchiveFolder();
    return data.empty() ? data : data / "registers";
}

}  // namespace ork::archive
