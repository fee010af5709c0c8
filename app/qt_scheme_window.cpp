/*
 * Runs the scheme form in a dialog of fields, lists and a drawing. Besides buttons and choices,
 * two more inputs reach the form: clicks on the drawing, and Return in a point's fields. The form
 * answers through the controls interface, and hands the drawing to be shown through ShowDrawing.
 * File dialogs the caller did not supply are filled in before the form is built.
 */
#include "app/qt_scheme_window.h"

#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/qt_message_boxes.h"
#include "output/qt/qt_save_dialog.h"
#include "output/qt/qt_text.h"

namespace ork::app {

// Replaces only what is missing, so a caller can put in its own dialogs. `owner` is kept in the
// lambda as a plain pointer and must live as long as the services; here it is the window that
// holds the form.
form::SchemeForm::Services QtSchemeWindow::WithDialogs(form::SchemeForm::Services services, QWidget* owner,
                                                       output::QtSaveDialog& saveDialog) {
    if (services.saveDialog == nullptr) services.saveDialog = &saveDialog;
    if (!services.chooseFile) {
        services.chooseFile = [owner](std::string_view title, std::string_view filter) -> std::optional<std::string> {
            const QString path = QFileDialog::getOpenFileName(owner, QtText(title), QString(), output::QtFilter(filter));
            // Qt gives an empty path when the operator cancels; the form gets that as no value
            // rather than as a file name.
            if (path.isEmpty()) return std::nullopt;
            return path.toStdString();
        };
    }
    return services;
}

// saveDialog_ and boxes_ are declared before form_, since the form's services point to them;
// moving form_ up in the class would hand it null members.
QtSchemeWindow::QtSchemeWindow(form::SchemeForm::Services services, QWidget* parent)
    : QDialog(parent),
      boxes_(std::make_unique<QtMessageBoxes>(this, true)),
      saveDialog_(std::make_unique<output::QtSaveDialog>(this, true)),
      controls_(form::SchemeLayout(), *this),
      form_(*this, form::SchemeForm::WithBoxes(WithDialogs(std::move(services), this, *saveDialog_), *boxes_)) {
    setObjectName("SchemeWindow");
    setWindowTitle(QtText(form::kSchemeCaption));
    setSizeGripEnabled(true);
    for (const form::DialogControlSpec& entry : form::SchemeLayout().controls) {
        if (entry.handler.empty()) continue;
        if (auto* button = controls_.As<QPushButton>(entry.name)) {
            // Return in a field writes the point, not another button's deed.
            button->setAutoDefault(false);
            connect(button, &QPushButton::clicked, this, [this, handler = entry.handler] { form_.Handle(handler); });
        } else if (auto* box = controls_.As<QComboBox>(entry.name)) {
            // The operator's choice alone: the form fills the lists without being told.
            connect(box, &QComboBox::activated, this, [this, handler = entry.handler] { form_.Handle(handler); });
        }
    }
    // DrawingWidget has no Q_OBJECT, so the As template's qobject_cast cannot find it and
    // dynamic_cast is used. The click comes in tenths of a percent of the drawing: its middle is
    // 500, 500.
    if (auto* drawing = dynamic_cast<DrawingWidget*>(controls_.Named("SchemeView"))) {
        drawing->OnClick([this](int x, int y) { form_.DrawingClick(x, y); });
    }
    // Return in a point's field writes it.
    for (const std::string_view field : {"NameEdit", "PlaceEdit", "XEdit", "YEdit"}) {
        connect(controls_.As<QLineEdit>(field), &QLineEdit::returnPressed, this, [this] { form_.ApplyButtonClick(); });
    }
}

// The header only declares QtMessageBoxes and QtSaveDialog; both are whole types here, as their
// unique_ptrs need.
QtSchemeWindow::~QtSchemeWindow() = default;

void QtSchemeWindow::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    controls_.Place();
}

std::string QtSchemeWindow::Text(std::string_view name) const { return controls_.Text(name); }

void QtSchemeWindow::SetText(std::string_view name, std::string_view text) { controls_.SetText(name, text); }

void QtSchemeWindow::SetChoices(std::string_view name, const std::vector<std::string>& choices, int chosen) {
    controls_.SetChoices(name, choices, chosen);
}

int QtSchemeWindow::Chosen(std::string_view name) const { return controls_.Chosen(name); }

void QtSchemeWindow::Focus(std::string_view name) { controls_.Focus(name); }

// The widget holds the drawing by plain pointer, so it must stay alive while it is shown.
void QtSchemeWindow::ShowDrawing(const output::SchemeDrawing* drawing) {
    if (auto* view = dynamic_cast<DrawingWidget*>(controls_.Named("SchemeView"))) view->Show(drawing);
}

void QtSchemeWindow::SetCaption(std::string_view caption) { setWindowTitle(QtText(caption)); }

}  // namespace ork::app
