/*
 * Joins the protocol layout's widgets to the protocol form, in both directions. Clicks and combo
 * box choices go to the form's Handle under the handler of their layout entry; the form answers
 * through the private controls interface, which mostly passes on to controls_. Esc and the frame's
 * close box also go to the form, through reject(), while Close() ends the dialog by done() and so
 * does not come back to reject().
 */
#include "app/qt_protocol_window.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

#include "app/qt_message_boxes.h"
#include "app/rich_report_view.h"
#include "output/qt/qt_printers.h"
#include "output/qt/qt_save_dialog.h"
#include "output/qt/qt_text.h"

namespace ork::app {

// Fills only the services left null, so a caller's own (a test's, say) stay in use. The pointers
// put in belong to the window's members, which must outlive the form.
form::ProtocolForm::Services QtProtocolWindow::WithOwn(form::ProtocolForm::Services services, QtMessageBoxes& boxes,
                                                       output::Printers& printers, output::SaveDialog& saveDialog) {
    if (services.messages == nullptr) services.messages = &boxes;
    if (services.printers == nullptr) services.printers = &printers;
    if (services.saveDialog == nullptr) services.saveDialog = &saveDialog;
    if (services.workbooks == nullptr) services.workbooks = output::ProgramWorkbooks();
    return services;
}

// The members are built in the header's order: boxes, printers and save dialog before the form
// that points to them, and controls_ before the form that works through it. They go in reverse,
// the form first.
QtProtocolWindow::QtProtocolWindow(form::ProtocolSubject subject, form::ProtocolForm::Services services, QWidget* parent)
    : QDialog(parent),
      boxes_(std::make_unique<QtMessageBoxes>(this, true)),
      printers_(std::make_unique<output::QtPrinters>(this)),
      saveDialog_(std::make_unique<output::QtSaveDialog>(this, true)),
      controls_(form::ProtocolLayout(), *this),
      form_(*this, std::move(subject), WithOwn(std::move(services), *boxes_, *printers_, *saveDialog_)) {
    setObjectName("ProtocolWindow");
    setWindowTitle(QtText(form::kProtocolCaption));
    setSizeGripEnabled(true);
    // Set only after form_ is built, so View() must not be called from the form's constructor. The
    // cast is unchecked: the layout's control of this name must be a RichReportView.
    ProtocolView = static_cast<RichReportView*>(controls_.Named("ProtocolView"));
    for (const form::DialogControlSpec& entry : form::ProtocolLayout().controls) {
        if (entry.handler.empty()) continue;
        if (auto* button = controls_.As<QPushButton>(entry.name)) {
            // Buttons in a QDialog are auto-default, and Return in a field would press one.
            button->setAutoDefault(false);
            connect(button, &QPushButton::clicked, this, [this, handler = entry.handler] { form_.Handle(handler); });
        } else if (auto* box = controls_.As<QComboBox>(entry.name)) {
            // `activated` comes from the operator's choice alone, not from SetChoices filling the
            // list.
            connect(box, &QComboBox::activated, this, [this, handler = entry.handler] { form_.Handle(handler); });
        }
    }
}

QtProtocolWindow::~QtProtocolWindow() = default;

void QtProtocolWindow::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    controls_.Place();
}

ReportView& QtProtocolWindow::View() { return *ProtocolView; }

std::string QtProtocolWindow::Text(std::string_view name) const { return controls_.Text(name); }

void QtProtocolWindow::SetText(std::string_view name, std::string_view text) { controls_.SetText(name, text); }

void QtProtocolWindow::SetChoices(std::string_view name, const std::vector<std::string>& choices, int chosen) {
    controls_.SetChoices(name, choices, chosen);
}

int QtProtocolWindow::Chosen(std::string_view name) const { return controls_.Chosen(name); }

// `name` must be one of the layout's: the widget is used unchecked.
void QtProtocolWindow::SetEnabled(std::string_view name, bool enabled) { controls_.Named(name)->setEnabled(enabled); }

void QtProtocolWindow::Focus(std::string_view name) { controls_.Focus(name); }

}  // namespace ork::app
