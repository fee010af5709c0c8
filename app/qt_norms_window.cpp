/*
 * Ties the widgets of the norms layout to the norms form. A button's click goes to the form under
 * the handler its layout entry names, and the form reads and writes the window through Text,
 * SetText, Focus and SetCaption. The controls are placed anew at each resize.
 */
#include "app/qt_norms_window.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/qt_message_boxes.h"
#include "output/qt/qt_text.h"

namespace ork::app {

QtNormsWindow::QtNormsWindow(form::NormsForm::Services services, QWidget* parent)
    : QDialog(parent),
      boxes_(std::make_unique<QtMessageBoxes>(this, true)),
      controls_(form::NormsLayout(), *this),
      form_(*this, form::NormsForm::WithBoxes(std::move(services), *boxes_)) {
    setObjectName("NormsWindow");
    setSizeGripEnabled(true);
    for (const form::DialogControlSpec& entry : form::NormsLayout().controls) {
        if (auto* button = controls_.As<QPushButton>(entry.name)) {
            connect(button, &QPushButton::clicked, this, [this, handler = entry.handler] { form_.Handle(handler); });
        }
    }
    // Return in any field is OK.
    controls_.As<QPushButton>("OkButton")->setDefault(true);
}

QtNormsWindow::~QtNormsWindow() = default;

void QtNormsWindow::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    controls_.Place();
}

// `name` must be that of a line edit: the widget is used without a check.
std::string QtNormsWindow::Text(std::string_view name) const {
    return controls_.As<QLineEdit>(name)->text().toStdString();
}

// Fields are tried first, then labels; a name that is neither changes nothing.
void QtNormsWindow::SetText(std::string_view name, std::string_view text) {
    if (auto* field = controls_.As<QLineEdit>(name)) field->setText(QtText(text));
    else if (auto* label = controls_.As<QLabel>(name)) label->setText(QtText(text));
}

void QtNormsWindow::Focus(std::string_view name) {
    auto* field = controls_.As<QLineEdit>(name);
    field->setFocus();
    field->selectAll();
}

// The constructor sets no title, so the form gives it through this call.
void QtNormsWindow::SetCaption(std::string_view caption) { setWindowTitle(QtText(caption)); }

}  // namespace ork::app
