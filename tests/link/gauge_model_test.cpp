/*
 * Feeds command bytes to a GaugeModel holding the demo image and compares its answers with slices
 * of that same image. A model built with true needs a zero byte before the command; one built with
 * false takes the command alone. Block n starts at n * kMemoryFileSize, which is how the expected
 * bytes are located.
 */
#include "link/gauge_model.h"

#include <gtest/gtest.h>

#include "link/demo_image.h"

namespace ork::link {
namespace {

using gauge::kMemoryFileSize;

// Joins the answers to all the bytes in order, so an empty result means that none of them drew a
// reply.
std::vector<std::uint8_t> Send(GaugeModel& gauge, std::vector<std::uint8_t> bytes) {
    std::vector<std::uint8_t> answer;
    for (const std::uint8_t byte : bytes) {
        const auto part = gauge.Receive(byte);
        answer.insert(answer.end(), part.begin(), part.end());
    }
    return answer;
}

TEST(GaugeModel, AnswersWithTheFilesAsked) {
    const auto memory = DemoMemoryImage();
    GaugeModel gauge(memory, true);
    EXPECT_TRUE(Send(gauge, {0x03}).empty()) << "a v4.2 gauge waits for the leading zero";
    // The unanswered 0x03 above must not spoil this command.
    const auto one = Send(gauge, {0x00, 0x03});
    ASSERT_EQ(one.size(), kMemoryFileSize);
    EXPECT_TRUE(std::equal(one.begin(), one.end(), memory.begin() + 3 * kMemoryFileSize));
    EXPECT_EQ(Send(gauge, {0x00, 0x0F}), std::vector<std::uint8_t>(memory.begin(), memory.end()));
    EXPECT_TRUE(Send(gauge, {0x00, 0x0C}).empty()) << "no file 12";

    GaugeModel old(memory, false);
    EXPECT_EQ(Send(old, {0x03}).size(), kMemoryFileSize);
}

TEST(GaugeModel, EraseAnswersFirstThenForgets) {
    const auto memory = DemoMemoryImage();
    GaugeModel gauge(memory, false);
    const auto answer = Send(gauge, {0xA5});
    EXPECT_TRUE(std::equal(answer.begin(), answer.end(), memory.begin() + 5 * kMemoryFileSize));

    // Reading everything back shows what the erase changed.
    const auto after = Send(gauge, {0x0F});
    EXPECT_EQ(after[5 * kMemoryFileSize], gauge::kNeverWritten);
    // File 5's bit is 1 << 5 = 0x20, and it must be clear in each block, not just in block 5.
    for (int b = 0; b < gauge::kMemoryFileCount; ++b) {
        EXPECT_EQ(after[static_cast<std::size_t>(b) * kMemoryFileSize + gauge::offset::kOverflowBitsLow] & 0x20, 0)
            << "file 5's overflow bit is gone from block " << b;
    }
    EXPECT_EQ(after[4 * kMemoryFileSize], memory[4 * kMemoryFileSize]) << "other files stay";
    EXPECT_EQ(after[9 * kMemoryFileSize], memory[9 * kMemoryFileSize]);
}

}  // namespace
}  // namespace ork::link
