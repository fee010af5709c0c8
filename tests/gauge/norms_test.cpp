// An object's norms: how its name is matched, how a thickness is typed, and the verdict the
// report gives each file under them — as a table of small images.
#include "gauge/norms.h"

#include <gtest/gtest.h>

#include "tests/gauge/read_out_fixture.h"

namespace ork::gauge {
namespace {

using testing::ImageBuilder;

TEST(ObjectKey, MatchesAcrossCaseYoAndBlanks) {
    const struct {
        const char* description;
        const char* key;
    } cases[] = {
        {"Котёл-1", "котел-1"},
        {"  котел-1 ", "котел-1"},
        {"КОТЁЛ   ДКВр-10,\tбарабан", "котел дквр-10, барабан"},
        {"   ", ""},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(ObjectKey(c.description), c.key) << c.description;
}

// What "Описание" offers as it is typed: the objects whose folded name holds the folded text.
TEST(ObjectsOffered, FoldCaseYoAndBlanksAsTheObjectMatch) {
    const std::vector<std::string> objects{"Котёл-1", "Котёл-10", "Сосуд  В-12", "Резервуар РВС-5000"};
    const struct {
        const char* typed;
        std::vector<std::string> offered;
    } cases[] = {
        {"кот", {"Котёл-1", "Котёл-10"}},
        {"КОТЕЛ", {"Котёл-1", "Котёл-10"}},
        {"сосуд в-1", {"Сосуд  В-12"}},
        {"  сос", {"Сосуд  В-12"}},
        {"5000", {"Резервуар РВС-5000"}},
        {"Котёл-1", {"Котёл-1", "Котёл-10"}},  // one still to complete to
        {"резервуар рвс-5000", {}},            // named already: nothing to offer
        {"труба", {}},
        {"   ", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(ObjectsOffered(objects, c.typed), c.offered) << c.typed;
}

TEST(ParseThickness, TakesMillimetresAsTypedAndRefusesTheRest) {
    using enum ThicknessFault;
    const struct {
        const char* text;
        std::optional<int> hundredths;
        const char* why;
        ThicknessFault fault;
    } cases[] = {
        {"12", 1200, "", None},
        {" 9.5 ", 950, "", None},
        {"9,55", 955, "", None},
        {"0.01", 1, "", None},
        {"999.99", 99999, "", None},
        {"0", std::nullopt, "толщина должна быть больше нуля", NotAboveZero},
        {"0.00", std::nullopt, "толщина должна быть больше нуля", NotAboveZero},
        {"-1", std::nullopt, "«-1» — не число", NotANumber},
        {"12мм", std::nullopt, "«12мм» — не число", NotANumber},
        {"9.555", std::nullopt, "у толщины не больше двух знаков после запятой", TooManyDecimals},
        {"1000", std::nullopt, "толщина больше 999.99 мм", TooLarge},
        {"1.2.3", std::nullopt, "«1.2.3» — не число", NotANumber},
        {".", std::nullopt, "«.» — не число", NotANumber},
        {"", std::nullopt, "толщина не указана", Empty},
    };
    for (const auto& c : cases) {
        const ThicknessOrWhy parsed = ParseThickness(c.text);
        EXPECT_EQ(parsed.hundredths, c.hundredths) << c.text;
        EXPECT_EQ(parsed.why, c.why) << c.text;
        EXPECT_EQ(parsed.fault, c.fault) << c.text;
    }
}

// A thickness of the norms as every output writes it: at the precision of the file's results
// (hundredths shown), else at tenths where that says it all and at hundredths where it does
// not — never a hundredth dropped.
TEST(ThicknessText, AtThePrecisionItNeedsAndNeverLess) {
    const struct {
        int hundredths;
        bool hundredthsShown;
        const char* text;
    } cases[] = {
        {955, false, "9.55"},  {950, false, "9.5"},   {950, true, "9.50"},   {1200, false, "12.0"}, {1200, true, "12.00"},
        {5, false, "0.05"},    {50, false, "0.5"},    {0, false, "0.0"},     {0, true, "0.00"},     {1, true, "0.01"},
        {99999, false, "999.99"}, {-10, true, "-0.10"}, {-955, false, "-9.55"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ThicknessText(c.hundredths, c.hundredthsShown), c.text) << c.hundredths << " " << c.hundredthsShown;
        const ThicknessOrWhy back = ParseThickness(ThicknessText(c.hundredths, c.hundredthsShown));
        if (c.hundredths > 0) {
            EXPECT_EQ(back.hundredths, c.hundredths) << "typed back as written";
        }
    }
}

TEST(NormFault, ARejectionThicknessBelowTheNominal) {
    EXPECT_EQ(NormFault({"", 1200, 950}), "");
    EXPECT_EQ(NormFault({"", 950, 950}), "отбраковочная толщина должна быть меньше номинальной");
    EXPECT_EQ(NormFault({"", 900, 950}), "отбраковочная толщина должна быть меньше номинальной");
    EXPECT_EQ(NormFault({"", 0, std::nullopt}), "толщина вне пределов 0.01–999.99 мм");
    EXPECT_EQ(NormFault({"a\nb", 1200, std::nullopt}), "название элемента — в одну строку");
}

constexpr ValueKind kTenths = ValueKind::vkThicknessTenths;
constexpr ValueKind kHundredths = ValueKind::vkThicknessHundredths;

ObjectNorms NormsOf(int file, FileNorm norm) {
    ObjectNorms norms;
    norms.object = "Котёл-1";
    norms.files[static_cast<std::size_t>(file)] = std::move(norm);
    return norms;
}

// The lines between the statistics and the rule of a one-file read's section, and the file's
// number line.
struct Judged {
    std::string numberLine;
    std::vector<std::string> verdict;
    std::vector<std::int16_t> under;
};

Judged Judge(ImageBuilder builder, const ObjectNorms& norms) {
    ReportLedger ledger;
    const ReadOutRun out = RunReadOut(builder, 3, 3, ledger, {.dateTime = "now"}, kMarch5th, &norms);
    EXPECT_EQ(out.ledgerProblem, "");
    Judged judged;
    const int start = ledger.headerLines;
    judged.numberLine = out.lines[static_cast<std::size_t>(start)];
    const int close = start + ledger.prefaceLines[3] + ledger.resultLines[3] - 1;  // the blank after the rule
    judged.verdict = Slice(out.lines, close - 1 - ledger.verdictLines[3], ledger.verdictLines[3]);
    judged.under.assign(ledger.underRejection[3].begin(), ledger.underRejection[3].end());
    return judged;
}

TEST(Verdict, JudgesEachFileAsTheTableSays) {
    const auto tenths = [](std::vector<std::uint16_t> values) {
        ImageBuilder b = ImageBuilder::OneFile();
        b.Results(0, kTenths, values);
        return b;
    };
    ImageBuilder fine = ImageBuilder::OneFile();
    fine.Results(0, kHundredths, {450, 412, 467});
    ImageBuilder mixed = ImageBuilder::OneFile();
    mixed.Written(0, 8).Result(0, 0, 0x00, 120).Result(0, 1, 0xC0, 0).Result(0, 2, 0x97, 0x20).Result(0, 3, 0x00, 90);
    ImageBuilder velocities = ImageBuilder::OneFile();
    velocities.Results(0, ValueKind::vkVelocity, {5920, 5930});
    ImageBuilder overflowed = tenths({118, 93, 120});
    overflowed.Byte(0, offset::kOverflowBitsLow, 0x08);  // file 3 wrapped: all hundred slots are results
    const struct {
        const char* name;
        ImageBuilder image;
        FileNorm norm;
        std::string numberLine;
        std::vector<std::string> verdict;
        std::vector<std::int16_t> under;
    } cases[] = {
        {"equal to the rejection thickness is not under it", tenths({120, 115, 95, 94, 101}), {"Обечайка 1", 1200, 950},
         " Номер файла памяти : 3 — Обечайка 1",
         {" Номинальная толщина: 12.0 мм, отбраковочная: 9.5 мм", " Наибольшее утонение: 2.6 мм (22 %), результат № 4",
          " Ниже отбраковочной толщины: № 4"},
         {4}},
        {"none under", tenths({120, 115}), {"", 1200, 950}, " Номер файла памяти : 3",
         {" Номинальная толщина: 12.0 мм, отбраковочная: 9.5 мм", " Наибольшее утонение: 0.5 мм (4 %), результат № 2",
          " Ниже отбраковочной толщины: нет"},
         {}},
        {"no loss against the nominal", tenths({121, 125}), {"", 1200, std::nullopt}, " Номер файла памяти : 3",
         {" Номинальная толщина: 12.0 мм", " Наибольшее утонение: нет"}, {}},
        {"a rejection thickness alone", tenths({90, 125, 80}), {"", std::nullopt, 950}, " Номер файла памяти : 3",
         {" Отбраковочная толщина: 9.5 мм", " Ниже отбраковочной толщины: № 1, № 3"}, {1, 3}},
        {"resolution 0.01", std::move(fine), {"", 500, 420}, " Номер файла памяти : 3",
         {" Номинальная толщина: 5.00 мм, отбраковочная: 4.20 мм", " Наибольшее утонение: 0.88 мм (18 %), результат № 2",
          " Ниже отбраковочной толщины: № 2"},
         {2}},
        {"a mark and a velocity keep their numbers", std::move(mixed), {"", 1200, 950}, " Номер файла памяти : 3",
         {" Номинальная толщина: 12.0 мм, отбраковочная: 9.5 мм", " Наибольшее утонение: 3.0 мм (25 %), результат № 4",
          " Ниже отбраковочной толщины: № 4"},
         {4}},
        {"velocities only: no verdict", std::move(velocities), {"", 1200, 950}, " Номер файла памяти : 3", {}, {}},
        {"an element's name alone: no verdict", tenths({90}), {"Днище", std::nullopt, std::nullopt},
         " Номер файла памяти : 3 — Днище", {}, {}},
        {"an empty file: no verdict", ImageBuilder::OneFile(), {"Обечайка 2", 1200, 950},
         " Номер файла памяти : 3 — Обечайка 2", {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Judged judged = Judge(c.image, NormsOf(3, c.norm));
        EXPECT_EQ(judged.numberLine, c.numberLine);
        EXPECT_EQ(judged.verdict, c.verdict);
        EXPECT_EQ(judged.under, c.under);
    }
    // An overflowed file's results are its hundred slots, the never written ones 0.0 mm: as
    // its statistics count them, so does its verdict, its list going on over lines.
    ImageBuilder wrapped = std::move(overflowed);
    const Judged judged = Judge(wrapped, NormsOf(3, {"", 1200, 950}));
    ASSERT_EQ(judged.under.size(), 98u);
    EXPECT_EQ(judged.under.front(), 2);
    EXPECT_EQ(judged.under[1], 4);
    ASSERT_GT(judged.verdict.size(), 3u);
    EXPECT_TRUE(judged.verdict[2].starts_with(" Ниже отбраковочной толщины: № 2, № 4, № 5,")) << judged.verdict[2];
    EXPECT_TRUE(judged.verdict.back().ends_with("№ 99, № 100")) << judged.verdict.back();
}

// With no norms for the read's files — none at all, an object without any, or norms of other
// files — the report is the same, line for line, as the read-out without norms writes it.
// With the gauge's error set, a result at the rejection thickness or less than the error above
// it is in the band; under it is never; at the rejection thickness plus the error is plain.
// The band's line comes only with an error set.
TEST(Verdict, ResultsWithinTheGaugesErrorOfTheRejectionThickness) {
    std::vector<MeasurementWord> results;
    for (const std::uint16_t value : std::initializer_list<std::uint16_t>{949, 950, 960, 969, 970, 1100}) {
        results.push_back({kHundredths, value});
    }
    const struct {
        const char* name;
        std::optional<int> error;
        std::vector<int> within;
        std::vector<std::string> tail;  // the verdict's lines after the loss
    } cases[] = {
        {"an error of 0.2 mm", 20, {2, 3, 4},
         {" Ниже отбраковочной толщины: № 1", " В пределах погрешности от отбраковочной: № 2, № 3, № 4"}},
        {"an error of 0.01 mm: the rejection thickness itself", 1, {2},
         {" Ниже отбраковочной толщины: № 1", " В пределах погрешности от отбраковочной: № 2"}},
        {"no error: no band, no line", std::nullopt, {}, {" Ниже отбраковочной толщины: № 1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FileNorm norm{"", 1200, 950};
        norm.error = c.error;
        const std::optional<FileVerdict> verdict = JudgeResults(norm, results);
        ASSERT_TRUE(verdict.has_value());
        EXPECT_EQ(verdict->under, std::vector<int>{1});
        EXPECT_EQ(verdict->withinError, c.within);
        const std::vector<std::string> lines = VerdictLines(*verdict);
        EXPECT_EQ(std::vector<std::string>(lines.begin() + 2, lines.end()), c.tail);
        EXPECT_EQ(UnderRejectionWord(norm, 969), c.error == 20 ? "в пределах погрешности" : "нет");
        EXPECT_EQ(UnderRejectionWord(norm, 949), "да");
        EXPECT_EQ(UnderRejectionWord(norm, 970), "нет");
    }
    FileNorm alone{"", std::nullopt, std::nullopt};
    alone.error = 20;
    EXPECT_EQ(NormFault(alone), "погрешность задана без отбраковочной толщины");
}

TEST(Verdict, WithoutNormsForItsFilesTheReportIsUnchanged) {
    ImageBuilder builder = ImageBuilder::AllFiles();
    for (int f = 0; f < kMemoryFileCount; ++f) builder.Results(f, kTenths, {120, 94, 101});
    ReportLedger plainLedger;
    const ReadOutRun plain = RunReadOut(builder, 0, 9, plainLedger);
    ObjectNorms otherFiles;
    otherFiles.inService = 1998;
    for (const ObjectNorms& norms : {ObjectNorms{}, otherFiles}) {
        ReportLedger ledger;
        const ReadOutRun judged = RunReadOut(builder, 0, 9, ledger, {.dateTime = "now"}, kMarch5th, &norms);
        EXPECT_EQ(judged.lines, plain.lines);
        EXPECT_EQ(ledger, plainLedger);
    }
    // Norms for file 7 only change file 7's section and what follows it, by its lines.
    ReportLedger ledger;
    const ObjectNorms seventh = NormsOf(7, {"", 1200, 950});
    const ReadOutRun judged = RunReadOut(builder, 0, 9, ledger, {.dateTime = "now"}, kMarch5th, &seventh);
    EXPECT_EQ(judged.ledgerProblem, "");
    EXPECT_EQ(judged.lines.size(), plain.lines.size() + 3);
    EXPECT_EQ(ledger.verdictLines[7], 3);
    EXPECT_EQ(ledger.underRejection[7], std::vector<std::int16_t>{2});
    for (int f = 0; f < kMemoryFileCount; ++f) {
        if (f != 7) {
            EXPECT_EQ(ledger.verdictLines[static_cast<std::size_t>(f)], 0) << f;
        }
    }
}

// A view shows the results under the rejection thickness and the line naming them in red,
// those within the gauge's error above it and their line in amber; the texts are the report's.
// Without an error nothing is amber.
TEST(Verdict, ResultsUnderTheRejectionThicknessAreRedAndWithinTheErrorAmber) {
    struct Marking final : LineList {
        void Clear() override { lines.clear(); }
        void Add(std::string_view text) override { lines.emplace_back(text); }
        void AddEmphasised(std::string_view text) override { lines.push_back("!" + std::string(text)); }
        void AddCautioned(std::string_view text) override { lines.push_back("~" + std::string(text)); }
        int Count() const override { return static_cast<int>(lines.size()); }
        std::string Line(int index) const override { return lines.at(static_cast<std::size_t>(index)); }
        std::vector<std::string> lines;
    };
    // 9.49 (under), 9.50 (at the rejection thickness), 9.69 (the error less the resolution
    // above it), 9.70 (the error above it: plain), 12.00.
    ImageBuilder builder = ImageBuilder::OneFile();
    builder.Results(0, kHundredths, {949, 950, 969, 970, 1200});
    const struct {
        const char* name;
        std::optional<int> error;
        std::vector<std::string> marked;
    } cases[] = {
        {"an error of 0.2 mm", 20,
         {"!       1)   9.49 мм", "~       2)   9.50 мм", "~       3)   9.69 мм", "! Ниже отбраковочной толщины: № 1",
          "~ В пределах погрешности от отбраковочной: № 2, № 3"}},
        {"no error", std::nullopt, {"!       1)   9.49 мм", "! Ниже отбраковочной толщины: № 1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Marking view;
        ReportLedger ledger;
        ledger.BeginRead(0, 0);
        FileNorm norm{"", 1200, 950};
        norm.error = c.error;
        const ObjectNorms norms = NormsOf(0, norm);
        WriteReadOutReport(builder.image(), {.dateTime = "now"}, kMarch5th, ledger, view, &norms);
        std::vector<std::string> marked;
        for (const std::string& line : view.lines) {
            if (line.starts_with("!") || line.starts_with("~")) marked.push_back(line);
        }
        EXPECT_EQ(marked, c.marked);
        EXPECT_EQ(ledger.withinError[0], (c.error ? std::vector<std::int16_t>{2, 3} : std::vector<std::int16_t>{}));
    }
}

}  // namespace
}  // namespace ork::gauge
