/*
 * Checks the report text of a read-out together with the ledger that describes it. Gauge memory is
 * built with ImageBuilder, RunReadOut turns it into lines, and the tests compare those lines with
 * literal text and the ledger's counts with the lines. Indices into the lines follow the report's
 * order: the header (4 lines when no optional field is filled), then for a file with data its
 * preface (3 lines, 4 when overflowed), its results and statistics, and after the last file the
 * tail. A new line in an early section therefore shifts the indices used for the later ones.
 */
#include <gtest/gtest.h>

#include "gauge/measurement_text.h"
#include "gauge/read_out_report.h"
#include "tests/gauge/read_out_fixture.h"

namespace ork::gauge {
namespace {

using testing::ImageBuilder;
using Lines = std::vector<std::string>;

// Written counts bytes, two per result, so 6 means three results. The top two bits of a word are
// its kind and the other fourteen its value: 0x007B is kind 0, 123 tenths, 12.3 mm; 0x402D is kind
// 1, 45 hundredths, 0.45 mm; 0x9720 is kind 2, 0x1720, 5920 m/s. The image has a single block, at
// index 0, though the file asked for is 7.
TEST(ReadOutReport, OneFileReadOfFileSeven) {
    ImageBuilder builder = ImageBuilder::OneFile();
    builder.Written(0, 6).Result(0, 0, 0x00, 0x7B).Result(0, 1, 0x40, 0x2D).Result(0, 2, 0x97, 0x20);
    ReportLedger ledger;
    const ReadOutRun out = RunReadOut(builder, 7, 7, ledger, {.dateTime = "12.12.2026 10:00"});

    // The two status lines that RunReadOut puts in the view first are absent, because the written
    // header takes their place. The thickness mean joins both resolutions: (1230 + 45) / 2 = 637.5
    // hundredths, printed as 6.375 mm. The total at the end counts its own line too.
    const Lines expected = {
        kRule,
        " ",
        " Прибор:  ОРВЕН-К5",
        " ",
        " Номер файла памяти : 7",
        " Количество сохранённых результатов измерений: 3",
        " Признак переполнения файла:  нет",
        "       1)   12.3 мм",
        "       2)   0.45 мм",
        "       3)   5920 м/с",
        " ",
        " Среднее значение толщины:          6.375 мм",
        " Минимальное значение толщины:   0.45 мм",
        " Максимальное значение толщины:  12.30 мм",
        " ",
        " Среднее значение скорости:          5920 м/с",
        " Минимальное значение скорости:   5920 м/с",
        " Максимальное значение скорости:  5920 м/с",
        kRule,
        " ",
        " Текущие значения настроек прибора: ",
        "     1. Коэффициент усиления:        10",
        "     2. Напряжение отсечки:             0.00 В",
        "     3. Задержка в призме:              0.000 мкс",
        "     4. Скорость ультразвука:          0 м/с",
        "     5. Опорное значение толщины:   0.0 мм",
        "     6. Время включения подсветки:  0 с",
        "     7. Дискретность измерения:      0.1 мм",
        "     8. Цифровой фильтр выключен",
        " ",
        " Данные о микропрограмме прибора: ",
        " Имя файла:  ",
        " Дата создания: 00.00.2000 ",
        " Контрольная сумма: 0",
        " ",
        "Дата и время: 12.12.2026 10:00",
        "Всего строк 37",
    };
    EXPECT_EQ(out.lines, expected);
    EXPECT_EQ(out.ledgerProblem, "");
    EXPECT_TRUE(out.effects.headerWritten);
    EXPECT_TRUE(out.effects.tailWritten);
    EXPECT_FALSE(out.effects.dateTimeField.has_value());

    // The ledger is indexed by file number, 7, and not by the block's place in the image. Its 13
    // result lines are 3 results, 4 lines for thickness and 4 for velocity (a blank and three
    // figures each), the rule and the closing blank.
    EXPECT_EQ(ledger.firstFile, 7);
    EXPECT_EQ(ledger.lastFile, 7);
    EXPECT_EQ(ledger.headerLines, 4);
    EXPECT_EQ(ledger.prefaceLines[7], 3);
    EXPECT_EQ(ledger.resultLines[7], 13);
    EXPECT_EQ(ledger.thicknessCount[7], 2);
    EXPECT_EQ(ledger.velocityCount[7], 1);
    EXPECT_EQ(ledger.totalLines, 37);
    EXPECT_EQ(ledger.firmwareChecksum, 0);
}

// Once a file has overflowed, Written no longer tells how many results there are: all hundred
// slots are listed, and 20 bytes only place the last written value at number 10. The overflow bit
// goes by the file number, so file 2 needs 0x04 although its data lies in block 0.
TEST(ReadOutReport, OverflowedFileListsAllHundredSlots) {
    ImageBuilder builder = ImageBuilder::OneFile();
    builder.Written(0, 20).Byte(0, offset::kOverflowBitsLow, 0x04);
    for (int slot = 0; slot < 100; ++slot) builder.Result(0, slot, 0x00, static_cast<std::uint8_t>(slot + 1));
    ReportLedger ledger;
    const ReadOutRun out = RunReadOut(builder, 2, 2, ledger);

    EXPECT_EQ(Slice(out.lines, 5, 3), (Lines{" Количество сохранённых результатов измерений: 100",
                                            " Признак переполнения файла: есть",
                                            " Последнее записанное значение: № 10"}));
    EXPECT_EQ(out.lines[8], "       1)   0.1 мм");
    EXPECT_EQ(out.lines[16], "       9)   0.9 мм");
    EXPECT_EQ(out.lines[17], "      10)   1.0 мм");
    EXPECT_EQ(out.lines[107], "      100)   10.0 мм");
    EXPECT_EQ(ledger.prefaceLines[2], 4);
    // A hundred results, a blank with three thickness figures, then the rule and the closing
    // blank.
    EXPECT_EQ(ledger.resultLines[2], 100 + 4 + 2);
    EXPECT_EQ(out.ledgerProblem, "");
}

// A written count of 255 marks a file with no data, not 255 bytes of results.
TEST(ReadOutReport, FileWithoutDataTakesFourLines) {
    ImageBuilder builder = ImageBuilder::OneFile();
    builder.Written(0, 255);
    ReportLedger ledger;
    ledger.thicknessCount[4] = 17;  // from an earlier read; a file without data keeps it
    const ReadOutRun out = RunReadOut(builder, 4, 4, ledger);

    EXPECT_EQ(Slice(out.lines, 4, 5), (Lines{" Номер файла памяти : 4", " Выбранный файл памяти не содержит данных.",
                                            kRule, " ", " Текущие значения настроек прибора: "}));
    // Four lines are printed, but the ledger records 3 preface lines and 0 result lines, so the
    // length of such a file is not the sum of the two counts.
    EXPECT_EQ(ledger.prefaceLines[4], 3);
    EXPECT_EQ(ledger.resultLines[4], 0);
    EXPECT_EQ(ledger.thicknessCount[4], 17);
    EXPECT_EQ(out.ledgerProblem, "");
}

// An empty field leaves out its whole line, and each note adds one, so the header grows from 4
// lines. Break characters are replaced one for one: "\r\n" becomes two spaces and "\n" one. If a
// break got through, one entry would show as two lines and the ledger's count would no longer fit.
TEST(ReadOutReport, HeaderLinesFollowTheFilledFields) {
    const struct {
        const char* name;
        HeaderTexts header;
        Lines headerLines;
        std::vector<std::string> gaugeNotes{};
    } cases[] = {
        {"all empty", {.dateTime = "x"}, {kRule, " ", " Прибор:  ОРВЕН-К5", " "}},
        {"description and device number",
         {.description = "Трубопровод Т-3", .deviceNumber = "12", .dateTime = "x"},
         {"Трубопровод Т-3", kRule, " ", " Прибор:  ОРВЕН-К5 № 12", " "}},
        {"all three",
         {.description = "Бак", .operatorName = "Иванов И.И.", .deviceNumber = "0042", .dateTime = "x"},
         {"Бак", " Оператор: Иванов И.И.", kRule, " ", " Прибор:  ОРВЕН-К5 № 0042", " "}},
        {"operator only",
         {.operatorName = "Петров", .dateTime = "x"},
         {" Оператор: Петров", kRule, " ", " Прибор:  ОРВЕН-К5", " "}},
        {"a line break stays within its line",
         {.description = "две\r\nстроки", .operatorName = "a\nb", .dateTime = "x"},
         {"две  строки", " Оператор: a b", kRule, " ", " Прибор:  ОРВЕН-К5", " "}},
        {"what was not true of the gauge, under its line",
         {.deviceNumber = "1024", .dateTime = "x"},
         {kRule, " ", " Прибор:  ОРВЕН-К5 № 1024", " Внимание: поверка истекла 01.06.2026", " Внимание: a b", " "},
         {"поверка истекла 01.06.2026", "a\nb"}},
    };
    for (const auto& c : cases) {
        ImageBuilder builder = ImageBuilder::OneFile();
        ReportLedger ledger;
        const ReadOutRun out = RunReadOut(builder, 0, 0, ledger, c.header, kMarch5th, nullptr, c.gaugeNotes);
        SCOPED_TRACE(c.name);
        const int count = static_cast<int>(c.headerLines.size());
        EXPECT_EQ(ledger.headerLines, count);
        EXPECT_EQ(Slice(out.lines, 0, count), c.headerLines);
        // The first file's line must follow at once, which proves that the header has no line
        // beyond those counted.
        EXPECT_EQ(out.lines[static_cast<std::size_t>(count)], " Номер файла памяти : 0");
        EXPECT_EQ(out.ledgerProblem, "");
    }
}

// The statistics lines of a file, from the blank before them to the closing blank.
Lines StatisticsOf(ImageBuilder& builder) {
    ReportLedger ledger;
    const ReadOutRun out = RunReadOut(builder, 0, 0, ledger);
    // The result count skips the measurements themselves. resultLines covers them and the
    // statistics, so the difference is the statistics with the rule and closing blank: 6 lines for
    // one quantity, 2 when nothing was counted.
    const int first = ledger.headerLines + ledger.prefaceLines[0] + builder.image().Block(0).ResultCount(false);
    const int last = ledger.headerLines + ledger.prefaceLines[0] + ledger.resultLines[0];
    return Slice(out.lines, first, last - first);
}

// Velocity means are whole numbers: 5920.5 goes to 5920 and 5921.5 to 5922. Thickness is summed in
// hundredths, so 4000 and 5000 tenths make 90000, more than sixteen bits hold, and 1 + 10 + 2 over
// 3 gives 4.33, printed as 0.043 mm.
TEST(ReadOutReport, StatisticsOfEachQuantity) {
    const struct {
        const char* name;
        std::vector<std::pair<ValueKind, std::uint16_t>> results;
        Lines statistics;
    } cases[] = {
        {"velocity mean ties to even, down",
         {{ValueKind::vkVelocity, 5920}, {ValueKind::vkVelocity, 5921}},
         {" ", " Среднее значение скорости:          5920 м/с", " Минимальное значение скорости:   5920 м/с",
          " Максимальное значение скорости:  5921 м/с", kRule, " "}},
        {"velocity mean ties to even, up",
         {{ValueKind::vkVelocity, 5921}, {ValueKind::vkVelocity, 5922}},
         {" ", " Среднее значение скорости:          5922 м/с", " Минимальное значение скорости:   5921 м/с",
          " Максимальное значение скорости:  5922 м/с", kRule, " "}},
        {"tenths count ten times",
         {{ValueKind::vkThicknessTenths, 4000}, {ValueKind::vkThicknessTenths, 5000}},
         {" ", " Среднее значение толщины:          450.000 мм", " Минимальное значение толщины:   400.00 мм",
          " Максимальное значение толщины:  500.00 мм", kRule, " "}},
        {"both resolutions in one mean",
         {{ValueKind::vkThicknessHundredths, 1}, {ValueKind::vkThicknessTenths, 1}, {ValueKind::vkThicknessHundredths, 2}},
         {" ", " Среднее значение толщины:          0.043 мм", " Минимальное значение толщины:   0.01 мм",
          " Максимальное значение толщины:  0.10 мм", kRule, " "}},
        {"kind 3 counts in nothing", {{ValueKind::vkNone, 77}}, {kRule, " "}},
    };
    for (const auto& c : cases) {
        ImageBuilder builder = ImageBuilder::OneFile();
        for (std::size_t i = 0; i < c.results.size(); ++i) {
            // Packs the kind into the top two bits, which relies on the enumerators having the
            // values stored in memory. A value must stay below 16384, or it would spill into the
            // kind.
            const auto word = static_cast<std::uint16_t>((static_cast<unsigned>(c.results[i].first) << 14) | c.results[i].second);
            builder.Word(0, offset::kResults + 2 * i, word);
        }
        builder.Written(0, static_cast<std::uint8_t>(2 * c.results.size()));
        SCOPED_TRACE(c.name);
        EXPECT_EQ(StatisticsOf(builder), c.statistics);
    }
}

// The second read reuses the ledger, so its velocity count has to replace the earlier 4 and not
// add to it. A result without a value still takes its line, which keeps resultLines at 10 while
// the count drops to 3.
TEST(ReadOutReport, CountsOfMixedAndOddKinds) {
    ImageBuilder builder = ImageBuilder::OneFile();
    builder.Results(0, ValueKind::vkVelocity, {5900, 5910, 5920, 5930});
    ReportLedger ledger;
    RunReadOut(builder, 0, 0, ledger);
    EXPECT_EQ(ledger.resultLines[0], 4 + 6) << "velocity only: n + 6";
    EXPECT_EQ(ledger.thicknessCount[0], 0);
    EXPECT_EQ(ledger.velocityCount[0], 4);

    builder.Result(0, 1, 0xC1, 0x23);  // kind 3 in the second slot
    const ReadOutRun out = RunReadOut(builder, 0, 0, ledger);
    EXPECT_EQ(out.lines[8], std::string("       2)   ") + kNoValueText);
    EXPECT_EQ(ledger.resultLines[0], 4 + 6);
    EXPECT_EQ(ledger.velocityCount[0], 3);
    EXPECT_EQ(out.ledgerProblem, "");
}

// A written count of 0 is reported as no data, just like 255. The ten files share one header and
// one tail.
TEST(ReadOutReport, AllTenZeroBlocks) {
    ImageBuilder builder = ImageBuilder::AllFiles();
    ReportLedger ledger;
    const ReadOutRun out = RunReadOut(builder, 0, 9, ledger);

    // 4 header lines, 4 per file, 9 of settings with their title, a blank, 5 of firmware with its
    // closing blank, then the date and the total: 61.
    ASSERT_EQ(out.lines.size(), 4u + 10 * 4 + 9 + 1 + 5 + 2);
    for (int f = 0; f < 10; ++f) {
        EXPECT_EQ(out.lines[static_cast<std::size_t>(4 + 4 * f)], " Номер файла памяти : " + std::to_string(f));
        EXPECT_EQ(out.lines[static_cast<std::size_t>(5 + 4 * f)], " Выбранный файл памяти не содержит данных.");
    }
    // The tail starts at 4 + 10 * 4 = 44. Zeroed memory does not print as zero throughout: gain
    // code 0 is shown as 10.
    EXPECT_EQ(Slice(out.lines, 44, 15),
              (Lines{" Текущие значения настроек прибора: ", "     1. Коэффициент усиления:        10",
                     "     2. Напряжение отсечки:             0.00 В", "     3. Задержка в призме:              0.000 мкс",
                     "     4. Скорость ультразвука:          0 м/с", "     5. Опорное значение толщины:   0.0 мм",
                     "     6. Время включения подсветки:  0 с", "     7. Дискретность измерения:      0.1 мм",
                     "     8. Цифровой фильтр выключен", " ", " Данные о микропрограмме прибора: ", " Имя файла:  ",
                     " Дата создания: 00.00.2000 ", " Контрольная сумма: 0", " "}));
    EXPECT_EQ(out.lines.back(), "Всего строк 61");
    EXPECT_EQ(ledger.totalLines, 61);
    EXPECT_EQ(out.ledgerProblem, "");
}

}  // namespace
}  // namespace ork::gauge
