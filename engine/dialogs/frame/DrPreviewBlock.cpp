/*
 * Keeps at most one temporary block in a drawing: Make adds it under a name not yet taken, and
 * Remove, which also runs at the start of Make and in the destructor, takes it out and restores
 * the modified mark.
 */
#include "dialogs/frame/DrPreviewBlock.h"

#include <iterator>

#include "base/TextFormat.h"
#include "database/drawing/DrDrawing.h"
#include "database/entity/DrDbBlock.h"
#include "database/tables/DrDbBlockTable.h"

namespace {
constexpr int kMaxNumber = 999;
}

DrDbBlock* DrPreviewBlock::Make(DrDrawing* drawing, const char16_t* label) {
    Remove();
    DrDbBlockTable* blocks = drawing ? drawing->GetBlockTable() : nullptr;
    if (!blocks) return nullptr;
    char16_t name[DrDbBlockTable::kNameCapacity];
    for (int n = 0; n <= kMaxNumber; ++n) {
        if (n == 0) FormatText(name, std::size(name), u"\x01%s", label);
        else FormatText(name, std::size(name), u"\x01%s %d", label, n);
        if (blocks->FindBlock(name)) continue;
        bool existed = false;
        DrDbBlock* block = blocks->AddBlock(name, &existed);
        // A block that already existed is not adopted, since Remove would later delete it although
        // this object did not make it.
        if (!block || existed) return nullptr;
        m_drawing = drawing;
        m_block = block;
        m_wasModified = drawing->IsModified();
        return block;
    }
    return nullptr;
}

void DrPreviewBlock::Remove() {
    if (m_block && m_drawing) {
        if (DrDbBlockTable* blocks = m_drawing->GetBlockTable()) blocks->RemoveBlock(m_block);
        // Comes after the removal, so a mark set by the removal itself does not stay.
        m_drawing->SetModified(m_wasModified);
    }
    m_block = nullptr;
    m_drawing = nullptr;
}
