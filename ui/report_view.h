#pragma once

#include <string_view>

#include "gauge/line_list.h"

namespace ork {

enum class TextColor {
    WindowText,  // the view's automatic colour
    Red,         // an error line
    Amber,       // a line to be looked at twice
};

// The report view as the commands write it: a line list whose next added text takes the
// colour set last.
class ReportView : public gauge::LineList {
public:
    virtual void SetColor(TextColor color) = 0;
    // Shows at once the lines a view gathers to show together; the form calls it when a
    // handler ends and before print and save read the lines back.
    virtual void Flush() {}

    void AddEmphasised(std::string_view text) override { AddRedLine(text); }
    void AddCautioned(std::string_view text) override {
        SetColor(TextColor::Amber);
        Add(text);
        SetColor(TextColor::WindowText);
    }

    // An error line in red; what follows it is in the view's own colour again.
    void AddRedLine(std::string_view text) {
        SetColor(TextColor::Red);
        Add(text);
        SetColor(TextColor::WindowText);
    }
};

}  // namespace ork
