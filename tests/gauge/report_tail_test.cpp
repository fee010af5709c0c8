// The tail of the report (settings, firmware, date and time, total) and what a second read
// leaves of the first one's ledger.
#include <gtest/gtest.h>

#include "gauge/read_out_report.h"
#include "gauge/utf8.h"
#include "tests/gauge/read_out_fixture.h"

namespace ork::gauge {
namespace {

using testing::ImageBuilder;
using Lines = std::vector<std::string>;

// With the field empty the clock is used, and the text comes back in effects.dateTimeField for the
// caller to put in the field. That text begins with a space, so the second read prints two spaces
// after the colon. The later clock of the second read must not show.
TEST(ReportTail, DateAndTimeFromTheClockThenFromTheField) {
    ImageBuilder builder = ImageBuilder::OneFile();
    ReportLedger ledger;
    HeaderTexts header;  // the date-and-time field is empty
    const ReadOutRun first = RunReadOut(builder, 0, 0, ledger, header, kMarch5th);
    EXPECT_EQ(first.lines[first.lines.size() - 2], "Дата и время: 05.03.2012, 09:07:05");
    ASSERT_TRUE(first.effects.dateTimeField.has_value());
    EXPECT_EQ(*first.effects.dateTimeField, " 05.03.2012, 09:07:05");

    header.dateTime = *first.effects.dateTimeField;
    const ReadOutRun second = RunReadOut(builder, 0, 0, ledger, header, LocalTime{2013, 11, 20, 18, 45, 30});
    EXPECT_EQ(second.lines[second.lines.size() - 2], "Дата и время:  05.03.2012, 09:07:05");
    EXPECT_FALSE(second.effects.dateTimeField.has_value());
}

// The cut is made by characters, not bytes: the label takes 14 and 65 of the typed 70 remain, 79
// in all. Each Ж is two bytes in UTF-8, so a cut by bytes would end elsewhere and could split a
// letter.
TEST(ReportTail, LongDateFieldIsShortenedInTheLineOnly) {
    const std::string typed = std::string(60, 'x') + "ЖЖЖЖЖЖЖЖЖЖ";  // 70 characters, 80 bytes
    ImageBuilder builder = ImageBuilder::OneFile();
    ReportLedger ledger;
    const ReadOutRun out = RunReadOut(builder, 0, 0, ledger, {.dateTime = typed});
    const std::string& line = out.lines[out.lines.size() - 2];
    EXPECT_EQ(line, "Дата и время: " + std::string(60, 'x') + "ЖЖЖЖЖ");
    EXPECT_EQ(text::CharCount(line), 79u);
    EXPECT_FALSE(out.effects.dateTimeField.has_value()) << "the field keeps what the operator typed";
}

// The checksum is printed in hexadecimal without a prefix. A block with no firmware data must set
// the ledger's value back to 0, or the 0x1A2B of the first read would pass for the second's.
TEST(ReportTail, FirmwareChecksumFollowsTheLastRead) {
    ImageBuilder shown = ImageBuilder::OneFile();
    shown.Word(0, offset::kFirmwareChecksum, 0x1A2B);
    ReportLedger ledger;
    const ReadOutRun first = RunReadOut(shown, 0, 0, ledger);
    EXPECT_EQ(first.lines[first.lines.size() - 4], " Контрольная сумма: 1A2B");
    EXPECT_EQ(ledger.firmwareChecksum, 0x1A2B);

    ImageBuilder none = ImageBuilder::OneFile();
    none.NoFirmware(0);
    const ReadOutRun second = RunReadOut(none, 0, 0, ledger);
    EXPECT_EQ(ledger.firmwareChecksum, 0);
    // Without firmware its whole section goes, title included: the 9 settings lines are followed
    // by one blank, the date and the total, which puts the settings title twelfth from the end.
    EXPECT_EQ(second.lines[second.lines.size() - 12], " Текущие значения настроек прибора: ");
    EXPECT_EQ(second.lines[second.lines.size() - 3], " ");
    EXPECT_EQ(second.ledgerProblem, "");
}

// Raw units differ by field: 150 is 1.50 V, 25 is 2.5 mm, and the sound velocity is a signed word.
// The gain is not the stored byte, since code 7 prints as 424. Both mode bits are set at once, so
// this test does not tell which one is the resolution and which the filter.
TEST(ReportTail, SettingsLinesOfADemoLikeBlock) {
    ImageBuilder builder = ImageBuilder::OneFile();
    builder.Byte(0, offset::kCutoffVoltage, 150)
        .Word(0, offset::kPrismDelay, 1313)
        .Byte(0, offset::kDelayScale, 255)
        .Word(0, offset::kSoundVelocity, 0xFF9C)  // -100
        .Word(0, offset::kReferenceThickness, 25)
        .Byte(0, offset::kBacklightTime, 43)
        .Byte(0, offset::kModeFlags, 0x03)
        .Byte(0, offset::kGainCode, 7);
    // 0xCA is the letter К in Windows-1251; the report gives it in UTF-8, and the zero bytes after
    // it add nothing to the name.
    builder.Byte(0, offset::kFirmwareName, 0xCA).Byte(0, offset::kFirmwareName + 1, '5');
    // The year is stored as an offset from 2000, and day and month are padded to two digits.
    builder.Byte(0, offset::kFirmwareDay, 4).Byte(0, offset::kFirmwareMonth, 11).Byte(0, offset::kFirmwareYear, 19);
    ReportLedger ledger;
    const ReadOutRun out = RunReadOut(builder, 3, 3, ledger);
    // The last 17 lines without the final three: the blank, the date and the total.
    EXPECT_EQ(Slice(out.lines, static_cast<int>(out.lines.size()) - 17, 14),
              (Lines{" Текущие значения настроек прибора: ", "     1. Коэффициент усиления:        424",
                     "     2. Напряжение отсечки:             1.50 В", "     3. Задержка в призме:              32.056 мкс",
                     "     4. Скорость ультразвука:          -100 м/с", "     5. Опорное значение толщины:   2.5 мм",
                     "     6. Время включения подсветки:  10 с", "     7. Дискретность измерения:      0.01 мм",
                     "     8. Цифровой фильтр включен", " ", " Данные о микропрограмме прибора: ", " Имя файла:  К5",
                     " Дата создания: 04.11.2019 ", " Контрольная сумма: 0"}));
}

// Reading the same image twice must leave an equal ledger; counts added to those of the first read
// would come out doubled.
TEST(ReportTail, SecondReadOfAllFilesStartsTheCountsAfresh) {
    ImageBuilder builder = ImageBuilder::AllFiles();
    for (int f = 0; f < 10; ++f) builder.Results(f, ValueKind::vkThicknessHundredths, {100, 200});
    builder.Byte(0, offset::kOverflowBitsLow, 0x01);  // file 0 overflowed: four preface lines
    ReportLedger ledger;
    RunReadOut(builder, 0, 9, ledger);
    const ReportLedger afterFirst = ledger;
    const ReadOutRun second = RunReadOut(builder, 0, 9, ledger);
    EXPECT_EQ(ledger, afterFirst);
    EXPECT_EQ(ledger.prefaceLines[0], 4);
    for (int f = 1; f < 10; ++f) EXPECT_EQ(ledger.prefaceLines[static_cast<std::size_t>(f)], 3) << f;
    EXPECT_EQ(second.ledgerProblem, "");
}

// The header is written with the first file asked for and the tail with the last, so skipping
// either block loses that part as well, while a skipped middle file loses only its own section.
TEST(ReportTail, InvalidBlocksAreSkippedWithoutAWord) {
    // Files 0..9 with data, then one block made invalid per case.
    const struct {
        const char* name;
        int invalidFile;
        bool headerWritten;
        bool tailWritten;
    } cases[] = {
        {"first file", 0, false, true},
        {"a middle file", 4, true, true},
        {"last file", 9, true, false},
    };
    for (const auto& c : cases) {
        ImageBuilder builder = ImageBuilder::AllFiles();
        for (int f = 0; f < 10; ++f) builder.Results(f, ValueKind::vkVelocity, {5920});
        // 201 is neither a whole number of two-byte results nor within the 200 bytes that a
        // hundred of them take.
        builder.Written(c.invalidFile, 201);
        ReportLedger ledger;
        // Values left as if by an earlier read. No read gives 9 preface lines, so finding 9
        // afterwards shows that the skipped file's entry was not touched.
        ledger.totalLines = 1234;
        ledger.firmwareChecksum = 0x55;
        ledger.prefaceLines[static_cast<std::size_t>(c.invalidFile)] = 9;
        const ReadOutRun out = RunReadOut(builder, 0, 9, ledger);
        SCOPED_TRACE(c.name);
        EXPECT_EQ(out.effects.headerWritten, c.headerWritten);
        EXPECT_EQ(out.effects.tailWritten, c.tailWritten);
        EXPECT_EQ(ledger.prefaceLines[static_cast<std::size_t>(c.invalidFile)], 9) << "a skipped file's ledger stays";
        EXPECT_EQ(out.ledgerProblem, "");
        // With no header written the status lines stay on top, and file 1 follows them directly.
        // The 2560 bytes are ten blocks of 256.
        if (!c.headerWritten) {
            EXPECT_EQ(Slice(out.lines, 0, 3), (Lines{"Пожалуйста, подождите...", "   Считано через порт : 2560",
                                                    " Номер файла памяти : 1"}));
            EXPECT_EQ(ledger.headerLines, 0);
        }
        // The total and the checksum are set together with the tail, so without it the ledger
        // still holds the earlier read's values.
        if (!c.tailWritten) {
            EXPECT_EQ(out.lines.back(), " ") << "the last section's closing blank ends the view";
            EXPECT_EQ(ledger.totalLines, 1234);
            EXPECT_EQ(ledger.firmwareChecksum, 0x55);
        }
    }
}

}  // namespace
}  // namespace ork::gauge
