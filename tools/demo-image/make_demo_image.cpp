// Writes the demo memory image: the ten memory files of a gauge that has been used for a
// while, so that the demo gauge, `make demo` and the tests have something worth showing.
//
//   ork-make-demo-image OUTPUT
//
// The image is composed here, never edited by hand; tools/demo-image/demo.img is this
// program's output and a test checks that the two agree.
#include <array>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <vector>

#include "gauge/memory_file.h"

namespace {

using ork::gauge::kAllFilesSize;
using ork::gauge::kMemoryFileSize;
namespace offset = ork::gauge::offset;

using Block = std::array<std::uint8_t, kMemoryFileSize>;

enum Kind : std::uint8_t { kTenths = 0, kHundredths = 1, kVelocity = 2 };

constexpr int kOverflowedFile = 5;

// A fixed pseudo-random sequence, so that the image is the same on every run.
class Scatter {
public:
    int Around(int centre, int spread) {
        state_ = state_ * 1103515245u + 12345u;
        return centre - spread + static_cast<int>((state_ >> 16) % static_cast<std::uint32_t>(2 * spread + 1));
    }

private:
    std::uint32_t state_ = 2012;
};

void PutWord(Block& block, std::size_t at, unsigned word) {
    block[at] = static_cast<std::uint8_t>(word >> 8);
    block[at + 1] = static_cast<std::uint8_t>(word & 0xFF);
}

void PutResult(Block& block, int slot, Kind kind, int value) {
    PutWord(block, offset::kResults + 2 * static_cast<std::size_t>(slot),
            (static_cast<unsigned>(kind) << 14) | static_cast<unsigned>(value));
}

// What every block carries alike: the gauge's settings, its firmware record and the
// overflow bits of all files. Memory the gauge never wrote reads 0xFF.
Block DeviceBlock() {
    Block block;
    block.fill(0xFF);
    const std::array<std::uint8_t, 4> name = {0xCA, '5', '4', '2'};  // "К542" in Windows-1251
    for (std::size_t i = 0; i < name.size(); ++i) block[offset::kFirmwareName + i] = name[i];
    block[offset::kFirmwareDay] = 14;
    block[offset::kFirmwareMonth] = 6;
    block[offset::kFirmwareYear] = 19;
    PutWord(block, offset::kFirmwareChecksum, 0xB7E3);
    block[offset::kCutoffVoltage] = 150;  // 1.50 V
    block[offset::kDelayScale] = 0;
    block[offset::kOverflowBitsHigh] = 0;
    block[offset::kModeFlags] = 0x03;          // filter on, 0.01 mm
    block[offset::kBacklightTime] = 40;        // 10 s
    PutWord(block, offset::kReferenceThickness, 50);  // 5.0 mm
    PutWord(block, offset::kSoundVelocity, 5920);
    PutWord(block, offset::kPrismDelay, 1313);  // 16.028 µs
    block[offset::kGainCode] = 4;               // 134
    block[offset::kOverflowBitsLow] = 1u << kOverflowedFile;
    return block;
}

void SetWrittenResults(Block& block, int count) { block[offset::kWrittenBytes] = static_cast<std::uint8_t>(2 * count); }

void FillResults(Block& block, Scatter& scatter, int count, Kind kind, int centre, int spread, int firstSlot = 0) {
    for (int i = 0; i < count; ++i) PutResult(block, firstSlot + i, kind, scatter.Around(centre, spread));
}

std::vector<std::uint8_t> DemoImage() {
    Scatter scatter;
    std::array<Block, 10> files;
    files.fill(DeviceBlock());

    // 0: a pipe wall measured in tenths of a millimetre.
    FillResults(files[0], scatter, 12, kTenths, 80, 3);
    SetWrittenResults(files[0], 12);
    // 1: a plate measured in hundredths.
    FillResults(files[1], scatter, 20, kHundredths, 1245, 15);
    SetWrittenResults(files[1], 20);
    // 2: the velocity of sound in a few samples.
    FillResults(files[2], scatter, 6, kVelocity, 5920, 20);
    SetWrittenResults(files[2], 6);
    // 3: thicknesses with the velocity they were taken at.
    FillResults(files[3], scatter, 8, kHundredths, 640, 12);
    FillResults(files[3], scatter, 2, kVelocity, 5930, 10, 8);
    SetWrittenResults(files[3], 10);
    // 4: never written.
    files[4][offset::kWrittenBytes] = ork::gauge::kNeverWritten;
    // 5: overflowed: the gauge went round its 100 slots and last wrote the 23rd.
    FillResults(files[5], scatter, 100, kTenths, 102, 6);
    SetWrittenResults(files[5], 23);
    // 6: erased.
    files[6][offset::kWrittenBytes] = 0;
    // 7: one thickness in each resolution and one velocity.
    PutResult(files[7], 0, kTenths, 123);
    PutResult(files[7], 1, kHundredths, 45);
    PutResult(files[7], 2, kVelocity, 5920);
    SetWrittenResults(files[7], 3);
    // 8: a full file: a corrosion map of a tank floor.
    FillResults(files[8], scatter, 100, kHundredths, 485, 35);
    SetWrittenResults(files[8], 100);
    // 9: a short series in tenths.
    FillResults(files[9], scatter, 15, kTenths, 251, 4);
    SetWrittenResults(files[9], 15);

    std::vector<std::uint8_t> image;
    image.reserve(kAllFilesSize);
    for (const Block& block : files) image.insert(image.end(), block.begin(), block.end());
    return image;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: ork-make-demo-image OUTPUT\n";
        return 2;
    }
    const std::vector<std::uint8_t> image = DemoImage();
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
    out.close();
    if (!out) {
        std::cerr << "ork-make-demo-image: cannot write " << argv[1] << '\n';
        return 1;
    }
    return 0;
}
