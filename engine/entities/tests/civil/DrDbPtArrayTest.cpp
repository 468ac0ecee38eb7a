#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "CivilTestSupport.h"
#include "database/drawing/DrProgress.h"
#include "database/props/DrPropRowDef.h"
#include "database/props/DrPropValue.h"
#include "entities/civil/DrDbPtArray.h"
#include "entities/civil/DrPointsFile.h"
#include "support/CNumbers.h"

namespace {

class ProgressSpy : public DrProgressBox {
public:
    void SetTitle(const char16_t* t) override { title = t; }
    void SetRange(int64_t, int64_t) override {}
    void SetPosition(int64_t) override {}
    void SetCountingMode(bool on) override { counting = on; }
    void Paint() override { ++paints; }
    bool Step() override { ++steps; return true; }
    std::u16string title;
    bool counting = false;
    int paints = 0;
    int steps = 0;
};

class PainterSpy : public DrPtArrayPainter {
public:
    void BeginPoints(const DrDbPtArray&) override { ++begins; }
    void DrawPointMarker(const CGePoint& p, int32_t mode, double size) override {
        markers.push_back(p);
        lastMode = mode;
        lastSize = size;
    }
    void DrawValueText(const CGePoint&, const char16_t* text) override { texts.emplace_back(text); }
    int begins = 0;
    std::vector<CGePoint> markers;
    std::vector<std::u16string> texts;
    int32_t lastMode = -1;
    double lastSize = 0.0;
};

class PtArrayTest : public CivilFixture {
protected:
    void TearDown() override {
        for (const std::string& f : files) std::remove(f.c_str());
        CivilFixture::TearDown();
    }
    std::u16string WriteFile(const char* tag, const std::string& text) {
        const std::string path = CivilTempPath(tag);
        std::ofstream(path, std::ios::binary) << text;
        files.push_back(path);
        return CivilWide(path);
    }
    // A grid of nx by ny points, spacing dx and dy, z = running number.
    std::u16string GridFile(const char* tag, int nx, int ny, double dx, double dy) {
        std::string text;
        int k = 0;
        for (int j = 0; j < ny; ++j) {
            for (int i = 0; i < nx; ++i)
                text +=
                    CFormatString("%f", i * dx) + " " + CFormatString("%f", j * dy) + " " + std::to_string(k++) + "\n";
        }
        return WriteFile(tag, text);
    }
    DrDbPtArray* NewArray() {
        auto* a = DrDbPtArray::Create(block.get());
        block->AddEntity(a);
        return a;
    }

    std::vector<std::string> files;
};

TEST_F(PtArrayTest, PiecesAreParsedByRunsOfDigitsPointsAndMinus) {
    const struct {
        const char* piece;
        int count;
        double v[3];
    } cases[] = {
        {"1 2 3", 3, {1, 2, 3}},
        {"4,5,6.5", 3, {4, 5, 6.5}},
        {"7 8", 2, {7, 8, 0}},
        {"-1.5e3 2 3", 3, {-1.5, 3, 2}},
        {"1/2/3/4", 3, {1, 2, 3}},
        {"1.2.3 - -.5", 3, {1.2, 0, -0.5}},
        {"x=10;y=-20;z=.25", 3, {10, -20, 0.25}},
        {"\t12\r\n", 1, {12, 0, 0}},
        {"no numbers", 0, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        double v[3] = {0, 0, 0};
        ASSERT_EQ(DrPointsFile::ParsePiece(c.piece, std::strlen(c.piece), v), c.count) << c.piece;
        for (int i = 0; i < c.count; ++i) EXPECT_DOUBLE_EQ(v[i], c.v[i]) << c.piece << " " << i;
    }
}

TEST_F(PtArrayTest, LinesWithFewerThanThreeNumbersAddNoPoint) {
    DrDbPtArray* a = NewArray();
    const std::u16string path = WriteFile("three.txt", "1 2 3\n4,5,6.5\n7 8\n");
    EXPECT_TRUE(a->LoadPoints(path.c_str(), nullptr));
    EXPECT_TRUE(a->IsLoaded());
    ASSERT_EQ(a->GetPointCount(), 2u);
    auto* p = static_cast<const CItemPoint*>(a->GetPoints().GetHead());
    EXPECT_EQ(p->x, 1.0);
    EXPECT_EQ(p->z, 3.0);
    p = p->Next();
    EXPECT_EQ(p->y, 5.0);
    EXPECT_EQ(p->z, 6.5);
    EXPECT_EQ(std::u16string(a->GetPath()), path);

    const std::u16string odd = WriteFile("odd.txt", "-1.5e3 2 3\n");
    a->LoadPoints(odd.c_str(), nullptr);
    ASSERT_EQ(a->GetPointCount(), 1u);
    p = static_cast<const CItemPoint*>(a->GetPoints().GetHead());
    EXPECT_EQ(p->x, -1.5);
    EXPECT_EQ(p->y, 3.0);
    EXPECT_EQ(p->z, 2.0);
}

TEST_F(PtArrayTest, LongLinesAreReadInPiecesOf249Characters) {
    // The first piece ends inside the second number group, which then
    // starts the next piece on its own.
    std::string line = "1 2 3";
    line += std::string(DrPointsFile::kPieceLength - line.size() - 1, ' ');
    line += "45 6 7\n";
    DrDbPtArray* a = NewArray();
    const std::u16string path = WriteFile("long.txt", line + "10 20 30\n");
    a->LoadPoints(path.c_str(), nullptr);
    ASSERT_EQ(a->GetPointCount(), 3u);
    auto* p = static_cast<const CItemPoint*>(a->GetPoints().GetHead())->Next();
    EXPECT_EQ(p->x, 5.0);
    EXPECT_EQ(p->y, 6.0);
    EXPECT_EQ(p->z, 7.0);
}

TEST_F(PtArrayTest, GridCellsAreAHundredthOfTheSmallerSide) {
    DrDbPtArray* a = NewArray();
    const std::u16string path = GridFile("grid.txt", 11, 6, 100.0, 100.0);
    ProgressSpy progress;
    ASSERT_TRUE(a->LoadPoints(path.c_str(), &progress));
    EXPECT_TRUE(a->IsLoaded());
    EXPECT_EQ(a->GetPointCount(), 66u);
    EXPECT_DOUBLE_EQ(a->GetPoints().m_cellSize, 5.005);
    EXPECT_EQ(a->GetExtents().xmax, 1000.0);
    EXPECT_EQ(a->GetExtents().ymax, 500.0);
    EXPECT_EQ(progress.title, u"Loading points array...");
    EXPECT_TRUE(progress.counting);
    EXPECT_EQ(progress.steps, 0);
}

TEST_F(PtArrayTest, ProgressStepsEveryThousandPoints) {
    DrDbPtArray* a = NewArray();
    const std::u16string path = GridFile("2500.txt", 50, 50, 1.0, 1.0);
    ProgressSpy progress;
    ASSERT_TRUE(NewPtArray(block.get(), path.c_str(), &progress));
    EXPECT_EQ(progress.steps, 2);
    EXPECT_EQ(progress.paints, 3);
    (void)a;
}

TEST_F(PtArrayTest, FailedLoadsLeaveTheArrayEmpty) {
    DrDbPtArray* a = NewArray();
    const std::u16string good = GridFile("good.txt", 5, 5, 1.0, 1.0);
    ASSERT_TRUE(a->LoadPoints(good.c_str(), nullptr));
    const std::u16string none = WriteFile("none.txt", "1 2\nabc\n");
    EXPECT_FALSE(a->LoadPoints(none.c_str(), nullptr));
    EXPECT_FALSE(a->IsLoaded());
    EXPECT_EQ(a->GetPointCount(), 0u);
    EXPECT_TRUE(a->GetExtents().IsZero());
    EXPECT_EQ(std::u16string(a->GetPath()), good);
    EXPECT_FALSE(a->LoadPoints(u"/nonexistent-folder/points.txt", nullptr));
    EXPECT_EQ(std::u16string(a->GetPath()), good);
    // Without a path the stored one is read again.
    EXPECT_TRUE(a->LoadPoints(nullptr, nullptr));
    EXPECT_EQ(a->GetPointCount(), 25u);
}

TEST_F(PtArrayTest, PathsKeepWhatTheRecordReadsBack) {
    DrDbPtArray* a = NewArray();
    const std::u16string long255(255, u'a');
    a->SetPath(long255.c_str());
    EXPECT_EQ(std::u16string(a->GetPath()).size(), DrDbPtArray::kMaxPathLength);
    auto bytes = CivilWrite([&](CWvStream& s) { a->WriteToStream(s); });
    DrDbPtArray copy(block.get(), 0);
    CWvStream in;
    CivilOpenRead(in, bytes);
    ASSERT_TRUE(copy.ReadFromStream(in));
    EXPECT_EQ(std::u16string(copy.GetPath()), std::u16string(254, u'a'));

    // A record from elsewhere with a longer path fails.
    const size_t at = CivilBaseSize(*a);
    bytes[at] = 255;
    bytes.insert(bytes.begin() + long(at) + 2, {uint8_t('b'), 0});
    DrDbPtArray bad(block.get(), 0);
    CWvStream in2;
    CivilOpenRead(in2, bytes);
    EXPECT_FALSE(bad.ReadFromStream(in2));
}

TEST_F(PtArrayTest, StoredRecordByteForByte) {
    DrDbPtArray* a = NewArray();
    const std::u16string path = GridFile("rec.txt", 3, 3, 2.0, 1.0);
    ASSERT_TRUE(a->LoadPoints(path.c_str(), nullptr));
    a->SetPointMode(3);
    a->SetPointSize(0.5);
    a->SetTextViewLimit(0.25);
    a->SetLimit10(2.0);
    a->SetLimit100(20.0);
    const auto bytes = CivilWrite([&](CWvStream& s) { a->WriteToStream(s); });
    std::vector<uint8_t> expected;
    CivilAppendLe(expected, path.size(), 2);
    for (char16_t ch : path) CivilAppendLe(expected, ch, 2);
    CivilAppendDouble(expected, 0.5);
    CivilAppendLe(expected, 3, 2);
    for (double d : {0.25, 2.0, 20.0, 0.0, 0.0, 4.0, 2.0}) CivilAppendDouble(expected, d);
    const size_t base = CivilBaseSize(*a);
    ASSERT_EQ(bytes.size(), base + expected.size());
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + long(base), bytes.end()), expected);
}

TEST_F(PtArrayTest, ReopenedDrawingReloadsFromTheStoredPath) {
    DrDbPtArray* a = NewArray();
    const std::u16string path = GridFile("reload.txt", 4, 4, 1.0, 1.0);
    ASSERT_TRUE(a->LoadPoints(path.c_str(), nullptr));
    auto bytes = CivilWrite([&](CWvStream& s) { a->WriteToStream(s); });

    DrDbBlock other(&drawing, kBlockModel);
    auto* copy = DrDbPtArray::Create(&other);
    other.AppendEntity(copy);
    CWvStream in;
    CivilOpenRead(in, bytes);
    ASSERT_TRUE(copy->ReadFromStream(in));
    EXPECT_FALSE(copy->IsLoaded());
    EXPECT_EQ(copy->GetExtents().xmax, 3.0);
    ReloadPointsArrays(&other, nullptr);
    EXPECT_TRUE(copy->IsLoaded());
    EXPECT_EQ(copy->GetPointCount(), 16u);

    // With the file gone the reload leaves it empty: "Loaded" shows 0.
    std::remove(std::string(path.begin(), path.end()).c_str());
    CWvStream in2;
    CivilOpenRead(in2, bytes);
    ASSERT_TRUE(copy->ReadFromStream(in2));
    ReloadPointsArrays(&other, nullptr);
    EXPECT_FALSE(copy->IsLoaded());
    EXPECT_EQ(copy->GetPointCount(), 0u);
    char16_t text[16];
    ASSERT_TRUE(copy->GetPropText(5115, text, 16));
    EXPECT_EQ(std::u16string(text), u"0");
}

// Reading another file in is one undo step: undo reads the former file
// again, redo the new one; from an array never loaded undo empties it.
TEST_F(PtArrayTest, ReloadingAnotherFileIsOneUndoStep) {
    DrDbPtArray* a = NewArray();
    const std::u16string first = GridFile("first.txt", 4, 4, 1.0, 1.0);
    const std::u16string second = GridFile("second.txt", 3, 2, 5.0, 5.0);
    ASSERT_TRUE(a->LoadPoints(first.c_str(), nullptr));
    Undo().BeginGroup();
    EXPECT_TRUE(a->ReloadPoints(second.c_str(), nullptr));
    Undo().EndGroup();
    EXPECT_EQ(a->GetPointCount(), 6u);
    ASSERT_TRUE(Undo().Undo(block.get()));
    EXPECT_EQ(std::u16string(a->GetPath()), first);
    EXPECT_TRUE(a->IsLoaded());
    EXPECT_EQ(a->GetPointCount(), 16u);
    EXPECT_EQ(a->GetExtents().xmax, 3.0);
    ASSERT_TRUE(Undo().Redo(block.get()));
    EXPECT_EQ(std::u16string(a->GetPath()), second);
    EXPECT_EQ(a->GetPointCount(), 6u);
    EXPECT_EQ(a->GetExtents().xmax, 10.0);

    DrDbPtArray* fresh = NewArray();
    Undo().BeginGroup();
    EXPECT_TRUE(fresh->ReloadPoints(first.c_str(), nullptr));
    Undo().EndGroup();
    ASSERT_TRUE(Undo().Undo(block.get()));
    EXPECT_EQ(std::u16string(fresh->GetPath()), u"");
    EXPECT_FALSE(fresh->IsLoaded());
    EXPECT_EQ(fresh->GetPointCount(), 0u);
    Undo().Clear();
}

TEST_F(PtArrayTest, ViewLimitsStayOrdered) {
    DrPropValue pv;
    DrDbPtArray* a = NewArray();
    EXPECT_FALSE(a->SetTextViewLimit(-1.0));
    EXPECT_TRUE(a->SetLimit100(5.0));
    EXPECT_FALSE(a->SetLimit10(10.0));
    EXPECT_EQ(a->GetLimit10(), 0.0);
    EXPECT_TRUE(a->SetPropText(5119, u"10"));  // answered true, not taken
    EXPECT_EQ(a->GetLimit10(), 0.0);
    EXPECT_TRUE(a->SetLimit100(0.0));
    EXPECT_TRUE(a->SetLimit10(10.0));
    EXPECT_EQ(a->GetLimit10(), 10.0);
    EXPECT_FALSE(a->SetLimit100(10.0));
    EXPECT_TRUE(a->SetPropText(5120, u"12"));
    EXPECT_EQ(a->GetLimit100(), 12.0);
    EXPECT_FALSE(a->SetLimit10(-2.0));
    EXPECT_TRUE(a->SetLimit10(0.0));
    pv.doubleValue = -3.0;
    EXPECT_EQ(a->SetPropValue(5118, AsPut(pv, kPropDouble)), 0);
    pv.doubleValue = 3.0;
    EXPECT_EQ(a->SetPropValue(5118, AsPut(pv, kPropDouble)), 1);
    EXPECT_EQ(a->GetTextViewLimit(), 3.0);
    EXPECT_EQ(a->SetPropValue(5119, AsPut(pv, kPropDouble)), 0);
    EXPECT_FALSE(a->SetPropText(5112, u"/x"));
}

TEST_F(PtArrayTest, PaintThinsWhenZoomedOutAndWritesZWhenZoomedIn) {
    DrDbPtArray* a = NewArray();
    // 1100 points on a 110 x 10 grid.
    const std::u16string path = GridFile("paint.txt", 110, 10, 1.0, 1.0);
    ASSERT_TRUE(a->LoadPoints(path.c_str(), nullptr));
    a->SetPointMode(2);
    a->SetPointSize(0.75);
    ASSERT_TRUE(a->SetLimit10(0.5));
    ASSERT_TRUE(a->SetLimit100(5.0));
    const CGeRect all{-1, -1, 200, 20};
    const struct {
        double u;
        int drawn;
    } cases[] = {{0.2, 1100}, {1.0, 100}, {10.0, 10}};
    for (const auto& c : cases) {
        PainterSpy painter;
        a->Paint(painter, all, c.u, false);
        EXPECT_EQ(int(painter.markers.size()), c.drawn) << c.u;
        EXPECT_EQ(a->GetVisibleCount(), c.drawn) << c.u;
        EXPECT_TRUE(painter.texts.empty());
        EXPECT_EQ(painter.lastMode, 2);
        EXPECT_EQ(painter.lastSize, 0.75);
    }

    // Only points strictly inside the view; z texts below the text limit.
    ASSERT_TRUE(a->SetTextViewLimit(0.5));
    PainterSpy painter;
    a->Paint(painter, {0.5, 0.5, 3, 2}, 0.4, false);
    ASSERT_EQ(painter.markers.size(), 2u);
    ASSERT_EQ(painter.texts.size(), 2u);
    EXPECT_EQ(painter.texts[0], u"111");
    PainterSpy outline;
    a->Paint(outline, all, 0.1, true);
    EXPECT_TRUE(outline.markers.empty());
    char16_t text[16];
    ASSERT_TRUE(a->GetPropText(5117, text, 16));
    EXPECT_EQ(std::u16string(text), u"2");

    // Points all on one line build no grid and show nothing.
    const std::u16string line = WriteFile("line.txt", "0 0 1\n1 0 2\n2 0 3\n");
    EXPECT_FALSE(a->LoadPoints(line.c_str(), nullptr));
    PainterSpy none;
    a->Paint(none, all, 1.0, false);
    EXPECT_TRUE(none.markers.empty());
}

TEST_F(PtArrayTest, InsidePicksLookIntoTheCellUnderTheCentre) {
    DrDbPtArray* a = NewArray();
    const std::u16string path = GridFile("pick.txt", 101, 101, 1.0, 1.0);
    ASSERT_TRUE(a->LoadPoints(path.c_str(), nullptr));
    EXPECT_TRUE(a->HitRect({-1, -1, 101, 101}, false, false));
    EXPECT_FALSE(a->HitRect({9.8, 9.8, 10.4, 10.4}, true, false));
    EXPECT_TRUE(a->HitRect({9.8, 9.8, 10.4, 10.4}, false, true));
    EXPECT_FALSE(a->HitRect({10.2, 10.2, 10.6, 10.6}, false, true));
    // A centre exactly on a cell border finds no cell.
    const CGePointSet& s = a->GetPoints();
    const double border = s.m_grid.xmin + 10 * s.m_cellSize;
    EXPECT_FALSE(a->HitRect({border - 0.5, 9.5, border + 0.5, 10.5}, false, true));
    // Not loaded: no inside picks.
    auto* copy = static_cast<DrDbPtArray*>(a->CloneInto(block.get()));
    copy->Regen();
    EXPECT_FALSE(copy->HitRect({9.8, 9.8, 10.4, 10.4}, false, true));
}

TEST_F(PtArrayTest, ClonesAndPropertyTexts) {
    DrPropValue pv;
    DrDbPtArray* a = NewArray();
    const std::u16string path = GridFile("clone.txt", 3, 3, 1.0, 1.0);
    ASSERT_TRUE(a->LoadPoints(path.c_str(), nullptr));
    a->SetPointMode(4);
    a->SetPointSize(2.0);
    a->SetTextViewLimit(1.0);
    auto* copy = static_cast<DrDbPtArray*>(a->CloneInto(block.get()));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(std::u16string(copy->GetPath()), path);
    EXPECT_EQ(copy->GetPointMode(), 4);
    EXPECT_EQ(copy->GetPointSize(), 2.0);
    EXPECT_EQ(copy->GetTextViewLimit(), 0.0);
    EXPECT_FALSE(copy->IsLoaded());

    a->SetPath(u"C:\\survey\\site/points.xyz");
    char16_t text[64];
    ASSERT_TRUE(a->GetPropText(5113, text, 64));
    EXPECT_EQ(std::u16string(text), u"points.xyz");
    ASSERT_TRUE(a->GetPropText(5116, text, 64));
    EXPECT_EQ(std::u16string(text), u"9");
    ASSERT_TRUE(a->GetPropText(5115, text, 64));
    EXPECT_EQ(std::u16string(text), u"1");
    ASSERT_TRUE(a->GetPropValue(5116, pv));
    EXPECT_EQ(pv.intValue, 9);
    EXPECT_FALSE(a->GetPropValue(5119, pv));
    EXPECT_EQ(a->GetPropCount(), 9);
    DrPropRowDef def;
    ASSERT_TRUE(a->GetPropRow(3, def));
    EXPECT_EQ(def.id, 5115);
    EXPECT_EQ(def.kind, DrPropRowDef::kChoice);
    EXPECT_EQ(def.readOnly, 1);
    EXPECT_FALSE(a->GetPropRow(9, def));
}

}  // namespace
