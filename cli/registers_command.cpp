/*
 * Runs four command families that show or edit the laboratory's registers and an object's details.
 * Each Run function does its work inside Guarded, which turns a UsageError into a line on `err`
 * and status 2. Option values are checked first, and only then is the store given a callback that
 * makes the edit. Changed turns the store's answer into status 0 or 1. Reading commands print to
 * `out` and send remarks about unreadable files to `err`, so the listing stays apart from them.
 */
#include "cli/registers_command.h"

#include <algorithm>
#include <array>
#include <ostream>
#include <utility>
#include <vector>

#include "archive/norms_store.h"
#include "archive/registers_store.h"
#include "cli/arguments.h"
#include "platform/utf8_paths.h"

namespace ork::cli {

namespace {

// Status for a misused command line; 1 is kept for a change that was refused or could not be made.
constexpr int kBadArguments = 2;

// Made anew for each use on the default folder. A command either loads through it once or hands it
// one callback, and holds no registers between the two.
archive::RegisterStore Registers() { return archive::RegisterStore(archive::DefaultRegistersFolder()); }

// A day that is not set prints as "-", so its place in a tab-separated row is never blank.
std::string DayText(const std::optional<gauge::NormsDay>& day) { return day ? gauge::NormsDayText(*day) : "-"; }

// A day option: ДД.ММ.ГГГГ, or empty to clear it.
std::optional<gauge::NormsDay> DayValue(const ParsedArguments& parsed, std::string_view option) {
    // Dereferenced unchecked, so callers must ask parsed.Has(option) first, as the calls below do.
    const std::string text = *parsed.Value(option);
    // An empty text is a real answer, not a missing one: `--attested-on ""` returns no day, and
    // RunLab then writes that over the kept one.
    if (text.empty()) return std::nullopt;
    const std::optional<gauge::NormsDay> day = gauge::ParseNormsDay(text);
    if (!day) throw UsageError(std::string(option) + " \"" + text + "\" is not a day as ДД.ММ.ГГГГ");
    return day;
}

// A text option checked as a register's field is: `field` names it in the refusal.
std::string TextValue(const ParsedArguments& parsed, std::string_view option, std::string_view field, bool required) {
    const std::optional<std::string> value = parsed.Value(option);
    // Absent and empty are refused in different words: an absent required option asks for it here,
    // an empty one goes on to TextFault. An absent optional one becomes an empty text.
    if (!value && required) throw UsageError("say " + std::string(option) + " (" + std::string(field) + ")");
    const std::string text = value.value_or("");
    // TextFault answers in words, and an empty answer means the text is good. Throwing here keeps
    // a bad value from reaching the store.
    if (const std::string fault = gauge::TextFault(field, text, required); !fault.empty()) {
        throw UsageError(std::string(option) + " refused: " + fault);
    }
    return text;
}

// Tells what Load left out without stopping the command: the caller still prints the entries that
// were read and returns 0.
void SayPassedOver(const archive::Registers& registers, std::ostream& err, std::string_view who) {
    if (!registers.problem.empty()) err << who << "the registers could not be read: " << registers.problem << '\n';
    for (const std::string& file : registers.passedOver) err << who << "passed over " << file << ": not a whole register\n";
}

// No value means the change was kept. The test is whether a string is there, not whether it has
// text, so even an empty reason counts as a failure.
int Changed(const std::optional<std::string>& why, std::ostream& err, std::string_view who) {
    if (!why) return 0;
    err << who << "not changed: " << *why << '\n';
    return 1;
}

// `count` includes the command word itself. `lab show x` has two positionals against a count of 1,
// so positional[1], "x", is named; the index is valid because the size was just found larger.
void NoMorePositional(const ParsedArguments& parsed, std::size_t count) {
    if (parsed.positional.size() > count) throw UsageError("unexpected argument \"" + parsed.positional[count] + "\"");
}

// Only UsageError is caught; any other exception passes through to the caller. `run` must return
// the exit status as an int, which is handed on unchanged.
template <class Run>
int Guarded(std::string_view who, std::ostream& err, Run run) {
    try {
        return run();
    } catch (const UsageError& e) {
        err << who << e.what() << '\n';
        return kBadArguments;
    }
}

}  // namespace

// `set` is a partial edit: fields whose option was not given keep their kept value, and an option
// given as "" clears its field.
int RunLab(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
    constexpr std::string_view kWho = "ork-cli lab: ";
    return Guarded(kWho, err, [&] {
        const std::array<OptionSpec, 6> options{{{"--name", true}, {"--address", true}, {"--attestation", true},
                                                 {"--attested-on", true}, {"--attestation-valid-until", true},
                                                 {"--head", true}}};
        const ParsedArguments parsed = ParseArguments(args, options);
        if (parsed.positional.empty()) throw UsageError("say what to do: show or set");
        const std::string& what = parsed.positional[0];
        NoMorePositional(parsed, 1);
        if (what == "show") {
            const archive::Registers registers = Registers().Load();
            SayPassedOver(registers, err, kWho);
            const gauge::Laboratory& lab = registers.laboratory;
            out << "name: " << lab.name << "\naddress: " << lab.address << "\nattestation: " << lab.attestation
                << "\nattested on: " << DayText(lab.attestedOn) << "\nattestation valid until: " << DayText(lab.attestationUntil)
                << "\nhead: " << lab.head << '\n';
            return 0;
        }
        if (what != "set") throw UsageError("unknown lab command " + what);
        // The new values are gathered here before the store is opened for change, so a bad day or
        // text ends the command with nothing touched. Which fields were given is not recorded in
        // `change`; the callback asks parsed.Has again.
        gauge::Laboratory change;
        // Without this check a bare `lab set` would go through a change that alters nothing and
        // report success.
        const bool any = std::ranges::any_of(options, [&](const OptionSpec& o) { return parsed.Has(o.name); });
        if (!any) throw UsageError("say what to set: --name, --address, --attestation, --attested-on, --attestation-valid-until or --head");
        if (parsed.Has("--name")) change.name = TextValue(parsed, "--name", "наименование лаборатории", false);
        if (parsed.Has("--address")) change.address = TextValue(parsed, "--address", "адрес", false);
        if (parsed.Has("--attestation")) change.attestation = TextValue(parsed, "--attestation", "аттестат", false);
        if (parsed.Has("--head")) change.head = TextValue(parsed, "--head", "руководитель", false);
        if (parsed.Has("--attested-on")) change.attestedOn = DayValue(parsed, "--attested-on");
        if (parsed.Has("--attestation-valid-until")) change.attestationUntil = DayValue(parsed, "--attestation-valid-until");
        return Changed(Registers().Change(archive::Register::Laboratory, [&](archive::Registers& registers) {
            gauge::Laboratory& lab = registers.laboratory;
            // Has decides, not whether the new text is empty. Copying only non-empty texts would
            // make it impossible to clear a field.
            if (parsed.Has("--name")) lab.name = change.name;
            if (parsed.Has("--address")) lab.address = change.address;
            if (parsed.Has("--attestation")) lab.attestation = change.attestation;
            if (parsed.Has("--head")) lab.head = change.head;
            if (parsed.Has("--attested-on")) lab.attestedOn = change.attestedOn;
            if (parsed.Has("--attestation-valid-until")) lab.attestationUntil = change.attestationUntil;
            // The check comes after the copying so that it sees the merged laboratory, kept fields
            // and new ones together, and not just what was typed.
            return gauge::LaboratoryFault(lab);
        }), err, kWho);
    });
}

// An instrument is known by its kind and serial number together. `add` replaces or appends under
// that pair, and `remove` may leave the kind out as long as the serial number alone finds a single
// entry.
int RunInstruments(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
    constexpr std::string_view kWho = "ork-cli instruments: ";
    return Guarded(kWho, err, [&] {
        const std::array<OptionSpec, 5> options{{{"--kind", true}, {"--model", true}, {"--serial", true},
                                                 {"--verification", true}, {"--valid-until", true}}};
        const ParsedArguments parsed = ParseArguments(args, options);
        if (parsed.positional.empty()) throw UsageError("say what to do: list, add or remove");
        const std::string& what = parsed.positional[0];
        // Read before the command is chosen because all three use it: `list` as a filter, `add` as
        // a required value, `remove` to narrow the match. An unknown word is therefore refused
        // whatever the command.
        std::optional<gauge::InstrumentKind> kind;
        if (parsed.Has("--kind")) {
            kind = gauge::InstrumentKindOfWord(*parsed.Value("--kind"));
            if (!kind) throw UsageError("--kind is gauge, probe or block");
        }
        if (what == "list") {
            NoMorePositional(parsed, 1);
            const archive::Registers registers = Registers().Load();
            SayPassedOver(registers, err, kWho);
            for (const gauge::Instrument& instrument : registers.instruments) {
                if (kind && instrument.kind != *kind) continue;
                out << gauge::InstrumentKindWord(instrument.kind) << '\t' << instrument.model << '\t' << instrument.serial
                    << '\t' << instrument.verification << '\t' << DayText(instrument.validUntil) << '\n';
            }
            return 0;
        }
        if (what == "add") {
            NoMorePositional(parsed, 1);
            if (!kind) throw UsageError("say --kind gauge, probe or block");
            // Braced initialisers run left to right, so with both --model and --serial missing the
            // refusal names --model. The order must also follow the fields of Instrument.
            gauge::Instrument instrument{*kind, TextValue(parsed, "--model", "модель", true),
                                         TextValue(parsed, "--serial", "заводской номер", true),
                                         parsed.Has("--verification")
                                             ? TextValue(parsed, "--verification", "свидетельство о поверке", false)
                                             : std::string(),
                                         parsed.Has("--valid-until") ? DayValue(parsed, "--valid-until") : std::nullopt};
            return Changed(Registers().Change(archive::Register::Instruments, [&](archive::Registers& registers) {
                // The same instrument entered again is put right (a new verification), not doubled.
                const auto same = std::ranges::find_if(registers.instruments, [&](const gauge::Instrument& other) {
                    // Kind takes part in the match, so a gauge and a probe with the same serial
                    // number stay two entries.
                    return other.kind == instrument.kind && gauge::SameEntry(other.serial, instrument.serial);
                });
                // The entry is replaced whole, unlike `lab set`. Adding probe 123 again with just
                // --model and --serial blanks the verification and the valid-until day it had
                // before.
                if (same != registers.instruments.end()) {
                    *same = instrument;
                } else {
                    registers.instruments.push_back(instrument);
                }
                // The list is already edited when this text is returned, so a refusal relies on
                // Change not keeping the registers it handed out.
                return gauge::InstrumentFault(instrument);
            }), err, kWho);
        }
        if (what == "remove") {
            // Exactly the command word and one serial number. `remove 12 34` makes three
            // positionals and is refused, so a serial number with a space has to be quoted.
            if (parsed.positional.size() != 2) throw UsageError("name the instrument's serial number as one argument");
            const std::string serial = parsed.positional[1];
            // The return type is spelled out because `return {}` gives the compiler nothing to
            // deduce it from.
            return Changed(Registers().Change(archive::Register::Instruments, [&](archive::Registers& registers) -> std::string {
                const auto matches = [&](const gauge::Instrument& i) {
                    return (!kind || i.kind == *kind) && gauge::SameEntry(i.serial, serial);
                };
                // Counted before anything is erased, so an ambiguous request removes nothing. With
                // gauge 77 and probe 77 kept, `remove 77` counts 2 and is refused, while `remove
                // 77 --kind probe` counts 1 and erases just the probe.
                const auto count = std::ranges::count_if(registers.instruments, matches);
                if (count == 0) return "no instrument with the serial number \"" + serial + "\"";
                if (count > 1) return "instruments of several kinds have the serial number \"" + serial + "\": say --kind";
                std::erase_if(registers.instruments, matches);
                return {};
            }), err, kWho);
        }
        throw UsageError("unknown instruments command " + what);
    });
}

// The name alone identifies a specialist, compared by SameEntry. Adding a name again replaces the
// level, certificate and day together, and the day becomes unset when --valid-until is left out.
int RunSpecialists(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
    constexpr std::string_view kWho = "ork-cli specialists: ";
    return Guarded(kWho, err, [&] {
        const std::array<OptionSpec, 4> options{{{"--name", true}, {"--level", true}, {"--certificate", true},
                                                 {"--valid-until", true}}};
        const ParsedArguments parsed = ParseArguments(args, options);
        if (parsed.positional.empty()) throw UsageError("say what to do: list, add or remove");
        const std::string& what = parsed.positional[0];
        if (what == "list") {
            NoMorePositional(parsed, 1);
            const archive::Registers registers = Registers().Load();
            SayPassedOver(registers, err, kWho);
            for (const gauge::Specialist& specialist : registers.specialists) {
                out << specialist.name << '\t' << gauge::LevelText(specialist.level) << '\t' << specialist.certificate << '\t'
                    << DayText(specialist.validUntil) << '\n';
            }
            return 0;
        }
        if (what == "add") {
            NoMorePositional(parsed, 1);
            // Checked apart from the other values because a level has no empty form: a missing
            // option and an unreadable one each get their own refusal, and `*level` below is then
            // certain to hold a value.
            if (!parsed.Has("--level")) throw UsageError("say --level I, II or III");
            const std::optional<gauge::QualificationLevel> level = gauge::LevelOfText(*parsed.Value("--level"));
            if (!level) throw UsageError("--level is I, II or III");
            const gauge::Specialist specialist{TextValue(parsed, "--name", "фамилия и инициалы", true), *level,
                                               TextValue(parsed, "--certificate", "удостоверение", true),
                                               parsed.Has("--valid-until") ? DayValue(parsed, "--valid-until") : std::nullopt};
            return Changed(Registers().Change(archive::Register::Specialists, [&](archive::Registers& registers) {
                const auto same = std::ranges::find_if(registers.specialists, [&](const gauge::Specialist& other) {
                    return gauge::SameEntry(other.name, specialist.name);
                });
                if (same != registers.specialists.end()) {
                    *same = specialist;
                } else {
                    registers.specialists.push_back(specialist);
                }
                return gauge::SpecialistFault(specialist);
            }), err, kWho);
        }
        if (what == "remove") {
            if (parsed.positional.size() != 2) throw UsageError("name the specialist as one argument");
            const std::string name = parsed.positional[1];
            return Changed(Registers().Change(archive::Register::Specialists, [&](archive::Registers& registers) -> std::string {
                // Every entry matching the name goes at once; there is no kind to narrow by, so no
                // ambiguity is looked for. A count of zero becomes the refusal.
                if (std::erase_if(registers.specialists, [&](const gauge::Specialist& s) { return gauge::SameEntry(s.name, name); }) == 0) {
                    return "no specialist named \"" + name + "\"";
                }
                return {};
            }), err, kWho);
        }
        throw UsageError("unknown specialists command " + what);
    });
}

namespace {

// Ties a command-line option to the field it fills through a pointer to member, so that parsing,
// `show` and `set` can loop over one table instead of naming each field.
struct DetailOption {
    std::string_view option;
    std::string_view field;  // as a refusal names it
    std::string gauge::ObjectDetails::*member;
};

// Row order is the order in which `show` prints. The size must match the rows: with a larger size
// the spare row would hold a null member pointer, which RunObject would then use. A new detail
// also needs its option in the refusal text of `set`.
constexpr std::array<DetailOption, 7> kDetailOptions{{
    {"--factory-number", "зав. №", &gauge::ObjectDetails::factoryNumber},
    {"--reg-number", "рег. №", &gauge::ObjectDetails::registrationNumber},
    {"--inventory-number", "инв. №", &gauge::ObjectDetails::inventoryNumber},
    {"--customer", "заказчик", &gauge::ObjectDetails::customer},
    {"--place", "место", &gauge::ObjectDetails::place},
    {"--method-doc", "методика контроля", &gauge::ObjectDetails::methodDocs},
    {"--assessment-doc", "нормы оценки", &gauge::ObjectDetails::assessmentDocs},
}};

}  // namespace

// Works on the norms store and not on the registers: the details are a part of the object's norms,
// found by the object's description.
int RunObject(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
    constexpr std::string_view kWho = "ork-cli object: ";
    return Guarded(kWho, err, [&] {
        std::vector<OptionSpec> options;
        for (const DetailOption& detail : kDetailOptions) options.push_back({detail.option, true});
        const ParsedArguments parsed = ParseArguments(args, options);
        if (parsed.positional.empty()) throw UsageError("say what to do: show or set");
        const std::string& what = parsed.positional[0];
        // Tested before the command word is known to be valid, so an unknown command without an
        // object is answered with this message first.
        if (parsed.positional.size() != 2) throw UsageError("name the object (its description) as one argument");
        const std::string object = CheckHeaderText("the object", parsed.positional[1]);
        // The key is tested and not the typed text, so a description that is not empty itself but
        // yields an empty key is refused too.
        if (gauge::ObjectKey(object).empty()) throw UsageError("the object's name is empty");
        const archive::NormsStore store(archive::DefaultNormsFolder());
        if (what == "show") {
            const archive::FoundNorms found = store.Look(object);
            for (const std::string& name : found.passedOver) err << kWho << "passed over the norms file " << name << ": not whole norms\n";
            // An object without kept norms is no error here: it shows every detail blank and
            // returns 0.
            const gauge::ObjectDetails details = found.norms ? found.norms->details : gauge::ObjectDetails{};
            for (const DetailOption& detail : kDetailOptions) {
                // substr(2) drops the leading dashes, so "--customer" is printed as "customer: ".
                out << detail.option.substr(2) << ": " << details.*(detail.member) << '\n';
            }
            return 0;
        }
        if (what != "set") throw UsageError("unknown object command " + what);
        gauge::ObjectDetails change;
        bool any = false;
        for (const DetailOption& detail : kDetailOptions) {
            if (!parsed.Has(detail.option)) continue;
            any = true;
            // Filled before Update is called, so one refused text stops the whole edit, including
            // options that were good.
            change.*(detail.member) = TextValue(parsed, detail.option, detail.field, false);
        }
        if (!any) throw UsageError("say what to set: --factory-number, --reg-number, --inventory-number, --customer, "
                                   "--place, --method-doc or --assessment-doc");
        // The callback assigns to `details` alone and leaves the object's other norms as they
        // were. It returns no fault, since each text has already passed TextValue.
        return Changed(store.Update(object, [&](gauge::ObjectNorms& norms) {
            for (const DetailOption& detail : kDetailOptions) {
                if (parsed.Has(detail.option)) norms.details.*(detail.member) = change.*(detail.member);
            }
        }), err, kWho);
    });
}

}  // namespace ork::cli
