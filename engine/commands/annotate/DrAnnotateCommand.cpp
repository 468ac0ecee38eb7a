/*
 * Shows points as cursor text in the drawing's number format, redraws a temporary entity, and sets
 * the construction flag once the layer check passes.
 */
#include "commands/annotate/DrAnnotateCommand.h"

#include "commands/draw/DrDrawCommand.h"
#include "commands/framework/DrNumberText.h"
#include "database/entity/DrDbEntity.h"

bool DrAnnotateCommand::StartConstruction() {
    if (!CheckActiveLayer()) return false;
    SetConstruction(*Window(), true);
    return true;
}

std::u16string DrAnnotateCommand::Number(double value) const { return NumberText(TextSettings(*Window()), value); }

void DrAnnotateCommand::PointText(const char16_t* format, const CGePoint& p) {
    SetCursorText(*Window(), format, Number(p.x), Number(p.y));
}

void DrAnnotateCommand::DrawRubberBand(os::HDC dc, DrDbEntity* entity) {
    if (!entity) return;
    // Rebuilt first, so the band reflects values changed since the last draw.
    entity->Regen();
    DrawTempEntity(*Window(), dc, entity);
}
