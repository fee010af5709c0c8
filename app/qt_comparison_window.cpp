/*
 * Shows how two kept reads compare, as a report and a chart, with a box to choose the file. The
 * constructor finds the widgets, connects them and only then runs FormShow, because the form works
 * through View, SetFileChoices and the other overrides, which need those widget pointers set.
 */
#include "app/qt_comparison_window.h"

#include <QComboBox>
#include <QPushButton>
#include <QScrollBar>

#include "app/qt_message_boxes.h"
#include "app/rich_report_view.h"
#include "output/qt/qt_printers.h"
#include "output/qt/qt_save_dialog.h"
#include "output/qt/qt_text.h"

namespace ork::app {

// form_ is made after the boxes, the save dialog and the printers: it gets raw pointers to them
// and must not outlive them.
QtComparisonWindow::QtComparisonWindow(gauge::ReadComparison comparison, std::filesystem::path dataFolder, QWidget* parent)
    : QDialog(parent),
      boxes_(std::make_unique<QtMessageBoxes>(this, true)),
      saveDialog_(std::make_unique<output::QtSaveDialog>(this, true)),
      printers_(std::make_unique<output::QtPrinters>(this)),
      controls_(form::ComparisonLayout(), *this),
      form_(*this, std::move(comparison), {boxes_.get(), saveDialog_.get(), printers_.get(), output::ProgramWorkbooks(), std::move(dataFolder)}) {
    setObjectName("ComparisonWindow");
    setSizeGripEnabled(true);
    ComparisonView = static_cast<RichReportView*>(controls_.Named("ComparisonView"));
    FileChoiceBox = controls_.As<QComboBox>("FileChoice");
    ChartView = static_cast<ChartWidget*>(controls_.Named("ChartView"));
    connect(FileChoiceBox, &QComboBox::currentIndexChanged, this, [this] {
        if (!settingChoices_) form_.Handle("FileChoiceChange");
    });
    for (const form::DialogControlSpec& entry : form::ComparisonLayout().controls) {
        if (auto* button = controls_.As<QPushButton>(entry.name)) {
            // Return must not press a button while the report has the focus.
            button->setAutoDefault(false);
            connect(button, &QPushButton::clicked, this, [this, handler = entry.handler] { form_.Handle(handler); });
        }
    }
    form_.FormShow();
    // Read from the top: the reads named, then the first file.
    ComparisonView->moveCursor(QTextCursor::Start);
    ComparisonView->verticalScrollBar()->setValue(0);
    ComparisonView->setFocus();
}

// Defined here because QtMessageBoxes is only declared in the header.
QtComparisonWindow::~QtComparisonWindow() = default;

void QtComparisonWindow::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    controls_.Place();
}

ReportView& QtComparisonWindow::View() { return *ComparisonView; }

void QtComparisonWindow::SetCaption(std::string_view caption) { setWindowTitle(QtText(caption)); }

// SetChoices can change the box's index; the flag keeps that from reaching the form as the user's
// choice.
void QtComparisonWindow::SetFileChoices(const std::vector<std::string>& choices, int chosen) {
    settingChoices_ = true;
    SetChoices(*FileChoiceBox, choices, chosen);
    settingChoices_ = false;
}

int QtComparisonWindow::FileChoice() const { return FileChoiceBox->currentIndex(); }

}  // namespace ork::app
