/*
 * Keeps a report in memory as lines with two flag lists beside them, one for red and one for
 * amber, indexed like the lines.
 */
#include "ui/memory_report_view.h"

namespace ork {

void MemoryReportView::Clear() {
    lines_.Clear();
    // The flags must go with the lines: resize in Add fills only new entries, so stale ones would
    // colour later lines.
    red_.clear();
    amber_.clear();
}

void MemoryReportView::Add(std::string_view text) {
    const int first = lines_.Count();
    lines_.Add(text);
    // However many lines the text became, they take the current colour.
    red_.resize(static_cast<std::size_t>(lines_.Count()), color_ == TextColor::Red);
    amber_.resize(static_cast<std::size_t>(lines_.Count()), color_ == TextColor::Amber);
    if (color_ != TextColor::Red) return;
    for (int i = first; i < lines_.Count(); ++i) redAdded_.push_back(lines_.Line(i));
}

std::vector<std::string> MemoryReportView::RedLines() const {
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < red_.size(); ++i) {
        if (red_[i]) lines.push_back(lines_.Line(static_cast<int>(i)));
    }
    return lines;
}

std::vector<std::string> MemoryReportView::AmberLines() const {
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < amber_.size(); ++i) {
        if (amber_[i]) lines.push_back(lines_.Line(static_cast<int>(i)));
    }
    return lines;
}

}  // namespace ork
