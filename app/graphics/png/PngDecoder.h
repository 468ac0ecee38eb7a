// A self-contained PNG reader for images held in memory, with its own
// inflate: the bytes of a PNG to 8-bit RGBA pixels, rows top to bottom. Each
// call is independent; the first fault stops it and is the record's error.
// CRCs and the Adler-32 trailer are not checked.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct PngInfo {
    uint32_t width = 0;  // from the header, kept when a later step fails
    uint32_t height = 0;
    uint32_t colourType = 0;  // 0 grey, 2 RGB, 3 palette, 4 grey + alpha, 6 RGB + alpha
    uint32_t bitDepth = 0;
    uint32_t compressionMethod = 0;
    uint32_t filterMethod = 0;
    uint32_t interlaceMethod = 0;  // 0 none, 1 Adam7
    // The tRNS colour key (16-bit values; a grey key sets all three).
    uint32_t keyRed = 0;
    uint32_t keyGreen = 0;
    uint32_t keyBlue = 0;
    bool keyDefined = false;
    std::vector<uint8_t> palette;  // red, green, blue, alpha per entry
    int error = 0;                 // 0, or one of the codes 10-77
};

// Most pixels of an image (width x height); larger ones are refused from
// their header.
inline constexpr uint64_t kMaxPngPixels = uint64_t(1) << 26;
// Decompressed bytes accepted beyond what the image's rows need.
inline constexpr size_t kMaxPngInflateSlack = 65536;

// Faults the decoder bounds beyond the classic codes.
inline constexpr int kPngErrorCodeLengthsPastData = 70;   // the HCLEN code-length code lengths run past the data
inline constexpr int kPngErrorShortData = 71;             // decompressed data shorter than the rows need
inline constexpr int kPngErrorDistanceBeforeOutput = 72;  // a match reaches before the first output byte
inline constexpr int kPngErrorRepeatWithoutLength = 73;   // code-length repeat (16) as the first code length
inline constexpr int kPngErrorImageSize = 74;             // width or height 0, or more than kMaxPngPixels
inline constexpr int kPngErrorPaletteLength = 75;         // PLTE length not a multiple of 3
inline constexpr int kPngErrorTooMuchData = 76;           // decompressed data beyond the rows and the slack
inline constexpr int kPngErrorNoMemory = 77;              // a buffer the image needs could not be had

// Fills info (reset first) and pixels (width x height x 4 bytes on success,
// empty on failure); the outcome is info.error, 0 on success.
void DecodePng(PngInfo& info, std::vector<uint8_t>& pixels, const uint8_t* png, size_t size);
