// The comparison of two kept reads in Qt: the widgets built from the comparison layout, their
// events forwarded to the comparison form by handler name, and the controls interface the
// form works through.
#pragma once

#include <QDialog>
#include <memory>

#include "app/qt_layout_controls.h"
#include "form/comparison_form.h"

class QComboBox;

namespace ork::app {

class QtMessageBoxes;
class RichReportView;

class QtComparisonWindow final : public QDialog, private form::ComparisonControls {
    Q_OBJECT

public:
    // `dataFolder`: where the folders last saved into are kept.
    QtComparisonWindow(gauge::ReadComparison comparison, std::filesystem::path dataFolder, QWidget* parent);
    ~QtComparisonWindow() override;

    form::ComparisonForm& Form() { return form_; }
    RichReportView* ComparisonView;
    QComboBox* FileChoiceBox;
    ChartWidget* ChartView;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    ReportView& View() override;
    void SetCaption(std::string_view caption) override;
    void SetFileChoices(const std::vector<std::string>& choices, int chosen) override;
    int FileChoice() const override;
    void ShowChart(const output::FileChart* chart) override { ChartView->Show(chart); }
    void Close() override { close(); }

    std::unique_ptr<QtMessageBoxes> boxes_;
    std::unique_ptr<output::SaveDialog> saveDialog_;
    std::unique_ptr<output::Printers> printers_;
    LayoutControls controls_;
    form::ComparisonForm form_;
    bool settingChoices_ = false;  // the form sets the choices: no handler runs
};

}  // namespace ork::app
