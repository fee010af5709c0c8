/*
 * Shows the check's text and lets the form decide when the window may go. Esc and the frame's
 * close box both end at the form: reject passes to CloseButtonClick, and closeEvent asks MayClose
 * first. The form's own Close calls QDialog::reject directly, so that it doesn't come back to the
 * override here.
 */
#include "app/qt_check_window.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPushButton>

#include "output/qt/qt_text.h"

namespace ork::app {

QtCheckWindow::QtCheckWindow(form::CheckForm::Services services, QWidget* parent)
    : QDialog(parent), controls_(form::CheckLayout(), *this), form_(*this, std::move(services)) {
    setObjectName("CheckWindow");
    setSizeGripEnabled(true);
    CheckText = controls_.As<QPlainTextEdit>("CheckText");
    for (const form::DialogControlSpec& entry : form::CheckLayout().controls) {
        if (auto* button = controls_.As<QPushButton>(entry.name)) {
            // Keeps Return from pressing a button by itself.
            button->setAutoDefault(false);
            connect(button, &QPushButton::clicked, this, [this, handler = entry.handler] { form_.Handle(handler); });
        }
    }
    CheckText->setFocus();
}

void QtCheckWindow::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    controls_.Place();
}

void QtCheckWindow::reject() { form_.CloseButtonClick(); }

void QtCheckWindow::closeEvent(QCloseEvent* event) {
    if (form_.MayClose()) {
        QDialog::closeEvent(event);
    } else {
        // An ignored event leaves the window open.
        event->ignore();
    }
}

void QtCheckWindow::SetText(std::string_view text) { CheckText->setPlainText(QtText(text)); }

void QtCheckWindow::SetEnabled(std::string_view name, bool enabled) { controls_.Named(name)->setEnabled(enabled); }

void QtCheckWindow::CopyToClipboard(std::string_view text) { QGuiApplication::clipboard()->setText(QtText(text)); }

}  // namespace ork::app
