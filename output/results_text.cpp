/*
 * Builds the results text by asking the view for successive lines; an empty line is the loop's
 * only end.
 */
#include "output/results_text.h"

#include "gauge/cp1251.h"

namespace ork::output {

std::string ComposeResultsText(const gauge::LineList& view) {
    std::string bytes;
    for (int i = 0;; ++i) {
        const std::string line = view.Line(i);
        if (line.empty()) break;
        bytes += text::EncodeCp1251(line);
        bytes += "\r\n";
    }
    return bytes;
}

}  // namespace ork::output
