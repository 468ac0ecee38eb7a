// Fuzz entry points of the commands layer's readers: the clipboard's
// polyline list (from memory) and the points text file (written to a
// scratch file in the temporary folder and read back).
#pragma once

#include <cstddef>
#include <cstdint>

int FuzzClipboardPolylines(const uint8_t* data, size_t size);
int FuzzPointsFile(const uint8_t* data, size_t size);
