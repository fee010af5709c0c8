/*
 * Settles which connection is meant, examines the system for it and, when asked, adds a test read
 * through that same connection. The report gathers both results and is printed once, at the end.
 * Bad arguments leave by the UsageError path before anything is examined.
 */
#include "cli/check_command.h"

#include <ostream>

#include "check/system_check.h"
#include "check/test_read.h"
#include "cli/arguments.h"
#include "cli/link_commands.h"
#include "settings/settings_path.h"
#include "settings/settings_store.h"

namespace ork::cli {

namespace {

// The connection as the window would take it: the command line's, else the settings file's.
check::ChosenConnection ChosenConnection(const ParsedArguments& parsed, const link::Connection& given) {
    // Either option settles the matter, and the settings file is then not consulted.
    if (parsed.Has("--port") || parsed.Has("--demo")) return {given, check::kFromCommandLine};
    const std::string fromSettings = settings::SettingsConnection(settings::SettingsPath());
    // Empty text counts as no setting, whatever the parser makes of it; text that does not parse
    // falls back to the default as well.
    if (const auto connection = link::ParseConnection(fromSettings); connection && !fromSettings.empty()) {
        return {*connection, check::kFromSettings};
    }
    return {given, check::kByDefault};
}

}  // namespace

int RunCheck(std::span<const std::string> args, std::ostream& out, std::ostream& err, const link::PortOptions& ports) {
    try {
        const std::vector<OptionSpec> options = {
            {"--port", true}, {"--demo", false}, {"--read", false}, {"--no-v42", false}, {"--trace", false},
        };
        const LinkArguments a = TakeLinkArguments(ParseArguments(args, options), false);
        if (!a.parsed.positional.empty()) throw UsageError("unexpected argument \"" + a.parsed.positional[0] + "\"");
        if (a.parsed.Has("--no-v42") && !a.parsed.Has("--read")) throw UsageError("--no-v42 is for --read");
        const check::ChosenConnection chosen = ChosenConnection(a.parsed, a.connection);
        // The system is examined before the test read, so the read's own use of the port cannot
        // show up in the facts.
        check::CheckReport report = check::CheckThisSystem(chosen);
        const bool read = a.parsed.Has("--read");
        if (read) {
            LinkArguments through = a;
            // `a` holds the command line's connection, while the chosen one may come from the
            // settings; without this the read could go through another port than the report
            // describes.
            through.connection = chosen.connection;
            ChosenPort port(through, ports, err);
            check::AddReadOutcome(report, check::ReadFileZero(port.port(), a.selection.v42));
        }
        out << report.Text();
        return report.ok() ? 0 : kLinkFailed;
    } catch (const UsageError& e) {
        err << "ork-cli check: " << e.what() << '\n';
        return kBadArguments;
    }
}

}  // namespace ork::cli
