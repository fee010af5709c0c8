// What a picture's bytes are, read from their first bytes alone: a PNG or a JPEG and its size
// in pixels. An object's drawing is taken only when it is one of the two, whole enough to say
// its size; nothing here decodes its pixels.
#pragma once

#include <optional>
#include <string_view>

namespace ork::gauge {

enum class PictureFormat { Png, Jpeg };

struct PictureInfo {
    PictureFormat format = PictureFormat::Png;
    int width = 0;
    int height = 0;
};

std::optional<PictureInfo> ReadPictureInfo(std::string_view bytes);
// ".png" or ".jpg"
std::string_view PictureExtension(PictureFormat format);

}  // namespace ork::gauge
