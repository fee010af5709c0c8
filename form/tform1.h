// Form1, the program's one window, below any toolkit: the header fields, the file selector,
// the command buttons, the report view and the print-format group under the main menu. It
// owns the handlers and the program-wide state; a toolkit's window builds the controls from
// the layout tables, forwards their events here and gives the form its controls.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "check/connection_check.h"
#include "check/connection_choices.h"
#include "commands/print_command.h"
#include "commands/read_commands.h"
#include "commands/save_command.h"
#include "form/check_form.h"
#include "form/form_controls.h"
#include "form/form_rules.h"
#include "form/norms_form.h"
#include "form/scheme_form.h"
#include "gauge/report_ledger.h"
#include "link/forwarding_port.h"
#include "settings/settings_store.h"
#include "ui/choice_dialog.h"
#include "ui/message_boxes.h"

namespace ork::form {

class TForm1 final : private commands::CommandHost, private settings::SettingsControls {
public:
    // `port` is the link every exchange goes through; `demo` marks the caption. The boxes,
    // printers, save dialog and files are the toolkit's, or a test's.
    struct Services {
        MessageBoxes* messages = nullptr;
        output::Printers* printers = nullptr;
        output::SaveDialog* saveDialog = nullptr;
        output::ResultsFiles* resultsFiles = nullptr;
        ChoiceDialog* choices = nullptr;
    };
    TForm1(FormControls& controls, link::DevicePort& port, bool demo, Services services);

    void SetMessageBoxes(MessageBoxes& boxes) { services_.messages = &boxes; }
    void SetPrinters(output::Printers& printers) { services_.printers = &printers; }
    void SetSaveDialog(output::SaveDialog& dialog) { services_.saveDialog = &dialog; }
    void SetResultsFiles(output::ResultsFiles& files) { services_.resultsFiles = &files; }
    void SetChoiceDialog(ChoiceDialog& dialog) { services_.choices = &dialog; }

    // The settings file the form loads at its creation and saves at the exit; without it
    // (before this is called) nothing is loaded or saved.
    void UseSettingsFile(const std::string& settingsPath, const std::string& programPath);

    // The connection the settings choose reaches the link through this; a connection given
    // on the command line stays fixed and the settings keep theirs for the next start.
    std::function<void(const std::string& connection)> connectionChanged;
    bool connectionFixed = false;

    // The connection check of this computer for the connection now chosen, whose origin the
    // form names; the menu item runs it, and a failed exchange takes its reason from it.
    using ConnectionCheck = std::function<check::CheckReport(const std::string& origin)>;
    void SetConnectionCheck(ConnectionCheck check) { connectionCheck_ = std::move(check); }
    // The connections "Подключение..." offers, the one chosen now among them.
    using ConnectionChoices = std::function<std::vector<check::ConnectionChoice>(const std::string& current)>;
    void SetConnectionChoices(ConnectionChoices choices) { connectionChoices_ = std::move(choices); }

    // Opens the connection check's window; the program gives the form the way to do it.
    void SetCheckWindow(std::function<void()> open) { openCheck_ = std::move(open); }
    // What the check's window works with: the check of the connection now chosen, and the
    // test read of file 0 through the form's link, which holds the commands while it runs.
    CheckForm::Services CheckServices();

    // The norms of the object a description names, which each report judges its read by
    // (a read, a kept read opened); may be empty.
    using NormsSource = std::function<std::optional<gauge::ObjectNorms>(std::string_view description)>;
    void SetNorms(NormsSource find);
    // What was not true of a read's gauge on the day measured, said under its line.
    using GaugeNotesSource = std::function<std::vector<std::string>(const gauge::ReadOut& read)>;
    void SetGaugeNotes(GaugeNotesSource notes);
    std::optional<gauge::ObjectNorms> NormsOf(std::string_view description) const {
        return norms_ ? norms_(description) : std::nullopt;
    }
    // Which files of the read shown hold hundredths, where it is a read of the object
    // `description` names (the norms window shows that file's norms as fine); else none.
    std::array<bool, gauge::kMemoryFileCount> FileResolutions(std::string_view description) const;
    // Opens the norms window for the object a description names.
    void SetNormsWindow(std::function<void(const std::string& description)> open) { openNorms_ = std::move(open); }
    void SetRegistersWindow(std::function<void()> open) { openRegisters_ = std::move(open); }
    // The bytes of an object's drawing by its name (beside the norms), for the printed pictures.
    void SetPictures(std::function<std::string(std::string_view name)> pictures) { pictures_ = std::move(pictures); }
    // Opens the scheme window for the object a description names.
    void SetSchemeWindow(std::function<void(const std::string& description)> open) { openScheme_ = std::move(open); }

    // Opens the archive window; the program gives the form the way to do it.
    void SetArchiveWindow(std::function<void()> open) { openArchive_ = std::move(open); }
    // Shows a kept read as if it had just been read: its report written again (with its own
    // date and time), its texts in the header fields; print and save then work on it. The
    // erase items keep the state the last real read left them in: they erase what the gauge
    // holds now. False (and nothing changes) when it holds no whole file or an exchange runs.
    bool OpenKeptRead(const gauge::ReadOut& read);

    // Where each read that received its data is kept, before its report is shown; what it
    // does adds nothing to the view.
    void SetReadKeeper(commands::ReadCommands::Keeper keep);
    // Runs after each read kept: an open archive window lists it at once.
    std::function<void()> readKept;

    // The caption at start.
    std::string Caption() const;

    // Runs a handler as the window runs its event handlers: an exception that escapes is
    // shown in the application's error box, a command's silent abort shows nothing; the
    // report view shows its lines when the handler ends.
    void RunHandler(const std::function<void()>& handler);

    // Runs the click handler that the layout tables name (as "Button1Click") through
    // RunHandler; false when the form has no handler of that name.
    bool Click(std::string_view handler);
    static bool HasHandler(std::string_view handler);

    // Handlers.
    void FormCreate();  // places the window, clears the report view, loads the settings
    void Button1Click();
    void MReadAllClick();
    void MEraseSelectedClick();
    void MEraseAllClick();
    void M42Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void CheckBox1Click();
    void ScrollBar1Scroll(ScrollCode code);
    void RadioButton1Click();
    void RadioButton2Click();
    void MUseIniClick();
    void MSaveIniClick();
    void MDelIniClick();
    void MAboutClick();
    void MContactsClick();
    void MCheckClick();
    void MConnectionClick();  // chooses the connection and keeps it in the settings
    void MArchiveClick();
    void MNormsClick();  // the norms of the object in "Описание"
    void MSchemeClick();  // its scheme of points
    void MRegistersClick();  // the laboratory and its registers

    // Asked when the window is to close: during an exchange the answer is no, and the form
    // closes the window once the exchange has ended (within its time limit).
    bool MayClose();

    // The rows value of CSpinEdit1: a text that is not a whole number reads as 1 (and the
    // field then shows 1).
    int CSpinEdit1Value();
    // What printing takes from the form when it runs.
    output::PrintInputs PrintInputs();

    const gauge::ReportLedger& ledger() const { return ledger_; }
    // Whether the view holds a whole report of the last read as the ledger describes it: the
    // read-out wrote its header and its tail, and no read has started since.
    bool reportComplete() const { return reportComplete_ && ledger_.headerLines > 0; }
    const gauge::ReadOut* lastRead() const { return commands_.LastRead(); }
    // Whether an exchange with the gauge is under way (the commands that could start another
    // or change the report are held meanwhile).
    bool exchangeRunning() const { return exchangeRunning_; }

private:
    // The link as the form reaches it: the first call of an exchange holds the commands.
    class HoldingPort final : public link::ForwardingPort {
    public:
        HoldingPort(TForm1& form, link::DevicePort& inner) : form_(form), inner_(inner) {}
        std::string Diagnostic() const override { return inner_.Diagnostic(); }
        std::string NoDeviceReason() const override { return inner_.NoDeviceReason(); }

    private:
        DevicePort* Target() override { return &inner_; }
        link::PortStatus Pass(const Call& call) override {
            form_.BeginExchange();
            return ForwardingPort::Pass(call);
        }
        TForm1& form_;
        link::DevicePort& inner_;
    };

    // The boxes set now, whatever was set when the settings were made.
    class CurrentBoxes final : public MessageBoxes {
    public:
        explicit CurrentBoxes(TForm1& form) : form_(form) {}
        MessageAnswer Show(std::string_view text, std::string_view caption, unsigned flags) override {
            return form_.services_.messages->Show(text, caption, flags);
        }

    private:
        TForm1& form_;
    };

    void RunExchangeCommand(void (commands::ReadCommands::*command)());
    check::CheckReport CheckConnection() const;
    check::ReadOutcome TestRead();
    void BeginExchange();
    void EndExchange();
    void ShowError(std::string_view text);
    void EnableOutputCommands();
    void RunChoiceReaction(std::string_view name, bool checked);

    // What the read and erase commands use of the form.
    bool SelectAll() const override;
    void SetSelectAll(bool ticked) override;
    std::string FileNumberText() const override;
    bool V42() const override;
    void SetV42(bool checked) override;
    gauge::HeaderTexts HeaderTexts() const override;
    gauge::LocalTime Now() const override;
    void ApplyReadOutEffects(const gauge::ReadOutEffects& effects) override;
    ReportView& View() override;
    MessageBoxes& Messages() override { return currentBoxes_; }

    // What the settings file reads and sets.
    bool UseIni() const override;
    void SetUseIni(bool checked) override;
    bool SaveIni() const override;
    void SetSaveIni(bool checked) override;
    void SetDescription(const std::string& text) override;
    std::string Description() const override;
    std::string Operator() const override;
    void SetOperator(const std::string& text) override;
    std::string SerialNumber() const override;
    void SetSerialNumber(const std::string& text) override;
    bool List() const override;
    void SetList(bool checked) override;
    bool Table() const override;
    void SetTable(bool checked) override;
    int Rows() override { return CSpinEdit1Value(); }
    void SetRows(int value) override;
    void EnableRows() override;
    std::string Connection() const override { return settingsConnection_; }
    void SetConnection(const std::string& connection) override;

    FormControls& controls_;
    Services services_;
    bool demo_;
    gauge::ReportLedger ledger_;
    HoldingPort port_;
    CurrentBoxes currentBoxes_{*this};
    commands::ReadCommands commands_;
    std::unique_ptr<settings::SettingsStore> settings_;
    std::string settingsConnection_;  // empty: the default
    ConnectionCheck connectionCheck_;
    ConnectionChoices connectionChoices_;
    std::function<void()> openArchive_;
    std::function<void()> openCheck_;
    std::function<void(const std::string&)> openNorms_;
    std::function<void()> openRegisters_;
    std::function<void(const std::string&)> openScheme_;
    std::function<std::string(std::string_view)> pictures_;
    NormsSource norms_;
    GaugeNotesSource gaugeNotes_;
    std::optional<gauge::ObjectNorms> reportNorms_;  // what the report in the view was judged by
    bool reportComplete_ = false;
    // The date and time "Открыть" put into Edit3: while the field still holds it, the next
    // read takes the clock's time, not the kept read's.
    std::optional<std::string> openedDateTime_;
    bool exchangeRunning_ = false;
    bool closeRequested_ = false;  // the window was to close during an exchange
    std::vector<std::string_view> heldForExchange_;  // what the exchange made unavailable
};

}  // namespace ork::form
