/*
 * Checks how TextLineList cuts added text into lines and how it answers reads by index. A carriage
 * return, a line feed and the two as a pair each count as one break.
 */
#include "gauge/line_list.h"

#include <gtest/gtest.h>

namespace ork::gauge {
namespace {

using Lines = std::vector<std::string>;

TEST(TextLineList, EachLineBreakInAnAddedTextStartsAnotherLine) {
    const struct {
        const char* added;
        Lines lines;
    } cases[] = {
        {"one", {"one"}},
        {"", {""}},
        {"Найдено более одного.\nОтключите", {"Найдено более одного.", "Отключите"}},
        {"a\r\nb", {"a", "b"}},
        {"a\rb\n\nc", {"a", "b", "", "c"}},
        {"end\n", {"end", ""}},
    };
    for (const auto& c : cases) {
        TextLineList list;
        list.Add(c.added);
        EXPECT_EQ(list.Lines(), c.lines) << c.added;
    }
}

TEST(TextLineList, ReadsPastTheEndAsEmptyAndClears) {
    TextLineList list;
    list.Add("first");
    // A blank is kept as it is, so Line(1) can be told from the empty text an index past the end
    // gives.
    list.Add(" ");
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Line(1), " ");
    EXPECT_EQ(list.Line(2), "");
    EXPECT_EQ(list.Line(-1), "");
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.Line(0), "");
}

}  // namespace
}  // namespace ork::gauge
