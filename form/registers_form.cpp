#include "form/registers_form.h"

#include <algorithm>
#include <array>

namespace ork::form {

namespace {

using enum DialogControlKind;

// The names here are the ones the methods below pass to Text, SetText, SetChoices, Chosen and
// Focus, and the handler names are those Handle compares, so a rename must be made in both places.
// The numbers 0 to 22 run on through the controls in order, while labels have -1. Fields and
// buttons share a right edge at 512: 150 + 362 for a wide field, 426 + 86 for a button.
constexpr std::array kControls = std::to_array<DialogControlSpec>({
    {"LabHeading", Label, 8, 8, 300, 13, "Лаборатория", -1, true, "", kStays},
    {"LabNameLabel", Label, 8, 32, 136, 13, "Наименование:", -1, true, "", kStays},
    {"LabNameEdit", Edit, 150, 28, 362, 21, "", 0, true, "", kWidens},
    {"LabAddressLabel", Label, 8, 58, 136, 13, "Адрес:", -1, true, "", kStays},
    {"LabAddressEdit", Edit, 150, 54, 362, 21, "", 1, true, "", kWidens},
    {"LabAttestationLabel", Label, 8, 84, 136, 13, "Аттестат №:", -1, true, "", kStays},
    {"LabAttestationEdit", Edit, 150, 80, 362, 21, "", 2, true, "", kWidens},
    {"LabAttestedLabel", Label, 8, 110, 136, 13, "Дата аттестата:", -1, true, "", kStays},
    {"LabAttestedEdit", Edit, 150, 106, 100, 21, "", 3, true, "", kStays},
    {"LabUntilLabel", Label, 262, 110, 142, 13, "действителен до:", -1, true, "", kStays},
    {"LabUntilEdit", Edit, 412, 106, 100, 21, "", 4, true, "", kStays},
    {"LabHeadLabel", Label, 8, 136, 136, 13, "Руководитель:", -1, true, "", kStays},
    {"LabHeadEdit", Edit, 150, 132, 362, 21, "", 5, true, "", kWidens},
    {"LabKeepButton", Button, 332, 160, 180, 25, "Записать &лабораторию", 6, true, "LabKeepButtonClick", kKeepsRight},

    {"InstrumentsHeading", Label, 8, 198, 300, 13, "Средства измерений", -1, true, "", kStays},
    {"InstrumentChoiceLabel", Label, 8, 222, 136, 13, "Запись:", -1, true, "", kStays},
    {"InstrumentChoice", ComboBox, 150, 218, 362, 21, "", 7, true, "InstrumentChoiceChange", kWidens},
    {"InstrumentKindLabel", Label, 8, 248, 136, 13, "Вид:", -1, true, "", kStays},
    {"InstrumentKind", ComboBox, 150, 244, 200, 21, "", 8, true, "", kStays},
    {"InstrumentModelLabel", Label, 8, 274, 136, 13, "Модель:", -1, true, "", kStays},
    {"InstrumentModelEdit", Edit, 150, 270, 362, 21, "", 9, true, "", kWidens},
    {"InstrumentSerialLabel", Label, 8, 300, 136, 13, "Заводской номер:", -1, true, "", kStays},
    {"InstrumentSerialEdit", Edit, 150, 296, 362, 21, "", 10, true, "", kWidens},
    {"InstrumentVerificationLabel", Label, 8, 326, 136, 13, "Свидетельство:", -1, true, "", kStays},
    {"InstrumentVerificationEdit", Edit, 150, 322, 362, 21, "", 11, true, "", kWidens},
    {"InstrumentUntilLabel", Label, 8, 352, 136, 13, "Действительно до:", -1, true, "", kStays},
    {"InstrumentUntilEdit", Edit, 150, 348, 100, 21, "", 12, true, "", kStays},
    {"InstrumentRemoveButton", Button, 332, 376, 86, 25, "Удалить", 13, true, "InstrumentRemoveButtonClick", kKeepsRight},
    {"InstrumentKeepButton", Button, 426, 376, 86, 25, "&Записать", 14, true, "InstrumentKeepButtonClick", kKeepsRight},

    {"SpecialistsHeading", Label, 8, 414, 300, 13, "Специалисты", -1, true, "", kStays},
    {"SpecialistChoiceLabel", Label, 8, 438, 136, 13, "Запись:", -1, true, "", kStays},
    {"SpecialistChoice", ComboBox, 150, 434, 362, 21, "", 15, true, "SpecialistChoiceChange", kWidens},
    {"SpecialistNameLabel", Label, 8, 464, 136, 13, "Фамилия, инициалы:", -1, true, "", kStays},
    {"SpecialistNameEdit", Edit, 150, 460, 362, 21, "", 16, true, "", kWidens},
    {"SpecialistLevelLabel", Label, 8, 490, 136, 13, "Уровень:", -1, true, "", kStays},
    {"SpecialistLevel", ComboBox, 150, 486, 100, 21, "", 17, true, "", kStays},
    {"SpecialistCertificateLabel", Label, 8, 516, 136, 13, "Удостоверение №:", -1, true, "", kStays},
    {"SpecialistCertificateEdit", Edit, 150, 512, 362, 21, "", 18, true, "", kWidens},
    {"SpecialistUntilLabel", Label, 8, 542, 136, 13, "Действительно до:", -1, true, "", kStays},
    {"SpecialistUntilEdit", Edit, 150, 538, 100, 21, "", 19, true, "", kStays},
    {"SpecialistRemoveButton", Button, 332, 566, 86, 25, "Удалить", 20, true, "SpecialistRemoveButtonClick", kKeepsRight},
    {"SpecialistKeepButton", Button, 426, 566, 86, 25, "З&аписать", 21, true, "SpecialistKeepButtonClick", kKeepsRight},

    {"CloseButton", Button, 426, 608, 86, 25, "Закрыть", 22, true, "CloseButtonClick", kKeepsRight | kKeepsBottom},
});

// The size leaves a margin of 8 past the last control: 512 + 8 = 520 across, and 608 + 25 + 8 =
// 641 down to below the close button.
constexpr DialogLayout kLayout{kRegistersCaption, 520, 641, kControls};

// The order is that of the lines in the kind list, and a chosen line is used directly as an index
// here. A kind added needs the upper bound 2 in InstrumentKeepButtonClick raised with it.
constexpr std::array kKinds{gauge::InstrumentKind::Gauge, gauge::InstrumentKind::Probe, gauge::InstrumentKind::Block};
// Indexed by the chosen line of the level list in the same way, with the same bound of 2 in
// SpecialistKeepButtonClick.
constexpr std::array kLevels{gauge::QualificationLevel::I, gauge::QualificationLevel::II, gauge::QualificationLevel::III};

// Takes off spaces at both ends and no other character. For "  AB " the first kept position is 2
// and the last is 3, so substr(2, 2) gives "AB". Text of spaces alone must return early, as substr
// from npos would throw.
std::string Trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// No day becomes empty text, which DayIn reads back as no day, so an entry shown and kept again
// does not gain a date.
std::string DayText(const std::optional<gauge::NormsDay>& day) { return day ? gauge::NormsDayText(*day) : std::string(); }

// "толщиномер ОРВЕН-К5 № 1024, до 01.06.2026"
std::string InstrumentChoiceText(const gauge::Instrument& instrument) {
    std::string text = std::string(gauge::InstrumentKindText(instrument.kind)) + " " + instrument.model + " № " + instrument.serial;
    // An instrument without a day of validity ends at its serial number.
    if (instrument.validUntil) text += ", до " + gauge::NormsDayText(*instrument.validUntil);
    return text;
}

std::string SpecialistChoiceText(const gauge::Specialist& specialist) {
    return specialist.name + ", " + std::string(gauge::LevelText(specialist.level)) + " уровень";
}

// The field a fault names (its text begins with the field's word).
std::string_view FieldOfFault(const std::string& fault, std::initializer_list<std::pair<std::string_view, std::string_view>> fields) {
    // The first match wins, so a longer beginning must be listed before a shorter one it starts
    // with. "аттестат действителен" stands before "аттестат" in the laboratory's list; the other
    // way round, a fault of the end date would put the keyboard in the number's field.
    for (const auto& [word, field] : fields) {
        if (fault.starts_with(word)) return field;
    }
    // A fault that begins with none of the words goes to the first field listed, so the list must
    // not be empty.
    return fields.begin()->second;
}

}  // namespace

const DialogLayout& RegistersLayout() { return kLayout; }

RegistersForm::RegistersForm(RegistersControls& controls, Services services)
    : controls_(controls), services_(std::move(services)) {}

// True means that the name was known and its method was run, not that anything was written: a
// refused input still gives true.
bool RegistersForm::Handle(std::string_view handler) {
    if (handler == "LabKeepButtonClick") LabKeepButtonClick();
    else if (handler == "InstrumentChoiceChange") InstrumentChoiceChange();
    else if (handler == "InstrumentKeepButtonClick") InstrumentKeepButtonClick();
    else if (handler == "InstrumentRemoveButtonClick") InstrumentRemoveButtonClick();
    else if (handler == "SpecialistChoiceChange") SpecialistChoiceChange();
    else if (handler == "SpecialistKeepButtonClick") SpecialistKeepButtonClick();
    else if (handler == "SpecialistRemoveButtonClick") SpecialistRemoveButtonClick();
    else if (handler == "CloseButtonClick") CloseButtonClick();
    else return false;
    return true;
}

// Replaces the whole snapshot. Lines chosen in the lists refer to the old one until
// ShowInstruments or ShowSpecialists has rebuilt them, which is why the methods that change a list
// call one of these right after.
void RegistersForm::Load() { registers_ = services_.store.Load(); }

void RegistersForm::FormShow() {
    Load();
    std::string passed;
    // Each file goes on a line of its own under the message. The window goes on to show whatever
    // was loaded, so the warning does not stop the other registers from being used.
    for (const std::string& file : registers_.passedOver) passed += "\n" + file;
    if (!passed.empty()) {
        services_.messages->Show("Файлы реестров не прочитаны (это не реестры ork; исправьте или удалите их, чтобы "
                                 "изменить эти реестры):" + passed,
                                 kRegistersCaption, kMbIconWarning);
    }
    const gauge::Laboratory& lab = registers_.laboratory;
    controls_.SetText("LabNameEdit", lab.name);
    controls_.SetText("LabAddressEdit", lab.address);
    controls_.SetText("LabAttestationEdit", lab.attestation);
    controls_.SetText("LabAttestedEdit", DayText(lab.attestedOn));
    controls_.SetText("LabUntilEdit", DayText(lab.attestationUntil));
    controls_.SetText("LabHeadEdit", lab.head);
    ShowInstruments(0);
    ShowSpecialists(0);
    controls_.Focus("LabNameEdit");
}

// Builds the list from the snapshot in its order, since InstrumentChoiceChange turns the line back
// into an index of the same vector. That method is called here outright, so the fields follow the
// new choice without waiting for the control to report it.
void RegistersForm::ShowInstruments(int chosen) {
    std::vector<std::string> choices{std::string(kNewEntry)};
    for (const gauge::Instrument& instrument : registers_.instruments) choices.push_back(InstrumentChoiceText(instrument));
    controls_.SetChoices("InstrumentChoice", choices, chosen);
    InstrumentChoiceChange();
}

void RegistersForm::ShowSpecialists(int chosen) {
    std::vector<std::string> choices{std::string(kNewEntry)};
    for (const gauge::Specialist& specialist : registers_.specialists) choices.push_back(SpecialistChoiceText(specialist));
    controls_.SetChoices("SpecialistChoice", choices, chosen);
    SpecialistChoiceChange();
}

void RegistersForm::InstrumentChoiceChange() {
    const int chosen = controls_.Chosen("InstrumentChoice");
    const gauge::Instrument entry = chosen > 0 && static_cast<std::size_t>(chosen) <= registers_.instruments.size()
                                        ? registers_.instruments[static_cast<std::size_t>(chosen - 1)]
                                        : gauge::Instrument{};
    std::vector<std::string> kinds;
    for (const gauge::InstrumentKind kind : kKinds) kinds.emplace_back(gauge::InstrumentKindText(kind));
    // The place of the kind in kKinds is the line to choose: Probe gives 1. The list is filled
    // again at each change of entry, as SetChoices sets lines and choice together.
    controls_.SetChoices("InstrumentKind", kinds, static_cast<int>(std::ranges::find(kKinds, entry.kind) - kKinds.begin()));
    controls_.SetText("InstrumentModelEdit", entry.model);
    controls_.SetText("InstrumentSerialEdit", entry.serial);
    controls_.SetText("InstrumentVerificationEdit", entry.verification);
    controls_.SetText("InstrumentUntilEdit", DayText(entry.validUntil));
}

void RegistersForm::SpecialistChoiceChange() {
    const int chosen = controls_.Chosen("SpecialistChoice");
    const gauge::Specialist entry = chosen > 0 && static_cast<std::size_t>(chosen) <= registers_.specialists.size()
                                        ? registers_.specialists[static_cast<std::size_t>(chosen - 1)]
                                        : gauge::Specialist{};
    std::vector<std::string> levels;
    for (const gauge::QualificationLevel level : kLevels) levels.emplace_back(gauge::LevelText(level));
    controls_.SetChoices("SpecialistLevel", levels, static_cast<int>(std::ranges::find(kLevels, entry.level) - kLevels.begin()));
    controls_.SetText("SpecialistNameEdit", entry.name);
    controls_.SetText("SpecialistCertificateEdit", entry.certificate);
    controls_.SetText("SpecialistUntilEdit", DayText(entry.validUntil));
}

// The message comes first and the focus after it, so that the keyboard is in the field once the
// box is closed. False is returned so that DayIn can pass the refusal straight on to its caller.
bool RegistersForm::Refuse(std::string_view field, const std::string& why) {
    services_.messages->Show(why, kRegistersCaption, kMbIconError);
    controls_.Focus(field);
    return false;
}

// Nothing in `why` means that the write succeeded; a text is the reason it did not. On false the
// callers return before loading anything again, so what was typed stays in the fields to be
// corrected.
bool RegistersForm::Written(const std::optional<std::string>& why) {
    if (!why) return true;
    services_.messages->Show("Не записано: " + *why, kRegistersCaption, kMbIconError);
    return false;
}

bool RegistersForm::DayIn(std::string_view field, std::string_view what, std::optional<gauge::NormsDay>& day) {
    const std::string text = Trimmed(controls_.Text(field));
    // Cleared first, so an empty field leaves no earlier day behind and still counts as good
    // input. Only text that is present and cannot be parsed is refused.
    day.reset();
    if (text.empty()) return true;
    day = gauge::ParseNormsDay(text);
    if (!day) return Refuse(field, std::string(what) + ": «" + text + "» — не дата вида ДД.ММ.ГГГГ");
    return true;
}

// Builds a whole laboratory from the fields and puts it in place of the old one, so a field left
// empty empties that part too, if LaboratoryFault allows it. Both dates are read before that
// check, which therefore sees them.
void RegistersForm::LabKeepButtonClick() {
    gauge::Laboratory lab;
    lab.name = Trimmed(controls_.Text("LabNameEdit"));
    lab.address = Trimmed(controls_.Text("LabAddressEdit"));
    lab.attestation = Trimmed(controls_.Text("LabAttestationEdit"));
    lab.head = Trimmed(controls_.Text("LabHeadEdit"));
    if (!DayIn("LabAttestedEdit", "дата аттестата", lab.attestedOn)) return;
    if (!DayIn("LabUntilEdit", "аттестат действителен до", lab.attestationUntil)) return;
    if (const std::string fault = gauge::LaboratoryFault(lab); !fault.empty()) {
        Refuse(FieldOfFault(fault, {{"наименование", "LabNameEdit"}, {"адрес", "LabAddressEdit"}, {"аттестат действителен", "LabUntilEdit"},
                                    {"аттестат", "LabAttestationEdit"}, {"руководитель", "LabHeadEdit"}}),
               fault);
        return;
    }
    // The edit touches the laboratory alone in the registers it is given. It returns an empty
    // string because it has no objection of its own; the edits of the lists below may return a
    // reason there.
    if (!Written(services_.store.Change(archive::Register::Laboratory, [&lab](archive::Registers& r) {
            r.laboratory = lab;
            return std::string();
        }, true))) {
        return;
    }
    // Brings the snapshot in line with the store. The fields are not filled again and go on
    // showing what was typed.
    Load();
}

void RegistersForm::InstrumentKeepButtonClick() {
    gauge::Instrument instrument;
    const int kind = controls_.Chosen("InstrumentKind");
    // Chosen gives -1 when no line is chosen, which the clamp turns into 0, the first kind. The
    // upper bound keeps the index inside the three kinds.
    instrument.kind = kKinds[static_cast<std::size_t>(std::clamp(kind, 0, 2))];
    instrument.model = Trimmed(controls_.Text("InstrumentModelEdit"));
    instrument.serial = Trimmed(controls_.Text("InstrumentSerialEdit"));
    instrument.verification = Trimmed(controls_.Text("InstrumentVerificationEdit"));
    if (const std::string fault = gauge::InstrumentFault(instrument); !fault.empty()) {
        Refuse(FieldOfFault(fault, {{"модель", "InstrumentModelEdit"}, {"заводской", "InstrumentSerialEdit"},
                                    {"свидетельство", "InstrumentVerificationEdit"}}),
               fault);
        return;
    }
    // Read after InstrumentFault, so a fault of the model, the number or the certificate is
    // reported before a bad date. Nothing has been written at either point.
    if (!DayIn("InstrumentUntilEdit", "действительно до", instrument.validUntil)) return;
    const int chosen = controls_.Chosen("InstrumentChoice");
    // Remembers the entry as it was before the typing, since the kind or number that identifies it
    // may be what is being corrected. It stays empty for a new entry.
    std::optional<gauge::Instrument> original;
    if (chosen > 0 && static_cast<std::size_t>(chosen) <= registers_.instruments.size()) {
        original = registers_.instruments[static_cast<std::size_t>(chosen - 1)];
    }
    // Kind and serial number together identify an instrument: a gauge and a probe may share a
    // number, while a different model does not make a different instrument.
    const auto same = [](const gauge::Instrument& a, const gauge::Instrument& b) {
        return a.kind == b.kind && gauge::SameEntry(a.serial, b.serial);
    };
    if (!Written(services_.store.Change(archive::Register::Instruments, [&](archive::Registers& r) -> std::string {
            auto& list = r.instruments;
            // The entry chosen is put right in its place; another of the same kind and number
            // is that one, put right.
            auto at = original ? std::ranges::find_if(list, [&](const gauge::Instrument& i) { return same(i, *original); })
                               : list.end();
            // The entry that already has the typed kind and number. It is the chosen one itself
            // when neither was changed.
            const auto twin = std::ranges::find_if(list, [&](const gauge::Instrument& i) { return same(i, instrument); });
            // If the chosen entry has number 10, the user types 20, and another of that kind
            // already has 20, writing would leave two entries with one identity. The reason is
            // returned before the list is touched.
            if (at != list.end() && twin != list.end() && twin != at) {
                return "в реестре уже есть " + std::string(gauge::InstrumentKindText(instrument.kind)) + " № " + instrument.serial;
            }
            // Reached with no chosen entry, or with one no longer in the list. An entry of the
            // same identity is then overwritten where it stands, and only without one does the
            // list grow.
            if (at == list.end()) at = twin;
            if (at != list.end()) *at = instrument;
            else list.push_back(instrument);
            return {};
        }, true))) {
        return;
    }
    Load();
    const auto kept = std::ranges::find_if(registers_.instruments, [&](const gauge::Instrument& i) { return same(i, instrument); });
    ShowInstruments(kept == registers_.instruments.end() ? 0 : static_cast<int>(kept - registers_.instruments.begin()) + 1);
}

void RegistersForm::InstrumentRemoveButtonClick() {
    const int chosen = controls_.Chosen("InstrumentChoice");
    // The new entry and an empty choice have nothing to remove, so the button does nothing and
    // asks nothing.
    if (chosen <= 0 || static_cast<std::size_t>(chosen) > registers_.instruments.size()) return;
    // A copy, so the question and the edit after it speak of the same entry.
    const gauge::Instrument entry = registers_.instruments[static_cast<std::size_t>(chosen - 1)];
    // The second button, No, is the default, and any answer but Yes leaves the register as it is.
    if (services_.messages->Show("Удалить из реестра " + InstrumentChoiceText(entry) + "?", kRegistersCaption,
                                 kMbYesNo | kMbIconWarning | kMbDefButton2) != MessageAnswer::Yes) {
        return;
    }
    if (!Written(services_.store.Change(archive::Register::Instruments, [&](archive::Registers& r) {
            // Goes by kind and number rather than by line, as the list given here is not the
            // snapshot. If the entry is already gone, nothing is erased and the edit still raises
            // no objection.
            std::erase_if(r.instruments, [&](const gauge::Instrument& i) {
                return i.kind == entry.kind && gauge::SameEntry(i.serial, entry.serial);
            });
            return std::string();
        }, true))) {
        return;
    }
    Load();
    // The removed entry's line no longer exists, so the list returns to the new entry and the
    // fields are cleared.
    ShowInstruments(0);
}

// Follows the same steps as InstrumentKeepButtonClick, but a specialist is identified by name
// alone. Two people entered under the same name and initials cannot both be in the register, even
// with different certificates.
void RegistersForm::SpecialistKeepButtonClick() {
    gauge::Specialist specialist;
    specialist.name = Trimmed(controls_.Text("SpecialistNameEdit"));
    // No chosen level counts as the first, by the same clamp as for the kind of an instrument.
    specialist.level = kLevels[static_cast<std::size_t>(std::clamp(controls_.Chosen("SpecialistLevel"), 0, 2))];
    specialist.certificate = Trimmed(controls_.Text("SpecialistCertificateEdit"));
    if (const std::string fault = gauge::SpecialistFault(specialist); !fault.empty()) {
        Refuse(FieldOfFault(fault, {{"фамилия", "SpecialistNameEdit"}, {"удостоверение", "SpecialistCertificateEdit"}}), fault);
        return;
    }
    if (!DayIn("SpecialistUntilEdit", "действительно до", specialist.validUntil)) return;
    const int chosen = controls_.Chosen("SpecialistChoice");
    // Keeps the former name, by which the entry is found even when the name is what was corrected.
    std::optional<gauge::Specialist> original;
    if (chosen > 0 && static_cast<std::size_t>(chosen) <= registers_.specialists.size()) {
        original = registers_.specialists[static_cast<std::size_t>(chosen - 1)];
    }
    if (!Written(services_.store.Change(archive::Register::Specialists, [&](archive::Registers& r) -> std::string {
            auto& list = r.specialists;
            auto at = original ? std::ranges::find_if(list, [&](const gauge::Specialist& s) { return gauge::SameEntry(s.name, original->name); })
                               : list.end();
            const auto twin = std::ranges::find_if(list, [&](const gauge::Specialist& s) { return gauge::SameEntry(s.name, specialist.name); });
            // Renaming entry A to B while a separate B exists is refused. Keeping A under its own
            // name is not, since both searches then stop at the same entry.
            if (at != list.end() && twin != list.end() && twin != at) return "в реестре уже есть " + specialist.name;
            // A new entry with a name already present replaces that one's level, certificate and
            // date instead of being added beside it.
            if (at == list.end()) at = twin;
            if (at != list.end()) *at = specialist;
            else list.push_back(specialist);
            return {};
        }, true))) {
        return;
    }
    Load();
    // Searched by the new name, so a renamed specialist is still the one chosen after the reload.
    const auto kept = std::ranges::find_if(registers_.specialists, [&](const gauge::Specialist& s) { return gauge::SameEntry(s.name, specialist.name); });
    ShowSpecialists(kept == registers_.specialists.end() ? 0 : static_cast<int>(kept - registers_.specialists.begin()) + 1);
}

void RegistersForm::SpecialistRemoveButtonClick() {
    const int chosen = controls_.Chosen("SpecialistChoice");
    if (chosen <= 0 || static_cast<std::size_t>(chosen) > registers_.specialists.size()) return;
    const gauge::Specialist entry = registers_.specialists[static_cast<std::size_t>(chosen - 1)];
    if (services_.messages->Show("Удалить из реестра " + entry.name + "?", kRegistersCaption,
                                 kMbYesNo | kMbIconWarning | kMbDefButton2) != MessageAnswer::Yes) {
        return;
    }
    if (!Written(services_.store.Change(archive::Register::Specialists, [&](archive::Registers& r) {
            // Erases by name, the same identity that the keep button uses, so the two agree on
            // what one entry is.
            std::erase_if(r.specialists, [&](const gauge::Specialist& s) { return gauge::SameEntry(s.name, entry.name); });
            return std::string();
        }, true))) {
        return;
    }
    Load();
    ShowSpecialists(0);
}

// Writes nothing: whatever was typed but not kept with its own button goes with the window.
void RegistersForm::CloseButtonClick() { controls_.Close(); }

}  // namespace ork::form
