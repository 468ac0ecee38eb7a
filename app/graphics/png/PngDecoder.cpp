// PNG decoding in five steps: header, chunks, inflate (RFC 1950/1951),
// unfiltering (with Adam7) and conversion to RGBA. Every read is bounded by
// the bytes at hand; sizes are computed in 64 bits and bounded by
// kMaxPngPixels before anything is allocated for them.
#include "graphics/png/PngDecoder.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "support/IoFaults.h"

namespace {

// Turns the bytes of a PNG into RGBA pixels in memory. DecodePng resets the record and calls
// Decode, which walks the chunks, joins the image data and stores palette and colour key as it
// meets them. Only the end chunk starts DecodeImage, which inflates the joined data, undoes the
// row filters and has Convert write the pixels. Inside Inflater one BitReader is shared by the
// block readers and the Huffman trees, so a block starts at the bit where the last one stopped.
// Each step returns 0 or an error code, and the first error ends the decode.
constexpr uint16_t kEmptySlot = 32767;
// Deflate's best ratio is a little over 1:1032; no stream grows more.
constexpr uint64_t kMaxDeflateRatio = 1032;
// The fixed code gives lengths to 288 literal and 32 distance symbols, so the arrays have that
// room, though the tables below stop at length symbol 285 and distance symbol 29.
constexpr uint32_t kLiteralCodes = 288;
constexpr uint32_t kDistanceCodes = 32;
constexpr uint32_t kCodeLengthCodes = 19;
constexpr uint32_t kMaxPaletteEntries = 256;

// Indexed by symbol minus 257; kLengthExtra says how many bits are added to the base. Symbol 266
// is index 9, base 13 with one extra bit, so a length of 13 or 14.
constexpr uint16_t kLengthBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                      31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr uint8_t kLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                      2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
// Indexed by the distance symbol. Symbol 4 has base 5 and one extra bit, so 5 or 6; symbol 29
// reaches 24577 + 8191 = 32768.
constexpr uint16_t kDistanceBase[30] = {1,    2,    3,    4,    5,    7,    9,    13,    17,    25,
                                        33,   49,   65,   97,   129,  193,  257,  385,   513,   769,
                                        1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr uint8_t kDistanceExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                        6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
// A dynamic block lists its code-length lengths in this order and may stop early; the symbols left
// out keep length 0.
constexpr uint8_t kCodeLengthOrder[kCodeLengthCodes] = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                                        11, 4,  12, 3, 13, 2, 14, 1, 15};

// Bits least significant first; callers ask Has before they read.
struct BitReader {
    const uint8_t* data;
    size_t bitCount;
    size_t position = 0;

    bool Has(size_t n) const { return n <= bitCount - position; }
    uint32_t Bit() {
        const uint32_t b = (data[position >> 3] >> (position & 7)) & 1u;
        ++position;
        return b;
    }
    // The next n bits (1 to 16) without passing over them.
    uint32_t Peek(int n) const {
        size_t at = position >> 3;
        // Bits left in the current byte. At position 6 with n = 9 that is 2, the next byte makes
        // 10, and the mask drops the tenth. Bytes are loaded only while bits are missing, so after
        // Has(n) no load goes past the data.
        int got = 8 - int(position & 7);
        uint32_t v = uint32_t(data[at]) >> (position & 7);
        while (got < n) {
            v |= uint32_t(data[++at]) << got;
            got += 8;
        }
        return v & ((1u << n) - 1);
    }
    uint32_t Read(int n) {
        // Peek loads a byte even for n = 0, and at the end of the data that byte would lie past
        // it. Symbols without extra bits come here with 0.
        if (n == 0) return 0;
        const uint32_t v = Peek(n);
        position += size_t(n);
        return v;
    }
};

// A canonical Huffman code as a two-way tree: slot 2k + bit of inner node k
// holds a symbol (below the symbol count), another inner node (count + its
// number) or kEmptySlot. A table of the first kTableBits bits answers most
// symbols at once; where it cannot decide, the walk goes bit by bit.
class HuffmanTree {
public:
    // Works out the first code of each length, then hands codes to the symbols in ascending order
    // and threads each into the tree from its top bit down. Returns 55 when the lengths ask for
    // more codes than exist. Lengths that leave codes unused are accepted. No length may exceed
    // maxLength, and maxLength may be at most 15.
    int Make(const uint32_t* lengths, uint32_t count, uint32_t maxLength) {
        count_ = count;
        uint32_t perLength[16] = {}, next[16] = {};
        for (uint32_t i = 0; i < count; ++i) ++perLength[lengths[i]];
        // Length 0 means the symbol has no code; counted, it would shift the first code of every
        // length.
        perLength[0] = 0;
        // Lengths 1, 2, 2 give next[1] = 0 and next[2] = (0 + 1) << 1 = 2, so the codes are 0, 10
        // and 11.
        for (uint32_t bits = 1; bits <= maxLength; ++bits) next[bits] = (next[bits - 1] + perLength[bits - 1]) << 1;
        slots_.assign(2 * size_t(count), kEmptySlot);
        uint32_t innerNodes = 0;
        for (uint32_t symbol = 0; symbol < count; ++symbol) {
            const uint32_t length = lengths[symbol];
            if (length == 0) continue;
            const uint32_t code = next[length]++;
            uint32_t node = 0;
            for (uint32_t i = 0; i < length; ++i) {
                // A full tree of count symbols has count - 1 inner nodes, numbered from 0. A
                // higher number means too many codes, and the check keeps the index below within
                // slots_.
                if (node > count - 2) return 55;
                uint16_t& slot = slots_[2 * node + ((code >> (length - i - 1)) & 1)];
                const bool last = i + 1 == length;
                if (slot == kEmptySlot) {
                    if (last) {
                        slot = uint16_t(symbol);
                    } else {
                        node = ++innerNodes;
                        slot = uint16_t(count + node);
                    }
                } else if (last || slot < count) {
                    return 55;  // the lengths over-fill the code
                } else {
                    node = slot - count;
                }
            }
        }
        // The table is derived from slots_, so it is built after the last symbol is in.
        MakeTable();
        return 0;
    }

    // Looks at nine bits at once when that many are left; near the end of the data it walks from
    // the root, so a short last code still decodes. Returns 10 when the bits run out within a code
    // and 11 when they match none.
    int Decode(BitReader& in, uint32_t* symbol) const {
        if (in.Has(kTableBits)) {
            const uint32_t entry = table_[in.Peek(kTableBits)];
            if (entry & kTableLeaf) {
                // Only the bits of the code itself are passed over; the rest of the nine belong to
                // what follows.
                in.position += (entry >> 16) & 0xFF;
                *symbol = entry & 0xFFFF;
                return 0;
            }
            if (entry & kTableInner) {
                in.position += kTableBits;
                return Walk(in, entry & 0xFFFF, symbol);
            }
        }
        return Walk(in, 0, symbol);
    }

private:
    static constexpr int kTableBits = 9;
    static constexpr uint32_t kTableLeaf = 1u << 24;   // symbol, bit count << 16
    static constexpr uint32_t kTableInner = 1u << 25;  // the node after kTableBits bits
    // Neither: the bits leave the tree; the walk reports it.

    int Walk(BitReader& in, uint32_t node, uint32_t* symbol) const {
        for (;;) {
            if (!in.Has(1)) return 10;
            const uint32_t slot = slots_[2 * node + in.Bit()];
            if (slot < count_) {
                *symbol = slot;
                return 0;
            }
            node = slot - count_;
            // An empty slot ends here too: 32767 minus a count of 288 is 32479, far above any node
            // number.
            if (node >= count_) return 11;
        }
    }

    // Follows each nine-bit pattern from the root. Bit 0 of a pattern is the first bit read, so a
    // code of three bits fills the 64 entries that share its low three bits.
    void MakeTable() {
        for (uint32_t bits = 0; bits < (1u << kTableBits); ++bits) {
            uint32_t node = 0, entry = 0;
            for (int i = 0; i < kTableBits; ++i) {
                const uint32_t slot = slots_[2 * node + ((bits >> i) & 1)];
                if (slot < count_) {
                    entry = kTableLeaf | uint32_t(i + 1) << 16 | slot;
                    break;
                }
                node = slot - count_;
                // The entry stays 0, which sends Decode to the walk from the root.
                if (node >= count_) break;
                if (i + 1 == kTableBits) entry = kTableInner | node;
            }
            table_[bits] = entry;
        }
    }

    std::vector<uint16_t> slots_;
    uint32_t count_ = 0;
    uint32_t table_[1u << kTableBits] = {};
};

// The inflate's output: grown by doubling, never zero-filled.
class OutputBuffer {
public:
    uint8_t* data() { return bytes_.get(); }
    const uint8_t* data() const { return bytes_.get(); }
    size_t size() const { return size_; }
    void Reserve(size_t capacity) {
        if (capacity <= capacity_) return;
        IoFaultBufferAllocation();
        std::unique_ptr<uint8_t[]> bigger(new uint8_t[capacity]);
        if (size_) std::memcpy(bigger.get(), bytes_.get(), size_);
        bytes_ = std::move(bigger);
        capacity_ = capacity;
    }
    // Room for n more bytes, which the caller writes; the first of them.
    uint8_t* Extend(size_t n) {
        // Growing moves the bytes, so pointers taken before an Extend must not be used after it.
        if (capacity_ - size_ < n) Reserve(std::max(size_ + n, 2 * capacity_));
        size_ += n;
        return bytes_.get() + size_ - n;
    }

private:
    std::unique_ptr<uint8_t[]> bytes_;
    size_t size_ = 0, capacity_ = 0;
};

// Inflates one zlib stream into out, which may hold at most limit bytes. Each writer checks the
// limit before Extend, so limit_ - out_.size() cannot wrap. Run sets up the input, and each block
// method leaves the bit position just after its block.
class Inflater {
public:
    Inflater(OutputBuffer& out, size_t limit) : out_(out), limit_(limit) {}

    int Run(const uint8_t* in, size_t size) {
        if (size < 2) return 53;
        // The two header bytes, read as one big-endian number, must be a multiple of 31: 0x78 0x01
        // is 30721 = 31 * 991.
        if ((in[0] * 256u + in[1]) % 31 != 0) return 24;
        if ((in[0] & 15) != 8 || (in[0] >> 4) > 7) return 25;
        if (in[1] & 32) return 26;
        data_ = in + 2;
        size_ = size - 2;
        bits_ = BitReader{data_, size_ * 8};
        // The reservation follows the input as well as the header's size: 100 bytes of deflate
        // data reserve at most 103200 bytes, however large an image is claimed.
        out_.Reserve(size_t(std::min<uint64_t>(limit_, uint64_t(size_) * kMaxDeflateRatio)));
        for (bool final = false; !final;) {
            if (!bits_.Has(3)) return 52;
            final = bits_.Bit() != 0;
            const uint32_t type = bits_.Read(2);
            int error;
            if (type == 3) return 20;
            if (type == 0) {
                error = Stored();
            } else if (type == 1) {
                error = Fixed();
            } else {
                error = Dynamic();
            }
            if (error) return error;
        }
        return 0;
    }

private:
    int Stored() {
        // A stored block goes on at the next whole byte: bit positions 3 and 8 both give byte 1.
        // The position never passes the data, so at is at most size_ and the subtraction below
        // does not wrap.
        const size_t at = (bits_.position + 7) / 8;
        if (size_ - at < 4) return 52;
        const uint32_t length = data_[at] | uint32_t(data_[at + 1]) << 8;
        const uint32_t complement = data_[at + 2] | uint32_t(data_[at + 3]) << 8;
        // The second field is the bitwise complement of the first, so the two add up to 65535, as
        // 5 and 65530 do.
        if (length + complement != 65535) return 21;
        if (size_ - at - 4 < length) return 23;
        if (limit_ - out_.size() < length) return kPngErrorTooMuchData;
        if (length) std::memcpy(out_.Extend(length), data_ + at + 4, length);
        bits_.position = (at + 4 + length) * 8;
        return 0;
    }

    int Fixed() {
        uint32_t lengths[kLiteralCodes + kDistanceCodes];
        std::fill(lengths, lengths + 144, 8);
        std::fill(lengths + 144, lengths + 256, 9);
        std::fill(lengths + 256, lengths + 280, 7);
        std::fill(lengths + 280, lengths + kLiteralCodes, 8);
        std::fill(lengths + kLiteralCodes, lengths + kLiteralCodes + kDistanceCodes, 5);
        return Codes(lengths);
    }

    // Reads the block's codes in two stages: a small code for code lengths, then the literal and
    // distance lengths written with it.
    int Dynamic() {
        if (!bits_.Has(17)) return 49;  // the bit position must lie before the last two bytes
        const uint32_t literals = bits_.Read(5) + 257;
        const uint32_t distances = bits_.Read(5) + 1;
        const uint32_t codeLengthCount = bits_.Read(4) + 4;
        // The count is 4 to 19, so 12 to 57 bits; this one check covers all the reads of the loop
        // below.
        if (!bits_.Has(3 * codeLengthCount)) return kPngErrorCodeLengthsPastData;
        uint32_t codeLengthLengths[kCodeLengthCodes] = {};
        for (uint32_t i = 0; i < codeLengthCount; ++i) codeLengthLengths[kCodeLengthOrder[i]] = bits_.Read(3);
        HuffmanTree codeLengthTree;
        if (int error = codeLengthTree.Make(codeLengthLengths, kCodeLengthCodes, 7)) return error;

        // Literal/length lengths at 0.., distance lengths at kLiteralCodes..
        uint32_t lengths[kLiteralCodes + kDistanceCodes] = {};
        const uint32_t total = literals + distances;
        for (uint32_t i = 0; i < total;) {
            uint32_t symbol;
            if (int error = codeLengthTree.Decode(bits_, &symbol)) return error;
            // Both sets of lengths arrive as one run, so a repeat may cross from literals into
            // distances. With literals = 257, k = 256 is lengths[256] and k = 257 is lengths[288].
            auto at = [&](uint32_t k) -> uint32_t& {
                return k < literals ? lengths[k] : lengths[kLiteralCodes + k - literals];
            };
            if (symbol <= 15) {
                at(i++) = symbol;
                continue;
            }
            uint32_t repeat, value = 0;
            if (symbol == 16) {
                if (i == 0) return kPngErrorRepeatWithoutLength;
                if (!bits_.Has(2)) return 50;
                repeat = 3 + bits_.Read(2);
                // i is below total here, so the subtraction cannot wrap, and a repeat that passes
                // stays inside the arrays.
                if (repeat > total - i) return 13;
                value = at(i - 1);
            } else if (symbol == 17) {
                if (!bits_.Has(3)) return 50;
                repeat = 3 + bits_.Read(3);
                if (repeat > total - i) return 14;
            } else if (symbol == 18) {
                if (!bits_.Has(7)) return 50;
                repeat = 11 + bits_.Read(7);
                if (repeat > total - i) return 15;
            } else {
                return 16;
            }
            while (repeat-- > 0) at(i++) = value;
        }
        // Symbol 256 ends a block; without a code for it the block could not end.
        if (lengths[256] == 0) return 64;
        return Codes(lengths);
    }

    // Decodes until symbol 256: smaller symbols are bytes, larger ones a length followed by a
    // distance. Matches reach back into out_, which also holds the earlier blocks, so a distance
    // may cross the start of a block.
    int Codes(const uint32_t* lengths) {
        HuffmanTree literalTree, distanceTree;
        if (int error = literalTree.Make(lengths, kLiteralCodes, 15)) return error;
        // A block of literals alone may leave all distance lengths 0. Make accepts that, and only
        // a match would then fail, in Decode.
        if (int error = distanceTree.Make(lengths + kLiteralCodes, kDistanceCodes, 15)) return error;
        for (;;) {
            uint32_t symbol;
            if (int error = literalTree.Decode(bits_, &symbol)) return error;
            if (symbol < 256) {
                if (out_.size() >= limit_) return kPngErrorTooMuchData;
                *out_.Extend(1) = uint8_t(symbol);
                continue;
            }
            if (symbol == 256) return 0;
            if (symbol > 285) continue;
            // Here symbol is 257 to 285, so the index is 0 to 28 and fits both length tables.
            const uint32_t lengthIndex = symbol - 257;
            if (!bits_.Has(kLengthExtra[lengthIndex])) return 51;
            const size_t length = kLengthBase[lengthIndex] + bits_.Read(kLengthExtra[lengthIndex]);
            uint32_t distanceSymbol;
            if (int error = distanceTree.Decode(bits_, &distanceSymbol)) return error;
            if (distanceSymbol > 29) return 18;
            if (!bits_.Has(kDistanceExtra[distanceSymbol])) return 51;
            const size_t distance = kDistanceBase[distanceSymbol] + bits_.Read(kDistanceExtra[distanceSymbol]);
            // Keeps the copy from starting in front of the buffer; a distance equal to the size
            // reaches its first byte.
            if (distance > out_.size()) return kPngErrorDistanceBeforeOutput;
            if (limit_ - out_.size() < length) return kPngErrorTooMuchData;
            // Extend may move the buffer, so the source is worked out from the pointer it returns.
            uint8_t* to = out_.Extend(length);
            // Here the two ranges do not overlap, as memcpy requires. Distance 1 with length 5
            // takes the other branch and writes the last byte five times.
            if (distance >= length) {
                std::memcpy(to, to - distance, length);
            } else {
                // Byte by byte, so that an overlapping copy repeats the pattern.
                for (size_t k = 0; k < length; ++k) to[k] = to[k - distance];
            }
        }
    }

    OutputBuffer& out_;
    const size_t limit_;
    const uint8_t* data_ = nullptr;
    size_t size_ = 0;
    BitReader bits_{nullptr, 0};
};

uint32_t ReadBig32(const uint8_t* p) {
    // The casts come first because a byte of 128 or more shifted left by 24 does not fit an int.
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

uint32_t Channels(uint32_t colourType) {
    switch (colourType) {
    case 2: return 3;
    case 4: return 2;
    case 6: return 4;
    default: return 1;
    }
}

// Decode has refused colour types 1, 5 and above 6 by now, so default stands for 2, 4 and 6.
bool DepthAllowed(uint32_t colourType, uint32_t depth) {
    switch (colourType) {
    case 0: return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
    case 3: return depth == 1 || depth == 2 || depth == 4 || depth == 8;
    default: return depth == 8 || depth == 16;
    }
}

// Pixel x, y of a pass belongs at x0 + x * dx, y0 + y * dy of the full image. width or height is 0
// when the image is too small for the pass.
struct Pass {
    uint32_t x0, y0, dx, dy;
    uint64_t width, height;
};

// The seven Adam7 passes of a w x h image.
void Adam7Passes(uint64_t w, uint64_t h, Pass passes[7]) {
    const uint32_t x0[7] = {0, 4, 0, 2, 0, 1, 0}, y0[7] = {0, 0, 4, 0, 2, 0, 1};
    const uint32_t dx[7] = {8, 8, 4, 4, 2, 2, 1}, dy[7] = {8, 8, 8, 4, 4, 2, 2};
    // Each count is the way from the pass's start to the edge divided by the step, rounded up: w =
    // 5 gives 1, 1, 2, 1, 3, 2 and 5 columns.
    const uint64_t pw[7] = {(w + 7) / 8, (w + 3) / 8, (w + 3) / 4, (w + 1) / 4, (w + 1) / 2, w / 2, w};
    const uint64_t ph[7] = {(h + 7) / 8, (h + 7) / 8, (h + 3) / 8, (h + 3) / 4, (h + 1) / 4, (h + 1) / 2, h / 2};
    for (int p = 0; p < 7; ++p) passes[p] = {x0[p], y0[p], dx[p], dy[p], pw[p], ph[p]};
}

// A row ends on a whole byte: 13 pixels of 1 bit take 2 bytes.
uint64_t RowBytes(uint64_t width, uint32_t bpp) { return (width * bpp + 7) / 8; }

// Bytes of filtered scanlines the image needs.
uint64_t ScanlineBytes(const PngInfo& info, uint32_t bpp) {
    if (info.interlaceMethod == 0) return info.height * (1 + RowBytes(info.width, bpp));
    Pass passes[7];
    Adam7Passes(info.width, info.height, passes);
    uint64_t total = 0;
    for (const Pass& p : passes) {
        // A pass without columns has no filter bytes either; a height of 0 drops out by itself.
        if (p.width > 0) total += p.height * (1 + RowBytes(p.width, bpp));
    }
    return total;
}

// Picks the neighbour nearest to left + above - upper left; ties go to left, then above. For 10,
// 20 and 12 the estimate is 18, so 20 is taken.
uint8_t Paeth(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return uint8_t(a);
    return uint8_t(pb <= pc ? b : c);
}

// Unfilters one row in place; prev is the unfiltered row above (zeros for
// the first row).
int Unfilter(uint8_t* row, const uint8_t* prev, uint32_t filter, size_t bytewidth, size_t length) {
    const size_t head = std::min(bytewidth, length);
    switch (filter) {
    case 0: break;
    case 1:
        // Rising order matters, as row[i - bytewidth] must already be restored. The first pixel
        // has no left neighbour and stays as it is.
        for (size_t i = bytewidth; i < length; ++i) row[i] = uint8_t(row[i] + row[i - bytewidth]);
        break;
    case 2:
        for (size_t i = 0; i < length; ++i) row[i] = uint8_t(row[i] + prev[i]);
        break;
    case 3:
        for (size_t i = 0; i < head; ++i) row[i] = uint8_t(row[i] + prev[i] / 2);
        for (size_t i = bytewidth; i < length; ++i) {
            row[i] = uint8_t(row[i] + (unsigned(row[i - bytewidth]) + prev[i]) / 2);
        }
        break;
    case 4:
        // With left and upper left taken as 0, the Paeth choice is the byte above.
        for (size_t i = 0; i < head; ++i) row[i] = uint8_t(row[i] + prev[i]);
        for (size_t i = bytewidth; i < length; ++i) {
            row[i] = uint8_t(row[i] + Paeth(row[i - bytewidth], prev[i], prev[i - bytewidth]));
        }
        break;
    default: return 36;
    }
    return 0;
}

// Unfilters height rows of 1 + length bytes in place.
int UnfilterRows(uint8_t* rows, uint64_t height, size_t length, size_t bytewidth) {
    const std::vector<uint8_t> zeros(length, 0);
    const uint8_t* prev = zeros.data();
    for (uint64_t y = 0; y < height; ++y) {
        uint8_t* row = rows + y * (length + 1);
        if (int error = Unfilter(row + 1, prev, row[0], bytewidth, length)) return error;
        // The next row is predicted from restored bytes, so rows go from top to bottom. Filter
        // bytes stay in place, and readers step over them.
        prev = row + 1;
    }
    return 0;
}

uint32_t Sample(const uint8_t* row, uint64_t index, uint32_t depth) {
    const uint64_t bit = index * depth;
    // The leftmost sample sits in the highest bits: index 1 at depth 2 starts at bit 2 and is
    // shifted down by 4.
    return (row[bit >> 3] >> (8 - depth - (bit & 7))) & ((1u << depth) - 1);
}

// Converts rows of raw samples (stride bytes apart) to RGBA.
int Convert(const PngInfo& info, const uint8_t* raw, size_t stride, std::vector<uint8_t>& pixels) {
    const size_t w = info.width;
    const uint32_t depth = info.bitDepth;
    IoFaultBufferAllocation();
    pixels.resize(w * info.height * 4);
    const size_t entries = info.palette.size() / 4;
    for (size_t y = 0; y < info.height; ++y) {
        const uint8_t* in = raw + y * stride;
        uint8_t* out = pixels.data() + y * w * 4;
        switch (info.colourType) {
        case 6:
            if (depth == 8) {
                std::memcpy(out, in, w * 4);
            } else {
                for (size_t i = 0; i < w * 4; ++i) out[i] = in[2 * i];
            }
            break;
        case 4:
            for (size_t x = 0; x < w; ++x, out += 4) {
                const size_t at = x * 2 * (depth / 8);
                out[0] = out[1] = out[2] = in[at];
                out[3] = in[at + depth / 8];
            }
            break;
        case 2:
            for (size_t x = 0; x < w; ++x, out += 4) {
                uint32_t v[3];
                for (int c = 0; c < 3; ++c) {
                    v[c] = depth == 8 ? in[3 * x + c] : uint32_t(in[6 * x + 2 * c]) << 8 | in[6 * x + 2 * c + 1];
                    out[c] = uint8_t(depth == 8 ? v[c] : v[c] >> 8);
                }
                // The key is compared with the whole sample, before the low byte is dropped, so
                // two 16-bit colours that look alike in the output can differ in alpha.
                const bool keyed =
                    info.keyDefined && v[0] == info.keyRed && v[1] == info.keyGreen && v[2] == info.keyBlue;
                out[3] = keyed ? 0 : 255;
            }
            break;
        case 0:
            for (size_t x = 0; x < w; ++x, out += 4) {
                uint32_t v, shown;
                if (depth == 16) {
                    v = uint32_t(in[2 * x]) << 8 | in[2 * x + 1];
                    shown = v >> 8;
                } else if (depth == 8) {
                    v = shown = in[x];
                } else {
                    v = Sample(in, x, depth);
                    // Stretches the range to 255: at depth 4 a sample of 5 becomes 5 * 255 / 15 =
                    // 85. The key is compared with v, not with this value.
                    shown = v * 255 / ((1u << depth) - 1);
                }
                out[0] = out[1] = out[2] = uint8_t(shown);
                out[3] = info.keyDefined && v == info.keyRed ? 0 : 255;
            }
            break;
        case 3:
            for (size_t x = 0; x < w; ++x, out += 4) {
                const uint32_t index = depth == 8 ? in[x] : Sample(in, x, depth);
                // An image without a palette ends here at its first pixel, as entries is 0.
                if (index >= entries) return depth == 8 ? 46 : 47;
                std::memcpy(out, info.palette.data() + 4 * index, 4);
            }
            break;
        }
    }
    return 0;
}

// Without interlacing, Convert reads straight from the scanline buffer, starting one byte in to
// pass the filter byte. With Adam7 the passes are first gathered into raw, which has no filter
// bytes.
int DecodeImage(const PngInfo& info, const std::vector<uint8_t>& compressed, std::vector<uint8_t>& pixels) {
    const uint32_t bpp = info.bitDepth * Channels(info.colourType);
    // Filters work on whole bytes, so pixels narrower than a byte use a distance of 1.
    const size_t bytewidth = (bpp + 7) / 8;
    const size_t needed = size_t(ScanlineBytes(info, bpp));
    OutputBuffer scanlines;
    Inflater inflater(scanlines, needed + kMaxPngInflateSlack);
    if (int error = inflater.Run(compressed.data(), compressed.size())) return error;
    if (scanlines.size() < needed) return kPngErrorShortData;

    const size_t rowBytes = size_t(RowBytes(info.width, bpp));
    if (info.interlaceMethod == 0) {
        if (int error = UnfilterRows(scanlines.data(), info.height, rowBytes, bytewidth)) return error;
        return Convert(info, scanlines.data() + 1, rowBytes + 1, pixels);
    }

    IoFaultBufferAllocation();
    // The zeros are needed: pixels narrower than a byte are put in with OR.
    std::vector<uint8_t> raw(rowBytes * info.height, 0);
    Pass passes[7];
    Adam7Passes(info.width, info.height, passes);
    size_t passStart = 0;
    for (const Pass& p : passes) {
        if (p.width == 0) continue;
        const size_t passBytes = size_t(RowBytes(p.width, bpp));
        uint8_t* rows = scanlines.data() + passStart;
        if (int error = UnfilterRows(rows, p.height, passBytes, bytewidth)) return error;
        for (uint64_t y = 0; y < p.height; ++y) {
            const uint8_t* in = rows + y * (passBytes + 1) + 1;
            uint8_t* out = raw.data() + (p.y0 + y * p.dy) * rowBytes;
            for (uint64_t x = 0; x < p.width; ++x) {
                // Pass 2 starts at column 4 with a step of 8, so its x = 1 lands in column 12.
                const uint64_t to = p.x0 + x * p.dx;
                if (bpp >= 8) {
                    std::memcpy(out + to * bytewidth, in + x * bytewidth, bytewidth);
                } else {
                    for (uint32_t b = 0; b < bpp; ++b) {
                        // Bits count from the top of a byte: bit 12 is in byte 1 and is set with a
                        // shift of 7 - 4 = 3.
                        const uint64_t fromBit = x * bpp + b, toBit = to * bpp + b;
                        const uint8_t bit = (in[fromBit >> 3] >> (7 - (fromBit & 7))) & 1;
                        out[toBit >> 3] = uint8_t(out[toBit >> 3] | bit << (7 - (toBit & 7)));
                    }
                }
            }
        }
        passStart += size_t(p.height) * (passBytes + 1);
    }
    return Convert(info, raw.data(), rowBytes, pixels);
}

bool IsType(const uint8_t* type, const char* name) { return std::memcmp(type, name, 4) == 0; }

// The transparency chunk of the image's colour type.
int ReadTransparency(PngInfo& info, const uint8_t* data, uint32_t length) {
    switch (info.colourType) {
    case 3:
        // Fewer alphas than entries are fine, and the rest stay opaque. The palette must come
        // first: before it there are 0 entries, and a single alpha is too many.
        if (length > info.palette.size() / 4) return 39;
        for (uint32_t i = 0; i < length; ++i) info.palette[4 * i + 3] = data[i];
        return 0;
    case 0:
        if (length != 2) return 40;
        info.keyRed = info.keyGreen = info.keyBlue = uint32_t(data[0]) << 8 | data[1];
        info.keyDefined = true;
        return 0;
    case 2:
        if (length != 6) return 41;
        info.keyRed = uint32_t(data[0]) << 8 | data[1];
        info.keyGreen = uint32_t(data[2]) << 8 | data[3];
        info.keyBlue = uint32_t(data[4]) << 8 | data[5];
        info.keyDefined = true;
        return 0;
    default: return 42;
    }
}

int Decode(PngInfo& info, std::vector<uint8_t>& pixels, const uint8_t* in, size_t size) {
    static const uint8_t kSignature[8] = {137, 80, 78, 71, 13, 10, 26, 10};
    if (!in || size == 0) return 48;
    // The last header byte read below is in[28], so 29 bytes are needed.
    if (size <= 28) return 27;
    if (std::memcmp(in, kSignature, 8) != 0) return 28;
    if (!IsType(in + 12, "IHDR")) return 29;
    info.width = ReadBig32(in + 16);
    info.height = ReadBig32(in + 20);
    info.bitDepth = in[24];
    info.colourType = in[25];
    info.compressionMethod = in[26];
    info.filterMethod = in[27];
    info.interlaceMethod = in[28];
    if (info.compressionMethod != 0) return 32;
    if (info.filterMethod != 0) return 33;
    if (info.interlaceMethod > 1) return 34;
    if (info.colourType > 6 || info.colourType == 1 || info.colourType == 5) return 31;
    if (!DepthAllowed(info.colourType, info.bitDepth)) return 37;
    // The 64-bit product of two 32-bit numbers cannot wrap. The buffer sizes worked out later rest
    // on this bound.
    if (info.width == 0 || info.height == 0 || uint64_t(info.width) * info.height > kMaxPngPixels) {
        return kPngErrorImageSize;
    }

    std::vector<uint8_t> compressed;
    // The header chunk ends here: 8 bytes of signature, then length, type, 13 bytes of data and
    // CRC, 4 + 4 + 13 + 4.
    for (size_t at = 33;;) {
        // The first test keeps size - at from wrapping: only a chunk's data is known to fit, not
        // its CRC, so at may have stepped past the end.
        if (at >= size || size - at <= 8) return 30;
        const uint32_t length = ReadBig32(in + at);
        if (length > 0x7FFFFFFFu) return 63;
        if (size - at - 8 < length) return 35;
        const uint8_t* type = in + at + 4;
        const uint8_t* data = in + at + 8;
        if (IsType(type, "IDAT")) {
            IoFaultBufferAllocation();
            // The data chunks are pieces of a single stream, cut at any byte, so they are joined
            // before inflating.
            compressed.insert(compressed.end(), data, data + length);
        } else if (IsType(type, "PLTE")) {
            if (length / 3 > kMaxPaletteEntries) return 38;
            if (length % 3 != 0) return kPngErrorPaletteLength;
            // Each alpha starts at 255, and a tRNS that follows replaces the first ones.
            info.palette.assign(size_t(length / 3) * 4, 255);
            for (uint32_t i = 0; i < length / 3; ++i) std::memcpy(&info.palette[4 * i], data + 3 * i, 3);
        } else if (IsType(type, "tRNS")) {
            if (int error = ReadTransparency(info, data, length)) return error;
        } else if (IsType(type, "IEND")) {
            return DecodeImage(info, compressed, pixels);
        } else if (!(type[0] & 32)) {
            return 69;
        }
        at += 12 + size_t(length);
    }
}

}  // namespace

void DecodePng(PngInfo& info, std::vector<uint8_t>& pixels, const uint8_t* png, size_t size) {
    info = PngInfo{};
    pixels.clear();
    try {
        info.error = Decode(info, pixels, png, size);
    } catch (const std::bad_alloc&) {
        info.error = kPngErrorNoMemory;
    }
    // Convert may have sized pixels before it failed. The swap also gives the memory back, which
    // clear would not.
    if (info.error) std::vector<uint8_t>().swap(pixels);
}
