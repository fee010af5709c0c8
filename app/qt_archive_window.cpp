/*
 * Shows the kept reads as a searchable list with a chart, and leaves the decisions to form_. A
 * widget's signal goes to the form; the form answers through the ArchiveControls methods, which
 * write back to the widgets. Two flags, settingSelection_ and settingChoices_, keep those writes
 * from coming back as user events. Present is the way in: it runs the form's FormShow before the
 * window appears. Comparisons open beside the window, while corrections and protocols run as modal
 * dialogs over it.
 */
#include "app/qt_archive_window.h"

#include <QAbstractTableModel>
#include <QComboBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableView>

#include "app/qt_comparison_window.h"
#include "app/qt_correction_window.h"
#include "app/qt_protocol_window.h"
#include "app/qt_layout_controls.h"
#include "app/qt_message_boxes.h"
#include "form/archive_layout.h"
#include "form/form_rules.h"
#include "output/qt/qt_printers.h"
#include "output/qt/qt_save_dialog.h"
#include "output/qt/qt_text.h"

namespace ork::app {

// The form's rows as the list asks for them, a cell at a time.
class ArchiveRowsModel final : public QAbstractTableModel {
public:
    // The span is only borrowed: the pointers and rows behind it must stay valid until the next
    // SetRows. The reset makes the view drop its selection, so a selection to be kept has to be
    // set again through SelectRows.
    void SetRows(std::span<const form::ArchiveRow* const> rows) {
        beginResetModel();
        rows_ = rows;
        endResetModel();
    }
    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : static_cast<int>(rows_.size()); }
    int columnCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : static_cast<int>(form::ArchiveColumns().size());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::DisplayRole || !index.isValid()) return {};
        // Converted to Qt text only when the view asks for the cell. The index counts on each row
        // having a cell for each entry of ArchiveColumns.
        return QtText(rows_[static_cast<std::size_t>(index.row())]->cells[static_cast<std::size_t>(index.column())]);
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (role != Qt::DisplayRole || orientation != Qt::Horizontal) return {};
        return QtText(form::ArchiveColumns()[static_cast<std::size_t>(section)].caption);
    }

private:
    std::span<const form::ArchiveRow* const> rows_;
};

// Member order matters: form_ gets raw pointers to the boxes, the save dialog and the printers, so
// they are made before it and destroyed after it. The callbacks among the services open further
// windows only when the form calls them.
QtArchiveWindow::QtArchiveWindow(std::filesystem::path folder, std::function<bool(const gauge::ReadOut&)> open,
                                 std::function<output::PrintInputs()> printFormat, QWidget* parent,
                                 std::function<std::optional<gauge::ObjectNorms>(std::string_view)> norms)
    : QDialog(parent),
      boxes_(std::make_unique<QtMessageBoxes>(this, true)),
      saveDialog_(std::make_unique<output::QtSaveDialog>(this, true)),
      printers_(std::make_unique<output::QtPrinters>(this)),
      model_(std::make_unique<ArchiveRowsModel>()),
      controls_(form::ArchiveLayout(), *this),
      form_(*this, archive::ReadArchive(std::move(folder)),
            {boxes_.get(), saveDialog_.get(), printers_.get(), std::move(open), std::move(printFormat), std::move(norms),
             [this](gauge::ReadComparison comparison) { ShowComparison(std::move(comparison)); },
             output::ProgramWorkbooks(),
             [this](const gauge::HeaderTexts& inUse, const gauge::HeaderTexts& asKept,
                    const form::ArchiveForm::Services::Keep& keep) {
                 // Can live on the stack because exec returns only when the dialog is closed.
                 QtCorrectionWindow correction({nullptr, keep}, this);
                 correction.Form().FormShow(inUse, asKept);
                 correction.exec();
             },
             {},
             [this](form::ProtocolSubject subject, form::ProtocolForm::Services services) {
                 QtProtocolWindow window(std::move(subject), std::move(services), this);
                 window.Form().FormShow();
                 window.exec();
             }}) {
    setObjectName("ArchiveWindow");
    setSizeGripEnabled(true);
    SearchEdit = controls_.As<QLineEdit>("SearchEdit");
    ReadList = controls_.As<QTableView>("ReadList");
    FileChoiceBox = controls_.As<QComboBox>("FileChoice");
    // The cast is unchecked, so the layout must make ChartView a ChartWidget.
    ChartView = static_cast<ChartWidget*>(controls_.Named("ChartView"));
    OpenButton = controls_.As<QPushButton>("OpenButton");
    // The model comes first: setModel gives the list the columns sized below and the selection
    // model connected to further down.
    ReadList->setModel(model_.get());
    for (std::size_t i = 0; i < form::ArchiveColumns().size(); ++i) {
        ReadList->setColumnWidth(static_cast<int>(i), form::ScaledLength(form::ArchiveColumns()[i].width, controls_.scale()));
    }
    // Return opens the chosen read, from the search field as from the list.
    OpenButton->setDefault(true);

    connect(SearchEdit, &QLineEdit::textChanged, this, [this] { form_.Handle("SearchEditChange"); });
    connect(ReadList->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (!settingSelection_) form_.Handle("ReadListSelect");
    });
    connect(ReadList, &QTableView::doubleClicked, this, [this] { form_.Handle("OpenButtonClick"); });
    // The form orders the rows; the header only says how and forwards its clicks.
    ReadList->horizontalHeader()->setSectionsClickable(true);
    ReadList->horizontalHeader()->setSortIndicatorShown(true);
    connect(ReadList->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int column) { form_.ListColumnClick(column); });
    connect(FileChoiceBox, &QComboBox::currentIndexChanged, this, [this] {
        if (!settingChoices_) form_.Handle("FileChoiceChange");
    });
    // Entries that aren't push buttons give null and are passed over. Each connection keeps its
    // own entry's handler name.
    for (const form::DialogControlSpec& entry : form::ArchiveLayout().controls) {
        if (auto* button = controls_.As<QPushButton>(entry.name)) {
            connect(button, &QPushButton::clicked, this, [this, handler = entry.handler] { form_.Handle(handler); });
        }
    }
}

// Defined here, where ArchiveRowsModel and QtMessageBoxes are complete types, as their unique_ptrs
// need.
QtArchiveWindow::~QtArchiveWindow() = default;

void QtArchiveWindow::ShowComparison(gauge::ReadComparison comparison) {
    // Beside the archive, one at a time: the next comparison takes its place.
    if (comparison_ != nullptr) comparison_->close();
    // The old window deletes itself once closed, through WA_DeleteOnClose, so the pointer can be
    // overwritten. As a QPointer it turns null when a closed comparison is deleted, which keeps
    // the null checks here and in hideEvent valid.
    comparison_ = new QtComparisonWindow(std::move(comparison), form_.folder(), this);
    comparison_->setAttribute(Qt::WA_DeleteOnClose);
    if (const QScreen* screen = this->screen()) {
        const QRect owner = frameGeometry();
        const QRect work = screen->availableGeometry();
        // Takes the larger width and the larger height of frame and window, e.g. 816x639 and
        // 800x600 give 816x639. Before the first show the frame may not be known yet.
        const QSize size = comparison_->frameGeometry().size().expandedTo(comparison_->size());
        const form::ScreenRect placed = form::PlaceBeside({owner.x(), owner.y(), owner.width(), owner.height()},
                                                          size.width(), size.height(),
                                                          {work.x(), work.y(), work.width(), work.height()});
        comparison_->move(placed.left, placed.top);
    }
    comparison_->show();
    comparison_->raise();
    comparison_->activateWindow();
}

void QtArchiveWindow::hideEvent(QHideEvent* event) {
    // The comparison goes with the archive it came from.
    if (comparison_ != nullptr) comparison_->close();
    QDialog::hideEvent(event);
}

void QtArchiveWindow::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    controls_.Place();
}

void QtArchiveWindow::Present() {
    form_.FormShow();
    show();
    raise();
    activateWindow();
    SearchEdit->setFocus();
}

std::string QtArchiveWindow::SearchText() const { return SearchEdit->text().toStdString(); }

void QtArchiveWindow::SetRows(std::span<const form::ArchiveRow* const> rows) { model_->SetRows(rows); }

// selectedRows gives one index for each row selected across its whole width, in no promised order,
// so the numbers are sorted: rows 7 and 2 come back as {2, 7}.
std::vector<int> QtArchiveWindow::SelectedRows() const {
    std::vector<int> rows;
    for (const QModelIndex& index : ReadList->selectionModel()->selectedRows()) rows.push_back(index.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

// Replaces the selection without running ReadListSelect. The ranges run from column 0 to the last,
// because SelectedRows counts only rows selected in full. An empty list clears the selection.
void QtArchiveWindow::SelectRows(const std::vector<int>& rows) {
    settingSelection_ = true;
    QItemSelection selection;
    for (const int row : rows) selection.select(model_->index(row, 0), model_->index(row, model_->columnCount({}) - 1));
    ReadList->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    if (!rows.empty()) {
        // NoUpdate moves the current cell without touching the selection just made.
        ReadList->selectionModel()->setCurrentIndex(model_->index(rows.front(), 0), QItemSelectionModel::NoUpdate);
        ReadList->scrollTo(model_->index(rows.front(), 0));
    }
    settingSelection_ = false;
}

// Sets only the arrow. It causes no sectionClicked, so the form isn't called back.
void QtArchiveWindow::ShowSortColumn(int column, bool ascending) {
    ReadList->horizontalHeader()->setSortIndicator(column, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
}

void QtArchiveWindow::SetEnabled(std::string_view name, bool enabled) { controls_.Named(name)->setEnabled(enabled); }

void QtArchiveWindow::SetText(std::string_view name, std::string_view text) {
    qobject_cast<QLabel*>(controls_.Named(name))->setText(QtText(text));
}

// Filling the box can change its index, and the flag keeps that from running FileChoiceChange.
void QtArchiveWindow::SetFileChoices(const std::vector<std::string>& choices, int chosen) {
    settingChoices_ = true;
    SetChoices(*FileChoiceBox, choices, chosen);
    settingChoices_ = false;
}

int QtArchiveWindow::FileChoice() const { return FileChoiceBox->currentIndex(); }

void QtArchiveWindow::ShowChart(const output::FileChart* chart) { ChartView->Show(chart); }

}  // namespace ork::app
