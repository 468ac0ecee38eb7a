// Fuzz entry of the PNG decoder. Built into the media tests, which feed it
// deterministic mutations; with FERRO_FUZZ_TARGET it is a libFuzzer program.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "graphics/png/PngDecoder.h"

int FuzzPngDecoder(const uint8_t* data, size_t size) {
    PngInfo info;
    std::vector<uint8_t> pixels;
    DecodePng(info, pixels, data, size);
    if (info.error == 0 && pixels.size() != size_t(info.width) * info.height * 4) __builtin_trap();
    return 0;
}

#if defined(FERRO_FUZZ_TARGET)
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return FERRO_FUZZ_TARGET(data, size); }
#endif
