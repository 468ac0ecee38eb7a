// Every entity class registers with the block reader, and a drawing holding
// one entity of each class reads back from its own file image and writes the
// same bytes again.
#include <algorithm>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "database/entity/DrDbBlock.h"
#include "database/tables/DrDbBlockTable.h"
#include "database/entity/DrDbEntity.h"
#include "database/tables/DrDbLayerTable.h"
#include "database/tables/DrDbTableRecord.h"
#include "database/drawing/DrDrawing.h"
#include "entities/EntityClasses.h"
#include "entities/basic/DrDbLine.h"
#include "entities/basic/DrDbPolyline.h"
#include "entities/curves/DrDbEllipse.h"
#include "entities/create/DrRefTextCreate.h"
#include "database/styles/DrDbTextStyle.h"
#include "database/styles/DrDbTextStyleTable.h"
#include "entities/raster/DrDbImageRef.h"
#include "entities/raster/DrDbImage.h"
#include "database/tables/DrDbImageTable.h"
#include "database/undo/DrUndoList.h"
#include "database/props/DrPropRowDef.h"
#include "database/entity/DrEntPropIds.h"
#include "entities/create/DrBlockCreate.h"
#include "entities/refs/DrAttrib.h"
#include "entities/refs/DrDbAttdef.h"
#include "entities/refs/DrDbBlockRef.h"
#include "database/tables/DrDbBlockTable.h"
#include "entities/raster/RasterCreate.h"
#include "entities/tests/EachEntityClass.h"

namespace {

// The round trip adds the entities in this order and expects the same order when reading back. The
// viewport and the block reference are absent: the one needs a layout, and the tests look both up
// separately.
constexpr int16_t kModelTypes[] = {101, 102, 103, 104, 107, 108, 109, 110, 111, 115, 117, 118, 120, 121, 122, 123,
                                   124, 126, 127, 131, 132, 133, 134, 135, 136, 137, 141, 150, 160, 199, 301, 302,
                                   303, 304, 306};
// Classes whose bare entity cannot stand (a hatch without boundary, a Bezier
// curve without vertices): loading erases them, so they stay out of the
// byte-for-byte round trip.
constexpr int16_t kCannotStandEmpty[] = {124, 306};

bool InRoundTrip(int16_t type) {
    return std::find(std::begin(kCannotStandEmpty), std::end(kCannotStandEmpty), type) == std::end(kCannotStandEmpty);
}

// Asks for the size with a null buffer, then writes into a buffer of exactly that size. The second
// call must report the same size; otherwise the measuring and the writing pass disagree and the
// image can't be compared byte for byte.
std::vector<uint8_t> Image(DrDrawing& d) {
    const uint64_t size = d.GetNativeSize(nullptr, 0);
    std::vector<uint8_t> bytes(size);
    EXPECT_EQ(d.GetNativeSize(bytes.data(), bytes.size()), size);
    return bytes;
}

class EntityClassesTest : public ::testing::Test {
protected:
    // Runs once before the first test of the suite, since the tests below find their creators
    // through FindEntityClass.
    static void SetUpTestSuite() { RegisterEntityClasses(); }
};

// Checks that the creator found under each code makes an entity reporting the same code, so a
// class registered under another's number fails here.
TEST_F(EntityClassesTest, EveryTypeCodeHasItsClass) {
    for (int16_t type : kModelTypes) {
        DrEntityCreator make = FindEntityClass(type);
        ASSERT_NE(make, nullptr) << type;
        DrDrawing d;
        d.Reset();
        DrDbEntity* e = make(d.GetModelSpace());
        ASSERT_NE(e, nullptr) << type;
        EXPECT_EQ(e->GetType(), type);
        // The entity was made for the model space but not added to it, so the test still owns it
        // and deletes it while the drawing is alive.
        delete e;
    }
    EXPECT_NE(FindEntityClass(kEntViewport), nullptr);
    EXPECT_NE(FindEntityClass(kEntBlockRef), nullptr);
}

// Puts one entity of each class into a single drawing, writes it, loads the image into a second
// drawing and writes that again. The types must come back in order and the two images must be
// equal. Unlike the bare entity test below, it compares the very first image, so the source has to
// be brought into the reader's form before writing.
TEST_F(EntityClassesTest, OneOfEachClassRoundTripsThroughTheFile) {
    DrDrawing source;
    source.Reset();
    DrDbBlock* model = source.GetModelSpace();
    for (int16_t type : kModelTypes) {
        if (!InRoundTrip(type)) continue;
        // An image reference stands for a picture: here the host's placeholder.
        DrDbEntity* e = type == kEntImageRef ? static_cast<DrDbEntity*>(AddImagePlace(model, 7, {0, 0}, 10.0, 5.0, false))
                                             : model->AddEntity(FindEntityClass(type)(model));
        ASSERT_NE(e, nullptr) << type;
        // The creator gives a polyline without vertices; two make it a real segment.
        if (auto* p = dynamic_cast<DrDbPolyline*>(e)) {
            p->AddVertex({0, 0}, 0, 0, 0);
            p->AddVertex({10, 5}, 0, 0, 0);
        }
        // The reader turns a nearly circular ellipse into a circle.
        if (auto* el = dynamic_cast<DrDbEllipse*>(e)) el->b = el->a / 2;
        e->Regen();
    }
    DrDbBlock* layout = source.GetBlockTable()->AddLayout(u"Sheet");
    ASSERT_NE(layout, nullptr);
    // The viewport goes on a layout, so it doesn't appear in the list of model space types
    // compared below.
    layout->AddEntity(FindEntityClass(kEntViewport)(layout))->Regen();

    source.RegenAllBlocks();
    // The reader numbers layers 10, 20, ... in file order; so does this drawing.
    source.GetLayerTable()->GetFirstRecord()->SetStatus(10);
    const std::vector<uint8_t> first = Image(source);
    DrDrawing copy;
    copy.Reset();
    ASSERT_TRUE(copy.LoadMem(first.data(), first.size()));
    std::vector<int16_t> types;
    for (DrDbEntity* e = copy.GetModelSpace()->GetFirstEntity(); e; e = e->Next())
        if (!e->IsErased()) types.push_back(e->GetType());
    std::vector<int16_t> expected;
    for (int16_t t : kModelTypes)
        if (InRoundTrip(t)) expected.push_back(t);
    // Compared before the bytes, because a missing or reordered class is easier to recognise from
    // the type lists than from a byte offset.
    EXPECT_EQ(types, expected);
    const std::vector<uint8_t> second = Image(copy);
    // Has to stop the test on a mismatch: the loop below runs up to the size of the first image
    // and indexes the second with the same offset.
    ASSERT_EQ(second.size(), first.size());
    size_t at = 0;
    while (at < first.size() && first[at] == second[at]) ++at;
    // On failure the value of at is the offset of the first differing byte.
    EXPECT_EQ(at, first.size());
}

TEST_F(EntityClassesTest, EveryBareEntityReadsBackFromItsFile) {
    // Each class's entity as its creator makes it, alone in a drawing and
    // never regenerated: what the writer wrote the reader takes, and once
    // read the drawing writes the same bytes on every further round.
    int classes = 0;
    // Tries each code from 100 to 1099 and skips those without a class, so a newly registered
    // class in this range is covered without being added to a table.
    for (int16_t type = 100; type < 1100; ++type) {
        DrEntityCreator make = FindEntityClass(type);
        if (!make) continue;
        ++classes;
        DrDrawing source;
        source.Reset();
        DrDbBlock* block = source.GetModelSpace();
        // Only the viewport needs a layout; the other classes stay in model space.
        if (type == kEntViewport) block = source.GetBlockTable()->AddLayout(u"Sheet");
        ASSERT_NE(block, nullptr);
        ASSERT_NE(block->AddEntity(make(block)), nullptr) << type;
        source.GetLayerTable()->GetFirstRecord()->SetStatus(10);
        const std::vector<uint8_t> first = Image(source);
        DrDrawing copy;
        copy.Reset();
        ASSERT_TRUE(copy.LoadMem(first.data(), first.size())) << type;
        // The first image is not compared with this one, as reading may normalise a bare entity.
        // From the second image on the bytes have to be stable, so the comparison is between the
        // second and the third.
        const std::vector<uint8_t> second = Image(copy);
        DrDrawing again;
        again.Reset();
        ASSERT_TRUE(again.LoadMem(second.data(), second.size())) << type;
        // The classes that can't stand empty still have to load twice without failure; just the
        // byte comparison is left out for them.
        if (!InRoundTrip(type)) continue;
        const std::vector<uint8_t> third = Image(again);
        EXPECT_EQ(third.size(), second.size()) << type;
        // Stops at the end of the shorter image, so a third image that merely has extra bytes at
        // the end shows no difference here and is caught by the size check above.
        const auto diff = std::mismatch(second.begin(), second.end(), third.begin(), third.end());
        EXPECT_EQ(diff.first, second.end()) << type << " differs at " << (diff.first - second.begin());
    }
    // Guards against a loop that passes because few classes were registered. The two added to the
    // table size are the viewport and the block reference.
    EXPECT_GE(classes, int(std::size(kModelTypes)) + 2);
}

TEST_F(EntityClassesTest, NoClassWritesAPropertyTextWithoutABuffer) {
    // Every row of every class, and the common rows: a null buffer or one of
    // no room gives false and nothing written.
    ForEachEntityClass([](int16_t type, DrDbEntity& e) {
        // Starts with the ids common to all entities, then adds the ids of the class's own rows.
        // Rows without a positive id are passed over.
        std::vector<int> ids = {kEntPropElevation, kEntPropLayer, kEntPropColor};
        DrPropRowDef row;
        for (int r = 0; r < e.GetPropCount(); ++r)
            if (e.GetPropRow(r, row) && row.id > 0) ids.push_back(row.id);
        for (int id : ids) {
            // The marks show whether a call with capacity 0 wrote anything: even a lone terminator
            // would replace the first one.
            char16_t unused[2] = {u'#', u'#'};
            EXPECT_FALSE(e.GetPropText(id, nullptr, 64)) << type << " " << id;
            EXPECT_FALSE(e.GetPropText(id, unused, 0)) << type << " " << id;
            EXPECT_EQ(unused[0], u'#') << type << " " << id;
        }
    });
}

TEST_F(EntityClassesTest, StylesInUseAreCounted) {
    DrDrawing d;
    d.Reset();
    DrDbTextStyle* style = d.GetTextStyleTable()->AddStyle(u"Notes", u"txt", false);
    ASSERT_NE(style, nullptr);
    // Neither text call below names a style, so the new one has to be current before they run.
    d.GetTextStyleTable()->SetCurrentRecord(style);
    DrDbBlock* model = d.GetModelSpace();
    ASSERT_NE(NewText(model, true), nullptr);
    ASSERT_NE(NewMText(model, true), nullptr);
    d.CountRecordUses();
    // One use for the plain text and one for the multiline text.
    EXPECT_EQ(style->GetUsageCount(), 2);
}

TEST_F(EntityClassesTest, DeletingAnImageTakesItsReferencesAlong) {
    DrDrawing d;
    d.Reset();
    // 4 by 4 pixels at 8 bits each take 16 bytes, the size of this buffer.
    std::vector<uint8_t> pixels(4 * 4, 7);
    DrDbTableRecord* image = d.GetImageTable()->AddImageFromPixels(u"plan", 4, 4, 8, pixels.data(), false);
    ASSERT_NE(image, nullptr);
    DrDbBlock* model = d.GetModelSpace();
    ASSERT_NE(AddImageRef(model, dynamic_cast<DrDbImage*>(image), {0, 0}, 10, 10, false), nullptr);
    AddLine(model, {0, 0}, {1, 1});
    // The deletion is recorded as a group of its own, so the Undo below has exactly this step to
    // take back.
    d.GetUndoList()->BeginGroup();
    ASSERT_TRUE(d.DeleteImage(image));
    d.GetUndoList()->EndGroup();
    // Two entities were added, the image reference and the line; the line is what remains.
    EXPECT_EQ(model->GetEntityList().GetCount(), 1);
    // Undo cannot bring back a reference to the freed record.
    d.GetUndoList()->Undo(model);
    EXPECT_EQ(model->GetEntityList().GetCount(), 1);
    // The count alone would also fit a restored reference and a lost line, so the type is checked
    // too.
    EXPECT_EQ(model->GetFirstEntity()->GetType(), kEntLine);
}

TEST_F(EntityClassesTest, InsertingADrawingBringsItsBlocksAlong) {
    DrDrawing other;
    other.Reset();
    bool existed = false;
    // The block belongs to the other drawing, so its pointer serves below to tell the original
    // from the copy.
    DrDbBlock* part = other.GetBlockTable()->AddBlock(u"Bolt", &existed);
    AddLine(part, {0, 0}, {1, 0});
    ASSERT_NE(AddBlockRef(other.GetModelSpace(), part, {5, 5}, 1, 1, 0), nullptr);
    AddCircle(other.GetModelSpace(), {0, 0}, 2);

    DrDrawing d;
    d.Reset();
    AddLine(d.GetModelSpace(), {9, 9}, {8, 8});
    ASSERT_TRUE(d.InsertDrawing(other, 0, nullptr));
    DrDbBlock* bolt = d.GetBlockTable()->FindBlock(u"Bolt");
    ASSERT_NE(bolt, nullptr);
    // The target must hold a block of its own, since the other drawing keeps and later destroys
    // the original.
    EXPECT_NE(bolt, part);
    EXPECT_EQ(bolt->CountEntities(), 1);
    std::vector<int16_t> types;
    for (DrDbEntity* e = d.GetModelSpace()->GetFirstEntity(); e; e = e->Next()) types.push_back(e->GetType());
    // The line the target already had comes first, followed by the inserted entities in their
    // source order.
    EXPECT_EQ(types, (std::vector<int16_t>{kEntLine, kEntBlockRef, kEntCircle}));
    auto* ref = dynamic_cast<DrDbBlockRef*>(d.GetModelSpace()->GetFirstEntity()->Next());
    ASSERT_NE(ref, nullptr);
    // The inserted reference has to point to the target's copy of the block, not to the block it
    // was linked to in its source drawing.
    EXPECT_EQ(ref->GetRefBlock(), bolt);
}

TEST_F(EntityClassesTest, AReloadedBlockRelinksTheAttributesOfItsReferences) {
    // Builds a "Bolt" block with one line and an attribute definition per tag, placed at heights
    // 1, 2 and so on, and inserts one reference to it in model space.
    auto boltWith = [](DrDrawing& d, std::initializer_list<const char16_t*> tags) {
        bool existed = false;
        DrDbBlock* bolt = d.GetBlockTable()->AddBlock(u"Bolt", &existed);
        AddLine(bolt, {0, 0}, {1, 0});
        double y = 1;
        for (const char16_t* tag : tags) AddAttdef(bolt, 0, tag, u"?", u"M12", {0, y++}, 0, 1, 1, 0, 0);
        DrDbBlockRef* ref = AddBlockRef(d.GetModelSpace(), bolt, {5, 5}, 1, 1, 0);
        // EXPECT rather than ASSERT, because the lambda returns a value and a fatal assertion can
        // only be used where the function returns void.
        EXPECT_EQ(ref->CountAttribs(), int(tags.size()));
        return ref;
    };
    DrDrawing other;
    other.Reset();
    boltWith(other, {u"SIZE"});
    DrDrawing d;
    d.Reset();
    DrDbBlockRef* ref = boltWith(d, {u"SIZE", u"GRADE"});
    // Differs from the M12 given to the definitions, so finding M16 at the end proves that the
    // attribute kept its value instead of being filled anew.
    ASSERT_TRUE(ref->FindAttrib(u"SIZE")->SetValue(u"M16"));

    // Mode 1 refills "Bolt" from the other drawing's: the definitions the
    // reference linked are destroyed.
    ASSERT_TRUE(d.InsertDrawing(other, 1, nullptr));
    DrDbBlock* bolt = d.GetBlockTable()->FindBlock(u"Bolt");
    // Visits both references, the one that was here before and the one the insertion brought; both
    // must refer to the refilled block.
    for (DrDbEntity* e = d.GetModelSpace()->GetFirstEntity(); e; e = e->Next()) {
        auto* r = dynamic_cast<DrDbBlockRef*>(e);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->GetRefBlock(), bolt);
        for (const DrAttrib* a = r->GetFirstAttrib(); a; a = a->Next()) {
            bool linked = false;
            // Compares addresses with the definitions now in the block and does not follow the
            // attribute's pointer, so a stale link shows up as a failed check rather than as an
            // access to destroyed memory.
            for (DrDbEntity* def = bolt->GetFirstEntity(); def; def = def->Next()) linked = linked || def == a->GetDef();
            EXPECT_TRUE(linked) << (r == ref ? "the first reference" : "the inserted one");
        }
        // The first reference had SIZE and GRADE; the refilled block defines SIZE alone, so GRADE
        // has to go. The inserted reference had one from the start.
        EXPECT_EQ(r->CountAttribs(), 1);
        r->Regen();
    }
    EXPECT_EQ(ref->FindAttrib(u"SIZE")->GetValue(), u"M16");
}

TEST_F(EntityClassesTest, ExplodeAllTurnsModelSpaceIntoSimpleEntities) {
    for (int mode : {0, 1}) {
        DrDrawing d;
        d.Reset();
        DrDbBlock* model = d.GetModelSpace();
        DrDbLine* line = AddLine(model, {0, 0}, {5, 0});
        // Marks the first entity so that its replacement can be recognised after the explosion.
        line->SetKey(42);
        AddCircle(model, {0, 0}, 2);
        AddArc(model, {0, 0}, 3, 0.0, 1.0);
        const CGePoint pts[] = {{0, 0}, {4, 0}, {4, 3}};
        // The last argument closes the polyline, which gives three points three sides.
        AddPolylineFromPoints(model, pts, 3, true);
        AddEllipse(model, {0, 0}, 4, 2, 0, 0, 0);
        ASSERT_TRUE(d.ExplodeAll(mode));
        std::vector<int16_t> types;
        for (DrDbEntity* e = model->GetFirstEntity(); e; e = e->Next()) {
            // The replaced originals have to be gone from the list, not just marked as erased.
            EXPECT_FALSE(e->IsErased());
            types.push_back(e->GetType());
        }
        if (mode == 0) {
            // Line and polyline as polylines, circle and arc as such, the
            // ellipse as its outline.
            EXPECT_EQ(types, (std::vector<int16_t>{kEntPolyline, kEntCircle, kEntArc, kEntPolyline, kEntPolyline}));
        } else {
            // The triangle as three lines, the ellipse as many.
            ASSERT_GE(types.size(), 8u);
            EXPECT_EQ(types[0], kEntLine);
            EXPECT_EQ(types[1], kEntCircle);
            EXPECT_EQ(types[2], kEntArc);
            // The line, circle and arc give one entity each and the triangle three, six in all;
            // the ellipse adds at least two, hence the minimum of 8. Apart from the circle and the
            // arc everything must be a line.
            EXPECT_EQ(std::count(types.begin(), types.end(), kEntLine), std::ptrdiff_t(types.size()) - 2);
        }
        // Holds in both modes, so the key must also pass to the polyline that replaces the line in
        // mode 0.
        EXPECT_EQ(model->GetFirstEntity()->GetKey(), 42);
    }
}

}  // namespace
