// The controls of one of our windows built in Qt from its layout: one widget a control, named
// as the layout names it, in the layout's tab order, placed by its rule as the window grows.
#pragma once

#include <QComboBox>
#include <QFont>
#include <QPainter>
#include <QWidget>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "form/dialog_layout.h"
#include "output/file_chart.h"
#include "output/scheme_drawing.h"

namespace ork::app {

// The picture of a file, drawn as the printer draws it.
class ChartWidget final : public QWidget {
public:
    using QWidget::QWidget;
    void Show(const output::FileChart* chart);
    const output::FileChart* chart() const { return chart_; }
    void SetScale(double scale) { scale_ = scale; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    const output::FileChart* chart_ = nullptr;
    double scale_ = 1;  // the desktop's pixel density against 96 dpi
};

// An object's drawing with its points, drawn as the protocol's page draws it; a click on it
// says where on the drawing it fell.
class DrawingWidget final : public QWidget {
public:
    using QWidget::QWidget;
    void Show(const output::SchemeDrawing* drawing);
    const output::SchemeDrawing* drawing() const { return drawing_; }
    // Called with the click's place in tenths of a percent of the drawing.
    void OnClick(std::function<void(int x, int y)> clicked) { clicked_ = std::move(clicked); }
    // The drawing's box in the widget (for the tests' clicks).
    output::SchemeBox Box() const;

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    const output::SchemeDrawing* drawing_ = nullptr;
    std::function<void(int, int)> clicked_;
};

// A combo box's choices as a form gives them, `chosen` (-1: none) chosen.
void SetChoices(QComboBox& box, const std::vector<std::string>& choices, int chosen);

class LayoutControls {
public:
    // Builds the controls on `window`, sized for the desktop's pixel density: the window's
    // font, least and first size follow it.
    LayoutControls(const form::DialogLayout& layout, QWidget& window);

    QWidget* Named(std::string_view name) const;
    template <typename Widget>
    Widget* As(std::string_view name) const {
        return qobject_cast<Widget*>(Named(name));
    }
    // What the forms' controls interfaces ask of a window's fields and lists, by the layout's names.
    std::string Text(std::string_view name) const;
    void SetText(std::string_view name, std::string_view text) const;  // a field's or a label's
    void SetChoices(std::string_view name, const std::vector<std::string>& choices, int chosen) const;
    int Chosen(std::string_view name) const;  // -1: none
    void Focus(std::string_view name) const;  // a field's text chosen, so that typing replaces it
    // Each control where the layout puts it in the window as it is now.
    void Place() const;
    double scale() const { return scale_; }
    const form::DialogLayout& layout() const { return layout_; }

private:
    const form::DialogLayout& layout_;
    QWidget& window_;
    double scale_ = 1;
    std::map<std::string, QWidget*, std::less<>> named_;
};

}  // namespace ork::app
