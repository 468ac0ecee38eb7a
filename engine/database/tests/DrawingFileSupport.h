// What the drawing file tests share: an image record factory, the entity
// classes a test drawing uses, and a drawing with something in every table.
#pragma once

#include <cstdint>
#include <vector>

#include "database/DrDatabaseHooks.h"
#include "database/entity/DrDbBlock.h"
#include "database/tables/DrDbBlockTable.h"
#include "database/entity/DrDbCustom.h"
#include "database/styles/DrDbDimStyleTable.h"
#include "database/styles/DrDbFillingTable.h"
#include "database/tables/DrDbImageTable.h"
#include "database/tables/DrDbLayer.h"
#include "database/tables/DrDbLayerTable.h"
#include "database/styles/DrDbLinetype.h"
#include "database/styles/DrDbLinetypeTable.h"
#include "database/styles/DrDbMlineStyleTable.h"
#include "database/styles/DrDbPntStyleTable.h"
#include "database/styles/DrDbTextStyleTable.h"
#include "database/drawing/DrDrawing.h"
#include "database/tables/DrImageRecordFactory.h"
#include "database/tables/DrLayStates.h"
#include "database/tables/DrTableType.h"
#include "database/tests/EntityTestSupport.h"

// Image records with the base bytes only.
class FileImageFactory : public DrImageRecordFactory {
public:
    DrDbTableRecord* CreateFromFile(DrDrawing* d, const char16_t*) override { return Make(d); }
    DrDbTableRecord* CreateFromPixels(DrDrawing* d, int32_t, int32_t, int32_t, const void*, bool) override {
        return Make(d);
    }
    DrDbTableRecord* CreateFromBmp(DrDrawing* d, const void*, size_t) override { return Make(d); }
    DrDbTableRecord* CreateFromPicture(DrDrawing* d, const void*) override { return Make(d); }
    DrDbTableRecord* CreateBlank(DrDrawing* d) override { return Make(d); }
    void CopyPicture(DrDbTableRecord&, const DrDbTableRecord&) override {}
    void ReloadPicture(DrDbTableRecord&) override { ++reloads; }
    int reloads = 0;

private:
    static DrDbTableRecord* Make(DrDrawing* d) { return new TestRecord(d, kTableImage); }
};

// Registers the test classes (lines as TestEntity) and the image factory
// while it lives.
class DrawingFileClasses {
public:
    DrawingFileClasses() {
        DatabaseHooks().imageRecords = &m_images;
        RegisterEntityClass(kEntLine, [](DrDbBlock* b) -> DrDbEntity* { return new TestEntity(b); });
    }
    ~DrawingFileClasses() {
        RegisterEntityClass(kEntLine, nullptr);
        DatabaseHooks().imageRecords = nullptr;
    }

    int ImageReloads() const { return m_images.reloads; }

private:
    FileImageFactory m_images;
};

inline DrDbEntity* AddTestLine(DrDbBlock* block, CGePoint a, CGePoint b) {
    auto* e = new TestEntity(block);
    e->a = a;
    e->b = b;
    block->AddEntity(e);
    e->Regen();
    return e;
}

// A drawing with records in every table, a block, a layout, a line and a
// custom entity of an unknown type code in model space, host data and
// changed drawing aids.
inline void FillTestDrawing(DrDrawing& d) {
    d.Reset();
    d.SetUidValue(0x1A2B3C4Du);
    d.SetDescription(u"Floor plan");
    d.SetUserInt(3, 7);
    d.SetUserDouble(9, 2.5);
    d.SetUserString(0, u"host text");
    d.SetBlobSize(3);
    const uint8_t blob[3] = {1, 2, 3};
    d.SetBlobData(blob);
    d.SetColorIndex(1, 5);
    d.SetCurrentWidth(35);
    d.SetLinetypeScale(2.0);
    d.Settings().linearPrecision = 2;
    d.Settings().circleResolution = 256;
    d.SetViewLimits(0, 0, 100, 50);
    d.SetViewLimitsOn(true);

    auto* dash = d.GetLinetypeTable()->AddLinetype(u"Dash", u"A,1,-1", u"dashes");
    auto* walls = d.GetLayerTable()->AddLayer(u"Walls", int32_t(0x80000003u), dash, 50);
    d.GetLayerTable()->SetCurrent(walls);
    // The reader numbers layers 10, 20, ... in file order; so does this drawing.
    int32_t status = 0;
    for (DrDbTableRecord* r = d.GetLayerTable()->GetFirstRecord(); r; r = DrDbSymbolTable::NextRecord(r))
        r->SetStatus(status += 10);
    if (DrLayStates* state = d.GetLayerTable()->AddState()) state->SetName(u"Day");
    d.GetTextStyleTable()->AddStyle(u"Notes", u"simplex", false);
    d.GetPntStyleTable()->AddSimple(u"Cross", 2, 1.5);
    d.GetDimStyleTable()->AddStyle(u"Dims");
    d.GetMlineStyleTable()->AddStyle(u"Double");
    d.GetImageTable()->AddImage(u"Photo", u"/tmp/photo.png");
    d.GetFillingTable()->AddFilling(u"Bricks", 1);

    DrDbBlock* door = d.GetBlockTable()->AddBlock(u"Door", nullptr);
    AddTestLine(door, {0, 0}, {1, 2});
    DrDbBlock* sheet = d.GetBlockTable()->AddLayout(u"Sheet");
    sheet->SetViewRect({0, 0, 297, 210});
    d.SetCurrentLayout(sheet, true);

    DrDbBlock* model = d.GetModelSpace();
    AddTestLine(model, {1, 1}, {5, 4});
    auto* custom = new DrDbCustom(model, 0);
    model->AddEntity(custom);
    custom->SetFileType(777);
    custom->SetData({9, 8, 7, 6, 5});

    d.GetGridSnap().SetGridOn(true);
    d.GetGridSnap().SetSpacingX(2.5);
    int code = 0;
    d.GetPolarTrack().AddAngle(0.3, code);
    d.GetRectSnap().SetRight(40);
    // Fonts as the loader leaves them (no font services in these tests).
    d.GetTextStyleTable()->UpdateAllFonts();
    d.RegenAllBlocks();
}

inline std::vector<uint8_t> SaveToMemory(DrDrawing& d) {
    const uint64_t size = d.GetNativeSize(nullptr, 0);
    EXPECT_GE(size, 8u);
    if (size < 8) return {};
    std::vector<uint8_t> bytes(size);
    EXPECT_EQ(d.GetNativeSize(bytes.data(), bytes.size()), size);
    bytes.resize(size - 8);
    return bytes;
}
