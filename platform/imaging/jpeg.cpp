// JPEG pictures from memory through libjpeg-turbo's TurboJPEG interface. The
// library's error exits jump back inside its own functions, which return -1,
// so nothing unwinds across these frames.
#include <turbojpeg.h>

#include <bit>
#include <limits>
#include <memory>

#include "imaging/imaging.h"

namespace os::imaging {

namespace {

struct Decompressor {
    void operator()(void* handle) const { tjDestroy(handle); }
};

// Pixels 0xAARRGGBB in memory order: B, G, R, A on little-endian machines.
constexpr int kPixelFormat = std::endian::native == std::endian::little ? TJPF_BGRA : TJPF_ARGB;

// Warnings (data cut short, a bad marker) stop the decoding as errors do:
// damaged bytes give no picture. Progressive files are limited in scans.
constexpr int kDecodeFlags = TJFLAG_ACCURATEDCT | TJFLAG_STOPONWARNING | TJFLAG_LIMITSCANS;

}  // namespace

Picture DecodeJpeg(std::span<const std::uint8_t> bytes) {
    Picture out;
    if (bytes.empty() || bytes.size() > std::numeric_limits<unsigned long>::max()) return out;
    const std::unique_ptr<void, Decompressor> decoder(tjInitDecompress());
    if (!decoder) return out;
    const auto size = static_cast<unsigned long>(bytes.size());
    int w = 0, h = 0, subsampling = 0, colourspace = 0;
    // The header's size is checked before any pixel memory is taken.
    if (tjDecompressHeader3(decoder.get(), bytes.data(), size, &w, &h, &subsampling, &colourspace) != 0) return out;
    if (w <= 0 || h <= 0 || w > kMaxPictureSide || h > kMaxPictureSide ||
        std::int64_t(w) * std::int64_t(h) > kMaxPicturePixels)
        return out;
    std::vector<std::uint32_t> pixels(std::size_t(w) * std::size_t(h));
    if (tjDecompress2(decoder.get(), bytes.data(), size, reinterpret_cast<unsigned char*>(pixels.data()), w, w * 4, h,
                      kPixelFormat, kDecodeFlags) != 0)
        return out;
    out.width = w;
    out.height = h;
    out.pixels = std::move(pixels);
    return out;
}

}  // namespace os::imaging
