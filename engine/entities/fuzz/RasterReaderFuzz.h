// Fuzz entry points of the raster readers: the BMP file reader (the input
// written to a scratch file and loaded) and the packed-bitmap loader.
#pragma once

#include <cstddef>
#include <cstdint>

int FuzzBmpFile(const uint8_t* data, size_t size);
int FuzzPackedBitmap(const uint8_t* data, size_t size);
