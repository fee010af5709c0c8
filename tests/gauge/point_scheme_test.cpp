// A file's results put on its scheme's points, in the order measured: a table of files against
// schemes — as many results as points, fewer, more, a "метка" in the middle, a velocity, an
// overflowed file.
#include "gauge/point_scheme.h"

#include <gtest/gtest.h>

#include "gauge/norms.h"
#include "tests/gauge/read_out_fixture.h"

namespace ork::gauge {
namespace {

using State = PointReading::State;
using testing::ImageBuilder;
using Lines = std::vector<std::string>;

MeasurementWord Tenths(std::uint16_t value) { return {ValueKind::vkThicknessTenths, value}; }
MeasurementWord Mark() { return {ValueKind::vkNone, 0}; }
MeasurementWord Velocity(std::uint16_t value) { return {ValueKind::vkVelocity, value}; }

std::vector<SchemePoint> Points(std::initializer_list<const char*> names) {
    std::vector<SchemePoint> points;
    for (const char* name : names) points.push_back({name});
    return points;
}

TEST(MapResults, EachResultOnItsPointInTheOrderMeasured) {
    const struct {
        const char* name;
        std::vector<SchemePoint> points;
        std::vector<MeasurementWord> results;
        bool overflowed;
        std::vector<State> states;
        std::vector<int> outOfScheme;
        std::vector<std::string> missing;
    } cases[] = {
        {"as many", Points({"1", "2", "2а"}), {Tenths(90), Tenths(91), Tenths(92)}, false,
         {State::Measured, State::Measured, State::Measured}, {}, {}},
        {"fewer: the rest missing, named", Points({"1", "2", "2а", "3"}), {Tenths(90), Tenths(91)}, false,
         {State::Measured, State::Measured, State::Missing, State::Missing}, {}, {"2а", "3"}},
        {"more: the extra outside the scheme", Points({"1", "2"}), {Tenths(90), Tenths(91), Tenths(92), Tenths(93)}, false,
         {State::Measured, State::Measured, State::OutOfScheme, State::OutOfScheme}, {3, 4}, {}},
        {"a метка keeps the order", Points({"1", "2", "3"}), {Tenths(90), Mark(), Tenths(92)}, false,
         {State::Measured, State::NotMeasured, State::Measured}, {}, {}},
        {"a velocity is no thickness", Points({"1", "2"}), {Velocity(5920), Tenths(92)}, false,
         {State::NotMeasured, State::Measured}, {}, {}},
        {"no scheme: every result outside it", {}, {Tenths(90)}, false, {State::OutOfScheme}, {1}, {}},
        {"an overflowed file is not put on points", Points({"1", "2"}), {Tenths(90), Tenths(91)}, true, {}, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const PointMapping mapping = MapResults(c.points, c.results, c.overflowed);
        EXPECT_EQ(mapping.mapped, !c.overflowed);
        std::vector<State> states;
        for (const PointReading& reading : mapping.readings) states.push_back(reading.state);
        EXPECT_EQ(states, c.states);
        EXPECT_EQ(mapping.outOfScheme, c.outOfScheme);
        EXPECT_EQ(mapping.missing, c.missing);
    }
    // A point's reading names its result and thickness; the third of four points above is 2а.
    const PointMapping mapping = MapResults(Points({"1", "2", "2а", "3"}), {Tenths(90), Mark(), Tenths(88), Tenths(87)});
    ASSERT_EQ(mapping.readings.size(), 4u);
    EXPECT_EQ(mapping.readings[2].point, 2);
    EXPECT_EQ(mapping.readings[2].result, 3);
    EXPECT_EQ(mapping.readings[2].hundredths, 880);
    EXPECT_EQ(mapping.readings[1].hundredths, std::nullopt);
}

// Points paired by name across two versions of a scheme: the added and the removed named, the
// rest still paired — point 3 is the older's third and the newer's fourth once 2а is added.
TEST(PairPoints, ByNameAcrossVersions) {
    const PointPairs added = PairPoints(Points({"1", "2", "3", "4", "5"}), Points({"1", "2", "2а", "3", "4", "5"}));
    EXPECT_EQ(added.paired, (std::vector<std::pair<int, int>>{{0, 0}, {1, 1}, {2, 3}, {3, 4}, {4, 5}}));
    EXPECT_EQ(added.added, std::vector<std::string>{"2а"});
    EXPECT_TRUE(added.removed.empty());

    const PointPairs removed = PairPoints(Points({"1", "2", "С1-С", "3"}), Points({"3", " с1-с ", "1"}));
    EXPECT_EQ(removed.paired, (std::vector<std::pair<int, int>>{{3, 0}, {2, 1}, {0, 2}})) << "in the newer's order, names as typed";
    EXPECT_TRUE(removed.added.empty());
    EXPECT_EQ(removed.removed, std::vector<std::string>{"2"});
}

// A point's fields as typed, each fault naming its field; positions in tenths of a percent.
TEST(SchemePoints, TypedFieldsAreHeldToTheirBounds) {
    const struct {
        const char* position;
        std::optional<int> tenths;
    } positions[] = {{"0", 0}, {"12,5", 125}, {" 40 ", 400}, {"100", 1000}, {"100.0", 1000}, {"100.1", std::nullopt},
                     {"12.55", std::nullopt}, {"-1", std::nullopt}, {"", std::nullopt}, {",5", std::nullopt}, {"1e2", std::nullopt}};
    for (const auto& p : positions) EXPECT_EQ(ParsePosition(p.position), p.tenths) << p.position;
    EXPECT_EQ(PositionText(125), "12.5");
    EXPECT_EQ(PositionText(400), "40");

    const struct {
        SchemePoint point;
        std::optional<PointField> fault;
    } points[] = {
        {{"2а", "обечайка 1, север", 125, 500}, std::nullopt},
        {{" ", ""}, PointField::Name},
        {{"'=1", ""}, PointField::Name},
        {{"123456789012345678901", ""}, PointField::Name},
        {{"1", "в две\nстроки"}, PointField::Place},
        {{"1", "", 1001, 0}, PointField::X},
        {{"1", "", 10, std::nullopt}, PointField::Y},
    };
    for (const auto& p : points) {
        const std::optional<PointFault> fault = PointFaultOf(p.point);
        EXPECT_EQ(fault ? std::optional(fault->field) : std::nullopt, p.fault) << p.point.name;
    }
    EXPECT_EQ(FilePointsFault(Points({"1", "2а", "3"})), "");
    EXPECT_EQ(FilePointsFault(Points({"1", "2а", " 2А"})), "точка « 2А» названа дважды");
}

// The report with a scheme in force: each result's line names its point, a "метка" a point not
// measured, a result past the scheme said; points the file did not reach named; an overflowed
// file's results left off the points and said. The version in force on the day measured.
TEST(SchemeInTheReport, EachResultNamesItsPoint) {
    ImageBuilder builder = ImageBuilder::OneFile();
    builder.Results(0, ValueKind::vkThicknessTenths, {90, 0, 88, 87});
    builder.Result(0, 1, 0xC0, 0x00);
    ObjectNorms norms;
    norms.object = "Котёл-1";
    norms.schemes.push_back({{}, NormsDay{2025, 1, 1}});
    norms.schemes[0].points.files[4] = Points({"1", "2", "3"});
    norms.schemes.push_back({{}, NormsDay{2026, 6, 1}});
    norms.schemes[1].points.files[4] = Points({"1", "2", "2а", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14", "15"});
    const struct {
        const char* dateTime;
        Lines results;
        Lines said;
    } cases[] = {
        {"01.12.2025 10:00",
         {"       1)   9.0 мм  точка 1", "       2)   ---  точка 2, не измерена", "       3)   8.8 мм  точка 3",
          "       4)   8.7 мм  вне схемы"},
         {" Вне схемы: № 4"}},
        {"01.12.2026 10:00",
         {"       1)   9.0 мм  точка 1", "       2)   ---  точка 2, не измерена", "       3)   8.8 мм  точка 2а",
          "       4)   8.7 мм  точка 3"},
         {" Точки схемы без результата: 4, 5, 6, 7, 8, 9, 10, 11, 12,", "     13, 14, 15"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dateTime);
        ReportLedger ledger;
        const ReadOutRun out = RunReadOut(builder, 4, 4, ledger, {.dateTime = c.dateTime}, kMarch5th, &norms);
        EXPECT_EQ(Slice(out.lines, 7, 4), c.results);
        EXPECT_EQ(Slice(out.lines, 15, static_cast<int>(c.said.size())), c.said);
        EXPECT_EQ(out.lines[15 + c.said.size()], kRule);
        EXPECT_EQ(out.ledgerProblem, "");
    }

    // An overflowed file: the results in memory order, not put on points.
    norms.schemes[1].points.files[2] = Points({"1", "2"});
    ImageBuilder overflowed = ImageBuilder::OneFile();
    overflowed.Written(0, 20).Byte(0, offset::kOverflowBitsLow, 0x04);
    for (int slot = 0; slot < 100; ++slot) overflowed.Result(0, slot, 0x00, static_cast<std::uint8_t>(slot + 1));
    ReportLedger ledger;
    const ReadOutRun out = RunReadOut(overflowed, 2, 2, ledger, {.dateTime = "01.12.2026"}, kMarch5th, &norms);
    EXPECT_EQ(out.lines[8], "       1)   0.1 мм");
    EXPECT_NE(std::find(out.lines.begin(), out.lines.end(), " Файл переполнен: результаты не отнесены к точкам схемы"), out.lines.end());
    EXPECT_EQ(out.ledgerProblem, "");
}

}  // namespace
}  // namespace ork::gauge