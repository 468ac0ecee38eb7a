#include "commands/annotate/DrAnnotateCommand.h"

#include "commands/draw/DrDrawCommand.h"
#include "commands/framework/DrNumberText.h"
#include "database/entity/DrDbEntity.h"
#include "view/DrWindow.h"

bool DrAnnotateCommand::StartConstruction() {
    if (!CheckActiveLayer()) return false;
    SetConstruction(*window, true);
    return true;
}

std::u16string DrAnnotateCommand::Number(double value) const { return NumberText(TextSettings(*window), value); }

void DrAnnotateCommand::PointText(const char16_t* format, const CGePoint& p) {
    SetCursorText(*window, format, Number(p.x), Number(p.y));
}

void DrAnnotateCommand::DrawRubberBand(os::HDC dc, DrDbEntity* entity) {
    if (!entity) return;
    entity->Regen();
    DrawTempEntity(*window, dc, entity);
}
