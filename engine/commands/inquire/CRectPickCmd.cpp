#include "commands/inquire/CRectPickCmd.h"

#include <algorithm>

#include "base/CWvLangTable.h"
#include "commands/draw/DrDrawCommand.h"
#include "commands/framework/DrNumberText.h"
#include "view/DrWindow.h"

void CRectPickCmd::SetPromptText(const char16_t* key) { SetCommandTitle(*window, key); }

void CRectPickCmd::OnMouseMove(os::HDC dc, const CGePoint& point, os::Point, bool, bool, os::COLORREF) {
    if (step == 1) {
        SetCursorText(*window, u"%s", LangTable().GetText(u"CORNER_1"));
    } else if (step == 2) {
        SetCursorText(*window, u"%s", LangTable().GetText(u"CORNER_2"));
        if (ordered)
            window->DrawRect(dc, std::min(firstCorner.x, point.x), std::min(firstCorner.y, point.y),
                             std::max(firstCorner.x, point.x), std::max(firstCorner.y, point.y));
        else
            window->DrawRect(dc, firstCorner.x, firstCorner.y, point.x, point.y);
    }
}

void CRectPickCmd::OnPoint(const CGePoint& point, os::Point, bool, bool) {
    if (step == 1) {
        firstCorner = point;
        step = 2;
        HideCrossHair();
    } else if (step == 2) {
        RestoreCrossHair();
        OnRectangle(firstCorner, point);
    }
}
