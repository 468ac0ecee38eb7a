// The native drawing file: tag and version checks, the header of a fresh
// drawing byte by byte, the version gates of older files, a full round trip,
// memory image sizes, damaged input, and load and save by name.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "base/CWvStream.h"
#include "database/DrDatabaseHooks.h"
#include "database/drawing/DrDrawingFileFormat.h"
#include "database/drawing/DrDrawingLinks.h"
#include "database/undo/DrEvents.h"
#include "database/drawing/DrProgress.h"
#include "database/undo/DrUndoList.h"
#include "database/tests/DrawingFileSupport.h"
#include "sys/tests/temp_folder.h"

namespace {

// Widens char by char, which is right for ASCII text only.
std::u16string U16(const std::string& s) { return std::u16string(s.begin(), s.end()); }

// The offset where two images part, or -1 when they are the same.
int64_t FirstDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    // When one image is the start of the other, the result is the shorter length: 3 equal bytes
    // against 5 give 3. A truncated image is thus told apart from an equal one.
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i)
        if (a[i] != b[i]) return int64_t(i);
    return a.size() == b.size() ? -1 : int64_t(n);
}

Bytes Tag(const char* text) {
    Bytes b;
    // Eight bytes are read whatever the text holds, so it needs seven characters and the closing
    // zero, which is part of the tag.
    for (int i = 0; i < 8; ++i) b.U8(uint8_t(text[i]));
    return b;
}

Bytes Tag(int version) {
    char text[9];
    // The number is padded to four digits: 49 becomes DRD0049.
    std::snprintf(text, sizeof text, "DRD%04d", version);
    return Tag(text);
}

// The smallest file of a version: empty tables and no blocks, every field
// present that the version carries.
std::vector<uint8_t> MinimalFile(int v) {
    Bytes b = Tag(v);
    b.I32(0);
    // From version 100 this string is the drawing's uid in hexadecimal digits. Older files carry a
    // string here too, and they load although X is no hexadecimal number.
    b.Str(v >= 100 ? u"1A2B" : u"X");
    b.Str(u"");
    for (int i = 0; i < 10; ++i) b.I32(0);
    for (int i = 0; i < 10; ++i) b.F64(0);
    for (int i = 0; i < 10; ++i) b.Str(u"");
    b.I32(0);
    for (int i = 0; i < 8; ++i) b.I32(0);
    // The format has no field marks, so each gate must stand exactly where the reader expects its
    // field. A field missing or one too many shifts everything after it, and the byte count check
    // in the version test fails.
    if (v >= 102) b.I32(0).I32(0xFF);
    if (v >= 108) b.I32(0);
    b.I16(3).I32(0).U8(0).F64(0).U8(0).U8(2);
    b.I32(0).I32(0).I16(-1).I16(250);
    // The same place holds nine bytes from version 100 and three before it.
    if (v >= 100)
        b.F64(0.2).U8(2);
    else
        b.I16(0).U8(0);
    b.I32(0x3F800000);  // linetype scale 1.0f
    if (v >= 100) b.U8(0);
    if (v >= 132) b.U8(1);
    if (v >= 110) b.U8(0);
    b.U8(4);
    if (v >= 50) b.U8(2).U8(4);
    if (v >= 56) b.U8(0);
    if (v >= 57) b.U8(1).I32(0x3F800000);
    if (v >= 104) b.I16(3).I16(128).I16(20);
    if (v >= 116) b.U8(1).U8(1);
    if (v >= 120) b.U8(0);
    if (v >= 121) b.U8(0);
    // A block with an end as well as a start: version 157 no longer has it. It takes 20 bytes in
    // 117, 23 from 119 to 155 and 27 in 156, where the extra integer exists for that one version.
    if (v >= 117 && v <= 156) {
        b.U8(0).U8(0).I32(0).I32(0).U8(0).I32(0).I32(0);
        if (v == 156) b.I32(0);
        b.U8(0);
        if (v >= 119) b.U8(0).U8(0).U8(0);
    }
    if (v >= 115) b.U8(0).U8(0).F64(0).F64(0).F64(1).F64(1).I16(10).I16(10).I32(0x402020).I32(0x402084).U8(0).U8(0);
    if (v >= 137) {
        b.I32(0).U8(0);
        b.U8(0).F64(0.7853981633974483).U8(1).U8(0).F64(1).U8(0).U8(0);
    }
    if (v >= 142) b.U8(0).U8(0).F64(0).F64(0).F64(100).F64(100).I32(0x202020).I32(0xDCDCDC);
    if (v >= 122) b.F64(0.0001).F64(0).F64(0).F64(0).F64(0).U8(0);
    if (v >= 125) b.U8(0).U8(0).U8(0);
    if (v >= 130) b.F64(50);
    if (v >= 134) b.U8(0);
    if (v >= 141) b.U8(0).F64(0).F64(0);
    if (v >= 143) b.U8(0);
    if (v >= 145) b.U8(1);
    // Tables.
    b.I32(0).U64(0);  // linetypes
    b.I32(0).U64(0);  // layers
    if (v < 100) b.I32(0).Str(u"").U8(0).U8(0);
    b.I32(0);         // layer states
    b.I32(0).U64(0);  // text styles
    // The point styles, absent before version 100. The next two gated tables are the multiline
    // styles from 57 and the fillings from 106, which version 152 leaves out.
    if (v >= 100) b.I32(0).U64(0);
    b.I32(0).U64(0);  // dimension styles
    if (v >= 57) b.I32(0).U64(0);
    b.I32(0);         // images
    if (v >= 106 && v != 152) b.I32(0).U64(0);
    b.I32(0).I32(0);  // blocks
    if (v >= 100) b.U64(0);
    if (v <= 64) b.I32(0).U64(0);
    if (v >= 101) b.I32(0);
    // This section and the two after it exist for closed ranges of versions that overlap: a file
    // of 130 has the first two, one of 140 the last two.
    if (v >= 101 && v <= 132) {
        b.U8(0);
        if (v >= 103) b.U8(0);
        for (int i = 0; i < 5; ++i) b.F64(0);
        if (v >= 105) b.F64(0);
        b.I32(0);
    }
    if (v >= 129 && v <= 154) {
        b.U8(0).I16(0);
        if (v >= 135) b.I16(0).F64(0);
    }
    if (v >= 136 && v <= 154) {
        b.Str(u"").Str(u"").I16(0).I16(0).I16(0);
        if (v >= 147) b.F64(0);
    }
    // The terrain flag, the last byte of the file when there is no terrain.
    if (v >= 155) b.U8(0);
    return b.v;
}

class DrawingFileTest : public ::testing::Test {
protected:
    void TearDown() override {
        // Event records and hooks are global and would leak into the next test. The terrain hook
        // is not among those cleared here, so the test that sets it clears it itself.
        ResetEventRecords();
        DatabaseHooks().plugFiles = nullptr;
        DatabaseHooks().recentFile = nullptr;
    }
    DrawingFileClasses classes;
};

TEST_F(DrawingFileTest, TagAndVersionChecks) {
    const struct {
        int version;
        bool reads;
        int64_t code;
        const char16_t* text;
    } cases[] = {
        {30, false, 101, u"Old file format version"},
        {31, false, 103, u"Unsupported file format version (31)"},
        {48, false, 103, u"Unsupported file format version (48)"},
        {49, true, 0, u""},
        {56, true, 0, u""},
        {64, true, 0, u""},
        {65, false, 103, u"Unsupported file format version (65)"},
        {99, false, 103, u"Unsupported file format version (99)"},
        {100, true, 0, u""},
        {110, true, 0, u""},
        {130, true, 0, u""},
        {140, true, 0, u""},
        {152, true, 0, u""},
        {156, true, 0, u""},
        {157, true, 0, u""},
        {158, false, 101, u"Old file format version"},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> bytes = MinimalFile(c.version);
        DrDrawing d;
        CWvStream s;
        s.OpenMemory(bytes.data(), bytes.size());
        // Filled beforehand so that a successful read must be seen to clear the text.
        char16_t text[DrDrawing::kErrorTextCapacity] = u"stale";
        EXPECT_EQ(d.ReadNative(s, text, false), c.reads) << c.version;
        EXPECT_EQ(s.m_readerError, c.code) << c.version;
        EXPECT_EQ(std::u16string(text), c.text) << c.version;
        if (c.reads) {
            // Every byte the version carries was read, no more.
            EXPECT_EQ(s.GetByteCount(), bytes.size()) << c.version;
            // A table that the version does not carry ends up with one record, while one that is
            // present but empty stays empty. Version 56 therefore has one multiline style and
            // version 57 would have none.
            EXPECT_EQ(d.GetPntStyleTable()->GetCount(), c.version < 100 ? 1 : 0);
            EXPECT_EQ(d.GetFillingTable()->GetCount(), c.version < 106 || c.version == 152 ? 1 : 0);
            EXPECT_EQ(d.GetMlineStyleTable()->GetCount(), c.version < 57 ? 1 : 0);
        }
    }
    std::vector<uint8_t> other = Tag("XRD0157").v;
    DrDrawing d;
    CWvStream s;
    s.OpenMemory(other.data(), other.size());
    char16_t text[DrDrawing::kErrorTextCapacity];
    EXPECT_FALSE(d.ReadNative(s, text, false));
    EXPECT_EQ(s.m_readerError, 102);
    EXPECT_EQ(std::u16string(text), u"Not Draftel drawing");
    // A stream shorter than the tag sets no code and no text.
    std::vector<uint8_t> shortTag = {'D', 'R', 'D'};
    CWvStream s2;
    s2.OpenMemory(shortTag.data(), shortTag.size());
    // The buffer still holds the message of the call before, so the empty text below shows that
    // ReadNative clears it even when it cannot read a tag.
    EXPECT_FALSE(d.ReadNative(s2, text, false));
    EXPECT_EQ(s2.m_readerError, 0);
    EXPECT_EQ(std::u16string(text), u"");
}

TEST_F(DrawingFileTest, HeaderOfAFreshDrawing) {
    DrDrawing d;
    d.Reset();
    // A fixed uid makes the first string predictable and keeps its length at four digits.
    d.SetUidValue(0x1A2B);
    const std::vector<uint8_t> bytes = SaveToMemory(d);
    Bytes h;
    h.Str(u"1A2B").Str(u"");
    for (int i = 0; i < 10; ++i) h.I32(0);
    for (int i = 0; i < 10; ++i) h.F64(0);
    for (int i = 0; i < 10; ++i) h.Str(u"");
    h.I32(0);                                                              // blob
    h.I32(0x96DCDC).I32(0xFFFFFF).I32(0).I32(0).I32(0).I32(0xFFFFFF);      // view colours
    h.I32(0).I32(0xA9A9A9).I32(0x3C3C3C).I32(0xFF).Le(0x3E4CCCCD, 4);     // 0.2f
    h.I16(3).Le(0xBF000000, 4).U8(0).F64(0).U8(0).U8(2);                   // points, angles
    // The casts are needed because 0x80000100 does not fit a positive int32_t.
    h.I32(int32_t(0x80000100u)).I32(int32_t(0x80000100u)).I16(-1).I16(250).F64(0.2).U8(2);
    h.Le(0x3F800000, 4).U8(0).U8(1).U8(0).U8(4).U8(2).U8(4);               // scale, barcodes, units
    h.U8(0).U8(1).Le(0x3F800000, 4).I16(3).I16(128).I16(20).U8(1).U8(1).U8(0).U8(0);
    h.U8(0).U8(0).F64(0).F64(0).F64(1).F64(1).I16(10).I16(10).I32(0x402020).I32(0x402084).U8(0).U8(0);
    h.I32(0).U8(0);                                                        // object snap
    h.U8(0).F64(0.7853981633974483).U8(1).U8(0).F64(1).U8(0).U8(0);        // polar tracking
    h.U8(0).U8(0).F64(0).F64(0).F64(100).F64(100).I32(0x202020).I32(0xDCDCDC);
    h.F64(0.0001).F64(0).F64(0).F64(0).F64(0).U8(0).U8(0).U8(0).U8(0).F64(50).U8(0);
    h.U8(0).F64(0).F64(0).U8(0).U8(1);
    ASSERT_EQ(h.v.size(), 452u);
    // Guards the slices below, which reach byte 468: 8 for the tag, 4 for the preview size, 452
    // for the header and 4 for the first table count.
    ASSERT_GT(bytes.size(), 12 + h.v.size() + 4);
    // The explicit length keeps the zero that ends the tag; without it the string would stop at
    // seven characters.
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 8), std::string("DRD0157\0", 8));
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 8, bytes.begin() + 12), (std::vector<uint8_t>{0, 0, 0, 0}));
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 12, bytes.begin() + 12 + 452), h.v);
    // The tables follow: three linetypes.
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 464, bytes.begin() + 468), (std::vector<uint8_t>{3, 0, 0, 0}));
}

TEST_F(DrawingFileTest, FullRoundTripGivesIdenticalBytes) {
    DrDrawing d;
    FillTestDrawing(d);
    const std::vector<uint8_t> first = SaveToMemory(d);

    DrDrawing back;
    back.Reset();
    ASSERT_TRUE(back.LoadMem(first.data(), first.size()));
    // Saving again compares everything the writer puts out in one step. It cannot notice a value
    // the writer leaves out, and that is why single values are checked afterwards.
    EXPECT_EQ(FirstDifference(SaveToMemory(back), first), -1);

    EXPECT_EQ(back.GetUid(), 0x1A2B3C4Du);
    EXPECT_EQ(std::u16string(back.GetDescription()), u"Floor plan");
    EXPECT_EQ(back.GetUserInt(3), 7);
    EXPECT_EQ(std::u16string(back.GetUserString(0)), u"host text");
    ASSERT_EQ(back.GetBlobSize(), 3u);
    EXPECT_EQ(back.GetBlobData()[2], 3);
    EXPECT_EQ(std::u16string(back.GetLayerTable()->GetCurrentRecord()->GetName()), u"Walls");
    EXPECT_EQ(back.GetImageTable()->GetCount(), 1);
    EXPECT_EQ(classes.ImageReloads(), 1);
    EXPECT_EQ(back.GetLayerTable()->GetStates().GetCount(), 1);
    ASSERT_NE(back.GetCurrentLayout(), nullptr);
    EXPECT_EQ(std::u16string(back.GetCurrentLayout()->GetLayoutName()), u"Sheet");
    EXPECT_TRUE(back.GetGridSnap().IsGridOn());
    EXPECT_EQ(back.GetSettings().circleResolution, 256);
    DrDbBlock* model = back.GetModelSpace();
    ASSERT_EQ(model->CountEntities(), 2);
    // Entity type 777 comes back as a DrDbCustom that keeps the type number and the raw data, so
    // saving the drawing again does not lose it.
    auto* custom = dynamic_cast<DrDbCustom*>(model->GetLastEntity());
    ASSERT_NE(custom, nullptr);
    EXPECT_EQ(custom->GetFileType(), 777);
    EXPECT_EQ(custom->GetData(), (std::vector<uint8_t>{9, 8, 7, 6, 5}));
    // Every record keeps its drawing, and new ids stay above those read.
    for (int type : {1, 2, 3, 4, 5, 6, 8, 9, 10}) {
        DrDbSymbolTable* t = back.GetTable(type);
        EXPECT_EQ(t->GetDrawing(), &back);
        for (DrDbTableRecord* r = t->GetFirstRecord(); r; r = DrDbSymbolTable::NextRecord(r))
            EXPECT_EQ(r->GetDrawing(), &back);
    }
    EXPECT_EQ(model->GetFirstEntity()->GetDrawing(), &back);
    EXPECT_GT(back.NewId(), custom->GetId());
    // Filling a drawing from an image must not count as an edit by the user.
    EXPECT_FALSE(back.IsModified());
}

TEST_F(DrawingFileTest, LongHeaderTextsReadBack) {
    DrDrawing d;
    d.Reset();
    const std::u16string longText(5000, u'x');
    d.SetDescription(longText.c_str());
    d.SetUserString(9, std::u16string(4090, u'y').c_str());
    const std::vector<uint8_t> bytes = SaveToMemory(d);
    DrDrawing back;
    // The target was not reset first: LoadMem also works on a drawing that was just constructed.
    ASSERT_TRUE(back.LoadMem(bytes.data(), bytes.size()));
    EXPECT_EQ(std::u16string(back.GetDescription()), longText);
    EXPECT_EQ(std::u16string(back.GetUserString(9)).size(), 4090u);
    // Beyond what a file string can count the setter cuts the text.
    d.SetDescription(std::u16string(70000, u'z').c_str());
    // An empty string takes two bytes in the header, its count, and 70000 is more than two bytes
    // can hold. The cut happens in the setter, so the drawing holds what a file can give back.
    EXPECT_EQ(std::u16string(d.GetDescription()).size(), kMaxHeaderTextUnits);
}

TEST_F(DrawingFileTest, MemoryImageSizeIsTheCountPlusEight) {
    DrDrawing d;
    FillTestDrawing(d);
    CWvStream counter;
    // With no buffer the stream only counts, and Close returns the number of bytes.
    counter.OpenMemory(nullptr, 1);
    ASSERT_TRUE(d.WriteNative(counter, nullptr, 0));
    const uint64_t count = counter.Close();
    // The eight extra bytes are the room a caller must provide: an image of 1000 bytes asks for
    // 1008. A buffer of exactly 1000 is refused with 0, as the last check shows.
    EXPECT_EQ(d.GetNativeSize(nullptr, 0), count + 8);
    std::vector<uint8_t> exact(count + 8);
    EXPECT_EQ(d.GetNativeSize(exact.data(), exact.size()), count + 8);
    // The last write must end below the capacity.
    std::vector<uint8_t> tight(count);
    EXPECT_EQ(d.GetNativeSize(tight.data(), tight.size()), 0u);
}

TEST_F(DrawingFileTest, PreviewIsCompressedAndSkipped) {
    DrDrawing d;
    d.Reset();
    std::vector<uint8_t> preview(4000, 0x55);
    std::vector<uint8_t> bytes = WriteToMemory([&](CWvStream& s) { d.WriteNative(s, preview.data(), 4000); });
    // The stored preview size follows the tag at byte 8, lowest byte first. For 4000 equal bytes
    // it must be far below 4000.
    const int32_t n = int32_t(bytes[8] | bytes[9] << 8 | bytes[10] << 16 | bytes[11] << 24);
    EXPECT_GT(n, 0);
    EXPECT_LT(n, 200);
    DrDrawing back;
    EXPECT_TRUE(back.LoadMem(bytes.data(), bytes.size()));
    // Noise does not compress into a buffer of its own size: -1 and no bytes.
    for (size_t i = 0; i < 64; ++i) preview[i] = uint8_t(i * 97 + 13);
    bytes = WriteToMemory([&](CWvStream& s) { d.WriteNative(s, preview.data(), 64); });
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 8, bytes.begin() + 12), (std::vector<uint8_t>{255, 255, 255, 255}));
    // The reader has to take -1 as no preview and find the header right at byte 12.
    EXPECT_TRUE(back.LoadMem(bytes.data(), bytes.size()));
}

// A drawing that a failed load must leave exactly as it was.
void ExpectUnchanged(DrDrawing& d, const std::vector<uint8_t>& before) {
    // Compares the saved images, so a change to anything a file carries shows. The file name is
    // not covered and is checked separately where it matters.
    EXPECT_EQ(FirstDifference(SaveToMemory(d), before), -1);
}

TEST_F(DrawingFileTest, DamagedImagesFailAndLeaveTheDrawingAsItWas) {
    DrDrawing source;
    FillTestDrawing(source);
    const std::vector<uint8_t> good = SaveToMemory(source);

    DrDrawing target;
    target.Reset();
    target.SetDescription(u"untouched");
    // The target gets content of its own, so a load that emptied it or left parts of the other
    // drawing behind would change its image.
    AddTestLine(target.GetModelSpace(), {0, 0}, {1, 1});
    const std::vector<uint8_t> before = SaveToMemory(target);

    // Every cut of the image fails within its size.
    for (size_t cut : {size_t(3), size_t(12), size_t(100), good.size() / 2, good.size() - 1}) {
        std::vector<uint8_t> part(good.begin(), good.begin() + cut);
        EXPECT_FALSE(target.LoadMem(part.data(), part.size())) << cut;
    }
    ExpectUnchanged(target, before);

    // Sizes from the file are bounded by what the file holds.
    std::vector<uint8_t> bad = good;
    // A preview size of 0x7FFFFFFF, the largest positive value, in a file that holds nothing like
    // it.
    bad[8] = 0xFF, bad[9] = 0xFF, bad[10] = 0xFF, bad[11] = 0x7F;
    EXPECT_FALSE(target.LoadMem(bad.data(), bad.size()));
    DrDrawing fresh;
    fresh.Reset();
    // The offset below counts on a uid of four digits.
    fresh.SetUidValue(0x1A2B);
    std::vector<uint8_t> blob = SaveToMemory(fresh);
    // Where the blob size stands: 12 for tag and preview size, 10 for the uid (two count bytes and
    // four units of two), 2 for the empty description, then ten integers, ten doubles and ten
    // empty strings. The sum is 164, and the next line stops the test if a changed header has
    // moved it.
    const size_t blobAt = 12 + 10 + 2 + 40 + 80 + 20;
    ASSERT_EQ(blob[blobAt], 0);
    // Two sizes far beyond the file's content, and 0x80000000, which is negative when read as a
    // signed integer.
    for (uint32_t size : {0x7FFFFF00u, 256000000u, 0x80000000u}) {
        std::vector<uint8_t> b = blob;
        for (int i = 0; i < 4; ++i) b[blobAt + i] = uint8_t(size >> (8 * i));
        EXPECT_FALSE(target.LoadMem(b.data(), b.size())) << size;
    }
    ExpectUnchanged(target, before);
}

// A record class whose reader refuses without failing the stream.
class RefusingEntity : public TestEntity {
public:
    explicit RefusingEntity(DrDbBlock* b) : TestEntity(b, 901) {}
    // The result is false in every case, but ReadBase still runs and takes its bytes, so the
    // stream is in good order when the record refuses.
    bool ReadFromStream(CWvStream& s) override { return !ReadBase(s) && false; }
};

TEST_F(DrawingFileTest, ARecordThatRefusesFailsTheLoad) {
    // Registered before the load, because the reader creates the entity by its type number through
    // this function.
    RegisterEntityClass(901, [](DrDbBlock* b) -> DrDbEntity* { return new RefusingEntity(b); });
    DrDrawing source;
    source.Reset();
    auto* e = new RefusingEntity(source.GetModelSpace());
    source.GetModelSpace()->AddEntity(e);
    const std::vector<uint8_t> bytes = SaveToMemory(source);
    DrDrawing target;
    target.Reset();
    const std::vector<uint8_t> before = SaveToMemory(target);
    EXPECT_FALSE(target.LoadMem(bytes.data(), bytes.size()));
    ExpectUnchanged(target, before);
    // The registration would otherwise stay for later tests.
    RegisterEntityClass(901, nullptr);
}

TEST_F(DrawingFileTest, TerrainSectionIsNeverSkippedBlindly) {
    DrDrawing d;
    d.Reset();
    std::vector<uint8_t> bytes = SaveToMemory(d);
    ASSERT_EQ(bytes.back(), 0);
    // Claims that a terrain section follows. With no hook to read it the load must fail, since the
    // length of the section is not known.
    bytes.back() = 1;
    DrDrawing back;
    EXPECT_FALSE(back.LoadMem(bytes.data(), bytes.size()));

    class Terrain : public DrTerrainSection {
    public:
        bool HasPoints() const override { return true; }
        void Write(CWvStream& s) override { s.WriteInt32(4242); }
        // Succeeds only if the reader hands over the stream at the exact place where Write began.
        bool Read(CWvStream& s) override { return s.ReadInt32() == 4242; }
    } terrain;
    DatabaseHooks().terrainSection = &terrain;
    bytes = SaveToMemory(d);
    EXPECT_TRUE(back.LoadMem(bytes.data(), bytes.size()));
    // The hook points to a local object and must be cleared before that goes out of scope.
    DatabaseHooks().terrainSection = nullptr;
}

class TempFile {
public:
    explicit TempFile(const char* ext) : path(U16((folder / ("drawing_1." + std::string(ext))).string())) {}
    // The folder must be declared before the path: members are initialised in this order, and the
    // path is built from the folder.
    os::testing::TempFolder folder;
    std::u16string path;
};

TEST_F(DrawingFileTest, SaveAndLoadByName) {
    DrDrawing d;
    FillTestDrawing(d);
    // Marked as modified first, so the check after saving shows that SaveFile clears the mark.
    d.SetModified(true);
    TempFile file("qdt");
    char16_t message[256];
    ASSERT_TRUE(d.SaveFile(file.path.c_str(), nullptr, 0, message, nullptr));
    EXPECT_FALSE(d.IsModified());
    EXPECT_EQ(std::u16string(d.GetFileName()), file.path);

    DrDrawing back;
    back.Reset();
    back.GetUndoList()->BeginGroup();
    back.GetUndoList()->EndGroup();
    char16_t text[DrDrawing::kErrorTextCapacity];
    ASSERT_TRUE(back.LoadFile(file.path.c_str(), text, nullptr, false));
    EXPECT_EQ(std::u16string(back.GetFileName()), file.path);
    EXPECT_FALSE(back.IsModified());
    EXPECT_TRUE(back.GetUndoList()->GetRecords().IsEmpty());
    // The file and the memory image hold the same drawing, so both ways of loading must agree.
    EXPECT_EQ(FirstDifference(SaveToMemory(back), SaveToMemory(d)), -1);

    // User data only: the tables stay as they are.
    DrDrawing user;
    user.Reset();
    ASSERT_TRUE(user.LoadFile(file.path.c_str(), text, nullptr, true));
    EXPECT_EQ(std::u16string(user.GetDescription()), u"Floor plan");
    EXPECT_EQ(user.GetUid(), 0x1A2B3C4Du);
    // The file has the layer Walls, yet the fresh drawing keeps its single layer. Description and
    // uid did come over.
    EXPECT_EQ(user.GetLayerTable()->GetCount(), 1);

    // A file that is no drawing: the text, and the drawing as it was.
    TempFile junk("qdt");
    std::FILE* f = std::fopen(std::string(junk.path.begin(), junk.path.end()).c_str(), "wb");
    // Longer than a tag on purpose. A file too short to hold one would fail without this message.
    std::fputs("PK junk junk", f);
    std::fclose(f);
    const std::vector<uint8_t> before = SaveToMemory(back);
    EXPECT_FALSE(back.LoadFile(junk.path.c_str(), text, nullptr, false));
    EXPECT_EQ(std::u16string(text), u"Not Draftel drawing");
    // The name is no part of the saved image, so ExpectUnchanged would not notice if a failed load
    // had replaced it.
    EXPECT_EQ(std::u16string(back.GetFileName()), file.path);
    ExpectUnchanged(back, before);
    EXPECT_FALSE(back.LoadFile(u"/nonexistent/dir/x.qdt", text, nullptr, false));
    EXPECT_EQ(std::u16string(text), u"The file cannot be opened. No such file or directory.");
    EXPECT_FALSE(d.SaveFile(u"/nonexistent/dir/x.qdt", nullptr, 0, message, nullptr));

    // A file cut short: the reason, and the drawing as it was.
    const std::vector<uint8_t> whole = SaveToMemory(d);
    // One cut in the middle and one that loses just three bytes, which the reader can notice only
    // at the very end.
    for (size_t keep : {whole.size() / 2, whole.size() - 3}) {
        TempFile cut("qdt");
        std::FILE* out = std::fopen(std::string(cut.path.begin(), cut.path.end()).c_str(), "wb");
        std::fwrite(whole.data(), 1, keep, out);
        std::fclose(out);
        EXPECT_FALSE(back.LoadFile(cut.path.c_str(), text, nullptr, false)) << keep;
        EXPECT_EQ(std::u16string(text), u"The file ends before its drawing does: it is cut short or damaged.") << keep;
        ExpectUnchanged(back, before);
    }
}

// Counts what the reader and writer tell the progress window.
class CountingProgress : public DrProgressBox {
public:
    void SetTitle(const char16_t* t) override { title = t; }
    void SetRange(int64_t, int64_t end) override { lastRange = end; }
    void SetPosition(int64_t) override {}
    void SetCountingMode(bool) override {}
    void Paint() override {}
    bool Step() override { ++steps; return true; }
    std::u16string title;
    int64_t lastRange = 0;
    int steps = 0;
};

TEST_F(DrawingFileTest, ProgressAdvancesPerEntityStyleAndImage) {
    DrDrawing d;
    FillTestDrawing(d);
    TempFile file("qdt");
    CountingProgress saving;
    // A null message buffer is accepted.
    ASSERT_TRUE(d.SaveFile(file.path.c_str(), nullptr, 0, nullptr, &saving));
    // Three entities: the door's line, the model's line and the custom one.
    EXPECT_EQ(saving.steps, 3);
    EXPECT_EQ(saving.lastRange, 3);
    // The progress window belongs to the caller and may be gone after the call, so the drawing
    // must not keep the pointer.
    EXPECT_EQ(d.GetProgressBox(), nullptr);

    DrDrawing back;
    CountingProgress loading;
    char16_t text[DrDrawing::kErrorTextCapacity];
    ASSERT_TRUE(back.LoadFile(file.path.c_str(), text, &loading, false));
    // Two text styles, one image, three entities.
    EXPECT_EQ(loading.steps, 6);
    // The title names the file being loaded; TempFile calls it drawing_1.
    EXPECT_NE(loading.title.find(u"drawing_"), std::u16string::npos);
}

// One import and one export interface for "dxf".
class FakePlugins : public DrPlugFileRegistry {
public:
    bool Find(int32_t kind, const char16_t* ext, DrPlugFileInterface& out) override {
        if (!ext || std::u16string(ext) != u"dxf") return false;
        // The index travels back as the first argument of Import and Export, and the test looks
        // for the 4 in lastIndex.
        out.index = 4;
        if (kind == kPlugImport) out.importFn = &Import;
        if (kind == kPlugExport) out.exportFn = &Export;
        return kind == kPlugImport || kind == kPlugExport;
    }
    static int32_t Import(int32_t iface, DrDrawing* d, const char16_t* name, DrPlugProgressFn, char16_t*) {
        lastIndex = iface;
        // Shows that LoadFile sets the new name before it calls the plug-in.
        seenName = d->GetFileName();
        seenModelSpace = d->GetModelSpace() != nullptr;
        d->GetLayerTable()->AddLayer(u"Imported", 1, nullptr, 0);
        // A name with bad in it fails after the layer was added, so the failure comes from a
        // plug-in that has already changed the drawing.
        return std::u16string(name).find(u"bad") == std::u16string::npos;
    }
    static int32_t Export(int32_t iface, DrDrawing*, const char16_t*, const void*, int32_t, DrPlugProgressFn,
                          char16_t*) {
        lastIndex = iface;
        // Changes an engine-wide setting on purpose: SaveFile has to put the old value back after
        // the export.
        EngineDrawingSettings().linearUnits = 5;
        return 1;
    }
    // Import and Export are static functions without an object, so what they see is kept in
    // statics. These also keep their values from one call to the next.
    static inline int32_t lastIndex = 0;
    static inline std::u16string seenName;
    static inline bool seenModelSpace = false;
};

// The hook below captures nothing, so its list lives in a static and is cleared at the start of
// the test.
std::vector<std::pair<std::u16string, int>>& Remembered() {
    static std::vector<std::pair<std::u16string, int>> files;
    return files;
}

TEST_F(DrawingFileTest, OtherExtensionsGoThroughThePlugins) {
    Remembered().clear();
    DatabaseHooks().recentFile = [](const char16_t* name, uint8_t flag) { Remembered().push_back({name, flag}); };
    DrDrawing d;
    d.Reset();
    char16_t text[DrDrawing::kErrorTextCapacity];
    // Without a plug-in registry a foreign extension cannot be loaded. The file need not exist:
    // the same name succeeds below because the fake never opens it.
    EXPECT_FALSE(d.LoadFile(u"/tmp/plan.dxf", text, nullptr, false));
    FakePlugins plugins;
    DatabaseHooks().plugFiles = &plugins;
    ASSERT_TRUE(d.LoadFile(u"/tmp/plan.dxf", text, nullptr, false));
    EXPECT_EQ(FakePlugins::seenName, u"/tmp/plan.dxf");
    // The plug-in gets a cleared drawing with its model space to fill.
    EXPECT_TRUE(FakePlugins::seenModelSpace);
    EXPECT_NE(d.GetLayerTable()->FindByName(u"Imported"), nullptr);
    EXPECT_EQ(std::u16string(d.GetFileName()), u"/tmp/plan.dxf");
    EXPECT_FALSE(d.LoadFile(u"/tmp/bad.dxf", text, nullptr, false));
    // The failed import saw its own name in the drawing, so LoadFile must have restored the
    // earlier one.
    EXPECT_EQ(std::u16string(d.GetFileName()), u"/tmp/plan.dxf");

    const int32_t units = EngineDrawingSettings().linearUnits;
    EXPECT_TRUE(d.SaveFile(u"/tmp/out.dxf", nullptr, 0, text, nullptr));
    EXPECT_EQ(EngineDrawingSettings().linearUnits, units);
    EXPECT_EQ(FakePlugins::lastIndex, 4);
    // The registry knows no svgx, so the save is refused.
    EXPECT_FALSE(d.SaveFile(u"/tmp/out.svgx", nullptr, 0, text, nullptr));
    // Only what was loaded or saved reaches the recent files, with the drawing's flag.
    const std::vector<std::pair<std::u16string, int>> expected = {{u"/tmp/plan.dxf", 1}, {u"/tmp/out.dxf", 1}};
    EXPECT_EQ(Remembered(), expected);
}

}  // namespace
