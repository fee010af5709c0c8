/*
 * Splits the current second into local date and time fields; tm counts years from 1900 and months
 * from 0.
 */
#include "commands/local_clock.h"

#include <ctime>

namespace ork::commands {

gauge::LocalTime LocalTimeNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

}  // namespace ork::commands
