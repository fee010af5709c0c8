// The archive window in Qt: the widgets built from the archive layout, their events forwarded
// to the archive form by handler name, and the controls interface the form works through. The
// list shows the form's rows through a model, so that thousands of rows cost nothing to show.
#pragma once

#include <QDialog>
#include <QPointer>
#include <filesystem>
#include <memory>
#include <string>

#include "app/qt_comparison_window.h"
#include "app/qt_layout_controls.h"
#include "form/archive_form.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableView;

namespace ork::app {

class ArchiveRowsModel;
class QtMessageBoxes;

class QtArchiveWindow final : public QDialog, private form::ArchiveControls {
    Q_OBJECT

public:
    // `open` and `printFormat` reach the main window, as the archive form's services say.
    QtArchiveWindow(std::filesystem::path folder, std::function<bool(const gauge::ReadOut&)> open,
                    std::function<output::PrintInputs()> printFormat, QWidget* parent,
                    std::function<std::optional<gauge::ObjectNorms>(std::string_view)> norms = nullptr);
    ~QtArchiveWindow() override;

    form::ArchiveForm& Form() { return form_; }
    // The comparison open over the archive, if any.
    QtComparisonWindow* comparisonWindow() const { return comparison_; }
    // Lists the archive again and shows the window.
    void Present();

    QLineEdit* SearchEdit;
    QTableView* ReadList;
    QComboBox* FileChoiceBox;
    ChartWidget* ChartView;
    QPushButton* OpenButton;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    std::string SearchText() const override;
    void SetRows(std::span<const form::ArchiveRow* const> rows) override;
    std::vector<int> SelectedRows() const override;
    void SelectRows(const std::vector<int>& rows) override;
    void ShowSortColumn(int column, bool ascending) override;
    void SetEnabled(std::string_view name, bool enabled) override;
    void SetText(std::string_view name, std::string_view text) override;
    void SetFileChoices(const std::vector<std::string>& choices, int chosen) override;
    int FileChoice() const override;
    void ShowChart(const output::FileChart* chart) override;
    void Close() override { close(); }

    std::unique_ptr<QtMessageBoxes> boxes_;
    std::unique_ptr<output::SaveDialog> saveDialog_;
    std::unique_ptr<output::Printers> printers_;
    std::unique_ptr<ArchiveRowsModel> model_;
    LayoutControls controls_;
    form::ArchiveForm form_;
    void ShowComparison(gauge::ReadComparison comparison);

    QPointer<QtComparisonWindow> comparison_;
    bool settingChoices_ = false;    // the form sets the choices: no handler runs
    bool settingSelection_ = false;  // likewise the selection
};

}  // namespace ork::app
