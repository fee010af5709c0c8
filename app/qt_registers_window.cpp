/*
 * Shows the registers layout as a dialog and lets the registers form run it. The constructor
 * connects the layout entries that have a handler to the form's Handle; the form then reads and
 * fills the fields and lists through overrides that pass straight on to controls_. No state of the
 * registers is kept here.
 */
#include "app/qt_registers_window.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/qt_message_boxes.h"
#include "output/qt/qt_text.h"

namespace ork::app {

// The form is given *this and the boxes, so boxes_ and controls_ stand before form_ in the class
// and are ready when it is built.
QtRegistersWindow::QtRegistersWindow(form::RegistersForm::Services services, QWidget* parent)
    : QDialog(parent),
      boxes_(std::make_unique<QtMessageBoxes>(this, true)),
      controls_(form::RegistersLayout(), *this),
      form_(*this, form::RegistersForm::WithBoxes(std::move(services), *boxes_)) {
    setObjectName("RegistersWindow");
    setWindowTitle(QtText(form::kRegistersCaption));
    setSizeGripEnabled(true);
    for (const form::DialogControlSpec& entry : form::RegistersLayout().controls) {
        // An entry without a handler has nothing to forward and stays unconnected.
        if (entry.handler.empty()) continue;
        if (auto* button = controls_.As<QPushButton>(entry.name)) {
            // Return in a field must not press a button of another section.
            button->setAutoDefault(false);
            connect(button, &QPushButton::clicked, this, [this, handler = entry.handler] { form_.Handle(handler); });
        } else if (auto* box = controls_.As<QComboBox>(entry.name)) {
            // The operator's choice alone: the form fills the lists without being told.
            connect(box, &QComboBox::activated, this, [this, handler = entry.handler] { form_.Handle(handler); });
        }
    }
}

// Defined here because the header only declares QtMessageBoxes, and its unique_ptr needs the whole
// type to delete it.
QtRegistersWindow::~QtRegistersWindow() = default;

void QtRegistersWindow::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    controls_.Place();
}

std::string QtRegistersWindow::Text(std::string_view name) const { return controls_.Text(name); }

void QtRegistersWindow::SetText(std::string_view name, std::string_view text) { controls_.SetText(name, text); }

void QtRegistersWindow::SetChoices(std::string_view name, const std::vector<std::string>& choices, int chosen) {
    controls_.SetChoices(name, choices, chosen);
}

// -1 when nothing is chosen, so check it before using it as an index.
int QtRegistersWindow::Chosen(std::string_view name) const { return controls_.Chosen(name); }

void QtRegistersWindow::Focus(std::string_view name) { controls_.Focus(name); }

}  // namespace ork::app
