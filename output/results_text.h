#pragma once

#include <string>

#include "gauge/line_list.h"

namespace ork::output {

// The bytes of the results file: the view's lines from the first up to, not including, the
// first empty one, each in Windows-1251 followed by CR LF. A character that Windows-1251
// cannot hold is written as "?".
std::string ComposeResultsText(const gauge::LineList& view);

}  // namespace ork::output
