#include "app/qt_archive_window.h"

#include <QAbstractTableModel>
#include <QComboBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTableView>

#include "app/qt_message_boxes.h"
#include "app/screen_density.h"
#include "app/window_font.h"
#include "form/archive_layout.h"
#include "form/form_layout.h"
#include "output/qt/qpainter_canvas.h"
#include "output/qt/qt_printers.h"
#include "output/qt/qt_save_dialog.h"
#include "output/qt/qt_text.h"

namespace ork::app {

// The form's rows as the list asks for them, a cell at a time.
class ArchiveRowsModel final : public QAbstractTableModel {
public:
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
        return QtText(rows_[static_cast<std::size_t>(index.row())]->cells[static_cast<std::size_t>(index.column())]);
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (role != Qt::DisplayRole || orientation != Qt::Horizontal) return {};
        return QtText(form::ArchiveColumns()[static_cast<std::size_t>(section)].caption);
    }

private:
    std::span<const form::ArchiveRow* const> rows_;
};

// The picture of a file, drawn as the printer draws it.
class ChartWidget final : public QWidget {
public:
    using QWidget::QWidget;
    void Show(const output::FileChart* chart) {
        chart_ = chart;
        update();
    }
    const output::FileChart* chart() const { return chart_; }
    void SetScale(double scale) { scale_ = scale; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), palette().base());
        painter.setPen(palette().mid().color());
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
        if (chart_ == nullptr) return;
        painter.setPen(Qt::black);
        output::QPainterCanvas canvas(painter, *this);
        output::DrawFileChart(canvas, {4, 4, width() - 8, height() - 8}, *chart_, static_cast<int>(7 * scale_ + 0.5));
    }

private:
    const output::FileChart* chart_ = nullptr;
    double scale_ = 1;  // the desktop's pixel density against 96 dpi
};

namespace {

QWidget* MakeControl(const form::ArchiveControlSpec& entry, QWidget* parent) {
    using enum form::ArchiveControlKind;
    switch (entry.kind) {
        case Label: return new QLabel(QtText(entry.caption), parent);
        case Edit: return new QLineEdit(parent);
        case List: {
            auto* list = new QTableView(parent);
            list->setSelectionBehavior(QAbstractItemView::SelectRows);
            list->setSelectionMode(QAbstractItemView::ExtendedSelection);
            list->setEditTriggers(QAbstractItemView::NoEditTriggers);
            list->setShowGrid(false);
            list->verticalHeader()->hide();
            list->verticalHeader()->setDefaultSectionSize(list->fontMetrics().height() + 4);
            list->horizontalHeader()->setHighlightSections(false);
            list->setWordWrap(false);
            return list;
        }
        case Button: return new QPushButton(QtText(entry.caption), parent);
        case ComboBox: return new QComboBox(parent);
        case Chart: return new ChartWidget(parent);
    }
    return nullptr;
}

}  // namespace

QtArchiveWindow::QtArchiveWindow(std::filesystem::path folder, std::function<bool(const gauge::ReadOut&)> open,
                                 std::function<output::PrintInputs()> printFormat, QWidget* parent)
    : QDialog(parent),
      boxes_(std::make_unique<QtMessageBoxes>(this)),
      saveDialog_(std::make_unique<output::QtSaveDialog>(this)),
      printers_(std::make_unique<output::QtPrinters>(this)),
      model_(std::make_unique<ArchiveRowsModel>()),
      form_(*this, archive::ReadArchive(std::move(folder)),
            {boxes_.get(), saveDialog_.get(), printers_.get(), std::move(open), std::move(printFormat)}) {
    setObjectName("ArchiveWindow");
    setWindowTitle(QtText(form::kArchiveCaption));
    // Unlike the main window, which keeps its pixels, this window follows the desktop's pixel
    // density and grows with its frame, the picture taking the room.
    scale_ = form::ArchiveScale(DesktopDotsPerInch());
    QFont font = WindowFont();
    font.setPixelSize(form::ScaledArchive(form::kFontPixels, scale_));
    setFont(font);
    setSizeGripEnabled(true);
    setMinimumSize(form::ScaledArchive(form::kArchiveClientWidth, scale_), form::ScaledArchive(form::kArchiveClientHeight, scale_));
    resize(minimumSize());
    std::vector<std::pair<int, QWidget*>> tabbing;
    for (const form::ArchiveControlSpec& entry : form::ArchiveLayout()) {
        QWidget* control = MakeControl(entry, this);
        control->setObjectName(QtText(entry.name));
        control->setEnabled(entry.enabled);
        control->setFocusPolicy(entry.tabOrder >= 0 ? Qt::StrongFocus : Qt::NoFocus);
        if (entry.tabOrder >= 0) tabbing.emplace_back(entry.tabOrder, control);
        named_[std::string(entry.name)] = control;
    }
    std::sort(tabbing.begin(), tabbing.end());
    for (std::size_t i = 1; i < tabbing.size(); ++i) setTabOrder(tabbing[i - 1].second, tabbing[i].second);

    SearchEdit = qobject_cast<QLineEdit*>(Named("SearchEdit"));
    ReadList = qobject_cast<QTableView*>(Named("ReadList"));
    FileChoiceBox = qobject_cast<QComboBox*>(Named("FileChoice"));
    ChartView = static_cast<ChartWidget*>(Named("ChartView"));
    ChartView->SetScale(scale_);
    OpenButton = qobject_cast<QPushButton*>(Named("OpenButton"));
    // Tab leaves the list for the next control instead of walking its cells, each of which
    // would choose another read.
    ReadList->setTabKeyNavigation(false);
    ReadList->setModel(model_.get());
    for (std::size_t i = 0; i < form::ArchiveColumns().size(); ++i) {
        ReadList->setColumnWidth(static_cast<int>(i), form::ScaledArchive(form::ArchiveColumns()[i].width, scale_));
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
    for (const form::ArchiveControlSpec& entry : form::ArchiveLayout()) {
        if (auto* button = qobject_cast<QPushButton*>(Named(entry.name))) {
            connect(button, &QPushButton::clicked, this, [this, handler = entry.handler] { form_.Handle(handler); });
        }
    }
}

QtArchiveWindow::~QtArchiveWindow() = default;

void QtArchiveWindow::PlaceControls() {
    for (const form::ArchiveControlSpec& entry : form::ArchiveLayout()) {
        const form::ArchivePlace place = form::PlaceArchiveControl(entry, width(), height(), scale_);
        Named(entry.name)->setGeometry(place.left, place.top, place.width, place.height);
    }
}

void QtArchiveWindow::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    PlaceControls();
}

void QtArchiveWindow::Present() {
    form_.FormShow();
    show();
    raise();
    activateWindow();
    SearchEdit->setFocus();
}

QWidget* QtArchiveWindow::Named(std::string_view name) const {
    const auto found = named_.find(name);
    return found != named_.end() ? found->second : nullptr;
}

std::string QtArchiveWindow::SearchText() const { return SearchEdit->text().toStdString(); }

void QtArchiveWindow::SetRows(std::span<const form::ArchiveRow* const> rows) { model_->SetRows(rows); }

std::vector<int> QtArchiveWindow::SelectedRows() const {
    std::vector<int> rows;
    for (const QModelIndex& index : ReadList->selectionModel()->selectedRows()) rows.push_back(index.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

void QtArchiveWindow::SelectRows(const std::vector<int>& rows) {
    settingSelection_ = true;
    QItemSelection selection;
    for (const int row : rows) selection.select(model_->index(row, 0), model_->index(row, model_->columnCount({}) - 1));
    ReadList->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    if (!rows.empty()) {
        ReadList->selectionModel()->setCurrentIndex(model_->index(rows.front(), 0), QItemSelectionModel::NoUpdate);
        ReadList->scrollTo(model_->index(rows.front(), 0));
    }
    settingSelection_ = false;
}

void QtArchiveWindow::ShowSortColumn(int column, bool ascending) {
    ReadList->horizontalHeader()->setSortIndicator(column, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
}

void QtArchiveWindow::SetEnabled(std::string_view name, bool enabled) { Named(name)->setEnabled(enabled); }

void QtArchiveWindow::SetText(std::string_view name, std::string_view text) {
    qobject_cast<QLabel*>(Named(name))->setText(QtText(text));
}

void QtArchiveWindow::SetFileChoices(const std::vector<std::string>& choices, int chosen) {
    settingChoices_ = true;
    FileChoiceBox->clear();
    for (const std::string& choice : choices) FileChoiceBox->addItem(QtText(choice));
    FileChoiceBox->setCurrentIndex(chosen);
    settingChoices_ = false;
}

int QtArchiveWindow::FileChoice() const { return FileChoiceBox->currentIndex(); }

void QtArchiveWindow::ShowChart(const output::FileChart* chart) { ChartView->Show(chart); }

}  // namespace ork::app
