/*
 * Turns raw arguments into positional words and a map of options, checked against the caller's
 * specs. ParseArguments settles the form only: unknown names, repeats, missing or surplus values.
 * What a value may hold is checked afterwards, by ParseNumber and CheckHeaderText. Each refusal is
 * thrown at once, so no partly filled result reaches the caller.
 */
#include "cli/arguments.h"

#include <algorithm>
#include <charconv>

#include "gauge/utf8.h"

namespace ork::cli {

namespace {

const OptionSpec* FindOption(std::span<const OptionSpec> options, std::string_view name) {
    const auto it = std::find_if(options.begin(), options.end(), [&](const OptionSpec& o) { return o.name == name; });
    return it == options.end() ? nullptr : &*it;
}

}  // namespace

std::optional<std::string> ParsedArguments::Value(std::string_view name) const {
    const auto it = options_.find(name);
    if (it == options_.end()) return std::nullopt;
    return it->second;
}

void ParsedArguments::Set(std::string_view name, std::string value) {
    // emplace leaves an existing entry alone and reports false, which is how a repeated option is
    // noticed.
    if (!options_.emplace(std::string(name), std::move(value)).second) {
        throw UsageError(std::string(name) + " is given more than once");
    }
}

ParsedArguments ParseArguments(std::span<const std::string> args, std::span<const OptionSpec> options) {
    ParsedArguments parsed;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // A lone "-" is a positional word, and so is everything after "--", even a second "--".
        if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
            parsed.positional.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        const auto equals = arg.find('=');
        // Without "=", `equals` is npos and substr takes the whole argument.
        const std::string name = arg.substr(0, equals);
        const OptionSpec* option = FindOption(options, name);
        if (option == nullptr) throw UsageError("unknown option " + name);
        if (!option->takesValue) {
            if (equals != std::string::npos) throw UsageError(name + " takes no value");
            parsed.Set(name, {});
        } else if (equals != std::string::npos) {
            // Only the first "=" divides: "--date=a=b" gives "a=b". "--date=" gives an empty value
            // that still counts as given.
            parsed.Set(name, arg.substr(equals + 1));
        } else if (i + 1 < args.size()) {
            // The next argument is taken whatever it looks like, so "--file --csv" makes "--csv"
            // the value; ++i keeps the loop from reading it again.
            parsed.Set(name, args[++i]);
        } else {
            throw UsageError(name + " needs a value");
        }
    }
    return parsed;
}

int ParseNumber(std::string_view optionName, std::string_view text, int min, int max) {
    int value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars would accept a minus sign, so "-0" would pass a range that starts at 0; this test
    // refuses it. Overflow shows in `ec`.
    const bool digitsOnly = !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!digitsOnly || result.ec != std::errc{} || result.ptr != text.data() + text.size() || value < min ||
        value > max) {
        throw UsageError(std::string(optionName) + " takes a whole number from " + std::to_string(min) + " to " +
                         std::to_string(max));
    }
    return value;
}

std::string CheckHeaderText(std::string_view optionName, std::string text) {
    if (!text::IsValidUtf8(text)) throw UsageError(std::string(optionName) + " is not UTF-8 text");
    if (text.find_first_of("\r\n") != std::string::npos) {
        throw UsageError(std::string(optionName) + " must be one line: it holds a line break");
    }
    return text;
}

gauge::HeaderTexts HeaderTextsFrom(const ParsedArguments& parsed) {
    const auto text = [&](std::string_view name) { return CheckHeaderText(name, parsed.Value(name).value_or("")); };
    // A braced list is evaluated from left to right, so with several bad texts the first in this
    // order is reported.
    return {text("--description"), text("--operator"), text("--device"), text("--date")};
}

}  // namespace ork::cli
