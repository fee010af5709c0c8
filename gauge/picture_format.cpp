#include "gauge/picture_format.h"

#include <cstdint>

namespace ork::gauge {

namespace {

constexpr int kMostSide = 30000;  // pixels: more is no drawing of ours

std::uint32_t BigEndian(std::string_view bytes, std::size_t at, std::size_t size) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < size; ++i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

std::optional<PictureInfo> Sized(PictureFormat format, std::uint32_t width, std::uint32_t height) {
    if (width == 0 || height == 0 || width > kMostSide || height > kMostSide) return std::nullopt;
    return PictureInfo{format, static_cast<int>(width), static_cast<int>(height)};
}

std::optional<PictureInfo> PngInfo(std::string_view bytes) {
    // The signature, then the header chunk first of all: its length, "IHDR", width, height.
    if (bytes.size() < 24 || bytes.substr(0, 8) != std::string_view("\x89PNG\r\n\x1a\n", 8) || bytes.substr(12, 4) != "IHDR") {
        return std::nullopt;
    }
    return Sized(PictureFormat::Png, BigEndian(bytes, 16, 4), BigEndian(bytes, 20, 4));
}

bool IsFrameMarker(unsigned char marker) {
    // The starts of frame: 0xC0 to 0xCF but for the tables (0xC4, 0xC8, 0xCC).
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

std::optional<PictureInfo> JpegInfo(std::string_view bytes) {
    if (bytes.size() < 4 || static_cast<unsigned char>(bytes[0]) != 0xFF || static_cast<unsigned char>(bytes[1]) != 0xD8) {
        return std::nullopt;
    }
    // Segment after segment, each a marker and its length, until the frame's header.
    std::size_t at = 2;
    while (at + 4 <= bytes.size()) {
        if (static_cast<unsigned char>(bytes[at]) != 0xFF) return std::nullopt;
        const auto marker = static_cast<unsigned char>(bytes[at + 1]);
        if (marker == 0xFF) {  // a fill byte
            ++at;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {  // no length
            at += 2;
            continue;
        }
        if (marker == 0xD9 || marker == 0xDA) return std::nullopt;  // the end, or data before any frame
        const std::uint32_t length = BigEndian(bytes, at + 2, 2);
        if (length < 2) return std::nullopt;
        if (IsFrameMarker(marker)) {
            // The precision, the height, the width.
            if (length < 7 || at + 9 > bytes.size()) return std::nullopt;
            return Sized(PictureFormat::Jpeg, BigEndian(bytes, at + 7, 2), BigEndian(bytes, at + 5, 2));
        }
        at += 2 + length;
    }
    return std::nullopt;
}

}  // namespace

std::optional<PictureInfo> ReadPictureInfo(std::string_view bytes) {
    if (std::optional<PictureInfo> png = PngInfo(bytes)) return png;
    return JpegInfo(bytes);
}

std::string_view PictureExtension(PictureFormat format) { return format == PictureFormat::Png ? ".png" : ".jpg"; }

}  // namespace ork::gauge
