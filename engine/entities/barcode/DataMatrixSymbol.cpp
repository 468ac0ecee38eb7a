// Data Matrix (ECC 200) symbol construction: encodation schemes, symbol
// choice, pads, Reed-Solomon blocks and module placement.
#include "entities/barcode/DataMatrixSymbol.h"

#include <array>
#include <iterator>
#include <string>
#include <utility>

#include "entities/barcode/MatrixSymbol.h"
#include "entities/barcode/ReedSolomon.h"

namespace {

// rows, columns, region rows, region columns, regions down, across, mapping
// rows, mapping columns, total, data, EC codewords, blocks, data and EC per
// block.
constexpr DataMatrixSize kSquareSizes[] = {
    {10, 10, 8, 8, 1, 1, 8, 8, 8, 3, 5, 1, 3, 5},
    {12, 12, 10, 10, 1, 1, 10, 10, 12, 5, 7, 1, 5, 7},
    {14, 14, 12, 12, 1, 1, 12, 12, 18, 8, 10, 1, 8, 10},
    {16, 16, 14, 14, 1, 1, 14, 14, 24, 12, 12, 1, 12, 12},
    {18, 18, 16, 16, 1, 1, 16, 16, 32, 18, 14, 1, 18, 14},
    {20, 20, 18, 18, 1, 1, 18, 18, 40, 22, 18, 1, 22, 18},
    {22, 22, 20, 20, 1, 1, 20, 20, 50, 30, 20, 1, 30, 20},
    {24, 24, 22, 22, 1, 1, 22, 22, 60, 36, 24, 1, 36, 24},
    {26, 26, 24, 24, 1, 1, 24, 24, 72, 44, 28, 1, 44, 28},
    {32, 32, 14, 14, 2, 2, 28, 28, 98, 62, 36, 1, 62, 36},
    {36, 36, 16, 16, 2, 2, 32, 32, 128, 86, 42, 1, 86, 42},
    {40, 40, 18, 18, 2, 2, 36, 36, 162, 114, 48, 1, 114, 48},
    {44, 44, 20, 20, 2, 2, 40, 40, 200, 144, 56, 1, 144, 56},
    {48, 48, 22, 22, 2, 2, 44, 44, 242, 174, 68, 1, 174, 68},
    {52, 52, 24, 24, 2, 2, 48, 48, 288, 204, 84, 2, 102, 42},
    {64, 64, 14, 14, 4, 4, 56, 56, 392, 280, 112, 2, 140, 56},
    {72, 72, 16, 16, 4, 4, 64, 64, 512, 368, 144, 4, 92, 36},
    {80, 80, 18, 18, 4, 4, 72, 72, 648, 456, 192, 4, 114, 48},
    {88, 88, 20, 20, 4, 4, 80, 80, 800, 576, 224, 4, 144, 56},
    {96, 96, 22, 22, 4, 4, 88, 88, 968, 696, 272, 4, 174, 68},
    {104, 104, 24, 24, 4, 4, 96, 96, 1152, 816, 336, 6, 136, 56},
    {120, 120, 18, 18, 6, 6, 108, 108, 1458, 1050, 408, 6, 175, 68},
    {132, 132, 20, 20, 6, 6, 120, 120, 1800, 1304, 496, 8, 163, 62},
};

// Both tables must stay sorted by ascending data codewords, because FindDataMatrixSize takes the
// first row that is large enough and LargestData reads the last one. The counts also depend on
// each other: the 8 x 32 row maps 6 x 28 = 168 cells, which is 21 codewords, split into 10 data
// and 11 EC.
constexpr DataMatrixSize kRectangularSizes[] = {
    {8, 18, 6, 16, 1, 1, 6, 16, 12, 5, 7, 1, 5, 7},
    {8, 32, 6, 14, 1, 2, 6, 28, 21, 10, 11, 1, 10, 11},
    {12, 26, 10, 24, 1, 1, 10, 24, 30, 16, 14, 1, 16, 14},
    {12, 36, 10, 16, 1, 2, 10, 32, 40, 22, 18, 1, 22, 18},
    {16, 36, 14, 16, 1, 2, 14, 32, 56, 32, 24, 1, 32, 24},
    {16, 48, 14, 22, 1, 2, 14, 44, 77, 49, 28, 1, 49, 28},
};

// Codewords that switch the scheme while the reader is in ASCII. kUnlatchC40 ends both C40 and
// TEXT, whereas kEdifactUnlatch is a 6-bit value inside the packed stream and not a codeword of
// its own.
constexpr uint8_t kLatchC40 = 230;
constexpr uint8_t kLatchBase256 = 231;
constexpr uint8_t kLatchText = 239;
constexpr uint8_t kLatchEdifact = 240;
constexpr uint8_t kUnlatchC40 = 254;
constexpr uint8_t kEdifactUnlatch = 31;
constexpr uint8_t kPad = 129;

// The limit the encoders work against: 1304 codewords for square symbols and 49 for rectangular
// ones.
int LargestData(bool rectangular) {
    int count = 0;
    const DataMatrixSize* sizes = GetDataMatrixSizes(rectangular, count);
    return sizes[count - 1].dataCodewords;
}

// Data codewords of S(m), or -1 when no symbol holds m.
int DataOfSmallest(bool rectangular, int m) {
    const int index = FindDataMatrixSize(rectangular, m);
    if (index < 0) return -1;
    int count = 0;
    return GetDataMatrixSizes(rectangular, count)[index].dataCodewords;
}

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// ASCII scheme: two adjacent digits share one codeword, any other character up to 127 takes one.
// "12A" gives 142 and 66. Pairs are taken greedily from the left, so "123" becomes the pair 12 and
// a single 3. An empty text succeeds with no codewords.
bool EncodeAscii(const char16_t* text, size_t length, int limit, std::vector<uint8_t>& out) {
    for (size_t i = 0; i < length; ++i) {
        const char16_t c = text[i];
        if (c > 127) return false;
        if (IsDigit(c) && i + 1 < length && IsDigit(text[i + 1])) {
            out.push_back(uint8_t(130 + (c - u'0') * 10 + (text[i + 1] - u'0')));
            // The second digit of the pair is consumed here, on top of the loop's own increment.
            ++i;
        } else {
            out.push_back(uint8_t(c + 1));
        }
        if (int(out.size()) > limit) return false;
    }
    return true;
}

// The C40 or TEXT values of one character: 1 or 2 values, 0 when the
// character is not in the sets.
int C40Values(char16_t c, bool text, uint8_t values[2]) {
    if (c == u' ') {
        values[0] = 3;
        return 1;
    }
    if (IsDigit(c)) {
        values[0] = uint8_t(4 + (c - u'0'));
        return 1;
    }
    // C40 and TEXT differ only in which letter case costs one value. The other case needs a shift
    // value first, so "a" is 2, 1 in C40 but plain 14 in TEXT.
    const char16_t basicFirst = text ? u'a' : u'A';
    const char16_t shiftedFirst = text ? u'A' : u'a';
    if (c >= basicFirst && c < basicFirst + 26) {
        values[0] = uint8_t(14 + (c - basicFirst));
        return 1;
    }
    // From here on a character takes two values, and values[0] names the shift set: 1 for
    // punctuation, 2 for the other letter case and the remaining signs. It is written before the
    // ranges are tested, so values means nothing when 0 is returned.
    values[0] = 1;
    if (c >= 33 && c <= 47) {
        values[1] = uint8_t(c - 33);
        return 2;
    }
    if (c >= 58 && c <= 64) {
        values[1] = uint8_t(15 + (c - 58));
        return 2;
    }
    if (c >= 91 && c <= 95) {
        values[1] = uint8_t(22 + (c - 91));
        return 2;
    }
    values[0] = 2;
    if (c == 96) {
        values[1] = 0;
        return 2;
    }
    if (c >= shiftedFirst && c < shiftedFirst + 26) {
        values[1] = uint8_t(1 + (c - shiftedFirst));
        return 2;
    }
    if (c >= 123 && c <= 126) {
        values[1] = uint8_t(27 + (c - 123));
        return 2;
    }
    // Control characters and 127 end here, which makes the whole C40 or TEXT attempt fail.
    return 0;
}

// Packs three values below 40 into two codewords. "ABC" in C40 is 14, 15, 16, so 22400 + 600 + 16
// + 1 = 23017, stored as 89 and 233. The largest result is 64000, whose high byte is 250, so a
// triplet can't begin with the unlatch codeword 254.
void PushTriplet(std::vector<uint8_t>& out, int a, int b, int c) {
    const int packed = 1600 * a + 40 * b + c + 1;
    out.push_back(uint8_t(packed >> 8));
    out.push_back(uint8_t(packed & 0xff));
}

// Encodes the whole text in C40 or TEXT, writing triplets as values arrive and then closing the
// one or two values left over. The closing depends on the symbol that will be chosen, because a
// reader takes a single last codeword as ASCII even without an unlatch. On failure out keeps a
// partial result.
bool EncodeC40(const char16_t* text, size_t length, bool textSet, bool rectangular, int limit,
               std::vector<uint8_t>& out) {
    out.push_back(textSet ? kLatchText : kLatchC40);
    // Values not yet in a triplet, with the index of their character.
    struct Pending {
        uint8_t value;
        size_t character;
    };
    // Four entries are enough: at most two values wait when a character comes in, and it adds at
    // most two more.
    std::array<Pending, 4> pending{};
    int pendingCount = 0;
    for (size_t i = 0; i < length; ++i) {
        uint8_t values[2];
        const int n = C40Values(text[i], textSet, values);
        if (n == 0) return false;
        for (int k = 0; k < n; ++k) pending[size_t(pendingCount++)] = {values[k], i};
        if (pendingCount >= 3) {
            PushTriplet(out, pending[0].value, pending[1].value, pending[2].value);
            // With four values pending the last one starts the next triplet. With three the copied
            // entry is stale, but pendingCount drops to 0 and it isn't read.
            pending[0] = pending[3];
            pendingCount -= 3;
            if (int(out.size()) > limit) return false;
        }
    }
    // Codewords so far, latch included, so n is odd: 1 plus two for each triplet.
    const int n = int(out.size());
    auto ascii = [&](size_t character) { out.push_back(uint8_t(text[character] + 1)); };
    // Nothing left over. With n = 7 the symbol for 8 codewords has exactly 8, so the one remaining
    // place is read as ASCII and can take a pad without an unlatch. With n = 5 the symbol for 6
    // has 8, and the unlatch is written so that the pads are read as ASCII.
    if (pendingCount == 0) {
        const int data = DataOfSmallest(rectangular, n + 1);
        if (data > n + 1) out.push_back(kUnlatchC40);
    } else if (pendingCount == 1) {
        // A shift value this character left in the last triplet stays there.
        const int data = DataOfSmallest(rectangular, n + 1);
        // One value left: the character is repeated in ASCII, and goes without the unlatch if it
        // fills the symbol's last codeword. Otherwise data is at least n + 2, so unlatch and
        // character still fit the same symbol. When no symbol is large enough, the final limit
        // test fails.
        if (data > n + 1) out.push_back(kUnlatchC40);
        ascii(pending[0].character);
    } else if (pending[0].character != pending[1].character) {
        // Two characters of one value each. If two more codewords fill the symbol, a triplet
        // completed with 0 ends it without an unlatch: "ABCDE" has n = 3, and the symbol for 5
        // holds exactly 5. Otherwise the unlatch and two ASCII codewords need n + 3, which a
        // symbol larger than n + 2 has.
        const int data = DataOfSmallest(rectangular, n + 2);
        if (data < 0 || data == n + 2) {
            PushTriplet(out, pending[0].value, pending[1].value, 0);
        } else {
            out.push_back(kUnlatchC40);
            ascii(pending[0].character);
            ascii(pending[1].character);
        }
    } else {
        // Both values belong to one shifted character. Unlatch plus ASCII takes two codewords, no
        // more than a filled-up triplet would, and leaves the reader in ASCII for the pads.
        out.push_back(kUnlatchC40);
        ascii(pending[0].character);
    }
    return int(out.size()) <= limit;
}

// Appends 6-bit values to codewords, most significant bit first.
class SixBitWriter {
public:
    explicit SixBitWriter(std::vector<uint8_t>& out) : out_(out) {}
    void Put(uint8_t value) {
        for (int bit = 5; bit >= 0; --bit) {
            // A new byte starts as zero and only set bits are written, so unfinished bytes end in
            // zero bits. Four values fill exactly three bytes, after which used_ is back at 0.
            if (used_ == 0) out_.push_back(0);
            if ((value >> bit) & 1) out_.back() = uint8_t(out_.back() | (0x80 >> used_));
            used_ = (used_ + 1) & 7;
        }
    }

private:
    std::vector<uint8_t>& out_;
    int used_ = 0;
};

// The end of data follows the decoders' rule: fewer than three codewords
// after a full group are read as ASCII. A partial last group therefore
// always carries the unlatch, except that one or two characters go into
// ASCII when the symbol leaves at most two codewords after the last full
// group.
bool EncodeEdifact(const char16_t* text, size_t length, bool rectangular, int limit,
                   std::vector<uint8_t>& out) {
    // Characters keep their low six bits, so "A" (65) becomes 1. The range has to stop at 94,
    // since 95 would give 31, the unlatch value.
    for (size_t i = 0; i < length; ++i)
        if (text[i] < 32 || text[i] > 94) return false;
    out.push_back(kLatchEdifact);
    const size_t full = length - length % 4;
    SixBitWriter writer(out);
    for (size_t i = 0; i < full; ++i) {
        writer.Put(uint8_t(text[i] & 0x3f));
        if (int(out.size()) > limit) return false;
    }
    // Latch plus three codewords for each full group of four characters. The writer is on a byte
    // boundary here, which is what allows ASCII codewords to be appended directly to out further
    // down.
    const int n = int(out.size());
    const int rest = int(length - full);
    if (rest == 0) {
        const int data = DataOfSmallest(rectangular, n);
        // The unlatch is written only where three or more codewords remain. 16 characters give n =
        // 13 in a symbol of 18, so it is needed; 12 characters give n = 10 in a symbol of 12,
        // where the last two are read as ASCII anyway.
        if (data >= n + 3) writer.Put(kEdifactUnlatch);
        return int(out.size()) <= limit;
    }
    if (rest <= 2) {
        // "ABCDE" has n = 4 and one character left; the symbol for 5 codewords leaves one place
        // after the group, so "E" goes in as ASCII 70.
        const int data = DataOfSmallest(rectangular, n + rest);
        if (data >= 0 && data - n <= 2) {
            for (size_t i = full; i < length; ++i) out.push_back(uint8_t(text[i] + 1));
            return int(out.size()) <= limit;
        }
    }
    // The rest and the unlatch take 12, 18 or 24 bits for one, two or three characters, that is
    // two, three or three codewords.
    for (size_t i = full; i < length; ++i) writer.Put(uint8_t(text[i] & 0x3f));
    writer.Put(kEdifactUnlatch);
    return int(out.size()) <= limit;
}

// Stores the text as UTF-8 bytes behind a length field, so it can carry characters above 127. The
// length test comes before the buffers are allocated and bounds their size.
bool EncodeBase256(const char16_t* text, size_t length, int limit, std::vector<uint8_t>& out) {
    // Every unit gives at least one byte.
    if (length == 0 || length > size_t(limit)) return false;
    const std::u16string copy(text, length);
    // A UTF-16 unit needs at most three UTF-8 bytes; a surrogate pair needs four for its two
    // units.
    std::u16string units(length * 3 + 2, u'\0');
    const int count = WideToUtf8Units(copy.c_str(), units.data(), units.size());
    if (count <= 0 || count > limit) return false;
    out.push_back(kLatchBase256);
    // Lengths below 250 take one codeword, longer ones two: 600 is stored as 251 and 100, read
    // back as (251 - 249) x 250 + 100.
    if (count < 250) {
        out.push_back(uint8_t(count));
    } else {
        out.push_back(uint8_t(count / 250 + 249));
        out.push_back(uint8_t(count % 250));
    }
    for (int i = 0; i < count; ++i) out.push_back(uint8_t(units[size_t(i)]));
    // Every codeword after the latch, the length field included, is shifted by an amount that
    // depends on its 1-based position in the symbol. A length of 5 at position 2 becomes 5 + 43 +
    // 1 = 49. This works because the latch is the first codeword; placing anything before it would
    // change the positions.
    for (size_t i = 1; i < out.size(); ++i) {
        const int position = int(i) + 1;
        int value = out[i] + (149 * position) % 255 + 1;
        if (value > 255) value -= 256;
        out[i] = uint8_t(value);
    }
    return int(out.size()) <= limit;
}

}  // namespace

// The returned rows are static, so pointers to them stay valid. An index is meaningful only with
// the same rectangular flag.
const DataMatrixSize* GetDataMatrixSizes(bool rectangular, int& count) {
    if (rectangular) {
        count = int(std::size(kRectangularSizes));
        return kRectangularSizes;
    }
    count = int(std::size(kSquareSizes));
    return kSquareSizes;
}

// Index of the smallest sufficient symbol, from 0, or -1 if even the largest is too small. A
// request of 0 gives the first row.
int FindDataMatrixSize(bool rectangular, int dataCodewords) {
    int count = 0;
    const DataMatrixSize* sizes = GetDataMatrixSizes(rectangular, count);
    for (int i = 0; i < count; ++i)
        if (sizes[i].dataCodewords >= dataCodewords) return i;
    return -1;
}

// Encodes the whole text in one scheme, without switching midway. The limit is that of the largest
// symbol of the shape, which lets the encoders give up early on long texts. After false, out may
// hold a partial encoding.
bool EncodeDataMatrixScheme(DataMatrixScheme scheme, const char16_t* text, size_t length,
                            bool rectangular, std::vector<uint8_t>& out) {
    out.clear();
    const int limit = LargestData(rectangular);
    switch (scheme) {
        case kDataMatrixAscii: return EncodeAscii(text, length, limit, out);
        case kDataMatrixC40: return EncodeC40(text, length, false, rectangular, limit, out);
        case kDataMatrixText: return EncodeC40(text, length, true, rectangular, limit, out);
        case kDataMatrixEdifact: return EncodeEdifact(text, length, rectangular, limit, out);
        case kDataMatrixBase256: return EncodeBase256(text, length, limit, out);
        default: return false;
    }
}

// Picks the scheme by trying them. Text with a character above 127 can only go into Base 256;
// other text is encoded in the remaining four and the shortest result is kept. "ABCDEFGHI" takes 9
// codewords in ASCII, 7 in C40, 14 in TEXT and 8 in EDIFACT, so C40 is used.
DataMatrixScheme ChooseDataMatrixScheme(const char16_t* text, size_t length, bool rectangular,
                                        std::vector<uint8_t>& out) {
    out.clear();
    bool wide = false;
    for (size_t i = 0; i < length && !wide; ++i) wide = text[i] > 127;
    if (wide) {
        if (EncodeDataMatrixScheme(kDataMatrixBase256, text, length, rectangular, out))
            return kDataMatrixBase256;
        out.clear();
        return kDataMatrixNone;
    }
    DataMatrixScheme best = kDataMatrixNone;
    std::vector<uint8_t> trial;
    for (DataMatrixScheme scheme : {kDataMatrixAscii, kDataMatrixC40, kDataMatrixText, kDataMatrixEdifact}) {
        if (!EncodeDataMatrixScheme(scheme, text, length, rectangular, trial)) continue;
        // Strictly shorter, so on a tie the earlier scheme in the list stays. An empty text
        // therefore ends up as ASCII with no codewords.
        if (best == kDataMatrixNone || trial.size() < out.size()) {
            best = scheme;
            // trial now holds the previous best or nothing; the next EncodeDataMatrixScheme call
            // clears it.
            out.swap(trial);
        }
    }
    if (best == kDataMatrixNone) out.clear();
    return best;
}

// Brings the data to the symbol's full codeword sequence: pads first, then EC codewords, which are
// computed over the pads too. The first pad is the plain 129, the following ones vary with their
// position p: a single "A" in the 3-codeword symbol gives 66, 129, 70, the last from 129 + 194 + 1
// - 254.
void FinishDataMatrixCodewords(const DataMatrixSize& size, std::vector<uint8_t>& codewords) {
    if (int(codewords.size()) > size.dataCodewords) codewords.resize(size_t(size.dataCodewords));
    // Fixed before the loop, because codewords grows with each pad.
    const size_t used = codewords.size();
    for (int p = int(used) + 1; p <= size.dataCodewords; ++p) {
        if (size_t(p) == used + 1) {
            codewords.push_back(kPad);
        } else {
            int value = kPad + (149 * p) % 253 + 1;
            if (value > 254) value -= 254;
            codewords.push_back(uint8_t(value));
        }
    }
    codewords.resize(size_t(size.totalCodewords), 0);
    std::vector<uint8_t> block(size_t(size.dataPerBlock + 1));
    std::array<uint8_t, kMaxEcCodewords> ec{};
    // Blocks are interleaved. The 52 x 52 symbol has 204 data codewords in two blocks: block 0
    // takes 0, 2, 4 and so on, block 1 the odd ones, and their EC codewords alternate in the same
    // way from index 204. The largest ecPerBlock in the tables is 68, which ec has to hold.
    for (int b = 0; b < size.blocks; ++b) {
        int count = 0;
        for (int i = b; i < size.dataCodewords; i += size.blocks) block[size_t(count++)] = codewords[size_t(i)];
        ComputeReedSolomonCodewords(block.data(), count, size.ecPerBlock, ec.data(), kDataMatrixFieldPolynomial);
        for (int j = 0; j < size.ecPerBlock; ++j)
            codewords[size_t(size.dataCodewords + j * size.blocks + b)] = ec[size_t(j)];
    }
}

namespace {

// The placement of codeword bits into the mapping matrix. Cells hold
// codeword index x 8 + bit (bit 0 the most significant), or a mark.
class Placement {
public:
    static constexpr int kEmpty = -1;
    static constexpr int kFixedDark = -2;
    static constexpr int kFixedLight = -3;

    Placement(int rows, int columns) : rows_(rows), columns_(columns), cells_(size_t(rows) * size_t(columns), kEmpty) {}

    // Walks the matrix in diagonals, up to the right and then down to the left, and gives each
    // still empty anchor cell the next codeword. The order of the steps decides which codeword
    // lands where, so it can't be rearranged. The corner shapes replace the normal one where the
    // matrix dimensions call for them; their cells are then no longer empty, and the sweep skips
    // them.
    void Run() {
        int chr = 0;
        int row = 4;
        int col = 0;
        do {
            if (row == rows_ && col == 0) Corner1(chr++);
            // Corner2 and Corner3 exclude each other, since a column count with remainder 4 by 8
            // is divisible by 4.
            if (row == rows_ - 2 && col == 0 && columns_ % 4) Corner2(chr++);
            if (row == rows_ - 2 && col == 0 && columns_ % 8 == 4) Corner3(chr++);
            if (row == rows_ + 4 && col == 2 && !(columns_ % 8)) Corner4(chr++);
            do {
                if (row < rows_ && col >= 0 && At(row, col) == kEmpty) Utah(row, col, chr++);
                row -= 2;
                col += 2;
            } while (row >= 0 && col < columns_);
            row += 1;
            col += 3;
            do {
                if (row >= 0 && col < columns_ && At(row, col) == kEmpty) Utah(row, col, chr++);
                row += 2;
                col -= 2;
            } while (row < rows_ && col >= 0);
            row += 3;
            col += 1;
        } while (row < rows_ || col < columns_);
        // Some sizes leave four cells over: a 10 x 10 mapping has 100 cells, but 12 codewords fill
        // 96. These get a fixed checkered pattern that carries no data.
        if (At(rows_ - 1, columns_ - 1) == kEmpty) {
            At(rows_ - 1, columns_ - 1) = kFixedDark;
            At(rows_ - 2, columns_ - 2) = kFixedDark;
            At(rows_ - 1, columns_ - 2) = kFixedLight;
            At(rows_ - 2, columns_ - 1) = kFixedLight;
        }
    }

    int& At(int row, int col) { return cells_[size_t(row) * size_t(columns_) + size_t(col)]; }

private:
    // A part of a shape that sticks out at the top or left comes back in at the opposite edge,
    // shifted sideways by an amount that depends on the matrix size: none for 8 rows, -2 for 10,
    // +4 for 12. The row goes first because its shift can make the column negative.
    void Module(int row, int col, int chr, int bit) {
        if (row < 0) {
            row += rows_;
            col += 4 - ((rows_ + 4) % 8);
        }
        if (col < 0) {
            col += columns_;
            row += 4 - ((columns_ + 4) % 8);
        }
        At(row, col) = chr * 8 + bit;
    }
    // The normal shape of eight cells, two above three above three, with row and col naming its
    // lower right cell, which gets the least significant bit.
    void Utah(int row, int col, int chr) {
        Module(row - 2, col - 2, chr, 0);
        Module(row - 2, col - 1, chr, 1);
        Module(row - 1, col - 2, chr, 2);
        Module(row - 1, col - 1, chr, 3);
        Module(row - 1, col, chr, 4);
        Module(row, col - 2, chr, 5);
        Module(row, col - 1, chr, 6);
        Module(row, col, chr, 7);
    }
    void Corner1(int chr) {
        Module(rows_ - 1, 0, chr, 0);
        Module(rows_ - 1, 1, chr, 1);
        Module(rows_ - 1, 2, chr, 2);
        Module(0, columns_ - 2, chr, 3);
        Module(0, columns_ - 1, chr, 4);
        Module(1, columns_ - 1, chr, 5);
        Module(2, columns_ - 1, chr, 6);
        Module(3, columns_ - 1, chr, 7);
    }
    void Corner2(int chr) {
        Module(rows_ - 3, 0, chr, 0);
        Module(rows_ - 2, 0, chr, 1);
        Module(rows_ - 1, 0, chr, 2);
        Module(0, columns_ - 4, chr, 3);
        Module(0, columns_ - 3, chr, 4);
        Module(0, columns_ - 2, chr, 5);
        Module(0, columns_ - 1, chr, 6);
        Module(1, columns_ - 1, chr, 7);
    }
    void Corner3(int chr) {
        Module(rows_ - 3, 0, chr, 0);
        Module(rows_ - 2, 0, chr, 1);
        Module(rows_ - 1, 0, chr, 2);
        Module(0, columns_ - 2, chr, 3);
        Module(0, columns_ - 1, chr, 4);
        Module(1, columns_ - 1, chr, 5);
        Module(2, columns_ - 1, chr, 6);
        Module(3, columns_ - 1, chr, 7);
    }
    void Corner4(int chr) {
        Module(rows_ - 1, 0, chr, 0);
        Module(rows_ - 1, columns_ - 1, chr, 1);
        Module(0, columns_ - 3, chr, 2);
        Module(0, columns_ - 2, chr, 3);
        Module(0, columns_ - 1, chr, 4);
        Module(1, columns_ - 3, chr, 5);
        Module(1, columns_ - 2, chr, 6);
        Module(1, columns_ - 1, chr, 7);
    }

    int rows_;
    int columns_;
    std::vector<int> cells_;
};

}  // namespace

// Builds the full grid, row 0 at the top, from the mapping matrix and the border patterns of each
// region. The mapping matrix runs across all regions as if the borders weren't there.
std::vector<uint8_t> PlaceDataMatrixModules(const DataMatrixSize& size, const std::vector<uint8_t>& codewords) {
    std::vector<uint8_t> grid(size_t(size.rows) * size_t(size.columns), 0);
    Placement placement(size.mapRows, size.mapColumns);
    placement.Run();
    // A region with one border module on each side. Bands are even in size, so the clock tests
    // below can use the parity of the whole symbol's r and c.
    const int bandRows = size.regionRows + 2;
    const int bandColumns = size.regionColumns + 2;
    for (int r = 0; r < size.rows; ++r) {
        for (int c = 0; c < size.columns; ++c) {
            uint8_t& cell = grid[size_t(r) * size_t(size.columns) + size_t(c)];
            const int inRow = r % bandRows;
            const int inColumn = c % bandColumns;
            // Finder: solid bottom row and left column of every region;
            // clock: alternating top row and right column.
            if (inRow == bandRows - 1 || inColumn == 0) {
                cell = kModuleFunction | kModuleDark;
            } else if (inRow == 0) {
                cell = uint8_t(kModuleFunction | (c % 2 == 0 ? kModuleDark : 0));
            } else if (inColumn == bandColumns - 1) {
                cell = uint8_t(kModuleFunction | (r % 2 == 1 ? kModuleDark : 0));
            } else {
                // Removes the borders from the coordinates. In the 32 x 32 symbol a band has 16
                // rows, so row 18 is inner row 2 of the second band and maps to 14 + 2 - 1 = 15.
                const int mapRow = (r / bandRows) * size.regionRows + inRow - 1;
                const int mapColumn = (c / bandColumns) * size.regionColumns + inColumn - 1;
                const int value = placement.At(mapRow, mapColumn);
                bool dark = value == Placement::kFixedDark;
                if (value >= 0) {
                    const size_t index = size_t(value / 8);
                    dark = index < codewords.size() && ((codewords[index] >> (7 - value % 8)) & 1);
                }
                cell = dark ? kModuleDark : 0;
            }
        }
    }
    return grid;
}

// Runs the steps in order: scheme, size, then, only if build is set, codewords and grid. Without
// build the size and pad counts are filled while codewords and grid stay untouched. out is reset
// first, so a failure leaves no earlier result in it.
bool BuildDataMatrixSymbol(const char16_t* text, size_t length, bool rectangular, bool build,
                           DataMatrixSymbol& out) {
    out = DataMatrixSymbol();
    // Two digits per codeword is the densest any scheme gets.
    if (length > size_t(LargestData(rectangular)) * 2 + 2) return false;
    std::vector<uint8_t> data;
    const DataMatrixScheme scheme = ChooseDataMatrixScheme(text, length, rectangular, data);
    if (scheme == kDataMatrixNone) return false;
    const int index = FindDataMatrixSize(rectangular, int(data.size()));
    if (index < 0) return false;
    int count = 0;
    const DataMatrixSize& size = GetDataMatrixSizes(rectangular, count)[index];
    // Counted from 1, unlike the table index.
    out.sizeIndex = index + 1;
    out.size = &size;
    out.scheme = scheme;
    // Taken before FinishDataMatrixCodewords appends pads and EC codewords, and before data is
    // moved away.
    out.usedCodewords = int(data.size());
    out.padCodewords = size.dataCodewords - out.usedCodewords;
    if (!build) return true;
    out.codewords = std::move(data);
    FinishDataMatrixCodewords(size, out.codewords);
    out.grid = PlaceDataMatrixModules(size, out.codewords);
    return true;
}
