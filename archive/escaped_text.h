// A text on one line of a file of ours (the index, a correction): backslashes, tabs and line
// breaks escaped, and read back strictly (a stray backslash makes the line none).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ork::archive {

void AppendEscaped(std::string& out, std::string_view text);
std::optional<std::string> Unescaped(std::string_view text);

}  // namespace ork::archive
