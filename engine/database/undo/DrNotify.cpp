/*
 * Packs an entity event or grip drag into the numbered slots of a DrEventRaise and calls it, and
 * passes progress reports on to the drawing's progress box. The selection raisers share one path
 * that carries up to four doubles, while the two grip raisers share another that adds four ints.
 * Each path asks whether the raise is active before it fills in data, and fills everything before
 * the call. Only the grip raisers hand a result back to the caller.
 */
#include "database/undo/DrNotify.h"

#include "database/entity/DrDbBlock.h"
#include "database/entity/DrDbEntity.h"
#include "database/drawing/DrDrawing.h"
#include "database/undo/DrEvents.h"
#include "database/drawing/DrProgress.h"
#include "base/TextHelpers.h"

#include <string>

namespace {

void Fill(DrEventRaise& raise, DrDbBlock* block, DrDbEntity* e) {
    auto& data = raise.Data();
    // A null block is allowed and gives a null drawing; the entity is passed on unchecked.
    data.drawing = block ? block->GetDrawing() : nullptr;
    data.block = block;
    data.entity = e;
}

// Slots a transform has no value for are sent as 0: scaling about (10, 5) by 2 fills doubles 1 to
// 4 with 10, 5, 2, 0.
void RaiseWithDoubles(int32_t id, DrDbBlock* block, DrDbEntity* e, double d1, double d2, double d3, double d4) {
    DrEventRaise raise(id);
    if (!raise.Active()) return;
    Fill(raise, block, e);
    auto& data = raise.Data();
    data.doubles[1] = d1;
    data.doubles[2] = d2;
    data.doubles[3] = d3;
    data.doubles[4] = d4;
    raise.Call();
}

void FillGrip(DrEventRaise& raise, DrDbBlock* block, DrDbEntity* e, int32_t index, int32_t kind, int32_t flag1,
              int32_t flag2, const CGePoint& point, double direction) {
    Fill(raise, block, e);
    auto& data = raise.Data();
    data.ints[1] = index;
    data.ints[2] = kind;
    data.ints[3] = flag1;
    data.ints[4] = flag2;
    data.doubles[1] = point.x;
    data.doubles[2] = point.y;
    data.doubles[3] = direction;
}

}  // namespace

void RaiseSelMoved(DrDbBlock* block, DrDbEntity* e, double dx, double dy) {
    RaiseWithDoubles(kEventSelMoved, block, e, dx, dy, 0.0, 0.0);
}

void RaiseSelScaled(DrDbBlock* block, DrDbEntity* e, const CGePoint& base, double factor) {
    RaiseWithDoubles(kEventSelScaled, block, e, base.x, base.y, factor, 0.0);
}

void RaiseSelRotated(DrDbBlock* block, DrDbEntity* e, const CGePoint& base, double angle) {
    RaiseWithDoubles(kEventSelRotated, block, e, base.x, base.y, angle, 0.0);
}

void RaiseSelMirrored(DrDbBlock* block, DrDbEntity* e, const CGePoint& a, const CGePoint& b) {
    RaiseWithDoubles(kEventSelMirrored, block, e, a.x, a.y, b.x, b.y);
}

int32_t RaiseGripMoving(DrDbBlock* block, DrDbEntity* e, int32_t index, int32_t kind, int32_t flag1,
                        int32_t flag2, CGePoint& point, double& direction) {
    DrEventRaise raise(kEventGripMoving);
    // With no active raise the drag goes on as computed, and point and direction stay untouched.
    if (!raise.Active()) return kGripAnswerMove;
    FillGrip(raise, block, e, index, kind, flag1, flag2, point, direction);
    raise.Call();
    const int32_t answer = raise.Answer();
    if (answer == kGripAnswerSkip) return kGripAnswerSkip;
    if (answer != kGripAnswerReplace) return kGripAnswerMove;
    // Read from the slots FillGrip filled, and only for a replace answer, so changes made to them
    // under another answer are dropped.
    point = {raise.Data().doubles[1], raise.Data().doubles[2]};
    direction = raise.Data().doubles[3];
    return kGripAnswerReplace;
}

int32_t RaiseGripMoved(DrDbBlock* block, DrDbEntity* e, int32_t index, int32_t kind, int32_t flag1,
                       int32_t flag2, const CGePoint& point, double direction) {
    DrEventRaise raise(kEventGripMoved);
    if (!raise.Active()) return 0;
    FillGrip(raise, block, e, index, kind, flag1, flag2, point, direction);
    return raise.Call();
}

void DrDrawing::ReportProgress(int32_t type, int64_t value, const char16_t* text) {
    DrProgressBox* box = GetProgressBox();
    if (!box || type < 0) return;
    switch (type) {
    case 0:
    case 1: {
        // The box keeps at most 80 characters.
        std::u16string title(ShortenPathForDisplay(text ? text : u"", 64));
        if (title.size() > 80) title.resize(80);
        box->SetTitle(title.c_str());
        box->Paint();
        break;
    }
    case 2:
        // A range sets percentage mode; 0 switches to counting mode after it.
        if (value >= 1) {
            box->SetRange(0, value);
            box->SetPosition(0);
        } else if (value == 0) {
            box->SetRange(0, 1);
        } else {
            // A negative value becomes the lower bound: -40 gives the range -40 to 0, still in
            // percentage mode.
            box->SetRange(value, 0);
        }
        box->SetCountingMode(value == 0);
        box->Paint();
        break;
    case 3:
        // Advances the box without the Paint call that follows a new title or range.
        box->Step();
        break;
    default:
        break;
    }
}
