/*
 * Decodes gauge memory in place, through views that hold no bytes of their own, so the caller's
 * buffer must outlive them. MemoryImage cuts out a 256-byte block, and MemoryFile reads results,
 * settings and the firmware record from it at fixed offsets. The written count is to be normalised
 * before it is checked or used to count results.
 */
#include "gauge/memory_file.h"

#include <array>
#include <cassert>

#include "gauge/cp1251.h"

namespace ork::gauge {

namespace {

constexpr std::array<int, 8> kGainByCode = {10, 20, 41, 72, 134, 196, 287, 424};
constexpr double kPrismDelayUnit = 0.01220703125;  // µs: 25/2048
constexpr std::uint8_t kDelayDoubled = 255;
constexpr std::uint8_t kDelayHalved = 1;
constexpr std::size_t kFirmwareNameLength = 4;

}  // namespace

MeasurementWord MeasurementWord::FromBytes(std::uint8_t high, std::uint8_t low) {
    // Bytes 0x44 0xD2 give kind 1 and value 0x04D2 = 1234, that is 12.34 mm.
    return {static_cast<ValueKind>(high >> 6), static_cast<std::uint16_t>(((high & 0x3Fu) << 8) | low)};
}

void MemoryFile::NormaliseWrittenCount() {
    // Without this a never-written block would fail IsValid, 255 being above 200; as 0 it is a
    // valid file with no results.
    if (bytes_[offset::kWrittenBytes] == kNeverWritten) bytes_[offset::kWrittenBytes] = 0;
}

bool MemoryFile::IsOverflowed(int fileNumber) const {
    const unsigned bits = fileNumber < 8 ? bytes_[offset::kOverflowBitsLow] : bytes_[offset::kOverflowBitsHigh];
    // Files 0 to 7 use the low byte and 8 and 9 the high one: file 9 is bit 1 there.
    return ((bits >> (fileNumber % 8)) & 1u) != 0;
}

// An overflowed file has all its slots read, whatever its written count; otherwise two bytes make
// one result.
int MemoryFile::ResultCount(bool overflowed) const { return overflowed ? kResultSlots : writtenBytes() >> 1; }

MeasurementWord MemoryFile::Result(int slot) const {
    // Slots count from 0 to 99, the last one in bytes 199 and 200.
    const auto at = offset::kResults + 2 * static_cast<std::size_t>(slot);
    return MeasurementWord::FromBytes(bytes_[at], bytes_[at + 1]);
}

std::uint16_t MemoryFile::WordAt(std::size_t at) const {
    return static_cast<std::uint16_t>((bytes_[at] << 8) | bytes_[at + 1]);
}

GaugeSettings MemoryFile::Settings() const {
    GaugeSettings s;
    const std::uint8_t gainCode = bytes_[offset::kGainCode];
    // A code past the table gives gain 0 instead of an outside read.
    s.gain = gainCode < kGainByCode.size() ? kGainByCode[gainCode] : 0;
    s.cutoffVoltage = static_cast<float>(bytes_[offset::kCutoffVoltage] * 0.01);

    float delay = static_cast<float>(WordAt(offset::kPrismDelay) * kPrismDelayUnit);
    // Any other scale byte leaves the delay alone: a word of 2048 is 25 µs, doubled 50, halved
    // 12.5.
    if (bytes_[offset::kDelayScale] == kDelayDoubled) delay *= 2.0f;
    if (bytes_[offset::kDelayScale] == kDelayHalved) delay *= 0.5f;
    s.prismDelay = delay;

    // The cast brings back the sign: 0xFFFF reads as -1, not 65535.
    s.soundVelocity = static_cast<std::int16_t>(WordAt(offset::kSoundVelocity));
    s.referenceThickness = static_cast<float>(WordAt(offset::kReferenceThickness) * 0.1);
    s.backlightSeconds = bytes_[offset::kBacklightTime] >> 2;
    s.resolutionHundredths = (bytes_[offset::kModeFlags] & 0x02u) != 0;
    s.digitalFilter = (bytes_[offset::kModeFlags] & 0x01u) != 0;
    return s;
}

std::optional<FirmwareRecord> MemoryFile::Firmware() const {
    if (bytes_[offset::kFirmwareName] == kNoFirmwareRecord) return std::nullopt;
    FirmwareRecord record;
    std::string nameBytes;
    for (std::size_t i = 0; i < kFirmwareNameLength; ++i) {
        const std::uint8_t byte = bytes_[offset::kFirmwareName + i];
        // A zero ends a short name; a four-character one has no terminator.
        if (byte == 0) break;
        // A damaged record may hold control bytes; a CR or LF would split the report line.
        nameBytes += byte < 0x20 ? '?' : static_cast<char>(byte);
    }
    record.name = text::DecodeCp1251(nameBytes);
    record.day = bytes_[offset::kFirmwareDay];
    record.month = bytes_[offset::kFirmwareMonth];
    record.year = 2000 + bytes_[offset::kFirmwareYear];
    record.checksum = WordAt(offset::kFirmwareChecksum);
    return record;
}

MemoryImage::MemoryImage(std::span<std::uint8_t> bytes) : bytes_(bytes) { assert(IsImageSize(bytes.size())); }

int MemoryImage::BlockIndex(int fileNumber, int firstFile, int lastFile) {
    // A one-file read holds just that block, so file 7 is at index 0; otherwise the file's number
    // is its index.
    return firstFile == lastFile ? 0 : fileNumber;
}

MemoryFile MemoryImage::Block(int blockIndex) const {
    const auto start = static_cast<std::size_t>(blockIndex) * kMemoryFileSize;
    assert(start + kMemoryFileSize <= bytes_.size());
    return MemoryFile(bytes_.subspan(start).first<kMemoryFileSize>());
}

}  // namespace ork::gauge
