// Fuzz entry of the DXF reader; the plug-in's tests feed it mutations.
#pragma once

#include <cstddef>
#include <cstdint>

int FuzzDxfReader(const uint8_t* data, size_t size);
