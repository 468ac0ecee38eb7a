// Fuzz entry points of the readers of the C interface: the palette text
// file. Built into the API tests, which feed them deterministic mutations;
// with FERRO_FUZZ_TARGET it is a libFuzzer program of one of them.
#include <cstddef>
#include <cstdint>

#include "api/color/PaletteFile.h"
#include "database/props/Color.h"

int FuzzPaletteReader(const uint8_t* data, size_t size) {
    PaletteFile::Read(data, size);
    // The fixed entries are never loaded.
    if (GetPaletteEntry(0) != 0 || GetPaletteEntry(7) != MakeRGB(200, 0, 0)) __builtin_trap();
    ResetPalette();
    return 0;
}

#if defined(FERRO_FUZZ_TARGET)
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return FERRO_FUZZ_TARGET(data, size);
}
#endif
