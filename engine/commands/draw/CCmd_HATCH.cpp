/*
 * Fills the current selection with one new hatch in a single pass through Start. The extents of
 * the selected entities that can form an area are merged and handed to the dialog, whose answers
 * then set the pattern, scale and angle. The hatch joins the block before its boundary is
 * collected, with block events suppressed until it is complete.
 */
#include "commands/draw/CCmd_HATCH.h"

#include <algorithm>
#include <vector>

#include "commands/draw/DrDrawCommand.h"
#include "commands/framework/DrDialogEntries.h"
#include "database/drawing/DrDrawing.h"
#include "database/entity/DrDbBlock.h"
#include "database/entity/DrEntityTraits.h"
#include "entities/hatch/DrDbHatch.h"
#include "entities/hatch/DrHatchPattern.h"
#include "geometry/GeAngle.h"
#include "core/constants.h"
#include "ui/msgbox.h"
#include "view/DrWindowGuard.h"
#include "database/undo/DrEntReport.h"

bool CCmd_HATCH::Refuse(const char16_t* key) {
    Message(key, os::MB_OK | os::MB_ICONERROR);
    return false;
}

bool CCmd_HATCH::Start(uint32_t) {
    if (!CheckActiveLayer()) return false;
    DrDbBlock* block = Context().GetBlock();
    if (!block) return false;
    DrSelSet& selection = block->GetSelSet();
    if (selection.GetCount() == 0 || !selection.GetFirst()) return Refuse(u"NOSELENTS");
    CGeRect area{0.0, 0.0, 0.0, 0.0};
    for (DrEntPtr* item = selection.GetFirst(); item; item = item->Next()) {
        if (!item->entity || !EntityTypeHas(item->entity->GetType(), kTraitHatchArea)) continue;
        const CGeRect& e = item->entity->GetExtents();
        // A zero rectangle stands for no area found yet, so the first extents replace it instead
        // of being merged with the origin.
        if (area.IsZero()) {
            area = e;
        } else {
            area.xmin = std::min(area.xmin, e.xmin);
            area.ymin = std::min(area.ymin, e.ymin);
            area.xmax = std::max(area.xmax, e.xmax);
            area.ymax = std::max(area.ymax, e.ymax);
        }
    }
    // Lines alone can bound a hatch but give the dialog no area.
    if (area.IsZero()) return Refuse(u"HATCH_NOENTS");
    params.minCorner = {area.xmin, area.ymin};
    params.maxCorner = {area.xmax, area.ymax};
    // The window may close while the dialog is up, so the guard is asked before the block is used
    // again.
    const DrWindowGuard guard = Context().Guard();
    if (!RunHatchDialog(Window(), &params) || !guard.Alive()) return false;

    DrDbHatch* hatch = static_cast<DrDbHatch*>(block->AddEntity(DrDbHatch::Create(block)));
    if (!hatch) return false;
    // Built quietly, then reported once as added.
    const bool quiet = block->GetEventsSuppressed();
    block->SetEventsSuppressed(true);
    // The hatch falls back to solid when no pattern or file is named, or when the pattern cannot
    // be read.
    bool patterned = false;
    if (params.pattern[0] && !params.patternFile.empty()) {
        std::vector<char16_t> text(kPatternBuffer, u'\0');
        if (ReadHatchPattern(params.patternFile.c_str(), params.pattern, text.data(), text.size())) {
            hatch->ParsePattern(text.data());
            hatch->SetPatternName(params.pattern);
            patterned = true;
        }
    }
    if (!patterned) hatch->SetSolid();
    // Every selected entity is offered; the hatch takes the kinds it can.
    for (DrEntPtr* item = selection.GetFirst(); item; item = item->Next())
        if (item->entity && item->entity != hatch) hatch->AddBoundaryEntity(item->entity);
    // A scale of 0 or below leaves the hatch's own scale in place.
    if (params.scale > 0.0) hatch->SetScale(params.scale);
    hatch->SetAngle(NormalizeAngle(params.angle));
    // Comes after the boundary, pattern, scale and angle are set, since it builds from all of
    // them.
    hatch->Regen();
    // Puts back the saved state rather than false, so a suppression already in force outlasts this
    // command.
    block->SetEventsSuppressed(quiet);
    // One undo takes the hatch back out.
    block->UpdateExtents(hatch);
    ReportEntityAdded(*hatch, {.ownGroup = true});
    Context().Invalidate();
    return false;
}
