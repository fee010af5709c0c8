// The laboratory and its registers in Qt: the fields and lists built from the registers
// layout, its buttons and choices forwarded to the registers form, and the controls interface
// the form works through.
#pragma once

#include <QDialog>
#include <memory>

#include "app/qt_layout_controls.h"
#include "form/registers_form.h"

namespace ork::app {

class QtMessageBoxes;

class QtRegistersWindow final : public QDialog, private form::RegistersControls {
    Q_OBJECT

public:
    // `services.messages` may be empty: the window's own boxes are then used.
    QtRegistersWindow(form::RegistersForm::Services services, QWidget* parent);
    ~QtRegistersWindow() override;

    form::RegistersForm& Form() { return form_; }
    QWidget* Named(std::string_view name) const { return controls_.Named(name); }
    // Esc and the frame's close box leave as "Закрыть" does.
    void reject() override { form_.CloseButtonClick(); }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    std::string Text(std::string_view name) const override;
    void SetText(std::string_view name, std::string_view text) override;
    void SetChoices(std::string_view name, const std::vector<std::string>& choices, int chosen) override;
    int Chosen(std::string_view name) const override;
    void Focus(std::string_view name) override;
    void Close() override { QDialog::done(Accepted); }

    std::unique_ptr<QtMessageBoxes> boxes_;
    LayoutControls controls_;
    form::RegistersForm form_;
};

}  // namespace ork::app
