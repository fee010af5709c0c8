/*
 * Answers questions by the choice made beforehand, writes notices to a stream and supplies the
 * local time.
 */
#include "cli/cli_host.h"

#include <ostream>

#include "commands/local_clock.h"

namespace ork::cli {

MessageAnswer CommandLineMessages::Show(std::string_view text, std::string_view caption, unsigned flags) {
    // The low four bits pick the buttons; the icon bits are dropped: 0x24 becomes 0x4.
    const unsigned buttons = flags & 0xFu;
    if (buttons == kMbYesNo || buttons == kMbYesNoCancel) return answerYes_ ? MessageAnswer::Yes : MessageAnswer::No;
    err_ << caption << ": " << text << '\n';
    return MessageAnswer::Ok;
}

gauge::LocalTime CliHost::Now() const { return commands::LocalTimeNow(); }

}  // namespace ork::cli
