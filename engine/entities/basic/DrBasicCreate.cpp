// Shared helpers of the basic entity classes: see DrBasicCreate.h.
#include "entities/basic/DrBasicCreate.h"

#include "database/DrDbBlock.h"
#include "database/DrDbDimStyle.h"
#include "database/DrDbEntity.h"
#include "database/DrDbSymbolTable.h"
#include "database/DrDrawing.h"
#include "database/DrDrawingSettings.h"
#include "database/DrTableType.h"
#include "entities/basic/DrDbLine.h"
#include "entities/basic/DrDbPolyline.h"

DrDbEntity* AddEntityToBlock(DrDbBlock* block, DrDbEntity* entity) {
    if (!entity) return nullptr;
    if (!block) {
        delete entity;
        return nullptr;
    }
    return block->AddEntity(entity);
}

const DrDrawingSettings& SettingsOf(const DrDbEntity& entity) {
    static const DrDrawingSettings defaults;
    const DrDrawing* drawing = entity.GetDrawing();
    return drawing ? drawing->GetSettings() : defaults;
}

DrDbDimStyle* FindDimStyleById(DrDrawing* drawing, uint64_t id) {
    DrDbSymbolTable* table = drawing ? drawing->GetTable(kTableDimStyle) : nullptr;
    if (!table || id == 0) return nullptr;
    return static_cast<DrDbDimStyle*>(table->FindById(id));
}

void RegisterBasicEntities() {
    DrDbLine::Register();
    DrDbPolyline::Register();
}
