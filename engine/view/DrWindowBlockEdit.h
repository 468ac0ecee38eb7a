// DrWindowBlockEdit: editing a block or a shape in a CAD window. The block
// is shown in place of the one before it, with its base point kept; ending
// the edit shows the one before again, asks whether the references follow a
// moved base point, and regenerates them. A shape is edited in a temporary
// block of its items, removed when the edit ends. One belongs to each
// window (DrWindow::BlockEdit()).
#pragma once

#include "geometry/CGePoint.h"

class DrDbBlock;
class DrDbShape;
class DrWindow;

class DrWindowBlockEdit {
public:
    // The temporary block a shape is edited in.
    static constexpr const char16_t* kShapeBlockName = u"_Shape_tmp_block_";

    explicit DrWindowBlockEdit(DrWindow& window) : m_w(window) {}
    DrWindowBlockEdit(const DrWindowBlockEdit&) = delete;
    DrWindowBlockEdit& operator=(const DrWindowBlockEdit&) = delete;

    bool BeginBlockEdit(DrDbBlock* block);
    bool EndBlockEdit();
    // False for a shape without items or while a shape is edited.
    bool BeginShapeEdit(DrDbShape* shape);
    // An ordinary block (not model space or a layout) is shown.
    bool IsEditingBlock() const;
    // The block shown before the edit began (null when none is edited).
    DrDbBlock* PreviousBlock() const { return m_previousBlock; }

private:
    DrWindow& m_w;
    DrDbBlock* m_previousBlock = nullptr;
    CGePoint m_editBasePoint;  // the base point of the block or shape edited
};
