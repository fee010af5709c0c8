// The connection check's window in Qt: the widgets built from the check layout, their clicks
// forwarded to the check form by handler name, and the controls interface the form works through.
#pragma once

#include <QDialog>

#include "app/qt_layout_controls.h"
#include "form/check_form.h"

class QPlainTextEdit;

namespace ork::app {

class QtCheckWindow final : public QDialog, private form::CheckControls {
    Q_OBJECT

public:
    QtCheckWindow(form::CheckForm::Services services, QWidget* parent);

    form::CheckForm& Form() { return form_; }
    QPlainTextEdit* CheckText;

    // Esc closes the window as "Закрыть" does: never during the test read.
    void reject() override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void SetText(std::string_view text) override;
    void SetEnabled(std::string_view name, bool enabled) override;
    void CopyToClipboard(std::string_view text) override;
    void Close() override { QDialog::reject(); }

    LayoutControls controls_;
    form::CheckForm form_;
};

}  // namespace ork::app
