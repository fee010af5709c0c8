// ork-cli's hand-written argument parsing, with the checks decode makes of what it parsed.
#include <array>

#include "cli/arguments.h"
#include "cli/report_output.h"
#include "fuzz/fuzz_input.h"

// Cuts the input at zero bytes into at most sixteen arguments, parses them against a fixed option
// table and passes the values found on to the number, encoding and header text checks. A
// UsageError is an accepted end of the run; another exception escapes, and a value that breaks a
// check's promise traps.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace ork::cli;
    ork::fuzz::Input input(data, size);
    std::vector<std::string> args;
    while (!input.Rest().empty() && args.size() < 16) args.push_back(input.Text());
    static constexpr std::array<OptionSpec, 8> kOptions = {{
        {"--file", true}, {"--description", true}, {"--operator", true}, {"--device", true},
        {"--date", true}, {"--ledger", false}, {"--encoding", true}, {"-o", true},
    }};
    try {
        const ParsedArguments parsed = ParseArguments(args, kOptions);
        if (const auto file = parsed.Value("--file")) {
            // Both bounds are allowed values: 0 and 9 pass, anything else must have thrown.
            const int n = ParseNumber("--file", *file, 0, 9);
            if (n < 0 || n > 9) __builtin_trap();
        }
        if (const auto encoding = parsed.Value("--encoding")) ParseEncoding(*encoding);
        for (const char* name : {"--description", "--operator", "--device", "--date"}) {
            if (const auto text = parsed.Value(name)) {
                const std::string checked = CheckHeaderText(name, *text);
                // A text with a line break has to be refused, not returned.
                if (checked.find_first_of("\r\n") != std::string::npos) __builtin_trap();
            }
        }
    } catch (const UsageError&) {
        // Refused with its one line: what bad arguments are to get.
    }
    return 0;
}
