// A text on one line of a file of ours (the index, a correction): backslashes, tabs and line
// breaks escaped, and read back strictly (a stray backslash makes the line none).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ork::archive {

void AppendEscaped(std::string& out, std::string_view text);
std::string Escaped(std::string_view text);
std::optional<std::string> Unescaped(std::string_view text);

// A line's fields, apart by tabs (an escaped text holds none of its own).
std::vector<std::string_view> TabFields(std::string_view line);

}  // namespace ork::archive
