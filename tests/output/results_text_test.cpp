/*
 * Checks the bytes ComposeResultsText makes of a list of lines, with no file involved: each case
 * fills a fresh view and compares the whole result.
 */
#include "output/results_text.h"

#include <gtest/gtest.h>

namespace ork::output {
namespace {

TEST(ResultsText, LinesInWindows1251EachEndedByCrLfUpToTheFirstEmptyLine) {
    const struct {
        const char* name;
        std::vector<std::string> lines;
        // Expected bytes in Windows-1251. A literal is split after \xCA because the 5 that follows
        // would otherwise be read as another hex digit.
        std::string bytes;
    } cases[] = {
        {"empty view", {}, ""},
        {"three one-character lines", {"a", "b", "c"}, "a\r\nb\r\nc\r\n"},
        {"a blank line is one space", {"x", " ", "y"}, "x\r\n \r\ny\r\n"},
        {"an empty line ends the file", {"x", "", "y"}, "x\r\n"},
        {"Cyrillic in its code page", {" Прибор:  ОРВЕН-К5 № 12"}, " \xCF\xF0\xE8\xE1\xEE\xF0:  \xCE\xD0\xC2\xC5\xCD-\xCA" "5 \xB9 12\r\n"},
        {"what the code page cannot hold", {"Ø≈"}, "??\r\n"},
    };
    for (const auto& c : cases) {
        gauge::TextLineList view;
        for (const std::string& line : c.lines) view.Add(line);
        const std::string bytes = ComposeResultsText(view);
        EXPECT_EQ(bytes, c.bytes) << c.name;
    }
}

}  // namespace
}  // namespace ork::output
