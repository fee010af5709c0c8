// The window that puts a kept read right, in Qt: the fields built from the correction layout,
// its buttons forwarded to the correction form, and the controls interface the form works
// through.
#pragma once

#include <QDialog>
#include <memory>

#include "app/qt_layout_controls.h"
#include "form/correction_form.h"

namespace ork::app {

class QtMessageBoxes;

class QtCorrectionWindow final : public QDialog, private form::CorrectionControls {
    Q_OBJECT

public:
    // `services.messages` may be empty: the window's own boxes are then used.
    QtCorrectionWindow(form::CorrectionForm::Services services, QWidget* parent);
    ~QtCorrectionWindow() override;

    form::CorrectionForm& Form() { return form_; }
    QWidget* Named(std::string_view name) const { return controls_.Named(name); }
    // Esc and the frame's close box leave as Cancel does.
    void reject() override { form_.CancelButtonClick(); }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    std::string Text(std::string_view name) const override;
    void SetText(std::string_view name, std::string_view text) override;
    void Focus(std::string_view name) override;
    void Close() override { QDialog::done(form_.kept() ? Accepted : Rejected); }

    std::unique_ptr<QtMessageBoxes> boxes_;
    LayoutControls controls_;
    form::CorrectionForm form_;
};

}  // namespace ork::app
