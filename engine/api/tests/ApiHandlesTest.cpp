/*
 * Checks that the API's handle converters return a pointer only when it is a live object of the
 * wanted kind, and that a property setter taking a handle applies the same care. The first test
 * feeds the converters matching, mismatched, forged and freed pointers; the second hands a line
 * good and bad layer records. Both keep raw pointers past the life of the drawing that owned them
 * and use these as plain values from then on.
 */
#include <cstdint>
#include <memory>

#include "ApiTestSupport.h"
#include "api/DrApiHandles.h"
#include "database/entity/DrDbBlock.h"
#include "database/entity/DrDbEntity.h"
#include "entities/basic/DrDbLine.h"
#include "database/drawing/DrDrawing.h"
#include "database/tables/DrDbSymbolTable.h"
#include "database/tables/DrTableType.h"
#include "entities/basic/DrBasicCreate.h"
#include "entities/create/DrBlockCreate.h"

namespace {

TEST_F(ApiTest, HandlesAreCheckedByLiveKindThenTag) {
    RegisterBasicEntities();
    auto drawing = std::make_unique<DrDrawing>();
    drawing->Reset();
    DrDbBlock* model = drawing->GetModelSpace();
    DrDbEntity* line = AddLine(model, {0, 0}, {1, 1});
    ASSERT_NE(line, nullptr);

    EXPECT_EQ(ApiDrawing(drawing.get()), drawing.get());
    EXPECT_EQ(ApiEntity(line), line);
    EXPECT_EQ(ApiEntity(line, line->GetType()), line);
    // A live entity is still refused when the caller names another type number.
    EXPECT_EQ(ApiEntity(line, line->GetType() + 1), nullptr);
    EXPECT_EQ(ApiTableRecord(model, kTableBlock), static_cast<void*>(model));
    EXPECT_EQ(ApiTableRecord(model, kTableLayer), nullptr);
    // Wrong kinds.
    EXPECT_EQ(ApiDrawing(line), nullptr);
    EXPECT_EQ(ApiEntity(drawing.get()), nullptr);
    EXPECT_EQ(ApiEntity(model), nullptr);
    EXPECT_EQ(ApiEventRecord(drawing.get()), nullptr);
    EXPECT_EQ(ApiEventRecord(GetEventRecord(132)), GetEventRecord(132));

    // Memory that merely starts with a tag is no object.
    const uint32_t fake[8] = {DR_TAG_EVENT_RECORD, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(ApiEventRecord(fake), nullptr);
    EXPECT_EQ(ApiMagicObject(fake, DrLiveKind::Window, DR_TAG_WINDOW), nullptr);

    // Freed objects are not read.
    void* lineHandle = line;
    void* drawingHandle = drawing.get();
    // Destroying the drawing takes its line along, so both saved pointers dangle from here on.
    drawing.reset();
    EXPECT_EQ(ApiEntity(lineHandle), nullptr);
    EXPECT_EQ(ApiDrawing(drawingHandle), nullptr);
}

TEST_F(ApiTest, PropertySettersCheckTheRecordsTheyAreHanded) {
    RegisterBasicEntities();
    DrDrawing drawing;
    drawing.Reset();
    DrDbEntity* line = AddLine(drawing.GetModelSpace(), {0, 0}, {1, 1});
    auto other = std::make_unique<DrDrawing>();
    other->Reset();
    void* otherLayer = other->GetTable(kTableLayer)->GetFirstRecord();
    ASSERT_NE(otherLayer, nullptr);
    void* ownLayer = drawing.GetTable(kTableLayer)->GetFirstRecord();
    // This accepted put leaves a known layer on the line, which the last check must find
    // unchanged.
    EXPECT_EQ(drPropPutHandle(line, 5020, ownLayer), 1);
    other.reset();
    // A freed record and memory that merely holds the record tag are refused
    // unread.
    EXPECT_EQ(drPropPutHandle(line, 5020, otherLayer), 0);
    uint16_t fake[64];
    // Every 16-bit unit holds the tag, so a read at any aligned place would find a match.
    for (uint16_t& f : fake) f = uint16_t(kTableRecordTag);
    EXPECT_EQ(drPropPutHandle(line, 5020, fake), 0);
    EXPECT_EQ(drPropPutHandle(line, 5021, fake), 0);
    EXPECT_EQ(drPropGetHandle(line, 5020), ownLayer);
}

}  // namespace
