// The start-up splash's picture at 1000 x 700: emboss of the first
// background, the 60 % blend of the second, the title, notices and logo, and
// the raised frame, as BuildSplashPicture does after decoding (target: under
// 50 ms). The backgrounds are made here; the logo comes from no module.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "FerroluxApp.h"
#include "core/headless.h"
#include "imaging/imaging.h"
#include "splash/StartupSplash.h"

namespace {

os::imaging::Picture Background(std::uint32_t seed) {
    os::imaging::Picture p{1000, 700, {}};
    p.pixels.resize(1000 * 700);
    for (int y = 0; y < 700; ++y)
        for (int x = 0; x < 1000; ++x)
            p.At(x, y) = 0xFF000000u | ((std::uint32_t(x * 255 / 1000) ^ seed) << 16) |
                         (std::uint32_t(y * 255 / 700) << 8) | ((x / 20 + y / 20) % 2 ? 0x80u : 0x30u);
    return p;
}

void BM_ComposeSplashPicture(benchmark::State& state) {
    os::headless::Session session;
    ResourceModule = nullptr;
    const os::imaging::Picture a = Background(0x00), b = Background(0x5A);
    for (auto _ : state) {
        os::imaging::Picture picture = a;
        os::imaging::Emboss(picture);
        os::imaging::BlendInto(picture, b, 60);
        ComposeSplashImage(picture);
        os::imaging::RaisedFrame(picture, 4);
        benchmark::DoNotOptimize(picture.pixels.data());
    }
}
BENCHMARK(BM_ComposeSplashPicture)->Unit(benchmark::kMillisecond);

}  // namespace
