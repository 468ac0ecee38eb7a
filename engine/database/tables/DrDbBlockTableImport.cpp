// Copying blocks from another drawing into this drawing's block table.
#include "database/drawing/DrDrawing.h"
#include "database/entity/DrDbBlock.h"
#include "database/tables/DrDbBlockTable.h"

namespace {

// Serves both imports. A new block is filled whatever the mode; flag and mode matter only for one
// that already existed.
DrDbBlock* Fill(DrDbBlockTable& table, const char16_t* name, DrDbBlock* source, int32_t mode, void* window) {
    if (!source || !name || !name[0]) return nullptr;
    bool existed = false;
    DrDbBlock* block = table.AddBlock(name, &existed);
    // When the name leads back to the source itself, it is returned before its entities are
    // touched.
    if (!block || block == source) return block;
    if (existed) {
        if (block->GetFlags() & kBlockFlagNoReload) return block;
        // The user is asked in mode 2 only, after the no-reload flag has been ruled out.
        const bool refill = mode == 1 || (mode == 2 && AskReloadBlock(window, name));
        if (!refill) return block;
    }
    block->CopyEntitiesFrom(source, true, false, mode, window);
    if (DrDrawing* drawing = table.GetDrawing()) drawing->RegenAllBlocks();
    return block;
}

}  // namespace

DrDbBlock* DrDbBlockTable::CopyBlockFrom(DrDbBlock* source, int32_t mode, void* window) {
    return source ? Fill(*this, source->GetName(), source, mode, window) : nullptr;
}

DrDbBlock* DrDbBlockTable::AddDrawingAsBlock(DrDrawing& other, const char16_t* name, int32_t mode, void* window) {
    // A null model space makes Fill answer null before any block is added.
    return Fill(*this, name, other.GetModelSpace(), mode, window);
}
