// Pictures from module resources: PNG through our own decoder, JPEG through
// the image kit.

#include "graphics/resources/CGdiPlusBitmapResource.h"

#include <algorithm>

#include "graphics/png/PngDecoder.h"
#include "sys/resources.h"

namespace {

// The length test comes first, so a resource shorter than 8 bytes is not compared past its end.
bool IsPng(const std::vector<std::uint8_t>& b) {
    static constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    return b.size() >= 8 && std::equal(kSignature, kSignature + 8, b.begin());
}

// A decoder error gives the empty picture, which Load takes as failure.
os::imaging::Picture DecodePngPicture(const std::vector<std::uint8_t>& b) {
    os::imaging::Picture out;
    PngInfo info;
    std::vector<std::uint8_t> rgba;
    DecodePng(info, rgba, b.data(), b.size());
    if (info.error != 0) return out;
    out.width = int(info.width);
    out.height = int(info.height);
    // Widening the width first keeps the product out of 32-bit arithmetic.
    out.pixels.resize(std::size_t(info.width) * info.height);
    for (std::size_t i = 0; i < out.pixels.size(); ++i) {
        const std::uint8_t* p = rgba.data() + i * 4;
        // Reorders R, G, B, A bytes into 0xAARRGGBB: 11 22 33 FF becomes 0xFF112233.
        out.pixels[i] = (std::uint32_t(p[3]) << 24) | (std::uint32_t(p[0]) << 16) | (std::uint32_t(p[1]) << 8) | p[2];
    }
    return out;
}

}  // namespace

void CGdiPlusBitmapResource::Release() {
    bitmap = os::imaging::Picture{};
    bytes.clear();
    bytes.shrink_to_fit();
}

bool CGdiPlusBitmapResource::Load(int id, const char16_t* type, os::HMODULE module) {
    Release();
    // Only the low 16 bits of id count: 0x10065 looks up 0x0065.
    const std::span<const std::uint8_t> found = os::FindResourceBytes(module, id & 0xFFFF, type);
    if (found.empty()) return false;
    bytes.assign(found.begin(), found.end());
    // Whatever lacks the PNG signature goes to the JPEG decoder; the resource type has no say in
    // the choice.
    bitmap = IsPng(bytes) ? DecodePngPicture(bytes) : os::imaging::DecodeJpeg(bytes);
    if (bitmap.Empty()) {
        Release();
        return false;
    }
    return true;
}
