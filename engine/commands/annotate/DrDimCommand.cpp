#include "commands/annotate/DrDimCommand.h"

#include "commands/input/DrWindowInput.h"
#include "entities/dims/DrDbDim.h"
#include "view/DrWindow.h"
#include "view/DrWindowGuard.h"

bool DrDimCommand::BeginRun(DrDbDim* entity, const char16_t* modeKey) {
    if (!entity) return false;
    temp = static_cast<DrDbDim*>(HideTemp(entity));
    step = 1;
    SetCommandTitle(*window, PromptKey().c_str(), modeKey);
    return true;
}

void DrDimCommand::Finish() {
    DropTemp(*window, temp);
    window->Invalidate();
    window->TakeFocus();
    SetConstruction(*window, false);
}

void DrDimCommand::OnText(const char16_t* text) { TypedPointAsClick(*this, text); }

void DrDimCommand::OnRButton(const CGePoint&, os::Point, bool, bool) {
    if (Menu({{2, u"CMD_MENU_RESUME", false}, {1, u"CMD_MENU_EXIT", false}}) == 1) Exit();
}

uint32_t DrDimCommand::Menu(std::initializer_list<DrMenuItem> items) {
    const DrWindowGuard guard(*window);
    const uint32_t chosen = TrackCommandMenu(*window, items);
    if (!guard.Alive()) return 0;
    if (chosen != 0) InputOf(*window).swallowClick = false;
    return chosen;
}

bool DrDimCommand::Coincides(const CGePoint& a, const CGePoint& b) const {
    return IsPointNear(a, b, 10.0 * window->ScaleX());
}

void DrDimCommand::Commit() {
    CommitTempEntity(*window, temp);
    temp = nullptr;
    Exit();
    window->Invalidate();
}

void DrDimCommand::DrawRubberBand(os::HDC dc) { DrAnnotateCommand::DrawRubberBand(dc, temp); }
