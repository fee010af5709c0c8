// Two reads of one object compared: the rates of thinning, the remaining life and the next
// inspection's date, as the formulas give them by hand — a table of small images.
#include "gauge/comparison.h"
#include "gauge/comparison_report.h"
#include "gauge/line_list.h"
#include "gauge/number_format.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/support/image_builder.h"

namespace ork::gauge {
namespace {

using testing::ImageBuilder;

ReadOut ReadOf(const std::vector<std::uint16_t>& tenths, LocalTime time) {
    ImageBuilder builder = ImageBuilder::OneFile();
    builder.Results(0, ValueKind::vkThicknessTenths, tenths);
    ReadOut read;
    read.image = builder.bytes();
    read.firstFile = read.lastFile = 2;
    read.time = time;
    return read;
}

// A file's hundred results, all 11.5 mm but one.
std::vector<std::uint16_t> Full(std::uint16_t least) {
    std::vector<std::uint16_t> tenths(100, 115);
    tenths[40] = least;
    return tenths;
}

// The read's file marked overflowed: its results stand in memory order, the last written
// (here the first) followed by the oldest.
ReadOut Overflowed(ReadOut read) {
    read.image[offset::kOverflowBitsLow] |= 1u << 2;  // file 2's bit
    return read;
}

TEST(Calendar, DaysAcrossALeapDayAndBack) {
    EXPECT_DOUBLE_EQ(DaysBetween({2024, 2, 28, 0, 0, 0}, {2024, 3, 1, 0, 0, 0}), 2.0);
    EXPECT_DOUBLE_EQ(DaysBetween({2023, 2, 28, 0, 0, 0}, {2023, 3, 1, 12, 0, 0}), 1.5);
    EXPECT_DOUBLE_EQ(DaysBetween({2025, 6, 1, 10, 0, 0}, {2026, 6, 1, 10, 0, 0}), 365.0);
    const LocalTime next = AddDays({2026, 6, 1, 10, 5, 0}, 548);
    EXPECT_EQ((std::array{next.year, next.month, next.day, next.hour}), (std::array{2027, 12, 1, 10}));
    const LocalTime leap = AddDays({2024, 2, 28, 0, 0, 0}, 1);
    EXPECT_EQ((std::array{leap.month, leap.day}), (std::array{2, 29}));
}

// The calendar as one counts it on one's fingers: a day at a time, the months' lengths from a
// table, February's from the leap rule.
LocalTime NextDayByHand(LocalTime date) {
    const bool leap = (date.year % 4 == 0 && date.year % 100 != 0) || date.year % 400 == 0;
    const int lengths[] = {31, leap ? 29 : 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (++date.day > lengths[date.month - 1]) {
        date.day = 1;
        if (++date.month > 12) {
            date.month = 1;
            ++date.year;
        }
    }
    return date;
}

std::array<int, 3> DayMonthYear(const LocalTime& t) { return {t.day, t.month, t.year}; }

// Every day from 1999 to 2031 a step at a time, against the day arithmetic: each month's end,
// 28 and 29 February of common and leap years (2000 a leap year, 2100 none further below), and
// every turn of a year; a span of days there and back gives the day it started from, and the
// days between are the days counted.
TEST(Calendar, EveryDayAgainstTheFingersCount) {
    LocalTime day{1999, 1, 1, 10, 30, 0};
    const LocalTime first = day;
    long counted = 0;
    while (day.year < 2032) {
        const LocalTime next = NextDayByHand(day);
        ++counted;
        ASSERT_EQ(DayMonthYear(AddDays(day, 1)), DayMonthYear(next)) << day.day << "." << day.month << "." << day.year;
        ASSERT_EQ(DayMonthYear(AddDays(next, -1)), DayMonthYear(day));
        ASSERT_DOUBLE_EQ(DaysBetween(first, next), static_cast<double>(counted));
        day = next;
    }
    for (const long span : {30L, 59L, 365L, 366L, 548L, 1461L}) {
        EXPECT_EQ(DayMonthYear(AddDays(AddDays(first, span), -span)), DayMonthYear(first)) << span;
    }
    EXPECT_EQ(DayMonthYear(AddDays({2100, 2, 28, 0, 0, 0}, 1)), (std::array{1, 3, 2100})) << "2100 is no leap year";
    EXPECT_EQ(DayMonthYear(AddDays({2000, 2, 28, 0, 0, 0}, 1)), (std::array{29, 2, 2000})) << "2000 is one";
}

// The moment a "Дата и время" text names: the program's own fill and the shorter forms the
// inspector types; anything else names none.
TEST(MeasurementMoment, EachDateFormAndTheTextsThatAreNone) {
    const struct {
        const char* text;
        std::optional<LocalTime> moment;
    } cases[] = {
        {"01.12.2026, 10:00:00", LocalTime{2026, 12, 1, 10, 0, 0}},
        {"01.12.2026 10:05", LocalTime{2026, 12, 1, 10, 5, 0}},
        {" 01.12.2026 ", LocalTime{2026, 12, 1, 0, 0, 0}},
        {"29.02.2024", LocalTime{2024, 2, 29, 0, 0, 0}},
        {"29.02.2026", std::nullopt},
        {"31.04.2026", std::nullopt},
        {"01.13.2026", std::nullopt},
        {"01.12.2026 24:00", std::nullopt},
        {"01.12.2026, 10:00:00 утро", std::nullopt},
        {"1.12.2026", std::nullopt},
        {"после ремонта", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        const std::optional<LocalTime> moment = MomentIn(c.text);
        ASSERT_EQ(moment.has_value(), c.moment.has_value()) << c.text;
        if (moment) {
            EXPECT_EQ(LocalTimeText(*moment), LocalTimeText(*c.moment)) << c.text;
        }
    }
}

// B measured on 01.12.2026 but downloaded on 20.12.2026: the interval, the rates and the next
// inspection are the measurements', and the comparison names both days; a text that is no
// date leaves the download's moment.
TEST(Comparison, TheIntervalIsBetweenTheMeasurements) {
    const ReadOut a = ReadOf({120}, {2025, 12, 1, 10, 0, 0});
    ReadOut b = ReadOf({110}, {2026, 12, 20, 11, 10, 0});
    b.header.dateTime = "01.12.2026, 10:00:00";
    const ReadComparison measured = CompareKeptReads(a, 1, b, 2, std::nullopt);
    ASSERT_EQ(measured.files.size(), 1u);
    EXPECT_EQ(text::FixedText(measured.files[0].years, 2), "1.00");
    EXPECT_EQ(ComparedReadText(2, measured.newer), "чтение 2, измерено 01.12.2026 10:00:00, загружено 20.12.2026 11:10:00");
    EXPECT_EQ(ComparedReadText(1, measured.older), "чтение 1, 01.12.2025 10:00:00");

    b.header.dateTime = "после ремонта";
    const ReadComparison downloaded = CompareKeptReads(a, 1, b, 2, std::nullopt);
    EXPECT_EQ(text::FixedText(downloaded.files[0].years, 2), "1.05");
    EXPECT_TRUE(DateTextUnread(b));
}

TEST(Comparison, RatesRemainingLifeAndTheNextDateAsTheFormulasGiveThem) {
    const LocalTime june2025{2025, 6, 1, 10, 0, 0};
    const LocalTime june2026{2026, 6, 1, 10, 0, 0};
    ObjectNorms norms;
    norms.inService = 2000;
    norms.files[2] = {"Обечайка 1", 1200, 800};
    ObjectNorms noYear = norms;
    noYear.inService.reset();
    const struct {
        const char* name;
        ReadOut a, b;
        const ObjectNorms* norms;
        double rateByLeast;
        std::optional<int> fastestPoint;
        std::optional<double> longTerm;
        double governing;
        bool under;
        std::optional<double> remaining;
        std::optional<std::array<int, 3>> next;  // day, month, year
        bool shortInterval;
    } cases[] = {
        {"thinning a year apart", ReadOf({120, 110, 100}, june2025), ReadOf({118, 105, 95}, june2026), &norms,
         0.5 / (365 / 365.25), 2, 2.5 / ((9466 + 10.0 / 24) / 365.25), 0.5 / (365 / 365.25), false, 1.5 / (0.5 / (365 / 365.25)),
         std::array{1, 12, 2027}, false},
        {"without the year in service", ReadOf({120, 110, 100}, june2025), ReadOf({118, 105, 95}, june2026), &noYear,
         0.5 / (365 / 365.25), 2, std::nullopt, 0.5 / (365 / 365.25), false, 1.5 / (0.5 / (365 / 365.25)),
         std::array{1, 12, 2027}, false},
        {"thickening: no thinning, no remaining life", ReadOf({100, 100}, june2025), ReadOf({101, 102}, june2026), &noYear,
         -0.1 / (365 / 365.25), 1, std::nullopt, -0.1 / (365 / 365.25), false, std::nullopt, std::nullopt, false},
        {"counts that differ: by the least alone", ReadOf({120, 110, 100}, june2025), ReadOf({118, 96}, june2026), &noYear,
         0.4 / (365 / 365.25), std::nullopt, std::nullopt, 0.4 / (365 / 365.25), false, 1.6 / (0.4 / (365 / 365.25)),
         std::array{31, 5, 2028}, false},  // 730 days on, across 29 February 2028
        {"the least already under the rejection thickness", ReadOf({90, 85}, june2025), ReadOf({88, 79}, june2026), &noYear,
         0.6 / (365 / 365.25), 2, std::nullopt, 0.6 / (365 / 365.25), true, std::nullopt, std::nullopt, false},
        {"no norms", ReadOf({120, 110}, june2025), ReadOf({118, 105}, june2026), nullptr, 0.5 / (365 / 365.25), 2,
         std::nullopt, 0.5 / (365 / 365.25), false, std::nullopt, std::nullopt, false},
        {"an overflowed file: by the least alone", Overflowed(ReadOf(Full(100), june2025)), ReadOf(Full(95), june2026), &noYear, 0.5 / (365 / 365.25), std::nullopt, std::nullopt, 0.5 / (365 / 365.25),
         false, 1.5 / (0.5 / (365 / 365.25)), std::array{1, 12, 2027}, false},
        {"ten days apart", ReadOf({120}, june2025), ReadOf({119}, {2025, 6, 11, 10, 0, 0}), nullptr, 0.1 / (10 / 365.25), 1,
         std::nullopt, 0.1 / (10 / 365.25), false, std::nullopt, std::nullopt, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<FileComparison> compared = CompareReads(c.a, c.b, c.norms);
        ASSERT_EQ(compared.size(), 1u);
        const FileComparison& f = compared[0];
        EXPECT_EQ(f.file, 2);
        EXPECT_NEAR(f.rateByLeast, c.rateByLeast, 1e-9);
        EXPECT_EQ(f.fastestPoint ? std::optional(f.fastestPoint->number) : std::nullopt, c.fastestPoint);
        EXPECT_EQ(f.longTermRate.has_value(), c.longTerm.has_value());
        if (f.longTermRate && c.longTerm) {
            EXPECT_NEAR(*f.longTermRate, *c.longTerm, 1e-9);
        }
        EXPECT_NEAR(f.governingRate, c.governing, 1e-9);
        EXPECT_EQ(f.underRejection, c.under);
        EXPECT_EQ(f.remainingYears.has_value(), c.remaining.has_value());
        if (f.remainingYears && c.remaining) {
            EXPECT_NEAR(*f.remainingYears, *c.remaining, 1e-9);
        }
        const auto next = f.nextInspection ? std::optional(std::array{f.nextInspection->day, f.nextInspection->month,
                                                                       f.nextInspection->year})
                                           : std::nullopt;
        EXPECT_EQ(next, c.next);
        EXPECT_EQ(f.shortInterval, c.shortInterval);
    }
}

// The read to compare with: the newest of the same object at least a day older; a visit's
// other read of the same day and other objects are passed over.
TEST(Comparison, TheNewestEarlierReadOfTheObject) {
    const auto read = [](const char* object, LocalTime time) {
        ReadOut r = ReadOf({100}, time);
        r.header.description = object;
        return r;
    };
    const std::vector<ReadOut> reads = {
        read("Котёл-1", {2024, 5, 1, 9, 0, 0}),   // 0
        read("котел-1 ", {2025, 5, 1, 9, 0, 0}),  // 1: the newest earlier one
        read("Котёл-2", {2026, 5, 30, 9, 0, 0}),  // 2: another object
        read("Котёл-1", {2026, 6, 1, 8, 0, 0}),   // 3: the same visit as 4
        read("Котёл-1", {2026, 6, 1, 10, 0, 0}),  // 4
        read("", {2026, 6, 2, 10, 0, 0}),         // 5: no object
    };
    EXPECT_EQ(NewestEarlierRead(reads, 4), std::optional<std::size_t>(1));
    EXPECT_EQ(NewestEarlierRead(reads, 1), std::optional<std::size_t>(0));
    EXPECT_EQ(NewestEarlierRead(reads, 0), std::nullopt);
    EXPECT_EQ(NewestEarlierRead(reads, 2), std::nullopt);
    EXPECT_EQ(NewestEarlierRead(reads, 5), std::nullopt);
}

// Reads in doubt are never the earlier inspection chosen by itself: each kind passed over and
// named when it is newer than the read taken; none taken when every earlier read is in doubt.
TEST(Comparison, TheEarlierReadIsNeverOneInDoubt) {
    const auto read = [](LocalTime time, ReadDoubt doubt) {
        ReadOut r = ReadOf({100}, time);
        r.header.description = "Котёл-1";
        if (doubt == ReadDoubt::BrokeOff) r.complete = false;
        if (doubt == ReadDoubt::AnsweredTwice) r.before = r.image;
        if (doubt == ReadDoubt::StrayBytes) r.after = {0x55};
        return r;
    };
    const std::vector<ReadOut> reads = {
        read({2023, 5, 1, 9, 0, 0}, ReadDoubt::StrayBytes),     // 0: older than the one taken: not named
        read({2024, 5, 1, 9, 0, 0}, ReadDoubt::None),           // 1: taken
        read({2025, 5, 1, 9, 0, 0}, ReadDoubt::StrayBytes),     // 2
        read({2025, 6, 1, 9, 0, 0}, ReadDoubt::AnsweredTwice),  // 3
        read({2025, 7, 1, 9, 0, 0}, ReadDoubt::BrokeOff),       // 4
        read({2026, 6, 1, 10, 0, 0}, ReadDoubt::None),          // 5
    };
    for (std::size_t i = 0; i < reads.size(); ++i) {
        const ReadDoubt expected[] = {ReadDoubt::StrayBytes, ReadDoubt::None, ReadDoubt::StrayBytes,
                                      ReadDoubt::AnsweredTwice, ReadDoubt::BrokeOff, ReadDoubt::None};
        EXPECT_EQ(DoubtOf(reads[i]), expected[i]) << i;
    }
    std::vector<std::size_t> passedOver;
    EXPECT_EQ(NewestEarlierRead(reads, 5, &passedOver), std::optional<std::size_t>(1));
    EXPECT_EQ(passedOver, (std::vector<std::size_t>{2, 3, 4}));
    passedOver.clear();
    EXPECT_EQ(NewestEarlierRead(reads, 1, &passedOver), std::nullopt);
    EXPECT_EQ(passedOver, std::vector<std::size_t>{0});
}

// What the formulas cannot say honestly is said in words: a rate from under a year of service
// is not computed, and a remaining life of more than a thousand years has no date of the next
// inspection (which would lie past any calendar a table takes).
TEST(Comparison, WhatTheFormulasCannotSayIsSaidInWords) {
    ObjectNorms norms;
    norms.files[2] = {"Обечайка 1", 1200, 800};
    const auto linesOf = [&norms](const ReadOut& a, const ReadOut& b, FileComparison& compared) {
        const std::vector<FileComparison> all = CompareReads(a, b, &norms);
        EXPECT_EQ(all.size(), 1u);
        compared = all.at(0);
        std::vector<std::string> texts;
        for (const ComparisonLine& line : ComparisonLines(compared, &norms.files[2])) texts.push_back(line.text);
        return texts;
    };
    const auto has = [](const std::vector<std::string>& texts, const std::string& line) {
        return std::find(texts.begin(), texts.end(), line) != texts.end();
    };
    FileComparison c;
    norms.inService = 2026;  // from 1 July 2026: eight months of service by March
    std::vector<std::string> texts = linesOf(ReadOf({118}, {2026, 9, 1, 10, 0, 0}), ReadOf({117}, {2027, 3, 1, 10, 0, 0}), c);
    EXPECT_FALSE(c.longTermRate.has_value());
    EXPECT_TRUE(c.serviceTooShort);
    EXPECT_TRUE(has(texts, " Скорость с ввода в эксплуатацию не рассчитана: в эксплуатации меньше года"));
    norms.inService = 2025;  // a year and eight months: computed
    linesOf(ReadOf({118}, {2026, 9, 1, 10, 0, 0}), ReadOf({117}, {2027, 3, 1, 10, 0, 0}), c);
    EXPECT_TRUE(c.longTermRate.has_value());
    EXPECT_FALSE(c.serviceTooShort);

    norms.inService.reset();  // 0.1 mm in 76 years: 2,584 years left
    texts = linesOf(ReadOf({115}, {1950, 6, 1, 10, 0, 0}), ReadOf({114}, {2026, 6, 1, 10, 0, 0}), c);
    EXPECT_TRUE(c.beyondReckoning);
    EXPECT_FALSE(c.nextInspection.has_value());
    EXPECT_TRUE(has(texts, " Остаточный ресурс: более 1000 лет"));
    EXPECT_TRUE(has(texts, " Следующее обследование: более чем через 500 лет"));
    texts = linesOf(ReadOf({115}, {2000, 6, 1, 10, 0, 0}), ReadOf({114}, {2026, 6, 1, 10, 0, 0}), c);  // 884 years
    EXPECT_FALSE(c.beyondReckoning);
    ASSERT_TRUE(c.nextInspection.has_value());
    EXPECT_EQ(c.nextInspection->year, 2026 + 442);
}

// The lines a view is given, each with whether it came for red.
class RecordedLines final : public LineList {
public:
    void Clear() override { lines.clear(); }
    void Add(std::string_view text) override { lines.emplace_back(std::string(text), false); }
    void AddEmphasised(std::string_view text) override { lines.emplace_back(std::string(text), true); }
    int Count() const override { return static_cast<int>(lines.size()); }
    std::string Line(int index) const override { return lines.at(static_cast<std::size_t>(index)).first; }
    // Whether a line beginning so was given, and red.
    std::optional<bool> Red(std::string_view start) const {
        for (const auto& [text, red] : lines) {
            if (text.starts_with(start)) return red;
        }
        return std::nullopt;
    }
    std::vector<std::pair<std::string, bool>> lines;
};

// Each flag of the comparison at its bound, as the window gets it: red inside, plain just
// past it. A remaining life under a year; an interval under 30 days; the least thickness under
// the rejection thickness (at it exactly the wall is not yet below: its remaining life is 0).
TEST(Comparison, EachFlagIsRedInsideItsBoundAndPlainJustPastIt) {
    ObjectNorms norms;
    norms.files[2] = {"Обечайка 1", 1200, 950};
    const auto hundredths = [](std::uint16_t value, LocalTime time) {
        ReadOut read = ReadOf({}, time);
        read.image = ImageBuilder::OneFile().Results(0, ValueKind::vkThicknessHundredths, {value}).bytes();
        return read;
    };
    const LocalTime june2025{2025, 6, 1, 0, 0, 0};
    const LocalTime yearOn{2026, 6, 1, 6, 0, 0};  // 365.25 days on: one year to the day
    const struct {
        const char* name;
        ReadOut a, b;
        const char* line;         // the line that carries the flag
        std::optional<bool> red;  // nothing: no such line
        const char* absent;       // a line that must not be there
    } cases[] = {
        // 1 mm a year lost, with 0.9, 1.0 and 1.1 mm left above the rejection thickness.
        {"0.9 years left", hundredths(1140, june2025), hundredths(1040, yearOn), " Остаточный ресурс: 0.9 г.", true, nullptr},
        {"1.0 years left", hundredths(1150, june2025), hundredths(1050, yearOn), " Остаточный ресурс: 1.0 г.", false, nullptr},
        {"1.1 years left", hundredths(1160, june2025), hundredths(1060, yearOn), " Остаточный ресурс: 1.1 г.", false, nullptr},
        {"29 days apart", ReadOf({120}, june2025), ReadOf({119}, {2025, 6, 30, 0, 0, 0}), " Интервал короче 30 дней", true,
         nullptr},
        {"30 days apart", ReadOf({120}, june2025), ReadOf({119}, {2025, 7, 1, 0, 0, 0}), nullptr, std::nullopt,
         " Интервал короче 30 дней"},
        {"a hundredth under the rejection", hundredths(1000, june2025), hundredths(949, yearOn),
         " Наименьшая толщина ниже отбраковочной", true, " Остаточный ресурс"},
        {"at the rejection exactly", hundredths(1000, june2025), hundredths(950, yearOn), " Остаточный ресурс: 0.0 г.", true,
         " Наименьшая толщина ниже отбраковочной"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ReadComparison compared = CompareKeptReads(c.a, 1, c.b, 2, norms);
        RecordedLines lines;
        WriteComparison(compared, lines);
        if (c.line != nullptr) {
            EXPECT_EQ(lines.Red(c.line), c.red) << ::testing::PrintToString(lines.lines);
        }
        if (c.absent != nullptr) {
            EXPECT_EQ(lines.Red(c.absent), std::nullopt) << ::testing::PrintToString(lines.lines);
        }
    }
}

// A point without a thickness in one read ("метка") keeps its row in the point table, in its
// place, with what the other read holds.
TEST(Comparison, APointWithoutAValueKeepsItsRow) {
    ReadOut a = ReadOf({}, {2025, 6, 1, 10, 0, 0});
    a.image = ImageBuilder::OneFile().Written(0, 6).Result(0, 0, 0x00, 120).Result(0, 1, 0xC0, 0).Result(0, 2, 0x00, 100).bytes();
    const ReadOut b = ReadOf({118, 105, 95}, {2026, 6, 1, 10, 0, 0});
    const std::vector<FileComparison> compared = CompareReads(a, b, nullptr);
    ASSERT_EQ(compared.size(), 1u);
    ASSERT_EQ(compared[0].unmeasured.size(), 1u);
    EXPECT_EQ(compared[0].unmeasured[0].number, 2);
    EXPECT_EQ(compared[0].unmeasured[0].a, std::nullopt);
    EXPECT_EQ(compared[0].unmeasured[0].b, std::optional<int>(1050));
    TextLineList lines;
    WritePoints(compared[0], nullptr, lines);
    const std::vector<std::string> rows = lines.Lines();
    ASSERT_EQ(rows.size(), 5u) << ::testing::PrintToString(rows);  // the heading, the columns, three points
    EXPECT_EQ(rows[2].substr(0, 5), "    1");
    EXPECT_EQ(rows[3], "    2        —    10.50   нет значения толщины");
    EXPECT_EQ(rows[4].substr(0, 5), "    3");
}

// A wall that grew between the reads is said as grown, never as a loss or a rate below nought.
TEST(Comparison, AWallThatGrewIsSaidAsGrown) {
    const std::vector<FileComparison> compared =
        CompareReads(ReadOf({100, 100}, {2025, 6, 1, 10, 0, 0}), ReadOf({101, 102}, {2026, 6, 1, 10, 0, 0}), nullptr);
    ASSERT_EQ(compared.size(), 1u);
    std::vector<std::string> texts;
    for (const ComparisonLine& line : ComparisonLines(compared[0], nullptr)) texts.push_back(line.text);
    EXPECT_NE(std::find(texts.begin(), texts.end(), " Наименьшая толщина: 10.00 мм → 10.10 мм, прирост 0.10 мм"), texts.end())
        << ::testing::PrintToString(texts);
    EXPECT_NE(std::find(texts.begin(), texts.end(), " Наибольшая скорость в точке: утонение не выявлено"), texts.end());
    for (const std::string& text : texts) EXPECT_EQ(text.find("потеря -"), std::string::npos) << text;
}

// The protocol's lines of a comparison, the alarming ones flagged for red.
TEST(Comparison, LinesAsTheProtocolSaysThem) {
    ObjectNorms norms;
    norms.inService = 2000;
    norms.files[2] = {"Обечайка 1", 1200, 800};
    const std::vector<FileComparison> compared = CompareReads(ReadOf({120, 110, 100}, {2025, 6, 1, 10, 0, 0}),
                                                              ReadOf({118, 105, 95}, {2026, 6, 1, 10, 0, 0}), &norms);
    ASSERT_EQ(compared.size(), 1u);
    std::vector<std::string> texts;
    for (const ComparisonLine& line : ComparisonLines(compared[0], &norms.files[2])) {
        texts.push_back(line.text);
        EXPECT_FALSE(line.alarm) << line.text;
    }
    EXPECT_EQ(texts, (std::vector<std::string>{
                         " Файл 2 — Обечайка 1",
                         " Интервал между чтениями: 1.00 г.",
                         " Наименьшая толщина: 10.00 мм → 9.50 мм, потеря 0.50 мм",
                         " Средняя толщина: 11.000 мм → 10.600 мм",
                         " Скорость утонения по наименьшей: 0.50 мм/год",
                         " Наибольшая скорость в точке: 0.50 мм/год, № 2",
                         " Скорость с ввода в эксплуатацию: 0.10 мм/год",
                         " Расчётная скорость утонения: 0.50 мм/год",
                         " Остаточный ресурс: 3.0 г.",
                         " Следующее обследование: 01.12.2027",
                     }));
    const std::vector<FileComparison> under =
        CompareReads(ReadOf({90}, {2025, 6, 1, 10, 0, 0}), ReadOf({79}, {2025, 6, 11, 10, 0, 0}), &norms);
    std::vector<std::string> alarms;
    for (const ComparisonLine& line : ComparisonLines(under[0], &norms.files[2])) {
        if (line.alarm) alarms.push_back(line.text);
    }
    EXPECT_EQ(alarms, (std::vector<std::string>{" Интервал короче 30 дней: скорости по нему мало что говорят",
                                                " Наименьшая толщина ниже отбраковочной: остаточный ресурс исчерпан"}));
}

// Only the files with thickness results in both reads are compared.
TEST(Comparison, FilesWithoutThicknessInBothArePassedOver) {
    ReadOut a = ReadOf({120}, {2025, 1, 1, 0, 0, 0});
    ImageBuilder velocities = ImageBuilder::OneFile();
    velocities.Results(0, ValueKind::vkVelocity, {5920});
    ReadOut b = a;
    b.image = velocities.bytes();
    b.time = {2026, 1, 1, 0, 0, 0};
    EXPECT_TRUE(CompareReads(a, b, nullptr).empty());
    ReadOut other = ReadOf({118}, {2026, 1, 1, 0, 0, 0});
    other.firstFile = other.lastFile = 3;
    EXPECT_TRUE(CompareReads(a, other, nullptr).empty()) << "another file";
}


// The view's lines: the points' table under its columns, a wall that grew losing a negative
// thickness, and what deserves the eye emphasised (marked "!" here).
TEST(ComparisonReport, PointsUnderTheirColumnsAndTheEmphasisedLines) {
    struct Marked final : LineList {
        std::vector<std::string> lines;
        void Clear() override { lines.clear(); }
        void Add(std::string_view text) override { lines.emplace_back(text); }
        void AddEmphasised(std::string_view text) override { lines.push_back("!" + std::string(text)); }
        int Count() const override { return static_cast<int>(lines.size()); }
        std::string Line(int index) const override { return lines[static_cast<std::size_t>(index)]; }
    };
    ObjectNorms norms;
    norms.files[2] = {"", 1200, 800};
    ReadOut a = ReadOf({100, 90}, {2025, 6, 1, 10, 0, 0});
    ReadOut b = ReadOf({101, 79}, {2026, 6, 1, 10, 0, 0});
    a.header.description = b.header.description = "Котёл-1";
    const ReadComparison comparison = CompareKeptReads(a, 3, b, 7, norms);
    Marked view;
    WriteComparison(comparison, view);
    EXPECT_EQ(view.lines, (std::vector<std::string>{
                              " Сравнение чтений: Котёл-1",
                              " A: чтение 3, 01.06.2025 10:00:00",
                              " B: чтение 7, 01.06.2026 10:00:00",
                              " ",
                              " Файл 2",
                              " Интервал между чтениями: 1.00 г.",
                              " Наименьшая толщина: 9.00 мм → 7.90 мм, потеря 1.10 мм",
                              " Средняя толщина: 9.500 мм → 9.000 мм",
                              " Скорость утонения по наименьшей: 1.10 мм/год",
                              " Наибольшая скорость в точке: 1.10 мм/год, № 2",
                              " Расчётная скорость утонения: 1.10 мм/год",
                              "! Наименьшая толщина ниже отбраковочной: остаточный ресурс исчерпан",
                              " По точкам:",
                              "    №    A, мм    B, мм   Утонение, мм   Скорость, мм/год",
                              "    1    10.00    10.10          -0.10              -0.10",
                              "!    2     9.00     7.90           1.10               1.10",
                          }));
}

// With a scheme in force on each read's day, points are paired by name whatever the counts:
// a point added, a point removed, a "метка" at a paired point, a result past the scheme; each
// pair's loss of the same place. Without a scheme on either side, the counts' rule stands.
TEST(Comparison, PointsArePairedByTheirSchemesNames) {
    const auto points = [](std::initializer_list<const char*> names) {
        PointScheme scheme;
        for (const char* name : names) scheme.files[2].push_back({name});
        return scheme;
    };
    const LocalTime june2025{2025, 6, 1, 10, 0, 0}, june2026{2026, 6, 1, 10, 0, 0};
    ReadOut withMark = ReadOf({118, 0, 108, 99}, june2026);
    withMark.image[offset::kResults + 2] = 0xC0;  // the second result a "метка"
    const PointScheme five = points({"1", "2", "3", "4", "5"});
    const PointScheme six = points({"1", "2", "2а", "3", "4", "5"});
    const PointScheme less = points({"1", "3", "5"});
    const PointScheme three = points({"1", "2", "3"});
    const PointScheme four = points({"1", "2", "3", "4"});
    const struct {
        const char* name;
        ReadOut a, b;
        const PointScheme *schemeA, *schemeB;
        std::vector<std::string> paired;  // "name a→b", and "name a→-" for a pair without a thickness in one
        std::vector<std::string> added, removed;
        std::vector<int> outOfSchemeB;
        std::string pointLine;
    } cases[] = {
        {"a point added", ReadOf({120, 115, 110, 105, 100}, june2025), ReadOf({118, 113, 125, 107, 102, 97}, june2026), &five, &six,
         {"1 120→118", "2 115→113", "3 110→107", "4 105→102", "5 100→97"}, {"2а"}, {}, {},
         " Наибольшая скорость в точке: 0.30 мм/год, точка 3"},
        {"a point removed, a result past the scheme", ReadOf({120, 115, 110, 105, 100}, june2025),
         ReadOf({118, 108, 99, 95}, june2026), &five, &less, {"1 120→118", "3 110→108", "5 100→99"}, {}, {"2", "4"}, {4},
         " Наибольшая скорость в точке: 0.20 мм/год, точка 1"},
        {"a метка at a paired point", ReadOf({120, 115, 110}, june2025), std::move(withMark), &three,
         &four, {"1 120→118", "2 115→-", "3 110→108"}, {"4"}, {}, {},
         " Наибольшая скорость в точке: 0.20 мм/год, точка 1"},
        {"no scheme for A: by the counts", ReadOf({120, 115, 110}, june2025), ReadOf({118, 113, 125, 107}, june2026), nullptr, &six,
         {}, {}, {}, {}, " Число результатов в чтениях разное: по точкам не сравнивается"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<FileComparison> files = CompareReads(c.a, c.b, nullptr, c.schemeA, c.schemeB);
        ASSERT_EQ(files.size(), 1u);
        const FileComparison& file = files[0];
        std::vector<std::pair<int, std::string>> rows;  // in the newer scheme's order
        for (const PointComparison& p : file.points) {
            rows.emplace_back(p.number, p.name + " " + std::to_string(p.a / 10) + "→" + std::to_string(p.b / 10));
            EXPECT_NEAR(p.rate, (p.a - p.b) / 100.0 / (365 / 365.25), 1e-9);
        }
        for (const auto& u : file.unmeasured) {
            rows.emplace_back(u.number, u.name + " " + (u.a ? std::to_string(*u.a / 10) : "-") + "→" +
                                            (u.b ? std::to_string(*u.b / 10) : "-"));
        }
        std::sort(rows.begin(), rows.end());
        std::vector<std::string> paired;
        for (const auto& row : rows) paired.push_back(row.second);
        EXPECT_EQ(paired, c.paired);
        EXPECT_EQ(file.byName, c.schemeA != nullptr);
        EXPECT_EQ(file.addedPoints, c.added);
        EXPECT_EQ(file.removedPoints, c.removed);
        EXPECT_EQ(file.outOfSchemeB, c.outOfSchemeB);
        std::vector<std::string> lines;
        for (const ComparisonLine& line : ComparisonLines(file, nullptr)) lines.push_back(line.text);
        EXPECT_NE(std::find(lines.begin(), lines.end(), c.pointLine), lines.end()) << lines.size();
    }
}

}  // namespace
}  // namespace ork::gauge
