/*
 * Carries a temporary dimension from BeginRun, which hides it and enters the first step, to either
 * Commit or Finish.
 */
#include "commands/annotate/DrDimCommand.h"

#include "commands/input/DrWindowInput.h"
#include "entities/dims/DrDbDim.h"
#include "view/CCoordSpace.h"
#include "view/DrWindowGuard.h"

bool DrDimCommand::BeginRun(DrDbDim* entity, const char16_t* modeKey) {
    if (!entity) return false;
    temp = static_cast<DrDbDim*>(HideTemp(entity));
    GoTo(Step::FirstPick);
    SetCommandTitle(*Window(), PromptKey().c_str(), modeKey);
    return true;
}

void DrDimCommand::Finish() {
    DropTemp(*Window(), temp);
    Context().Invalidate();
    Context().TakeFocus();
    SetConstruction(*Window(), false);
}

void DrDimCommand::OnText(const char16_t* text) { TypedPointAsClick(*this, text); }

void DrDimCommand::OnRButton(const CGePoint&, os::Point, bool, bool) {
    if (Menu({{2, u"CMD_MENU_RESUME", false}, {1, u"CMD_MENU_EXIT", false}}) == 1) Exit();
}

uint32_t DrDimCommand::Menu(std::initializer_list<DrMenuItem> items) {
    const DrWindowGuard guard = Context().Guard();
    const uint32_t chosen = TrackCommandMenu(*Window(), items);
    // The window can go away while the popup is open, so its input state is touched after this
    // check; a lost window reads as a dismissal.
    if (!guard.Alive()) return 0;
    if (chosen != 0) InputOf(*Window()).swallowClick = false;
    return chosen;
}

bool DrDimCommand::Coincides(const CGePoint& a, const CGePoint& b) const {
    // At a scale of 0.5, points up to 5 units apart in x and in y coincide.
    return IsPointNear(a, b, 10.0 * Context().Space().ScaleX());
}

void DrDimCommand::Commit() {
    CommitTempEntity(*Window(), temp);
    // Cleared before Exit, so that Finish finds no dimension to drop.
    temp = nullptr;
    Exit();
    Context().Invalidate();
}

void DrDimCommand::DrawRubberBand(os::HDC dc) { DrAnnotateCommand::DrawRubberBand(dc, temp); }
