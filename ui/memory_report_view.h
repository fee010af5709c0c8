#pragma once

#include <string>
#include <vector>

#include "gauge/line_list.h"
#include "ui/report_view.h"

namespace ork {

// A report view that remembers which lines were added in red.
class MemoryReportView final : public ReportView {
public:
    void Clear() override;
    void Add(std::string_view text) override;
    int Count() const override { return lines_.Count(); }
    std::string Line(int index) const override { return lines_.Line(index); }
    void SetColor(TextColor color) override { color_ = color; }

    const gauge::TextLineList& lines() const { return lines_; }
    // The red lines the view holds now, and every red line added since it was made (a
    // read-out clears a purge failure's line from the view, not from this record).
    std::vector<std::string> RedLines() const;
    const std::vector<std::string>& RedLinesAdded() const { return redAdded_; }
    bool IsRed(int index) const { return index >= 0 && static_cast<std::size_t>(index) < red_.size() && red_[static_cast<std::size_t>(index)]; }
    // The amber lines the view holds now.
    std::vector<std::string> AmberLines() const;
    TextColor color() const { return color_; }

private:
    gauge::TextLineList lines_;
    std::vector<bool> red_;
    std::vector<bool> amber_;
    std::vector<std::string> redAdded_;
    TextColor color_ = TextColor::WindowText;
};

}  // namespace ork
