/*
 * Runs the main window's commands: a handler's name is looked up in a table and the member found
 * is called under a catch that turns exceptions into a message box. The port wrapper, the read
 * commands and the settings store are all given the form itself, so its fields are their input and
 * output. While an exchange runs, a set of controls is held disabled and a request to close is put
 * off until the exchange ends. A report, whether just read from the gauge or opened from the
 * archive, leaves a ledger, the norms it was judged by and a completeness flag, and printing later
 * works from these.
 */
#include "form/tform1.h"

#include <algorithm>
#include <array>
#include <optional>

#include "check/system_check.h"
#include "check/test_read.h"
#include "form/form_layout.h"
#include "commands/local_clock.h"
#include "gauge/integer_text.h"
#include "link/connection.h"
#include "link/link_error.h"
#include "ork_version.h"

namespace ork::form {

namespace {

// What an exchange makes unavailable until it ends: whatever could start another exchange,
// change the report or the texts it is made with, or end the program.
// The connection check too (it would find the port busy with the exchange itself), and the
// archive, whose reads would replace the report.
constexpr std::array<std::string_view, 24> kHeldDuringExchange = {
    "Edit1",  "Edit2", "Edit3", "Edit4",   "Button1",  "Button2", "Button3", "Button4", "MRead",  "MReadAll",   "MPrint",
    "MSave",  "MExit", "MUseIni", "MSaveIni", "MDelIni", "M42",     "MErase",  "MCheck", "MArchive", "MConnection",
    "MNorms", "MRegisters", "MScheme"};

}  // namespace

TForm1::TForm1(FormControls& controls, link::DevicePort& port, bool demo, Services services)
    : controls_(controls), services_(services), demo_(demo), port_(*this, port),
      commands_(*this, port_, ledger_) {}

std::string TForm1::Caption() const {
    return std::string(kWindowCaption) + (demo_ ? std::string(kDemoCaptionSuffix) : std::string());
}

// Until this has run settings_ is null and the settings commands do nothing. FormCreate loads the
// file, so the call has to come before it for the stored values to reach the window.
void TForm1::UseSettingsFile(const std::string& settingsPath, const std::string& programPath) {
    settings::SettingsControls& controls = *this;
    settings_ = std::make_unique<settings::SettingsStore>(controls, currentBoxes_, settingsPath, programPath,
                                                          std::string(kApplicationTitle));
}

// Nothing a handler throws gets past this method. CommandAborted has its own catch ahead of
// std::exception so that an aborted command, already explained in the report, does not open an
// error box as well.
void TForm1::RunHandler(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const link::CommandAborted&) {
        // The command said what went wrong in the report view.
    } catch (const std::exception& error) {
        ShowError(error.what());
    } catch (...) {
        ShowError("");
    }
    // Runs after a caught exception too, so the lines a command added before it failed are flushed
    // like those of a successful one.
    controls_.Report().Flush();
}

namespace {

using Handler = void (TForm1::*)();

// Maps a name to a member function by a linear search of the table, with nullptr for an unknown
// name. A new handler can be reached through Click only once it has a row here, and it must take
// no arguments, which is why ScrollBar1Scroll has none.
Handler FindHandler(std::string_view handler) {
    static constexpr std::pair<std::string_view, Handler> kHandlers[] = {
        {"Button1Click", &TForm1::Button1Click},
        {"Button2Click", &TForm1::Button2Click},
        {"Button3Click", &TForm1::Button3Click},
        {"Button4Click", &TForm1::Button4Click},
        {"MReadAllClick", &TForm1::MReadAllClick},
        {"MEraseSelectedClick", &TForm1::MEraseSelectedClick},
        {"MEraseAllClick", &TForm1::MEraseAllClick},
        {"M42Click", &TForm1::M42Click},
        {"CheckBox1Click", &TForm1::CheckBox1Click},
        {"RadioButton1Click", &TForm1::RadioButton1Click},
        {"RadioButton2Click", &TForm1::RadioButton2Click},
        {"MUseIniClick", &TForm1::MUseIniClick},
        {"MConnectionClick", &TForm1::MConnectionClick},
        {"MSaveIniClick", &TForm1::MSaveIniClick},
        {"MDelIniClick", &TForm1::MDelIniClick},
        {"MAboutClick", &TForm1::MAboutClick},
        {"MContactsClick", &TForm1::MContactsClick},
        {"MCheckClick", &TForm1::MCheckClick},
        {"MArchiveClick", &TForm1::MArchiveClick},
        {"MNormsClick", &TForm1::MNormsClick},
        {"MRegistersClick", &TForm1::MRegistersClick},
        {"MSchemeClick", &TForm1::MSchemeClick},
    };
    const auto found = std::ranges::find(kHandlers, handler, &std::pair<std::string_view, Handler>::first);
    return found != std::end(kHandlers) ? found->second : nullptr;
}

}  // namespace

bool TForm1::HasHandler(std::string_view handler) { return FindHandler(handler) != nullptr; }

// The result says whether the name is known, not whether the command succeeded: a handler that
// threw still gives true, because RunHandler has already dealt with the exception.
bool TForm1::Click(std::string_view handler) {
    const Handler run = FindHandler(handler);
    if (run == nullptr) return false;
    RunHandler([this, run] { (this->*run)(); });
    return true;
}

void TForm1::ShowError(std::string_view text) {
    controls_.LetGoOfPointer();
    currentBoxes_.Show(text, kApplicationTitle, kMbIconError);
}

void TForm1::FormCreate() {
    const ScreenArea screen = controls_.Screen();
    const WindowPlacement place = PlaceWindow(screen.width, screen.height);
    // PlaceWindow is given only the screen's size, so the screen's own origin is added to its
    // answer: an offset of 100 on a screen whose left edge is at 1920 puts the window at 2020.
    controls_.MoveTo(screen.left + place.left, screen.top + place.top);
    controls_.Report().Clear();
    if (settings_) settings_->Load();
}

// Asked before closing. During an exchange the answer is no, but the wish is remembered and
// EndExchange closes the window when the exchange is over.
bool TForm1::MayClose() {
    if (!exchangeRunning_) return true;
    closeRequested_ = true;
    return false;
}

// Switches off the held controls that are enabled now and notes each of them. A control that was
// already disabled is not noted, so EndExchange does not enable it by mistake. A second call while
// an exchange runs changes nothing.
void TForm1::BeginExchange() {
    if (exchangeRunning_) return;
    exchangeRunning_ = true;
    for (const std::string_view name : kHeldDuringExchange) {
        if (!controls_.Enabled(name)) continue;
        controls_.SetEnabled(name, false);
        heldForExchange_.push_back(name);
    }
}

// Does nothing when no exchange is running, so the guards in RunExchangeCommand and TestRead may
// call it even if the work stopped before an exchange began.
void TForm1::EndExchange() {
    if (!exchangeRunning_) return;
    for (const std::string_view name : heldForExchange_) controls_.SetEnabled(name, true);
    heldForExchange_.clear();
    exchangeRunning_ = false;
    // Both flags are cleared before Close, so a MayClose asked during the closing answers true and
    // the request is not carried out twice.
    if (closeRequested_) {
        closeRequested_ = false;
        controls_.Close();
    }
}

// Runs one of the commands that talk to the gauge and adds a reason to the report if it is
// aborted. The guard stands outside the try block, so its destructor runs after the catch: the
// controls stay held while the reason is being looked for, and are released on success and on
// every exception alike.
void TForm1::RunExchangeCommand(void (commands::ReadCommands::*command)()) {
    struct EndOnExit {
        TForm1& form;
        ~EndOnExit() { form.EndExchange(); }
    } end{*this};
    try {
        (commands_.*command)();
    } catch (const link::CommandAborted& aborted) {
        // The connection check or the link may know why, in words an operator can act on.
        const auto check = [this] { return CheckConnection(); };
        // The check is passed as a callable, so the connection is examined only if FailureReason
        // decides to call it. An empty reason adds no line.
        if (const std::string reason = check::FailureReason(aborted.error(), port_, check); !reason.empty()) {
            controls_.Report().AddRedLine(check::WithoutCommandLineHints(reason));
        }
        // Passed on so that RunHandler sees the command as aborted; by now the reason is already
        // in the report.
        throw;
    }
}

void TForm1::Button1Click() { RunExchangeCommand(&commands::ReadCommands::Read); }
void TForm1::MReadAllClick() { RunExchangeCommand(&commands::ReadCommands::ReadAll); }
void TForm1::MEraseSelectedClick() { RunExchangeCommand(&commands::ReadCommands::EraseFile); }
void TForm1::MEraseAllClick() { RunExchangeCommand(&commands::ReadCommands::EraseAll); }
// Goes straight to the command, without the exchange guard and the search for a reason that the
// four handlers above get.
void TForm1::M42Click() { commands_.SwitchV42(); }

// Gathers what a print needs: the header texts as the fields hold them now, but the norms as they
// were when the report was made, so that later changes to the stored norms do not alter its marks.
// The picture is loaded only if those norms name one and a loader was given.
output::PrintInputs TForm1::PrintInputs() {
    output::PrintInputs inputs;
    inputs.description = controls_.Text("Edit1");
    inputs.operatorName = controls_.Text("Edit2");
    inputs.dateTime = controls_.Text("Edit3");
    inputs.norms = reportNorms_;
    if (reportNorms_ && !reportNorms_->picture.empty() && pictures_) inputs.pictureBytes = pictures_(reportNorms_->picture);
    inputs.layout = List()    ? output::PrintLayout::List
                    : Table() ? output::PrintLayout::Table
                              : output::PrintLayout::Neither;
    inputs.rows = CSpinEdit1Value();
    return inputs;
}

// services_.printers must be set, as it is dereferenced unchecked. The view is flushed first so
// that printing starts from a report with no lines waiting, and the completeness flag goes along
// with it.
void TForm1::Button2Click() {
    ReportView& view = controls_.Report();
    view.Flush();
    commands::PrintReport(view, ledger_, reportComplete(), PrintInputs(), *services_.printers, currentBoxes_,
                          kApplicationTitle);
}

void TForm1::Button3Click() {
    ReportView& view = controls_.Report();
    view.Flush();
    commands::SaveResults(view, *services_.saveDialog, currentBoxes_, *services_.resultsFiles);
}

void TForm1::Button4Click() {
    if (settings_) settings_->Save();  // a failed write keeps the window open
    // During an exchange this only records the wish to close, and EndExchange carries it out.
    if (MayClose()) controls_.Close();
}

void TForm1::MUseIniClick() {
    if (settings_) settings_->SwitchUseIni();
}

void TForm1::MSaveIniClick() {
    if (settings_) settings_->SwitchSaveIni();
}

void TForm1::MDelIniClick() {
    if (settings_) settings_->DeleteSettingsFile();
}

// With all files selected the single file number has no use, so its field and scroll bar are
// disabled; unticking gives them back.
void TForm1::CheckBox1Click() {
    const bool ticked = controls_.Checked("CheckBox1");
    controls_.SetEnabled("Edit5", !ticked);
    controls_.SetEnabled("ScrollBar1", !ticked);
}

// Steps the file number by the scroll code. A text that is not an integer leaves the field as it
// is and throws, so call this through RunHandler, which shows the message in a box.
void TForm1::ScrollBar1Scroll(ScrollCode code) {
    const std::string text = controls_.Text("Edit5");
    const auto stepped = StepFileNumber(text, code);
    if (!stepped) throw std::invalid_argument(NotAnIntegerMessage(text));
    controls_.SetText("Edit5", *stepped);
}

// The list layout does not offer the row count, so the count and its label are disabled;
// RadioButton2Click enables them for the table layout.
void TForm1::RadioButton1Click() {
    controls_.SetEnabled("Label5", false);
    controls_.SetEnabled("CSpinEdit1", false);
}

void TForm1::RadioButton2Click() {
    controls_.SetEnabled("Label5", true);
    controls_.SetEnabled("CSpinEdit1", true);
}

// Reading the value may also correct the field. A text that is not a number, or one outside the
// limits, is replaced by the minimum, so the number used is the number the operator sees. A value
// above the maximum becomes the minimum too, unlike in SetRows, which takes the nearest limit.
int TForm1::CSpinEdit1Value() {
    const auto value = text::ParseInteger(controls_.Text("CSpinEdit1"));
    if (!value || *value < kRowsMinimum || *value > kRowsMaximum) {
        controls_.SetText("CSpinEdit1", text::IntegerText(kRowsMinimum));
        return kRowsMinimum;
    }
    return *value;
}

void TForm1::MAboutClick() {
    currentBoxes_.Show(
        "Сервисная программа для работы с памятью данных толщиномера ОРВЕН-К5: \n"
        "считывание через USB, сохранение, печать, стирание из памяти прибора.\n"
        "Внимание! \n"
        "Программа совместима только с версией микропрограммы прибора v.4.0 и новее. \n"
        "ork — открытая программа; её исходный код, описание и история изменений ведутся в репозитории проекта." +
            std::string("\n\nВерсия ") + std::string(kVersion),
        "О программе ork.exe", kMbIconInformation);
}

namespace {

// Where the program's package puts its read-me, which says how to report a problem.
#ifdef _WIN32
constexpr std::string_view kInstalledReadme = "README.txt в папке программы (раздел «Сообщить об ошибке»)";
#else
constexpr std::string_view kInstalledReadme = "/usr/share/doc/ork/README.md.gz";
#endif

}  // namespace

void TForm1::MContactsClick() {
    currentBoxes_.Show(
        "Вопросы, пожелания и сообщения об ошибках программы ork\n"
        "направляйте в трекер задач (Issues) репозитория ork,\n"
        "из которого получена программа: раздел «Reporting a problem» его файла README.\n"
        "Этот файл есть и там, где установлена программа: " + std::string(kInstalledReadme) + ".\n"
        "Для разбора ошибки чтения приложите снимок памяти прибора:\n"
        "ork-cli dump --all -o память.img",
        "Контактная информация", kMbIconInformation);
}

// The origin follows the order of precedence: a connection fixed on the command line comes before
// one from the settings, and the default is named when neither is there. Without a check function
// an empty report is returned.
check::CheckReport TForm1::CheckConnection() const {
    if (!connectionCheck_) return {};
    const char* origin = connectionFixed                 ? check::kFromCommandLine
                         : !settingsConnection_.empty() ? check::kFromSettings
                                                        : check::kByDefault;
    return connectionCheck_(origin);
}

void TForm1::MCheckClick() {
    if (openCheck_) openCheck_();
}

// The callbacks capture this form, so it must outlive whatever holds the services returned.
CheckForm::Services TForm1::CheckServices() {
    return {[this] { return CheckConnection(); }, [this] { return TestRead(); },
            "Программа ork " + std::string(kVersion) + ", " + (check::ThisSystem() == check::System::Windows ? "Windows" : "Linux")};
}

// Reads file zero as a trial. If an exchange is already running, no second one is started on the
// port: the outcome returned carries the reason and the current M42 setting.
check::ReadOutcome TForm1::TestRead() {
    if (exchangeRunning_) {
        check::ReadOutcome busy;
        busy.failure = "идёт обмен с прибором";
        busy.leadingZero = V42();
        return busy;
    }
    // Created only after the busy test: its destructor ends the exchange, and on the early return
    // above that would release the controls of the exchange still running.
    struct EndOnExit {
        TForm1& form;
        ~EndOnExit() { form.EndExchange(); }
    } end{*this};
    return check::ReadFileZero(port_, V42());
}

// Lets the operator choose how the gauge is found, from the list or by typing a port. Cancelling,
// or typing a name TypedPort rejects, leaves the connection and the settings unchanged.
void TForm1::MConnectionClick() {
    if (!connectionChoices_ || services_.choices == nullptr) return;
    // An empty settingsConnection_ means the settings name no connection, so the default is the
    // one marked as current in the list.
    const std::string current = settingsConnection_.empty() ? std::string(link::kDefaultConnection) : settingsConnection_;
    const std::vector<check::ConnectionChoice> choices = connectionChoices_(current);
    std::vector<std::string> texts;
    // The texts keep the order of choices, so the index that comes back can be used on choices
    // directly.
    for (const check::ConnectionChoice& choice : choices) texts.push_back(choice.text);
    const auto answer = services_.choices->Choose(kConnectionCaption, "Как программа находит прибор:", texts,
                                                  check::ChoiceOf(choices, current), kOtherPortPrompt);
    if (!answer) return;
    std::string connection;
    // Typed text wins over the list. Spaces and tabs alone count as nothing typed and leave the
    // list's choice in force.
    if (answer->typed.find_first_not_of(" \t") != std::string::npos) {
        const std::optional<std::string> port = check::TypedPort(answer->typed);
        if (!port) {
            currentBoxes_.Show("«" + answer->typed + "» — не имя порта: введите имя так, как его называет система, например "
                               "COM7 или /dev/ttyUSB1",
                               kConnectionCaption, kMbIconWarning);
            return;
        }
        connection = *port;
    } else {
        if (!answer->index || *answer->index >= choices.size()) return;
        connection = choices[*answer->index].connection;
    }
    // Kept at once where the settings keep it: the choice is made to last.
    if (settings_) settings_->KeepConnection(connection);
    SetConnection(connection);
    // In this case SetConnection has recorded the choice without touching the connection in use,
    // so the operator is told why nothing changes now.
    if (connectionFixed) {
        currentBoxes_.Show("Выбор сохранён и будет действовать со следующего запуска: сейчас подключение задано в "
                           "командной строке (--port или --demo)",
                           kConnectionCaption, kMbIconInformation);
    }
}

void TForm1::MArchiveClick() {
    if (openArchive_) openArchive_();
}

void TForm1::SetNorms(NormsSource find) {
    // Copied here and moved into the lambda below: OpenKeptRead looks norms up through norms_, the
    // read commands through the wrapper.
    norms_ = find;
    // What a read's report is judged by is what its print draws and marks.
    commands_.norms = [this, find = std::move(find)](std::string_view description) {
        // Stored before it is returned, so PrintInputs later sees the same norms the report was
        // given. When nothing is found, the norms of the previous report are cleared.
        reportNorms_ = find(description);
        return reportNorms_;
    };
}

// Two copies are kept for the same reason as the norms: one for reports made by a read, one for
// those OpenKeptRead writes.
void TForm1::SetGaugeNotes(GaugeNotesSource notes) {
    gaugeNotes_ = notes;
    commands_.gaugeNotes = std::move(notes);
}

// Tells for each memory file whether the last read holds hundredths in it. The answer counts only
// for a complete read of the same object, compared by ObjectKey rather than by raw text; otherwise
// all entries are false. If files 0 and 2 hold hundredths, entries 0 and 2 are true, and a file
// absent from the read stays false.
std::array<bool, gauge::kMemoryFileCount> TForm1::FileResolutions(std::string_view description) const {
    std::array<bool, gauge::kMemoryFileCount> hundredths{};
    const gauge::ReadOut* read = lastRead();
    if (read == nullptr || !read->complete || gauge::ObjectKey(read->header.description) != gauge::ObjectKey(description)) {
        return hundredths;
    }
    for (const gauge::DecodedFile& file : read->Files()) {
        // The number becomes an array index below, so a file numbered outside the array is
        // skipped.
        if (file.number >= 0 && file.number < gauge::kMemoryFileCount) {
            hundredths[static_cast<std::size_t>(file.number)] = gauge::HoldsHundredths(file.results);
        }
    }
    return hundredths;
}

void TForm1::MRegistersClick() {
    if (openRegisters_) openRegisters_();
}

void TForm1::MSchemeClick() {
    const std::string description = controls_.Text("Edit1");
    // The key is tested, not the text, so a description that is not empty but yields an empty key
    // is refused as well. The window is then opened with the text as typed.
    if (gauge::ObjectKey(description).empty()) {
        currentBoxes_.Show("Схема точек хранится для объекта, названного в поле «Описание»: сначала введите описание",
                           form::kSchemeCaption, kMbIconInformation);
        return;
    }
    if (openScheme_) openScheme_(description);
}

void TForm1::MNormsClick() {
    const std::string description = controls_.Text("Edit1");
    if (gauge::ObjectKey(description).empty()) {
        currentBoxes_.Show("Нормы толщины хранятся для объекта, названного в поле «Описание»: сначала введите описание",
                           form::kNormsCaption, kMbIconInformation);
        return;
    }
    if (openNorms_) openNorms_(description);
}

void TForm1::SetReadKeeper(commands::ReadCommands::Keeper keep) {
    // An empty function is passed on as no keeper at all; wrapped in the lambda below, it would
    // look like a keeper and throw when called.
    if (!keep) {
        commands_.keep = nullptr;
        return;
    }
    commands_.keep = [this, keep = std::move(keep)](const gauge::ReadOut& read) {
        // An empty notKept means the read was kept, and only then is readKept told. Otherwise the
        // reason goes back to the read command unchanged.
        std::optional<std::string> notKept = keep(read);
        try {
            if (!notKept && readKept) readKept();
        } catch (const std::exception&) {
            // Only the archive window's list is behind; the read is kept, which is what counts.
        }
        return notKept;
    };
}

// Shows an archived read as if it had just been made: report, ledger, header fields and print
// norms are all replaced. Both refusals, a running exchange and a read from which WholeFiles gives
// nothing, come before the view is cleared, so a false result leaves the current report in place.
bool TForm1::OpenKeptRead(const gauge::ReadOut& kept) {
    if (exchangeRunning_) return false;
    const std::optional<gauge::ReadOut> read = kept.WholeFiles();
    if (!read) return false;
    ReportView& view = controls_.Report();
    view.Clear();
    // Looked up by the archived read's own description, since Edit1 still holds the previous one,
    // and set before the report is written because the report is given a pointer to it.
    reportNorms_ = norms_ ? norms_(read->header.description) : std::nullopt;
    const std::vector<std::string> notes = gaugeNotes_ ? gaugeNotes_(*read) : std::vector<std::string>{};
    const gauge::ReadOutEffects effects =
        gauge::WriteReadOutReport(*read, ledger_, view, reportNorms_ ? &*reportNorms_ : nullptr, notes);
    controls_.SetText("Edit1", read->header.description);
    controls_.SetText("Edit2", read->header.operatorName);
    controls_.SetText("Edit4", read->header.deviceNumber);
    // Remembered exactly as it is put into Edit3, so HeaderTexts can tell this date from one the
    // operator has typed. The report's own date field is preferred to the header's.
    openedDateTime_ = effects.dateTimeField.value_or(read->header.dateTime);
    controls_.SetText("Edit3", *openedDateTime_);
    if (effects.headerWritten) {
        // Printing and saving are opened but not the erase commands that EnableOutputCommands
        // includes: opening an archived read does not mean the gauge's memory has just been read.
        for (const std::string_view name : {"Button2", "Button3", "MPrint", "MSave"}) controls_.SetEnabled(name, true);
    }
    reportComplete_ = effects.headerWritten && effects.tailWritten;
    // What the report leaves out is said after it, as when the read was made.
    for (const std::string& line : commands::LinesAfterReport(kept)) view.AddRedLine(line);
    view.Flush();
    return true;
}

// Opens printing, saving and erasing once a read's report has its header. The two erase items are
// also made visible, since enabling them does not show them.
void TForm1::EnableOutputCommands() {
    for (const std::string_view name : {"Button2", "Button3", "MPrint", "MSave", "MErase", "MEraseSelected", "MEraseAll"}) {
        controls_.SetEnabled(name, true);
    }
    controls_.SetVisible("MEraseSelected", true);
    controls_.SetVisible("MEraseAll", true);
}

bool TForm1::SelectAll() const { return controls_.Checked("CheckBox1"); }

// Sets the box and then runs its click reaction by hand, so that the file number and scroll bar
// follow. An unchanged value returns early.
void TForm1::SetSelectAll(bool ticked) {
    if (controls_.Checked("CheckBox1") == ticked) return;
    controls_.SetChecked("CheckBox1", ticked);
    CheckBox1Click();
}

std::string TForm1::FileNumberText() const { return controls_.Text("Edit5"); }
bool TForm1::V42() const { return controls_.Checked("M42"); }
void TForm1::SetV42(bool checked) { controls_.SetChecked("M42", checked); }

// The date is compared by its text: left as OpenKeptRead put it, it goes out empty, while an
// edited one is taken as the operator's own.
gauge::HeaderTexts TForm1::HeaderTexts() const {
    std::string dateTime = controls_.Text("Edit3");
    // The date an opened kept read left in the field is that read's, never a new one's.
    if (openedDateTime_ && dateTime == *openedDateTime_) dateTime.clear();
    return {controls_.Text("Edit1"), controls_.Text("Edit2"), controls_.Text("Edit4"), std::move(dateTime)};
}

gauge::LocalTime TForm1::Now() const { return commands::LocalTimeNow(); }

void TForm1::ApplyReadOutEffects(const gauge::ReadOutEffects& effects) {
    // A new report replaces the opened one, so from here on the text in Edit3 is no longer held
    // back by HeaderTexts.
    openedDateTime_.reset();
    if (effects.headerWritten) EnableOutputCommands();
    if (effects.dateTimeField) controls_.SetText("Edit3", *effects.dateTimeField);
    // Both ends are needed. A report cut short after its header can still be printed and saved,
    // but it is handed to the printing as incomplete.
    reportComplete_ = effects.headerWritten && effects.tailWritten;
}

ReportView& TForm1::View() { return controls_.Report(); }

bool TForm1::UseIni() const { return controls_.Checked("MUseIni"); }
void TForm1::SetUseIni(bool checked) { controls_.SetChecked("MUseIni", checked); }
bool TForm1::SaveIni() const { return controls_.Checked("MSaveIni"); }
void TForm1::SetSaveIni(bool checked) { controls_.SetChecked("MSaveIni", checked); }
std::string TForm1::Description() const { return controls_.Text("Edit1"); }
void TForm1::SetDescription(const std::string& text) { controls_.SetText("Edit1", text); }
std::string TForm1::Operator() const { return controls_.Text("Edit2"); }
void TForm1::SetOperator(const std::string& text) { controls_.SetText("Edit2", text); }
std::string TForm1::SerialNumber() const { return controls_.Text("Edit4"); }
void TForm1::SetSerialNumber(const std::string& text) { controls_.SetText("Edit4", text); }
bool TForm1::List() const { return controls_.Checked("RadioButton1"); }
bool TForm1::Table() const { return controls_.Checked("RadioButton2"); }

// The two layout buttons form one group: checking one unchecks the other and runs the
// checked one's click reaction.
void TForm1::RunChoiceReaction(std::string_view name, bool checked) {
    // Read before the change; afterwards a button being checked would already read as checked and
    // its reaction would never run. With the list checked, SetTable(true) checks RadioButton2,
    // clears RadioButton1 and enables the row count; a second SetTable(true) runs no reaction.
    // Passing false clears just the named button, so both may end up off, which PrintInputs gives
    // as Neither.
    const bool wasChecked = controls_.Checked(name);
    controls_.SetChecked(name, checked);
    if (checked) {
        controls_.SetChecked(name == "RadioButton1" ? "RadioButton2" : "RadioButton1", false);
        if (!wasChecked) name == "RadioButton1" ? RadioButton1Click() : RadioButton2Click();
    }
}

void TForm1::SetList(bool checked) { RunChoiceReaction("RadioButton1", checked); }
void TForm1::SetTable(bool checked) { RunChoiceReaction("RadioButton2", checked); }
// A value outside the limits becomes the nearest limit, so a count from the settings cannot put an
// unusable number in the field.
void TForm1::SetRows(int value) { controls_.SetText("CSpinEdit1", text::IntegerText(std::clamp(value, kRowsMinimum, kRowsMaximum))); }
void TForm1::EnableRows() { controls_.SetEnabled("CSpinEdit1", true); }

// Takes a connection from the settings or from the operator's choice. An empty one stands for the
// default when it is used, but stays empty in settingsConnection_, so CheckConnection can still
// name the default as its origin.
void TForm1::SetConnection(const std::string& connection) {
    const std::string_view chosen = connection.empty() ? link::kDefaultConnection : std::string_view(connection);
    const auto parsed = link::ParseConnection(chosen);
    // A connection the program does not know is replaced, in the file too, by the default.
    settingsConnection_ = parsed ? connection : std::string(link::kDefaultConnection);
    // A connection fixed on the command line stays in use: the choice has been recorded above, but
    // the demo flag, the caption and the link are left alone.
    if (connectionFixed) return;
    demo_ = parsed && parsed->kind == link::ConnectionKind::Demo;
    // Must follow the change of demo_, from which Caption takes the demo suffix.
    controls_.SetCaption(Caption());
    // The listener gets the connection actually to be used, with the default written out in place
    // of an empty or unknown one.
    if (connectionChanged) connectionChanged(parsed ? std::string(chosen) : std::string(link::kDefaultConnection));
}

}  // namespace ork::form
