/*
 * Decodes a Micro QR symbol by sampling the centre of each module of a raster. The side length
 * gives the version, and the fixed patterns are checked before the format bits are read. Those
 * bits select a row of the symbol table, which sets how many data and error correction codewords
 * must follow. The unmasked bits are then collected in placement order, grouped into codewords for
 * the syndrome check, and finally decoded as one segment. The first check that fails sets the
 * failure text and returns, so later steps can rely on the earlier ones.
 */
#include "MicroQrReader.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "BarcodeRaster.h"

namespace {

// Data and EC codewords by symbol number (M1, M2-L, M2-M, M3-L, M3-M, M4-L,
// M4-M, M4-Q).
struct SymbolRow {
    int version;
    // The level counts from 0 within a version; M1 has the single level 0.
    int level;
    // For M1 and M3 this count includes the last codeword, which carries 4 bits, so the 3
    // codewords of M1 hold 20 bits.
    int dataCodewords;
    int ecCodewords;
};
constexpr SymbolRow kSymbols[8] = {{1, 0, 3, 2},  {2, 0, 5, 5},  {2, 1, 4, 6},  {3, 0, 11, 6},
                                   {3, 1, 9, 8},  {4, 0, 16, 8}, {4, 1, 14, 10}, {4, 2, 10, 14}};

// A character's position is its value, and a pair is stored as 45 times the first plus the second.
constexpr char kAlphanumeric[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ $%*+-./:";

// Shift-and-add product in which a is reduced after each doubling and so stays below 256. Gf(0x80,
// 2) doubles 0x80 to 0x100, reduces it to 0x1D and returns that.
int Gf(int a, int b) {
    // Carry-less multiplication reduced by x^8 + x^4 + x^3 + x^2 + 1.
    int r = 0;
    while (b) {
        if (b & 1) r ^= a;
        b >>= 1;
        a <<= 1;
        if (a & 0x100) a ^= 0x11D;
    }
    return r;
}

// Tells whether the mask inverts the module at row i, column j; mask 3 falls to the default
// branch.
bool MaskCondition(int mask, int i, int j) {
    switch (mask) {
        case 0: return i % 2 == 0;
        case 1: return (i / 2 + j / 3) % 2 == 0;
        case 2: return ((i * j) % 2 + (i * j) % 3) % 2 == 0;
        default: return ((i + j) % 2 + (i * j) % 3) % 2 == 0;
    }
}

// Reads the bits front to back, most significant first. Take does no bounds test, so the segment
// loop asks Has before each group.
class Bits {
public:
    explicit Bits(std::vector<int> bits) : m_bits(std::move(bits)) {}
    bool Has(size_t n) const { return m_pos + n <= m_bits.size(); }
    int Take(int n) {
        int v = 0;
        for (int i = 0; i < n; ++i) v = (v << 1) | m_bits[m_pos++];
        return v;
    }

private:
    std::vector<int> m_bits;
    size_t m_pos = 0;
};

}  // namespace

MicroQrReading ReadMicroQr(const BarcodeRaster& raster, int ppm, int margin) {
    MicroQrReading out;
    const int side = (raster.width - 2 * margin) / ppm;
    if (side < 11 || side > 17 || side % 2 == 0 || raster.height != raster.width) {
        out.failure = "not a Micro QR size";
        return out;
    }
    // Sides 11, 13, 15 and 17 give versions 1 to 4.
    const int version = (side - 9) / 2;
    // Sampling half a module in from the edge keeps rounding at module borders out of the result.
    auto module = [&](int r, int c) { return raster.IsDark(margin + c * ppm + ppm / 2, margin + r * ppm + ppm / 2); };

    for (int r = 0; r <= 7; ++r) {
        for (int c = 0; c <= 7; ++c) {
            // Distance from the finder centre (3, 3): 0, 1 and 3 are dark, 2 is the light ring and
            // 4 the light separator.
            const int ring = std::max(std::abs(r - 3), std::abs(c - 3));
            if (module(r, c) != (ring != 2 && ring != 4)) {
                out.failure = "finder pattern";
                return out;
            }
        }
    }
    for (int i = 8; i < side; ++i) {
        if (module(0, i) != (i % 2 == 0) || module(i, 0) != (i % 2 == 0)) {
            out.failure = "timing pattern";
            return out;
        }
    }

    // Bits 0 to 7 come down column 8 from row 1, bits 8 to 14 run leftwards along row 8 from
    // column 7.
    int format = 0;
    for (int i = 0; i < 8; ++i) format |= int(module(i + 1, 8)) << i;
    for (int i = 8; i < 15; ++i) format |= int(module(8, 7 - (i - 8))) << i;
    format ^= 0x4445;
    int remainder = format;
    // Polynomial division by 0x537 clears the top five bits in turn; an intact word leaves no
    // remainder.
    for (int bit = 14; bit >= 10; --bit)
        if (remainder & (1 << bit)) remainder ^= 0x537 << (bit - 10);
    if (remainder != 0) {
        out.failure = "format information";
        return out;
    }
    // For the raw word 0x55AE the XOR gives 0x11EB, so the symbol number is 1 (M2-L) and the mask
    // 0.
    const int number = format >> 12;
    out.mask = (format >> 10) & 3;
    const SymbolRow& row = kSymbols[number];
    if (row.version != version) {
        out.failure = "format names another version";
        return out;
    }
    out.version = version;
    out.level = row.level;

    // Every module of the top-left 9 x 9 area, row 0 and column 0 is a
    // function module.
    auto isFunction = [&](int r, int c) { return (r <= 8 && c <= 8) || r == 0 || c == 0; };
    const bool fourBitLast = version == 1 || version == 3;
    const int dataBits = 8 * row.dataCodewords - (fourBitLast ? 4 : 0);
    // M1 needs 20 + 16 = 36 bits, which is what its 121 modules leave after 85 function modules.
    const size_t needed = size_t(dataBits + 8 * row.ecCodewords);
    std::vector<int> bits;
    bool upward = true;
    // Columns are walked in pairs from the right, alternately up and down, the right module of a
    // pair first. The side is odd, so the last pair is columns 2 and 1.
    for (int right = side - 1; right >= 1; right -= 2) {
        for (int step = 0; step < side; ++step) {
            const int r = upward ? side - 1 - step : step;
            for (int c = right; c >= right - 1; --c) {
                if (isFunction(r, c)) continue;
                bits.push_back(int(module(r, c)) ^ int(MaskCondition(out.mask, r, c)));
            }
        }
        upward = !upward;
    }
    // This must hold before the bits are indexed by codeword below.
    if (bits.size() != needed) {
        out.failure = "module count";
        return out;
    }

    std::vector<int> codewords;
    size_t k = 0;
    for (int i = 0; i < row.dataCodewords + row.ecCodewords; ++i) {
        const int count = (fourBitLast && i == row.dataCodewords - 1) ? 4 : 8;
        int v = 0;
        for (int b = 0; b < count; ++b) v = (v << 1) | bits[k++];
        // A 4-bit codeword enters the check as the high half of a byte.
        codewords.push_back(count == 4 ? v << 4 : v);
    }
    // Syndromes at alpha^0 .. alpha^(ec-1) vanish for a valid codeword.
    int alpha = 1;
    for (int j = 0; j < row.ecCodewords; ++j) {
        int s = 0;
        // Horner's scheme evaluates the codeword polynomial at alpha, first codeword highest.
        for (int c : codewords) s = Gf(s, alpha) ^ c;
        if (s != 0) {
            out.failure = "error correction";
            return out;
        }
        alpha = Gf(alpha, 2);
    }

    Bits stream(std::vector<int>(bits.begin(), bits.begin() + dataBits));
    // The mode indicator has version - 1 bits; M1 has none, so Take(0) yields 0, numeric.
    const int mode = stream.Take(version - 1);
    const int countBits = mode == 0 ? version + 2 : version + 1;
    const int count = stream.Take(countBits);
    for (int i = 0; i < count;) {
        if (mode == 0) {
            const int n = std::min(3, count - i);
            const int width = n == 3 ? 10 : n == 2 ? 7 : 4;
            if (!stream.Has(size_t(width))) break;
            // Adding a leading 1 and cutting it off keeps leading zeros: 7 in a group of three
            // becomes 1007, then "007".
            const std::string digits = std::to_string(stream.Take(width) + (n == 3 ? 1000 : n == 2 ? 100 : 10));
            out.text += digits.substr(1);
            i += n;
        } else if (mode == 1) {
            const int n = std::min(2, count - i);
            if (!stream.Has(size_t(n == 2 ? 11 : 6))) break;
            const int v = stream.Take(n == 2 ? 11 : 6);
            if (n == 2) {
                out.text += kAlphanumeric[v / 45];
                out.text += kAlphanumeric[v % 45];
            } else {
                out.text += kAlphanumeric[v];
            }
            i += n;
        } else {
            if (!stream.Has(8)) break;
            out.text += char(stream.Take(8));
            i += 1;
        }
    }
    // A count of 0 is a valid empty message, not a failure.
    if (out.text.empty() && count > 0) out.failure = "data";
    return out;
}
