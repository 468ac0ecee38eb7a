// Built into the entity tests, which feed them deterministic mutations; with
// FERRO_FUZZ_TARGET set, one of them is a libFuzzer program.
#include "fuzz/RasterReaderFuzz.h"

#include <unistd.h>

#include <cstdio>
#include <string>

#include "entities/raster/CWvDib.h"
#include "entities/raster/CameraFrame.h"

int FuzzBmpFile(const uint8_t* data, size_t size) {
    const std::string path = "/tmp/bmp_fuzz_" + std::to_string(getpid()) + ".bmp";
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        if (size) std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    CWvDib dib;
    const std::u16string name(path.begin(), path.end());
    if (dib.LoadFile(name.c_str()) && dib.HasPixels()) {
        // Touch every byte the picture claims to hold.
        volatile uint8_t sum = 0;
        for (uint32_t i = 0; i < dib.GetImageSize(); ++i) sum = uint8_t(sum + dib.GetBits()[i]);
    }
    std::remove(path.c_str());
    return 0;
}

int FuzzPackedBitmap(const uint8_t* data, size_t size) {
    CWvDib dib;
    if (LoadPackedBmp(dib, data, size)) {
        volatile uint8_t sum = 0;
        for (uint32_t i = 0; i < dib.GetImageSize(); ++i) sum = uint8_t(sum + dib.GetBits()[i]);
    }
    return 0;
}

#ifdef FERRO_FUZZ_TARGET
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return FERRO_FUZZ_TARGET(data, size); }
#endif
