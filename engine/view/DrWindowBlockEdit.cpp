// DrWindowBlockEdit: editing a block or a shape in a CAD window.
#include "base/CWvLangTable.h"
#include "core/os.h"
#include "database/entity/DrDbBlock.h"
#include "database/tables/DrDbBlockTable.h"
#include "database/drawing/DrDrawing.h"
#include "entities/ops/ShapeEdit.h"
#include "entities/shapes/DrDbShape.h"
#include "ui/msgbox.h"
#include "view/DrWindowParts.h"

namespace {

void UpdatePropWnd(void* propWnd, bool rebuild) {
    if (propWnd && WindowHostHooks().updatePropWnd) WindowHostHooks().updatePropWnd(propWnd, rebuild);
}

}  // namespace

bool DrWindowBlockEdit::IsEditingBlock() const { return m_w.GetBlock() && m_w.GetBlock()->IsOrdinary(); }

// The block must not be null. A further edit begun inside this one keeps the first remembered
// block, so ending returns there, while the base point kept for comparison is that of the latest
// block.
bool DrWindowBlockEdit::BeginBlockEdit(DrDbBlock* block) {
    if (!m_previousBlock) m_previousBlock = m_w.GetBlock();
    m_editBasePoint = block->GetBasePoint();
    m_w.SetBlock(block, true);
    m_w.ZoomExtents();
    // The stored views belong to the block shown before, so they are dropped once the new one is
    // in place.
    m_w.ClearViewHistory();
    UpdatePropWnd(m_w.Frame().propWnd, true);
    return true;
}

// A null shape, or one without a block or drawing, ends with no table and is refused. A temporary
// block already in the table means a shape edit is under way.
bool DrWindowBlockEdit::BeginShapeEdit(DrDbShape* shape) {
    DrDrawing* drawing = shape && shape->GetBlock() ? shape->GetBlock()->GetDrawing() : nullptr;
    DrDbBlockTable* table = drawing ? drawing->GetBlockTable() : nullptr;
    if (!table || table->FindBlock(kShapeBlockName)) return false;
    // A shape without items would leave a temporary block no later edit
    // could get past.
    if (shape->GetMemberCount() == 0) return false;
    bool existed = false;
    DrDbBlock* block = table->AddBlock(kShapeBlockName, &existed);
    if (!block || existed) return false;
    // The leading colons call the free function that fills the block, not this method. If it
    // fails, the block is removed again, since its name would make later shape edits refuse.
    if (!::BeginShapeEdit(block, shape)) {
        table->RemoveBlock(block);
        return false;
    }
    // Set before BeginBlockEdit, which records the block's base point.
    block->SetBasePoint(shape->GetBasePoint());
    return BeginBlockEdit(block);
}

bool DrWindowBlockEdit::EndBlockEdit() {
    if (!m_w.GetBlock() || !m_w.GetBlock()->IsOrdinary()) return false;
    DrDrawing* drawing = m_w.GetBlock()->GetDrawing();
    // With no remembered block there is nothing to compare or return to, so model space is shown
    // and the base point and reference steps are skipped.
    if (!m_previousBlock) {
        m_w.SetBlock(drawing ? drawing->GetModelSpace() : nullptr, true);
    } else {
        DrDbBlock* edited = m_w.GetBlock();
        // Non-null only for a shape edit; it decides between the two endings below.
        auto* shape = static_cast<DrDbShape*>(edited->GetEditedShape());
        const CGePoint base = edited->GetBasePoint();
        bool moveRefs = false;
        if (!shape && (base.x != m_editBasePoint.x || base.y != m_editBasePoint.y)) {
            const int answer =
                m_w.MessageBox(LangTable().GetText(u"BASEPOINT_CHANGED"), os::MB_YESNO | os::MB_ICONQUESTION);
            m_w.TakeFocus();
            // The answer No is the one that moves the references.
            moveRefs = answer == os::IDNO;
        }
        // The window leaves the edited block before a temporary one is removed from the table.
        m_w.SetBlock(m_previousBlock, true);
        m_previousBlock = nullptr;
        if (shape) {
            ::EndShapeEdit(edited);
            shape->SetBasePoint(base);
            if (drawing) drawing->GetBlockTable()->RemoveBlock(edited);
        } else if (drawing) {
            // The shift is new minus old: a base point moved from 1,1 to 6,3 passes 5 and 2. The
            // references are regenerated afterwards, moved or not.
            if (moveRefs) drawing->MoveBlockRefsOf(edited, base.x - m_editBasePoint.x, base.y - m_editBasePoint.y);
            drawing->RegenBlockRefsOf(edited);
        }
        // Updated first, because ApplyBlockSettings takes the window extents from the block.
        if (m_w.GetBlock()) m_w.GetBlock()->UpdateExtents(nullptr);
        m_w.ApplyBlockSettings();
        m_w.Escape(0, true);
    }
    m_w.ClearViewHistory();
    UpdatePropWnd(m_w.Frame().propWnd, true);
    return true;
}
