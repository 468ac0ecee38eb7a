// Information texts of the barcode generator: symbol size, data mode and
// mask pattern, as the barcode's read-only property rows show them.
#include <cstdio>

#include "entities/barcode/CGeBarcode.h"

namespace {

// Cuts the text to capacity - 1 characters and ends it with a zero: capacity 4 turns "Byte" into
// "Byt". A null or zero-sized buffer is left alone. The cast through unsigned char keeps bytes
// above 127 from being sign-extended.
void CopyAscii(const char* text, char16_t* out, size_t capacity) {
    if (!out || capacity == 0) return;
    size_t n = 0;
    for (; text[n] && n + 1 < capacity; ++n) out[n] = char16_t(static_cast<unsigned char>(text[n]));
    out[n] = 0;
}

// Sides of the Data Matrix symbols by size number (1-based).
constexpr int kDataMatrixSquareSides[] = {10, 12, 14, 16, 18, 20, 22, 24, 26, 32, 36, 40,
                                          44, 48, 52, 64, 72, 80, 88, 96, 104, 120, 132};
// The position in the table is the size number, so an entry put in the middle would renumber all
// that follow. Size 2 reads "8 x 32".
constexpr int kDataMatrixRectSides[][2] = {{8, 18}, {8, 32}, {12, 26}, {12, 36}, {16, 36}, {16, 48}};

// The bound follows the table's length. Size numbers start at 1, so 0 is outside and the callers
// can subtract 1 without going below the table.
template <class T, size_t N>
constexpr bool InTable(int64_t index, const T (&)[N]) {
    return index >= 1 && index <= int64_t(N);
}

}  // namespace

void GetSizeText(int64_t type, int64_t sizeIndex, char16_t* out, size_t capacity) {
    // The "0" stays when no branch accepts the type and size number, for example while the size is
    // still 0.
    char text[kBarcodeInfoTextCapacity] = "0";
    const int64_t v = sizeIndex;
    if (type == kBarcodeQr && v >= 1 && v <= 40) {
        // A QR side grows by 4 modules per size: 7 gives 4 * 7 + 17 = 45, shown as "45 x 45 (7)".
        // The casts match %lld, as int64_t may be a plain long.
        std::snprintf(text, sizeof text, "%lld x %lld (%lld)", (long long)(4 * v + 17),
                      (long long)(4 * v + 17), (long long)v);
    } else if (type == kBarcodeMicroQr && v >= 1 && v <= 4) {
        // Micro QR grows by 2 modules per size, from 11 at size 1 to 17 at size 4.
        std::snprintf(text, sizeof text, "%lld x %lld (%lld)", (long long)(2 * v + 9),
                      (long long)(2 * v + 9), (long long)v);
    } else if (type == kBarcodeDataMatrix && InTable(v, kDataMatrixSquareSides)) {
        const int side = kDataMatrixSquareSides[v - 1];
        std::snprintf(text, sizeof text, "%d x %d", side, side);
    } else if (type == kBarcodeDataMatrixRect && InTable(v, kDataMatrixRectSides)) {
        std::snprintf(text, sizeof text, "%d x %d", kDataMatrixRectSides[v - 1][0],
                      kDataMatrixRectSides[v - 1][1]);
    }
    CopyAscii(text, out, capacity);
}

void GetDataModeText(int64_t type, int64_t dataMode, char16_t* out, size_t capacity) {
    const char* text = "undefined";
    if (type == kBarcodeDataMatrix || type == kBarcodeDataMatrixRect) {
        static const char* const kModes[] = {"Base256", "ASCII", "C40", "TEXT", "EDIFACT"};
        if (dataMode >= 1 && dataMode <= 5) text = kModes[dataMode - 1];
    } else if (type == kBarcodeQr || type == kBarcodeMicroQr) {
        // These values are the mode indicators of the QR standard, which are single bits; 3
        // therefore stays "undefined".
        if (dataMode == 1) text = "Numeric";
        else if (dataMode == 2) text = "Alphanumeric";
        else if (dataMode == 4) text = "Byte";
    }
    CopyAscii(text, out, capacity);
}

void GetMaskText(int64_t type, int64_t mask, char16_t* out, size_t capacity) {
    // Each text opens with its own index, so the order of the entries must not change.
    static const char* const kQrMasks[] = {
        "0  (i+j)mod2",         "1  (i)mod2",
        "2  (j)mod3",           "3  (i+j)mod3",
        "4  (i/2+j/3)mod2",     "5  (i*j)mod2+(i*j)mod3",
        "6  (i*j)mod3+i*j)mod2", "7  (i*j)mod3+i+j)mod2",
    };
    static const char* const kMicroQrMasks[] = {
        "0  (i)mod2", "1  (i/2+j/3)mod2", "2  (i*j)mod3+i*j)mod2", "3  (i*j)mod3+i+j)mod2"};
    const char* text = "";
    if (type == kBarcodeQr && mask >= 0 && mask <= 7) text = kQrMasks[mask];
    else if (type == kBarcodeMicroQr && mask >= 0 && mask <= 3) text = kMicroQrMasks[mask];
    CopyAscii(text, out, capacity);
}

// The leading :: is needed in these three members: inside the class the plain name finds the
// member, which hides the free function.
void CGeBarcode::GetSizeText(char16_t* out, size_t capacity) const {
    ::GetSizeText(type, sizeIndex, out, capacity);
}

void CGeBarcode::GetDataModeText(char16_t* out, size_t capacity) const {
    ::GetDataModeText(type, dataMode, out, capacity);
}

// Reads maskUsed, not the maskForced that StepMask sets, so a step shows only after maskUsed has
// been updated.
void CGeBarcode::GetMaskText(char16_t* out, size_t capacity) const {
    ::GetMaskText(type, maskUsed, out, capacity);
}
