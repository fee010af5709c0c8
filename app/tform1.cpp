// The window's wiring: controls to handlers, handlers to the commands below the window, and
// the small interfaces those commands use of the window.
#include "app/tform1.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QSpinBox>
#include <QTimer>
#include <QWindow>

#include "app/qt_message_boxes.h"
#include "app/rich_report_view.h"
#include "app/window_font.h"
#include "form/form_layout.h"
#include "link/connection.h"
#include "link/link_error.h"
#include "output/qt/qt_printers.h"
#include "output/qt/qt_save_dialog.h"
#include "output/qt/qt_text.h"

namespace ork::app {

namespace {

using form::kOuterHeight;
using form::kOuterWidth;

QString Caption(bool demo) { return QtText(form::kWindowCaption) + (demo ? QtText(form::kDemoCaptionSuffix) : QString()); }

}  // namespace

// port_ and ledger_ are declared ahead of commands_ in the class, so both exist by the time
// commands_ is built from them. The plain pointers start at the window's own boxes, printers and
// dialog; the setters redirect them without touching what the window owns.
TForm1::TForm1(link::DevicePort& port, bool demo, QWidget* parent)
    : QMainWindow(parent),
      ownBoxes_(std::make_unique<QtMessageBoxes>(this)),
      ownPrinters_(std::make_unique<output::QtPrinters>(this)),
      ownSaveDialog_(std::make_unique<output::QtSaveDialog>(this)),
      messages_(ownBoxes_.get()),
      printers_(ownPrinters_.get()),
      saveDialog_(ownSaveDialog_.get()),
      resultsFiles_(&output::SystemResultsFiles()),
      port_(port),
      commands_(*this, port_, ledger_) {
    // Controls are held from this hook, while RunExchangeCommand sees to their release. The hook
    // may fire repeatedly within one command, as BeginExchange ignores all but the first call.
    port_.beforeCall = [this] { BeginExchange(); };
    setObjectName("Form1");
    setWindowTitle(Caption(demo));
    // Set before the controls are built, because Place copies the parent's font into each control
    // as it creates it.
    setFont(WindowFont());
    // A first approximation that leaves the frame out of account; FitFrameToLayout corrects it
    // once the frame is known.
    resize(kOuterWidth, kOuterHeight);
    BuildControls();
    BuildMenu();
    // Comes last: the connections need the pointers filled in by the two build steps, and the
    // marks those steps set at start must not run any handler.
    WireHandlers();
}

// Defined here, where QtMessageBoxes is a complete type; the header only declares it, and
// unique_ptr needs the full type to delete it.
TForm1::~TForm1() = default;

void TForm1::WireHandlers() {
    // Wraps a handler in RunHandler, so that an exception is dealt with there and does not travel
    // into Qt's event loop. The lambda takes no arguments, so the checked state that clicked,
    // triggered and toggled carry is dropped.
    const auto on = [this](auto* sender, auto signal, void (TForm1::*handler)()) {
        connect(sender, signal, this, [this, handler] { RunHandler([this, handler] { (this->*handler)(); }); });
    };
    on(Button1, &QPushButton::clicked, &TForm1::Button1Click);
    on(Button2, &QPushButton::clicked, &TForm1::Button2Click);
    on(Button3, &QPushButton::clicked, &TForm1::Button3Click);
    on(Button4, &QPushButton::clicked, &TForm1::Button4Click);
    on(MRead, &QAction::triggered, &TForm1::Button1Click);
    on(MReadAll, &QAction::triggered, &TForm1::MReadAllClick);
    on(MPrint, &QAction::triggered, &TForm1::Button2Click);
    on(MSave, &QAction::triggered, &TForm1::Button3Click);
    on(MEraseSelected, &QAction::triggered, &TForm1::MEraseSelectedClick);
    on(MEraseAll, &QAction::triggered, &TForm1::MEraseAllClick);
    on(MExit, &QAction::triggered, &TForm1::Button4Click);
    // Qt turns a checkable item's mark over before it runs the handler; the handlers decide
    // the mark themselves, so the turn is taken back first.
    const auto onCheckable = [this](QAction* action, void (TForm1::*handler)()) {
        connect(action, &QAction::triggered, this, [this, action, handler] {
            // setChecked does not emit triggered, so taking the mark back does not start this
            // reaction again.
            action->setChecked(!action->isChecked());
            RunHandler([this, handler] { (this->*handler)(); });
        });
    };
    onCheckable(MUseIni, &TForm1::MUseIniClick);
    onCheckable(MSaveIni, &TForm1::MSaveIniClick);
    onCheckable(M42, &TForm1::M42Click);
    on(MDelIni, &QAction::triggered, &TForm1::MDelIniClick);
    on(MAbout, &QAction::triggered, &TForm1::MAboutClick);
    on(MContacts, &QAction::triggered, &TForm1::MContactsClick);
    // The click reactions run also when the state is set from code.
    on(CheckBox1, &QCheckBox::toggled, &TForm1::CheckBox1Click);
    // Switching the pair emits toggled from both buttons, once for off and once for on. Only the
    // one going on runs its handler, and unchecking a button from the settings runs none.
    connect(RadioButton1, &QRadioButton::toggled, this, [this](bool checked) {
        if (checked) RunHandler([this] { RadioButton1Click(); });
    });
    connect(RadioButton2, &QRadioButton::toggled, this, [this](bool checked) {
        if (checked) RunHandler([this] { RadioButton2Click(); });
    });
    connect(ScrollBar1, &QScrollBar::actionTriggered, this, [this](int action) {
        // Stays empty for an action outside the list; no handler runs then, but the bar is still
        // put back to the middle.
        std::optional<ScrollCode> code;
        switch (action) {
            case QAbstractSlider::SliderSingleStepSub: code = ScrollCode::LineUp; break;  // the upper arrow
            case QAbstractSlider::SliderSingleStepAdd: code = ScrollCode::LineDown; break;
            case QAbstractSlider::SliderPageStepSub: code = ScrollCode::PageUp; break;
            case QAbstractSlider::SliderPageStepAdd: code = ScrollCode::PageDown; break;
            case QAbstractSlider::SliderToMinimum: code = ScrollCode::Top; break;
            case QAbstractSlider::SliderToMaximum: code = ScrollCode::Bottom; break;
            case QAbstractSlider::SliderMove: code = ScrollCode::ThumbTrack; break;
            default: break;
        }
        if (code) RunHandler([this, c = *code] { ScrollBar1Scroll(c); });
        // Back to the middle, so that the arrows never reach an end of the range.
        QTimer::singleShot(0, ScrollBar1, [this] { ScrollBar1->setValue(0); });
    });
    connect(ScrollBar1, &QScrollBar::sliderReleased, this,
            [this] { RunHandler([this] { ScrollBar1Scroll(ScrollCode::ThumbPosition); }); });
}

// BuildControls installs this filter on ScrollBar1. It only takes note of the mouse: press and
// release still go on to the bar, since the result comes from the base class.
bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ScrollBar1 && event->type() == QEvent::MouseButtonPress) scrollerPressed_ = true;
    // Letting go of the scroller ends the scrolling, as the end-of-scrolling notification
    // does; not when an error box has already made the scroller let go.
    if (watched == ScrollBar1 && event->type() == QEvent::MouseButtonRelease && scrollerPressed_) {
        scrollerPressed_ = false;
        // The filter sees the release before the scroll bar does. The zero timer lets the bar
        // handle it first, so a ThumbPosition from sliderReleased comes ahead of EndScroll.
        QTimer::singleShot(0, this, [this] {
            RunHandler([this] { ScrollBar1Scroll(ScrollCode::EndScroll); });
            ScrollBar1->setValue(0);
        });
    }
    return QMainWindow::eventFilter(watched, event);
}

void TForm1::LetGoOfTheScroller() {
    if (!scrollerPressed_) return;
    // A box shown while an arrow is held down takes the mouse's release, and the scroller
    // would step again and again by itself behind it.
    scrollerPressed_ = false;
    // sendEvent delivers at once and passes through eventFilter. With the flag already cleared,
    // the filter takes no notice of this release and queues no EndScroll, which could otherwise
    // bring up a second error box.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(), ScrollBar1->mapToGlobal(QPointF()), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(ScrollBar1, &release);
}

bool TForm1::event(QEvent* event) {
    const bool handled = QMainWindow::event(event);
    const QEvent::Type type = event->type();
    // The fit is tried on several kinds of event because the frame may become known at any of
    // them. After the first success sizedToFrame_ ends the attempts, so a size the user chooses
    // later is kept.
    if (!sizedToFrame_ && (type == QEvent::Show || type == QEvent::Move || type == QEvent::Resize)) FitFrameToLayout();
    return handled;
}

void TForm1::FitFrameToLayout() {
    // The layout's size is the outer size, frame included; Qt sizes the inside, and learns
    // the frame only once the window manager has put one around the shown window.
    const QMargins frame = windowHandle() != nullptr ? windowHandle()->frameMargins() : QMargins();
    // Returning with the flag still unset leaves the fit to a later event.
    if (!isVisible() || frame.isNull()) return;
    // Set before resize, whose own Resize event comes back through event() and would start the fit
    // again. With a frame of 1 at the left, right and bottom and 30 at the top, the inside becomes
    // 2 narrower and 31 lower than the outer size.
    sizedToFrame_ = true;
    resize(kOuterWidth - frame.left() - frame.right(), kOuterHeight - frame.top() - frame.bottom());
}

void TForm1::closeEvent(QCloseEvent* event) {
    // The exchange runs to its end (within its time limit) and the window closes after it.
    if (exchangeRunning_) {
        // The request is only remembered here; EndExchange calls close() again once the exchange
        // is over.
        closeRequested_ = true;
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

// Switches off the controls listed below and records just those that were enabled. A button that
// was already off, such as Button2 before the first report, is not recorded, so EndExchange does
// not switch it on by mistake.
void TForm1::BeginExchange() {
    if (exchangeRunning_) return;
    exchangeRunning_ = true;
    const std::initializer_list<QObject*> held = {Edit1,    Edit2,    Edit3, Edit4,     Button1, Button2, Button3,
                                                  Button4,  MRead,    MReadAll, MPrint, MSave,   MExit,   MUseIni,
                                                  MSaveIni, MDelIni,  M42,   MErase->menuAction()};
    for (QObject* object : held) {
        if (auto* widget = qobject_cast<QWidget*>(object); widget != nullptr && widget->isEnabled()) {
            widget->setEnabled(false);
            heldForExchange_.push_back(widget);
        } else if (auto* action = qobject_cast<QAction*>(object); action != nullptr && action->isEnabled()) {
            action->setEnabled(false);
            heldForExchange_.push_back(action);
        }
    }
}

// Runs at the end of each exchange command, even one that never reached BeginExchange, hence the
// early return.
void TForm1::EndExchange() {
    if (!exchangeRunning_) return;
    for (QObject* object : heldForExchange_) {
        if (auto* widget = qobject_cast<QWidget*>(object)) widget->setEnabled(true);
        else if (auto* action = qobject_cast<QAction*>(object)) action->setEnabled(true);
    }
    heldForExchange_.clear();
    // Must be cleared before close() below, or closeEvent would put the closing off once more.
    exchangeRunning_ = false;
    if (closeRequested_) {
        closeRequested_ = false;
        close();
    }
}

void TForm1::FormCreate() {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        const form::WindowPlacement place = form::PlaceWindow(area.width(), area.height());
        // The placement is worked out from the screen's size alone, so the screen's own origin is
        // added: on a screen starting at 1920, a left of 100 becomes 2020.
        move(area.left() + place.left, area.top() + place.top);
    }
    RichEdit1->Clear();
    if (settings_) settings_->Load();
}

void TForm1::UseSettingsFile(const std::string& settingsPath, const std::string& programPath) {
    // The base is private, so the conversion has to be made inside the class; make_unique could
    // not do it from *this. The store gets currentBoxes_ rather than *messages_, so boxes set
    // after this call are used too.
    settings::SettingsControls& controls = *this;
    settings_ = std::make_unique<settings::SettingsStore>(controls, currentBoxes_, settingsPath, programPath,
                                                          QApplication::applicationName().toStdString());
}

// The common way out for all handlers. The abort is caught first because the catch-all would open
// an error box for it. Flush stands after the catches and so runs after a handled failure as well
// as after success.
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
    RichEdit1->Flush();
}

void TForm1::ShowError(std::string_view text) {
    LetGoOfTheScroller();
    messages_->Show(text, QApplication::applicationName().toStdString(), kMbIconError);
}

// Runs one read or erase command and makes sure the controls come back. The destructor of `end`
// calls EndExchange on return and on any exception. While an exception unwinds, that happens
// before RunHandler's catch, so the controls are restored, and a postponed close carried out,
// before an error box appears.
void TForm1::RunExchangeCommand(void (commands::ReadCommands::*command)()) {
    struct EndOnExit {
        TForm1& form;
        ~EndOnExit() { form.EndExchange(); }
    } end{*this};
    try {
        (commands_.*command)();
    } catch (const link::CommandAborted&) {
        // The link may know why, in words a support person can act on.
        if (const std::string reason = port_.Diagnostic(); !reason.empty()) {
            RichEdit1->SetColor(TextColor::Red);
            RichEdit1->Add(reason);
            // Back to the normal colour, so that text added later is not red as well.
            RichEdit1->SetColor(TextColor::WindowText);
        }
        // Passed on so that RunHandler ends the command quietly; the reason is already in the
        // view.
        throw;
    }
}

void TForm1::Button1Click() { RunExchangeCommand(&commands::ReadCommands::Read); }
void TForm1::MReadAllClick() { RunExchangeCommand(&commands::ReadCommands::ReadAll); }
void TForm1::MEraseSelectedClick() { RunExchangeCommand(&commands::ReadCommands::EraseFile); }
void TForm1::MEraseAllClick() { RunExchangeCommand(&commands::ReadCommands::EraseAll); }
void TForm1::M42Click() { commands_.SwitchV42(); }

// Collects the fields afresh for each print. Neither is a real case, since the settings can leave
// both radio buttons unchecked. Reading the rows may correct the spin field, which is why the
// method is not const.
output::PrintInputs TForm1::PrintInputs() {
    output::PrintInputs inputs;
    inputs.description = Edit1->text().toStdString();
    inputs.operatorName = Edit2->text().toStdString();
    inputs.dateTime = Edit3->text().toStdString();
    inputs.layout = RadioButton1->isChecked()   ? output::PrintLayout::List
                    : RadioButton2->isChecked() ? output::PrintLayout::Table
                                                : output::PrintLayout::Neither;
    inputs.rows = CSpinEdit1Value();
    return inputs;
}

void TForm1::Button2Click() {
    // Flushed first because PrintReport works on the view itself. The printers and boxes are
    // looked up through their pointers at each click, so replacements set in the meantime take
    // effect.
    RichEdit1->Flush();
    commands::PrintReport(*RichEdit1, ledger_, reportComplete(), PrintInputs(), *printers_, *messages_,
                        QApplication::applicationName().toStdString());
}

void TForm1::Button3Click() {
    RichEdit1->Flush();
    commands::SaveResults(*RichEdit1, *saveDialog_, *messages_, *resultsFiles_);
}

void TForm1::Button4Click() {
    if (settings_) settings_->Save();  // a failed write keeps the window open
    close();
}

void TForm1::MUseIniClick() {
    // Without a settings store the click changes nothing: the wiring has already taken the mark
    // back.
    if (settings_) settings_->SwitchUseIni();
}

void TForm1::MSaveIniClick() {
    if (settings_) settings_->SwitchSaveIni();
}

void TForm1::MDelIniClick() {
    if (settings_) settings_->DeleteSettingsFile();
}

// With everything selected the file number has no use, so its field and scroller go off together.
// SetSelectAll gets here too, through the toggled signal.
void TForm1::CheckBox1Click() {
    const bool ticked = CheckBox1->isChecked();
    Edit5->setEnabled(!ticked);
    ScrollBar1->setEnabled(!ticked);
}

void TForm1::ScrollBar1Scroll(ScrollCode code) {
    const std::string text = Edit5->text().toStdString();
    const auto stepped = form::StepFileNumber(text, code);
    // RunHandler turns this into an error box, and ShowError first makes the scroller let go, so a
    // held arrow does not repeat the error. Edit5 keeps the text as it was typed.
    if (!stepped) throw std::invalid_argument(form::NotAnIntegerMessage(text));
    Edit5->setText(QtText(*stepped));
}

void TForm1::RadioButton1Click() {
    Label5->setEnabled(false);
    CSpinEdit1->setEnabled(false);
}

void TForm1::RadioButton2Click() {
    Label5->setEnabled(true);
    CSpinEdit1->setEnabled(true);
}

// Reads the text in the field, not the last accepted value. A number outside the range also falls
// back to the minimum, not to the nearest limit: "12" gives 12, while an empty field, "0" or "26"
// gives 1 and rewrites the field.
int TForm1::CSpinEdit1Value() {
    bool whole = false;
    const int value = CSpinEdit1->cleanText().toInt(&whole);
    if (!whole || value < CSpinEdit1->minimum() || value > CSpinEdit1->maximum()) {
        CSpinEdit1->setValue(CSpinEdit1->minimum());
        return CSpinEdit1->minimum();
    }
    return value;
}

void TForm1::MAboutClick() {
    messages_->Show(
        "Сервисная программа для работы с памятью данных толщиномера ОРВЕН-К5: \n"
        "считывание через USB, сохранение, печать, стирание из памяти прибора.\n"
        "Внимание! \n"
        "Программа совместима только с версией микропрограммы прибора v.4.0 и новее. \n"
        "ork — открытая программа; её исходный код, описание и история изменений ведутся в репозитории проекта.",
        "О программе ork.exe", kMbIconInformation);
}

void TForm1::MContactsClick() {
    messages_->Show(
        "Вопросы, пожелания и сообщения об ошибках программы ork\n"
        "направляйте в трекер задач (Issues) репозитория ork,\n"
        "из которого получена программа: раздел «Reporting a problem» его файла README.\n"
        "Для разбора ошибки чтения приложите снимок памяти прибора:\n"
        "ork-cli dump --all -o память.img",
        "Контактная информация", kMbIconInformation);
}

// Called when a read-out has written a header. This class has no counterpart that hides the erase
// items again, so they stay visible after a later read fails; reportComplete() tells whether the
// report is whole.
void TForm1::EnableOutputCommands() {
    for (QWidget* button : {static_cast<QWidget*>(Button2), static_cast<QWidget*>(Button3)}) button->setEnabled(true);
    for (QAction* action : {MPrint, MSave, MEraseSelected, MEraseAll}) action->setEnabled(true);
    MErase->menuAction()->setEnabled(true);
    MEraseSelected->setVisible(true);
    MEraseAll->setVisible(true);
}

bool TForm1::SelectAll() const { return CheckBox1->isChecked(); }
void TForm1::SetSelectAll(bool ticked) { CheckBox1->setChecked(ticked); }
std::string TForm1::FileNumberText() const { return Edit5->text().toStdString(); }
bool TForm1::V42() const { return M42->isChecked(); }
// setChecked does not emit triggered, so setting the mark from code does not run M42Click again.
void TForm1::SetV42(bool checked) { M42->setChecked(checked); }

gauge::HeaderTexts TForm1::HeaderTexts() const {
    // Filled by position: Edit4, the serial number, goes before Edit3, the date and time, unlike
    // the numbering of the controls.
    return {Edit1->text().toStdString(), Edit2->text().toStdString(), Edit4->text().toStdString(),
            Edit3->text().toStdString()};
}

gauge::LocalTime TForm1::Now() const {
    // The clock is read once, so all six values belong to the same moment; separate readings could
    // pair the old date with the new time at midnight.
    const QDateTime now = QDateTime::currentDateTime();
    return {now.date().year(), now.date().month(), now.date().day(),
            now.time().hour(), now.time().minute(), now.time().second()};
}

void TForm1::ApplyReadOutEffects(const gauge::ReadOutEffects& effects) {
    if (effects.headerWritten) EnableOutputCommands();
    if (effects.dateTimeField) Edit3->setText(QtText(*effects.dateTimeField));
    // Both parts are required. A read-out that wrote its header but not its tail enables the
    // output commands and still counts as incomplete, which Button2Click passes on to PrintReport.
    reportComplete_ = effects.headerWritten && effects.tailWritten;
}

ReportView& TForm1::View() { return *RichEdit1; }

bool TForm1::UseIni() const { return MUseIni->isChecked(); }
// Like SetV42, this and SetSaveIni change the mark without running the menu handler, so the
// settings can set them while loading.
void TForm1::SetUseIni(bool checked) { MUseIni->setChecked(checked); }
bool TForm1::SaveIni() const { return MSaveIni->isChecked(); }
void TForm1::SetSaveIni(bool checked) { MSaveIni->setChecked(checked); }
std::string TForm1::Description() const { return Edit1->text().toStdString(); }
void TForm1::SetDescription(const std::string& text) { Edit1->setText(QtText(text)); }
std::string TForm1::Operator() const { return Edit2->text().toStdString(); }
void TForm1::SetOperator(const std::string& text) { Edit2->setText(QtText(text)); }
std::string TForm1::SerialNumber() const { return Edit4->text().toStdString(); }
void TForm1::SetSerialNumber(const std::string& text) { Edit4->setText(QtText(text)); }
bool TForm1::List() const { return RadioButton1->isChecked(); }
bool TForm1::Table() const { return RadioButton2->isChecked(); }

namespace {

// Checks or unchecks one button of the exclusive pair; Qt will not uncheck the checked
// button of a group by itself, but the settings can leave both unchecked.
void SetGroupButton(QRadioButton* button, bool checked) {
    if (checked) {
        button->setChecked(true);
        return;
    }
    button->setAutoExclusive(false);
    // PrintInputs reports Neither if the other button is off as well. No click handler runs for an
    // uncheck, so Label5 and the rows field keep their state.
    button->setChecked(false);
    button->setAutoExclusive(true);
}

}  // namespace

// Checking a button that was off runs its click handler through toggled, so SetList(true) also
// switches the rows field off and SetTable(true) switches it on.
void TForm1::SetList(bool checked) { SetGroupButton(RadioButton1, checked); }
void TForm1::SetTable(bool checked) { SetGroupButton(RadioButton2, checked); }
void TForm1::SetRows(int value) { CSpinEdit1->setValue(value); }  // the field keeps 1..25
// Enables the field alone, whichever radio button is checked; Label5 is left as it is.
void TForm1::EnableRows() { CSpinEdit1->setEnabled(true); }

// Takes the connection named by the settings. Text that cannot be parsed is replaced by the
// default, and Connection() then returns that default.
void TForm1::SetConnection(const std::string& connection) {
    const auto parsed = link::ParseConnection(connection);
    settingsConnection_ = parsed ? connection : std::string(link::kDefaultConnection);
    // The value is stored before this return, so a fixed connection leaves the caption and the
    // link alone while the settings still get their own value back.
    if (connectionFixed) return;
    setWindowTitle(Caption(parsed && parsed->kind == link::ConnectionKind::Demo));
    // The callback is optional, and it receives the stored text: the default if parsing failed.
    if (connectionChanged) connectionChanged(settingsConnection_);
}

}  // namespace ork::app
