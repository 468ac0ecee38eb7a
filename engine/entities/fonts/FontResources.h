// The built-in stroke fonts, embedded as KTFONT02 images and found by
// resource id: 101 "simplex", 102 "complex", 103 "monotxt". The images are
// generated at build time from Hershey stroke data.
#pragma once

#include <cstdint>
#include <span>

// The image of a built-in font; empty for an unknown id.
std::span<const uint8_t> GetFontResource(int resourceId);
