// Raisers of the notifications the editing code sends for single entities:
// selection transforms (136-139) and grip drags (163, 164).
#pragma once

#include <cstdint>

#include "geometry/CGePoint.h"

class DrDbBlock;
class DrDbEntity;

// Event 136: the entity was moved by (dx, dy).
void RaiseSelMoved(DrDbBlock* block, DrDbEntity* e, double dx, double dy);
// Event 137: scaled about base by factor.
void RaiseSelScaled(DrDbBlock* block, DrDbEntity* e, const CGePoint& base, double factor);
// Event 138: rotated about base by angle.
void RaiseSelRotated(DrDbBlock* block, DrDbEntity* e, const CGePoint& base, double angle);
// Event 139: mirrored about the line a-b.
void RaiseSelMirrored(DrDbBlock* block, DrDbEntity* e, const CGePoint& a, const CGePoint& b);

// Result of the grip event 164.
enum : int32_t {
    kGripAnswerMove = 0,     // move as computed
    kGripAnswerSkip = 1,     // do not move this grip
    kGripAnswerReplace = 2,  // point and direction were replaced by the host
};

// Event 164 before a grip moves: answers kGripAnswerSkip, kGripAnswerReplace
// (point and direction then hold the host's doubles 1 to 3) or
// kGripAnswerMove for every other code.
int32_t RaiseGripMoving(DrDbBlock* block, DrDbEntity* e, int32_t index, int32_t kind, int32_t flag1,
                        int32_t flag2, CGePoint& point, double& direction);
// Event 163 after the entity of a dragged grip changed; answers the
// procedure's own return value (0 when none was called).
int32_t RaiseGripMoved(DrDbBlock* block, DrDbEntity* e, int32_t index, int32_t kind, int32_t flag1,
                       int32_t flag2, const CGePoint& point, double direction);
