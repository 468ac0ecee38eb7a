// References inside the drawing document: regeneration passes settle nested
// references and attribute values, the native file keeps them, and an
// external reference loads its drawing through the native loader and lets
// the cache go with the last drawing that uses it.
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "database/DrDatabaseHooks.h"
#include "database/entity/DrDbBlock.h"
#include "database/tables/DrDbBlockTable.h"
#include "database/tables/DrDbLayer.h"
#include "database/tables/DrDbLayerTable.h"
#include "database/undo/DrEvents.h"
#include "database/tables/DrDbSymbolTable.h"
#include "database/styles/DrDbTextStyle.h"
#include "database/drawing/DrDrawing.h"
#include "database/tables/DrTableType.h"
#include "entities/basic/DrBasicCreate.h"
#include "entities/basic/DrDbLine.h"
#include "entities/fonts/CWvStyleFont.h"
#include "entities/fonts/DrFontCatalogue.h"
#include "entities/refs/DrAttrib.h"
#include "entities/refs/DrDbAttdef.h"
#include "entities/refs/DrDbBlockRef.h"
#include "entities/refs/DrDbXref.h"
#include "entities/refs/DrXrefDrw.h"
#include "entities/refs/RefEntities.h"
#include "sys/tests/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// Sets up what loading and regeneration use across the whole process: fonts, entity types and the
// external reference loader. TearDown undoes the shared parts, so the tests can run in any order
// with others that install their own loader.
class RefDocumentTest : public ::testing::Test {
protected:
    void SetUp() override {
        DrFontCatalogue::Get().Init();
        ASSERT_TRUE(LoadBuiltInFonts());
        BuildFontCatalogue();
        RegisterStyleFontLink();
        RegisterBasicEntities();
        // Clears whatever loader is set and remembers it. RegisterRefEntities comes after this, so
        // the tests run with the native loader rather than one left from elsewhere.
        previousLoader = SetXrefLoader(nullptr);
        RegisterRefEntities();
        folder = temp.path();
        fs::create_directories(folder);
    }
    void TearDown() override {
        // The records, with the drawings they hold, go before the loader and the font services are
        // reset.
        DrXrefDrw::ClearAll();
        SetXrefLoader(previousLoader);
        DatabaseHooks().fonts = DrFontServices();
        DrFontCatalogue::Get().Init();
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
    static DrDbBlockTable* Blocks(DrDrawing& d) { return static_cast<DrDbBlockTable*>(d.GetTable(kTableBlock)); }
    static DrDbLine* Line(DrDbBlock* b, double x1, double y1, double x2, double y2) {
        auto* line = static_cast<DrDbLine*>(b->AddEntity(new DrDbLine(b, 0)));
        line->SetSegment(CGeLine{x1, y1, x2, y2});
        return line;
    }
    static DrDbBlockRef* Ref(DrDbBlock* holder, DrDbBlock* block, CGePoint at) {
        auto* ref = static_cast<DrDbBlockRef*>(holder->AddEntity(new DrDbBlockRef(holder, 0)));
        ref->SetRefBlock(block);
        ref->SetInsPoint(at, true);
        return ref;
    }
    // A column block with a mark, a frame block holding two columns, and
    // model space with two frames.
    static void Build(DrDrawing& d) {
        // The first block in the table is model space. COLUMN and FRAME are added after it, so
        // model space refers to a later block, and a single pass in table order would meet
        // references whose blocks aren't settled yet.
        DrDbBlock* model = Blocks(d)->FirstBlock();
        DrDbBlock* column = Blocks(d)->AddBlock(u"COLUMN", nullptr);
        Line(column, 0, 0, 0, 10);
        auto* mark = static_cast<DrDbAttdef*>(column->AddEntity(new DrDbAttdef(column, 0)));
        // The text takes its settings from the drawing's first text style, so it has a size and
        // adds to the box of the column.
        mark->TakeStyleDefaults(static_cast<DrDbTextStyle*>(d.GetTable(kTableTextStyle)->GetFirstRecord()));
        mark->SetTag(u"mark");
        mark->SetValue(u"C");
        mark->SetPosition({1.0, 5.0});
        DrDbBlock* frame = Blocks(d)->AddBlock(u"FRAME", nullptr);
        Ref(frame, column, {0.0, 0.0});
        Ref(frame, column, {6.0, 0.0});
        Line(frame, 0, 10, 6, 10);
        Ref(model, frame, {0.0, 0.0});
        DrDbBlockRef* second = Ref(model, frame, {100.0, 0.0});
        second->SetScale(2.0, 2.0);
    }

    DrXrefLoader* previousLoader = nullptr;
    os::testing::TempFolder temp;
    fs::path folder;
};

TEST_F(RefDocumentTest, RegenerationPassesSettleNestedReferences) {
    DrDrawing d;
    d.Reset();
    Build(d);
    d.RegenAllBlocks();
    DrDbBlock* model = Blocks(d)->FirstBlock();
    auto* first = static_cast<DrDbBlockRef*>(model->GetFirstEntity());
    auto* second = static_cast<DrDbBlockRef*>(first->Next());
    // A cleared flag on both frames shows that the passes went on until the nested columns had
    // settled too.
    EXPECT_FALSE(first->NeedsRegen());
    EXPECT_FALSE(second->NeedsRegen());
    EXPECT_NEAR(first->GetExtents().ymax, 10.0, 1e-9);
    EXPECT_NEAR(first->GetExtents().xmin, 0.0, 1e-9);
    // The second column stands at x = 6 and its mark starts 1 further right, so the text begins at
    // 7. Lines alone would end the box at 6.
    EXPECT_GT(first->GetExtents().xmax, 6.5);  // the mark of the second column
    // The frame is 10 high and the second reference doubles it.
    EXPECT_NEAR(second->GetExtents().ymax, 20.0, 1e-9);
    EXPECT_NEAR(model->GetExtents().xmin, 0.0, 1e-9);
    EXPECT_NEAR(model->GetExtents().ymax, 20.0, 1e-9);
}

// A load regenerates each entity no more than it must: what it leaves, to
// the last bit, is what a full regeneration that hears every block's extents
// gives (nested references settled in a later pass, a layer that is off, a
// hidden line, a line of no length).
TEST_F(RefDocumentTest, ALoadLeavesWhatAFullRegenerationGives) {
    DrDrawing d;
    d.Reset();
    Build(d);
    DrDbBlock* model = Blocks(d)->FirstBlock();
    auto* layers = static_cast<DrDbLayerTable*>(d.GetTable(kTableLayer));
    DrDbLayer* off = layers->AddLayer(u"OFF", 3, nullptr, 0);
    // This line and the hidden one lie far outside the frames, so counting either by mistake would
    // visibly change the extents of model space.
    Line(model, -40, -40, -30, -35)->SetLayer(off);
    off->SetFlags(off->GetFlags() | kLayerFlagOff);
    Line(model, 300, 300, 310, 320)->SetFlag(kEntFlagHidden, true);
    Line(model, 7, 7, 7, 7);
    d.RegenAllBlocks();
    // The first call, without a buffer, only tells the size; the second fills the buffer and must
    // report the same size.
    std::vector<uint8_t> bytes(d.GetNativeSize(nullptr, 0));
    ASSERT_EQ(d.GetNativeSize(bytes.data(), bytes.size()), bytes.size());
    DrDrawing back;
    ASSERT_TRUE(back.LoadMem(bytes.data(), bytes.size() - 8));
    // Collects the raw bytes of each block's extents, then each entity's saved extents and its
    // regeneration flag, in table and list order. Comparing bytes allows no tolerance: even 0.0
    // and -0.0 would count as different.
    const auto snapshot = [&] {
        std::vector<uint8_t> all;
        for (DrDbBlock* b = Blocks(back)->FirstBlock(); b; b = DrDbBlockTable::Next(b)) {
            const CGeRect x = b->GetExtents();
            const uint8_t* p = reinterpret_cast<const uint8_t*>(&x);
            all.insert(all.end(), p, p + sizeof x);
            for (DrDbEntity* e = b->GetFirstEntity(); e; e = e->Next()) {
                uint8_t one[DrDbEntity::kExtentsSnapshotSize];
                e->SaveExtents(one);
                all.insert(all.end(), one, one + sizeof one);
                all.push_back(e->NeedsRegen() ? 1 : 0);
            }
        }
        return all;
    };
    const std::vector<uint8_t> loaded = snapshot();
    // Makes sure that the load gave real extents, so the comparison below can't pass on two
    // equally empty states. The top is 2 * 10 = 20, while the hidden line reaches 320 and must
    // stay out.
    EXPECT_NEAR(Blocks(back)->FirstBlock()->GetExtents().ymax, 20.0, 1e-9);
    // With events off, the full regeneration wouldn't hear the changes of block extents, and the
    // comparison would prove less.
    ASSERT_TRUE(EventsEnabled());
    back.RegenAllBlocks();
    EXPECT_EQ(snapshot(), loaded);
}

TEST_F(RefDocumentTest, TheNativeFileKeepsReferencesAndValues) {
    const std::u16string path = [&] {
        const std::string p = (folder / "frames.qdt").string();
        return std::u16string(p.begin(), p.end());
    }();
    {
        DrDrawing d;
        d.Reset();
        Build(d);
        DrDbBlock* column = Blocks(d)->FindBlock(u"COLUMN");
        // Added last, so it is the last entity of model space after loading as well. Its value
        // "C7" differs from the default "C", which shows that the value comes from the file and
        // not from the definition.
        DrDbBlockRef* loose = Ref(Blocks(d)->FirstBlock(), column, {50.0, 50.0});
        loose->FindAttrib(u"MARK")->SetValue(u"C7");
        d.RegenAllBlocks();
        char16_t message[DrDrawing::kErrorTextCapacity] = {};
        ASSERT_TRUE(d.SaveFile(path.c_str(), nullptr, 0, message, nullptr));
    }
    DrDrawing back;
    back.Reset();
    char16_t text[DrDrawing::kErrorTextCapacity] = {};
    ASSERT_TRUE(back.LoadFile(path.c_str(), text, nullptr, false));
    DrDbBlock* model = Blocks(back)->FirstBlock();
    auto* loose = static_cast<DrDbBlockRef*>(model->GetLastEntity());
    ASSERT_EQ(loose->GetType(), kEntBlockRef);
    // The block must be the one in the loaded drawing, found again by the reading code, and the
    // value must be tied to its definition there.
    EXPECT_EQ(loose->GetRefBlock(), Blocks(back)->FindBlock(u"COLUMN"));
    ASSERT_EQ(loose->CountAttribs(), 1);
    EXPECT_EQ(loose->GetAttribAt(0)->GetValue(), u"C7");
    EXPECT_NE(loose->GetAttribAt(0)->GetDef(), nullptr);
    EXPECT_FALSE(loose->NeedsRegen());
    // The column's line is 10 high and stands at y = 50, so the top is 60.
    EXPECT_NEAR(loose->GetExtents().ymax, 60.0, 1e-9);

    // An external reference to the saved file loads through the native loader.
    {
        DrDrawing host;
        host.Reset();
        DrDbXref* x = DrDbXref::AddToBlock(Blocks(host)->FirstBlock(), path.c_str(), 1000.0, 0.0, 1.0, 1.0, 0.0);
        ASSERT_NE(x, nullptr);
        EXPECT_EQ(XrefAfterDrawingOpen(&host), 0);
        ASSERT_TRUE(x->GetXrefDrw()->IsLoaded());
        // The left edge is the first frame at 0 moved by 1000. The top of 60 comes from the loose
        // column, the highest entity in the saved file.
        EXPECT_NEAR(x->GetExtents().xmin, 1000.0, 1e-9);
        EXPECT_NEAR(x->GetExtents().ymax, 60.0, 1e-9);
        EXPECT_EQ(DrXrefDrw::Cache().GetCount(), 1);
        // Clearing the host releases its reference and purges the record.
        host.ClearAll(true);
        EXPECT_EQ(DrXrefDrw::Cache().GetCount(), 0);
    }
    // A drawing that goes releases its references; the next purge takes
    // the records nobody uses.
    DrXrefDrw* record = nullptr;
    {
        DrDrawing host;
        host.Reset();
        // The reference dies with its drawing, but the record belongs to the cache, so this
        // pointer stays usable after the block ends.
        record = DrDbXref::AddToBlock(Blocks(host)->FirstBlock(), path.c_str(), 0.0, 0.0, 1.0, 1.0, 0.0)->GetXrefDrw();
        ASSERT_TRUE(record->Load());
    }
    // Checked before the record is read, since the pointer would dangle if the cache had dropped
    // it. Unlike ClearAll above, destroying the drawing only brings the use count to 0; the record
    // stays until Purge, and the pointer must not be used after that.
    ASSERT_TRUE(DrXrefDrw::IsInCache(record));
    EXPECT_EQ(record->GetUseCount(), 0);
    DrXrefDrw::Purge();
    EXPECT_EQ(DrXrefDrw::Cache().GetCount(), 0);
}

}  // namespace
