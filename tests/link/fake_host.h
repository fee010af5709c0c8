// The window as the read and erase commands see it, with scripted answers to the message
// boxes and a demo gauge behind a tracing port.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "link/demo_port.h"
#include "commands/read_commands.h"
#include "ui/memory_report_view.h"
#include "link/tracing_port.h"

namespace ork::link {

using commands::CommandHost;
using commands::ReadCommands;

struct ShownBox {
    std::string text;
    std::string caption;
    unsigned flags;
};

class ScriptedMessages final : public MessageBoxes {
public:
    std::deque<MessageAnswer> answers;  // Cancel once they run out
    std::vector<ShownBox> shown;

    MessageAnswer Show(std::string_view text, std::string_view caption, unsigned flags) override {
        shown.push_back({std::string(text), std::string(caption), flags});
        if (answers.empty()) return MessageAnswer::Cancel;
        const MessageAnswer answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

class FakeHost : public CommandHost {
public:
    bool selectAll = false;
    int selectAllReactions = 0;  // CheckBox1Click runs
    std::string fileNumberText;
    bool v42 = true;
    gauge::HeaderTexts header{.dateTime = "x"};
    std::vector<gauge::ReadOutEffects> effects;
    MemoryReportView view;
    ScriptedMessages messages;

    bool SelectAll() const override { return selectAll; }
    void SetSelectAll(bool ticked) override {
        if (ticked != selectAll) ++selectAllReactions;
        selectAll = ticked;
    }
    std::string FileNumberText() const override { return fileNumberText; }
    bool V42() const override { return v42; }
    void SetV42(bool checked) override { v42 = checked; }
    gauge::HeaderTexts HeaderTexts() const override { return header; }
    gauge::LocalTime Now() const override { return {2012, 3, 5, 9, 7, 5}; }
    void ApplyReadOutEffects(const gauge::ReadOutEffects& e) override { effects.push_back(e); }
    ReportView& View() override { return view; }
    MessageBoxes& Messages() override { return messages; }

    std::vector<std::string> Lines() const { return view.lines().Lines(); }
};

// A demo gauge whose calls are traced, with the commands wired to a fake window.
struct CommandRig {
    DemoPort gauge{DemoGaugeModel()};
    std::vector<std::string> calls;
    TracingPort port{gauge, [this](std::string_view line) { calls.emplace_back(line); }};
    FakeHost host;
    gauge::ReportLedger ledger;
    // The exchange reads the time of the demo gauge's line, which passes only as its reads
    // wait: the listening limits are the same on any machine under any load.
    ReadCommands commands = [this] {
        ReadCommands c{host, port, ledger};
        c.clock = [this] { return gauge.LineTime(); };
        return c;
    }();

    // Every read the commands keep, in order, once KeepEveryRead has been called.
    std::vector<gauge::ReadOut> kept;
    void KeepEveryRead() {
        commands.keep = [this](const gauge::ReadOut& read) -> std::optional<std::string> {
            kept.push_back(read);
            return std::nullopt;
        };
    }

    // The calls that wrote to the gauge, as "Write(0F)".
    std::vector<std::string> Writes() const {
        std::vector<std::string> writes;
        for (const std::string& call : calls) {
            if (call.rfind("Write(", 0) == 0) writes.push_back(call.substr(0, call.find(" =")));
        }
        return writes;
    }
};

}  // namespace ork::link
