// Picture effects on 32-bit pictures.
#include "imaging/imaging.h"

#include <algorithm>

namespace os::imaging {
namespace {

std::uint32_t Channel(std::uint32_t pixel, int shift) { return (pixel >> shift) & 0xFF; }

std::uint32_t Pack(std::uint32_t a, std::uint32_t r, std::uint32_t g, std::uint32_t b) {
    return (a << 24) | (r << 16) | (g << 8) | b;
}

}  // namespace

std::uint32_t CombinePixel(std::uint32_t destination, std::uint32_t source) {
    const std::uint32_t sa = Channel(source, 24), da = Channel(destination, 24);
    if (sa == 0 && da == 0) return 0x00FFFFFF;
    if (sa == 0) return destination;
    if (da == 0 || sa == 255) return source;
    const std::uint32_t ws = sa * 255, wd = (255 - sa) * da, sum = ws + wd;
    auto mix = [&](int shift) { return (Channel(source, shift) * ws + Channel(destination, shift) * wd) / sum; };
    return Pack(sum / 255, mix(16), mix(8), mix(0));
}

void BlendInto(Picture& target, const Picture& source, int percent) {
    if (target.Empty() || source.Empty()) return;
    percent = std::clamp(percent, 0, 100);
    const int w = std::min(target.width, source.width), h = std::min(target.height, source.height);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::uint32_t s = source.At(x, y);
            const std::uint32_t alpha = Channel(s, 24) * std::uint32_t(percent) / 100;
            target.At(x, y) = CombinePixel(target.At(x, y), (alpha << 24) | (s & 0x00FFFFFF));
        }
}

void Emboss(Picture& picture) {
    if (picture.Empty()) return;
    const Picture original = picture;
    const int w = picture.width, h = picture.height;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::uint32_t before = original.At(std::max(x - 1, 0), std::max(y - 1, 0));
            const std::uint32_t after = original.At(std::min(x + 1, w - 1), std::min(y + 1, h - 1));
            auto channel = [&](int shift) {
                const int v = 128 + int(Channel(after, shift)) - int(Channel(before, shift));
                return std::uint32_t(std::clamp(v, 0, 255));
            };
            picture.At(x, y) = Pack(Channel(original.At(x, y), 24), channel(16), channel(8), channel(0));
        }
}

void RaisedFrame(Picture& picture, int width) {
    if (picture.Empty() || width <= 0) return;
    const int w = picture.width, h = picture.height;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int toLeft = x, toTop = y, toRight = w - 1 - x, toBottom = h - 1 - y;
            const int nearLight = std::min(toLeft, toTop), nearDark = std::min(toRight, toBottom);
            if (std::min(nearLight, nearDark) >= width) continue;
            // The band nearer the pixel decides; the light bands win at the two
            // mixed corners above the diagonal.
            const bool light = nearLight < nearDark || (nearLight == nearDark && toTop + toLeft < toBottom + toRight);
            const std::uint32_t p = picture.At(x, y);
            auto shade = [&](int shift) {
                const std::uint32_t c = Channel(p, shift);
                return light ? c + (255 - c) / 2 : c / 2;
            };
            picture.At(x, y) = Pack(Channel(p, 24), shade(16), shade(8), shade(0));
        }
}

}  // namespace os::imaging
