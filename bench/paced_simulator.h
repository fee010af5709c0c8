// ork-gauge-sim --pace on a pseudo-terminal, for the benchmarks that read through the serial
// backend at the real 115,200 baud.
#pragma once

#include <string>

#include "tests/support/process.h"

namespace ork::bench {

// What a read of all files (one request byte, 2,560 answer bytes) takes on the wire.
inline constexpr double kWireSeconds = 2561.0 * 10 / 115200;

// Runs for the benchmark's length; device() is empty when it did not start.
class PacedSimulator {
public:
    PacedSimulator() : process_({ORK_GAUGE_SIM_PATH, "--pace"}), device_(process_.FirstLine()) {}
    const std::string& device() const { return device_; }

private:
    testing::BackgroundProcess process_;
    std::string device_;
};

}  // namespace ork::bench
