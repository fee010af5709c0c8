/*
 * Builds memory images byte by byte and checks what a block decodes from them: the written count,
 * overflow bits, result words, settings and firmware record. ImageBuilder holds the bytes, and
 * Block(i) of its image works on them in place, so a write through the block shows in the builder.
 * Bytes a test leaves alone are zero, and gain code 0 means a gain of 10, which is why that figure
 * recurs in the expected settings.
 */
#include "gauge/memory_file.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/image_builder.h"

namespace ork::gauge {
namespace {

using testing::ImageBuilder;

// A result takes two bytes, so lastWritten is half of written, rounded down. The number of results
// is the same until the overflow bit makes all hundred slots count: 20 bytes with the bit set give
// 100 results, the last written being number 10. In a row that is not valid neither figure is
// checked.
struct CountCase {
    const char* name;
    std::uint8_t written;
    bool overflowBit;
    bool valid;
    int results;
    int lastWritten;
};

TEST(MemoryFile, WrittenCountValidityAndNumberOfResults) {
    const CountCase cases[] = {
        {"never written", 255, false, true, 0, 0},
        {"never written but overflowed", 255, true, true, 100, 0},
        {"empty", 0, false, true, 0, 0},
        {"odd count loses its low bit", 7, false, true, 3, 3},
        {"full", 200, false, true, 100, 100},
        {"overflowed", 20, true, true, 100, 10},
        {"just past full", 201, false, false, 0, 0},
        {"254", 254, false, false, 0, 0},
    };
    for (const CountCase& c : cases) {
        // A one-file read of file 5 tests bit 5 of byte 255 of block 0.
        ImageBuilder builder = ImageBuilder::OneFile();
        // 0xDF sets every bit but bit 5, so reading a neighbour's bit would make the file look
        // overflowed.
        builder.Written(0, c.written).Byte(0, offset::kOverflowBitsLow, c.overflowBit ? 0x20 : 0xDF);
        MemoryFile block = builder.image().Block(0);
        // Has to come before IsValid and the counts: 255 becomes 0 here and passes, whereas 201
        // and 254 stay as they are and are refused.
        block.NormaliseWrittenCount();
        SCOPED_TRACE(c.name);
        EXPECT_EQ(block.writtenBytes(), c.written == 255 ? 0 : c.written) << "normalised in the image itself";
        EXPECT_EQ(builder.bytes()[0], block.writtenBytes());
        EXPECT_EQ(block.IsValid(), c.valid);
        if (!c.valid) continue;
        const bool overflowed = block.IsOverflowed(5);
        EXPECT_EQ(overflowed, c.overflowBit);
        EXPECT_EQ(block.ResultCount(overflowed), c.results);
        EXPECT_EQ(block.LastWrittenNumber(), c.lastWritten);
    }
}

TEST(MemoryFile, OverflowBitIsChosenByTheFilesOwnNumber) {
    ImageBuilder builder = ImageBuilder::AllFiles();
    for (int b = 0; b < 9; ++b) builder.Byte(b, offset::kOverflowBitsHigh, 0x02);  // bit 1 everywhere but block 9
    // The argument picks the bit and the block supplies the bytes. Block 9 gets 0xFD, every bit
    // but bit 1, so file 9 is not overflowed in its own block, while block 8 asked about file 9
    // finds the bit set.
    builder.Byte(9, offset::kOverflowBitsHigh, 0xFD).Byte(9, offset::kOverflowBitsLow, 0xFF);
    const MemoryImage image = builder.image();
    EXPECT_FALSE(image.Block(9).IsOverflowed(9));
    EXPECT_TRUE(image.Block(8).IsOverflowed(9)) << "bit 1 of byte 245 is file 9's";
    EXPECT_TRUE(image.Block(9).IsOverflowed(8)) << "bit 0 of byte 245 is file 8's";
    EXPECT_TRUE(image.Block(9).IsOverflowed(0));
    EXPECT_TRUE(image.Block(9).IsOverflowed(7));
    EXPECT_FALSE(image.Block(0).IsOverflowed(0));
}

// Files 0..7 take their overflow bit from byte 255, files 8 and 9 from byte 245; a bit in
// the other byte says nothing about them.
TEST(MemoryFile, EachFilesOverflowBitLivesInItsOwnByte) {
    // 0xFC sets bits 2 to 7 of byte 245 and still marks neither file 8 (bit 0) nor file 9 (bit 1).
    const struct {
        std::uint8_t high, low;  // bytes 245 and 255
        int file;
        bool overflowed;
    } cases[] = {
        {0x01, 0x00, 8, true},  {0x00, 0x01, 8, false}, {0x02, 0x00, 9, true},  {0x00, 0x02, 9, false},
        {0x00, 0x01, 0, true},  {0x01, 0x00, 0, false}, {0x00, 0x02, 1, true},  {0x02, 0x00, 1, false},
        {0x00, 0x80, 7, true},  {0x80, 0x00, 7, false}, {0xFC, 0x00, 8, false}, {0xFC, 0x00, 9, false},
    };
    for (const auto& c : cases) {
        ImageBuilder builder = ImageBuilder::OneFile();
        builder.Byte(0, offset::kOverflowBitsHigh, c.high).Byte(0, offset::kOverflowBitsLow, c.low);
        EXPECT_EQ(builder.image().Block(0).IsOverflowed(c.file), c.overflowed)
            << "file " << c.file << ", bytes " << int(c.high) << "/" << int(c.low);
    }
}

TEST(MemoryFile, BlockIndexIsZeroForAOneFileRead) {
    // A one-file read holds a single block, at index 0 whatever the file's number; a read of files
    // 0 to 9 has file 7 at index 7.
    EXPECT_EQ(MemoryImage::BlockIndex(7, 7, 7), 0);
    EXPECT_EQ(MemoryImage::BlockIndex(7, 0, 9), 7);
}

// The checked builds (the sanitizers') keep the assertions: an image of a size no exchange
// gives stops there, instead of being read past its end.
TEST(MemoryFileDeathTest, AnImageOfAnotherSizeStopsAChecksBuild) {
#if defined(__SANITIZE_ADDRESS__) && defined(NDEBUG)
    FAIL() << "the sanitizer build leaves the assertions out";
#endif
#ifdef NDEBUG
    GTEST_SKIP() << "an optimised build without assertions";
#else
    std::vector<std::uint8_t> bytes(300);
    // The pattern is sought in what the dying process prints to stderr, so the failed assertion's
    // text has to contain IsImageSize; renaming it there breaks this test.
    EXPECT_DEATH(MemoryImage{bytes}, "IsImageSize");
#endif
}

TEST(MemoryFile, ResultWordsSplitIntoKindAndValue) {
    // The top two bits of the high byte are the kind, the remaining fourteen bits the value. For
    // 0x97 0x20 the bits 10 give a velocity and 0x1720 gives 5920; 0xFF 0xFF still carries 16383
    // although its kind is none.
    const struct {
        std::uint8_t high, low;
        ValueKind kind;
        std::uint16_t value;
    } cases[] = {
        {0x00, 0x7B, ValueKind::vkThicknessTenths, 123},
        {0x40, 0x2D, ValueKind::vkThicknessHundredths, 45},
        {0x97, 0x20, ValueKind::vkVelocity, 5920},
        {0xC0, 0x00, ValueKind::vkNone, 0},
        {0xFF, 0xFF, ValueKind::vkNone, 16383},
        {0x3F, 0xFF, ValueKind::vkThicknessTenths, 16383},
    };
    ImageBuilder builder = ImageBuilder::OneFile();
    // The slots used are 3, 19, 35 and so on to 83, so an index off by one reads an unset word,
    // not another case's.
    for (int slot = 0; slot < 6; ++slot) builder.Result(0, slot * 16 + 3, cases[slot].high, cases[slot].low);
    const MemoryFile block = builder.image().Block(0);
    for (int slot = 0; slot < 6; ++slot) {
        const MeasurementWord word = block.Result(slot * 16 + 3);
        EXPECT_EQ(word.kind, cases[slot].kind) << slot;
        EXPECT_EQ(word.value, cases[slot].value) << slot;
    }
    EXPECT_EQ(block.Result(99).value, 0) << "the last slot ends at byte 200";
}

TEST(MemoryFile, ZeroBlockDecodesToTheDefaults) {
    ImageBuilder builder = ImageBuilder::OneFile();
    MemoryFile block = builder.image().Block(0);
    block.NormaliseWrittenCount();
    EXPECT_TRUE(block.IsValid());
    EXPECT_FALSE(block.IsOverflowed(0));
    EXPECT_EQ(block.ResultCount(false), 0);

    const GaugeSettings s = block.Settings();
    EXPECT_EQ(s.gain, 10);
    EXPECT_EQ(s.cutoffVoltage, 0.0f);
    EXPECT_EQ(s.prismDelay, 0.0f);
    EXPECT_EQ(s.soundVelocity, 0);
    EXPECT_EQ(s.referenceThickness, 0.0f);
    EXPECT_EQ(s.backlightSeconds, 0);
    EXPECT_FALSE(s.resolutionHundredths);
    EXPECT_FALSE(s.digitalFilter);

    const auto firmware = block.Firmware();
    // A zero first byte is an empty name, not a missing record, which 0xFF marks; the year byte
    // counts from 2000. The assertion ends the test before an empty optional could be
    // dereferenced.
    ASSERT_TRUE(firmware.has_value());
    EXPECT_EQ(firmware->name, "");
    EXPECT_EQ(firmware->day, 0);
    EXPECT_EQ(firmware->month, 0);
    EXPECT_EQ(firmware->year, 2000);
    EXPECT_EQ(firmware->checksum, 0);
}

TEST(MemoryFile, SettingsDecoding) {
    const struct {
        const char* name;
        std::size_t at;
        std::vector<std::uint8_t> bytes;
        GaugeSettings expected;  // only the field the case sets differs from the zero block's
    } cases[] = {
        {"gain code 7", offset::kGainCode, {7}, {.gain = 424}},
        {"gain code 3", offset::kGainCode, {3}, {.gain = 72}},
        {"gain code 8 is unknown", offset::kGainCode, {8}, {.gain = 0}},
        {"cut-off", offset::kCutoffVoltage, {150}, {.gain = 10, .cutoffVoltage = 1.5f}},
        {"prism delay", offset::kPrismDelay, {0x10, 0x00}, {.gain = 10, .prismDelay = 50.0f}},
        {"prism delay doubled", offset::kDelayScale, {255, 0, 0, 0, 0, 0, 0, 0, 0, 0x10, 0x00},
         {.gain = 10, .prismDelay = 100.0f}},
        {"prism delay halved", offset::kDelayScale, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0x10, 0x00},
         {.gain = 10, .prismDelay = 25.0f}},
        {"delay scale 2 leaves it", offset::kDelayScale, {2, 0, 0, 0, 0, 0, 0, 0, 0, 0x10, 0x00},
         {.gain = 10, .prismDelay = 50.0f}},
        {"velocity is signed", offset::kSoundVelocity, {0x80, 0x00}, {.gain = 10, .soundVelocity = -32768}},
        {"velocity", offset::kSoundVelocity, {0x17, 0x20}, {.gain = 10, .soundVelocity = 5920}},
        {"reference thickness", offset::kReferenceThickness, {0x00, 0x32}, {.gain = 10, .referenceThickness = 5.0f}},
        {"backlight drops two bits", offset::kBacklightTime, {43}, {.gain = 10, .backlightSeconds = 10}},
        {"mode flags", offset::kModeFlags, {0xFF}, {.gain = 10, .resolutionHundredths = true, .digitalFilter = true}},
        {"resolution only", offset::kModeFlags, {0x02}, {.gain = 10, .resolutionHundredths = true}},
    };
    for (const auto& c : cases) {
        ImageBuilder builder = ImageBuilder::OneFile();
        // Bytes go in one after another from the case's offset. The delay cases use this to set
        // the scale and, nine bytes on, the two-byte delay: 0x10 0x00 is 4096, high byte first,
        // and 4096 × 25/2048 is 50 µs, which scale 255 doubles and scale 1 halves.
        for (std::size_t i = 0; i < c.bytes.size(); ++i) builder.Byte(0, c.at + i, c.bytes[i]);
        const GaugeSettings s = builder.image().Block(0).Settings();
        SCOPED_TRACE(c.name);
        EXPECT_EQ(s.gain, c.expected.gain);
        // EXPECT_EQ compares floats exactly. The expected values here, such as 1.5 and 50, have an
        // exact binary form; a new row with one that has none may fail on rounding.
        EXPECT_EQ(s.cutoffVoltage, c.expected.cutoffVoltage);
        EXPECT_EQ(s.prismDelay, c.expected.prismDelay);
        EXPECT_EQ(s.soundVelocity, c.expected.soundVelocity);
        EXPECT_EQ(s.referenceThickness, c.expected.referenceThickness);
        EXPECT_EQ(s.backlightSeconds, c.expected.backlightSeconds);
        EXPECT_EQ(s.resolutionHundredths, c.expected.resolutionHundredths);
        EXPECT_EQ(s.digitalFilter, c.expected.digitalFilter);
    }
}

// Every row of the block's decoding tables, each value as the gauge's documentation gives it.
TEST(MemoryFile, EveryRowOfTheSettingsTables) {
    const struct {
        std::uint8_t code;
        int gain;
    } gains[] = {{0, 10}, {1, 20}, {2, 41}, {3, 72}, {4, 134}, {5, 196}, {6, 287}, {7, 424}, {8, 0}, {255, 0}};
    for (const auto& row : gains) {
        ImageBuilder builder = ImageBuilder::OneFile();
        builder.Byte(0, offset::kGainCode, row.code);
        EXPECT_EQ(builder.image().Block(0).Settings().gain, row.gain) << "gain code " << int(row.code);
    }
    // A prism delay of 4096 steps of 25/2048 µs is 50 µs before the scale.
    const struct {
        std::uint8_t scale;
        float delay;
    } scales[] = {{255, 100.0f}, {1, 25.0f}, {0, 50.0f}, {2, 50.0f}, {254, 50.0f}, {128, 50.0f}};
    for (const auto& row : scales) {
        ImageBuilder builder = ImageBuilder::OneFile();
        builder.Byte(0, offset::kDelayScale, row.scale).Word(0, offset::kPrismDelay, 4096);
        EXPECT_EQ(builder.image().Block(0).Settings().prismDelay, row.delay) << "delay scale " << int(row.scale);
    }
    const struct {
        std::uint8_t flags;
        bool hundredths, filter;
    } modes[] = {{0x00, false, false}, {0x01, false, true}, {0x02, true, false}, {0x03, true, true}, {0xFC, false, false}};
    // Bit 1 gives hundredths and bit 0 the filter; 0xFC, with the other six bits set, turns on
    // neither.
    for (const auto& row : modes) {
        ImageBuilder builder = ImageBuilder::OneFile();
        builder.Byte(0, offset::kModeFlags, row.flags);
        const GaugeSettings s = builder.image().Block(0).Settings();
        EXPECT_EQ(s.resolutionHundredths, row.hundredths) << "mode flags " << int(row.flags);
        EXPECT_EQ(s.digitalFilter, row.filter) << "mode flags " << int(row.flags);
    }
    const struct {
        std::uint8_t byte;
        int seconds;
    } backlights[] = {{0, 0}, {3, 0}, {4, 1}, {7, 1}, {40, 10}, {255, 63}};
    // The byte is divided by four and the remainder dropped: 7 gives 1, and 255 gives 63, the
    // longest time it can hold.
    for (const auto& row : backlights) {
        ImageBuilder builder = ImageBuilder::OneFile();
        builder.Byte(0, offset::kBacklightTime, row.byte);
        EXPECT_EQ(builder.image().Block(0).Settings().backlightSeconds, row.seconds) << "backlight " << int(row.byte);
    }
    const struct {
        std::uint16_t word;
        int velocity;
    } velocities[] = {{0, 0}, {5920, 5920}, {32767, 32767}, {32768, -32768}, {65535, -1}};
    // The word is read as a signed sixteen-bit number, so from 32768 up it loses 65536: 65535
    // becomes -1.
    for (const auto& row : velocities) {
        ImageBuilder builder = ImageBuilder::OneFile();
        builder.Word(0, offset::kSoundVelocity, row.word);
        EXPECT_EQ(builder.image().Block(0).Settings().soundVelocity, row.velocity) << "velocity word " << row.word;
    }
}

TEST(MemoryFile, FirmwareRecord) {
    // The name is at most four bytes, cut at the first zero, so the 0x43 after it is dropped. 0xCA
    // comes back as the Cyrillic К, as in Windows-1251, and a first byte of 0xFF means no record,
    // whatever follows it.
    const struct {
        const char* name;
        std::vector<std::uint8_t> nameBytes;
        bool present;
        const char* text;
    } cases[] = {
        {"ends at the first zero", {0x41, 0x42, 0x00, 0x43}, true, "AB"},
        {"four characters", {0xCA, '5', '4', '2'}, true, "К542"},
        {"no record", {0xFF, 'A', 'B', 'C'}, false, ""},
        {"control bytes show as ?", {'A', '\r', '\n', 0x01}, true, "A???"},
    };
    for (const auto& c : cases) {
        ImageBuilder builder = ImageBuilder::OneFile();
        for (std::size_t i = 0; i < 4; ++i) builder.Byte(0, offset::kFirmwareName + i, c.nameBytes[i]);
        // Date and checksum are written for the absent record too, so its absence follows from the
        // name's first byte alone. 0xB7E3 has its top bit set and would show up a checksum read as
        // signed.
        builder.Byte(0, offset::kFirmwareDay, 14).Byte(0, offset::kFirmwareMonth, 6).Byte(0, offset::kFirmwareYear, 19);
        builder.Word(0, offset::kFirmwareChecksum, 0xB7E3);
        const auto firmware = builder.image().Block(0).Firmware();
        SCOPED_TRACE(c.name);
        ASSERT_EQ(firmware.has_value(), c.present);
        if (!c.present) continue;
        EXPECT_EQ(firmware->name, c.text);
        EXPECT_EQ(firmware->day, 14);
        EXPECT_EQ(firmware->month, 6);
        EXPECT_EQ(firmware->year, 2019);
        EXPECT_EQ(firmware->checksum, 0xB7E3);
    }
}

}  // namespace
}  // namespace ork::gauge
