#include "commands/modify/CCmd_BREAK.h"

#include <string>
#include <vector>

#include "base/CWvLangTable.h"
#include "commands/framework/DrNumberText.h"
#include "commands/input/DrPicking.h"
#include "database/entity/DrDbBlock.h"
#include "database/entity/DrDbEntity.h"
#include "database/entity/DrSelSet.h"
#include "edit/curves/CurveBreak.h"
#include "edit/selection/DrSelTransform.h"
#include "edit/selection/DrSelection.h"
#include "database/undo/DrUndoList.h"
#include "view/DrPaintContext.h"
#include "view/DrWindow.h"
#include "view/DrWindowDraw.h"
#include "view/DrWindowPointer.h"

namespace {

// The decimal integer at the start of text (optional sign, then digits;
// none reads 0), held within what the range check needs.
int64_t LeadingInteger(const std::u16string& text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';
    int64_t value = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
        if (value < 1000000000) value = value * 10 + (text[i] - u'0');
    return negative ? -value : value;
}

}  // namespace

// ---- BREAK ----

bool CCmd_BREAK::Start(uint32_t) {
    pointCount = 0;
    SetCommandTitle(*window, u"CMD_BREAK");
    block = window->GetBlock();
    step = 1;
    HideCrossHair();
    grips.Save();
    window->Invalidate();
    return true;
}

void CCmd_BREAK::Finish() {
    grips.Restore();
    if (block) UnselectAll(*block);
    RestoreCrossHair();
}

void CCmd_BREAK::OnPoint(const CGePoint& point, os::Point, bool, bool) {
    if (!block) return;
    if (step == 1) {
        DrDbEntity* e = PickAt(*window, point);
        if (!e || !HasTypeIn(*e, kBreakableTypes)) return;
        SelectEntity(*block, e, true);
        window->Invalidate();
        return;
    }
    if (step != 2) return;
    const CGeRect square = PickSquare(*window, point);
    bool onEntity = false;
    for (DrEntPtr* p = block->GetSelSet().GetFirst(); p && !onEntity; p = p->Next())
        onEntity = p->entity && p->entity->HitRect(square, true, true);
    if (!onEntity || pointCount >= kMaxPoints) return;
    points[pointCount++] = point;
    window->Invalidate();
}

void CCmd_BREAK::OnRButton(const CGePoint&, os::Point, bool, bool) {
    if (step == 1) {
        if (SelectionCount(*window) > 0) {
            step = 2;
            pointCount = 0;
            window->Invalidate();
        } else {
            Exit();
        }
        return;
    }
    if (step == 2 && pointCount > 0 && block) {
        // Breaking changes the selection: the chosen entities are taken first.
        std::vector<DrDbEntity*> chosen;
        for (DrEntPtr* p = block->GetSelSet().GetFirst(); p; p = p->Next())
            if (p->entity) chosen.push_back(p->entity);
        bool any = false;
        for (DrDbEntity* e : chosen)
            any = BreakEntity(*block, *e, points, int(pointCount), window->Pointer().GetPickBoxSize()) || any;
        if (any) window->Invalidate();
    }
    Exit();
}

void CCmd_BREAK::OnMouseMove(os::HDC dc, const CGePoint& point, os::Point, bool, bool, os::COLORREF) {
    if (step == 1) {
        SetCursorText(*window, u"BREAK_SEL_ENTS");
        DrawPickBoxAt(*window, dc, point, 0);
        return;
    }
    SetCursorText(*window, u"BREAK_POINT");
    window->DrawCrossAt(dc, point.x, point.y, int(2 * window->PixelWidth()));
    const DrPaintContext pc = window->MakePaintContext();
    for (int64_t i = 0; i < pointCount; ++i)
        window->Primitives().DrawPointMark(pc, dc, points[i], 0x23, 10.0 * window->ScaleX());
}

// ---- SPLIT ----

bool CCmd_SPLIT::Start(uint32_t) {
    if (!RequireSelection(*this)) return false;
    std::u16string text;
    for (char c : std::to_string(parts)) text.push_back(char16_t(c));
    const bool ok = AskValue(*window, LangTable().GetText(u"CMD_SPLIT"), u"SPLIT_INPUT_NUM", text, false);
    const int64_t n = ok ? LeadingInteger(text) : 0;
    if (n < kSplitPartsMin || n > kSplitPartsMax) return false;
    parts = int32_t(n);
    if (DrDbBlock* block = window->GetBlock()) {
        DrUndoGroupScope group(window->GetDrawing());
        SelSplit(*block, parts);
    }
    window->ApplyBlockSettings();
    return false;
}
