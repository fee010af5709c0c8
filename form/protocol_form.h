// The protocol of a kept read in a window of its own, below any toolkit: its number (the next
// of the year offered), the specialist, the probe and the block from the registers, an earlier
// read of the object to compare with, and the protocol itself shown as it will be printed,
// what must not pass unseen in red. "Печать..." issues it (kept as issued, its number spent)
// and prints it, "Таблица..." likewise saves it as a workbook; once issued, the window gives
// that protocol again as issued.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "archive/protocol_store.h"
#include "archive/registers_store.h"
#include "form/dialog_layout.h"
#include "output/printers.h"
#include "output/workbooks.h"
#include "ui/message_boxes.h"
#include "ui/report_view.h"

namespace ork::form {

inline constexpr std::string_view kProtocolCaption = "Протокол толщинометрии";
const DialogLayout& ProtocolLayout();

class ProtocolControls {
public:
    virtual ~ProtocolControls() = default;
    virtual ReportView& View() = 0;  // the protocol's text, what must not pass unseen in red
    virtual std::string Text(std::string_view name) const = 0;
    virtual void SetText(std::string_view name, std::string_view text) = 0;
    virtual void SetChoices(std::string_view name, const std::vector<std::string>& choices, int chosen) = 0;
    virtual int Chosen(std::string_view name) const = 0;
    virtual void SetEnabled(std::string_view name, bool enabled) = 0;
    virtual void Focus(std::string_view name) = 0;
    virtual void Close() = 0;
};

// The read a protocol is of, and the earlier reads of its object it may be compared with.
struct ProtocolSubject {
    gauge::ReadOut read{};  // its header texts as in use
    std::string readName{};
    struct Earlier {
        std::string label{};  // "01.03.2025 10:00:00"
        std::string name{};
        gauge::ReadOut read{};
    };
    std::vector<Earlier> earlier{};  // newest first
};

class ProtocolForm {
public:
    struct Services {
        MessageBoxes* messages = nullptr;
        output::Printers* printers = nullptr;
        archive::ProtocolStore protocols{{}};
        archive::RegisterStore registers{{}};
        // The object's norms as they are (the version in force at the measurement is taken).
        std::function<std::optional<gauge::ObjectNorms>(std::string_view description)> norms{};
        std::function<gauge::NormsDay()> today{};
        // The user's data folder, where the folder a PDF was last printed into is kept; empty: none.
        std::filesystem::path dataFolder{};
        output::SaveDialog* saveDialog = nullptr;  // none, or no workbooks: no protocol workbook here
        output::Workbooks* workbooks = nullptr;
    };
    ProtocolForm(ProtocolControls& controls, ProtocolSubject subject, Services services);
    static Services WithBoxes(Services services, MessageBoxes& boxes) {
        if (services.messages == nullptr) services.messages = &boxes;
        return services;
    }

    bool Handle(std::string_view handler);  // false for an unknown name
    void FormShow();
    void ChoiceChange();  // any of the choices: the protocol shown anew
    void PrintButtonClick();
    void TableButtonClick();  // the protocol as a workbook
    void CloseButtonClick();
    // The protocol issued from this window, once it is.
    const std::optional<archive::IssuedProtocol>& issued() const { return issued_; }

private:
    gauge::ProtocolInputs Inputs() const;
    // The protocol to print or save: the one issued, or one of the window's choices whose number
    // can be issued (else said, and nothing).
    std::optional<archive::IssuedProtocol> Prepared();
    // Issues `protocol` unless it is already: kept as issued, the window then shows it so.
    bool Issue(archive::IssuedProtocol& protocol);
    void Show(const gauge::ProtocolInputs& inputs);

    ProtocolControls& controls_;
    ProtocolSubject subject_;
    Services services_;
    archive::Registers registers_;
    std::vector<const gauge::Specialist*> specialists_;  // the choices after "не указан"
    std::vector<const gauge::Instrument*> probes_, blocks_;
    std::optional<archive::IssuedProtocol> issued_;
};

}  // namespace ork::form
