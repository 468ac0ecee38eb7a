// zlib inflation into caller buffers.
#include "base/ZlibBuffer.h"

#include <zlib.h>

#include <memory>

int64_t UncompressBuffer(void* destination, size_t capacity, const void* source,
                         size_t sourceLength) {
    uint8_t scratch = 0;
    // zlib counts its input and output in uInt, so a larger size would be cut by the casts below.
    if (capacity > UINT32_MAX || sourceLength > UINT32_MAX) return -1;
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return -1;
    z.next_in = static_cast<Bytef*>(const_cast<void*>(source));
    z.avail_in = static_cast<uInt>(sourceLength);
    // The spare byte tells an empty stream from one with data: a single byte produced turns into
    // -1.
    z.next_out = capacity ? static_cast<Bytef*>(destination) : &scratch;
    z.avail_out = capacity ? static_cast<uInt>(capacity) : 1;
    int rc = inflate(&z, Z_FINISH);
    const uint64_t produced = z.total_out;
    inflateEnd(&z);
    if (rc != Z_STREAM_END) return -1;
    if (capacity == 0) return produced == 0 ? 0 : -1;
    return int64_t(produced);
}

uint8_t* InflateScratchBuffer() {
    // Zeroed once, on first use; each caller overwrites what the previous one left.
    static std::unique_ptr<uint8_t[]> buffer(new uint8_t[kInflateScratchSize]());
    return buffer.get();
}
