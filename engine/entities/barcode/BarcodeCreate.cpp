/*
 * Creates barcode entities through a DrCreateSetup, which holds the new entity until Finish
 * returns it. Both creators seed the text style first. The complete one then sets type, box, code
 * and quiet zone in that order, because the quiet zone is derived from the stored box, and
 * regenerates before Finish.
 */
#include "entities/barcode/BarcodeCreate.h"

#include <cstring>

#include "database/entity/DrDbBlock.h"
#include "database/tables/DrDbSymbolTable.h"
#include "database/styles/DrDbTextStyle.h"
#include "database/drawing/DrDrawing.h"
#include "database/entity/DrEntityCreate.h"
#include "database/tables/DrTableType.h"
#include "entities/barcode/DrBarcodeTypeTable.h"
#include "entities/barcode/DrDbBarcode.h"
#include "database/undo/DrRecordedChange.h"

namespace {

// Without a block, a drawing, a table or a current text style the barcode keeps the style it has.
void SeedTextStyle(DrDbBlock* block, DrDbBarcode* barcode) {
    DrDrawing* drawing = block ? block->GetDrawing() : nullptr;
    DrDbSymbolTable* table = drawing ? drawing->GetTable(kTableTextStyle) : nullptr;
    if (auto* style = table ? dynamic_cast<DrDbTextStyle*>(table->GetCurrentRecord()) : nullptr)
        barcode->SetTextStyle(style);
}

}  // namespace

DrDbBarcode* NewBarcode(DrDbBlock* block) {
    DrCreateSetup setup(block, DrDbBarcode::Create(block));
    auto* barcode = static_cast<DrDbBarcode*>(setup.Entity());
    if (!barcode) return nullptr;
    SeedTextStyle(block, barcode);
    return static_cast<DrDbBarcode*>(setup.Finish(false));
}

DrDbBarcode* AddBarcode(const DrCreateContext& at, const CGePoint& centre, double width, double height, double rotation,
                        int32_t type, const char16_t* text) {
    DrDbBlock* const block = at.block;
    // Tested before Create, so a refused type builds no entity.
    if (!IsBarcodeTableType(type)) return nullptr;
    DrCreateSetup setup(at, DrDbBarcode::Create(block));
    auto* barcode = static_cast<DrDbBarcode*>(setup.Entity());
    if (!barcode) return nullptr;
    SeedTextStyle(block, barcode);
    barcode->SetType(type);

    // The box is stored whole and reported against the values before.
    const double box[5] = {
        centre.x,
        centre.y,
        width > DrDbBarcode::kMinSize ? width : barcode->GetBoxWidth(),
        height > DrDbBarcode::kMinSize ? height : barcode->GetBoxHeight(),
        rotation,
    };
    // The five doubles fill the first 40 bytes in the order of box, which SetGeometry relies on.
    uint8_t after[DrDbBarcode::kGeometrySize];
    std::memcpy(after, box, sizeof box);
    {
        // The inner scope ends the recorded change right after the geometry is set, before code
        // and quiet zone follow.
        DrRecordedChange change(*barcode);
        barcode->SetGeometry(after);
    }

    barcode->SetCode(text);
    // Linear types take an eighth of the height, so 20 gives 2.5; the others take a thirtieth of
    // the width, so 60 gives 2. The sizes are read back from the barcode because a too small
    // argument was replaced above.
    barcode->SetQuietZone(type <= kBarcodeLastLinearType ? barcode->GetBoxHeight() * 0.125
                                                         : barcode->GetBoxWidth() / 30.0);
    barcode->Regen();
    return static_cast<DrDbBarcode*>(setup.Finish(true));
}
