// The protocol of a kept read in Qt: the widgets built from the protocol layout, its buttons
// and choices forwarded to the protocol form, and the controls interface the form works
// through. Its printer dialog prints into a PDF as well.
#pragma once

#include <QDialog>
#include <memory>

#include "app/qt_layout_controls.h"
#include "form/protocol_form.h"

namespace ork::app {

class QtMessageBoxes;
class RichReportView;

class QtProtocolWindow final : public QDialog, private form::ProtocolControls {
    Q_OBJECT

public:
    // `services.messages` and `services.printers` may be empty: the window's own are used.
    QtProtocolWindow(form::ProtocolSubject subject, form::ProtocolForm::Services services, QWidget* parent);
    ~QtProtocolWindow() override;

    form::ProtocolForm& Form() { return form_; }
    QWidget* Named(std::string_view name) const { return controls_.Named(name); }
    RichReportView* ProtocolView;
    void reject() override { form_.CloseButtonClick(); }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    ReportView& View() override;
    std::string Text(std::string_view name) const override;
    void SetText(std::string_view name, std::string_view text) override;
    void SetChoices(std::string_view name, const std::vector<std::string>& choices, int chosen) override;
    int Chosen(std::string_view name) const override;
    void SetEnabled(std::string_view name, bool enabled) override;
    void Focus(std::string_view name) override;
    void Close() override { QDialog::done(Accepted); }

    static form::ProtocolForm::Services WithOwn(form::ProtocolForm::Services services, QtMessageBoxes& boxes,
                                               output::Printers& printers, output::SaveDialog& saveDialog);

    std::unique_ptr<QtMessageBoxes> boxes_;
    std::unique_ptr<output::Printers> printers_;
    std::unique_ptr<output::SaveDialog> saveDialog_;
    LayoutControls controls_;
    form::ProtocolForm form_;
};

}  // namespace ork::app
