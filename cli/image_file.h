#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ork::cli {

// The bytes of a memory image file: 256 bytes (one file) or 2560 (all ten). Any other size,
// or a file that cannot be read, raises UsageError naming the problem.
std::vector<std::uint8_t> ReadImageFile(const std::string& path);

}  // namespace ork::cli
