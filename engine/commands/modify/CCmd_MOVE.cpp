#include "commands/modify/CCmd_MOVE.h"

#include "commands/draw/DrDrawCommand.h"
#include "commands/framework/DrCommandRun.h"
#include "commands/framework/DrNumberText.h"
#include "commands/framework/DrTypedInput.h"
#include "commands/input/DrSelTransform.h"
#include "commands/input/DrWindowInput.h"
#include "commands/modify/DrModifyCommand.h"
#include "geometry/GeAngle.h"
#include "view/DrWindow.h"

void SetDisplacementText(DrWindow& w, const CGePoint& base, const CGePoint& cursor) {
    const DrDrawingSettings& s = TextSettings(w);
    SetCursorText(w, u"@ %s, %s [ L=%s  A=%s ]", NumberText(s, cursor.x - base.x), NumberText(s, cursor.y - base.y),
                  NumberText(s, PointDistance(base, cursor)), AngleText(s, DirectionToUser(s, GetAngle(base, cursor))));
}

bool IsRelativeText(const char16_t* text) { return text && text[0] == u'@'; }

bool CCmd_MOVE::Start(uint32_t) {
    if (!RequireSelection(*this)) return false;
    step = 1;
    InputOf(*window).swallowClick = false;
    SetCommandTitle(*window, u"CMD_MOVE");
    return true;
}

void CCmd_MOVE::MoveBy(const CGePoint& offset, bool copy) {
    TransformSelection(*window, MovePreview(offset), copy);
    window->ApplyBlockSettings();
    if (copy)
        window->Invalidate();
    else
        Exit();
}

void CCmd_MOVE::OnPoint(const CGePoint& point, os::Point, bool shift, bool ctrl) {
    if (step == 1) {
        basePoint = point;
        SetLastPoint(*window, &basePoint);
        step = 2;
    } else if (step == 2) {
        MoveBy({point.x - basePoint.x, point.y - basePoint.y}, shift || ctrl);
    }
}

void CCmd_MOVE::OnText(const char16_t* text) {
    CGePoint p;
    if (!ParseTypedPoint(*window, text, p, true, false)) return;
    if (step == 1 && IsRelativeText(text)) {
        basePoint = {};
        MoveBy(p, false);
    } else if (step == 1) {
        basePoint = p;
        SetLastPoint(*window, &basePoint);
        step = 2;
    } else if (step == 2) {
        MoveBy({p.x - basePoint.x, p.y - basePoint.y}, false);
    }
}

void CCmd_MOVE::OnMouseMove(os::HDC dc, const CGePoint& point, os::Point, bool, bool, os::COLORREF) {
    const DrDrawingSettings& s = TextSettings(*window);
    if (step == 1) {
        SetCursorText(*window, u"%s, %s", NumberText(s, point.x), NumberText(s, point.y));
        return;
    }
    if (step != 2) return;
    window->DrawLine(dc, basePoint, point);
    window->DrawCross(dc, basePoint, 2);
    DrawTransformPreview(*window, dc, MovePreview({point.x - basePoint.x, point.y - basePoint.y}));
    SetDisplacementText(*window, basePoint, point);
}
