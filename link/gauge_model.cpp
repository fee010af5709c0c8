#include "link/gauge_model.h"

#include <algorithm>
#include <cassert>

namespace ork::link {

namespace {

using gauge::kMemoryFileSize;

// The gauge's side of the request byte, as the gauge's own documentation describes it; kept
// apart from the program's side, so that a wrong constant there is caught here.
constexpr std::uint8_t kWakeByte = 0x00;        // a v4.2 gauge waits for it before a request
constexpr std::uint8_t kEraseFlags = 0xA0;      // bits 7 and 5: erase after answering
constexpr std::uint8_t kFileBits = 0x0F;        // the file number, or 15 for all files
constexpr std::uint8_t kWholeMemory = 0x0F;

}  // namespace

GaugeModel::GaugeModel(std::span<const std::uint8_t> memory, bool v42)
    : memory_(memory.begin(), memory.end()), v42_(v42) {
    assert(memory_.size() == gauge::kAllFilesSize);
}

std::vector<std::uint8_t> GaugeModel::Receive(std::uint8_t byte) {
    if (v42_ && !zeroSeen_) {
        zeroSeen_ = byte == kWakeByte;
        return {};
    }
    zeroSeen_ = false;
    return Answer(byte);
}

std::vector<std::uint8_t> GaugeModel::Answer(std::uint8_t request) {
    const bool erase = (request & kEraseFlags) == kEraseFlags;
    const int file = request & kFileBits;
    std::vector<std::uint8_t> answer;
    if (file == kWholeMemory) {
        answer = memory_;
        if (erase) {
            for (int f = 0; f < gauge::kMemoryFileCount; ++f) Erase(f);
        }
    } else if (file < gauge::kMemoryFileCount) {
        const auto start = memory_.begin() + static_cast<std::ptrdiff_t>(kMemoryFileSize) * file;
        answer.assign(start, start + kMemoryFileSize);
        if (erase) Erase(file);
    }
    return answer;  // requests for files 10..14 go unanswered
}

// An erased file reads as never written: count 255, empty slots, its overflow bit cleared
// in every block (each block carries the overflow bits of all files).
void GaugeModel::Erase(int fileNumber) {
    auto block = memory_.begin() + static_cast<std::ptrdiff_t>(kMemoryFileSize) * fileNumber;
    block[gauge::offset::kWrittenBytes] = gauge::kNeverWritten;
    std::fill(block + gauge::offset::kResults, block + gauge::offset::kResults + 2 * gauge::kResultSlots, 0xFF);
    const std::size_t overflowByte = fileNumber < 8 ? gauge::offset::kOverflowBitsLow : gauge::offset::kOverflowBitsHigh;
    const auto mask = static_cast<std::uint8_t>(~(1u << (fileNumber % 8)));
    for (int b = 0; b < gauge::kMemoryFileCount; ++b) {
        memory_[static_cast<std::size_t>(b) * kMemoryFileSize + overflowByte] &= mask;
    }
}

}  // namespace ork::link
