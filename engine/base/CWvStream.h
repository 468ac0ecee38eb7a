// CWvStream: the byte stream behind every binary file and memory image of
// the engine. It writes little-endian values to a file or a memory buffer,
// counts bytes without storing them (to size a buffer first), or writes a
// readable text dump instead. One sticky error flag: after the first failed
// transfer every later transfer is refused, so callers check once at the end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string_view>

// Value kinds of CWvStream::Write; they only change the text-dump line.
enum WvValueKind : int {
    kWvRaw = 0,
    kWvBytes = 1,
    kWvByte = 2,
    kWvInt16 = 3,
    kWvInt32 = 4,
    kWvInt64 = 5,
    kWvFloat = 6,
    kWvDouble = 7,
};

class CWvStream {
public:
    static constexpr size_t kNameCapacity = 256;

    enum OpenMode : int { kModeRead = 0, kModeWrite = 1, kModeTextDump = 2 };

    CWvStream() = default;
    ~CWvStream();  // closes a file left open, so no handle leaks

    CWvStream(const CWvStream&) = delete;
    CWvStream& operator=(const CWvStream&) = delete;

    bool OpenFile(const char16_t* path, int mode);
    bool OpenRead(const char16_t* path) { return OpenFile(path, kModeRead); }
    bool OpenWrite(const char16_t* path, bool dump) {
        return OpenFile(path, dump ? kModeTextDump : kModeWrite);
    }
    // A null buffer with a non-zero capacity opens a counting stream. Reads
    // never pass the capacity: a read beyond it fails like a short file read.
    bool OpenMemory(void* buffer, uint64_t capacity);
    uint64_t Close();

    bool Write(const void* data, uint64_t n, int kind);
    bool Read(void* buffer, uint64_t n);

    bool WriteByte(uint8_t v);
    bool WriteInt16(int16_t v);
    bool WriteInt32(int32_t v);
    bool WriteInt64(int64_t v);
    bool WriteFloat(float v);
    bool WriteDouble(double v);
    bool WriteString(std::u16string_view text);

    uint8_t ReadByte();
    int16_t ReadInt16();
    int32_t ReadInt32();
    int64_t ReadInt64();
    float ReadFloat();
    double ReadDouble();
    // Reads a counted string into buffer (capacity in UTF-16 units, with the
    // terminator). A count that does not fit sets the error flag.
    bool ReadString(char16_t* buffer, size_t capacity);

    bool HasError() const { return m_error; }
    void SetError() { m_error = true; }
    bool IsTextDump() const { return m_textDump; }
    bool IsOpen() const { return m_file != nullptr || m_capacity != 0; }
    uint64_t GetByteCount() const { return m_byteCount; }
    const char16_t* GetName() const { return m_name; }

    int32_t m_fileVersion = 0;   // version of the file being read; record readers gate on it
    int64_t m_readerError = 0;   // a file reader's rejection code

private:
    void Reset();
    bool WriteLe(uint64_t value, int bytes, int kind);
    bool ReadLe(uint64_t& value, int bytes);
    void DumpLine(const char* text);

    // A file being read is read in pieces of this size into m_readBuffer;
    // the many small fields of a record are taken from there.
    static constexpr size_t kReadPiece = 64 * 1024;
    bool ReadFromFile(void* buffer, uint64_t n);

    char16_t m_name[kNameCapacity] = {};
    FILE* m_file = nullptr;
    std::unique_ptr<uint8_t[]> m_readBuffer;
    size_t m_readPos = 0;
    size_t m_readEnd = 0;
    uint8_t* m_start = nullptr;
    uint8_t* m_cursor = nullptr;
    uint64_t m_byteCount = 0;
    uint64_t m_capacity = 0;
    bool m_error = false;
    bool m_textDump = false;
};
