#pragma once

#include <iosfwd>
#include <span>
#include <string>

#include "cli/arguments.h"
#include "cli/cli_host.h"
#include "commands/read_commands.h"
#include "link/connection.h"
#include "link/link_error.h"
#include "link/tracing_port.h"

namespace ork::cli {

// Exit statuses: 0 done, 1 the exchange with the gauge failed, 2 bad arguments.
inline constexpr int kLinkFailed = 1;
inline constexpr int kBadArguments = 2;
// The answer came whole, but with bytes nobody asked for: the report may be shifted.
inline constexpr int kUnexpectedBytes = 3;

// The options every link command takes (--file, --all, --port, --demo, --no-v42, --trace)
// and those of the report's header (--description, --operator, --device, --date).
const std::vector<OptionSpec>& LinkOptions();
const std::vector<OptionSpec>& HeaderOptions();

// What a link command's arguments say: which files, which gauge, which header texts.
struct LinkArguments {
    ParsedArguments parsed;
    CliSelection selection;
    link::Connection connection;
    bool trace = false;
};
LinkArguments TakeLinkArguments(ParsedArguments parsed, bool fileOrAllRequired);

// Keeps each read of `commands` in the archive; a red line says when one cannot be kept.
void KeepReads(commands::ReadCommands& commands, const LinkArguments& a);

// The port the arguments name, traced to stderr when asked.
class ChosenPort {
public:
    ChosenPort(const LinkArguments& a, const link::PortOptions& ports, std::ostream& err);
    link::DevicePort& port() { return tracing_ ? static_cast<link::DevicePort&>(*tracing_) : *port_; }
    // Why an exchange through it ended with `error`: the connection check's cause for a
    // gauge not found or not opened, else the port's own reason; may be empty.
    std::string FailureReason(link::LinkError error);

private:
    link::Connection connection_;
    bool connectionGiven_;
    std::unique_ptr<link::DevicePort> port_;
    std::optional<link::TracingPort> tracing_;
};

// The lines of a read's report without the red ones, which ork-cli writes to stderr.
gauge::TextLineList ReportLines(const MemoryReportView& view);

// The failure's message (and the port's reason) on `err`; returns kLinkFailed.
int ReportLinkFailure(link::LinkError error, ChosenPort& port, std::ostream& err);
// A read command that ended early: its red lines (the failure's, what was kept, whether the
// gauge may have erased) and the port's reason on `err`; returns kLinkFailed.
int ReportAbortedRead(const link::CommandAborted& aborted, const MemoryReportView& view, ChosenPort& port,
                      std::ostream& err);

// ork-cli read [--file N | --all] [--port CONN | --demo] [--no-v42] [--trace]
//              [--description T] [--operator T] [--device T] [--date T] [-o FILE]
int RunRead(std::span<const std::string> args, std::ostream& out, std::ostream& err, const link::PortOptions& ports);

// ork-cli erase (--file N | --all) [--port CONN | --demo] [--no-v42] [--trace] --yes
int RunErase(std::span<const std::string> args, std::ostream& out, std::ostream& err, const link::PortOptions& ports);

// ork-cli dump [--file N | --all] [--port CONN | --demo] [--no-v42] [--trace] -o IMAGE
int RunDump(std::span<const std::string> args, std::ostream& out, std::ostream& err, const link::PortOptions& ports);

}  // namespace ork::cli
