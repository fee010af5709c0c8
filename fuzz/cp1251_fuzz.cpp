// Windows-1251: decoding then encoding gives back every byte string; encoding any text
// never fails.
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "gauge/cp1251.h"
#include "gauge/utf8.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace ork::text;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::string decoded = DecodeCp1251(bytes);
    if (!IsValidUtf8(decoded) || CharCount(decoded) != size || EncodeCp1251(decoded) != bytes) {
        std::fprintf(stderr, "decode then encode changed the bytes\n");
        std::abort();
    }
    // The same bytes taken as UTF-8: one byte out per character, "?" for what has no byte.
    if (EncodeCp1251(bytes).size() != CharCount(bytes)) {
        std::fprintf(stderr, "encoding lost or added characters\n");
        std::abort();
    }
    return 0;
}
