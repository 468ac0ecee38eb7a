// The palette text file: one line per palette entry, "index red green blue"
// and a name or the index again. Reading takes at most 256 lines of at most
// 310 bytes (longer lines count as several); a line counts only when it
// ends with a line break and starts with four integers, and sets entries
// 1-255 but 7, each component taken modulo 256.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class PaletteFile {
public:
    static constexpr size_t kMaxLines = 256;
    static constexpr size_t kMaxLineBytes = 310;

    // Applies the lines of a file image to the engine's palette; the number
    // of entries set.
    static int Read(const uint8_t* data, size_t size);
    // The 256 lines of the engine's palette.
    static std::string Write();

    // Reads the file (no more than the lines can hold); false, no entry
    // changed, when it cannot be opened or read.
    static bool Load(const char16_t* fileName);
    // False when the file cannot be created or written; the old file then
    // stays as it was.
    static bool Save(const char16_t* fileName);
};

// Points the colour dialog's palette menu at the palette load and save of
// the C interface (start-up).
void RegisterPaletteFileHooks();
