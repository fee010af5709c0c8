// An object's scheme of points in Qt: the fields, choices and drawing built from the scheme's
// layout, its buttons, choices and clicks on the drawing forwarded to the scheme form, and the
// controls interface the form works through.
#pragma once

#include <QDialog>
#include <memory>

#include "app/qt_layout_controls.h"
#include "form/scheme_form.h"

namespace ork::output {
class QtSaveDialog;
}

namespace ork::app {

class QtMessageBoxes;

class QtSchemeWindow final : public QDialog, private form::SchemeControls {
    Q_OBJECT

public:
    // `services.messages` may be empty: the window's own boxes are then used; so may its
    // dialogs of files.
    QtSchemeWindow(form::SchemeForm::Services services, QWidget* parent);
    ~QtSchemeWindow() override;

    form::SchemeForm& Form() { return form_; }
    QWidget* Named(std::string_view name) const { return controls_.Named(name); }
    void reject() override { form_.CancelButtonClick(); }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    static form::SchemeForm::Services WithDialogs(form::SchemeForm::Services services, QWidget* owner,
                                                  output::QtSaveDialog& saveDialog);
    std::string Text(std::string_view name) const override;
    void SetText(std::string_view name, std::string_view text) override;
    void SetChoices(std::string_view name, const std::vector<std::string>& choices, int chosen) override;
    int Chosen(std::string_view name) const override;
    void Focus(std::string_view name) override;
    void ShowDrawing(const output::SchemeDrawing* drawing) override;
    void SetCaption(std::string_view caption) override;
    void Close() override { QDialog::done(Accepted); }

    std::unique_ptr<QtMessageBoxes> boxes_;
    std::unique_ptr<output::QtSaveDialog> saveDialog_;
    LayoutControls controls_;
    form::SchemeForm form_;
};

}  // namespace ork::app
