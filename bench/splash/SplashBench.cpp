// The start-up splash's picture at 1000 x 700 from the build's own pictures:
// emboss of the first background, the 60 % blend of the second, the title,
// logo and notices, and the raised frame, as BuildSplashPicture does once the
// two JPEGs are decoded (target: under 50 ms).
#include <benchmark/benchmark.h>

#include "FerroluxApp.h"
#include "core/headless.h"
#include "imaging/imaging.h"
#include "splash/StartupSplash.h"
#include "sys/library.h"
#include "sys/resources.h"

namespace {

void BM_ComposeSplashPicture(benchmark::State& state) {
    os::headless::Session session;
    ResourceModule = os::LoadLibraryEx(u"" SPLASH_MODULE_FILE, os::LOAD_LIBRARY_AS_DATAFILE);
    const os::imaging::Picture a =
        os::imaging::DecodeJpeg(os::FindResourceBytes(ResourceModule, kSplashPictureA, u"JPG"));
    const os::imaging::Picture b =
        os::imaging::DecodeJpeg(os::FindResourceBytes(ResourceModule, kSplashPictureB, u"JPG"));
    if (a.Empty() || b.Empty()) {
        state.SkipWithError("the splash pictures are missing");
        return;
    }
    // The fonts are found once per process, before the first picture.
    os::imaging::Picture warm = a;
    ComposeSplashImage(warm);
    os::imaging::Picture picture;
    for (auto _ : state) {
        picture = a;  // into the same memory each time
        os::imaging::Emboss(picture);
        os::imaging::BlendInto(picture, b, 60);
        ComposeSplashImage(picture);
        os::imaging::RaisedFrame(picture, 4);
        benchmark::DoNotOptimize(picture.pixels.data());
    }
    os::FreeLibrary(ResourceModule);
    ResourceModule = nullptr;
}
BENCHMARK(BM_ComposeSplashPicture)->Unit(benchmark::kMillisecond);

}  // namespace
