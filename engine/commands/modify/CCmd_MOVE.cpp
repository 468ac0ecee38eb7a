/*
 * Moves or copies the selection by the offset between two points, clicked or typed. The first
 * point is stored in basePoint, the second is turned into an offset from it, and MoveBy applies
 * that offset. While the second point is awaited, OnMouseMove previews the result with the same
 * MovePreview transform that MoveBy uses.
 */
#include "commands/modify/CCmd_MOVE.h"

#include "commands/draw/DrDrawCommand.h"
#include "commands/framework/DrCommandRun.h"
#include "commands/framework/DrNumberText.h"
#include "commands/framework/DrTypedInput.h"
#include "commands/input/DrSelTransform.h"
#include "commands/input/DrWindowInput.h"
#include "commands/modify/DrModifyCommand.h"
#include "geometry/GeAngle.h"
#include "view/CCoordSpace.h"

void SetDisplacementText(DrWindow& w, const CGePoint& base, const CGePoint& cursor) {
    const DrDrawingSettings& s = TextSettings(w);
    // With the base at (1, 2) and the cursor at (4, 6) the offsets are 3 and 4 and the length is
    // 5. The angle is converted to the drawing's own direction settings before it is written.
    SetCursorText(w, u"@ %s, %s [ L=%s  A=%s ]", NumberText(s, cursor.x - base.x), NumberText(s, cursor.y - base.y),
                  NumberText(s, PointDistance(base, cursor)), AngleText(s, DirectionToUser(s, GetAngle(base, cursor))));
}

// Only the very first character is tested, and null text gives false.
bool IsRelativeText(const char16_t* text) { return text && text[0] == u'@'; }

bool CCmd_MOVE::Start(uint32_t) {
    if (!RequireSelection(*this)) return false;
    GoTo(Step::BasePoint);
    InputOf(*Window()).swallowClick = false;
    SetCommandTitle(*Window(), u"CMD_MOVE");
    return true;
}

void CCmd_MOVE::MoveBy(const CGePoint& offset, bool copy) {
    TransformSelection(*Window(), MovePreview(offset), copy);
    Context().ApplyBlockSettings();
    // Copying keeps the step and basePoint, so each further point places another copy measured
    // from the same base.
    if (copy)
        Context().Invalidate();
    else
        Exit();
}

void CCmd_MOVE::OnPoint(const CGePoint& point, os::Point, bool shift, bool ctrl) {
    if (At(Step::BasePoint)) {
        basePoint = point;
        SetLastPoint(*Window(), &basePoint);
        GoTo(Step::SecondPoint);
    } else if (At(Step::SecondPoint)) {
        // A base of (10, 10) and a point of (15, 12) give the offset (5, 2).
        MoveBy({point.x - basePoint.x, point.y - basePoint.y}, shift || ctrl);
    }
}

void CCmd_MOVE::OnText(const char16_t* text) {
    CGePoint p;
    if (!ParseTypedPoint(*Window(), text, p, true, false)) return;
    // Text starting with "@" at the first step is itself the displacement: "@5,0" moves the
    // selection by (5, 0) at once, with no second point.
    if (At(Step::BasePoint) && IsRelativeText(text)) {
        basePoint = {};
        MoveBy(p, false);
    } else if (At(Step::BasePoint)) {
        basePoint = p;
        SetLastPoint(*Window(), &basePoint);
        GoTo(Step::SecondPoint);
    } else if (At(Step::SecondPoint)) {
        // Here p is a position, so the base is subtracted. Typed points always move and never
        // copy.
        MoveBy({p.x - basePoint.x, p.y - basePoint.y}, false);
    }
}

void CCmd_MOVE::OnMouseMove(os::HDC dc, const CGePoint& point, os::Point, bool, bool, os::COLORREF) {
    const DrDrawingSettings& s = TextSettings(*Window());
    if (At(Step::BasePoint)) {
        SetCursorText(*Window(), u"%s, %s", NumberText(s, point.x), NumberText(s, point.y));
        return;
    }
    if (!At(Step::SecondPoint)) return;
    Context().Space().DrawLine(dc, basePoint, point);
    Context().Space().DrawCross(dc, basePoint, 2);
    DrawTransformPreview(*Window(), dc, MovePreview({point.x - basePoint.x, point.y - basePoint.y}));
    SetDisplacementText(*Window(), basePoint, point);
}
