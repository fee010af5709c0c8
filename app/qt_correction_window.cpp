/*
 * Edits the header texts of a kept read in a dialog whose fields are reached by name. The form
 * reads them with Text, writes them with SetText and puts the cursor in one with Focus. It closes
 * the dialog through done, with Accepted only if the form's kept() is true.
 */
#include "app/qt_correction_window.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/qt_message_boxes.h"
#include "output/qt/qt_text.h"

namespace ork::app {

QtCorrectionWindow::QtCorrectionWindow(form::CorrectionForm::Services services, QWidget* parent)
    : QDialog(parent),
      boxes_(std::make_unique<QtMessageBoxes>(this, true)),
      controls_(form::CorrectionLayout(), *this),
      form_(*this, form::CorrectionForm::WithBoxes(std::move(services), *boxes_)) {
    setObjectName("CorrectionWindow");
    setWindowTitle(QtText(form::kCorrectionCaption));
    setSizeGripEnabled(true);
    for (const form::DialogControlSpec& entry : form::CorrectionLayout().controls) {
        if (auto* button = controls_.As<QPushButton>(entry.name)) {
            connect(button, &QPushButton::clicked, this, [this, handler = entry.handler] { form_.Handle(handler); });
        }
    }
    // Return in any field is OK.
    controls_.As<QPushButton>("OkButton")->setDefault(true);
}

QtCorrectionWindow::~QtCorrectionWindow() = default;

void QtCorrectionWindow::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    controls_.Place();
}

// Takes only the name of a line edit.
std::string QtCorrectionWindow::Text(std::string_view name) const {
    return controls_.As<QLineEdit>(name)->text().toStdString();
}

void QtCorrectionWindow::SetText(std::string_view name, std::string_view text) {
    // Fields are tried first, then labels; a name of neither kind changes nothing.
    if (auto* field = controls_.As<QLineEdit>(name)) field->setText(QtText(text));
    else if (auto* label = controls_.As<QLabel>(name)) label->setText(QtText(text));
}

void QtCorrectionWindow::Focus(std::string_view name) {
    auto* field = controls_.As<QLineEdit>(name);
    field->setFocus();
    // With the text selected, typing replaces it.
    field->selectAll();
}

}  // namespace ork::app
