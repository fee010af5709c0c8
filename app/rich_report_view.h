// RichEdit1, the report view: an editable rich-text view that is also the report's list of
// lines (one text block a line). Lines added by the commands are gathered and put into the
// document in one edit, so that a full report of a thousand lines shows at once.
#pragma once

#include <QTextEdit>
#include <string>
#include <vector>

#include "ui/report_view.h"

namespace ork::app {

class RichReportView final : public QTextEdit, public ReportView {
public:
    explicit RichReportView(QWidget* parent = nullptr);

    void Clear() override;
    void Add(std::string_view text) override;
    int Count() const override;
    std::string Line(int index) const override;
    void SetColor(TextColor color) override { color_ = color; }

    // Puts the gathered lines into the document; runs by itself too once control returns to
    // the event loop.
    void Flush() override;

    // The colour a line was shown in (for tests and checks): red or the automatic colour.
    TextColor ColorOfLine(int index);

private:
    struct PendingLine {
        QString text;
        TextColor color;
    };

    int DocumentLines() const;

    std::vector<PendingLine> pending_;
    TextColor color_ = TextColor::WindowText;
    bool flushQueued_ = false;
};

}  // namespace ork::app
