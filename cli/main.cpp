#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include "cli/decode_command.h"

namespace {

constexpr std::string_view kUsage =
    "usage: ork-cli COMMAND ...\n"
    "\n"
    "  decode IMAGE [--file N] [--description TEXT] [--operator TEXT] [--device TEXT]\n"
    "         [--date TEXT] [--ledger] [--encoding utf-8|cp1251]\n"
    "      The read-out report of a memory image of 256 bytes (one file, number N, 0 by\n"
    "      default) or 2560 bytes (all ten files), as a read from the gauge shows it.\n";

}  // namespace

int main(int argc, char** argv) {
#ifdef _WIN32
    // The report's bytes go out as they are: no CR is to be put before each LF.
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    if (args.empty()) {
        std::cerr << kUsage;
        return 2;
    }
    const std::string_view command = args[0];
    const std::span<const std::string> rest(args.begin() + 1, args.end());
    if (command == "--help" || command == "-h" || command == "help") {
        std::cout << kUsage;
        return 0;
    }
    if (command == "decode") return ork::cli::RunDecode(rest, std::cout, std::cerr);
    std::cerr << "ork-cli: unknown command \"" << command << "\"; see ork-cli --help\n";
    return 2;
}
