// Whether a check's report holds a line: whole, or with "…" standing for any text within it.
#pragma once

#include <sstream>
#include <string>

namespace ork::testing {

inline bool HasReportLine(const std::string& report, const std::string& wanted) {
    const std::string ellipsis = "…";
    const std::size_t gap = wanted.find(ellipsis);
    const std::string start = wanted.substr(0, gap);
    const std::string end = gap == std::string::npos ? std::string() : wanted.substr(gap + ellipsis.size());
    std::istringstream lines(report);
    for (std::string line; std::getline(lines, line);) {
        const bool matches = gap == std::string::npos
                                 ? line == wanted
                                 : line.size() >= start.size() + end.size() && line.starts_with(start) && line.ends_with(end);
        if (matches) return true;
    }
    return false;
}

}  // namespace ork::testing
