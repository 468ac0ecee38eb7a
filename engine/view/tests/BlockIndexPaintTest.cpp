// The block painter's index of a block: a window painting through it and one
// walking the entity list paint the same bytes, before and after every kind
// of change to the block, its entities and its layers.
#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

#include "ViewTestSupport.h"
#include "base/CWvList.h"
#include "database/entity/DrDbBlock.h"
#include "database/drawing/DrDrawing.h"
#include "database/props/Color.h"
#include "database/styles/DrDbLinetype.h"
#include "database/styles/DrDbLinetypeTable.h"
#include "database/tables/DrDbBlockTable.h"
#include "database/tables/DrDbLayer.h"
#include "database/tables/DrDbLayerTable.h"
#include "database/undo/DrUndoList.h"
#include "edit/selection/DrSelection.h"
#include "entities/EntityClasses.h"
#include "entities/basic/DrDbLine.h"
#include "entities/create/DrBlockCreate.h"
#include "entities/create/DrRefTextCreate.h"
#include "entities/curves/DrDbCircle.h"
#include "entities/refs/DrDbBlockRef.h"
#include "entities/text/DrDbText.h"
#include "gdi/recorder.h"
#include "gdi/tests/canvas.h"
#include "view/DrBlockPaintIndex.h"
#include "view/DrEntityPainter.h"
#include "view/tests/WindowTestAccess.h"

// The index's state, compared whole: two indexes of a block that agree here
// paint the same.
struct DrBlockPaintIndexTestAccess {
    // Sets how many entries the index reads as one part, so that a test can force many small parts
    // or a single one on the same block.
    static void SetReadChunk(DrBlockPaintIndex& x, size_t entries) { x.m_readChunk = entries; }
    // The entries of the entities there are, their styles and bits.
    static void ExpectSameEntries(const DrBlockPaintIndex& a, const DrBlockPaintIndex& b, const char* what) {
        // Walks both lists at once, passing over empty slots on either side, so an index with
        // holes can equal one without. With a = {L1, null, L2} and b = {L1, L2}, the hole at i = 1
        // takes back the step of j, and L2 at i = 2 is compared with b's entry 1.
        size_t j = 0;
        for (size_t i = 0; i < a.m_entities.size(); ++i, ++j) {
            if (!a.m_entities[i]) {
                // Cancels the loop's ++j, so j stays put while i passes the hole. At j = 0 the
                // unsigned value wraps round and the ++j brings it back to 0.
                --j;
                continue;
            }
            while (j < b.m_entities.size() && !b.m_entities[j]) ++j;
            ASSERT_LT(j, b.m_entities.size()) << what;
            ASSERT_EQ(a.m_entities[i], b.m_entities[j]) << what << ", entry " << i;
            const DrBlockPaintIndex::Segment &g = a.m_segments[i], &h = b.m_segments[j];
            ASSERT_EQ(g.style, h.style) << what << ", entry " << i;
            // A skipped entry counts as equal whatever end points it holds; for the others the
            // coordinates must agree exactly, with no tolerance.
            ASSERT_TRUE(g.style == DrBlockPaintIndex::kSkipped ||
                        (g.x1 == h.x1 && g.y1 == h.y1 && g.x2 == h.x2 && g.y2 == h.y2))
                << what << ", entry " << i;
            // The bits lie 64 to a word: entry 70 is bit 6 of word 1. Each index is asked at its
            // own position, i or j, as the holes may differ.
            auto bit = [](const std::vector<uint64_t>& bits, size_t k) { return (bits[k / 64] >> (k % 64)) & 1; };
            ASSERT_EQ(bit(a.m_asked, i), bit(b.m_asked, j)) << what << ", entry " << i;
            ASSERT_EQ(bit(a.m_selected, i), bit(b.m_selected, j)) << what << ", entry " << i;
        }
        // The entries name their styles by number, so the style tables have to agree in order as
        // well as in content.
        EXPECT_EQ(a.m_styleEntities, b.m_styleEntities) << what;
        EXPECT_TRUE(a.m_styleKeys == b.m_styleKeys) << what;
        EXPECT_EQ(a.m_styleLines, b.m_styleLines) << what;
        EXPECT_EQ(a.m_freeStyles, b.m_freeStyles) << what;
    }
    // All of it, the places in the grid too.
    static void ExpectSame(const DrBlockPaintIndex& a, const DrBlockPaintIndex& b, const char* what) {
        // A failed ASSERT in there leaves only that function, so the comparisons below still run
        // and may report more about the same difference.
        ExpectSameEntries(a, b, what);
        // Compared slot by slot from here on: an empty slot must be empty in both indexes, at the
        // same position.
        EXPECT_EQ(a.m_entities, b.m_entities) << what;
        ASSERT_EQ(a.m_segments.size(), b.m_segments.size()) << what;
        for (size_t i = 0; i < a.m_segments.size(); ++i) {
            const DrBlockPaintIndex::Segment &g = a.m_segments[i], &h = b.m_segments[i];
            // Stricter than in ExpectSameEntries: the end points count for skipped entries too,
            // and so does the place in the grid.
            ASSERT_TRUE(g.x1 == h.x1 && g.y1 == h.y1 && g.x2 == h.x2 && g.y2 == h.y2 && g.style == h.style &&
                        g.place == h.place)
                << what << ", entry " << i;
        }
        EXPECT_EQ(a.m_gone, b.m_gone) << what;
        EXPECT_EQ(a.m_asked, b.m_asked) << what;
        EXPECT_EQ(a.m_selected, b.m_selected) << what;
        EXPECT_EQ(a.m_heldBits, b.m_heldBits) << what;
        EXPECT_EQ(a.m_lines, b.m_lines) << what;
        EXPECT_EQ(a.m_members, b.m_members) << what;
        EXPECT_EQ(a.m_loose, b.m_loose) << what;
        EXPECT_EQ(a.m_looseBits, b.m_looseBits) << what;
        ASSERT_EQ(a.m_cells.size(), b.m_cells.size()) << what;
        for (size_t c = 0; c < a.m_cells.size(); ++c) {
            const auto &x = a.m_cells[c], &y = b.m_cells[c];
            ASSERT_TRUE(x.first == y.first && x.count == y.count && x.box.xmin == y.box.xmin &&
                        x.box.ymin == y.box.ymin && x.box.xmax == y.box.xmax && x.box.ymax == y.box.ymax)
                << what << ", cell " << c;
        }
        // Both must also have made their grid the same number of times, so one that reaches the
        // same cells by an extra build fails.
        EXPECT_EQ(a.GridBuilds(), b.GridBuilds()) << what;
    }
};

namespace {

constexpr int kWidth = 300, kHeight = 200;

// A repeatable sequence of numbers from 0 up to a range.
class Random {
public:
    explicit Random(uint32_t seed) : m_seed(seed) {}
    double operator()(double range) {
        // The multiplication wraps at 32 bits, and the upper 24 bits become a fraction below 1, so
        // the result never reaches range. Seed 7 gives 1025555898 on the first call, and next(360)
        // is then about 85.96.
        m_seed = m_seed * 1664525u + 1013904223u;
        return range * double(m_seed >> 8) / double(1u << 24);
    }

private:
    uint32_t m_seed;
};

// Takes the recorded calls and drops them. It is there for its presence on a device context, which
// has the lines painted one by one instead of in batches.
struct IgnoredCalls : os::DcRecorder {
    void Record(const os::DcCall&) override {}
};

// Holds two windows of the same size, view and options on the model space of one drawing. They
// differ only in how they find what to paint, so a difference between their pictures points at the
// index.
class BlockIndexPaintTest : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        RegisterEntityClasses();
        drawing.Reset();
        model = drawing.GetModelSpace();
        for (DrWindow** w : {&indexed, &walked}) {
            *w = DrWindow::Create(host, 0, 0, 0, kWidth, kHeight, 0);
            (*w)->SetBlock(model, false);
            (*w)->SetView({0, 0, double(kWidth), double(kHeight)}, true);
            DrWindowTestAccess::PaintOptions(**w).showBasePoint = false;
            DrWindowTestAccess::PaintOptions(**w).foregroundColor = 0x00FF00;
            DrWindowTestAccess::Commands(**w).twoPassSelection = true;
        }
        // The one setting in which the two windows differ: this one goes through the entity list
        // at each painting and gives the picture to compare with.
        walked->EntityPainter().SetPaintIndexOn(false);
    }
    void TearDown() override {
        for (DrWindow* w : {indexed, walked}) {
            // The windows let go of the block before they are deleted, while the drawing, a member
            // of the fixture, still exists.
            w->SetBlock(nullptr, false);
            DrWindow::Delete(w);
        }
        ViewTest::TearDown();
    }

    // Lines of every style the index keeps apart, crossing one another and
    // leaving the view, tiny ones, lines that are never plain, and entities
    // that are not lines at all.
    void FillDrawing() {
        dashed = drawing.GetLinetypeTable()->AddLinetype(u"Dash6", u"A,4,-2", nullptr);
        DrDbLayerTable* layers = drawing.GetLayerTable();
        red = layers->AddLayer(u"RED", 0x0000FF, nullptr, -3);
        blue = layers->AddLayer(u"BLUE", 0xFF0000, nullptr, 100);
        ASSERT_TRUE(dashed && red && blue);
        // Together with the three possible layers these give lines that name their colour directly
        // and lines that take it from their layer or block.
        const int32_t colours[] = {0x0000FF, kColorByLayer, kColorByBlock, 0xFFFFFF, -3};
        Random next(7);
        for (int i = 0; i < 3000; ++i) {
            // Start points run from -30 to 330 across and -30 to 230 up, so some lines lie outside
            // the 300 by 200 view and others cross its edges.
            const double x = next(360) - 30, y = next(260) - 30;
            // Each seventh line is shorter than 2 units, a dot or nearly one; the others reach up
            // to 60. The angle covers a full turn.
            const double len = i % 7 == 0 ? next(2) : next(60), a = next(6.2832);
            DrDbLine* l = AddLine(model, {x, y}, {x + len * std::cos(a), y + len * std::sin(a)});
            l->SetColor(colours[i % 5]);
            if (i % 3 == 0) l->SetLayer(i % 2 ? red : blue);
            if (i % 97 == 0) l->SetLinetype(dashed);
            if (i % 89 == 0) l->SetWidthRaw(200);
            l->Regen();
            lines.push_back(l);
        }
        // Far outside the view: moved into it by some of the changes.
        far = AddLine(model, {1000, 1000}, {1080, 1040});
        far->SetColor(0xFF00FF);
        // A line of no length, whose two ends are the same point.
        AddLine(model, {40, 40}, {40, 40});
        AddCircle(model, {150, 100}, 30)->Regen();
        AddText(DrCreateContext{model}, u"Beam", {20, 170})->Regen();
        cell = drawing.GetBlockTable()->AddBlock(u"CELL", nullptr);
        AddLine(cell, {0, 0}, {20, 10});
        // The reference shows the contents of CELL, so a later change to that block must show in
        // model space though no entity there was touched.
        AddBlockRef(model, cell, {200, 30}, 1, 1, 0)->Regen();
    }

    // Paints the indexed window until it paints through its index.
    void PaintIndexed() {
        os::testing::Canvas scratch(kWidth, kHeight, 0x000000);
        // The counter is compared with its value on entry, as earlier paintings have already
        // raised it. The index need not be used on the first painting; five are allowed before the
        // test gives up.
        const uint64_t before = indexed->EntityPainter().IndexedPasses();
        for (int i = 0; i < 5 && indexed->EntityPainter().IndexedPasses() == before; ++i)
            indexed->PaintGdi(scratch.dc, 0);
        ASSERT_GT(indexed->EntityPainter().IndexedPasses(), before) << "the index was never used";
    }

    // The two windows' pictures, batched and call by call: once right after a
    // change (the index brought up to it) and once more.
    void ExpectSamePictures(const char* what) {
        IgnoredCalls ignored;
        // The first round has to bring the index up to the change, the second paints from what
        // that left behind. An update that paints correctly but stores something wrong shows only
        // in the second.
        for (int round = 0; round < 2; ++round) {
            for (bool oneByOne : {false, true}) {
                os::testing::Canvas a(kWidth, kHeight, 0x000000), b(kWidth, kHeight, 0x000000);
                // Both canvases get the recorder, so two pictures made in the same manner are
                // compared.
                if (oneByOne) {
                    a.dc->SetRecorder(&ignored);
                    b.dc->SetRecorder(&ignored);
                }
                indexed->PaintGdi(a.dc, 0);
                walked->PaintGdi(b.dc, 0);
                a.dc->SetRecorder(nullptr);
                b.dc->SetRecorder(nullptr);
                // Compares the whole surface byte by byte; a single pixel of another colour fails.
                EXPECT_EQ(std::memcmp(a.surface().Bits(), b.surface().Bits(), a.surface().ByteSize()), 0)
                    << what << (round ? ", painted again" : ", right after") << (oneByOne ? ", one by one" : "");
            }
        }
    }

    DrDrawing drawing;
    DrDbBlock* model = nullptr;
    DrWindow* indexed = nullptr;
    DrWindow* walked = nullptr;
    DrDbLinetype* dashed = nullptr;
    DrDbLayer* red = nullptr;
    DrDbLayer* blue = nullptr;
    DrDbBlock* cell = nullptr;
    DrDbLine* far = nullptr;
    // The lines in the order they were made, as bare pointers. The block's entity list can delete
    // one of them, and its pointer here is then no longer usable.
    std::vector<DrDbLine*> lines;
};

}  // namespace

TEST_F(BlockIndexPaintTest, EveryKindOfChangeShowsAsTheListWalkPaintsIt) {
    FillDrawing();
    DrUndoList* undo = drawing.GetUndoList();
    ASSERT_NE(undo, nullptr);
    DrDbLine* a = lines[10];
    DrDbLine* b = lines[11];
    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    // The changes run in this order on one drawing and build on each other: unerased needs erased,
    // layer on needs layer off, and undone and redone need the group made just before them. A new
    // change must not come between such a pair.
    const Change changes[] = {
        {"nothing", [] {}},
        {"end point setter", [&] { a->SetStartX(a->x1 + 25); }},
        {"property text", [&] { b->SetPropText(kPropLineEndY, u"12"); }},
        {"moved into the view", [&] { far->Move(-900, -900); }},
        {"moved out of the view", [&] { lines[20]->Move(5000, 0); }},
        {"rotated", [&] { lines[21]->Rotate(nullptr, 1.0); }},
        {"mirrored",
         [&] {
             lines[22]->Mirror({0, 0, 300, 200});
         }},
        {"grip",
         [&] {
             lines[23]->MoveGrip(0, {150, 150}, 0);
         }},
        {"snapshot restored",
         [&] {
             std::vector<uint8_t> g(size_t(lines[24]->GetGeometrySize()));
             lines[25]->GetGeometry(g.data());
             lines[24]->SetGeometry(g.data());
         }},
        {"colour", [&] { lines[26]->SetColor(0x00FFFF); }},
        {"layer", [&] { lines[27]->SetLayer(red); }},
        {"width", [&] { lines[28]->SetStartWidth(4); }},
        {"linetype", [&] { lines[29]->SetLinetype(dashed); }},
        {"hidden", [&] { lines[30]->SetHidden(true); }},
        {"erased", [&] { lines[31]->SetErased(true); }},
        {"unerased", [&] { lines[31]->SetErased(false); }},
        {"selected", [&] { SelectEntity(*model, lines[32], true); }},
        {"unselected", [&] { SelectEntity(*model, lines[32], false); }},
        {"layer off", [&] { red->SetOn(false); }},
        {"layer on", [&] { red->SetOn(true); }},
        {"layer colour", [&] { blue->SetColor(0x00FFFF); }},
        {"layer weight", [&] { blue->SetLineWeight(0); }},
        {"drawn last", [&] { model->GetEntityList().MoveToTail(lines[33]); }},
        {"drawn first", [&] { model->GetEntityList().MoveToHead(lines[34]); }},
        {"added",
         [&] {
             AddLine(model, {5, 195}, {295, 5})->SetColor(0xFFFF00);
         }},
        {"removed", [&] { model->GetEntityList().Delete(lines[35]); }},
        {"block edited",
         [&] {
             AddLine(cell, {0, 10}, {20, 0});
         }},
        {"moved in an undo group",
         [&] {
             // The move and the colour form one group, so a single Undo takes back both and a
             // single Redo brings both back.
             undo->BeginGroup();
             lines[36]->Move(40, 30);
             lines[37]->SetColor(0x8080FF);
             undo->EndGroup();
         }},
        {"undone", [&] { EXPECT_TRUE(undo->Undo(model)); }},
        {"redone", [&] { EXPECT_TRUE(undo->Redo(model)); }},
        {"overlaps removed",
         [&] {
             // The two lines lie on y = 60 and share the stretch from x = 60 to 120. The counts
             // that come back are not checked; what matters is that both windows show what is
             // left.
             AddLine(model, {10, 60}, {120, 60});
             AddLine(model, {60, 60}, {160, 60})->SetColor(0xFF00FF);
             int deleted = 0, clipped = 0;
             model->DeleteOverlappingLines(0.001, deleted, clipped);
         }},
    };
    for (const Change& c : changes) {
        // Has the index in use for the state before the change. Without this the change might be
        // met by an index made only afterwards, and updating it would not be tested.
        PaintIndexed();
        c.apply();
        ExpectSamePictures(c.what);
    }
    // The same index for other views: zoomed in, panned, zoomed out.
    const CGeRect views[] = {{100, 60, 130, 80}, {-40, 20, 80, 100}, {-500, -500, 1500, 1200}};
    for (const CGeRect& v : views) {
        for (DrWindow* w : {indexed, walked}) w->SetView(v, true);
        PaintIndexed();
        ExpectSamePictures("another view");
    }
}

TEST_F(BlockIndexPaintTest, SelectedLinesPaintAsTheListWalkPaintsThem) {
    // Every other line selected, and the one outside the view (the walk
    // counts it): in two passes, the second with the selection pen, and in
    // one; at zoom levels where they are lines and where they are dots.
    FillDrawing();
    for (size_t i = 0; i < lines.size(); i += 2) SelectEntity(*model, lines[i], true);
    SelectEntity(*model, far, true);
    // The last view is 6000 by 4000 units, 20 to a pixel, so a line of 60 units covers about 3
    // pixels and most are dots. The line at (1000, 1000) is outside the first two views but inside
    // this one.
    const CGeRect views[] = {{0, 0, double(kWidth), double(kHeight)}, {100, 60, 130, 80}, {-3000, -2000, 3000, 2000}};
    for (const bool twoPasses : {true, false}) {
        for (const CGeRect& v : views) {
            // Both windows get the same setting and view before either paints; otherwise the
            // pictures would differ for a reason unrelated to the index.
            for (DrWindow* w : {indexed, walked}) {
                DrWindowTestAccess::Commands(*w).twoPassSelection = twoPasses;
                w->SetView(v, true);
            }
            PaintIndexed();
            ExpectSamePictures(twoPasses ? "selected, two passes" : "selected, one pass");
        }
    }
    // Only the line outside the view selected: the second pass still runs.
    for (DrDbLine* l : lines) SelectEntity(*model, l, false);
    for (DrWindow* w : {indexed, walked}) {
        DrWindowTestAccess::Commands(*w).twoPassSelection = true;
        w->SetView(views[0], true);
    }
    PaintIndexed();
    ExpectSamePictures("the selected line out of view");
}

TEST_F(BlockIndexPaintTest, ManyLinesPaintedInPartsOnTheWorkersAsTheListWalkPaintsThem) {
    // Enough plain lines for several ranges and many parts: lines of a few
    // colours and layers crossing one another and the view's edges, lines
    // of one pixel and dots, a layer turned off; in stretches of the first
    // range a circle or a dashed line among them, so those parts are painted
    // entry by entry, the next range is prepared entry by entry and the one
    // after it made into segments again with fresh pens.
    DrDbLinetype* dash = drawing.GetLinetypeTable()->AddLinetype(u"Dash6", u"A,4,-2", nullptr);
    DrDbLayer* off = drawing.GetLayerTable()->AddLayer(u"OFF", 0x0000FF, nullptr, -3);
    DrDbLayer* cyan = drawing.GetLayerTable()->AddLayer(u"CYAN", 0xFFFF00, nullptr, -3);
    ASSERT_TRUE(dash && off && cyan);
    // The layer is turned off before any line is put on it, so its lines are never visible in this
    // test.
    off->SetOn(false);
    const int32_t colours[] = {0x0000FF, kColorByLayer, 0x00FFFF, 0xFF00FF};
    Random next(99);
    for (int i = 0; i < 110000; ++i) {
        const double x = next(340) - 20, y = next(240) - 20;
        const double len = i % 5 == 0 ? next(1.5) : next(40), a = next(6.2832);
        // Makes circles of entities 3000, 4500, 6000 and 7500. The random numbers are drawn before
        // this test, so a circle uses up as many as a line does and the entities after it stay the
        // same.
        if (i >= 3000 && i < 9000 && i % 1500 == 0) {
            AddCircle(model, {x, y}, 5 + len)->Regen();
            continue;
        }
        DrDbLine* l = AddLine(model, {x, y}, {x + len * std::cos(a), y + len * std::sin(a)});
        l->SetColor(colours[i % 4]);
        // Each eleventh line leaves the default layer: the odd ones, such as 11, go to the layer
        // turned off, the even ones, such as 22, to CYAN.
        if (i % 11 == 0) l->SetLayer(i % 2 ? off : cyan);
        if (i >= 20000 && i < 26000 && i % 2500 == 0) l->SetLinetype(dash);
        l->Regen();
    }
    PaintIndexed();
    ExpectSamePictures("many lines");
    // Zoomed in, so most cells are left out and the visible ones are few.
    for (DrWindow* w : {indexed, walked}) w->SetView({90, 60, 150, 100}, true);
    PaintIndexed();
    ExpectSamePictures("many lines, zoomed in");
    // Every line selected: more lines and dots with the selection pen than
    // one run holds, painted in runs and bands as Polyline draws each.
    SelectAll(*model);
    for (const CGeRect& v : {CGeRect{0, 0, double(kWidth), double(kHeight)}, CGeRect{90, 60, 150, 100}}) {
        for (DrWindow* w : {indexed, walked}) w->SetView(v, true);
        PaintIndexed();
        ExpectSamePictures("many lines selected");
        IgnoredCalls ignored;
        os::testing::Canvas batched(kWidth, kHeight, 0x000000), single(kWidth, kHeight, 0x000000);
        single.dc->SetRecorder(&ignored);
        // ExpectSamePictures compares the two windows within one manner of painting. This compares
        // the two manners in one window, so batches that go wrong alike in both windows are found
        // as well.
        indexed->PaintGdi(batched.dc, 0);
        indexed->PaintGdi(single.dc, 0);
        single.dc->SetRecorder(nullptr);
        EXPECT_EQ(std::memcmp(batched.surface().Bits(), single.surface().Bits(), batched.surface().ByteSize()), 0)
            << "many lines selected, in runs and one by one";
    }
}

TEST_F(BlockIndexPaintTest, EditsUpdateTheIndexToPaintAsAFreshIndexDoes) {
    // Enough entries for three ranges and many parts, in a view that holds
    // part of them, so that lines move between cells, into the view and out
    // of it; a few styles, dots and asked entities among them.
    DrDbLayer* cyan = drawing.GetLayerTable()->AddLayer(u"CYAN", 0xFFFF00, nullptr, -3);
    ASSERT_NE(cyan, nullptr);
    const int32_t colours[] = {0x0000FF, kColorByLayer, 0x00FFFF};
    Random next(5);
    for (int i = 0; i < 70000; ++i) {
        const double x = next(400) - 50, y = next(300) - 50;
        const double len = i % 6 == 0 ? next(1.5) : next(30), a = next(6.2832);
        // Entity 0 is a circle and thus the block's first entity, which the edit named circle
        // moved relies on. The circles are left out of lines, so lines[0] is entity 1.
        if (i % 5000 == 0) {
            AddCircle(model, {x, y}, 3 + len)->Regen();
            continue;
        }
        DrDbLine* l = AddLine(model, {x, y}, {x + len * std::cos(a), y + len * std::sin(a)});
        l->SetColor(colours[i % 3]);
        if (i % 7 == 0) l->SetLayer(cyan);
        l->Regen();
        lines.push_back(l);
    }
    // A third window on the same block, with the options of the fixture's windows; its picture is
    // what the updated index is measured against.
    DrWindow* fresh = DrWindow::Create(host, 0, 0, 0, kWidth, kHeight, 0);
    fresh->SetBlock(model, false);
    DrWindowTestAccess::PaintOptions(*fresh).showBasePoint = false;
    DrWindowTestAccess::PaintOptions(*fresh).foregroundColor = 0x00FF00;
    DrWindowTestAccess::Commands(*fresh).twoPassSelection = true;
    // The view takes in 40 to 260 across and 30 to 170 up, while the lines start anywhere from -50
    // to 350 and -50 to 250, so many lie outside it.
    for (DrWindow* w : {indexed, fresh}) w->SetView({40, 30, 260, 170}, true);
    PaintIndexed();

    DrUndoList* undo = drawing.GetUndoList();
    ASSERT_NE(undo, nullptr);
    DrDbLine* first = lines[0];  // the line its style's pen is worked out from
    DrDbLine* moved = lines[100];
    DrDbLine* gone = lines[200];
    // Reads the next entity only after f returns, so f must neither delete the entity nor move it
    // in the list. Circles are visited too.
    auto eachEntity = [&](const std::function<void(DrDbEntity&)>& f) {
        for (DrDbEntity* e = model->GetFirstEntity(); e; e = e->Next()) f(*e);
    };
    // Takes entities 0, 10, 20 and so on by their place in the list. The edits moved far and back
    // follow each other with no change to the list between them, so the same entities return.
    auto eachTenth = [&](const std::function<void(DrDbEntity&)>& f) {
        int k = 0;
        for (DrDbEntity* e = model->GetFirstEntity(); e; e = e->Next())
            if (k++ % 10 == 0) f(*e);
    };
    // Closes the group before it returns, so the Undo in a following edit finds everything f did
    // as one step.
    auto inGroup = [&](const std::function<void()>& f) {
        undo->BeginGroup();
        f();
        undo->EndGroup();
    };
    // Every edit but one of the list's order keeps the index, updated.
    struct Edit {
        const char* what;
        std::function<void()> apply;
        bool reorders;
        // The lines keep their places: the grid is not made again (erased
        // lines are held in their cells).
        bool keepsGrid = false;
    };
    // The edits build on each other, as each undo or redo takes its step from the edits before it.
    // A new edit must not split such a run.
    const Edit edits[] = {
        {"colour", [&] { lines[10]->SetColor(0xFF00FF); }, false},
        {"colour of the style's line", [&] { first->SetColor(0x808080); }, false},
        {"its colour again", [&] { first->SetColor(colours[0]); }, false},
        {"layer", [&] { lines[11]->SetLayer(cyan); }, false},
        {"moved out of the view", [&] { moved->Move(1000, 0); }, false},
        {"moved back into it", [&] { moved->Move(-1000, 0); }, false},
        {"moved across the view", [&] { lines[12]->Move(120, 80); }, false},
        {"end point", [&] { lines[13]->SetStartX(lines[13]->x1 - 90); }, false},
        {"width: asked", [&] { lines[14]->SetStartWidth(3); }, false},
        {"width gone: plain again", [&] { lines[14]->SetStartWidth(0); }, false},
        {"hidden", [&] { lines[15]->SetHidden(true); }, false},
        {"selected", [&] { SelectEntity(*model, lines[16], true); }, false},
        {"unselected", [&] { SelectEntity(*model, lines[16], false); }, false},
        {"erased", [&] { inGroup([&] { lines[17]->SetErased(true); }); }, false},
        {"erase undone", [&] { EXPECT_TRUE(undo->Undo(model)); }, false},
        {"erase redone", [&] { EXPECT_TRUE(undo->Redo(model)); }, false},
        {"moved in a group", [&] { inGroup([&] { lines[18]->Move(-60, 10); }); }, false},
        {"move undone", [&] { EXPECT_TRUE(undo->Undo(model)); }, false},
        {"move redone", [&] { EXPECT_TRUE(undo->Redo(model)); }, false},
        {"added",
         [&] {
             AddLine(model, {30, 20}, {270, 180})->SetColor(0x00FF00);
         },
         false},
        {"deleted", [&] { model->GetEntityList().Delete(gone); }, false},
        {"deleted and another added in its place",
         [&] {
             // One entity goes and one comes, so the number of entities ends as it was; counting
             // them would not reveal this edit.
             model->GetEntityList().Delete(lines[201]);
             AddLine(model, {50, 160}, {250, 40})->SetColor(0xFFFFFF);
         },
         false},
        {"circle moved", [&] { model->GetFirstEntity()->Move(100, 50); }, false},
        {"a tenth of the entities moved far", [&] { eachTenth([](DrDbEntity& e) { e.Move(300, 0); }); }, false},
        {"and back", [&] { eachTenth([](DrDbEntity& e) { e.Move(-300, 0); }); }, false},
        {"every line moved", [&] { eachEntity([](DrDbEntity& e) { e.Move(7, -5); }); }, false},
        {"every line moved a little", [&] { eachEntity([](DrDbEntity& e) { e.Move(0.01, 0); }); }, false},
        {"every colour", [&] { eachEntity([](DrDbEntity& e) { e.SetColor(0x40C0FF); }); }, false},
        {"every colour again and a few lines moved, erased and widened",
         [&] {
             eachEntity([](DrDbEntity& e) { e.SetColor(0x2080FF); });
             // Within one edit, 600 lines move, the odd ones 150 to the right and the even ones 2
             // to the left, 300 others are erased and 100 more widened. The index meets all of it
             // at the next painting.
             for (size_t i = 1000; i < 1600; ++i) lines[i]->Move(i % 2 ? 150 : -2, 0);
             for (size_t i = 2000; i < 2300; ++i) lines[i]->SetErased(true);
             for (size_t i = 3000; i < 3100; ++i) lines[i]->SetStartWidth(2);
         },
         false},
        {"one erased line moved and unerased",
         [&] {
             // This line was erased by the edit before. It moves while erased, so the place the
             // index held for it is out of date when it comes back.
             lines[2000]->Move(60, 40);
             lines[2000]->SetErased(false);
         },
         false},
        {"every colour again, erased lines moved, unerased, some where they were",
         [&] {
             eachEntity([](DrDbEntity& e) { e.SetColor(0x40C0FF); });
             for (size_t i = 2001; i < 2300; ++i) {
                 if (i % 3 == 0) lines[i]->Move(-80, 30);
                 if (i % 2 == 0) lines[i]->SetErased(false);
             }
         },
         false},
        {"every line selected", [&] { eachEntity([&](DrDbEntity& e) { SelectEntity(*model, &e, true); }); }, false},
        {"every line unselected", [&] { eachEntity([&](DrDbEntity& e) { SelectEntity(*model, &e, false); }); }, false},
        {"all erased", [&] { inGroup([&] { eachEntity([](DrDbEntity& e) { e.SetErased(true); }); }); }, false},
        {"all unerased by undo", [&] { EXPECT_TRUE(undo->Undo(model)); }, false, true},
        {"all erased by redo", [&] { EXPECT_TRUE(undo->Redo(model)); }, false, true},
        {"undone again", [&] { EXPECT_TRUE(undo->Undo(model)); }, false, true},
        {"every line moved in a group and many more added",
         [&] {
             inGroup([&] { eachEntity([](DrDbEntity& e) { e.Move(-3, 2); }); });
             // Added after the group is closed, so one painting has to take in both the move of
             // the whole block and 20000 new entries.
             for (int i = 0; i < 20000; ++i) AddLine(model, {next(300), next(200)}, {next(300), next(200)});
         },
         false},
        {"their undo", [&] { EXPECT_TRUE(undo->Undo(model)); }, false},
        {"drawn first", [&] { model->GetEntityList().MoveToHead(lines[300]); }, true},
    };
    // Taken once, after PaintIndexed, and used through the whole loop, so the window must keep the
    // same index object across the edits.
    DrBlockPaintIndex* index = indexed->EntityPainter().PaintIndexFor(model);
    for (const Edit& edit : edits) {
        // The counters only have meaning as differences, so they are read just before the edit.
        const uint64_t builds = indexed->EntityPainter().IndexBuilds();
        const uint64_t passes = indexed->EntityPainter().IndexedPasses();
        const uint64_t grids = index->GridBuilds();
        edit.apply();
        os::testing::Canvas a(kWidth, kHeight, 0x000000), b(kWidth, kHeight, 0x000000);
        indexed->PaintGdi(a.dc, 0);
        // Stricter than PaintIndexed, which allows several tries: the first painting after the
        // edit must already go through the index.
        EXPECT_GT(indexed->EntityPainter().IndexedPasses(), passes) << edit.what;
        if (edit.keepsGrid) {
            EXPECT_EQ(index->GridBuilds(), grids) << edit.what;
        }
        if (!edit.reorders) {
            // An unchanged count means the index was updated in place. Without this check an index
            // made anew at each edit would paint correctly and pass.
            EXPECT_EQ(indexed->EntityPainter().IndexBuilds(), builds) << edit.what;
        }
        // Off and on again has this window start over for each edit, so it does not lean on the
        // updating that is being tested.
        fresh->EntityPainter().SetPaintIndexOn(false);
        fresh->EntityPainter().SetPaintIndexOn(true);
        fresh->PaintGdi(b.dc, 0);
        EXPECT_EQ(std::memcmp(a.surface().Bits(), b.surface().Bits(), a.surface().ByteSize()), 0) << edit.what;
    }
    // The history of the whole block's erase goes before the drawing does.
    undo->Clear();
    // This window is not one of the fixture's two, so TearDown does not delete it; it lets go of
    // the block first, as they do.
    fresh->SetBlock(nullptr, false);
    DrWindow::Delete(fresh);
}

TEST_F(BlockIndexPaintTest, EntriesReadAgainInSmallPartsEqualThemReadAtOnce) {
    // More entities than an overflowing log holds: lines of several styles,
    // dots, wide lines and circles (asked), so that every part numbers its
    // styles in another order than the block's.
    DrDbLayer* cyan = drawing.GetLayerTable()->AddLayer(u"CYAN", 0xFFFF00, nullptr, -3);
    ASSERT_NE(cyan, nullptr);
    const int32_t colours[] = {0x0000FF, kColorByLayer, 0x00FFFF, 0xFF00FF};
    Random next(11);
    for (int i = 0; i < 9000; ++i) {
        const double x = next(400) - 50, y = next(300) - 50;
        if (i % 700 == 0) {
            AddCircle(model, {x, y}, 5)->Regen();
            continue;
        }
        const double len = i % 9 == 0 ? 0.0 : next(30), a = next(6.2832);
        DrDbLine* l = AddLine(model, {x, y}, {x + len * std::cos(a), y + len * std::sin(a)});
        // The i / 50 shifts the order of the colours every 50 entities. Parts of 64 entries then
        // start differently: entity 64 takes colour 1, entity 128 colour 2 and entity 192 colour
        // 3, where i % 4 alone would give 0 each time.
        l->SetColor(colours[(i / 50 + i) % 4]);
        if (i % 7 == 0) l->SetLayer(cyan);
        if (i % 301 == 0) l->SetWidthRaw(100);
        l->Regen();
        lines.push_back(l);
    }
    // One reads the whole block at once, the other in parts of 64 entries,
    // on the workers; both read the entries as an index made afresh does.
    DrBlockPaintIndex whole, parts;
    // 2 to the power of 30 entries is far more than the 9000 there are, so this index reads them
    // as one part; the other needs 141 parts of 64.
    DrBlockPaintIndexTestAccess::SetReadChunk(whole, size_t(1) << 30);
    DrBlockPaintIndexTestAccess::SetReadChunk(parts, 64);
    // Both start from the same state of the block and are then only updated, so a difference found
    // later comes from an update.
    whole.Build(*model);
    parts.Build(*model);
    DrUndoList* undo = drawing.GetUndoList();
    ASSERT_NE(undo, nullptr);
    auto eachLine = [&](const std::function<void(size_t, DrDbLine&)>& f) {
        // The last edit destroys a line and leaves null in its place, so null entries are passed
        // over.
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i]) f(i, *lines[i]);
    };
    struct Edit {
        const char* what;
        std::function<void()> apply;
    };
    const Edit edits[] = {
        {"all selected, a few marked to regenerate",
         [&] {
             eachLine([&](size_t i, DrDbLine& l) {
                 SelectEntity(*model, &l, true);
                 if (i % 500 == 3) l.MarkRegen();
             });
         }},
        {"colours swapped, lines moved across cells",
         [&] {
             eachLine([&](size_t i, DrDbLine& l) {
                 // Here i is the place in lines, which skips the circles, not the number used when
                 // the line was made; the new colours therefore follow another pattern than the
                 // old.
                 l.SetColor(colours[(i + 1) % 4]);
                 if (i % 40 == 0) l.Move(i % 80 ? 120 : -90, 40);
             });
         }},
        {"all erased",
         [&] {
             undo->BeginGroup();
             eachLine([](size_t, DrDbLine& l) { l.SetErased(true); });
             undo->EndGroup();
         }},
        {"their undo", [&] { EXPECT_TRUE(undo->Undo(model)); }},
        {"their redo", [&] { EXPECT_TRUE(undo->Redo(model)); }},
        {"undone again, the last line destroyed and lines added",
         [&] {
             EXPECT_TRUE(undo->Undo(model));
             // The history is emptied before the line is deleted, so no step in it can refer to a
             // line that is gone.
             undo->Clear();
             model->GetEntityList().Delete(lines.back());
             // Keeps eachLine from touching the destroyed line, here and in any edit added later.
             lines.back() = nullptr;
             eachLine([&](size_t i, DrDbLine& l) {
                 if (i % 3 == 0) l.SetErased(true);
                 if (i % 500 == 7) l.MarkRegen();
             });
             for (int i = 0; i < 100; ++i) AddLine(model, {next(300), next(200)}, {next(300), next(200)});
         }},
    };
    for (const Edit& edit : edits) {
        edit.apply();
        // The parts first: they regenerate the marked lines.
        EXPECT_FALSE(parts.Update(*model)) << edit.what;
        EXPECT_FALSE(whole.Update(*model)) << edit.what;
        // Both indexes have been through the same edits, so even their empty slots and grid cells
        // must agree; the size of the parts may leave no trace.
        DrBlockPaintIndexTestAccess::ExpectSame(parts, whole, edit.what);
        DrBlockPaintIndex fresh;
        fresh.Build(*model);
        // A new index has no holes from deleted entities and has laid out its grid afresh, so only
        // the entries and the styles are compared with it.
        DrBlockPaintIndexTestAccess::ExpectSameEntries(parts, fresh, edit.what);
    }
}
