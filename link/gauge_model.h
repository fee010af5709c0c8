// The gauge's own side of the exchange, as the demo gauge and ork-gauge-sim play it: it
// answers a one-file request with that file's 256 bytes and the all-files request with all
// 2560, and erases after answering when the erase bits are set.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "gauge/memory_file.h"

namespace ork::link {

class GaugeModel {
public:
    // `memory` holds all ten files. A gauge of v4.2 or newer waits for a zero byte before
    // each request and ignores any other byte until then.
    GaugeModel(std::span<const std::uint8_t> memory, bool v42);

    // Takes one byte from the wire; returns the answer when it completed a request.
    std::vector<std::uint8_t> Receive(std::uint8_t byte);

    std::span<const std::uint8_t> memory() const { return memory_; }

private:
    std::vector<std::uint8_t> Answer(std::uint8_t request);
    void Erase(int fileNumber);

    std::vector<std::uint8_t> memory_;
    bool v42_;
    bool zeroSeen_ = false;
};

}  // namespace ork::link
