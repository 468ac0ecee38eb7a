// QR code and Micro QR code symbols: mode and version choice, the bit
// stream, codewords with Reed-Solomon error correction, the module grid with
// its function patterns, data placement and the mask. The barcode generator
// turns the finished grid into outlines.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Encodation modes, as the generator's dataMode reports them.
constexpr int kQrModeNumeric = 1;
constexpr int kQrModeAlphanumeric = 2;
constexpr int kQrModeByte = 4;

// Error-correction levels.
constexpr int kQrLevelL = 0;
constexpr int kQrLevelM = 1;
constexpr int kQrLevelQ = 2;
constexpr int kQrLevelH = 3;

constexpr int kQrMaxVersion = 40;
constexpr int kMicroQrMaxVersion = 4;

struct QrSymbol {
    bool micro = false;
    int version = 0;     // 1-40, or 1-4 for M1-M4
    int level = 0;       // the level used
    int mode = 0;
    int side = 0;        // modules across and down
    int mask = 0;
    int64_t padCodewords = 0;
    int64_t padBits = 0;
    // Data codewords before error correction; a 4-bit final codeword (M1,
    // M3) holds its bits in the high half.
    std::vector<uint8_t> dataCodewords;
    // The codeword sequence placed in the symbol.
    std::vector<uint8_t> codewords;
    std::vector<uint8_t> grid;  // side x side module bytes (MatrixSymbol.h)
};

// Builds a QR code at level 0-3 (L, M, Q, H); forcedMask 0-7 is used as it
// is, any other value lets the lowest penalty choose. False when the text
// does not fit version 40 at that level.
bool BuildQrSymbol(const char16_t* text, size_t length, int level, int forcedMask, QrSymbol& out);

// Builds a Micro QR code, starting at level 0-2 (L, M, Q) and lowering the
// level while nothing fits. False when the text does not fit M4 at level L.
bool BuildMicroQrSymbol(const char16_t* text, size_t length, int level, QrSymbol& out);

// Characters that version (1-40, Micro 1-4) holds at level in mode; 0 when
// the version has no such level or mode.
int QrCapacity(int version, int level, int mode);
int MicroQrCapacity(int version, int level, int mode);

// Format information (15 bits, masked) and version information (18 bits).
uint32_t QrFormatBits(int level, int mask);
uint32_t MicroQrFormatBits(int symbolNumber, int mask);
uint32_t QrVersionBits(int version);

// Micro QR symbol number 0-7 of a version and level; -1 when there is none.
int MicroQrSymbolNumber(int version, int level);

// Penalty score of a finished QR grid (runs, 2 x 2 blocks, finder-like
// patterns, balance of dark modules).
int64_t QrMaskPenalty(const uint8_t* grid, int side);
