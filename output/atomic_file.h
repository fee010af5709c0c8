#pragma once

#include <string>
#include <string_view>

namespace ork::output {

// Writes `bytes` to a new file beside `path` and then puts it in the place of `path`, so
// that `path` holds either its earlier content or all of the new one, never a part. Returns
// an empty text on success, otherwise what went wrong, with the system's error code.
std::string WriteFileAtomically(const std::string& path, std::string_view bytes);

}  // namespace ork::output
