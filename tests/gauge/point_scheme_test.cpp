// A file's results put on its scheme's points, in the order measured: a table of files against
// schemes — as many results as points, fewer, more, a "метка" in the middle, a velocity, an
// overflowed file.
#include "gauge/point_scheme.h"

#include <gtest/gtest.h>

namespace ork::gauge {
namespace {

using State = PointReading::State;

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

}  // namespace
}  // namespace ork::gauge