#include "cli/arguments.h"

#include <gtest/gtest.h>

#include <array>

namespace ork::cli {
namespace {

constexpr std::array<OptionSpec, 3> kOptions = {{{"--file", true}, {"-o", true}, {"--all", false}}};

ParsedArguments Parse(std::vector<std::string> args) { return ParseArguments(args, kOptions); }

TEST(Arguments, ValuesFlagsAndPositionals) {
    const ParsedArguments a = Parse({"image", "--file", "3", "-o", "out.txt", "--all"});
    EXPECT_EQ(a.positional, std::vector<std::string>{"image"});
    EXPECT_EQ(a.Value("--file"), "3");
    EXPECT_EQ(a.Value("-o"), "out.txt");
    EXPECT_TRUE(a.Has("--all"));

    const ParsedArguments b = Parse({"--file=", "--", "--all", "-"});
    EXPECT_EQ(b.Value("--file"), "") << "an empty value is still a value";
    EXPECT_FALSE(b.Has("--all")) << "after -- everything is positional";
    EXPECT_EQ(b.positional, (std::vector<std::string>{"--all", "-"}));

    const ParsedArguments c = Parse({"--file", "--all"});
    EXPECT_EQ(c.Value("--file"), "--all") << "a value may look like an option";
}

TEST(Arguments, NumbersAreWholeAndInRange) {
    EXPECT_EQ(ParseNumber("--file", "0", 0, 9), 0);
    EXPECT_EQ(ParseNumber("--file", "09", 0, 9), 9);
    for (const char* bad : {"", "10", "-1", "+3", " 7", "7 ", "abc", "3.0", "99999999999999999999"}) {
        EXPECT_THROW(ParseNumber("--file", bad, 0, 9), UsageError) << bad;
    }
}

}  // namespace
}  // namespace ork::cli
