# Writes a C++ source that defines the bytes of INPUT as NAME() in NAMESPACE:
#   cmake -DINPUT=... -DOUTPUT=... -DNAMESPACE=ork::link -DNAME=DemoMemoryImage -P EmbedBytes.cmake
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" hexLength)
math(EXPR size "${hexLength} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "((0x..,){16})" "\\1\n    " bytes "${bytes}")
file(WRITE "${OUTPUT}.tmp"
"// Generated from ${INPUT}; do not edit.
#include <array>
#include <cstdint>
#include <span>

namespace ${NAMESPACE} {

namespace {
constexpr std::array<std::uint8_t, ${size}> kBytes = {
    ${bytes}
};
}  // namespace

std::span<const std::uint8_t> ${NAME}() { return kBytes; }

}  // namespace ${NAMESPACE}
")
# Touch the output only when it changes, so that nothing rebuilds for nothing.
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
