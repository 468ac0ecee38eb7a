// Picture effects on 32-bit pictures (rows top-down, pixels 0xAARRGGBB):
// JPEG decoding from memory, emboss, a bevelled raised frame, and the
// source-over pixel combination with which one picture is blended into another.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace os::imaging {

struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;  // width x height, row by row from the top

    bool Empty() const { return width <= 0 || height <= 0 || pixels.size() != std::size_t(width) * std::size_t(height); }
    std::uint32_t& At(int x, int y) { return pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
    std::uint32_t At(int x, int y) const { return pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
};

// Limits of a decoded picture: each side, and the whole.
inline constexpr int kMaxPictureSide = 16384;
inline constexpr std::int64_t kMaxPicturePixels = std::int64_t(1) << 26;

// A JPEG picture from its bytes, opaque; empty for bytes that are no JPEG,
// are damaged or declare a picture beyond the limits.
Picture DecodeJpeg(std::span<const std::uint8_t> bytes);

// The source pixel over the destination pixel: both alphas 0 give white with
// alpha 0; a transparent source keeps the destination; a transparent
// destination or an opaque source gives the source; otherwise each channel is
// weighted by ws = sa x 255 and wd = (255 - sa) x da and alpha is (ws + wd) / 255.
std::uint32_t CombinePixel(std::uint32_t destination, std::uint32_t source);

// Blends `source` into `target` over the overlap of both from their top-left
// corners, each source alpha scaled to alpha x percent / 100 first. Nothing
// happens when either picture is empty.
void BlendInto(Picture& target, const Picture& source, int percent);

// The emboss effect: each channel becomes 128 plus the difference between the
// pixel below right and the pixel above left (edges repeat), clamped; alpha
// is kept.
void Emboss(Picture& picture);

// A bevelled frame `width` pixels wide at the picture's edges: the top and
// left bands lightened, the bottom and right bands darkened.
void RaisedFrame(Picture& picture, int width);

}  // namespace os::imaging
