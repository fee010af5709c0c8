/*
 * Builds a dialog's controls from its layout table and fits them to the window's size, and paints
 * the chart and the scheme drawing that such a dialog can hold. The LayoutControls constructor
 * makes the controls and sets the font, smallest size and tab order, but no positions. Place works
 * those out from the window's current size, so it has to run once after construction and again
 * whenever the size changes. The remaining methods reach a control by its layout name. The two
 * painting widgets keep only a pointer to what they show and draw an empty frame when it is null.
 */
#include "app/qt_layout_controls.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <algorithm>
#include <vector>

#include "app/rich_report_view.h"
#include "app/screen_density.h"
#include "app/window_font.h"
#include "form/form_layout.h"
#include "output/print_blocks.h"
#include "output/qt/qpainter_canvas.h"
#include "output/qt/qt_text.h"

namespace ork::app {

// The chart is not copied: it must live until another Show replaces it, and nullptr clears the
// widget. After a change in the chart's data, Show has to be called again, or update(), for it to
// be repainted.
void ChartWidget::Show(const output::FileChart* chart) {
    chart_ = chart;
    update();
}

void ChartWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().base());
    painter.setPen(palette().mid().color());
    // With a one-pixel pen drawRect covers one pixel more than the rectangle's width and height;
    // without the -1 the right and bottom edges would fall outside the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    if (chart_ == nullptr) return;
    painter.setPen(Qt::black);
    output::QPainterCanvas canvas(painter, *this);
    // The chart keeps 4 pixels clear on every side. The last argument is 7 scaled and rounded to
    // the nearest whole: a scale of 1.25 gives 8.75, so 9.
    output::DrawFileChart(canvas, {4, 4, width() - 8, height() - 8}, *chart_, static_cast<int>(7 * scale_ + 0.5));
}

void DrawingWidget::Show(const output::SchemeDrawing* drawing) {
    drawing_ = drawing;
    update();
}

// Painting and clicking both take the box from here, so a click is measured against the same fit
// that was painted. It is worked out anew from the widget's size on each call and is empty without
// a drawing.
output::SchemeBox DrawingWidget::Box() const {
    return drawing_ == nullptr ? output::SchemeBox{} : output::FitScheme(*drawing_, 4, 4, width() - 8, height() - 8);
}

void DrawingWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().base());
    painter.setPen(palette().mid().color());
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    if (drawing_ == nullptr) return;
    painter.setPen(Qt::black);
    output::QPainterCanvas canvas(painter, *this);
    canvas.SetFont({output::kPrintFont, 8, output::kFontRegular});
    const output::SchemeBox box = Box();
    output::DrawScheme(canvas, *drawing_, box.left, box.top, box.width);
}

void DrawingWidget::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    // A press that hits no position, or comes before a callback is set, does nothing. The button
    // is not looked at, so a right click counts too.
    if (const auto position = output::PositionAt(Box(), at.x(), at.y()); position && clicked_) {
        clicked_(position->first, position->second);
    }
}

namespace {

QWidget* MakeControl(const form::DialogControlSpec& entry, QWidget* parent, double scale) {
    using enum form::DialogControlKind;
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
            // The row height follows the font inherited from the window, which is why the
            // constructor sets that font before it makes the controls.
            list->verticalHeader()->setDefaultSectionSize(list->fontMetrics().height() + 4);
            list->horizontalHeader()->setHighlightSections(false);
            list->setWordWrap(false);
            // Tab leaves the list for the next control instead of walking its cells, each of
            // which would choose another row.
            list->setTabKeyNavigation(false);
            return list;
        }
        case Button: return new QPushButton(QtText(entry.caption), parent);
        case ComboBox: return new QComboBox(parent);
        case Chart: {
            auto* chart = new ChartWidget(parent);
            chart->SetScale(scale);
            return chart;
        }
        case Drawing: return new DrawingWidget(parent);
        case Report: {
            // Red where the lines deserve the eye; read, chosen and copied, never typed into.
            // A font of one width, so that the figures stand in their columns.
            auto* view = new RichReportView(parent);
            view->setReadOnly(true);
            // setReadOnly sets interaction flags of its own, so these come after it; in the other
            // order selecting by keyboard would be lost.
            view->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
            view->setLineWrapMode(QTextEdit::NoWrap);
            view->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
            QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
            // The system's fixed font comes with its own size, so it is given the same scaled
            // height as the window's font.
            fixed.setPixelSize(form::ScaledLength(form::kFontPixels, scale));
            view->setFont(fixed);
            return view;
        }
        case Text: {
            // Read, chosen and copied, never typed into.
            auto* text = new QPlainTextEdit(parent);
            text->setReadOnly(true);
            text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
            return text;
        }
    }
    return nullptr;
}

}  // namespace

// The first item added to an empty box becomes the current one, so the choice is set last; -1
// leaves nothing chosen.
void SetChoices(QComboBox& box, const std::vector<std::string>& choices, int chosen) {
    box.clear();
    for (const std::string& choice : choices) box.addItem(QtText(choice));
    box.setCurrentIndex(chosen);
}

LayoutControls::LayoutControls(const form::DialogLayout& layout, QWidget& window) : layout_(layout), window_(window) {
    // Unlike the main window, which keeps its pixels, these windows follow the desktop's
    // pixel density and grow with their frame.
    scale_ = form::ScreenScale(DesktopDotsPerInch());
    QFont font = WindowFont();
    font.setPixelSize(form::ScaledLength(form::kFontPixels, scale_));
    window.setFont(font);
    window.setWindowTitle(QtText(layout.caption));
    // The layout's own size is the smallest allowed and also the size at opening: the window can
    // only grow from there.
    window.setMinimumSize(form::ScaledLength(layout.clientWidth, scale_), form::ScaledLength(layout.clientHeight, scale_));
    window.resize(window.minimumSize());
    std::vector<std::pair<int, QWidget*>> tabbing;
    for (const form::DialogControlSpec& entry : layout.controls) {
        QWidget* control = MakeControl(entry, &window, scale_);
        control->setObjectName(QtText(entry.name));
        control->setEnabled(entry.enabled);
        // This replaces the policy each widget comes with: a negative tab order keeps a control
        // out of reach of both Tab and clicks.
        control->setFocusPolicy(entry.tabOrder >= 0 ? Qt::StrongFocus : Qt::NoFocus);
        if (entry.tabOrder >= 0) tabbing.emplace_back(entry.tabOrder, control);
        named_[std::string(entry.name)] = control;
    }
    // Pairs with equal tab orders are sorted by widget address, so orders in a layout should
    // differ to give a fixed sequence.
    std::sort(tabbing.begin(), tabbing.end());
    for (std::size_t i = 1; i < tabbing.size(); ++i) QWidget::setTabOrder(tabbing[i - 1].second, tabbing[i].second);
}

// An unknown name gives nullptr here, where QtForm1::Named throws. Focus uses the result
// unchecked, so it must be given a name from the layout.
QWidget* LayoutControls::Named(std::string_view name) const {
    const auto found = named_.find(name);
    return found != named_.end() ? found->second : nullptr;
}

// Named cannot fail here, because the constructor has entered every control of the same layout.
void LayoutControls::Place() const {
    for (const form::DialogControlSpec& entry : layout_.controls) {
        const form::ControlPlace place = form::PlaceControl(layout_, entry, window_.width(), window_.height(), scale_);
        Named(entry.name)->setGeometry(place.left, place.top, place.width, place.height);
    }
}

std::string LayoutControls::Text(std::string_view name) const { return As<QLineEdit>(name)->text().toStdString(); }

// A line edit is tried first, then a label; if neither branch gets a control, nothing changes.
void LayoutControls::SetText(std::string_view name, std::string_view text) const {
    if (auto* field = As<QLineEdit>(name)) field->setText(QtText(text));
    else if (auto* label = As<QLabel>(name)) label->setText(QtText(text));
}

void LayoutControls::SetChoices(std::string_view name, const std::vector<std::string>& choices, int chosen) const {
    // The namespace is spelled out because the member of the same name hides the free function.
    app::SetChoices(*As<QComboBox>(name), choices, chosen);
}

// The index counts from 0 in the order given to SetChoices; it is -1 when nothing is chosen.
int LayoutControls::Chosen(std::string_view name) const { return As<QComboBox>(name)->currentIndex(); }

void LayoutControls::Focus(std::string_view name) const {
    QWidget* control = Named(name);
    control->setFocus();
    // With the old text selected, the next typing replaces it.
    if (auto* field = qobject_cast<QLineEdit*>(control)) field->selectAll();
}

}  // namespace ork::app
