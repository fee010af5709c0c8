// Small hand-made memory images for tests: zero bytes, as a read into a zeroed buffer
// leaves them, with only the fields a case needs set.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "gauge/memory_file.h"

namespace ork::testing {

class ImageBuilder {
public:
    // An image of one block (a one-file read) or of all ten.
    static ImageBuilder OneFile() { return ImageBuilder(1); }
    static ImageBuilder AllFiles() { return ImageBuilder(gauge::kMemoryFileCount); }

    ImageBuilder& Byte(int block, std::size_t offset, std::uint8_t value);
    ImageBuilder& Word(int block, std::size_t offset, std::uint16_t value);
    ImageBuilder& Written(int block, std::uint8_t count) { return Byte(block, gauge::offset::kWrittenBytes, count); }
    // Result `slot` as its two stored bytes, high byte first.
    ImageBuilder& Result(int block, int slot, std::uint8_t high, std::uint8_t low);
    // Results of one kind from slot 0 on, and the written count that covers them.
    ImageBuilder& Results(int block, gauge::ValueKind kind, const std::vector<std::uint16_t>& values);
    ImageBuilder& NoFirmware(int block) { return Byte(block, gauge::offset::kFirmwareName, gauge::kNoFirmwareRecord); }

    std::vector<std::uint8_t>& bytes() { return bytes_; }
    gauge::MemoryImage image() { return gauge::MemoryImage(bytes_); }

private:
    explicit ImageBuilder(int blocks) : bytes_(gauge::kMemoryFileSize * static_cast<std::size_t>(blocks), 0) {}

    std::vector<std::uint8_t> bytes_;
};

}  // namespace ork::testing
