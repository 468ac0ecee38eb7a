// Stroke fonts and font objects: the KTFONT reader from memory and file,
// damaged images, glyph lookup, fixed advance, copies and TrueType glyphs.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "FontImageBuilder.h"
#include "entities/fonts/CWvFont.h"
#include "entities/fonts/FontResources.h"
#include "sys/tests/temp_folder.h"

namespace {

std::u16string U16(const std::string& s) { return std::u16string(s.begin(), s.end()); }

std::string TempPath(const std::string& name) {
    static const os::testing::TempFolder folder;
    return (folder / ("fonts_test_" + name)).string();
}

void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

TestFontImage ThreeGlyphFont() {
    TestFontImage font;
    font.glyphs = {LineGlyph(u'A', 600, 700), LineGlyph(u'C', 500, 650), LineGlyph(u'E', 400, 500)};
    return font;
}

TEST(CWvFontTest, BuiltInFontsLoadWithExactGlyphs) {
    const char16_t* names[] = {u"simplex", u"complex", u"monotxt"};
    for (int id = 101; id <= 103; ++id) {
        CWvFont font;
        ASSERT_TRUE(font.LoadFromMemory(GetFontResource(id))) << id;
        EXPECT_EQ(font.m_name, names[id - 101]);
        EXPECT_EQ(font.m_path, u"<embedded>");
        EXPECT_EQ(font.m_glyphCount, 95u + 59u);  // ASCII, signs and Latin-1 letters
        EXPECT_EQ(font.m_units, 10000.0);
        EXPECT_EQ(font.m_version, 2);
        EXPECT_EQ(font.m_pointFlags, 0);
        EXPECT_EQ(font.m_tag, 3241);
    }
    EXPECT_TRUE(GetFontResource(104).empty());

    // Simplex "1": one stroke of four points, Hershey cap height 21 = 1.0.
    CWvFont simplex;
    ASSERT_TRUE(simplex.LoadFromMemory(GetFontResource(101)));
    const CWvGlyph* one = simplex.GetGlyph(u'1', false);
    ASSERT_NE(one, nullptr);
    ASSERT_EQ(one->m_contourCount, 1u);
    const std::vector<CGePoint> expected = {
        {0.2857, 0.8095}, {0.381, 0.8571}, {0.5238, 1.0}, {0.5238, 0.0}};
    ASSERT_EQ(one->m_points.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_DOUBLE_EQ(one->m_points[i].x, expected[i].x);
        EXPECT_DOUBLE_EQ(one->m_points[i].y, expected[i].y);
    }
    EXPECT_DOUBLE_EQ(one->m_inkWidth, 0.5238);
    EXPECT_DOUBLE_EQ(one->m_advance, 0.9524);
    const CWvGlyph* space = simplex.GetGlyph(u' ', false);
    ASSERT_NE(space, nullptr);
    EXPECT_EQ(space->m_contourCount, 0u);
    EXPECT_GT(space->m_advance, 0.0);

    // monotxt: every glyph has one advance with its ink centred in it.
    CWvFont mono;
    ASSERT_TRUE(mono.LoadFromMemory(GetFontResource(103)));
    for (char16_t c : std::u16string(u"iWm.")) {
        const CWvGlyph* g = mono.GetGlyph(c, false);
        ASSERT_NE(g, nullptr);
        EXPECT_DOUBLE_EQ(g->m_advance, 0.9524);
        double xmin = 9, xmax = -9;
        for (const CGePoint& p : g->m_points) {
            xmin = std::min(xmin, p.x);
            xmax = std::max(xmax, p.x);
        }
        EXPECT_NEAR(xmin, g->m_advance - xmax, 0.0002) << char(c);
    }
}

TEST(CWvFontTest, BuiltInFontsHaveTheSignsAndLatin1Letters) {
    // The degree, plus-minus and diameter signs of %%d, %%p and %%c, and
    // the accented letters: each a glyph of its own in every built-in font.
    const std::u16string codes = u"\u00B0\u00B1\u2205\u00C4\u00D6\u00DC\u00E4\u00F6\u00FC\u00DF\u00E9\u00C7\u00D8\u00E5\u00F1";
    for (int id = 101; id <= 103; ++id) {
        CWvFont font;
        ASSERT_TRUE(font.LoadFromMemory(GetFontResource(id)));
        for (char16_t c : codes) {
            const CWvGlyph* g = font.GetGlyph(c, false);
            ASSERT_NE(g, nullptr) << id << " " << int(c);
            EXPECT_GT(g->m_contourCount, 0u);
            EXPECT_GT(g->m_advance, 0.0);
        }
    }
    CWvFont simplex;
    ASSERT_TRUE(simplex.LoadFromMemory(GetFontResource(101)));
    // The degree sign: one ring in the upper part of the text height.
    const CWvGlyph* degree = simplex.GetGlyph(0x00B0, false);
    ASSERT_EQ(degree->m_contourCount, 1u);
    for (const CGePoint& p : degree->m_points) EXPECT_GT(p.y, 0.6);
    // Letters with dots: the base letter's strokes and two dots above it.
    const struct { char16_t letter, base; } dotted[] = {{0x00C4, u'A'}, {0x00F6, u'o'}, {0x00FC, u'u'}};
    for (const auto& d : dotted) {
        const CWvGlyph* g = simplex.GetGlyph(d.letter, false);
        const CWvGlyph* base = simplex.GetGlyph(d.base, false);
        EXPECT_EQ(g->m_contourCount, base->m_contourCount + 2);
        EXPECT_DOUBLE_EQ(g->m_advance, base->m_advance);
        double top = 0.0, baseTop = 0.0;
        for (const CGePoint& p : g->m_points) top = std::max(top, p.y);
        for (const CGePoint& p : base->m_points) baseTop = std::max(baseTop, p.y);
        EXPECT_GT(top, baseTop + 0.05) << int(d.letter);
    }
}

TEST(CWvFontTest, VersionDigitsAcceptedAndRefused) {
    const struct {
        const char* version;
        bool ok;
    } cases[] = {{"00", true}, {"01", true}, {"02", true}, {"03", false}, {"1x", false},
                 {"  ", false}, {"99", false}};
    for (const auto& c : cases) {
        TestFontImage image = ThreeGlyphFont();
        image.version = c.version;
        if (!c.ok) image.version = "02";
        std::vector<uint8_t> bytes = image.Build();
        bytes[6] = static_cast<uint8_t>(c.version[0]);
        bytes[7] = static_cast<uint8_t>(c.version[1]);
        CWvFont font;
        EXPECT_EQ(font.LoadFromMemory(bytes.data(), bytes.size()), c.ok) << c.version;
        EXPECT_EQ(font.Index().empty(), !c.ok);
    }
    std::vector<uint8_t> bad = ThreeGlyphFont().Build();
    bad[0] = 'X';
    CWvFont font;
    EXPECT_FALSE(font.LoadFromMemory(bad.data(), bad.size()));
}

TEST(CWvFontTest, RecordVersionsWidthsAndNames) {
    TestFontImage v1 = ThreeGlyphFont();
    v1.version = "01";
    std::vector<uint8_t> bytes = v1.Build();
    CWvFont font;
    ASSERT_TRUE(font.LoadFromMemory(bytes.data(), bytes.size()));
    const CWvGlyph* a = font.GetGlyph(u'A', false);
    ASSERT_NE(a, nullptr);
    EXPECT_DOUBLE_EQ(a->m_inkWidth, 0.6);
    EXPECT_DOUBLE_EQ(a->m_advance, 0.6);

    TestFontImage v2 = ThreeGlyphFont();
    v2.glyphs[1].name = "EMPTY SET";
    bytes = v2.Build();
    ASSERT_TRUE(font.LoadFromMemory(bytes.data(), bytes.size()));
    EXPECT_TRUE(font.GetGlyph(u'A', false)->m_name.empty());
    EXPECT_EQ(font.GetGlyph(u'C', false)->m_name, u"EMPTY SET");
    EXPECT_DOUBLE_EQ(font.GetGlyph(u'A', false)->m_advance, 0.7);
    EXPECT_EQ(font.m_name, u"testfont");
}

TEST(CWvFontTest, LookupMissingCodesAndPlaceholder) {
    TestFontImage image;
    // 180 entries spread over several search blocks: even codes 100..458.
    for (uint16_t i = 0; i < 180; ++i) image.glyphs.push_back(LineGlyph(100 + 2 * i, 10 * (i + 1), 900));
    const std::vector<uint8_t> bytes = image.Build();
    CWvFont font;
    ASSERT_TRUE(font.LoadFromMemory(bytes.data(), bytes.size()));
    for (uint16_t i = 0; i < 180; ++i) {
        const CWvGlyph* g = font.GetGlyph(100 + 2 * i, false);
        ASSERT_NE(g, nullptr) << i;
        EXPECT_DOUBLE_EQ(g->m_inkWidth, 0.01 * (i + 1));
    }
    for (uint16_t missing : {uint16_t{50}, uint16_t{101}, uint16_t{301}, uint16_t{459}, uint16_t{60000}}) {
        EXPECT_EQ(font.GetGlyph(missing, false), nullptr) << missing;
        const CWvGlyph* box = font.GetGlyph(missing, true);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->GetPointCount(), 5u);
        EXPECT_DOUBLE_EQ(box->m_advance, 0.9);
        EXPECT_DOUBLE_EQ(box->m_inkWidth, 0.8);
    }

    CWvGlyph inner;
    inner.SetMissingBox(true);
    ASSERT_EQ(inner.GetPointCount(), 10u);
    EXPECT_DOUBLE_EQ(inner.m_points[4].x, 0.1);
    EXPECT_DOUBLE_EQ(inner.m_points[9].x, 0.05);
    EXPECT_EQ(inner.m_contourSizes, std::vector<uint32_t>{10});

    CWvFont fresh;
    EXPECT_EQ(fresh.GetGlyph(u'A', true)->m_contourCount, 0u);
}

TEST(CWvFontTest, FixedAdvanceCentresGlyphs) {
    TestFontImage image;
    TestGlyph g = LineGlyph(u'A', 0, 900);
    g.contours = {{{100, 0}, {300, 1000}}};  // ink from 0.1 to 0.3
    image.glyphs = {g};
    const std::vector<uint8_t> bytes = image.Build();
    CWvFont font;
    ASSERT_TRUE(font.LoadFromMemory(bytes.data(), bytes.size()));

    font.m_fixedAdvance = 0.5;
    const CWvGlyph* a = font.GetGlyph(u'A', false);
    EXPECT_DOUBLE_EQ(a->m_advance, 0.5);
    EXPECT_NEAR(a->m_points[0].x, 0.15, 1e-12);
    EXPECT_NEAR(a->m_points[1].x, 0.35, 1e-12);
    EXPECT_NEAR(a->m_inkWidth, 0.35, 1e-12);
    a = font.GetGlyph(u'A', false);  // applied again: unchanged
    EXPECT_NEAR(a->m_points[0].x, 0.15, 1e-12);

    font.m_fixedAdvance = 0.05;  // below the range: advance kept, still centred
    ASSERT_TRUE(font.LoadFromMemory(bytes.data(), bytes.size()));
    a = font.GetGlyph(u'A', false);
    EXPECT_DOUBLE_EQ(a->m_advance, 0.9);
    EXPECT_NEAR(a->m_points[0].x, 0.35, 1e-12);
}

TEST(CWvFontTest, DamagedImagesAreRefused) {
    TestFontImage image = ThreeGlyphFont();
    image.glyphs[2].contours.push_back({{1, 2}, {3, 4}, {5, 6}});
    const std::vector<uint8_t> good = image.Build();
    CWvFont font;
    ASSERT_TRUE(font.LoadFromMemory(good.data(), good.size()));
    // Every shorter image runs out inside the header, index or a record.
    for (size_t n = 0; n < good.size(); ++n) {
        std::vector<uint8_t> cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n));
        EXPECT_FALSE(font.LoadFromMemory(cut.data(), cut.size())) << n;
        EXPECT_TRUE(font.Index().empty());
    }
    // A glyph offset far past the end.
    std::vector<uint8_t> bad = good;
    bad[100 + 6 + 2 + 3] = 0x7F;
    EXPECT_FALSE(font.LoadFromMemory(bad.data(), bad.size()));
    // A data offset far past the end.
    bad = good;
    bad[64 + 3] = 0xFF;
    EXPECT_FALSE(font.LoadFromMemory(bad.data(), bad.size()));
    // A glyph count larger than the index.
    bad = good;
    bad[56] = 200;
    EXPECT_FALSE(font.LoadFromMemory(bad.data(), bad.size()));
    // Units of 0.
    bad = good;
    bad[58] = bad[59] = 0;
    EXPECT_FALSE(font.LoadFromMemory(bad.data(), bad.size()));
    EXPECT_FALSE(font.LoadFromMemory(nullptr, 0));
}

TEST(CWvFontTest, FileLoadingAtOnceAndOnDemand) {
    TestFontImage image = ThreeGlyphFont();
    image.name = "filefont";
    const std::vector<uint8_t> bytes = image.Build();
    const std::string path = TempPath("file.drf");
    WriteFile(path, bytes);

    CWvFont font;
    ASSERT_TRUE(font.LoadFromFile(U16(path), true));
    EXPECT_FALSE(font.IsFileOpen());
    EXPECT_EQ(font.m_path, U16(path));
    EXPECT_EQ(font.m_name, u"filefont");
    EXPECT_NE(font.Index()[1].glyph, nullptr);

    ASSERT_TRUE(font.LoadFromFile(U16(path), false));
    EXPECT_TRUE(font.IsFileOpen());
    EXPECT_EQ(font.Index()[1].glyph, nullptr);
    // A copy of a font never drawn holds boxes with inner boxes.
    CWvFont copy;
    EXPECT_TRUE(copy.CopyFrom(font));
    EXPECT_EQ(copy.GetGlyph(u'C', false)->GetPointCount(), 10u);
    EXPECT_EQ(copy.m_name, u"filefont");
    // On demand: read at first use.
    const CWvGlyph* c = font.GetGlyph(u'C', false);
    ASSERT_NE(c, nullptr);
    EXPECT_DOUBLE_EQ(c->m_inkWidth, 0.5);
    EXPECT_NE(font.Index()[1].glyph, nullptr);
    EXPECT_TRUE(copy.CopyFrom(font));
    EXPECT_EQ(copy.GetGlyph(u'C', false)->GetPointCount(), 2u);
    font.Clear();
    EXPECT_FALSE(font.IsFileOpen());

    std::u16string name;
    EXPECT_TRUE(ReadFontFileName(U16(path), name));
    EXPECT_EQ(name, u"filefont");

    // Short files: header, index, glyph records.
    for (size_t n : {size_t{0}, size_t{99}, size_t{100}, size_t{105}, bytes.size() - 1}) {
        WriteFile(path, std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n)));
        EXPECT_FALSE(font.LoadFromFile(U16(path), true)) << n;
        EXPECT_TRUE(font.Index().empty());
        EXPECT_FALSE(font.IsFileOpen());
    }
    // The name is read from any file of 100 bytes or more, magic or not.
    std::vector<uint8_t> plain(120, 'z');
    std::memcpy(plain.data() + 8, "notafont", 9);
    WriteFile(path, plain);
    EXPECT_TRUE(ReadFontFileName(U16(path), name));
    EXPECT_EQ(name, u"notafont");
    WriteFile(path, std::vector<uint8_t>(99, 'z'));
    EXPECT_FALSE(ReadFontFileName(U16(path), name));
    EXPECT_FALSE(font.LoadFromFile(U16(TempPath("absent.drf")), true));
    std::remove(path.c_str());
}

TEST(CWvFontTest, LargestGlyphRecordFromFile) {
    // 255 contours of 255 points with flags: the largest record the format
    // can describe is read whole.
    TestFontImage image;
    image.pointFlags = true;
    TestGlyph g;
    g.code = u'X';
    g.ink = 255;
    g.advance = 300;
    for (int c = 0; c < 255; ++c) {
        std::vector<std::pair<int16_t, int16_t>> contour;
        for (int p = 0; p < 255; ++p) contour.push_back({static_cast<int16_t>(p), static_cast<int16_t>(c)});
        g.contours.push_back(contour);
    }
    image.glyphs = {g};
    const std::string path = TempPath("big.drf");
    WriteFile(path, image.Build());
    CWvFont font;
    ASSERT_TRUE(font.LoadFromFile(U16(path), false));
    const CWvGlyph* x = font.GetGlyph(u'X', false);
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(x->GetPointCount(), 255u * 255u);
    EXPECT_DOUBLE_EQ(x->m_points.back().x, 0.254);
    EXPECT_DOUBLE_EQ(x->m_points.back().y, 0.254);
    EXPECT_EQ(x->m_flags.size(), 255u * 255u);
    std::remove(path.c_str());
}

// TrueType glyphs from the bundled DejaVu Sans.
TEST(CWvFontTest, TrueTypeGlyphsFromDejaVuSans) {
    CWvFont font;
    ASSERT_TRUE(font.LoadWinFont(u"DejaVu Sans", nullptr));
    EXPECT_EQ(font.m_winFont, 1);
    EXPECT_EQ(font.m_outline, 1);
    EXPECT_EQ(font.m_name, u"DejaVu Sans");

    const CWvGlyph* i = font.GetGlyph(u'I', false);
    ASSERT_NE(i, nullptr);
    double top = 0;
    for (const CGePoint& p : i->m_points) top = std::max(top, p.y);
    EXPECT_DOUBLE_EQ(top, 1.0);  // the cap height is one text height
    EXPECT_EQ(i->m_contourCount, 1u);

    // "o": two closed contours of quadratic splines (control flags 0).
    const CWvGlyph* o = font.GetGlyph(u'o', false);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->m_contourCount, 2u);
    ASSERT_TRUE(o->HasFlags());
    EXPECT_NE(std::count(o->m_flags.begin(), o->m_flags.end(), 0), 0);
    EXPECT_EQ(o->m_flags[0], 1);
    size_t first = 0;
    for (uint32_t c = 0; c < o->m_contourCount; ++c) {
        const uint32_t n = o->m_contourSizes[c];
        EXPECT_EQ(o->m_points[first].x, o->m_points[first + n - 1].x);
        EXPECT_EQ(o->m_points[first].y, o->m_points[first + n - 1].y);
        EXPECT_EQ(o->m_flags[first + n - 1], 1);
        first += n;
    }
    EXPECT_EQ(first, o->GetPointCount());
    // DejaVu Sans "o": x height about 0.75 of the cap height, advance about 0.84.
    double oTop = 0;
    for (const CGePoint& p : o->m_points) oTop = std::max(oTop, p.y);
    EXPECT_NEAR(oTop, 0.762, 0.02);
    EXPECT_NEAR(o->m_advance, 0.838, 0.02);
    EXPECT_EQ(font.GetGlyph(u'o', false), o);  // cached

    // A character the face lacks: the box with the inner box.
    const CWvGlyph* missing = font.GetGlyph(0xE000, true);
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->GetPointCount(), 10u);
    EXPECT_EQ(font.GetGlyph(0xE000, false), nullptr);

    // The diameter sign is read from U+2205, or from U+00D8 when absent.
    const CWvGlyph* diameter = font.GetGlyph(0x2205, false);
    ASSERT_NE(diameter, nullptr);
    EXPECT_EQ(font.GetGlyph(0x2205, false), diameter);

    // DejaVu Serif lacks U+2205: its glyph is the outline of U+00D8.
    CWvFont serif;
    ASSERT_TRUE(serif.LoadWinFont(u"DejaVu Serif", nullptr));
    const CWvGlyph* slashedO = serif.GetGlyph(0x00D8, false);
    const CWvGlyph* serifDiameter = serif.GetGlyph(0x2205, false);
    ASSERT_NE(serifDiameter, nullptr);
    EXPECT_NE(serifDiameter, slashedO);
    ASSERT_EQ(serifDiameter->GetPointCount(), slashedO->GetPointCount());
    for (size_t k = 0; k < slashedO->m_points.size(); ++k) {
        EXPECT_EQ(serifDiameter->m_points[k].x, slashedO->m_points[k].x);
        EXPECT_EQ(serifDiameter->m_points[k].y, slashedO->m_points[k].y);
    }
    EXPECT_EQ(serif.GetGlyph(0x2205, false), serifDiameter);

    // A copy of a TrueType font has no cache: every glyph is the fallback.
    CWvFont copy;
    EXPECT_FALSE(copy.CopyFrom(font));
    EXPECT_EQ(copy.GetGlyph(u'o', false), nullptr);

    CWvFont bold;
    bold.m_bold = 1;
    ASSERT_TRUE(bold.LoadWinFont(u"DejaVu Sans", nullptr));
    EXPECT_GT(bold.GetGlyph(u'I', false)->m_inkWidth - bold.GetGlyph(u'I', false)->m_points[0].x,
              i->m_inkWidth - i->m_points[0].x);
}

TEST(CWvFontTest, MutatedImagesNeverCrash) {
    // Bytes of a built-in image changed at random: each load either succeeds
    // or is refused; the sanitizers catch any read past the image.
    const std::span<const uint8_t> original = GetFontResource(102);
    uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return seed >> 8;
    };
    CWvFont font;
    for (int round = 0; round < 300; ++round) {
        std::vector<uint8_t> bytes(original.begin(), original.end());
        const int changes = 1 + next() % 8;
        for (int k = 0; k < changes; ++k) {
            // Mostly the header and index, where offsets and counts live.
            const size_t at = next() % 2 ? next() % 700 : next() % bytes.size();
            bytes[at] = static_cast<uint8_t>(next());
        }
        bytes.resize(bytes.size() - next() % 64);
        if (font.LoadFromMemory(bytes.data(), bytes.size())) {
            for (uint16_t c = 32; c < 127; ++c) font.GetGlyph(c, true);
        }
    }
}

}  // namespace
