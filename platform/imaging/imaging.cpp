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

namespace {

// Division by the weight sum of one pair of alphas, as a multiplication: with
// m = floor(2^41 / d) + 1 the quotient (n x m) >> 41 is exact for every
// n < 2^25, and n is at most 255 x d < 2^24. A blend meets few pairs, so the
// last one is kept.
struct WeightDivider {
    std::uint32_t sa = 0, da = 0, ws = 0, wd = 0, alpha = 0;
    std::uint64_t reciprocal = 0;

    void Set(std::uint32_t sourceAlpha, std::uint32_t destinationAlpha) {
        if (sourceAlpha == sa && destinationAlpha == da && reciprocal) return;
        sa = sourceAlpha, da = destinationAlpha;
        ws = sa * 255, wd = (255 - sa) * da;
        const std::uint32_t sum = ws + wd;
        alpha = sum / 255;
        reciprocal = (std::uint64_t(1) << 41) / sum + 1;
    }
    std::uint32_t Mix(std::uint32_t s, std::uint32_t d) const {
        return std::uint32_t((std::uint64_t(s * ws + d * wd) * reciprocal) >> 41);
    }
};

std::uint32_t Combine(std::uint32_t destination, std::uint32_t source, WeightDivider& divider) {
    const std::uint32_t sa = Channel(source, 24), da = Channel(destination, 24);
    if (sa == 0 && da == 0) return 0x00FFFFFF;
    if (sa == 0) return destination;
    if (da == 0 || sa == 255) return source;
    divider.Set(sa, da);
    auto mix = [&](int shift) { return divider.Mix(Channel(source, shift), Channel(destination, shift)); };
    return Pack(divider.alpha, mix(16), mix(8), mix(0));
}

}  // namespace

std::uint32_t CombinePixel(std::uint32_t destination, std::uint32_t source) {
    WeightDivider divider;
    return Combine(destination, source, divider);
}

void BlendInto(Picture& target, const Picture& source, int percent) {
    if (target.Empty() || source.Empty()) return;
    percent = std::clamp(percent, 0, 100);
    const int w = std::min(target.width, source.width), h = std::min(target.height, source.height);
    WeightDivider divider;
    for (int y = 0; y < h; ++y) {
        std::uint32_t* out = &target.At(0, y);
        const std::uint32_t* in = source.pixels.data() + std::size_t(y) * std::size_t(source.width);
        for (int x = 0; x < w; ++x) {
            const std::uint32_t s = in[x];
            const std::uint32_t alpha = Channel(s, 24) * std::uint32_t(percent) / 100;
            out[x] = Combine(out[x], (alpha << 24) | (s & 0x00FFFFFF), divider);
        }
    }
}

void Emboss(Picture& picture) {
    if (picture.Empty()) return;
    const int w = picture.width, h = picture.height;
    // In place, row by row: the rows above and at the pixel are kept as they
    // were; the row below is not written yet.
    std::vector<std::uint32_t> above(picture.pixels.begin(), picture.pixels.begin() + w), current(above);
    for (int y = 0; y < h; ++y) {
        std::uint32_t* row = &picture.At(0, y);
        std::copy(row, row + w, current.begin());
        const std::uint32_t* below = y + 1 < h ? &picture.At(0, y + 1) : current.data();
        for (int x = 0; x < w; ++x) {
            const std::uint32_t before = above[std::size_t(std::max(x - 1, 0))];
            const std::uint32_t after = below[std::min(x + 1, w - 1)];
            auto channel = [&](int shift) {
                const int v = 128 + int(Channel(after, shift)) - int(Channel(before, shift));
                return std::uint32_t(std::clamp(v, 0, 255));
            };
            row[x] = Pack(Channel(current[std::size_t(x)], 24), channel(16), channel(8), channel(0));
        }
        above.swap(current);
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
