// PNG images made by the tests: chunks, zlib streams through zlib, and
// hand-written deflate bits for the streams zlib would never write.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

namespace png_fixtures {

using Bytes = std::vector<uint8_t>;

inline void PutBig32(Bytes& out, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back(uint8_t(v >> s));
}

inline Bytes Chunk(const std::string& type, const Bytes& data) {
    Bytes out;
    PutBig32(out, uint32_t(data.size()));
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), data.begin(), data.end());
    const uLong crc = crc32(crc32(0, reinterpret_cast<const Bytef*>(type.data()), 4), data.data(), uInt(data.size()));
    PutBig32(out, uint32_t(crc));
    return out;
}

struct Header {
    uint32_t width = 1, height = 1;
    uint8_t depth = 8, colourType = 6, interlace = 0;
};

inline Bytes Ihdr(const Header& h) {
    Bytes d;
    PutBig32(d, h.width);
    PutBig32(d, h.height);
    d.insert(d.end(), {h.depth, h.colourType, 0, 0, h.interlace});
    return Chunk("IHDR", d);
}

// Signature, IHDR, the chunks and IEND.
inline Bytes Png(const Header& h, const std::vector<Bytes>& chunks) {
    Bytes out = {137, 80, 78, 71, 13, 10, 26, 10};
    const Bytes ihdr = Ihdr(h);
    out.insert(out.end(), ihdr.begin(), ihdr.end());
    for (const Bytes& c : chunks) out.insert(out.end(), c.begin(), c.end());
    const Bytes iend = Chunk("IEND", {});
    out.insert(out.end(), iend.begin(), iend.end());
    return out;
}

inline Bytes Zlib(const Bytes& raw, int level = 9) {
    uLongf size = compressBound(uLong(raw.size()));
    Bytes out(size);
    compress2(out.data(), &size, raw.data(), uLong(raw.size()), level);
    out.resize(size);
    return out;
}

// A PNG of one IDAT holding the zlib stream of the filtered rows.
inline Bytes PngOfRows(const Header& h, const Bytes& rows, std::vector<Bytes> before = {}) {
    before.push_back(Chunk("IDAT", Zlib(rows)));
    return Png(h, before);
}

// Deflate bits, least significant first; Huffman codes go most significant
// bit first.
struct BitWriter {
    Bytes bytes;
    int used = 8;
    void Bits(uint32_t value, int n) {
        for (int i = 0; i < n; ++i) {
            if (used == 8) {
                bytes.push_back(0);
                used = 0;
            }
            bytes.back() = uint8_t(bytes.back() | ((value >> i) & 1) << used++);
        }
    }
    void Code(uint32_t code, int n) {
        for (int i = n - 1; i >= 0; --i) Bits((code >> i) & 1, 1);
    }
    // A zlib stream: header 78 01, the bits, no trailer.
    Bytes Stream() const {
        Bytes out = {0x78, 0x01};
        out.insert(out.end(), bytes.begin(), bytes.end());
        return out;
    }
};

}  // namespace png_fixtures
