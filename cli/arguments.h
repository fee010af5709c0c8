// A small command-line parser: options are "--name VALUE", "--name=VALUE" or "--name" alone;
// "--" ends the options. Anything it cannot take raises UsageError with a one-line reason.
#pragma once

#include <map>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "gauge/read_out_report.h"
#include <vector>

namespace ork::cli {

class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct OptionSpec {
    std::string_view name;  // with its leading dashes: "--file", "-o"
    bool takesValue;
};

class ParsedArguments {
public:
    std::vector<std::string> positional;

    bool Has(std::string_view name) const { return options_.contains(std::string(name)); }
    std::optional<std::string> Value(std::string_view name) const;

    void Set(std::string_view name, std::string value);

private:
    std::map<std::string, std::string, std::less<>> options_;
};

ParsedArguments ParseArguments(std::span<const std::string> args, std::span<const OptionSpec> options);

// Strict whole-number parsing for option values: decimal digits only, within min..max.
int ParseNumber(std::string_view optionName, std::string_view text, int min, int max);

// A header text for the report: valid UTF-8 holding no line break.
std::string CheckHeaderText(std::string_view optionName, std::string text);

// The report's header texts from --description, --operator, --device and --date, each
// checked as above; a missing option leaves its text empty.
gauge::HeaderTexts HeaderTextsFrom(const ParsedArguments& parsed);

}  // namespace ork::cli
