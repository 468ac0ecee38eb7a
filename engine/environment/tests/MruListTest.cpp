/*
 * Checks the list of recently used files: how entries are ordered and matched, which bytes a save
 * writes, and what a load keeps of older, damaged or partly unreadable files. Files are put
 * together field by field with Bytes, then either compared with the output of Save or written to
 * the test folder for Load. The tests share the process-wide MruList(), which the fixture resets
 * before and after each of them. Load also sets the path that Save writes to, so several tests
 * begin by loading a file that does not exist yet.
 */
#include <gtest/gtest.h>

#include <zlib.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "support/IoFile.h"
#include "environment/DrMruList.h"
#include "EnvTestSupport.h"
#include "support/testing/ByteMutations.h"

namespace {

// Little-endian pieces of a list file.
struct Bytes {
    // The methods append here and return the object, so one chain spells out a file in the order
    // of its fields.
    std::string b;
    Bytes& raw(const std::string& s) { b += s; return *this; }
    // Low byte first: 300 becomes 2C 01.
    Bytes& i16(int v) { b += char(v & 0xFF); b += char((v >> 8) & 0xFF); return *this; }
    Bytes& i32(int32_t v) { for (int i = 0; i < 4; ++i) b += char((uint32_t(v) >> (8 * i)) & 0xFF); return *this; }
    Bytes& i64(uint64_t v) { for (int i = 0; i < 8; ++i) b += char((v >> (8 * i)) & 0xFF); return *this; }
    // Copies the bit pattern, since a cast to an integer would convert the value: -1 has to go out
    // as 0xBFF0000000000000.
    Bytes& f64(double d) { uint64_t v; std::memcpy(&v, &d, 8); return i64(v); }
    // The length counts UTF-16 units, not bytes, and no terminator follows.
    Bytes& str(const std::u16string& s) {
        i16(int(s.size()));
        for (char16_t c : s) i16(c);
        return *this;
    }
};

std::u16string Numbered(int i) {
    const std::string s = "/d/f" + std::to_string(i) + ".qdt";
    return std::u16string(s.begin(), s.end());
}

class MruListTest : public EnvFolderTest {
protected:
    void SetUp() override {
        EnvFolderTest::SetUp();
        MruList().Reset();
    }
    void TearDown() override {
        MruList().Reset();
        EnvFolderTest::TearDown();
    }
    std::u16string ListPath() const { return Path("Draft.mru"); }
    // Runs from the head, so the most recent file comes first.
    std::vector<std::u16string> Names() const {
        std::vector<std::u16string> names;
        for (const CWvObject* o = MruList().Entries().GetHead(); o; o = o->m_next)
            names.push_back(static_cast<const CItemFile*>(o)->fileName);
        return names;
    }
    // Null when the list is empty, so the tests call it only after an entry was added or loaded.
    static const CItemFile* Head() { return static_cast<const CItemFile*>(MruList().Entries().GetHead()); }
};

TEST_F(MruListTest, WritesTagCountAndEntriesByteForByte) {
    EXPECT_EQ(MruList().Load(ListPath().c_str()), 0);  // no file yet: the path is remembered
    ASSERT_NE(MruList().AddFile(u"/d/a.qdt", 0), nullptr);
    ASSERT_NE(MruList().AddFile(u"/d/b.qdt", 1), nullptr);
    // The larger corner is passed first, but the rectangle is stored with the smaller one in
    // front: 10, 20, -1, -2 becomes -1, -2, 10, 20.
    ASSERT_EQ(MruList().SetViewRect(u"/d/b.qdt", 10, 20, -1, -2), 1);
    // Equal bytes compress well, which matters because a picture that does not shrink is refused.
    const std::string picture(300, 'p');
    ASSERT_EQ(MruList().SetImage(u"/d/b.qdt", picture.data(), int32_t(picture.size())), 1);
    ASSERT_EQ(MruList().Save(), 1);

    const CItemFile* b = Head();
    const CItemFile* a = static_cast<const CItemFile*>(b->m_next);
    EXPECT_EQ(b->m_id, 2u);  // the most recent carries the highest number
    EXPECT_EQ(a->m_id, 1u);
    Bytes expected;
    expected.raw("DRMRU003").i16(2);
    // Time and compressed bytes are taken from the entry, as they depend on the clock and on zlib;
    // the layout around them is what gets compared.
    expected.str(u"/d/b.qdt").i64(b->time).i32(int32_t(b->preview.size()));
    expected.raw(std::string(b->preview.begin(), b->preview.end()));
    // The last byte is the flag given to AddFile, 1 here and 0 for a.qdt. It is built by count
    // because a "\0" literal would append nothing.
    expected.f64(-1).f64(-2).f64(10).f64(20).raw(std::string(1, '\1'));
    expected.str(u"/d/a.qdt").i64(a->time).i32(0).f64(0).f64(0).f64(0).f64(0).raw(std::string(1, '\0'));
    EXPECT_EQ(Read(dir / "Draft.mru"), expected.b);
    EXPECT_TRUE(TemporaryFilesBeside((dir / "Draft.mru").string()).empty());

    // The preview inflates back to the picture.
    std::vector<uint8_t> back(picture.size());
    uLongf n = uLongf(back.size());
    ASSERT_EQ(uncompress(back.data(), &n, b->preview.data(), uLong(b->preview.size())), Z_OK);
    EXPECT_EQ(std::string(back.begin(), back.end()), picture);

    ASSERT_EQ(MruList().Load(ListPath().c_str()), 1);
    EXPECT_EQ(Names(), (std::vector<std::u16string>{u"/d/b.qdt", u"/d/a.qdt"}));
    EXPECT_EQ(Head()->exists, 0);  // the files are not there
    double r[4];
    EXPECT_EQ(MruList().GetViewRect(u"/d/b.qdt", r), 1);
    EXPECT_EQ(r[0], -1);
    EXPECT_EQ(r[3], 20);
    EXPECT_EQ(MruList().HasImage(u"/d/b.qdt"), 1);
    EXPECT_EQ(MruList().HasImage(u"/d/a.qdt"), 0);
}

TEST_F(MruListTest, WritesTheFiftyMostRecent) {
    MruList().Load(ListPath().c_str());
    for (int i = 0; i < 60; ++i) MruList().AddFile(Numbered(i).c_str(), 0);
    ASSERT_EQ(MruList().Save(), 1);
    const std::string bytes = Read(dir / "Draft.mru");
    // 0x32 is 50, in the two bytes after the tag. Of the files 0 to 59 the newest fifty go out, 59
    // down to 10, and 0 to 9 are dropped.
    EXPECT_EQ(bytes.substr(8, 2), std::string("\x32\0", 2));
    ASSERT_EQ(MruList().Load(ListPath().c_str()), 1);
    ASSERT_EQ(MruList().Count(), 50);
    EXPECT_EQ(Names().front(), Numbered(59));
    EXPECT_EQ(Names().back(), Numbered(10));

    // A file of another writer that holds 60 entries gives its first 50.
    Bytes longer;
    longer.raw("DRMRU003").i16(60);
    for (int i = 0; i < 60; ++i) longer.str(Numbered(i)).i64(1).i32(0).f64(0).f64(0).f64(0).f64(0).raw(std::string(1, '\0'));
    Write("Draft.mru", longer.b);
    // Entries beyond fifty do not count as damage: the load succeeds, and because the file's order
    // is kept, files 0 to 49 remain.
    ASSERT_EQ(MruList().Load(ListPath().c_str()), true);
    ASSERT_EQ(MruList().Count(), 50);
    EXPECT_EQ(Names().front(), Numbered(0));
    EXPECT_EQ(Names().back(), Numbered(49));
}

TEST_F(MruListTest, SamePathInOtherCaseAndSlashesMovesToTheFront) {
    MruList().AddFile(u"/Work/Plans/a.qdt", 0);
    MruList().AddFile(u"/work/b.qdt", 0);
    MruList().AddFile(u"\\work\\plans\\A.QDT", 1);
    // The third call finds the first entry instead of adding one. That entry moves to the front
    // and takes the new flag but keeps its old spelling.
    EXPECT_EQ(Names(), (std::vector<std::u16string>{u"/Work/Plans/a.qdt", u"/work/b.qdt"}));
    EXPECT_EQ(Head()->flag, 1);
    EXPECT_EQ(Head()->m_id, 2u);
}

TEST_F(MruListTest, ReadsOlderVersionsAndRefusesNewerOnes) {
    const std::u16string existing = Write("here.qdt", "x");
    Bytes v1;
    // Version 1 entries end after the preview, with neither rectangle nor flag byte; reading them
    // by the newer layout would run into the next name.
    v1.raw("DRMRU001").i16(2).str(existing).i64(7).i32(0).str(u"/gone.qdt").i64(8).i32(0);
    Write("v1.mru", v1.b);
    ASSERT_EQ(MruList().Load(Path("v1.mru").c_str()), 1);
    EXPECT_EQ(Names(), (std::vector<std::u16string>{existing, u"/gone.qdt"}));
    EXPECT_EQ(Head()->exists, 1);
    EXPECT_EQ(Head()->time, 7u);
    EXPECT_FALSE(Head()->HasViewRect());

    Bytes v2;
    // Version 2 adds the rectangle but no flag. The corners 5, 6, 1, 2 are put in order on
    // reading, giving 1, 2, 5, 6.
    v2.raw("DRMRU002").i16(1).str(u"/a.qdt").i64(1).i32(0).f64(5).f64(6).f64(1).f64(2);
    Write("v2.mru", v2.b);
    ASSERT_EQ(MruList().Load(Path("v2.mru").c_str()), 1);
    EXPECT_EQ(Head()->viewRect[0], 1);
    EXPECT_EQ(Head()->viewRect[3], 6);

    Bytes untagged;  // read on after the first eight bytes as version 0
    untagged.raw("OLDLIST!").i16(1).str(u"/old.qdt").i64(1).i32(0);
    Write("v0.mru", untagged.b);
    EXPECT_EQ(MruList().Load(Path("v0.mru").c_str()), 1);
    EXPECT_EQ(Names(), std::vector<std::u16string>{u"/old.qdt"});

    // A written tag of 000 is refused too, although a file without the tag is read as version 0.
    for (const char* tag : {"DRMRU004", "DRMRU000"}) {
        Bytes newer;
        newer.raw(tag).i16(1).str(u"/a.qdt").i64(1).i32(0).f64(0).f64(0).f64(0).f64(0).raw("\1");
        Write("new.mru", newer.b);
        EXPECT_EQ(MruList().Load(Path("new.mru").c_str()), 0) << tag;
        // The entry of the load before is gone as well: a refused file leaves an empty list, not
        // the previous one.
        EXPECT_EQ(MruList().Count(), 0);
    }
}

// Counts and sizes are bounded by the bytes present; the entries before the
// damage stay and the damaged file is kept beside the new one.
TEST_F(MruListTest, DamagedFilesKeepTheEntriesBeforeTheDamage) {
    struct Case {
        const char* what;
        Bytes tail;
    };
    std::vector<Case> cases;
    cases.push_back({"preview larger than the file", Bytes().str(u"/b.qdt").i64(2).i32(400)});
    cases.push_back({"preview above the limit", Bytes().str(u"/b.qdt").i64(2).i32(600000)});
    cases.push_back({"negative preview size", Bytes().str(u"/b.qdt").i64(2).i32(-5)});
    // All 510 bytes of the name are present, so only the limit on the length can refuse it; the
    // next case has an allowed length but 2 of its 400 bytes.
    cases.push_back({"name of 255 units", Bytes().i16(255).raw(std::string(510, 'a'))});
    cases.push_back({"name longer than the file", Bytes().i16(200).raw("ab")});
    cases.push_back({"count beyond the entries", Bytes()});
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes file;
        // The count claims 30000 entries, but the file holds one whole entry and then the damage.
        file.raw("DRMRU003").i16(30000).str(u"/a.qdt").i64(1).i32(0).f64(0).f64(0).f64(0).f64(0).raw(std::string(1, '\0'));
        file.raw(c.tail.b);
        const std::string bytes = file.b;
        Write("Draft.mru", bytes);
        EXPECT_EQ(MruList().Load(ListPath().c_str()), 0);
        ASSERT_GE(MruList().Count(), 1);
        EXPECT_EQ(Names().front(), u"/a.qdt");
        // Either 1 or 2 is accepted, which leaves open whether the damaged entry itself stays in
        // the list.
        EXPECT_LE(MruList().Count(), 2);
        MruList().AddFile(u"/new.qdt", 0);
        ASSERT_EQ(MruList().Save(), 1);
        // Saving after the failed load first puts the damaged file aside with its bytes unchanged,
        // so nothing in it is lost to the new list.
        EXPECT_EQ(Read(dir / "Draft.mru.bad"), bytes);
        ASSERT_EQ(MruList().Load(ListPath().c_str()), 1);
        EXPECT_EQ(Names().front(), u"/new.qdt");
    }
    // The bytes FF FF are -1 as a signed 16-bit count.
    Write("Draft.mru", std::string("DRMRU003\xff\xff", 10));  // negative count
    EXPECT_EQ(MruList().Load(ListPath().c_str()), 0);
    EXPECT_EQ(MruList().Count(), 0);
}

// Each transfer of a save failing leaves the old list file whole; each
// transfer or preview buffer of a load failing makes the load say so.
TEST_F(MruListTest, FailedSavesKeepTheOldFileAndFailedLoadsSaySo) {
    MruList().Load(ListPath().c_str());
    MruList().AddFile(u"/a.qdt", 0);
    ASSERT_EQ(MruList().Save(), 1);
    const std::string old = Read(dir / "Draft.mru");
    const std::string picture(3000, 'p');
    for (const char16_t* name : {u"/b.qdt", u"/c.qdt"}) {
        MruList().AddFile(name, 0);
        MruList().SetImage(name, picture.data(), int32_t(picture.size()));
    }
    FeedFaults(
        IoFaultKind::kTransfer, [] { return MruList().Save() == 1; },
        [&](uint64_t n, bool ok, bool fired) {
            SCOPED_TRACE(n);
            // A save may report success only in a run in which no fault fired.
            EXPECT_EQ(ok, !fired);
            EXPECT_TRUE(TemporaryFilesBeside((dir / "Draft.mru").string()).empty());
            if (fired) {
                EXPECT_EQ(Read(dir / "Draft.mru"), old);
            } else {
                // A run without a fault has replaced the file, so the old bytes are put back for
                // any later comparison.
                Write("Draft.mru", old);
            }
        });
    // Saves once more without a fault, so that the loads below find all three entries and two
    // previews to read.
    MruList().Save();
    for (IoFaultKind kind : {IoFaultKind::kTransfer, IoFaultKind::kBuffer}) {
        FeedFaults(
            kind,
            [&] {
                // A fresh list for each run, so entries of an earlier load cannot make up for ones
                // this load missed.
                DrMruList list;
                return list.Load(ListPath().c_str()) && list.Count() == 3;
            },
            [&](uint64_t n, bool ok, bool fired) { EXPECT_EQ(ok, !fired) << n; });
    }
    // Keeps a fault that is still armed from striking in a later test.
    DisarmIoFault();
}

TEST_F(MruListTest, AnEmptiedListIsWrittenEmpty) {
    MruList().Load(ListPath().c_str());
    MruList().AddFile(u"/gone/a.qdt", 0);
    ASSERT_EQ(MruList().Save(), 1);
    ASSERT_EQ(MruList().Load(ListPath().c_str()), 1);
    EXPECT_EQ(MruList().RemoveMissing(), 1);
    ASSERT_EQ(MruList().Save(), 1);
    // An emptied list still rewrites its file, down to tag and count 0; otherwise the removed
    // entry would come back at the next load.
    EXPECT_EQ(Read(dir / "Draft.mru"), std::string("DRMRU003\0\0", 10));

    // Never loaded: an empty list writes nothing and succeeds, a full one fails.
    MruList().Reset();
    EXPECT_EQ(MruList().Save(), 1);
    MruList().AddFile(u"/a.qdt", 0);
    EXPECT_EQ(MruList().Save(), 0);
}

TEST_F(MruListTest, ViewRectanglesImagesAndExtensions) {
    MruList().AddFile(u"/a.qdt", 0);
    double r[4] = {9, 9, 9, 9};
    EXPECT_EQ(MruList().SetViewRect(u"/a.qdt", 1, 2, 3, 4), 1);
    // A rectangle without extent is refused and the earlier one stays, as the 3 read back below
    // shows.
    EXPECT_EQ(MruList().SetViewRect(u"/a.qdt", 0, 0, 0, 0), 0);
    EXPECT_EQ(MruList().GetViewRect(u"/a.qdt", r), 1);
    EXPECT_EQ(r[2], 3);
    EXPECT_EQ(MruList().SetViewRect(u"/none.qdt", 1, 2, 3, 4), 0);
    EXPECT_EQ(MruList().GetViewRect(u"/none.qdt", r), 0);
    // An unknown file zeroes the caller's array, so the values of the previous call do not linger.
    EXPECT_EQ(r[0] + r[1] + r[2] + r[3], 0);

    // A picture that does not shrink is not kept.
    const unsigned char noise[8] = {1, 200, 3, 77, 5, 9, 250, 13};
    EXPECT_EQ(MruList().SetImage(u"/a.qdt", noise, 8), 0);
    EXPECT_EQ(MruList().HasImage(u"/a.qdt"), 0);
    EXPECT_EQ(MruList().SetImage(u"/none.qdt", noise, 8), 0);

    EXPECT_EQ(MruList().EnableFileExt(u"qdt"), 1);
    EXPECT_EQ(MruList().EnableFileExt(u"DXF"), 1);
    EXPECT_EQ(MruList().EnableFileExt(u"ninechars"), 0);
    EXPECT_EQ(MruList().ShownExtensions(), u"qdt;DXF;");
    // The comparison ignores case, while the shown text keeps DXF as it was given.
    EXPECT_TRUE(MruList().IsExtensionShown(u"dxf"));
    EXPECT_FALSE(MruList().IsExtensionShown(u"dwg"));
    MruList().AddFile(u"/b.dwg", 0);
    // Returns how many entries went: dwg is not among the shown extensions, qdt is.
    EXPECT_EQ(MruList().RemoveUnsupported(), 1);
    EXPECT_EQ(Names(), std::vector<std::u16string>{u"/a.qdt"});
    // Null clears the extensions instead of adding one.
    EXPECT_EQ(MruList().EnableFileExt(nullptr), 1);
    EXPECT_EQ(MruList().ShownExtensions(), u"");
    // 150 times seven letters and a semicolon would make 1200 units, more than the bound allows.
    for (int i = 0; i < 150; ++i) MruList().EnableFileExt(u"abcdefg");
    EXPECT_LE(MruList().ShownExtensions().size(), 1022u);
}

}  // namespace
