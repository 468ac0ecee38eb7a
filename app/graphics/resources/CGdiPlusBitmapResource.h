// A picture loaded from a module resource (PNG or JPEG), kept with a copy of
// the resource's bytes for as long as the picture lives.
#pragma once

#include <cstdint>
#include <vector>

#include "core/types.h"
#include "imaging/imaging.h"

class CGdiPlusBitmapResource {
public:
    // Releases what an earlier Load kept, then decodes resource `id` of type
    // `type` of `module` (null: the program's own). False when the resource
    // is missing or empty or is no picture; nothing is kept then.
    bool Load(int id, const char16_t* type, os::HMODULE module);
    void Release();

    os::imaging::Picture bitmap;      // empty when none is loaded
    std::vector<std::uint8_t> bytes;  // the resource's bytes while the picture lives
};
