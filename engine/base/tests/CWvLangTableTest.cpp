/*
 * Checks CWvLangTable's lookups and the language files it saves and loads. FileBuilder lays out
 * sound and damaged files by hand, WriteBytes puts them on disk and LoadFile reads them; what
 * SaveFile writes is compared byte by byte or read back into a second table. Loading replaces only
 * the texts of keys a table already has, so a target is filled by FillDefaults before its texts
 * are checked. The failure tests look at the answer, at the remembered file name and at what is
 * left in the table or on disk.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/IoFile.h"
#include "base/CWvLangTable.h"
#include "support/testing/ByteMutations.h"

namespace {

using Bytes = std::vector<uint8_t>;

std::string TempPath(const std::string& name) { return ::testing::TempDir() + "lang_" + name; }
// Widens byte by byte, which is right for ASCII paths only.
std::u16string Wide(const std::string& path) { return std::u16string(path.begin(), path.end()); }

// A file that cannot be opened reads as empty, so comparing it with expected bytes fails instead
// of passing unnoticed.
Bytes ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Builds language file bytes by hand.
struct FileBuilder {
    // Every method but Header and End appends exactly what it is given, without checking limits,
    // so that files the reader must refuse can be built too.
    Bytes bytes;
    FileBuilder& Header(const char* tag) {
        // The header is always 8 units. "DRLNG01" has 7 characters and gets one zero unit,
        // "DRLNG123" fills all 8, and a longer tag would be cut.
        for (int i = 0; i < 8; ++i) Count(uint16_t(uint8_t(i < int(std::strlen(tag)) ? tag[i] : 0)));
        return *this;
    }
    // Appends one 16-bit unit, low byte first, whatever the machine's byte order. It serves for
    // characters as well as for counts.
    FileBuilder& Count(uint16_t n) {
        bytes.push_back(uint8_t(n));
        bytes.push_back(uint8_t(n >> 8));
        return *this;
    }
    // A text is its length in UTF-16 units followed by the units, with no terminator.
    FileBuilder& Text(const std::u16string& text) {
        Count(uint16_t(text.size()));
        for (char16_t c : text) Count(c);
        return *this;
    }
    FileBuilder& Entry(const std::u16string& key, const std::u16string& text) { return Text(key).Text(text); }
    // The marker stands where the next key's count would be. Its value, 31333, is far above the
    // longest key, so it cannot be mistaken for a count.
    FileBuilder& End() { return Count(CWvLangTable::kEndMarker); }
};

// A table with the keys the tests use, holding their default texts.
void FillDefaults(CWvLangTable& table) {
    table.Add(u"MI_OPEN", u"Open");
    table.Add(u"MI_SAVE", u"Save");
    table.Add(u"TT_ZOOM", u"Zoom");
}

TEST(CWvLangTable, LookupsAndSetters) {
    CWvLangTable table;
    FillDefaults(table);
    bool found = false;
    EXPECT_EQ(std::u16string(table.GetText(u"MI_SAVE", &found)), u"Save");
    EXPECT_TRUE(found);
    const char16_t* key = u"MI_UNKNOWN";
    // Compares pointers, not contents: a caller can show the result of a failed lookup without a
    // null check, but it lives only as long as the key passed in.
    EXPECT_EQ(table.GetText(key, &found), key);  // the very pointer it was given
    EXPECT_FALSE(found);
    EXPECT_EQ(table.Find(u"mi_save"), nullptr);  // exact, case-sensitive
    EXPECT_TRUE(table.SetText(u"MI_SAVE", u"Store"));
    EXPECT_EQ(std::u16string(table.GetText(u"MI_SAVE")), u"Store");
    EXPECT_FALSE(table.SetText(u"MI_NONE", u"x"));
    // An overlong name is cut to 31 units rather than refused.
    table.SetName(u"A name that is longer than thirty-one units");
    EXPECT_EQ(std::u16string(table.GetName()).size(), 31u);
    table.Clear();
    EXPECT_EQ(table.GetStrings().GetCount(), 0);
    // The shared table is one object, the same at every call.
    EXPECT_EQ(&LangTable(), &LangTable());
}

TEST(CWvLangTable, SmallFileByteForByte) {
    CWvLangTable table;
    table.SetName(u"En");
    table.Add(u"K", u"T\u00e9");
    const std::string path = TempPath("small");
    ASSERT_TRUE(table.SaveFile(Wide(path).c_str()));
    // The table has loaded no file, and its number is written as 01. The counts are in units, so
    // the accented letter counts as one and takes two bytes.
    const Bytes expected = {
        'D', 0, 'R', 0, 'L', 0, 'N', 0, 'G', 0, '0', 0, '1', 0, 0, 0,  // header, 16 bytes
        2, 0, 'E', 0, 'n', 0,                                        // name
        1, 0, 'K', 0,                                                // key
        2, 0, 'T', 0, 0xE9, 0,                                       // text
        0x65, 0x7A,                                                  // end marker 31333
    };
    EXPECT_EQ(ReadBytes(path), expected);
    EXPECT_EQ(std::u16string(table.GetFileName()), Wide(path));
}

TEST(CWvLangTable, WrittenFileReadsBack) {
    // Key and text have the greatest lengths allowed, so both limits are shown to be inclusive;
    // one unit more is refused in the tests below.
    const std::u16string longKey(CWvLangTable::kMaxKeyLength, u'K');
    const std::u16string longText(CWvLangTable::kMaxTextLength, u'\u05d0');
    CWvLangTable source;
    source.SetName(u"Deutsch");
    source.Add(u"MI_OPEN", u"\u00d6ffnen");
    // The last character lies outside the 16-bit range and takes two units, so the round trip also
    // covers a surrogate pair.
    source.Add(u"TT_ZOOM", u"Vergr\u00f6\u00dfern \U0001F50D");
    source.Add(longKey.c_str(), longText.c_str());
    source.Add(u"MI_SAVE", u"");  // an empty text keeps the reader's own
    const std::string path = TempPath("roundtrip");
    ASSERT_TRUE(source.SaveFile(Wide(path).c_str()));

    CWvLangTable target;
    FillDefaults(target);
    // The target needs this key beforehand, or the file's long text would be dropped.
    target.Add(longKey.c_str(), u"short");
    ASSERT_TRUE(target.LoadFile(Wide(path).c_str()));
    EXPECT_EQ(std::u16string(target.GetName()), u"Deutsch");
    EXPECT_EQ(target.GetNumber(), 1);
    EXPECT_EQ(std::u16string(target.GetText(u"MI_OPEN")), u"\u00d6ffnen");
    EXPECT_EQ(std::u16string(target.GetText(u"TT_ZOOM")), u"Vergr\u00f6\u00dfern \U0001F50D");
    EXPECT_EQ(std::u16string(target.GetText(longKey.c_str())), longText);
    EXPECT_EQ(std::u16string(target.GetText(u"MI_SAVE")), u"Save");
    // The three defaults and the long key.
    EXPECT_EQ(target.GetStrings().GetCount(), 4);  // keys of the file are never added
    EXPECT_EQ(std::u16string(target.GetFileName()), Wide(path));
}

TEST(CWvLangTable, LanguageNumberFromTheHeader) {
    const std::string path = TempPath("number");
    CWvLangTable table;
    FillDefaults(table);
    WriteBytes(path, FileBuilder().Header("DRLNG07").Text(u"X").End().bytes);
    ASSERT_TRUE(table.LoadFile(Wide(path).c_str()));
    EXPECT_EQ(table.GetNumber(), 7);

    // Three digits fill the header; there is no room for a terminating unit.
    WriteBytes(path, FileBuilder().Header("DRLNG123").Text(u"X").End().bytes);
    ASSERT_TRUE(table.LoadFile(Wide(path).c_str()));
    EXPECT_EQ(table.GetNumber(), 123);
    ASSERT_TRUE(table.SaveFile(Wide(path).c_str()));
    const Bytes saved = ReadBytes(path);
    ASSERT_GE(saved.size(), 18u);
    // 16 bytes of header and the 2 of the name's count, 1. The count follows the third digit
    // directly, which shows that no terminator was slipped in.
    EXPECT_EQ(Bytes(saved.begin(), saved.begin() + 18),
              (Bytes{'D', 0, 'R', 0, 'L', 0, 'N', 0, 'G', 0, '1', 0, '2', 0, '3', 0, 1, 0}));
    // A fresh table proves that the number comes from the saved file and not from the earlier
    // load.
    CWvLangTable again;
    ASSERT_TRUE(again.LoadFile(Wide(path).c_str()));
    EXPECT_EQ(again.GetNumber(), 123);
}

TEST(CWvLangTable, DamagedFilesAreRefused) {
    // One unit over the longest key; likewise, the text of 251 units below is one over the longest
    // text.
    const std::u16string key41(41, u'K');
    struct Case {
        const char* what;
        Bytes bytes;
        bool firstEntryApplied;  // the entry before the fault has taken effect
    } cases[] = {
        {"wrong tag", FileBuilder().Header("DRLNX01").Text(u"X").Entry(u"MI_OPEN", u"A").End().bytes, false},
        {"short header", Bytes{'D', 0, 'R', 0, 'L', 0}, false},
        {"empty file", Bytes{}, false},
        {"name count 0", FileBuilder().Header("DRLNG01").Count(0).Entry(u"MI_OPEN", u"A").End().bytes, false},
        {"name count 100", FileBuilder().Header("DRLNG01").Text(std::u16string(100, u'n')).End().bytes, false},
        {"key count 41",
         FileBuilder().Header("DRLNG01").Text(u"X").Entry(u"MI_OPEN", u"A").Entry(key41, u"B").End().bytes, true},
        {"text count 251",
         FileBuilder().Header("DRLNG01").Text(u"X").Entry(u"MI_OPEN", u"A")
             .Entry(u"MI_SAVE", std::u16string(251, u't')).End().bytes, true},
        {"no end marker", FileBuilder().Header("DRLNG01").Text(u"X").Entry(u"MI_OPEN", u"A").bytes, true},
        {"cut inside a key",
         FileBuilder().Header("DRLNG01").Text(u"X").Entry(u"MI_OPEN", u"A").Count(7).Count(u'M').bytes, true},
        {"cut inside a text",
         FileBuilder().Header("DRLNG01").Text(u"X").Entry(u"MI_OPEN", u"A").Text(u"MI_SAVE").Count(5).bytes, true},
        {"cut inside the name", FileBuilder().Header("DRLNG01").Count(5).Count(u'a').bytes, false},
    };
    const std::string path = TempPath("damaged");
    for (const Case& c : cases) {
        WriteBytes(path, c.bytes);
        // A new table for each case, so an entry applied by one damaged file cannot show up in the
        // next.
        CWvLangTable table;
        FillDefaults(table);
        EXPECT_FALSE(table.LoadFile(Wide(path).c_str())) << c.what;
        // The file name is taken over only by a load that succeeds.
        EXPECT_EQ(std::u16string(table.GetFileName()), u"") << c.what;
        // Entries take effect as they are read and are not undone when a later one fails. After a
        // failed load the table may hold a mix of old and new texts.
        EXPECT_EQ(std::u16string(table.GetText(u"MI_OPEN")), c.firstEntryApplied ? u"A" : u"Open") << c.what;
        // No case holds a complete, acceptable entry for this key, so its default must survive.
        EXPECT_EQ(std::u16string(table.GetText(u"MI_SAVE")), u"Save") << c.what;
    }
    CWvLangTable table;
    EXPECT_FALSE(table.LoadFile(u"/nonexistent/lang.lng"));
}

TEST(CWvLangTable, WriterRefusesWhatTheReaderWouldReject) {
    struct Case {
        const char* what;
        std::u16string name;
        std::u16string key;
        std::u16string text;
    } cases[] = {
        {"empty name", u"", u"MI_OPEN", u"Open"},
        {"key of 41 units", u"En", std::u16string(41, u'K'), u"Open"},
        {"text of 251 units", u"En", u"MI_OPEN", std::u16string(251, u't')},
    };
    const std::string path = TempPath("refused");
    // Known content that shows whether a refused save touched the file.
    const Bytes before = {'k', 'e', 'e', 'p'};
    for (const Case& c : cases) {
        WriteBytes(path, before);
        CWvLangTable table;
        table.SetName(c.name.c_str());
        // A sound entry ahead of the bad one: a writer that checked entries only while writing
        // would already have changed the file when it met the fault.
        table.Add(u"MI_SAVE", u"Save");
        table.Add(c.key.c_str(), c.text.c_str());
        EXPECT_FALSE(table.SaveFile(Wide(path).c_str())) << c.what;
        EXPECT_EQ(ReadBytes(path), before) << c.what;  // nothing was written
        EXPECT_EQ(std::u16string(table.GetFileName()), u"") << c.what;
    }
}

TEST(CWvLangTable, FailedWriteIsReported) {
    // On Linux /dev/full can be opened, but every write to it fails as on a full disk. Elsewhere
    // the test is skipped.
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    CWvLangTable table;
    table.SetName(u"En");
    for (int i = 0; i < 2000; ++i) table.Add(u"KEY", std::u16string(200, u'x').c_str());
    EXPECT_FALSE(table.SaveFile(u"/dev/full"));
    EXPECT_EQ(std::u16string(table.GetFileName()), u"");
    // Here the failure comes from the missing folder, not from the write.
    CWvLangTable missingFolder;
    missingFolder.SetName(u"En");
    EXPECT_FALSE(missingFolder.SaveFile(u"/nonexistent/dir/lang.lng"));
}

// Each transfer of a save and of a load failing: a failed save answers false
// and leaves the old file whole, a failed load answers false and names no
// file; the runs that meet no fault save and load the table.
TEST(CWvLangTable, FailedSavesKeepTheOldFileAndFailedLoadsSaySo) {
    const std::string path = TempPath("faults");
    const Bytes old = FileBuilder().Header("DRLNG01").Text(u"Old").End().bytes;
    CWvLangTable source;
    source.SetName(u"Deutsch");
    // Forty different keys, KEYA to KEYh.
    for (int i = 0; i < 40; ++i) source.Add((u"KEY" + std::u16string(1, char16_t(u'A' + i))).c_str(), u"Text");
    FeedFaults(
        IoFaultKind::kTransfer,
        [&] {
            // Put back before every run, because a run that meets no fault replaces the file.
            WriteBytes(path, old);
            return source.SaveFile(Wide(path).c_str());
        },
        [&](uint64_t n, bool ok, bool fired) {
            EXPECT_EQ(ok, !fired) << n;
            // Whether the save worked or failed, its temporary file must be gone.
            EXPECT_TRUE(TemporaryFilesBeside(path).empty()) << n;
            if (fired) {
                EXPECT_EQ(ReadBytes(path), old) << n;
            }
        });
    // The loads below need a sound file, whatever the last faulted run left behind.
    ASSERT_TRUE(source.SaveFile(Wide(path).c_str()));
    FeedFaults(
        IoFaultKind::kTransfer,
        [&] {
            // A new target each time, so a name read by an earlier run cannot hide a failed load.
            CWvLangTable target;
            FillDefaults(target);
            const bool ok = target.LoadFile(Wide(path).c_str());
            // The remembered file name must agree with the answer, in failed runs as well as good
            // ones.
            EXPECT_EQ(std::u16string(target.GetFileName()), ok ? Wide(path) : u"");
            // Also asks for the right name, so a load that answers true without having read the
            // name counts as failed.
            return ok && std::u16string(target.GetName()) == u"Deutsch";
        },
        [&](uint64_t n, bool ok, bool fired) { EXPECT_EQ(ok, !fired) << n; });
    // Leaves no fault armed for tests that run later in the same process.
    DisarmIoFault();
}

}  // namespace
