// The gauge's memory: ten files of 256 bytes each. Every two-byte field is stored high byte
// first. The views here decode one block; none of them can fail on any byte values.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace ork::gauge {

inline constexpr std::size_t kMemoryFileSize = 256;
inline constexpr int kMemoryFileCount = 10;
inline constexpr std::size_t kAllFilesSize = kMemoryFileSize * kMemoryFileCount;
inline constexpr int kResultSlots = 100;
inline constexpr std::uint8_t kMaxWrittenBytes = 200;  // 2 bytes per result
inline constexpr std::uint8_t kNeverWritten = 255;  // a written count never set
inline constexpr std::uint8_t kNoFirmwareRecord = 255;  // in the first byte of the firmware name

// Offsets of the fields of one block.
namespace offset {
inline constexpr std::size_t kWrittenBytes = 0;
inline constexpr std::size_t kResults = 1;
inline constexpr std::size_t kFirmwareName = 224;
inline constexpr std::size_t kFirmwareDay = 228;
inline constexpr std::size_t kFirmwareMonth = 229;
inline constexpr std::size_t kFirmwareYear = 230;
inline constexpr std::size_t kFirmwareChecksum = 231;
inline constexpr std::size_t kCutoffVoltage = 242;
inline constexpr std::size_t kDelayScale = 243;
inline constexpr std::size_t kOverflowBitsHigh = 245;
inline constexpr std::size_t kModeFlags = 246;
inline constexpr std::size_t kBacklightTime = 247;
inline constexpr std::size_t kReferenceThickness = 248;
inline constexpr std::size_t kSoundVelocity = 250;
inline constexpr std::size_t kPrismDelay = 252;
inline constexpr std::size_t kGainCode = 254;
inline constexpr std::size_t kOverflowBitsLow = 255;
}  // namespace offset

enum class ValueKind : std::uint8_t {
    vkThicknessTenths = 0,      // thickness in 0.1 mm
    vkThicknessHundredths = 1,  // thickness in 0.01 mm
    vkVelocity = 2,             // ultrasound velocity in m/s
    vkNone = 3,                 // holds nothing; counts in no statistic
};

// One stored result: the kind in bits 15..14, the value in bits 13..0.
struct MeasurementWord {
    ValueKind kind;
    std::uint16_t value;  // 0..16383

    static MeasurementWord FromBytes(std::uint8_t high, std::uint8_t low);
};

struct GaugeSettings {
    int gain = 0;
    float cutoffVoltage = 0;       // V
    float prismDelay = 0;          // µs, after the delay scale
    int soundVelocity = 0;         // m/s, signed
    float referenceThickness = 0;  // mm
    int backlightSeconds = 0;
    bool resolutionHundredths = false;  // 0.01 mm when set, 0.1 mm otherwise
    bool digitalFilter = false;
};

struct FirmwareRecord {
    std::string name;  // UTF-8, up to four characters
    int day = 0;
    int month = 0;
    int year = 2000;
    std::uint16_t checksum = 0;
};

// A view of one 256-byte block. It may write one thing: the never-written count 255 is
// replaced by 0 in the block itself when it is normalised.
class MemoryFile {
public:
    explicit MemoryFile(std::span<std::uint8_t, kMemoryFileSize> bytes) : bytes_(bytes) {}

    void NormaliseWrittenCount();
    std::uint8_t writtenBytes() const { return bytes_[offset::kWrittenBytes]; }
    bool IsValid() const { return writtenBytes() <= kMaxWrittenBytes; }

    // The overflow bit is chosen by the file's own number, whatever block the view is on.
    bool IsOverflowed(int fileNumber) const;
    int ResultCount(bool overflowed) const;
    int LastWrittenNumber() const { return writtenBytes() >> 1; }
    MeasurementWord Result(int slot) const;

    GaugeSettings Settings() const;
    std::optional<FirmwareRecord> Firmware() const;

private:
    std::uint16_t WordAt(std::size_t at) const;

    std::span<std::uint8_t, kMemoryFileSize> bytes_;
};

// The bytes of one exchange: one block (256 bytes) or all ten in file order (2560 bytes).
class MemoryImage {
public:
    static bool IsImageSize(std::size_t size) { return size == kMemoryFileSize || size == kAllFilesSize; }

    // `bytes` must have one of the two image sizes.
    explicit MemoryImage(std::span<std::uint8_t> bytes);

    bool HoldsAllFiles() const { return bytes_.size() == kAllFilesSize; }

    // The block of `fileNumber` in a read of firstFile..lastFile: at 0 for a one-file read.
    static int BlockIndex(int fileNumber, int firstFile, int lastFile);
    MemoryFile Block(int blockIndex) const;

private:
    std::span<std::uint8_t> bytes_;
};

}  // namespace ork::gauge
