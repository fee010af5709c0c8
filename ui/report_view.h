#pragma once

#include "gauge/line_list.h"

namespace ork {

enum class TextColor {
    WindowText,  // the view's automatic colour
    Red,         // an error line
};

// The report view as the commands write it: a line list whose next added text takes the
// colour set last.
class ReportView : public gauge::LineList {
public:
    virtual void SetColor(TextColor color) = 0;
};

}  // namespace ork
