/*
 * Runs the pick of two corners: the first click is stored and starts the second step, and the
 * second click hands both points to the subclass through OnRectangle. Mouse moves show the hint
 * and rubber band of the current step.
 */
#include "commands/inquire/CRectPickCmd.h"

#include <algorithm>

#include "base/CWvLangTable.h"
#include "commands/draw/DrDrawCommand.h"
#include "commands/framework/DrNumberText.h"
#include "view/CCoordSpace.h"

void CRectPickCmd::SetPromptText(const char16_t* key) { SetCommandTitle(*Window(), key); }

void CRectPickCmd::OnMouseMove(os::HDC dc, const CGePoint& point, os::Point, bool, bool, os::COLORREF) {
    if (At(Step::FirstCorner)) {
        SetCursorText(*Window(), u"%s", LangTable().GetText(u"CORNER_1"));
    } else if (At(Step::SecondCorner)) {
        SetCursorText(*Window(), u"%s", LangTable().GetText(u"CORNER_2"));
        if (ordered)
            Context().Space().DrawRect(dc, std::min(firstCorner.x, point.x), std::min(firstCorner.y, point.y),
                                       std::max(firstCorner.x, point.x), std::max(firstCorner.y, point.y));
        else
            Context().Space().DrawRect(dc, firstCorner.x, firstCorner.y, point.x, point.y);
    }
}

void CRectPickCmd::OnPoint(const CGePoint& point, os::Point, bool, bool) {
    if (At(Step::FirstCorner)) {
        firstCorner = point;
        GoTo(Step::SecondCorner);
        HideCrossHair();
    } else if (At(Step::SecondCorner)) {
        // The cross-hair comes back first, because OnRectangle may open a dialog or end the
        // command. The points go out in click order, not sorted.
        RestoreCrossHair();
        OnRectangle(firstCorner, point);
    }
}
