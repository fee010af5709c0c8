/*
 * Fills an image's bytes field by field: the setters all end in Byte and return the builder, so
 * calls chain. Two-byte fields are stored high byte first.
 */
#include "tests/support/image_builder.h"

namespace ork::testing {

ImageBuilder& ImageBuilder::Byte(int block, std::size_t offset, std::uint8_t value) {
    // at() throws past the end of the whole image, but an offset beyond its block lands in the
    // next one.
    bytes_.at(static_cast<std::size_t>(block) * gauge::kMemoryFileSize + offset) = value;
    return *this;
}

ImageBuilder& ImageBuilder::Word(int block, std::size_t offset, std::uint16_t value) {
    Byte(block, offset, static_cast<std::uint8_t>(value >> 8));
    return Byte(block, offset + 1, static_cast<std::uint8_t>(value & 0xFF));
}

ImageBuilder& ImageBuilder::Result(int block, int slot, std::uint8_t high, std::uint8_t low) {
    const std::size_t at = gauge::offset::kResults + 2 * static_cast<std::size_t>(slot);
    Byte(block, at, high);
    return Byte(block, at + 1, low);
}

ImageBuilder& ImageBuilder::Results(int block, gauge::ValueKind kind, const std::vector<std::uint16_t>& values) {
    for (std::size_t i = 0; i < values.size(); ++i) {
        // The kind takes the top two bits, so values must stay below 16384: kind 1 with value 120
        // gives 0x4078.
        const auto word = static_cast<std::uint16_t>((static_cast<unsigned>(kind) << 14) | values[i]);
        Word(block, gauge::offset::kResults + 2 * i, word);
    }
    return Written(block, static_cast<std::uint8_t>(2 * values.size()));
}

}  // namespace ork::testing
