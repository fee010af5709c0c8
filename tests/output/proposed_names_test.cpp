// The names save and print dialogs propose: the object and the day measured, as a file may
// be named on either system.
#include "output/proposed_names.h"

#include <gtest/gtest.h>

#include <vector>

namespace ork::output {
namespace {

gauge::ReadOut Read(const char* description, const char* dateTime, int day) {
    gauge::ReadOut read;
    read.header = {description, "Иванов", "1024", dateTime};
    read.time = {2027, 12, day, 11, 10, 0};
    return read;
}

TEST(ProposedName, TheObjectAndTheDayMeasured) {
    const struct {
        const char* name;
        std::vector<gauge::ReadOut> reads;
        const char* proposed;
    } cases[] = {
        {"the day typed, as the program fills it", {Read("Сосуд В-12", "01.12.2027, 10:00:00", 15)}, "Сосуд В-12 01.12.2027"},
        {"the day typed alone, blanks around", {Read("  Сосуд   В-12 ", " 01.12.2027", 15)}, "Сосуд В-12 01.12.2027"},
        {"no day typed: the day of the read", {Read("Сосуд В-12", "", 15)}, "Сосуд В-12 15.12.2027"},
        {"a text that is no day: the day of the read", {Read("Сосуд В-12", "после ремонта", 15)}, "Сосуд В-12 15.12.2027"},
        {"not a day: month 13", {Read("Сосуд В-12", "01.13.2027", 15)}, "Сосуд В-12 15.12.2027"},
        {"one object, two days, in the calendar's order",
         {Read("Сосуд В-12", "", 15), Read("сосуд в-12", "03.02.2026", 15)}, "Сосуд В-12 03.02.2026–15.12.2027"},
        {"two reads of one day", {Read("Бак", "", 15), Read("Бак", "15.12.2027 08:00", 1)}, "Бак 15.12.2027"},
        {"two objects", {Read("Бак", "", 15), Read("Котёл", "", 16)}, "Результаты 15.12.2027–16.12.2027"},
        {"no object named", {Read("", "", 15)}, "Результаты 15.12.2027"},
        {"what a file name cannot hold", {Read("Бак 1/2: \"верх\"? <a|b>*", "", 15)}, "Бак 1_2_ _верх__ _a_b__ 15.12.2027"},
        {"dots at the end, which Windows drops", {Read("Бак...", "", 15)}, "Бак 15.12.2027"},
    };
    for (const auto& c : cases) {
        std::vector<const gauge::ReadOut*> reads;
        // Bound by reference, since the pointers must refer to the elements of c.reads; a copy per
        // iteration would leave them dangling by the call below.
        for (const gauge::ReadOut& read : c.reads) reads.push_back(&read);
        EXPECT_EQ(ProposedName(reads), c.proposed) << c.name;
    }
}

// A long object's name gives way to the days, and is never cut inside a letter.
TEST(ProposedName, ALongNameIsCutBetweenLettersAndKeepsTheDays) {
    std::string object;
    // Each "Ж" takes two bytes in UTF-8, so the object alone is 200 bytes, over the 120 allowed.
    for (int i = 0; i < 100; ++i) object += "Ж";
    const gauge::ReadOut read = Read(object.c_str(), "", 15);
    const gauge::ReadOut* const reads[] = {&read};
    const std::string name = ProposedName(reads);
    EXPECT_LE(name.size(), 120u);
    // Fatal on failure, because the subtraction below relies on this ending: a space and ten
    // characters of date, 11 bytes.
    ASSERT_TRUE(name.ends_with(" 15.12.2027")) << name;
    const std::string kept = name.substr(0, name.size() - 11);
    // The days leave 109 bytes, an odd number, so filling them to the last byte would split a
    // letter; 54 letters, 108 bytes, is the most that fits.
    EXPECT_EQ(kept.size() % 2, 0u) << "whole letters only";
    // The search goes byte by byte, so it finds anything foreign to the letter, such as an added
    // ellipsis, but not a half letter; the even size covers that.
    EXPECT_EQ(kept.find_first_not_of("Ж"), std::string::npos);
}

}  // namespace
}  // namespace ork::output
