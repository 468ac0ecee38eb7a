// Fuzz entry points of the dialogs' file readers: linetype files and the
// pattern list of hatch pattern files. Each reads the input from memory as
// the dialog reads its file.
#pragma once

#include <cstddef>
#include <cstdint>

int FuzzLinetypeFileReader(const uint8_t* data, size_t size);
int FuzzHatchPatternListReader(const uint8_t* data, size_t size);
