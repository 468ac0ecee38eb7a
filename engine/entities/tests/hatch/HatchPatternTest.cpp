// Pattern files, definition text and row generation of hatch patterns.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "support/testing/ByteMutations.h"
#include "support/testing/LocaleScope.h"
#include "entities/hatch/DrDbHatch.h"
#include "entities/hatch/DrHatchPattern.h"
#include "database/entity/CDispBuffer.h"
#include "database/props/DrPropValue.h"
#include "geometry/GeAngle.h"
#include "sys/tests/temp_folder.h"

namespace {


std::string TempPath(const char* tag) {
    static const os::testing::TempFolder folder;
    return (folder / ("hatch_" + std::string(tag) + ".pat")).string();
}

std::u16string Wide(const std::string& s) { return std::u16string(s.begin(), s.end()); }

void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream f(path, std::ios::binary);
    f << text;
}

std::u16string Read(const std::string& path, const char16_t* name, size_t capacity = kHatchPatternTextCapacity,
                    bool* ok = nullptr) {
    std::vector<char16_t> out(capacity);
    const bool found = ReadHatchPattern(Wide(path).c_str(), name, out.data(), out.size());
    if (ok) *ok = found;
    return out.data();
}

// A hatch with one plain square loop (and optionally a second one).
void Square(DrDbHatch& h, double x0, double y0, double x1, double y1, bool begin = true) {
    if (begin) h.BeginBoundary();
    h.AddBoundaryPoint({x0, y0});
    h.AddBoundaryPoint({x1, y0});
    h.AddBoundaryPoint({x1, y1});
    h.AddBoundaryPoint({x0, y1});
    h.EndBoundaryLoop();
}

std::vector<const DrHatchDash*> Dashes(const DrDbHatch& h) {
    std::vector<const DrHatchDash*> v;
    for (const DrHatchDash* d = h.GetFirstDash(); d; d = d->Next()) v.push_back(d);
    return v;
}

}  // namespace

TEST(HatchPatternFile, ReturnsOnlyTheWantedPatternsLines) {
    const std::string path = TempPath("file");
    WriteFile(path,
              "; pattern file\n"
              "*ANSI31,ANSI iron\n"
              "45, 0,0, 0,3.175\n"
              "*Brick,Brick\n"
              "; a comment inside\n"
              "0, 0,0, 0,6.35\n"
              "90, 0,0, 6.35,6.35,  6.35,-6.35\n"
              "\n"
              "0, 1,1, 1,1\n"
              "*brick2,Other\n"
              "0, 0,0, 0,1\n"
              "*NOCOMMA\n"
              "0, 0,0, 0,2\n");
    bool ok = false;
    EXPECT_EQ(Read(path, u"Brick", kHatchPatternTextCapacity, &ok), u"0, 0,0, 0,6.35\n90, 0,0, 6.35,6.35,  6.35,-6.35\n");
    EXPECT_TRUE(ok);
    // Letter case counts; a header without a comma never matches.
    EXPECT_EQ(Read(path, u"BRICK", kHatchPatternTextCapacity, &ok), u"");
    EXPECT_FALSE(ok);
    Read(path, u"NOCOMMA", kHatchPatternTextCapacity, &ok);
    EXPECT_FALSE(ok);
    // A wanted name with a comma matches up to the comma.
    EXPECT_EQ(Read(path, u"ANSI31,whatever"), u"45, 0,0, 0,3.175\n");
    EXPECT_EQ(Read(path, u"brick2"), u"0, 0,0, 0,1\n");
    std::remove(path.c_str());
    EXPECT_EQ(Read(path, u"Brick", kHatchPatternTextCapacity, &ok), u"");
    EXPECT_FALSE(ok);
}

TEST(HatchPatternFile, LongPatternKeepsTheWholeLinesThatFit) {
    const std::string path = TempPath("long");
    std::string text = "*BIG,big\n";
    for (int i = 0; i < 100; ++i) text += "0, 0,0, 0,1\n";  // 12 characters a line
    WriteFile(path, text);
    const std::u16string got = Read(path, u"BIG", 40);
    EXPECT_EQ(got.size(), 36u);
    EXPECT_EQ(got.back(), u'\n');
    // A line longer than one read arrives in pieces, each taken as a line.
    WriteFile(path, "*W,w\n" + std::string(300, '1') + "\n");
    EXPECT_EQ(Read(path, u"W").size(), 301u);
    std::remove(path.c_str());
}

TEST(HatchPatternFile, MutatedFilesReadWithinTheBuffer) {
    const std::string path = TempPath("fuzz");
    const std::string text = "; p\n*ANSI31,a\n45, 0,0, 0,3.175\n*BRICK,b\n0, 0,0, 0,6.35\n90, 0,0, 6.35,6.35, 6.35,-6.35\n\n";
    FeedMutations(std::vector<uint8_t>(text.begin(), text.end()), 29, 300, [&](const std::vector<uint8_t>& m) {
        WriteFile(path, std::string(m.begin(), m.end()));
        for (const char16_t* name : {u"ANSI31", u"BRICK"}) {
            // A buffer of exactly the capacity given: the sanitizer sees any write past it.
            std::vector<char16_t> out(48);
            if (!ReadHatchPattern(Wide(path).c_str(), name, out.data(), out.size())) continue;
            EXPECT_LT(std::char_traits<char16_t>::length(out.data()), out.size());
            DrDbHatch h(nullptr, 0);
            h.ParsePattern(out.data());
            EXPECT_LE(h.GetPatternLineCount(), kHatchMaxPatternLines);
        }
    });
    std::remove(path.c_str());
}

TEST(HatchPatternText, ParsesAndPrintsDefinitionLines) {
    DrPropValue pv;
    DrDbHatch h(nullptr, 0);
    ASSERT_TRUE(h.ParsePattern(u"45, 0,0, 0,0.125"));
    ASSERT_EQ(h.GetPatternLineCount(), 1);
    const DrHatchPatLine& l = h.GetPatternLines()[0];
    EXPECT_DOUBLE_EQ(l.angle, kGePi / 4);
    EXPECT_EQ(l.x, 0.0);
    EXPECT_EQ(l.dx, 0.0);
    EXPECT_EQ(l.dy, 0.125);
    EXPECT_EQ(l.n, 0);
    EXPECT_FALSE(h.IsSolid());
    EXPECT_EQ(h.GetPatternSize(), 0.125);
    EXPECT_EQ(std::u16string(h.GetPatternName()), u"CUSTOM");
    ASSERT_TRUE(h.GetPatternText(pv.stringValue));
    EXPECT_EQ(std::u16string(pv.stringValue), u"45, 0,0, 0,0.125");

    ASSERT_TRUE(h.ParsePattern(u"0,,0,0,,0.5,1, 1,-2,3,-4,5,-6,7,-8\r\n\r\n90, 1,2, 3,4,  0.5,-0.25,0"));
    ASSERT_EQ(h.GetPatternLineCount(), 2);
    const DrHatchPatLine& a = h.GetPatternLines()[0];
    EXPECT_EQ(a.dy, 1.0);
    EXPECT_EQ(a.n, 6);  // dash fields after the sixth are ignored
    EXPECT_EQ(a.dash[5], -6.0);
    EXPECT_EQ(a.period, 21.0);
    EXPECT_EQ(h.GetPatternSize(), 6.0);
    ASSERT_TRUE(h.GetPatternText(pv.stringValue));
    EXPECT_EQ(std::u16string(pv.stringValue), u"0, 0,0, 0.5,1,  1,-2,3,-4,5,-6\n90, 1,2, 3,4,  0.5,-0.25,0");

    EXPECT_FALSE(h.ParsePattern(u"45"));
    EXPECT_TRUE(h.IsSolid());
    EXPECT_EQ(h.GetPatternLineCount(), 0);
    EXPECT_FALSE(h.ParsePattern(nullptr));

    std::u16string many;
    for (int i = 0; i < 301; ++i) many += u"0, 0,0, 0,1\n";
    ASSERT_TRUE(h.ParsePattern(many.c_str()));
    EXPECT_EQ(h.GetPatternLineCount(), 300);
}

TEST(HatchPatternText, LineApiBoundsItsInput) {
    DrDbHatch h(nullptr, 0);
    h.BeginPatternLines();
    const double dashes[10] = {1, -1, 1, -1, 1, -1, 1, -1, 1, -1};
    EXPECT_TRUE(h.AddPatternLine(0.5, 0, 0, 0, 1, 10, dashes));
    EXPECT_EQ(h.GetPatternLines()[0].n, 8);  // cut to the record's 8 slots
    EXPECT_EQ(h.GetPatternLines()[0].period, 8.0);
    for (int i = 1; i < 100; ++i) EXPECT_TRUE(h.AddPatternLine(0, 0, 0, 0, 1, 0, nullptr));
    EXPECT_FALSE(h.AddPatternLine(0, 0, 0, 0, 1, 0, nullptr));
    EXPECT_TRUE(h.EndPatternLines());
    EXPECT_FALSE(h.IsSolid());
    EXPECT_TRUE(h.SelectPatternLine(0));
    EXPECT_EQ(DrDbHatch::SelectedPatternLine().angle, 0.5);
    EXPECT_FALSE(h.SelectPatternLine(100));
}

TEST(HatchRows, ContinuousRowsEndOnTheSquaresEdges) {
    DrDbHatch h(nullptr, 0);
    Square(h, 0, 0, 10, 10);
    h.EndBoundary();
    h.ParsePattern(u"0, 0,0, 0,1");
    ASSERT_TRUE(h.GenerateLines());
    const auto d = Dashes(h);
    ASSERT_EQ(d.size(), 10u);
    for (const DrHatchDash* p : d) {
        EXPECT_NEAR(std::fmin(p->sx, p->ex), 0.0, 1e-9);
        EXPECT_NEAR(std::fmax(p->sx, p->ex), 10.0, 1e-9);
        // The rows run at the small angle offset that keeps them off vertices.
        EXPECT_NEAR(p->ey - p->sy, 10.0 * std::tan(0.00001173), 1e-9);
        EXPECT_EQ(p->dot, 0);
    }
}

TEST(HatchRows, InnerLoopCutsAHoleInEitherOrientation) {
    for (bool reversedHole : {false, true}) {
        DrDbHatch h(nullptr, 0);
        Square(h, 0, 0, 10, 10);
        if (reversedHole) {
            h.AddBoundaryPoint({4, 4});
            h.AddBoundaryPoint({4, 6});
            h.AddBoundaryPoint({6, 6});
            h.AddBoundaryPoint({6, 4});
            h.EndBoundaryLoop();
        } else {
            Square(h, 4, 4, 6, 6, false);
        }
        h.EndBoundary();
        ASSERT_EQ(h.GetLoopCount(), 2);
        h.ParsePattern(u"0, 0,0, 0,1");
        ASSERT_TRUE(h.GenerateLines());
        int inHoleRows = 0;
        for (const DrHatchDash* p : Dashes(h)) {
            const double lo = std::fmin(p->sx, p->ex), hi = std::fmax(p->sx, p->ex);
            EXPECT_FALSE(lo < 5.0 && hi > 5.0 && p->sy > 4.0 && p->sy < 6.0) << "a dash runs through the hole";
            if (p->sy > 4.0 && p->sy < 6.0) ++inHoleRows;
        }
        EXPECT_EQ(inHoleRows, 4);  // rows 4.x and 5.x, two pieces each
        EXPECT_EQ(h.GetDashCount(), 12);
    }
}

TEST(HatchRows, DashGapDotRepeatAndPhaseShiftsByDx) {
    DrDbHatch h(nullptr, 0);
    Square(h, 0, 0, 10, 10);
    h.EndBoundary();
    h.ParsePattern(u"0, 0,0, 0.25,1,  0.5,-0.25,0");
    ASSERT_TRUE(h.GenerateLines());
    std::vector<const DrHatchDash*> row0, row1;
    const auto all = Dashes(h);
    for (const DrHatchDash* p : all) {
        if (std::floor(p->sy) == 4.0) row0.push_back(p);
        else if (std::floor(p->sy) == 5.0) row1.push_back(p);
    }
    ASSERT_GT(row0.size(), 6u);
    ASSERT_GT(row1.size(), 6u);
    // Inside a row: dash of 0.5, then after a gap of 0.25 a dot, repeating
    // every 0.75.
    int dots = 0;
    for (size_t i = 1; i + 1 < row0.size(); ++i) {
        const DrHatchDash* p = row0[i];
        if (p->dot) {
            ++dots;
            EXPECT_NEAR(std::hypot(p->sx - row0[i - 1]->ex, p->sy - row0[i - 1]->ey), 0.25, 1e-9);
        } else {
            EXPECT_NEAR(std::hypot(p->ex - p->sx, p->ey - p->sy), 0.5, 1e-9);
        }
    }
    EXPECT_GT(dots, 5);
    // A positive spacing lays the rows downwards: the row below (y 4) comes
    // after the one above (y 5) and starts its cycle 0.25 further along.
    auto firstDot = [](const std::vector<const DrHatchDash*>& row) {
        for (const DrHatchDash* p : row)
            if (p->dot) return p->sx;
        return -1.0;
    };
    const double shift = std::fmod(firstDot(row1) - firstDot(row0) + 0.75 * 4, 0.75);
    EXPECT_NEAR(shift, 0.25, 1e-4);
}

TEST(HatchRows, ScaleIsClampedToTheRepeatLimits) {
    DrDbHatch h(nullptr, 0);
    Square(h, 0, 0, 10000, 10000);
    h.EndBoundary();
    h.ParsePattern(u"0, 0,0, 0,1");
    h.GenerateLines();
    EXPECT_DOUBLE_EQ(h.GetScale(), 2.0);

    DrDbHatch small(nullptr, 0);
    Square(small, 0, 0, 0.05, 0.05);
    small.EndBoundary();
    small.ParsePattern(u"0, 0,0, 0,1");
    small.GenerateLines();
    EXPECT_DOUBLE_EQ(small.GetScale(), 0.5);
}

TEST(HatchRows, ZeroSpacingAndZeroSizeMakeNothing) {
    DrDbHatch h(nullptr, 0);
    Square(h, 0, 0, 10, 10);
    h.EndBoundary();
    // A line without row spacing next to a sound one is refused: only the
    // sound one draws.
    h.ParsePattern(u"0, 0,0, 0.5,0,  1,-1\n90, 0,0, 0,1");
    EXPECT_EQ(h.GetPatternLineCount(), 1);
    ASSERT_TRUE(h.GenerateLines());
    for (const DrHatchDash* p : Dashes(h)) EXPECT_NEAR(p->sx, p->ex, 2e-4);
    // Ten rows and the sliver of an eleventh at the slanted right edge.
    EXPECT_EQ(h.GetDashCount(), 11);
    // Nothing at all has a size: no pattern, no rows, no division by zero.
    EXPECT_FALSE(h.ParsePattern(u"0, 0,0, 0,0"));
    EXPECT_EQ(h.GetPatternSize(), 0.0);
    EXPECT_FALSE(h.GenerateLines());
    EXPECT_EQ(h.GetDashCount(), 0);
    EXPECT_EQ(h.GetScale(), 1.0);
}

TEST(HatchRows, DashIntersectsRect) {
    const DrHatchDash d({0, 0}, {10, 10});
    EXPECT_TRUE(d.IntersectsRect({-1, -1, 11, 11}));   // inside
    EXPECT_TRUE(d.IntersectsRect({4, 4, 6, 6}));       // crossing
    EXPECT_FALSE(d.IntersectsRect({6, 0, 9, 3}));      // in the box, off the segment
    const DrHatchDash dot({2, 2});
    EXPECT_EQ(dot.dot, 1);
    EXPECT_TRUE(dot.IntersectsRect({1, 1, 3, 3}));
}

TEST(HatchRows, CrossingsPerRowAreCapped) {
    // 40 small squares side by side: a row through all of them crosses 80
    // edges, of which the first 60 count.
    DrDbHatch h(nullptr, 0);
    h.BeginBoundary();
    for (int i = 0; i < 40; ++i) Square(h, i * 2.0, 0, i * 2.0 + 1, 10, false);
    h.EndBoundary();
    h.ParsePattern(u"0, 0,0, 0,20");
    h.SetScale(1.0);
    h.GenerateLines();
    int longest = 0;
    for (const DrHatchDash* d : Dashes(h)) longest = std::max(longest, int(std::lround(std::fmax(d->sx, d->ex))));
    EXPECT_LE(h.GetDashCount(), 30 * 2);
    EXPECT_LT(longest, 80);
}

TEST(HatchPatternFile, SetPatternLoadsByName) {
    const std::string path = TempPath("set");
    WriteFile(path, "*GRID,grid\n0, 0,0, 0,1\n90, 0,0, 0,1\n");
    DrDbHatch h(nullptr, 0);
    Square(h, 0, 0, 10, 10);
    h.EndBoundary();
    ASSERT_TRUE(h.SetPattern(Wide(path).c_str(), u"GRID", 1.0, 0.0));
    EXPECT_EQ(std::u16string(h.GetPatternName()), u"GRID");
    EXPECT_FALSE(h.HasCustomPattern());
    EXPECT_EQ(h.GetPatternLineCount(), 2);
    EXPECT_GT(h.GetDashCount(), 15);
    // A name the file lacks changes nothing.
    EXPECT_FALSE(h.SetPattern(Wide(path).c_str(), u"NONE", 2.0, 0.0));
    EXPECT_EQ(std::u16string(h.GetPatternName()), u"GRID");
    // The property row reads from the published pattern file.
    SetCurrentHatchPatternFile(Wide(path));
    EXPECT_TRUE(h.SetPropText(5631, u"NONE"));
    EXPECT_EQ(h.GetPatternLineCount(), 2);
    h.SetSolid();
    EXPECT_TRUE(h.SetPropText(5631, u"GRID"));
    EXPECT_FALSE(h.IsSolid());
    SetCurrentHatchPatternFile(u"");
    std::remove(path.c_str());
}

TEST(HatchPatternFile, FractionalNumbersReadAndPrintTheSameUnderEveryLocale) {
    const std::string path = TempPath("locale");
    WriteFile(path, "*ANSI31,ansi\n45, 0,0, 0,3.175\n0, 0.5,0, 0.25,1.5, 0.75,-0.125\n");
    for (const char* name : kCommaLocales) {
        LocaleScope locale(name);
        ASSERT_TRUE(locale.ok()) << name << " is missing: run scripts/deps.sh";
        DrDbHatch h(nullptr, 0);
        Square(h, 0, 0, 10, 10);
        h.EndBoundary();
        ASSERT_TRUE(h.SetPattern(Wide(path).c_str(), u"ANSI31", 1.0, 0.0)) << name;
        ASSERT_EQ(h.GetPatternLineCount(), 2);
        const DrHatchPatLine& b = h.GetPatternLines()[1];
        EXPECT_EQ(h.GetPatternLines()[0].dy, 3.175);
        EXPECT_EQ(b.x, 0.5);
        EXPECT_EQ(b.dx, 0.25);
        EXPECT_EQ(b.dy, 1.5);
        ASSERT_EQ(b.n, 2);
        EXPECT_EQ(b.dash[1], -0.125);
        DrPropValue pv;
        ASSERT_TRUE(h.GetPatternText(pv.stringValue));
        EXPECT_EQ(std::u16string(pv.stringValue), u"45, 0,0, 0,3.175\n0, 0.5,0, 0.25,1.5,  0.75,-0.125") << name;
    }
    std::remove(path.c_str());
}

TEST(HatchPatternFile, LinesWithoutRowSpacingAreRefused) {
    const std::string path = TempPath("flat");
    WriteFile(path, "*FLAT,rows on one line\n0, 0,0, 0.5,0, 1,-1\n*MIXED,one sound line\n0, 0,0, 0,0\n90, 0,0, 0,1\n");
    DrDbHatch h(nullptr, 0);
    EXPECT_FALSE(h.LoadPattern(Wide(path).c_str(), u"FLAT", true));
    EXPECT_TRUE(h.IsSolid());
    ASSERT_TRUE(h.LoadPattern(Wide(path).c_str(), u"MIXED", true));
    ASSERT_EQ(h.GetPatternLineCount(), 1);
    EXPECT_EQ(h.GetPatternLines()[0].dy, 1.0);
    std::remove(path.c_str());
}

TEST(HatchRows, APatternTooDenseForTheBudgetShowsItsBoundary) {
    // 5,000 rows of 2,500 dashes each on a 10 x 10 square.
    const std::string path = TempPath("dense");
    WriteFile(path, "*BRICK, dense\n0, 0,0, 0,0.002, 0.002,-0.002\n0, 0,0, 0,10\n");
    DrDbHatch h(nullptr, 0);
    Square(h, 0, 0, 10, 10);
    h.EndBoundary();
    ASSERT_TRUE(h.LoadPattern(Wide(path).c_str(), u"BRICK", true));
    h.SetScale(1.0);
    EXPECT_FALSE(h.GenerateLines());
    EXPECT_TRUE(h.IsTooDense());
    EXPECT_EQ(h.GetDashCount(), 0);
    EXPECT_EQ(h.GetFirstDash(), nullptr);
    CDispBuffer buffer;
    buffer.Alloc(64, 16);
    h.Tessellate(buffer);
    EXPECT_GE(buffer.m_pointCount, 4);  // the boundary loop, no dash marker
    EXPECT_NE(buffer.m_spare, DrDbHatch::kDashMarker);

    // Rows closer than the row limit allows: too dense as well.
    h.ParsePattern(u"0, 0,0, 0,0.0001\n0, 0,0, 0,10");
    EXPECT_FALSE(h.GenerateLines());
    EXPECT_TRUE(h.IsTooDense());
    // A sparser pattern draws again and clears the state.
    h.ParsePattern(u"0, 0,0, 0,1, 0.5,-0.5\n0, 0,0, 0,10");
    EXPECT_TRUE(h.GenerateLines());
    EXPECT_FALSE(h.IsTooDense());
    EXPECT_GT(h.GetDashCount(), 3);
    std::remove(path.c_str());
}
