// RichEdit1 on Windows: the system's rich edit control as the report view. Lines added by the
// commands are gathered and put into the control in one edit a colour, when the window next
// handles its messages or when the form flushes the view; each paragraph is one line.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "ui/report_view.h"

namespace ork::win32 {

// Posted to the window that owns the view when lines wait to be shown.
inline constexpr UINT kFlushReportMessage = WM_APP + 1;

class RichEditView final : public ReportView {
public:
    void Attach(HWND control) { control_ = control; }
    HWND control() const { return control_; }

    void Clear() override;
    void Add(std::string_view text) override;
    int Count() const override;
    std::string Line(int index) const override;
    void SetColor(TextColor color) override { color_ = color; }
    void Flush() override;

    // The colour a shown line starts in (for tests and checks).
    TextColor ColorOfLine(int index) const;

private:
    struct PendingLine {
        std::wstring text;
        TextColor color;
    };

    // The control's paragraphs; read again after every change, the operator's included.
    const std::vector<std::wstring>& Paragraphs() const;
    int ParagraphStart(int index) const;

    HWND control_ = nullptr;
    std::vector<PendingLine> pending_;
    TextColor color_ = TextColor::WindowText;
    mutable std::optional<std::vector<std::wstring>> paragraphs_;
};

}  // namespace ork::win32
