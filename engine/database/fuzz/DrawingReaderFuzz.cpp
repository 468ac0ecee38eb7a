// Fuzz entry point of the native drawing reader: every input is loaded from
// memory into a fresh drawing. Built as a libFuzzer program with clang
// (FERRO_FUZZ); the database tests feed it deterministic mutations.
#include <cstddef>
#include <cstdint>

#include "database/drawing/DrDrawing.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    DrDrawing drawing;
    drawing.Reset();
    drawing.LoadMem(data, size);
    return 0;
}
