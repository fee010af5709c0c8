#pragma once

#include <string>
#include <string_view>

namespace ork::output {

struct WriteResult {
    int errorCode = 0;    // the system's error code (errno, or GetLastError on Windows); 0: done
    std::string message;  // what went wrong, in English, for logs and ork-cli

    bool ok() const { return errorCode == 0; }
};

// Writes `bytes` to a new file beside `path` and then puts it in the place of `path`, so
// that `path` holds either its earlier content or all of the new one, never a part. An
// earlier file's permissions carry over to the new one.
WriteResult WriteFileAtomically(const std::string& path, std::string_view bytes);

}  // namespace ork::output
