/*
 * Loads a memory image from a file, accepting only the sizes a whole image can have and throwing a
 * UsageError that starts with the path otherwise.
 */
#include "cli/image_file.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

#include "cli/arguments.h"
#include "gauge/memory_file.h"
#include "platform/atomic_file.h"

namespace ork::cli {

std::vector<std::uint8_t> ReadImageFile(const std::string& path) {
    // Cleared so that an older error is not reported; if opening fails without setting it, ENOENT
    // is used.
    errno = 0;
    std::ifstream file(platform::PathFromUtf8(path), std::ios::binary);
    if (!file) throw UsageError(path + ": cannot open: " + std::strerror(errno != 0 ? errno : ENOENT));

    // Read one byte past the largest image so that a larger file is told apart.
    std::vector<std::uint8_t> bytes(gauge::kAllFilesSize + 1);
    // A shorter file sets eof and fail but not bad, so gcount gives its size.
    file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (file.bad()) throw UsageError(path + ": cannot read");
    bytes.resize(static_cast<std::size_t>(file.gcount()));
    if (!gauge::MemoryImage::IsImageSize(bytes.size())) {
        const std::string size = bytes.size() > gauge::kAllFilesSize ? "more than 2560" : std::to_string(bytes.size());
        throw UsageError(path + ": " + size + " bytes; a memory image holds 256 bytes (one file) or 2560 (all ten)");
    }
    return bytes;
}

}  // namespace ork::cli
