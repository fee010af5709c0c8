// The Qt window's side of Form1: events to the form's handlers, and the controls interface
// over the widgets and menu items.
#include "app/qt_form1.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QAbstractItemView>
#include <QCompleter>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QSpinBox>
#include <QStringListModel>
#include <QTimer>
#include <QWindow>

#include "app/qt_archive_window.h"
#include "app/qt_check_window.h"
#include "app/qt_norms_window.h"
#include "app/qt_registers_window.h"
#include "app/qt_scheme_window.h"
#include "app/qt_choice_dialog.h"
#include "app/qt_message_boxes.h"
#include "app/rich_report_view.h"
#include "app/window_font.h"
#include "form/form_layout.h"
#include "gauge/norms.h"
#include "output/qt/qt_printers.h"
#include "output/qt/qt_save_dialog.h"
#include "output/qt/qt_text.h"

namespace ork::app {

using form::ScrollCode;

QtForm1::QtForm1(link::DevicePort& port, bool demo, QWidget* parent)
    : QMainWindow(parent),
      ownBoxes_(std::make_unique<QtMessageBoxes>(this)),
      ownChoices_(std::make_unique<QtChoiceDialog>(this)),
      ownPrinters_(std::make_unique<output::QtPrinters>(this)),
      ownSaveDialog_(std::make_unique<output::QtSaveDialog>(this)),
      port_(port),
      form_(*this, port_, demo,
            {ownBoxes_.get(), ownPrinters_.get(), ownSaveDialog_.get(), &output::SystemResultsFiles(), ownChoices_.get()}) {
    setObjectName("Form1");
    form_.readKept = [this] {
        if (archive_ && archive_->isVisible()) archive_->Form().Refresh();
    };
    setWindowTitle(QtText(form_.Caption()));
    setFont(WindowFont());
    resize(form::kOuterWidth, form::kOuterHeight);
    BuildControls();
    BuildMenu();
    WireHandlers();
    form_.SetCheckWindow([this] { ShowCheck(); });
}

QtForm1::~QtForm1() = default;

void QtForm1::ShowArchive(const std::filesystem::path& folder) {
    if (!archive_) {
        archive_ = std::make_unique<QtArchiveWindow>(
            folder,
            [this](const gauge::ReadOut& read) {
                bool opened = false;
                form_.RunHandler([&] { opened = form_.OpenKeptRead(read); });
                return opened;
            },
            [this] { return form_.PrintInputs(); }, this,
            [this](std::string_view description) { return form_.NormsOf(description); });
    }
    archive_->Present();
}

void QtForm1::ShowCheck() {
    QtCheckWindow check(form_.CheckServices(), this);
    check.Form().FormShow();
    check.exec();
}

void QtForm1::ShowNorms(const std::string& description,
                        std::function<std::optional<std::string>(const gauge::ObjectNorms&)> keep) {
    form::NormsForm::Services services;
    services.find = [this](std::string_view d) { return form_.NormsOf(d); };
    services.keep = std::move(keep);
    services.thisYear = [] { return QDate::currentDate().year(); };
    services.today = [] {
        const QDate today = QDate::currentDate();
        return gauge::NormsDay{today.year(), today.month(), today.day()};
    };
    services.hundredths = [this, description] { return form_.FileResolutions(description); };
    QtNormsWindow norms(std::move(services), this);
    norms.Form().FormShow(description);
    norms.exec();
}

void QtForm1::ShowScheme(const std::string& description, const std::filesystem::path& folder) {
    form::SchemeForm::Services services;
    services.store = archive::NormsStore(folder);
    services.today = [] {
        const QDate today = QDate::currentDate();
        return gauge::NormsDay{today.year(), today.month(), today.day()};
    };
    QtSchemeWindow scheme(std::move(services), this);
    scheme.Form().FormShow(description);
    scheme.exec();
}

void QtForm1::ShowRegisters(const std::filesystem::path& folder) {
    QtRegistersWindow registers({nullptr, archive::RegisterStore(folder)}, this);
    registers.Form().FormShow();
    registers.exec();
}

void QtForm1::OfferObjects(const std::vector<std::string>& objects) {
    offeredObjects_ = objects;
    if (Edit1->completer() != nullptr) return;
    // The list holds what matches as objects are matched (case, ё/е and blanks folded), chosen
    // here as the text is typed; the completer only shows it.
    auto* completer = new QCompleter(new QStringListModel(Edit1), Edit1);
    completer->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    Edit1->setCompleter(completer);
    connect(Edit1, &QLineEdit::textEdited, this, [this, completer](const QString& text) {
        QStringList names;
        for (const std::string& name : gauge::ObjectsOffered(offeredObjects_, text.toStdString())) names << QtText(name);
        static_cast<QStringListModel*>(completer->model())->setStringList(names);
        if (names.isEmpty()) {
            completer->popup()->hide();
        } else {
            completer->complete();
        }
    });
}

void QtForm1::WireHandlers() {
    // The operator's clicks (the arrow keys in a radio group click too); a state that the
    // form sets runs its reaction there.
    for (const form::ControlSpec& entry : form::Controls()) {
        if (entry.onClick.empty()) continue;
        auto* button = qobject_cast<QAbstractButton*>(Named(entry.name));
        connect(button, &QAbstractButton::clicked, this, [this, handler = entry.onClick] { form_.Click(handler); });
    }
    for (const form::MenuSpec& entry : form::Menu()) {
        if (entry.onClick.empty()) continue;
        auto* action = qobject_cast<QAction*>(Named(entry.name));
        connect(action, &QAction::triggered, this, [this, action, handler = entry.onClick] {
            // Qt turns a checkable item's mark over before the handler runs; the handlers
            // decide the mark themselves, so the turn is taken back first.
            if (action->isCheckable()) action->setChecked(!action->isChecked());
            form_.Click(handler);
        });
    }
    connect(ScrollBar1, &QScrollBar::actionTriggered, this, [this](int action) {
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
        if (code) form_.RunHandler([this, c = *code] { form_.ScrollBar1Scroll(c); });
        // Back to the middle, so that the arrows never reach an end of the range.
        QTimer::singleShot(0, ScrollBar1, [this] { ScrollBar1->setValue(0); });
    });
    connect(ScrollBar1, &QScrollBar::sliderReleased, this,
            [this] { form_.RunHandler([this] { form_.ScrollBar1Scroll(ScrollCode::ThumbPosition); }); });
}

bool QtForm1::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ScrollBar1 && event->type() == QEvent::MouseButtonPress) scrollerPressed_ = true;
    // Letting go of the scroller ends the scrolling, as the end-of-scrolling notification
    // does; not when an error box has already made the scroller let go.
    if (watched == ScrollBar1 && event->type() == QEvent::MouseButtonRelease && scrollerPressed_) {
        scrollerPressed_ = false;
        QTimer::singleShot(0, this, [this] {
            form_.RunHandler([this] { form_.ScrollBar1Scroll(ScrollCode::EndScroll); });
            ScrollBar1->setValue(0);
        });
    }
    return QMainWindow::eventFilter(watched, event);
}

void QtForm1::LetGoOfPointer() {
    if (!scrollerPressed_) return;
    // A box shown while an arrow is held down takes the mouse's release, and the scroller
    // would step again and again by itself behind it.
    scrollerPressed_ = false;
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(), ScrollBar1->mapToGlobal(QPointF()), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(ScrollBar1, &release);
}

bool QtForm1::event(QEvent* event) {
    const bool handled = QMainWindow::event(event);
    const QEvent::Type type = event->type();
    if (!sizedToFrame_ && (type == QEvent::Show || type == QEvent::Move || type == QEvent::Resize)) FitFrameToLayout();
    return handled;
}

void QtForm1::FitFrameToLayout() {
    // The layout's size is the outer size, frame included; Qt sizes the inside, and learns
    // the frame only once the window manager has put one around the shown window.
    const QMargins frame = windowHandle() != nullptr ? windowHandle()->frameMargins() : QMargins();
    if (!isVisible() || frame.isNull()) return;
    sizedToFrame_ = true;
    resize(form::kOuterWidth - frame.left() - frame.right(), form::kOuterHeight - frame.top() - frame.bottom());
}

void QtForm1::closeEvent(QCloseEvent* event) {
    if (!form_.MayClose()) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

QObject* QtForm1::Named(std::string_view name) const {
    const auto found = named_.find(name);
    if (found == named_.end()) throw std::logic_error("the window has no control " + std::string(name));
    return found->second;
}

std::string QtForm1::Text(std::string_view name) const {
    QObject* control = Named(name);
    if (auto* edit = qobject_cast<QLineEdit*>(control)) return edit->text().toStdString();
    if (auto* spin = qobject_cast<QSpinBox*>(control)) return spin->cleanText().toStdString();
    throw std::logic_error(std::string(name) + " has no text");
}

void QtForm1::SetText(std::string_view name, std::string_view text) {
    QObject* control = Named(name);
    if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        edit->setText(QtText(text));
    } else if (auto* spin = qobject_cast<QSpinBox*>(control)) {
        spin->setValue(QtText(text).toInt());
    } else {
        throw std::logic_error(std::string(name) + " has no text");
    }
}

namespace {

// Runs `act` on a menu item as its action, on a control as its widget: both are enabled and
// shown the same way.
template <class Act>
auto OnItem(QObject* item, Act act) {
    if (auto* action = qobject_cast<QAction*>(item)) return act(action);
    return act(qobject_cast<QWidget*>(item));
}

}  // namespace

bool QtForm1::Enabled(std::string_view name) const {
    return OnItem(Named(name), [](auto* item) { return item->isEnabled(); });
}

void QtForm1::SetEnabled(std::string_view name, bool enabled) {
    OnItem(Named(name), [enabled](auto* item) { item->setEnabled(enabled); });
}

void QtForm1::SetVisible(std::string_view name, bool visible) {
    OnItem(Named(name), [visible](auto* item) { item->setVisible(visible); });
}

bool QtForm1::Checked(std::string_view name) const {
    QObject* control = Named(name);
    if (auto* action = qobject_cast<QAction*>(control)) return action->isChecked();
    return qobject_cast<QAbstractButton*>(control)->isChecked();
}

void QtForm1::SetChecked(std::string_view name, bool checked) {
    QObject* control = Named(name);
    if (auto* action = qobject_cast<QAction*>(control)) {
        action->setChecked(checked);
        return;
    }
    auto* button = qobject_cast<QAbstractButton*>(control);
    // Qt will not uncheck the checked button of a radio group by itself.
    const bool exclusive = button->autoExclusive();
    if (!checked) button->setAutoExclusive(false);
    button->setChecked(checked);
    button->setAutoExclusive(exclusive);
}

ReportView& QtForm1::Report() { return *RichEdit1; }

void QtForm1::SetCaption(std::string_view caption) { setWindowTitle(QtText(caption)); }

form::ScreenArea QtForm1::Screen() const {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) return {};
    const QRect area = screen->geometry();
    return {area.left(), area.top(), area.width(), area.height()};
}

void QtForm1::MoveTo(int left, int top) { move(left, top); }

}  // namespace ork::app
