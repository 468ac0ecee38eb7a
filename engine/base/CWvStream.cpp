// Byte stream: files, memory images, counting and text dumps.
#include "base/CWvStream.h"

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cstring>
#include <new>
#include <string>

#include <stdio_ext.h>

#include "base/CWvObject.h"
#include "base/CWvStreamBlock.h"
#include "support/IoFaults.h"
#include "support/IoFile.h"
#include "base/SnapshotBytes.h"
#include "base/ObjectId.h"
#include "base/TextHelpers.h"

namespace {

constexpr size_t kStringChunk = 256;

// A path as native UTF-8 with '/' separators, for the C runtime.
std::string PathToUtf8(const char16_t* path) {
    char buffer[CWvStream::kNameCapacity * 4];
    PathToNative(path, buffer, sizeof buffer);
    return buffer;
}

}  // namespace

CWvStream::~CWvStream() {
    if (m_file) std::fclose(m_file);
}

void CWvStream::Reset() {
    if (m_file) std::fclose(m_file);
    m_file = nullptr;
    m_readBuffer.reset();
    m_readPos = m_readEnd = 0;
    m_start = m_cursor = nullptr;
    m_byteCount = 0;
    m_capacity = 0;
    m_error = false;
    m_textDump = false;
    m_readerError = 0;
    m_name[0] = 0;
}

bool CWvStream::OpenFile(const char16_t* path, int mode) {
    Reset();
    const char* fmode = mode == kModeRead ? "rb" : mode == kModeWrite ? "wb" : "wt";
    if (path && path[0] && mode >= kModeRead && mode <= kModeTextDump) {
        if (IoFaultHit(IoFaultKind::kTransfer))
            SetLastFileError(EIO);
        else
            m_file = OpenFileAtOnce(PathToUtf8(path).c_str(), fmode);
    }
    if (!m_file) {
        m_error = true;
        return false;
    }
    size_t n = 0;
    while (path[n] && n < kNameCapacity - 1) {
        m_name[n] = path[n];
        ++n;
    }
    m_name[n] = 0;
    m_textDump = mode == kModeTextDump;
    return true;
}

bool CWvStream::OpenMemory(void* buffer, uint64_t capacity) {
    Reset();
    if (capacity == 0) {
        m_error = true;
        return false;
    }
    std::memcpy(m_name, u"Memory", sizeof(u"Memory"));
    m_start = m_cursor = static_cast<uint8_t*>(buffer);
    m_capacity = capacity;
    return true;
}

uint64_t CWvStream::Close() {
    if (m_file) {
        // A written file's last bytes leave the C runtime's buffer here
        // (__fwriting: the file was opened to be written).
        const bool written = __fwriting(m_file) != 0;
        if (std::fclose(m_file) != 0) {
            m_error = true;
            SetLastFileError(errno);
        } else if (written && IoFaultHit(IoFaultKind::kTransfer)) {
            m_error = true;
            SetLastFileError(ENOSPC);
        }
        m_file = nullptr;
        m_readBuffer.reset();
        m_readPos = m_readEnd = 0;
    }
    m_start = m_cursor = nullptr;
    m_capacity = 0;
    return m_byteCount;
}

void CWvStream::DumpLine(const char* text) {
    if (std::fputs(text, m_file) < 0) m_error = true;
}

bool CWvStream::Write(const void* data, uint64_t n, int kind) {
    if (m_error) return false;
    if (n == 0) return true;
    if (IoFaultHit(IoFaultKind::kTransfer)) {
        m_error = true;
        if (m_file) SetLastFileError(ENOSPC);  // as a full disk
        return false;
    }
    if (m_textDump) {
        char line[128];
        char16_t number[64];
        char number8[64];
        const uint8_t* p = static_cast<const uint8_t*>(data);
        switch (kind) {
        case kWvBytes:
            std::snprintf(line, sizeof line, "Bytes(%" PRIu64 "): \n", n);
            break;
        case kWvByte:
            std::snprintf(line, sizeof line, "Int16: %d\n", p[0]);
            break;
        case kWvInt16: {
            int16_t v;
            std::memcpy(&v, p, sizeof v);
            std::snprintf(line, sizeof line, "Int16: %d\n", v);
            break;
        }
        case kWvInt32: {
            int32_t v;
            std::memcpy(&v, p, sizeof v);
            std::snprintf(line, sizeof line, "Int32: %d\n", v);
            break;
        }
        case kWvInt64: {
            int64_t v;
            std::memcpy(&v, p, sizeof v);
            std::snprintf(line, sizeof line, "Int64: %" PRId64 "\n", v);
            break;
        }
        case kWvFloat:
        case kWvDouble: {
            double v;
            if (kind == kWvFloat) {
                float f;
                std::memcpy(&f, p, sizeof f);
                v = f;
            } else {
                std::memcpy(&v, p, sizeof v);
            }
            FormatNumber(v, number, 64, 11, true);
            WideToUtf8(number, number8, sizeof number8);
            std::snprintf(line, sizeof line, "%s: %s\n", kind == kWvFloat ? "Float" : "Double",
                          number8);
            break;
        }
        default:
            line[0] = 0;
            break;
        }
        if (line[0]) DumpLine(line);
        if (!m_error) m_byteCount += n;
        return !m_error;
    }
    if (m_file) {
        if (fwrite_unlocked(data, 1, n, m_file) != n) {
            m_error = true;
            SetLastFileError(errno);
            return false;
        }
        m_byteCount += n;
        return true;
    }
    if (m_capacity == 0) {  // not open
        m_error = true;
        return false;
    }
    m_byteCount += n;
    if (!m_start) return true;  // counting stream
    // A write must end strictly below the capacity.
    if (m_byteCount >= m_capacity) {
        m_error = true;
        return false;
    }
    std::memcpy(m_cursor, data, n);
    m_cursor += n;
    return true;
}

bool CWvStream::Read(void* buffer, uint64_t n) {
    if (n == 0) return true;
    if (m_error) return false;
    if (IoFaultHit(IoFaultKind::kTransfer)) {
        m_error = true;
        return false;
    }
    if (m_file) {
        if (n <= m_readEnd - m_readPos) {
            std::memcpy(buffer, m_readBuffer.get() + m_readPos, n);
            m_readPos += n;
            m_byteCount += n;
            return true;
        }
        return ReadFromFile(buffer, n);
    }
    // Memory: never read past the buffer the stream was given.
    if (!m_cursor || n > m_capacity - m_byteCount) {
        m_error = true;
        return false;
    }
    std::memcpy(buffer, m_cursor, n);
    m_cursor += n;
    m_byteCount += n;
    return true;
}

bool CWvStream::ReadFromFile(void* buffer, uint64_t n) {
    // What the piece read last still holds, then the file: a large read
    // goes to the caller's memory directly, a small one through a new piece.
    // The stream owns its FILE and is used from one thread: no locking.
    auto* out = static_cast<uint8_t*>(buffer);
    const size_t held = m_readEnd - m_readPos;
    if (held) std::memcpy(out, m_readBuffer.get() + m_readPos, held);
    m_readPos = m_readEnd = 0;
    const uint64_t rest = n - held;
    if (rest < kReadPiece && !m_readBuffer) m_readBuffer.reset(new (std::nothrow) uint8_t[kReadPiece]);
    if (rest >= kReadPiece || !m_readBuffer) {
        if (fread_unlocked(out + held, 1, rest, m_file) != rest) {
            m_error = true;
            return false;
        }
    } else {
        m_readEnd = fread_unlocked(m_readBuffer.get(), 1, kReadPiece, m_file);
        if (m_readEnd < rest) {
            m_readEnd = 0;
            m_error = true;
            return false;
        }
        std::memcpy(out + held, m_readBuffer.get(), rest);
        m_readPos = size_t(rest);
    }
    m_byteCount += n;
    return true;
}

bool CWvStream::WriteLe(uint64_t value, int bytes, int kind) {
    uint8_t out[8];
    PutLeBytes(out, value, bytes);
    return Write(out, bytes, kind);
}

bool CWvStream::ReadLe(uint64_t& value, int bytes) {
    uint8_t in[8] = {};
    value = 0;
    if (!Read(in, bytes)) return false;
    value = GetLeBytes(in, bytes);
    return true;
}

bool CWvStream::WriteByte(uint8_t v) { return WriteLe(v, 1, kWvByte); }
bool CWvStream::WriteInt16(int16_t v) { return WriteLe(uint16_t(v), 2, kWvInt16); }
bool CWvStream::WriteInt32(int32_t v) { return WriteLe(uint32_t(v), 4, kWvInt32); }
bool CWvStream::WriteInt64(int64_t v) { return WriteLe(uint64_t(v), 8, kWvInt64); }

bool CWvStream::WriteFloat(float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    if (m_textDump) return Write(&v, 4, kWvFloat);
    return WriteLe(bits, 4, kWvFloat);
}

bool CWvStream::WriteDouble(double v) {
    uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    if (m_textDump) return Write(&v, 8, kWvDouble);
    return WriteLe(bits, 8, kWvDouble);
}

uint8_t CWvStream::ReadByte() {
    uint64_t v;
    ReadLe(v, 1);
    return uint8_t(v);
}

int16_t CWvStream::ReadInt16() {
    uint64_t v;
    ReadLe(v, 2);
    return int16_t(uint16_t(v));
}

int32_t CWvStream::ReadInt32() {
    uint64_t v;
    ReadLe(v, 4);
    return int32_t(uint32_t(v));
}

int64_t CWvStream::ReadInt64() {
    uint64_t v;
    ReadLe(v, 8);
    return int64_t(v);
}

float CWvStream::ReadFloat() {
    uint64_t v;
    ReadLe(v, 4);
    uint32_t bits = uint32_t(v);
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

double CWvStream::ReadDouble() {
    uint64_t v;
    ReadLe(v, 8);
    double d;
    std::memcpy(&d, &v, sizeof d);
    return d;
}

bool CWvStream::WriteString(std::u16string_view text) {
    if (m_error) return false;
    const uint16_t n = static_cast<uint16_t>(text.size());
    if (m_textDump) {
        std::string utf8(size_t(n) * 3 + 1, '\0');
        std::u16string copy(text.substr(0, n));
        WideToUtf8(copy.c_str(), utf8.data(), utf8.size());
        std::string line = "String(" + std::to_string(n) + "): " + utf8.c_str() + "\n";
        DumpLine(line.c_str());
        if (!m_error) m_byteCount += 2 + uint64_t(n) * 2;
        return !m_error;
    }
    uint8_t count[2] = {uint8_t(n), uint8_t(n >> 8)};
    if (!Write(count, 2, kWvRaw)) return false;
    // Units go out in little-endian chunks, without allocating.
    uint8_t chunk[2 * kStringChunk];
    for (size_t done = 0; done < n;) {
        const size_t len = std::min<size_t>(kStringChunk, n - done);
        for (size_t i = 0; i < len; ++i) {
            chunk[2 * i] = uint8_t(text[done + i]);
            chunk[2 * i + 1] = uint8_t(text[done + i] >> 8);
        }
        if (!Write(chunk, 2 * len, kWvRaw)) return false;
        done += len;
    }
    return true;
}

bool CWvStream::ReadString(char16_t* buffer, size_t capacity) {
    if (capacity > 0) buffer[0] = 0;
    const uint16_t n = uint16_t(ReadInt16());
    if (m_error) return false;
    if (n == 0) return true;
    if (n >= capacity) {
        m_error = true;
        return false;
    }
    uint8_t chunk[2 * kStringChunk];
    for (size_t done = 0; done < n;) {
        const size_t len = std::min<size_t>(kStringChunk, n - done);
        if (!Read(chunk, 2 * len)) {
            buffer[0] = 0;
            return false;
        }
        for (size_t i = 0; i < len; ++i)
            buffer[done + i] = char16_t(chunk[2 * i] | (chunk[2 * i + 1] << 8));
        done += len;
    }
    buffer[n] = 0;
    return true;
}

void CWvObject::SaveId(CWvStream& stream) const { WriteObjectId(stream, m_id); }
void CWvObject::LoadId(CWvStream& stream) { m_id = ReadObjectId(stream); }

bool ReadStreamBlock(CWvStream& s, std::vector<uint8_t>& out, uint64_t n) {
    out.clear();
    constexpr uint64_t kPiece = uint64_t(1) << 16;
    try {
        while (out.size() < n && !s.HasError()) {
            const size_t len = size_t(std::min<uint64_t>(n - out.size(), kPiece));
            const size_t at = out.size();
            IoFaultBufferAllocation();
            out.resize(at + len);
            if (!s.Read(out.data() + at, len)) break;
        }
    } catch (const std::bad_alloc&) {
        s.SetError();
    }
    if (s.HasError()) out.clear();
    return !s.HasError();
}
