// What ork-cli puts where the window stands for the read and erase commands: the report
// view in memory, the message boxes answered from the command line.
#pragma once

#include <iosfwd>
#include <optional>
#include <vector>

#include "commands/read_commands.h"
#include "ui/memory_report_view.h"

namespace ork::cli {

// Questions are answered Yes only when the operator said so on the command line (--yes);
// notices go to stderr.
class CommandLineMessages final : public MessageBoxes {
public:
    CommandLineMessages(bool answerYes, std::ostream& err) : answerYes_(answerYes), err_(err) {}
    MessageAnswer Show(std::string_view text, std::string_view caption, unsigned flags) override;

private:
    bool answerYes_;
    std::ostream& err_;
};

struct CliSelection {
    bool allFiles = false;
    int fileNumber = 0;
    bool v42 = true;
    gauge::HeaderTexts header;
};

class CliHost final : public commands::CommandHost {
public:
    // `eraseUnkept`: the operator said to erase even when the read made first is not kept.
    CliHost(CliSelection selection, MessageBoxes& messages, bool eraseUnkept = false)
        : selection_(std::move(selection)), messages_(messages), eraseUnkept_(eraseUnkept) {}

    bool SelectAll() const override { return selection_.allFiles; }
    void SetSelectAll(bool ticked) override { selection_.allFiles = ticked; }
    std::string FileNumberText() const override { return std::to_string(selection_.fileNumber); }
    bool V42() const override { return selection_.v42; }
    void SetV42(bool checked) override { selection_.v42 = checked; }
    gauge::HeaderTexts HeaderTexts() const override { return selection_.header; }
    gauge::LocalTime Now() const override;
    void ApplyReadOutEffects(const gauge::ReadOutEffects& effects) override { effects_ = effects; }
    ReportView& View() override { return view_; }
    MessageBoxes& Messages() override { return messages_; }
    bool EraseUnkept(std::string_view) override { return eraseUnkept_; }

    const MemoryReportView& view() const { return view_; }
    const std::optional<gauge::ReadOutEffects>& effects() const { return effects_; }

private:
    CliSelection selection_;
    MessageBoxes& messages_;
    bool eraseUnkept_;
    MemoryReportView view_;
    std::optional<gauge::ReadOutEffects> effects_;
};

}  // namespace ork::cli
