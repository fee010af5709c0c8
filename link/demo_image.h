#pragma once

#include <cstdint>
#include <span>

namespace ork::link {

// The ten memory files of the demo gauge (tools/demo-image/demo.img, built in).
std::span<const std::uint8_t> DemoMemoryImage();

}  // namespace ork::link
