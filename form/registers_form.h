// The laboratory and its registers, below any toolkit: the laboratory (name, address, the
// attestation with its dates, the head), the instruments (kind, model, serial number,
// verification and the day it is valid until) and the specialists (name, level, certificate
// and its end), each chosen from a list of those entered or "новая запись", written with its
// own button and removed after a question. Bad input is refused naming the field, the
// keyboard put in it, nothing written.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "archive/registers_store.h"
#include "form/dialog_layout.h"
#include "ui/message_boxes.h"

namespace ork::form {

inline constexpr std::string_view kRegistersCaption = "Лаборатория и реестры";
inline constexpr std::string_view kNewEntry = "(новая запись)";
const DialogLayout& RegistersLayout();

class RegistersControls {
public:
    virtual ~RegistersControls() = default;
    virtual std::string Text(std::string_view name) const = 0;               // an edit field's
    virtual void SetText(std::string_view name, std::string_view text) = 0;  // an edit field's or a label's
    virtual void SetChoices(std::string_view name, const std::vector<std::string>& choices, int chosen) = 0;
    virtual int Chosen(std::string_view name) const = 0;  // a combo box's choice, -1: none
    virtual void Focus(std::string_view name) = 0;
    virtual void Close() = 0;
};

class RegistersForm {
public:
    struct Services {
        MessageBoxes* messages = nullptr;
        archive::RegisterStore store{{}};
    };
    RegistersForm(RegistersControls& controls, Services services);
    static Services WithBoxes(Services services, MessageBoxes& boxes) {
        if (services.messages == nullptr) services.messages = &boxes;
        return services;
    }

    bool Handle(std::string_view handler);  // false for an unknown name
    void FormShow();
    void LabKeepButtonClick();
    void InstrumentChoiceChange();
    void InstrumentKeepButtonClick();
    void InstrumentRemoveButtonClick();
    void SpecialistChoiceChange();
    void SpecialistKeepButtonClick();
    void SpecialistRemoveButtonClick();
    void CloseButtonClick();

private:
    void Load();
    void ShowInstruments(int chosen);
    void ShowSpecialists(int chosen);
    bool Refuse(std::string_view field, const std::string& why);
    bool Written(const std::optional<std::string>& why);
    // A day typed in `field` (empty: none); false, said, when it is no day.
    bool DayIn(std::string_view field, std::string_view what, std::optional<gauge::NormsDay>& day);

    RegistersControls& controls_;
    Services services_;
    archive::Registers registers_;
};

}  // namespace ork::form
