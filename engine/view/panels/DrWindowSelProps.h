// DrWindowSelProps: the window's side of the property window: the rows, the
// values as text and the edits of the selected entities of the shown block
// or, with type key 0, of the drawing, the block and the view. One belongs
// to each window (DrWindow::SelectionProps()).
#pragma once

#include <cstdint>

class DrPropRowDef;
class DrWindow;

class DrWindowSelProps {
public:
    explicit DrWindowSelProps(DrWindow& window) : m_w(window) {}
    DrWindowSelProps(const DrWindowSelProps&) = delete;
    DrWindowSelProps& operator=(const DrWindowSelProps&) = delete;

    // Row row of the panel: of the first selected entity of typeKey, or of
    // the drawing, block and view (past their last row: true, def
    // untouched); false without a shown block.
    bool GetSelectionPropRow(int32_t typeKey, uint32_t row, DrPropRowDef* def);
    // The value of property id as text (8000 units at most), "#_VaRiEs_#"
    // when the selected entities differ.
    bool GetSelectionPropText(int32_t typeKey, uint32_t id, char16_t* text);
    // Sets property id from text on every selected, unlocked entity of
    // typeKey, in one undo group.
    bool SetSelectionProp(int32_t typeKey, uint32_t id, const char16_t* text);

private:
    DrWindow& m_w;
};
