// Fuzz entry points of the terrain model's readers: the model stream (from
// memory), TOT text, points text and tiles files (through a scratch file).
#pragma once

#include <cstddef>
#include <cstdint>

int FuzzTinStream(const uint8_t* data, size_t size);
int FuzzTinTot(const uint8_t* data, size_t size);
int FuzzTinPoints(const uint8_t* data, size_t size);
int FuzzTinTiles(const uint8_t* data, size_t size);
