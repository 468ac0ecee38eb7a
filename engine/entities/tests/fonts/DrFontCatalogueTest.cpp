// The font catalogue: loaded-font table, font files and installed TrueType
// fonts, name lookup with its fallbacks, and the replacement map file.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>
#include <thread>

#include "FontImageBuilder.h"
#include "entities/fonts/DrFontCatalogue.h"
#include "sys/tests/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// Widens byte by byte without decoding UTF-8, so names and paths passed here have to be ASCII.
std::u16string U16(const std::string& s) { return std::u16string(s.begin(), s.end()); }

// Binary mode keeps "\n", "\r\n" and high bytes exactly as given, which the map file test depends
// on when it compares whole files.
void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream f(path, std::ios::binary);
    f << bytes;
}

// An absent file and an empty one both give an empty string.
std::string ReadBytes(const fs::path& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// A complete font image with the single glyph "A". The name goes into the image header, so tests
// can tell it apart from the file name or the name a caller passes.
std::vector<uint8_t> SmallFont(const std::string& name) {
    TestFontImage image;
    image.name = name;
    image.glyphs = {LineGlyph(u'A', 500, 600)};
    return image.Build();
}

// Gives each test an empty catalogue on a temporary folder. Stroke fonts are read from "fonts",
// while TrueType fonts come from the installed list, which Install fills with files in "system". A
// test first puts files and entries in place and then calls a build, since the catalogue sees them
// only when it builds. The catalogue is one object for the process, so SetUp and TearDown both
// reset it.
class DrFontCatalogueTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = temp.path();
        fs::create_directories(dir / "fonts");
        fs::create_directories(dir / "system");
        DrFontCatalogue& cat = DrFontCatalogue::Get();
        cat.Init();
        cat.SetFontsFolder(U16((dir / "fonts").string()));
        // The list is copied at each call, so fonts installed after SetUp still reach the next
        // build.
        cat.SetInstalledFontSource([this] { return installed; });
    }
    void TearDown() override {
        // The source holds a pointer to this fixture, so it has to be dropped before the fixture
        // is destroyed.
        DrFontCatalogue::Get().SetInstalledFontSource(nullptr);
        DrFontCatalogue::Get().Init();
        fs::remove_all(dir);
    }
    // An installed font whose file exists in the system folder.
    void Install(const std::string& name, const std::string& file) {
        // The 64 bytes are filler and no real face; the recorded size matches the file.
        WriteBytes(dir / "system" / file, std::string(64, 'x'));
        installed.push_back({U16(name), (dir / "system" / file).string(), 64});
    }
    // Returns the names in list order, which is also the order of the ids.
    std::vector<std::u16string> Names() const {
        std::vector<std::u16string> out;
        for (DrAvaFont* e = GetFirstAvailableFont(); e; e = GetNextAvailableFont(e)) {
            out.push_back(e->m_fontName);
        }
        return out;
    }

    os::testing::TempFolder temp;
    fs::path dir;
    std::vector<InstalledFont> installed;
};

// Only whole style words at the end are removed, together with the spaces before them, and the
// match is case-sensitive. "Semibold" and the lower-case "bold" therefore stay, and a name that is
// nothing but "Bold" is not emptied.
TEST_F(DrFontCatalogueTest, NormalizeFontName) {
    const std::pair<const char16_t*, const char16_t*> cases[] = {
        {u"Arial Bold Italic", u"Arial"},
        {u"Arial  Extra Bold", u"Arial"},
        {u"Segoe UI Semibold", u"Segoe UI Semibold"},
        {u"Bold", u"Bold"},
        {u"Verdana bold", u"Verdana bold"},
        {u"Times New Roman Italic  ", u"Times New Roman"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(NormalizeFontName(in), out);
}

// Covers a full build and then the lookups on it. Two font files and five installed faces give the
// seven entries: "Cambria & Cambria Math" counts as two, while notes.txt, some.otf, the bare
// ".ttf" and the missing gone.ttf add none.
TEST_F(DrFontCatalogueTest, BuildListsFilesAndInstalledFonts) {
    const std::vector<uint8_t> txt = SmallFont("txtfont");
    WriteBytes(dir / "fonts" / "txt.drf", std::string(txt.begin(), txt.end()));
    WriteBytes(dir / "fonts" / "Broken.DRF", "short");
    WriteBytes(dir / "fonts" / "notes.txt", "not a font");
    Install("Times New Roman (TrueType)", "times.ttf");
    Install("Arial (TrueType)", "ARIAL.TTF");
    Install("Arial Bold (TrueType)", "arialbd.ttf");
    Install("Cambria & Cambria Math (TrueType)", "cambria.ttc");
    Install("Some OpenType", "some.otf");
    Install("Tiny", ".ttf");  // a file name of 4 characters
    installed.push_back({u"Gone (TrueType)", (dir / "system" / "gone.ttf").string(), 10});

    // Each installed face keeps its own name: "Arial Bold" is no "Arial".
    EXPECT_EQ(BuildFontCatalogue(), 7);
    EXPECT_EQ(Names(), (std::vector<std::u16string>{u"Broken", u"txtfont", u"Times New Roman", u"Arial",
                                                   u"Arial Bold", u"Cambria", u"Cambria Math"}));
    // Five bytes are too few for a header, so the entry is still listed but takes its name from
    // the file name without the extension.
    const DrAvaFont* broken = GetFirstAvailableFont();
    EXPECT_EQ(broken->m_fileName, u"Broken.DRF");
    EXPECT_EQ(broken->m_fileSize, 5);
    EXPECT_EQ(broken->m_kind, 0);
    EXPECT_EQ(broken->m_id, 1u);
    EXPECT_TRUE(DrAvaFont::IsValid(broken));
    // Both faces of the collection share one file, and ids run from 1 in list order, so the
    // seventh and last entry has id 7.
    const DrAvaFont* math = FindAvailableFont(u"cambria math", 1);
    ASSERT_NE(math, nullptr);
    EXPECT_EQ(math->m_fileName, u"cambria.ttc");
    EXPECT_EQ(math->m_id, 7u);
    EXPECT_EQ(FindAvailableFont(u"Arial Bold", 1)->m_fileName, u"arialbd.ttf");
    ASSERT_NE(DrFontCatalogue::Get().m_defaultReplacement, nullptr);
    EXPECT_EQ(DrFontCatalogue::Get().m_defaultReplacement->m_fontName, u"Arial");

    // Name lookup by extension and by kind.
    ASSERT_NE(FindAvailableFont(u"txt.shx", 0), nullptr);
    // The .shx and .shp extensions lead to the .drf file of the same base name. Folder and letter
    // case are ignored, and the extension outweighs the kind: the .SHP request finds a stroke font
    // even with kind 1.
    EXPECT_EQ(FindAvailableFont(u"txt.shx", 0)->m_fileName, u"txt.drf");
    EXPECT_EQ(FindAvailableFont(u"C:\\fonts\\TXT.SHP", 1)->m_fileName, u"txt.drf");
    ASSERT_NE(FindAvailableFont(u"ARIAL.TTF", 0), nullptr);
    // File names of installed fonts are stored in lower case, whereas Broken.DRF above kept its
    // case.
    EXPECT_EQ(FindAvailableFont(u"ARIAL.TTF", 0)->m_fileName, u"arial.ttf");
    // The kind asked for is numbered differently from m_kind in an entry: a request uses 1 for
    // TrueType and 2 for stroke fonts, while a stroke entry itself holds 0.
    EXPECT_EQ(FindAvailableFont(u"Arial", 2), nullptr);
    EXPECT_NE(FindAvailableFont(u"ARIAL", 1), nullptr);
    EXPECT_EQ(FindAvailableFont(u"TXTFONT", 2)->m_fileName, u"txt.drf");
    EXPECT_EQ(FindAvailableFont(u"txtfont", 1), nullptr);
    EXPECT_EQ(FindAvailableFont(u"times.fon", 0), nullptr);

    // Without Arial the first TrueType font added is the default.
    installed.erase(installed.begin() + 1, installed.begin() + 3);
    BuildFontCatalogue();
    EXPECT_EQ(DrFontCatalogue::Get().m_defaultReplacement->m_fontName, u"Times New Roman");
    EXPECT_EQ(GetFirstAvailableFont()->m_id, 1u);
}

// The source counts its calls in listed, which shows when the postponed build really runs: not at
// the request, once at the first use, and not again at the next one.
TEST_F(DrFontCatalogueTest, ABuildLeftToTheFirstUseListsTheFontsOnceThen) {
    Install("Arial (TrueType)", "arial.ttf");
    int listed = 0;
    DrFontCatalogue& cat = DrFontCatalogue::Get();
    cat.SetInstalledFontSource([&] {
        ++listed;
        return installed;
    });
    BuildFontCatalogueOnUse();
    EXPECT_EQ(listed, 0);
    // Each kind of first use: a lookup, the replacement of an unknown
    // TrueType name, a font added by name.
    const std::function<void()> uses[] = {
        [] { EXPECT_NE(FindAvailableFont(u"Arial", 1), nullptr); },
        [] {
            CWvFont font;
            // The result 1 means the default TrueType replacement was taken, and finding that
            // default needs the finished list.
            EXPECT_EQ(OpenFontByName(font, u"Unknown", true), 1);
        },
        [] {
            ASSERT_NE(AddWindowsFont(u"Cambria", u"cambria.ttc", 1), nullptr);
            EXPECT_EQ(FindAvailableFont(u"Arial", 1)->m_id, 1u);  // built before the add
        },
    };
    for (const auto& use : uses) {
        listed = 0;
        // Asking again while a list from the previous round exists makes a new build pending, so
        // each use is tested from the same state.
        BuildFontCatalogueOnUse();
        use();
        EXPECT_EQ(listed, 1);
        EXPECT_NE(GetFirstAvailableFont(), nullptr);
        EXPECT_EQ(listed, 1);
    }
    // Init cancels a build left pending.
    BuildFontCatalogueOnUse();
    cat.Init();
    listed = 0;
    // The empty result shows that Init dropped the old entries as well as the pending build.
    EXPECT_EQ(GetFirstAvailableFont(), nullptr);
    EXPECT_EQ(listed, 0);
}

TEST_F(DrFontCatalogueTest, AddWindowsFontFaces) {
    // The name is split at "&" and the trailing space is trimmed. Each face gets its own entry,
    // and the last one is returned.
    DrAvaFont* last = AddWindowsFont(u"Cambria & Cambria Math ", u"cambria.ttc", 100);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->m_fontName, u"Cambria Math");
    EXPECT_EQ(Names(), (std::vector<std::u16string>{u"Cambria", u"Cambria Math"}));
    ASSERT_NE(AddWindowsFont(u"Arial", u"arial.ttf", 1), nullptr);
    // Unlike a build, which lists "Arial Bold" on its own, adding it by name is refused once Arial
    // is present, and the Arial entry keeps its first file.
    EXPECT_EQ(AddWindowsFont(u"Arial Bold", u"arialbd.ttf", 1), nullptr);
    EXPECT_EQ(FindAvailableFont(u"Arial", 1)->m_fileName, u"arial.ttf");
}

TEST_F(DrFontCatalogueTest, LoadedFontTableKeepsTheFallback) {
    ASSERT_TRUE(LoadBuiltInFonts());
    DrFontCatalogue& cat = DrFontCatalogue::Get();
    EXPECT_EQ(cat.m_loadedCount, 3);
    EXPECT_EQ(GetLoadedFont(0)->m_name, u"simplex");
    // With three fonts loaded, index -1 gives slot 2, while 3 is past the end and gives null.
    EXPECT_EQ(GetLoadedFont(-1)->m_name, u"monotxt");
    EXPECT_EQ(GetLoadedFont(3), nullptr);
    EXPECT_EQ(FindLoadedFont(u"complex"), GetLoadedFont(1));
    // This lookup is case-sensitive; OpenFontByName, in contrast, accepts "COMPLEX" for the same
    // font.
    EXPECT_EQ(FindLoadedFont(u"Complex"), nullptr);

    // Twelve fonts in slots 3 to 14 join the three built-in ones and fill the table to its 15
    // slots.
    for (int i = 3; i < 15; ++i) {
        ASSERT_TRUE(LoadFontMemory(u"font" + U16(std::to_string(i)), SmallFont("x")));
    }
    EXPECT_EQ(cat.m_loadedCount, 15);
    // A 16th font replaces the oldest slot after the fallback, then the next.
    ASSERT_TRUE(LoadFontMemory(u"sixteenth", SmallFont("x")));
    EXPECT_EQ(cat.m_loadedCount, 15);
    EXPECT_EQ(GetLoadedFont(0)->m_name, u"simplex");
    EXPECT_EQ(GetLoadedFont(1)->m_name, u"sixteenth");
    ASSERT_TRUE(LoadFontMemory(u"seventeenth", SmallFont("x")));
    EXPECT_EQ(GetLoadedFont(2)->m_name, u"seventeenth");
    // A failed load into the full table changes nothing.
    EXPECT_FALSE(LoadFontMemory(u"bad", std::vector<uint8_t>(50, 0)));
    EXPECT_FALSE(LoadFontFile(u"bad", U16((dir / "absent.drf").string())));
    EXPECT_EQ(cat.m_loadedCount, 15);
    EXPECT_EQ(GetLoadedFont(3)->m_name, u"font3");
    EXPECT_NE(GetLoadedFont(3)->GetGlyph(u'A', false), nullptr);
    // The same name reuses its slot; an empty name keeps the header's.
    ASSERT_TRUE(LoadFontMemory(u"font7", SmallFont("again")));
    EXPECT_EQ(GetLoadedFont(7)->m_name, u"font7");
    EXPECT_EQ(cat.m_loadedCount, 15);

    cat.Init();
    const std::vector<uint8_t> named = SmallFont("headername");
    WriteBytes(dir / "h.drf", std::string(named.begin(), named.end()));
    ASSERT_TRUE(LoadFontFile(u"", U16((dir / "h.drf").string())));
    EXPECT_EQ(GetLoadedFont(0)->m_name, u"headername");
    // A font in the table is read whole, so its file is closed again, unlike a font opened by name
    // from a file.
    EXPECT_FALSE(GetLoadedFont(0)->IsFileOpen());
    EXPECT_FALSE(LoadFontResource(u"none", nullptr, 999, true));
    EXPECT_EQ(cat.m_loadedCount, 1);
}

TEST_F(DrFontCatalogueTest, BuiltInFontsLeftToTheFirstUse) {
    DrFontCatalogue& cat = DrFontCatalogue::Get();
    LoadBuiltInFontsOnUse();
    EXPECT_EQ(cat.m_loadedCount, 0);
    // Painting workers asking together all see one table of the three.
    std::vector<const CWvFont*> first(8), complex(8);
    std::vector<std::thread> workers;
    for (size_t i = 0; i < first.size(); ++i)
        workers.emplace_back([&, i] {
            first[i] = GetLoadedFont(0);
            complex[i] = FindLoadedFont(u"complex");
        });
    for (std::thread& t : workers) t.join();
    EXPECT_EQ(cat.m_loadedCount, 3);
    for (size_t i = 0; i < first.size(); ++i) {
        // Comparing addresses, not names, proves that the table was filled once and that no worker
        // got a font from an earlier filling.
        EXPECT_EQ(first[i], cat.m_loaded[0].get());
        EXPECT_EQ(complex[i], cat.m_loaded[1].get());
    }
    EXPECT_EQ(GetLoadedFont(0)->m_name, u"simplex");
    EXPECT_NE(GetLoadedFont(-1)->GetGlyph(u'A', false), nullptr);

    // A host's own font first still lands after the three; the fallback
    // of a name not loaded is slot 0.
    for (const bool own : {true, false}) {
        cat.Init();
        LoadBuiltInFontsOnUse();
        CWvFont font;
        if (own) {
            ASSERT_TRUE(LoadFontMemory(u"mine", SmallFont("x")));
            EXPECT_EQ(cat.m_loadedCount, 4);
            EXPECT_EQ(GetLoadedFont(3)->m_name, u"mine");
        } else {
            EXPECT_EQ(OpenFontByName(font, u"Nowhere", false), 2);
            EXPECT_EQ(font.m_name, u"simplex");
        }
        EXPECT_EQ(GetLoadedFont(0)->m_name, u"simplex");
        EXPECT_EQ(FindLoadedFont(u"monotxt"), GetLoadedFont(2));
    }
    // A table holding fonts is reloaded at once and keeps its own fonts.
    ASSERT_TRUE(LoadFontMemory(u"mine", SmallFont("x")));
    // The table now holds four fonts. With slot 1 renamed, the reload finds simplex and monotxt by
    // name and reuses their slots, but has to append complex as slot 4, which makes five.
    cat.m_loaded[1]->m_name = u"renamed";
    LoadBuiltInFontsOnUse();
    EXPECT_EQ(cat.m_loadedCount, 5);
    EXPECT_EQ(GetLoadedFont(4)->m_name, u"complex");
    EXPECT_EQ(GetLoadedFont(3)->m_name, u"mine");
}

// The result tells how the name was resolved: 0 for the font asked for, 1 for the default TrueType
// replacement and 2 for slot 0 of the loaded table.
TEST_F(DrFontCatalogueTest, OpenFontByNameFallbacks) {
    ASSERT_TRUE(LoadBuiltInFonts());
    const std::vector<uint8_t> txt = SmallFont("txtfont");
    WriteBytes(dir / "fonts" / "txt.drf", std::string(txt.begin(), txt.end()));
    BuildFontCatalogue();

    CWvFont font;
    EXPECT_EQ(OpenFontByName(font, u"COMPLEX", false), 0);
    EXPECT_EQ(font.m_name, u"complex");
    EXPECT_NE(font.GetGlyph(u'A', false), nullptr);

    EXPECT_EQ(OpenFontByName(font, u"txt.shx", false), 0);
    EXPECT_EQ(font.m_name, u"txtfont");
    EXPECT_TRUE(font.IsFileOpen());  // glyphs read on demand
    EXPECT_NE(font.GetGlyph(u'A', false), nullptr);

    // Nothing registered: both kinds end at slot 0.
    EXPECT_EQ(OpenFontByName(font, u"Nowhere", true), 2);
    EXPECT_EQ(OpenFontByName(font, u"Nowhere", false), 2);
    EXPECT_EQ(font.m_name, u"simplex");
    // Equal index sizes show that the font received slot 0's glyphs and not just its name.
    EXPECT_EQ(font.Index().size(), GetLoadedFont(0)->Index().size());

    // With a TrueType font registered, a TrueType request ends at the default.
    Install("Fake Sans (TrueType)", "fakesans.ttf");
    BuildFontCatalogue();
    EXPECT_EQ(OpenFontByName(font, u"Nowhere", true), 1);
    EXPECT_EQ(OpenFontByName(font, u"Nowhere", false), 2);
}

// Runs on the fonts installed on the machine, so DejaVu Sans has to be present along with at least
// one more DejaVu file.
TEST_F(DrFontCatalogueTest, OpenInstalledTrueTypeFont) {
    DrFontCatalogue::Get().SetInstalledFontSource(nullptr);  // fontconfig's list
    LoadBuiltInFonts();
    BuildFontCatalogue();
    const DrAvaFont* dejavu = FindAvailableFont(u"DejaVu Sans", 1);
    ASSERT_NE(dejavu, nullptr);
    EXPECT_EQ(dejavu->m_fileName, u"dejavusans.ttf");
    EXPECT_NE(DrFontCatalogue::Get().m_defaultReplacement, nullptr);
    CWvFont font;
    EXPECT_EQ(OpenFontByName(font, u"DejaVu Sans", true), 0);
    EXPECT_EQ(font.m_winFont, 1);
    const CWvGlyph* a = font.GetGlyph(u'A', false);
    ASSERT_NE(a, nullptr);
    EXPECT_GT(a->GetPointCount(), 3u);

    // Every installed DejaVu file has an entry, and each style name opens
    // its own file.
    size_t files = 0, entries = 0;
    for (const InstalledFont& f : DrFontCatalogue::Get().m_installed)
        files += fs::path(f.path).filename().string().rfind("DejaVu", 0) == 0;
    for (DrAvaFont* e = GetFirstAvailableFont(); e; e = GetNextAvailableFont(e))
        entries += e->m_kind == 1 && e->m_fileName.rfind(u"dejavu", 0) == 0;
    EXPECT_GT(files, 1u);
    EXPECT_EQ(entries, files);
    const std::pair<const char16_t*, const char*> styles[] = {
        {u"DejaVu Sans", "DejaVuSans.ttf"},
        {u"DejaVu Sans Oblique", "DejaVuSans-Oblique.ttf"},
        {u"DejaVu Sans Bold", "DejaVuSans-Bold.ttf"},
        {u"DejaVu Sans Bold Oblique", "DejaVuSans-BoldOblique.ttf"},
    };
    for (const auto& [name, file] : styles) {
        CWvFont styled;
        ASSERT_EQ(OpenFontByName(styled, name, true), 0) << file;
        // The path keeps the case of the file on disk, so it can be compared with the mixed-case
        // names above.
        const std::u16string path = styled.m_path;
        EXPECT_EQ(fs::path(std::string(path.begin(), path.end())).filename().string(), file);
    }
}

TEST_F(DrFontCatalogueTest, ReplacementMapLines) {
    const fs::path map = dir / "fonts.fmp";
    // In "Helv;Arial;x" the second separator is dropped, giving "Arialx". Lines without a name or
    // without a replacement are skipped, a "\r" before the line end is removed, and bytes such as
    // E9 are taken as Latin-1. The blank line ends the reading, so "After" is not listed.
    WriteBytes(map, "Helv;Arial;x\n;Skipped\nNoReplacement;\nTms Rmn;Times New Roman\r\n"
                    "Caf\xE9;Ab\xC4\n\nAfter;Ignored\n");
    ASSERT_TRUE(ReadReplacementMap(U16(map.string())));
    std::vector<std::pair<std::u16string, std::u16string>> entries;
    for (auto* o = DrFontCatalogue::Get().m_replacements.GetHead(); o; o = o->m_next) {
        const auto* r = static_cast<const DrRepFont*>(o);
        entries.push_back({r->m_fontName, r->m_replacement});
    }
    const std::vector<std::pair<std::u16string, std::u16string>> expected = {
        {u"Helv", u"Arialx"}, {u"Tms Rmn", u"Times New Roman"}, {u"Caf\u00E9", u"Ab\u00C4"}};
    EXPECT_EQ(entries, expected);

    // Takes no path and writes to the map read last. The file then holds only the accepted
    // entries, with plain "\n" line ends and one byte for each accented letter.
    ASSERT_TRUE(WriteReplacementMap());
    EXPECT_EQ(ReadBytes(map), "Helv;Arialx\nTms Rmn;Times New Roman\nCaf\xE9;Ab\xC4\n");

    // An empty list writes nothing and leaves the file as it was.
    ClearReplacementFonts();
    EXPECT_FALSE(WriteReplacementMap());
    EXPECT_EQ(ReadBytes(map), "Helv;Arialx\nTms Rmn;Times New Roman\nCaf\xE9;Ab\xC4\n");

    // A line longer than 249 bytes is read as several lines.
    WriteBytes(map, std::string(249, 'a') + "b;c\nx;y\n");
    ASSERT_TRUE(ReadReplacementMap(U16(map.string())));
    EXPECT_EQ(DrFontCatalogue::Get().m_replacements.GetCount(), 2);

    EXPECT_FALSE(ReadReplacementMap(U16((dir / "absent.fmp").string())));
    // The two entries from the previous map are gone: a failed read leaves the list empty, not as
    // it was.
    EXPECT_TRUE(DrFontCatalogue::Get().m_replacements.IsEmpty());
    EXPECT_FALSE(ReadReplacementMap(std::u16string(300, u'p')));
}

}  // namespace
