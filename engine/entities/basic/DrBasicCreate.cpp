// Shared helpers of the basic entity classes: see DrBasicCreate.h.
#include "entities/basic/DrBasicCreate.h"

#include "database/entity/DrDbBlock.h"
#include "database/styles/DrDbDimStyle.h"
#include "database/entity/DrDbEntity.h"
#include "database/tables/DrDbSymbolTable.h"
#include "database/drawing/DrDrawing.h"
#include "database/drawing/DrDrawingSettings.h"
#include "database/tables/DrTableType.h"
#include "entities/basic/DrDbLine.h"
#include "entities/basic/DrDbPolyline.h"

// Id 0 stands for no style and is turned away before the lookup, as are a null drawing and a
// drawing without a dimension style table. The cast is unchecked: it relies on that table holding
// nothing but DrDbDimStyle records.
DrDbDimStyle* FindDimStyleById(DrDrawing* drawing, uint64_t id) {
    DrDbSymbolTable* table = drawing ? drawing->GetTable(kTableDimStyle) : nullptr;
    if (!table || id == 0) return nullptr;
    return static_cast<DrDbDimStyle*>(table->FindById(id));
}

void RegisterBasicEntities() {
    DrDbLine::Register();
    DrDbPolyline::Register();
}
