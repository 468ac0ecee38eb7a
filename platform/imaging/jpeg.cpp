// JPEG pictures from memory through stb_image, compiled here as static
// functions (the chart library has its own copy) and limited to JPEG.
#include "imaging/imaging.h"

#include <limits>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace os::imaging {

Picture DecodeJpeg(std::span<const std::uint8_t> bytes) {
    Picture out;
    if (bytes.empty() || bytes.size() > std::size_t(std::numeric_limits<int>::max())) return out;
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int size = static_cast<int>(bytes.size());
    int w = 0, h = 0, channels = 0;
    // The header's size is checked before any pixel memory is taken.
    if (!stbi_info_from_memory(data, size, &w, &h, &channels)) return out;
    if (w <= 0 || h <= 0 || w > kMaxPictureSide || h > kMaxPictureSide ||
        std::int64_t(w) * std::int64_t(h) > kMaxPicturePixels)
        return out;
    stbi_uc* rgba = stbi_load_from_memory(data, size, &w, &h, &channels, 4);
    if (!rgba) return out;
    out.width = w;
    out.height = h;
    out.pixels.resize(std::size_t(w) * std::size_t(h));
    for (std::size_t i = 0; i < out.pixels.size(); ++i) {
        const stbi_uc* p = rgba + i * 4;
        out.pixels[i] = 0xFF000000u | (std::uint32_t(p[0]) << 16) | (std::uint32_t(p[1]) << 8) | p[2];
    }
    stbi_image_free(rgba);
    return out;
}

}  // namespace os::imaging
