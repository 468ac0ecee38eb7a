/*
 * Tests the binary stream over memory and files, the object id helpers and the zlib unpacking
 * function. The stream tests write values, take the byte count from Close, then read the same
 * bytes back with a second stream in the same order, since the format carries no type marks.
 * Errors stay set once raised, so a test can make several calls and ask HasError at the end. The
 * id tests cover text conversion, generation and storage through a stream.
 */
#include <gtest/gtest.h>

#include <zlib.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/CWvObject.h"
#include "base/CWvStream.h"
#include "base/ObjectId.h"
#include "base/ZlibBuffer.h"

namespace {

// Widens char by char without decoding, so it suits ASCII paths only. ReadAll narrows the path the
// same way.
std::u16string TempPath(const char* name) {
    std::string p = ::testing::TempDir() + name;
    return std::u16string(p.begin(), p.end());
}

std::string ReadAll(const std::u16string& path) {
    // Binary mode keeps the line ends as they are in the file, which the exact text comparison
    // needs.
    std::ifstream in(std::string(path.begin(), path.end()), std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

TEST(CWvStream, ValuesAreLittleEndianByteForByte) {
    uint8_t buffer[64] = {};
    CWvStream s;
    ASSERT_TRUE(s.OpenMemory(buffer, sizeof buffer));
    s.WriteByte(0xAB);
    s.WriteInt16(-2);
    s.WriteInt32(0x01020304);
    s.WriteInt64(0x0102030405060708ll);
    s.WriteFloat(1.0f);
    s.WriteDouble(-2.0);
    s.WriteString(u"A\u00e9");
    WriteObjectId(s, 0x1122334455667788ull);
    // The low byte comes first: -2 as 16 bits is FE FF, and 1.0f is 00 00 80 3F. A string is a
    // 16-bit count of units followed by the units without a terminator, so two characters take 02
    // 00 41 00 E9 00. The sum is 1+2+4+8+4+8+6+8 = 41 bytes.
    const std::vector<uint8_t> expected{
        0xAB, 0xFE, 0xFF, 0x04, 0x03, 0x02, 0x01, 0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02,
        0x01, 0x00, 0x00, 0x80, 0x3F, 0, 0, 0, 0, 0, 0, 0x00, 0xC0, 0x02, 0x00, 0x41,
        0x00, 0xE9, 0x00, 0x88, 0x77, 0x66, 0x55, 0x44, 0x33, 0x22, 0x11};
    EXPECT_FALSE(s.HasError());
    EXPECT_EQ(s.Close(), expected.size());
    EXPECT_EQ(std::vector<uint8_t>(buffer, buffer + expected.size()), expected);

    CWvStream r;
    ASSERT_TRUE(r.OpenMemory(buffer, expected.size()));
    EXPECT_EQ(r.ReadByte(), 0xAB);
    EXPECT_EQ(r.ReadInt16(), -2);
    EXPECT_EQ(r.ReadInt32(), 0x01020304);
    EXPECT_EQ(r.ReadInt64(), 0x0102030405060708ll);
    EXPECT_EQ(r.ReadFloat(), 1.0f);
    EXPECT_EQ(r.ReadDouble(), -2.0);
    char16_t text[8];
    EXPECT_TRUE(r.ReadString(text, 8));
    EXPECT_EQ(std::u16string(text), u"A\u00e9");
    EXPECT_EQ(ReadObjectId(r), 0x1122334455667788ull);
    EXPECT_FALSE(r.HasError());
}

TEST(CWvStream, MemoryWriteMustEndBelowCapacity) {
    uint8_t buffer[16] = {};
    CWvStream s;
    // A write is accepted only while its end stays below the capacity: 15 of 16 bytes pass, and
    // the sixteenth is refused although the buffer has room for it.
    ASSERT_TRUE(s.OpenMemory(buffer, 16));
    const uint8_t bytes[15] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    EXPECT_TRUE(s.Write(bytes, 15, kWvRaw));
    EXPECT_FALSE(s.HasError());
    EXPECT_FALSE(s.WriteByte(99));   // would end at the capacity
    EXPECT_TRUE(s.HasError());
    EXPECT_EQ(buffer[15], 0);         // nothing copied
    EXPECT_EQ(s.Close(), 16u);        // the count still includes it
}

TEST(CWvStream, CountingStreamSizesAnImage) {
    CWvStream counter;
    // A null buffer makes the stream count without storing. Its total is 4 bytes for the integer,
    // 2 for the string's count and 6 for three units.
    ASSERT_TRUE(counter.OpenMemory(nullptr, 1));
    counter.WriteInt32(7);
    counter.WriteString(u"abc");
    const uint64_t size = counter.Close();
    EXPECT_EQ(size, 4u + 2u + 6u);

    // The spare bytes are needed: a write that ends exactly at the capacity fails, so an image of
    // just the counted size would refuse the last write.
    std::vector<uint8_t> image(size + 8);
    CWvStream s;
    ASSERT_TRUE(s.OpenMemory(image.data(), image.size()));
    s.WriteInt32(7);
    s.WriteString(u"abc");
    EXPECT_FALSE(s.HasError());
    EXPECT_EQ(s.Close(), size);

    CWvStream noBuffer;
    EXPECT_FALSE(noBuffer.OpenMemory(image.data(), 0));
    EXPECT_TRUE(noBuffer.HasError());
    EXPECT_EQ(std::u16string(noBuffer.GetName()), u"");
}

TEST(CWvStream, ErrorIsSticky) {
    uint8_t buffer[4] = {1, 0, 2, 0};
    CWvStream r;
    ASSERT_TRUE(r.OpenMemory(buffer, 4));
    EXPECT_EQ(r.ReadInt16(), 1);
    // Two bytes are left and four are asked for, so the read gives 0 and sets the error. The next
    // read would fit and would give 2, but the error makes it give 0 as well.
    EXPECT_EQ(r.ReadInt32(), 0);      // passes the end of the image
    EXPECT_TRUE(r.HasError());
    EXPECT_EQ(r.ReadInt16(), 0);      // data left, but refused
    uint8_t byte = 7;
    EXPECT_FALSE(r.Read(&byte, 1));
    EXPECT_TRUE(r.Read(&byte, 0));    // an empty read is no transfer
    EXPECT_FALSE(r.WriteByte(1));
}

TEST(CWvStream, StringCounts) {
    uint8_t buffer[32] = {};
    CWvStream w;
    ASSERT_TRUE(w.OpenMemory(buffer, sizeof buffer));
    w.WriteString(u"");
    w.WriteString(u"abcd");
    EXPECT_EQ(w.Close(), 2u + 2u + 8u);
    EXPECT_EQ(buffer[0], 0);
    EXPECT_EQ(buffer[1], 0);

    CWvStream r;
    ASSERT_TRUE(r.OpenMemory(buffer, 12));
    // Starts with a letter so that reading the empty string is seen to write the terminator.
    char16_t text[4] = {u'x', 0, 0, 0};
    EXPECT_TRUE(r.ReadString(text, 4));
    EXPECT_EQ(text[0], 0);
    EXPECT_FALSE(r.ReadString(text, 4));  // 4 units do not fit with the terminator
    EXPECT_TRUE(r.HasError());
    EXPECT_EQ(text[0], 0);

    // A count that claims more units than the image holds fails cleanly.
    uint8_t lying[4] = {0xFF, 0x7F, 'a', 0};
    CWvStream l;
    ASSERT_TRUE(l.OpenMemory(lying, sizeof lying));
    // The count bytes FF 7F claim 0x7FFF units, which with the terminator exactly fill this
    // buffer. The destination is therefore large enough, and the failure must come from the image,
    // which has only two bytes left.
    std::vector<char16_t> big(0x8000);
    EXPECT_FALSE(l.ReadString(big.data(), big.size()));
    EXPECT_EQ(big[0], 0);
}

TEST(CWvStream, FileRoundTripAndFailedOpen) {
    const std::u16string path = TempPath("stream_roundtrip.bin");
    CWvStream w;
    ASSERT_TRUE(w.OpenWrite(path.c_str(), false));
    EXPECT_EQ(std::u16string(w.GetName()), path);
    w.WriteInt32(-5);
    w.WriteString(u"qdt");
    EXPECT_EQ(w.Close(), 4u + 2u + 6u);

    CWvStream r;
    ASSERT_TRUE(r.OpenRead(path.c_str()));
    EXPECT_EQ(r.ReadInt32(), -5);
    char16_t text[8];
    EXPECT_TRUE(r.ReadString(text, 8));
    EXPECT_EQ(std::u16string(text), u"qdt");
    EXPECT_EQ(r.ReadByte(), 0);        // past the end
    EXPECT_TRUE(r.HasError());
    r.Close();

    // Engine paths may use '\\' as the separator.
    std::u16string windowsStyle = path;
    // The rewritten path must open the same file, which the value -5 read below confirms.
    for (char16_t& c : windowsStyle)
        if (c == u'/') c = u'\\';
    CWvStream again;
    ASSERT_TRUE(again.OpenRead(windowsStyle.c_str()));
    EXPECT_EQ(again.ReadInt32(), -5);
    again.Close();

    CWvStream missing;
    EXPECT_FALSE(missing.OpenRead(TempPath("no/such/dir/file").c_str()));
    EXPECT_TRUE(missing.HasError());
    EXPECT_EQ(std::u16string(missing.GetName()), u"");
}

TEST(CWvStream, TextDumpLines) {
    const std::u16string path = TempPath("stream_dump.txt");
    CWvStream d;
    ASSERT_TRUE(d.OpenWrite(path.c_str(), true));
    EXPECT_TRUE(d.IsTextDump());
    d.WriteInt16(-2);
    // A byte is dumped under the Int16 label, so 255 appears as a 16-bit value.
    d.WriteByte(255);
    d.WriteInt32(70000);
    d.WriteInt64(-9);
    d.WriteDouble(1.5);
    d.WriteFloat(2.0f);
    const uint8_t block[3] = {1, 2, 3};
    // A kWvBytes block leaves only its length in the dump, and a kWvRaw block leaves no line at
    // all.
    d.Write(block, 3, kWvBytes);
    d.Write(block, 3, kWvRaw);
    d.WriteString(u"ab");
    // Closed before the file is read back, so that buffered output has reached it.
    d.Close();
    EXPECT_EQ(ReadAll(path),
              "Int16: -2\nInt16: 255\nInt32: 70000\nInt64: -9\nDouble: 1.5\nFloat: 2.0\n"
              "Bytes(3): \nString(2): ab\n");
}

TEST(ObjectId, TextsAndParsing) {
    // The two formatters differ: IdToText gives lower case and an empty text for 0, FormatIdText
    // gives upper case and "0".
    EXPECT_EQ(std::u16string(IdToText(0x1A2B)), u"1a2b");
    EXPECT_EQ(std::u16string(IdToText(0)), u"");
    char16_t buffer[kIdTextCapacity];
    FormatIdText(0x1A2B, buffer);
    EXPECT_EQ(std::u16string(buffer), u"1A2B");
    FormatIdText(0, buffer);
    EXPECT_EQ(std::u16string(buffer), u"0");
    FormatIdText(0xFFFFFFFFFFFFFFFFull, buffer);
    EXPECT_EQ(std::u16string(buffer), u"FFFFFFFFFFFFFFFF");

    struct Case {
        const char16_t* text;
        uint64_t id;
        int result;
    };
    // The result is 8 for a parsed id, 0 for empty text and the length, here 17, for text over 16
    // digits. A character that is not a hex digit counts as digit 0, so 12G4 gives 0x1204.
    const Case cases[] = {
        {u"1a2B", 0x1A2B, 8},
        {u"", 0, 0},
        {u"12345678901234567", 0, 17},
        {u"12G4", 0x1204, 8},
        {u"ffffffffffffffff", 0xFFFFFFFFFFFFFFFFull, 8},
    };
    for (const Case& c : cases) {
        // Preset to a value no case expects, so that a rejected text is seen to store 0.
        uint64_t id = 99;
        EXPECT_EQ(ParseHexId(c.text, &id), c.result);
        EXPECT_EQ(id, c.id);
        EXPECT_EQ(ParseIdText(c.text), c.id);
    }
}

TEST(ObjectId, NewIdsHaveFourFifteenBitParts) {
    uint64_t previous = 0;
    for (int i = 0; i < 50; ++i) {
        const uint64_t id = NewObjectId();
        // The mask holds the top bit of each 16-bit part, and all four must be clear.
        EXPECT_EQ(id & 0x8000800080008000ull, 0u);
        EXPECT_NE(id, previous);
        previous = id;
    }
}

TEST(ObjectId, ObjectSavesAndLoadsItsId) {
    struct Obj : CWvObject {
        Obj() : CWvObject(0xABCDEF, 3, 15349) {}
    } a, b;
    // Twice the size of an id, because a write must end below the capacity and 8 bytes would not
    // be enough.
    uint8_t buffer[16];
    CWvStream w;
    w.OpenMemory(buffer, sizeof buffer);
    a.SaveId(w);
    EXPECT_EQ(w.Close(), 8u);
    CWvStream r;
    r.OpenMemory(buffer, 8);
    b.LoadId(r);
    EXPECT_EQ(b.m_id, 0xABCDEFu);
}

std::vector<uint8_t> Compress(const std::string& text) {
    // The worst-case size goes in, and compress2 replaces it with the real one, to which the
    // vector is then cut.
    uLongf size = compressBound(text.size());
    std::vector<uint8_t> out(size);
    compress2(out.data(), &size, reinterpret_cast<const Bytef*>(text.data()), text.size(), 6);
    out.resize(size);
    return out;
}

TEST(UncompressBuffer, ExactTooSmallDamagedAndEmpty) {
    const std::string text(1000, 'q');
    const std::vector<uint8_t> packed = Compress(text);
    std::vector<uint8_t> out(1000);
    EXPECT_EQ(UncompressBuffer(out.data(), out.size(), packed.data(), packed.size()), 1000);
    EXPECT_EQ(std::string(out.begin(), out.end()), text);
    // One byte too few is a failure, not a shortened result.
    EXPECT_EQ(UncompressBuffer(out.data(), 999, packed.data(), packed.size()), -1);

    std::vector<uint8_t> damaged = packed;
    damaged[damaged.size() / 2] ^= 0x55;
    // Cutting two bytes also breaks the four-byte checksum that ends a zlib stream, so it cannot
    // finish properly.
    damaged.resize(damaged.size() - 2);
    EXPECT_EQ(UncompressBuffer(out.data(), out.size(), damaged.data(), damaged.size()), -1);

    const std::vector<uint8_t> empty = Compress("");
    // Empty text still packs to a few bytes, and unpacking them needs no output buffer. The result
    // 0 differs from the -1 given when real data meets the same null buffer.
    EXPECT_EQ(UncompressBuffer(nullptr, 0, empty.data(), empty.size()), 0);
    EXPECT_EQ(UncompressBuffer(nullptr, 0, packed.data(), packed.size()), -1);
}

}  // namespace
