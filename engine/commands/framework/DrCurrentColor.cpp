/*
 * Runs the colour dialog on a local copy of the current colour, so a cancelled or missing dialog
 * changes nothing. An accepted value goes either to the selection or to the drawing, not to both,
 * and then joins the recent colours.
 */
#include "commands/framework/DrCurrentColor.h"

#include "commands/framework/DrDialogEntries.h"
#include "database/drawing/DrDrawing.h"
#include "database/entity/DrDbBlock.h"
#include "database/entity/DrDbEntity.h"
#include "database/props/DrUsedColors.h"
#include "edit/selection/DrSelection.h"
#include "commands/framework/DrCommandContext.h"

bool EditCurrentColor(DrWindow& window, int32_t propId) {
    const DrCommandContext c(window);
    DrDrawing* drawing = c.GetDrawing();
    if (!drawing) return false;
    // With a selection this decides just the colour the dialog starts from: the entities get
    // SetColor either way.
    const bool fill = propId == kPropCurrentFillColor;
    uint32_t value = uint32_t(fill ? drawing->GetCurrentFillColor() : drawing->GetCurrentColor());
    if (!RunColorDialog(c.Hwnd(), &window, &value, true)) return false;
    const int32_t color = int32_t(value);

    DrDbBlock* block = c.GetBlock();
    bool selected = false;
    for (DrDbEntity* e = block ? block->GetFirstEntity() : nullptr; e; e = e->Next()) {
        if (!e->IsSelected()) continue;
        selected = true;
        // The entity reports the change (and a hatch takes it as its fill
        // colour too).
        e->SetColor(color);
    }
    // The selection is cleared after the walk, since the loop tests each entity's selected flag.
    if (selected) UnselectAll(*block);
    else if (fill) drawing->SetFillColor(color);
    else drawing->SetColor(color);

    DrUsedColors* recent = drawing->GetUsedColors();
    int index = 0;
    if (recent && !recent->Find(color, index)) recent->Add(color);
    return true;
}
