/*
 * Checks how command-line arguments are sorted into option values, flags and positionals, and how
 * numbers are read from text. The parsing tests share one small option table through a helper, and
 * bad input must surface as a UsageError, for parsing with its exact message.
 */
#include "cli/arguments.h"

#include <gtest/gtest.h>

#include <array>

namespace ork::cli {
namespace {

// True marks an option that takes a value, false a plain flag.
constexpr std::array<OptionSpec, 3> kOptions = {{{"--file", true}, {"-o", true}, {"--all", false}}};

ParsedArguments Parse(std::vector<std::string> args) { return ParseArguments(args, kOptions); }

TEST(Arguments, ValuesFlagsAndPositionals) {
    const ParsedArguments a = Parse({"image", "--file", "3", "-o", "out.txt", "--all"});
    EXPECT_EQ(a.positional, std::vector<std::string>{"image"});
    EXPECT_EQ(a.Value("--file"), "3");
    EXPECT_EQ(a.Value("-o"), "out.txt");
    EXPECT_TRUE(a.Has("--all"));

    // The "--" itself is dropped from the positionals, while a lone "-" is kept.
    const ParsedArguments b = Parse({"--file=", "--", "--all", "-"});
    EXPECT_EQ(b.Value("--file"), "") << "an empty value is still a value";
    EXPECT_FALSE(b.Has("--all")) << "after -- everything is positional";
    EXPECT_EQ(b.positional, (std::vector<std::string>{"--all", "-"}));

    // An option that needs a value takes the next argument whatever it looks like.
    const ParsedArguments c = Parse({"--file", "--all"});
    EXPECT_EQ(c.Value("--file"), "--all") << "a value may look like an option";
}

TEST(Arguments, RefusedWithTheirReason) {
    // Repeats count across spellings, as with "-o a" and "-o=b", and "--files" is not taken for
    // "--file".
    const struct {
        std::vector<std::string> args;
        const char* says;
    } cases[] = {
        {{"--file", "1", "--file", "2"}, "--file is given more than once"},
        {{"--all", "--all"}, "--all is given more than once"},
        {{"-o", "a", "-o=b"}, "-o is given more than once"},
        {{"--nope"}, "unknown option --nope"},
        {{"--files", "1"}, "unknown option --files"},
        {{"--all=1"}, "--all takes no value"},
        {{"--file"}, "--file needs a value"},
    };
    for (const auto& c : cases) {
        try {
            Parse(c.args);
            // Reached only when nothing was thrown; the remaining cases still run.
            ADD_FAILURE() << c.says << ": taken";
        } catch (const UsageError& e) {
            EXPECT_EQ(std::string(e.what()), c.says);
        }
    }
}

TEST(Arguments, NumbersAreWholeAndInRange) {
    EXPECT_EQ(ParseNumber("--file", "0", 0, 9), 0);
    // A leading zero does not make the number octal.
    EXPECT_EQ(ParseNumber("--file", "09", 0, 9), 9);
    // "10" and "-1" lie just outside 0 to 9; the twenty nines exceed 64 bits and must still end in
    // a UsageError.
    for (const char* bad : {"", "10", "-1", "+3", " 7", "7 ", "abc", "3.0", "99999999999999999999"}) {
        EXPECT_THROW(ParseNumber("--file", bad, 0, 9), UsageError) << bad;
    }
}

}  // namespace
}  // namespace ork::cli
