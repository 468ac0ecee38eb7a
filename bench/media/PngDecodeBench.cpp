// The PNG decoder on pictures of the size a rendered page gives: 1600 x 1000
// pixels of a smooth shaded picture with fine detail, Paeth-filtered and
// compressed by zlib, as RGB and as RGBA.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "graphics/png/PngDecoder.h"

namespace {

using Bytes = std::vector<uint8_t>;

// PNG stores its integers with the highest byte first: 1600 becomes 0, 0, 6, 64.
void PutBig32(Bytes& out, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back(uint8_t(v >> s));
}

// The length written first counts the data alone, without the four type letters or the CRC.
void PutChunk(Bytes& out, const char* type, const Bytes& data) {
    PutBig32(out, uint32_t(data.size()));
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    PutBig32(out, 0);  // CRCs are not checked
}

// Picks whichever of left, above and upper left is nearest to a + b - c. Ties must go to a, then
// b, as the decoder undoes the filter with the same choice. With a = 10, b = 20, c = 12 the
// estimate is 18, the distances are 8, 2 and 6, and b is returned.
uint8_t Paeth(int a, int b, int c) {
    const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    return uint8_t(pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
}

Bytes MakePng(uint32_t w, uint32_t h, int channels) {
    std::vector<Bytes> rows(h, Bytes(size_t(w) * channels));
    for (uint32_t y = 0; y < h; ++y) {
        for (uint32_t x = 0; x < w; ++x) {
            const double r = std::hypot(x - w / 2.0, y - h / 2.0);
            uint8_t* p = &rows[y][size_t(x) * channels];
            // The sine keeps this within 1 to 255, so the cast does not wrap.
            p[0] = uint8_t(128 + 127 * std::sin(r / 40));
            p[1] = uint8_t(x * 255 / w);
            // A checkerboard of 16-pixel squares adds hard edges to the smooth channels.
            p[2] = uint8_t(((x / 16 + y / 16) & 1) ? 200 : 40);
            if (channels == 4) p[3] = uint8_t(255 - y * 255 / h);
        }
    }
    Bytes filtered;
    // The first row has none above it, and the PNG filter takes the missing bytes as zero.
    const Bytes zero(size_t(w) * channels, 0);
    for (uint32_t y = 0; y < h; ++y) {
        const Bytes& cur = rows[y];
        const Bytes& up = y ? rows[y - 1] : zero;
        // Each row starts with its filter type; 4 is Paeth.
        filtered.push_back(4);
        for (size_t i = 0; i < cur.size(); ++i) {
            // One step back is a whole pixel, so a byte is predicted from the same channel. The
            // first pixel has no left neighbour and uses zeros.
            const int a = i >= size_t(channels) ? cur[i - channels] : 0, c = i >= size_t(channels) ? up[i - channels] : 0;
            // The difference wraps modulo 256, and the decoder's addition wraps back: 5 with a
            // prediction of 250 is stored as 11.
            filtered.push_back(uint8_t(cur[i] - Paeth(a, up[i], c)));
        }
    }
    // compressBound gives the largest size the result can need; compress2 replaces it with the
    // size used, and the resize below cuts the stream to that.
    uLongf size = compressBound(uLong(filtered.size()));
    Bytes stream(size);
    compress2(stream.data(), &size, filtered.data(), uLong(filtered.size()), 6);
    stream.resize(size);

    Bytes png = {137, 80, 78, 71, 13, 10, 26, 10};
    Bytes ihdr;
    PutBig32(ihdr, w);
    PutBig32(ihdr, h);
    // Eight bits a channel, colour type 6 for RGBA or 2 for RGB, then the standard compression and
    // filter methods and no interlacing.
    ihdr.insert(ihdr.end(), {8, uint8_t(channels == 4 ? 6 : 2), 0, 0, 0});
    PutChunk(png, "IHDR", ihdr);
    PutChunk(png, "IDAT", stream);
    PutChunk(png, "IEND", {});
    return png;
}

void BM_DecodePng(benchmark::State& state) {
    const Bytes png = MakePng(1600, 1000, int(state.range(0)));
    for (auto _ : state) {
        PngInfo info;
        std::vector<uint8_t> pixels;
        DecodePng(info, pixels, png.data(), png.size());
        if (info.error != 0) state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(pixels.data());
    }
    // Four bytes a pixel are counted for RGB too, so both rows' rates rest on the same 6,400,000
    // bytes.
    state.SetBytesProcessed(int64_t(state.iterations()) * 1600 * 1000 * 4);
    state.counters["png_bytes"] = double(png.size());
}
BENCHMARK(BM_DecodePng)->Arg(3)->Arg(4)->Unit(benchmark::kMillisecond);

}  // namespace
