// QR code and Micro QR code symbol construction.
#include "entities/barcode/QrSymbol.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "entities/barcode/MatrixSymbol.h"
#include "entities/barcode/ReedSolomon.h"

namespace {

// EC codewords per block and number of blocks, by level (L, M, Q, H) and
// version (index 0 unused). The data codewords follow from the symbol's
// codeword count; blocks that get one codeword more come last.
constexpr uint8_t kQrEcPerBlock[4][41] = {
    {0,  7,  10, 15, 20, 26, 18, 20, 24, 30, 18, 20, 24, 26, 30, 22, 24, 28, 30, 28, 28,
     28, 28, 30, 30, 26, 28, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30},
    {0,  10, 16, 26, 18, 24, 16, 18, 22, 22, 26, 30, 22, 22, 24, 24, 28, 28, 26, 26, 26,
     26, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28},
    {0,  13, 22, 18, 26, 18, 24, 18, 22, 20, 24, 28, 26, 24, 20, 30, 24, 28, 28, 26, 30,
     28, 30, 30, 30, 30, 28, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30},
    {0,  17, 28, 22, 16, 22, 28, 26, 26, 24, 28, 24, 28, 22, 24, 24, 30, 28, 28, 26, 28,
     30, 24, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30},
};
constexpr uint8_t kQrBlocks[4][41] = {
    {0,  1,  1,  1,  1,  1,  2,  2,  2,  2,  4,  4,  4,  4,  4,  6,  6,  6,  6,  7,  8,
     8,  9,  9,  10, 12, 12, 12, 13, 14, 15, 16, 17, 18, 19, 19, 20, 21, 22, 24, 25},
    {0,  1,  1,  1,  2,  2,  4,  4,  4,  5,  5,  5,  8,  9,  9,  10, 10, 11, 13, 14, 16,
     17, 17, 18, 20, 21, 23, 25, 26, 28, 29, 31, 33, 35, 37, 38, 40, 43, 45, 47, 49},
    {0,  1,  1,  2,  2,  4,  4,  6,  6,  8,  8,  8,  10, 12, 16, 12, 17, 16, 18, 21, 20,
     23, 23, 25, 27, 29, 34, 34, 35, 38, 40, 43, 45, 48, 51, 53, 56, 59, 62, 65, 68},
    {0,  1,  1,  2,  4,  4,  4,  5,  6,  8,  8,  11, 11, 16, 16, 18, 16, 19, 21, 25, 25,
     25, 34, 30, 32, 35, 37, 40, 42, 45, 48, 51, 54, 57, 60, 63, 66, 70, 74, 77, 81},
};

// Micro QR by version (M1-M4) and level (L, M, Q): data codewords, data
// bits and EC codewords; all 0 where the version lacks the level.
struct MicroQrRow {
    int dataCodewords;
    int dataBits;
    int ecCodewords;
};
constexpr MicroQrRow kMicroQr[4][3] = {
    {{3, 20, 2}, {0, 0, 0}, {0, 0, 0}},
    {{5, 40, 5}, {4, 32, 6}, {0, 0, 0}},
    {{11, 84, 6}, {9, 68, 8}, {0, 0, 0}},
    {{16, 128, 8}, {14, 112, 10}, {10, 80, 14}},
};

constexpr char kAlphanumericSet[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ $%*+-./:";

constexpr uint32_t kQrFormatMask = 0x5412;
constexpr uint32_t kMicroQrFormatMask = 0x4445;
constexpr int kQrFormatLevelBits[4] = {1, 0, 3, 2};

int AlphanumericValue(char16_t c) {
    for (int i = 0; i < 45; ++i)
        if (char16_t(kAlphanumericSet[i]) == c) return i;
    return -1;
}

int RawDataModules(int version) {
    int modules = (16 * version + 128) * version + 64;
    if (version >= 2) {
        const int align = version / 7 + 2;
        modules -= (25 * align - 10) * align - 55;
        if (version >= 7) modules -= 36;
    }
    return modules;
}

int QrTotalCodewords(int version) { return RawDataModules(version) / 8; }

int QrDataCodewords(int version, int level) {
    return QrTotalCodewords(version) - kQrEcPerBlock[level][version] * kQrBlocks[level][version];
}

int QrCountBits(int version, int mode) {
    const int range = version <= 9 ? 0 : version <= 26 ? 1 : 2;
    if (mode == kQrModeNumeric) return 10 + 2 * range;
    if (mode == kQrModeAlphanumeric) return 9 + 2 * range;
    return range == 0 ? 8 : 16;
}

int MicroQrCountBits(int version, int mode) {
    if (mode == kQrModeNumeric) return version + 2;
    if (mode == kQrModeAlphanumeric) return version >= 2 ? version + 1 : 0;
    return version >= 3 ? version + 1 : 0;
}

// Most characters of mode that fit available bits and a count field of
// countBits bits.
int CharactersInBits(int mode, int available, int countBits) {
    if (available < 0 || countBits <= 0) return 0;
    int n;
    if (mode == kQrModeNumeric) {
        const int r = available % 10;
        n = 3 * (available / 10) + (r >= 7 ? 2 : r >= 4 ? 1 : 0);
    } else if (mode == kQrModeAlphanumeric) {
        n = 2 * (available / 11) + (available % 11 >= 6 ? 1 : 0);
    } else {
        n = available / 8;
    }
    return std::min(n, (1 << countBits) - 1);
}

class BitStream {
public:
    void Append(uint32_t value, int count) {
        for (int i = count - 1; i >= 0; --i) m_bits.push_back(uint8_t((value >> i) & 1));
    }
    size_t Size() const { return m_bits.size(); }
    uint8_t operator[](size_t i) const { return m_bits[i]; }

private:
    std::vector<uint8_t> m_bits;
};

// The text in its encodation mode: characters for numeric and
// alphanumeric, bytes (UTF-8 when any character is above 127) for byte mode.
struct Payload {
    int mode = kQrModeByte;
    std::vector<char16_t> units;
    int64_t Count() const { return int64_t(units.size()); }
};

Payload ChoosePayload(const char16_t* text, size_t length) {
    Payload p;
    const bool numeric = std::all_of(text, text + length, [](char16_t c) { return c >= u'0' && c <= u'9'; });
    const bool alpha = std::all_of(text, text + length, [](char16_t c) { return AlphanumericValue(c) >= 0; });
    const bool wide = std::any_of(text, text + length, [](char16_t c) { return c > 127; });
    if (numeric) p.mode = kQrModeNumeric;
    else if (alpha) p.mode = kQrModeAlphanumeric;
    if (p.mode != kQrModeByte || !wide) {
        p.units.assign(text, text + length);
        return p;
    }
    // Three bytes per unit always suffice: a surrogate pair gives four.
    std::vector<char16_t> nulEnded(text, text + length);
    nulEnded.push_back(0);
    const size_t limit = 3 * length + 2;
    p.units.resize(limit);
    const int n = WideToUtf8Units(nulEnded.data(), p.units.data(), limit);
    p.units.resize(size_t(n));
    return p;
}

void AppendData(BitStream& bits, const Payload& p) {
    const std::vector<char16_t>& u = p.units;
    if (p.mode == kQrModeNumeric) {
        size_t i = 0;
        for (; i + 3 <= u.size(); i += 3)
            bits.Append(uint32_t((u[i] - u'0') * 100 + (u[i + 1] - u'0') * 10 + (u[i + 2] - u'0')), 10);
        if (u.size() - i == 2) bits.Append(uint32_t((u[i] - u'0') * 10 + (u[i + 1] - u'0')), 7);
        else if (u.size() - i == 1) bits.Append(uint32_t(u[i] - u'0'), 4);
    } else if (p.mode == kQrModeAlphanumeric) {
        size_t i = 0;
        for (; i + 2 <= u.size(); i += 2)
            bits.Append(uint32_t(45 * AlphanumericValue(u[i]) + AlphanumericValue(u[i + 1])), 11);
        if (i < u.size()) bits.Append(uint32_t(AlphanumericValue(u[i])), 6);
    } else {
        for (char16_t c : u) bits.Append(c & 0xFF, 8);
    }
}

// Terminator, packing and pad codewords. With fourBitLast the final data
// codeword holds 4 bits (high half) and is 0 when no data reaches it.
void MakeDataCodewords(BitStream& bits, int dataBits, int dataCodewords, bool fourBitLast,
                       int terminator, QrSymbol& out) {
    const int payload = int(bits.Size());
    out.padBits = dataBits - payload;
    bits.Append(0, std::min(terminator, dataBits - payload));
    const int used = int((bits.Size() + 7) / 8);
    out.dataCodewords.assign(size_t(dataCodewords), 0);
    for (size_t i = 0; i < bits.Size(); ++i)
        if (bits[i]) out.dataCodewords[i / 8] |= uint8_t(0x80 >> (i % 8));
    out.padCodewords = dataCodewords - used;
    bool first = true;
    for (int i = used; i < dataCodewords; ++i) {
        if (fourBitLast && i == dataCodewords - 1) break;
        out.dataCodewords[size_t(i)] = first ? 236 : 17;
        first = !first;
    }
}

// ---- Grid ----

class Grid {
public:
    explicit Grid(int side) : m_side(side), m_cells(size_t(side) * size_t(side), 0) {}

    uint8_t& At(int r, int c) { return m_cells[size_t(r) * size_t(m_side) + size_t(c)]; }
    bool IsFunction(int r, int c) const {
        return (m_cells[size_t(r) * size_t(m_side) + size_t(c)] & kModuleFunction) != 0;
    }
    void SetFunction(int r, int c, bool dark) { At(r, c) = uint8_t(kModuleFunction | (dark ? kModuleDark : 0)); }
    int Side() const { return m_side; }
    std::vector<uint8_t>& Cells() { return m_cells; }

    // Finder pattern with its separator ring, top-left module at (r0, c0).
    void DrawFinder(int r0, int c0) {
        for (int dr = -1; dr <= 7; ++dr) {
            for (int dc = -1; dc <= 7; ++dc) {
                const int r = r0 + dr;
                const int c = c0 + dc;
                if (r < 0 || r >= m_side || c < 0 || c >= m_side) continue;
                const int ring = std::max(std::abs(dr - 3), std::abs(dc - 3));
                SetFunction(r, c, ring != 2 && ring != 4);
            }
        }
    }

private:
    int m_side;
    std::vector<uint8_t> m_cells;
};

std::vector<int> AlignmentPositions(int version) {
    if (version < 2) return {};
    const int count = version / 7 + 2;
    const int side = 4 * version + 17;
    const int step = version == 32 ? 26 : (version * 4 + count * 2 + 1) / (count * 2 - 2) * 2;
    std::vector<int> positions(static_cast<size_t>(count));
    positions[0] = 6;
    for (int i = count - 1; i >= 1; --i) positions[size_t(i)] = side - 7 - (count - 1 - i) * step;
    return positions;
}

void DrawQrFormat(Grid& g, uint32_t bits) {
    const int side = g.Side();
    auto bit = [&](int i) { return ((bits >> i) & 1) != 0; };
    for (int i = 0; i <= 5; ++i) g.SetFunction(i, 8, bit(i));
    g.SetFunction(7, 8, bit(6));
    g.SetFunction(8, 8, bit(7));
    g.SetFunction(8, 7, bit(8));
    for (int i = 9; i < 15; ++i) g.SetFunction(8, 14 - i, bit(i));
    for (int i = 0; i < 8; ++i) g.SetFunction(8, side - 1 - i, bit(i));
    for (int i = 8; i < 15; ++i) g.SetFunction(side - 15 + i, 8, bit(i));
    g.SetFunction(side - 8, 8, true);  // the dark module
}

void DrawMicroQrFormat(Grid& g, uint32_t bits) {
    for (int i = 0; i < 8; ++i) g.SetFunction(i + 1, 8, ((bits >> i) & 1) != 0);
    for (int i = 0; i < 7; ++i) g.SetFunction(8, 7 - i, ((bits >> (i + 8)) & 1) != 0);
}

Grid QrFunctionPatterns(int version) {
    const int side = 4 * version + 17;
    Grid g(side);
    g.DrawFinder(0, 0);
    g.DrawFinder(0, side - 7);
    g.DrawFinder(side - 7, 0);
    // Alignment patterns before the timing patterns, so that those centred
    // on row or column 6 are drawn; only the finder corners are skipped.
    const std::vector<int> positions = AlignmentPositions(version);
    for (int r : positions) {
        for (int c : positions) {
            if (g.IsFunction(r, c)) continue;
            for (int dr = -2; dr <= 2; ++dr)
                for (int dc = -2; dc <= 2; ++dc)
                    g.SetFunction(r + dr, c + dc, std::max(std::abs(dr), std::abs(dc)) != 1);
        }
    }
    for (int i = 8; i < side - 8; ++i) {
        if (!g.IsFunction(6, i)) g.SetFunction(6, i, i % 2 == 0);
        if (!g.IsFunction(i, 6)) g.SetFunction(i, 6, i % 2 == 0);
    }
    DrawQrFormat(g, 0);  // reserves both format areas and sets the dark module
    if (version >= 7) {
        const uint32_t bits = QrVersionBits(version);
        for (int i = 0; i < 18; ++i) {
            const bool dark = ((bits >> i) & 1) != 0;
            const int a = side - 11 + i % 3;
            const int b = i / 3;
            g.SetFunction(b, a, dark);
            g.SetFunction(a, b, dark);
        }
    }
    return g;
}

Grid MicroQrFunctionPatterns(int version) {
    const int side = 2 * version + 9;
    Grid g(side);
    g.DrawFinder(0, 0);
    for (int i = 8; i < side; ++i) {
        g.SetFunction(0, i, i % 2 == 0);
        g.SetFunction(i, 0, i % 2 == 0);
    }
    DrawMicroQrFormat(g, 0);
    return g;
}

// Two-module-wide columns from the bottom-right corner, alternately up and
// down, passing over function modules; left-over modules stay light.
void PlaceBits(Grid& g, const std::vector<uint8_t>& bits, bool skipColumn6) {
    const int side = g.Side();
    size_t i = 0;
    bool upward = true;
    for (int right = side - 1; right >= 1; right -= 2) {
        if (skipColumn6 && right == 6) right = 5;
        for (int step = 0; step < side; ++step) {
            const int r = upward ? side - 1 - step : step;
            for (int j = 0; j < 2; ++j) {
                const int c = right - j;
                if (g.IsFunction(r, c)) continue;
                if (i < bits.size() && bits[i]) g.At(r, c) = kModuleDark;
                ++i;
            }
        }
        upward = !upward;
    }
}

bool QrMaskCondition(int mask, int i, int j) {
    switch (mask) {
        case 0: return (i + j) % 2 == 0;
        case 1: return i % 2 == 0;
        case 2: return j % 3 == 0;
        case 3: return (i + j) % 3 == 0;
        case 4: return (i / 2 + j / 3) % 2 == 0;
        case 5: return (i * j) % 2 + (i * j) % 3 == 0;
        case 6: return ((i * j) % 2 + (i * j) % 3) % 2 == 0;
        default: return ((i + j) % 2 + (i * j) % 3) % 2 == 0;
    }
}

// Micro QR masks 0-3 are QR masks 1, 4, 6 and 7.
constexpr int kMicroQrMasks[4] = {1, 4, 6, 7};

void ApplyMask(Grid& g, int qrMask) {
    for (int r = 0; r < g.Side(); ++r)
        for (int c = 0; c < g.Side(); ++c)
            if (!g.IsFunction(r, c) && QrMaskCondition(qrMask, r, c)) g.At(r, c) ^= kModuleDark;
}

uint32_t Bch15(uint32_t data) {
    uint32_t rem = data;
    for (int i = 0; i < 10; ++i) rem = (rem << 1) ^ ((rem >> 9) * 0x537);
    return (data << 10) | (rem & 0x3FF);
}

// The final codeword sequence: data codewords interleaved block by block,
// then the EC codewords interleaved the same way.
void InterleaveQrBlocks(int version, int level, QrSymbol& out) {
    const int blocks = kQrBlocks[level][version];
    const int ec = kQrEcPerBlock[level][version];
    const int total = QrTotalCodewords(version);
    const int shortBlocks = blocks - total % blocks;
    const int shortData = total / blocks - ec;
    std::vector<std::vector<uint8_t>> data(static_cast<size_t>(blocks));
    std::vector<std::vector<uint8_t>> check(static_cast<size_t>(blocks));
    size_t k = 0;
    for (int b = 0; b < blocks; ++b) {
        const int n = shortData + (b < shortBlocks ? 0 : 1);
        std::vector<uint8_t> work(size_t(n + ec));
        for (int i = 0; i < n; ++i) work[size_t(i)] = out.dataCodewords[k++];
        data[size_t(b)].assign(work.begin(), work.begin() + n);
        ComputeQrEcCodewords(work.data(), n, ec);
        check[size_t(b)].assign(work.begin(), work.begin() + ec);
    }
    out.codewords.clear();
    for (int i = 0; i <= shortData; ++i)
        for (int b = 0; b < blocks; ++b)
            if (size_t(i) < data[size_t(b)].size()) out.codewords.push_back(data[size_t(b)][size_t(i)]);
    for (int i = 0; i < ec; ++i)
        for (int b = 0; b < blocks; ++b) out.codewords.push_back(check[size_t(b)][size_t(i)]);
}

std::vector<uint8_t> CodewordBits(const QrSymbol& s, int fourBitIndex) {
    std::vector<uint8_t> bits;
    for (size_t i = 0; i < s.codewords.size(); ++i) {
        const int count = int(i) == fourBitIndex ? 4 : 8;
        for (int b = 0; b < count; ++b) bits.push_back(uint8_t((s.codewords[i] >> (7 - b)) & 1));
    }
    return bits;
}

int64_t RunPenalty(const std::vector<uint8_t>& line) {
    int64_t score = 0;
    size_t run = 1;
    for (size_t i = 1; i <= line.size(); ++i) {
        if (i < line.size() && line[i] == line[i - 1]) {
            ++run;
            continue;
        }
        if (run >= 5) score += 3 + int64_t(run - 5);
        run = 1;
    }
    return score;
}

int64_t FinderLikePenalty(const std::vector<uint8_t>& line) {
    static constexpr uint8_t kPattern[7] = {1, 0, 1, 1, 1, 0, 1};
    const size_t n = line.size();
    auto light = [&](size_t from, size_t count) {
        for (size_t k = from; k < from + count; ++k)
            if (line[k]) return false;
        return true;
    };
    int64_t score = 0;
    for (size_t i = 0; i + 7 <= n;) {
        const bool match = std::equal(kPattern, kPattern + 7, line.begin() + ptrdiff_t(i));
        if (match && ((i >= 4 && light(i - 4, 4)) || (i + 11 <= n && light(i + 7, 4)))) {
            score += 40;
            i += 8;
        } else {
            ++i;
        }
    }
    return score;
}

}  // namespace

int QrCapacity(int version, int level, int mode) {
    if (version < 1 || version > kQrMaxVersion || level < 0 || level > 3) return 0;
    const int countBits = QrCountBits(version, mode);
    return CharactersInBits(mode, QrDataCodewords(version, level) * 8 - 4 - countBits, countBits);
}

int MicroQrCapacity(int version, int level, int mode) {
    if (version < 1 || version > kMicroQrMaxVersion || level < 0 || level > 2) return 0;
    const MicroQrRow& row = kMicroQr[version - 1][level];
    const int countBits = MicroQrCountBits(version, mode);
    if (row.dataBits == 0 || countBits == 0) return 0;
    return CharactersInBits(mode, row.dataBits - (version - 1) - countBits, countBits);
}

uint32_t QrFormatBits(int level, int mask) {
    return Bch15(uint32_t(kQrFormatLevelBits[level & 3] << 3 | (mask & 7))) ^ kQrFormatMask;
}

uint32_t MicroQrFormatBits(int symbolNumber, int mask) {
    return Bch15(uint32_t((symbolNumber & 7) << 2 | (mask & 3))) ^ kMicroQrFormatMask;
}

uint32_t QrVersionBits(int version) {
    uint32_t rem = uint32_t(version);
    for (int i = 0; i < 12; ++i) rem = (rem << 1) ^ ((rem >> 11) * 0x1F25);
    return uint32_t(version) << 12 | (rem & 0xFFF);
}

int MicroQrSymbolNumber(int version, int level) {
    static constexpr int kNumbers[4][3] = {{0, -1, -1}, {1, 2, -1}, {3, 4, -1}, {5, 6, 7}};
    if (version < 1 || version > 4 || level < 0 || level > 2) return -1;
    return kNumbers[version - 1][level];
}

int64_t QrMaskPenalty(const uint8_t* grid, int side) {
    int64_t score = 0;
    std::vector<uint8_t> row(static_cast<size_t>(side));
    std::vector<uint8_t> column(static_cast<size_t>(side));
    auto dark = [&](int r, int c) { return uint8_t(grid[size_t(r) * size_t(side) + size_t(c)] & kModuleDark); };
    int64_t darkCount = 0;
    for (int i = 0; i < side; ++i) {
        for (int j = 0; j < side; ++j) {
            row[size_t(j)] = dark(i, j);
            column[size_t(j)] = dark(j, i);
            darkCount += row[size_t(j)];
        }
        score += RunPenalty(row) + RunPenalty(column);
        score += FinderLikePenalty(row) + FinderLikePenalty(column);
    }
    for (int r = 0; r + 1 < side; ++r)
        for (int c = 0; c + 1 < side; ++c) {
            const uint8_t v = dark(r, c);
            if (dark(r, c + 1) == v && dark(r + 1, c) == v && dark(r + 1, c + 1) == v) score += 3;
        }
    const double percent = 100.0 * double(darkCount) / double(int64_t(side) * side);
    score += 10 * int64_t(std::floor(std::fabs(percent - 50.0) / 5.0));
    return score;
}

bool BuildQrSymbol(const char16_t* text, size_t length, int level, int forcedMask, QrSymbol& out) {
    const Payload payload = ChoosePayload(text, length);
    int version = 1;
    while (version <= kQrMaxVersion && QrCapacity(version, level, payload.mode) < payload.Count()) ++version;
    if (version > kQrMaxVersion) return false;

    out = QrSymbol();
    out.version = version;
    out.level = level;
    out.mode = payload.mode;
    out.side = 4 * version + 17;

    BitStream bits;
    bits.Append(uint32_t(payload.mode), 4);
    bits.Append(uint32_t(payload.Count()), QrCountBits(version, payload.mode));
    AppendData(bits, payload);
    const int dataCodewords = QrDataCodewords(version, level);
    MakeDataCodewords(bits, dataCodewords * 8, dataCodewords, false, 4, out);
    InterleaveQrBlocks(version, level, out);

    Grid g = QrFunctionPatterns(version);
    PlaceBits(g, CodewordBits(out, -1), true);
    int mask = forcedMask;
    if (mask < 0 || mask > 7) {
        int64_t best = 0;
        for (int m = 0; m < 8; ++m) {
            Grid candidate = g;
            DrawQrFormat(candidate, QrFormatBits(level, m));
            ApplyMask(candidate, m);
            const int64_t score = QrMaskPenalty(candidate.Cells().data(), out.side);
            if (m == 0 || score < best) {
                best = score;
                mask = m;
            }
        }
    }
    DrawQrFormat(g, QrFormatBits(level, mask));
    ApplyMask(g, mask);
    out.mask = mask;
    out.grid = std::move(g.Cells());
    return true;
}

bool BuildMicroQrSymbol(const char16_t* text, size_t length, int level, QrSymbol& out) {
    const Payload payload = ChoosePayload(text, length);
    int version = 0;
    for (; level >= 0; --level) {
        for (version = 1; version <= kMicroQrMaxVersion; ++version)
            if (MicroQrCapacity(version, level, payload.mode) >= payload.Count()) break;
        if (version <= kMicroQrMaxVersion) break;
    }
    if (level < 0) return false;

    out = QrSymbol();
    out.micro = true;
    out.version = version;
    out.level = level;
    out.mode = payload.mode;
    out.side = 2 * version + 9;

    const MicroQrRow& row = kMicroQr[version - 1][level];
    const int modeValue = payload.mode == kQrModeNumeric ? 0 : payload.mode == kQrModeAlphanumeric ? 1 : 2;
    BitStream bits;
    bits.Append(uint32_t(modeValue), version - 1);
    bits.Append(uint32_t(payload.Count()), MicroQrCountBits(version, payload.mode));
    AppendData(bits, payload);
    const bool fourBitLast = row.dataBits % 8 != 0;
    MakeDataCodewords(bits, row.dataBits, row.dataCodewords, fourBitLast, 2 * version + 1, out);

    std::vector<uint8_t> work(size_t(row.dataCodewords + row.ecCodewords));
    std::copy(out.dataCodewords.begin(), out.dataCodewords.end(), work.begin());
    ComputeQrEcCodewords(work.data(), row.dataCodewords, row.ecCodewords);
    out.codewords = out.dataCodewords;
    out.codewords.insert(out.codewords.end(), work.begin(), work.begin() + row.ecCodewords);

    Grid g = MicroQrFunctionPatterns(version);
    PlaceBits(g, CodewordBits(out, fourBitLast ? row.dataCodewords - 1 : -1), false);
    const int number = MicroQrSymbolNumber(version, level);
    const int side = out.side;
    int mask = 0;
    int best = -1;
    for (int m = 0; m < 4; ++m) {
        Grid candidate = g;
        DrawMicroQrFormat(candidate, MicroQrFormatBits(number, m));
        ApplyMask(candidate, kMicroQrMasks[m]);
        int sum1 = 0;
        int sum2 = 0;
        for (int i = 1; i < side; ++i) {
            sum1 += candidate.At(i, side - 1) & kModuleDark;
            sum2 += candidate.At(side - 1, i) & kModuleDark;
        }
        const int score = 16 * std::min(sum1, sum2) + std::max(sum1, sum2);
        if (score > best) {
            best = score;
            mask = m;
        }
    }
    DrawMicroQrFormat(g, MicroQrFormatBits(number, mask));
    ApplyMask(g, kMicroQrMasks[mask]);
    out.mask = mask;
    out.grid = std::move(g.Cells());
    return true;
}
