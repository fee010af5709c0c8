// Form1, the program's one window: the header fields, the file selector, the command buttons,
// the report view and the print-format group under the main menu. It wires the controls to
// the commands; the commands themselves live below it (link/, output/, settings/).
#pragma once

#include <QMainWindow>
#include <functional>
#include <memory>

#include "app/responsive_port.h"
#include "form/form_rules.h"
#include "ui/message_boxes.h"
#include "gauge/report_ledger.h"
#include "commands/read_commands.h"
#include "link/connection.h"
#include "commands/print_command.h"
#include "commands/save_command.h"
#include "settings/settings_store.h"

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QSpinBox;

namespace ork::app {

using form::ScrollCode;

class RichReportView;
class QtMessageBoxes;


class TForm1 final : public QMainWindow, private commands::CommandHost, private settings::SettingsControls {
    Q_OBJECT

public:
    // `port` is the link every exchange goes through; `demo` marks the caption.
    TForm1(link::DevicePort& port, bool demo, QWidget* parent = nullptr);
    ~TForm1() override;

    // The creation handler: places the window, clears the report view, loads the settings.
    void FormCreate();

    // The settings file the window loads at its creation and saves at the exit; without it
    // (before this is called) nothing is loaded or saved.
    void UseSettingsFile(const std::string& settingsPath, const std::string& programPath);

    // The connection the settings choose reaches the link through this; a connection given
    // on the command line stays fixed and the settings keep theirs for the next start.
    std::function<void(const std::string& connection)> connectionChanged;
    bool connectionFixed = false;

    // Message boxes, printers and the save dialog and files go here; tests put their own in.
    void SetMessageBoxes(MessageBoxes& boxes) { messages_ = &boxes; }
    void SetPrinters(output::Printers& printers) { printers_ = &printers; }
    void SetSaveDialog(output::SaveDialog& dialog) { saveDialog_ = &dialog; }
    void SetResultsFiles(output::ResultsFiles& files) { resultsFiles_ = &files; }

    // What printing takes from the window when it runs.
    output::PrintInputs PrintInputs();

    gauge::ReportLedger& ledger() { return ledger_; }
    // Whether the view holds a whole report of the last read as the ledger describes it: the
    // read-out wrote its header and its tail, and no read has started since (a read that
    // fails zeroes the header count).
    bool reportComplete() const { return reportComplete_ && ledger_.headerLines > 0; }

    // Runs a handler as the window runs its event handlers: an exception that escapes is
    // shown in the application's error box, a command's silent abort shows nothing.
    void RunHandler(const std::function<void()>& handler);

    // Handlers.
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

    // The rows value of CSpinEdit1: a text that is not a whole number reads as 1 (and the
    // field then shows 1).
    int CSpinEdit1Value();

    // Controls, under their layout names.
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    QLabel* Label5;
    QLineEdit* Edit1;
    QLineEdit* Edit2;
    QLineEdit* Edit3;
    QLineEdit* Edit4;
    QLineEdit* Edit5;
    RichReportView* RichEdit1;
    QGroupBox* GroupBox1;
    QGroupBox* GroupBox2;
    QScrollBar* ScrollBar1;
    QCheckBox* CheckBox1;
    QPushButton* Button1;
    QPushButton* Button2;
    QPushButton* Button3;
    QPushButton* Button4;
    QRadioButton* RadioButton1;
    QRadioButton* RadioButton2;
    QSpinBox* CSpinEdit1;

    // The menu.
    QMenu* MFile;
    QAction* MRead;
    QAction* MReadAll;
    QAction* MPrint;
    QAction* MSave;
    QMenu* MErase;
    QAction* MEraseSelected;
    QAction* MEraseAll;
    QAction* N5;
    QAction* MExit;
    QMenu* MSettings;
    QAction* MUseIni;
    QAction* MSaveIni;
    QAction* MDelIni;
    QAction* M42;
    QMenu* MHelp;
    QAction* MAbout;
    QAction* MContacts;

    // Whether an exchange with the gauge is under way (the commands that could start another
    // or change the report are unavailable meanwhile).
    bool exchangeRunning() const { return exchangeRunning_; }

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void BuildMenu();
    void WireHandlers();
    void EnableOutputCommands();
    void FitFrameToLayout();
    void ShowError(std::string_view text);
    void LetGoOfTheScroller();
    void RunExchangeCommand(void (commands::ReadCommands::*command)());
    void BeginExchange();
    void EndExchange();

    // What the read and erase commands use of the window.
    bool SelectAll() const override;
    void SetSelectAll(bool ticked) override;
    std::string FileNumberText() const override;
    bool V42() const override;
    void SetV42(bool checked) override;
    gauge::HeaderTexts HeaderTexts() const override;
    gauge::LocalTime Now() const override;
    void ApplyReadOutEffects(const gauge::ReadOutEffects& effects) override;
    ReportView& View() override;
    MessageBoxes& Messages() override { return *messages_; }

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

    // The boxes set now, whatever was set when a command's object was made.
    class CurrentBoxes final : public MessageBoxes {
    public:
        explicit CurrentBoxes(TForm1& form) : form_(form) {}
        MessageAnswer Show(std::string_view text, std::string_view caption, unsigned flags) override {
            return form_.messages_->Show(text, caption, flags);
        }

    private:
        TForm1& form_;
    };

    std::unique_ptr<QtMessageBoxes> ownBoxes_;
    std::unique_ptr<output::Printers> ownPrinters_;
    std::unique_ptr<output::SaveDialog> ownSaveDialog_;
    MessageBoxes* messages_;
    output::Printers* printers_;
    output::SaveDialog* saveDialog_;
    output::ResultsFiles* resultsFiles_;
    gauge::ReportLedger ledger_;
    ResponsivePort port_;
    commands::ReadCommands commands_;
    CurrentBoxes currentBoxes_{*this};
    std::unique_ptr<settings::SettingsStore> settings_;
    std::string settingsConnection_{link::kDefaultConnection};
    bool reportComplete_ = false;
    bool sizedToFrame_ = false;
    bool scrollerPressed_ = false;  // the mouse holds the scroller's arrow down
    bool exchangeRunning_ = false;
    bool closeRequested_ = false;   // the window was closed during an exchange
    std::vector<QObject*> heldForExchange_;  // what the exchange made unavailable
};

}  // namespace ork::app
