/*
 * Breaks chosen entities at clicked points, and divides selected curves into equal parts. The
 * break runs in two steps: clicks first add breakable entities to the block's selection, a right
 * click moves on, further clicks collect points, and a second right click does the breaking and
 * exits. Its Start saves the grips setting and hides the cross-hair, and Finish undoes both and
 * clears the selection. The split has no steps: it asks for a number and does all its work inside
 * Start.
 */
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
#include "view/CCoordSpace.h"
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
    // Digits stop being added once the value reaches 1000000000, so a long input cannot overflow;
    // the largest result is 9999999999, still far outside the accepted range. "12abc" reads 12.
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
        if (value < 1000000000) value = value * 10 + (text[i] - u'0');
    return negative ? -value : value;
}

}  // namespace

// ---- BREAK ----

bool CCmd_BREAK::Start(uint32_t) {
    pointCount = 0;
    SetCommandTitle(*Window(), u"CMD_BREAK");
    block = Context().GetBlock();
    GoTo(Step::Entities);
    HideCrossHair();
    grips.Save();
    Context().Invalidate();
    return true;
}

void CCmd_BREAK::Finish() {
    grips.Restore();
    if (block) UnselectAll(*block);
    RestoreCrossHair();
}

void CCmd_BREAK::OnPoint(const CGePoint& point, os::Point, bool, bool) {
    if (!block) return;
    if (At(Step::Entities)) {
        DrDbEntity* e = PickAt(*Window(), point);
        if (!e || !HasTypeIn(*e, kBreakableTypes)) return;
        SelectEntity(*block, e, true);
        Context().Invalidate();
        return;
    }
    if (!At(Step::BreakPoints)) return;
    const CGeRect square = PickSquare(*Window(), point);
    bool onEntity = false;
    // A point counts when the pick square around it touches at least one selected entity; clicks
    // elsewhere are ignored.
    for (DrEntPtr* p = block->GetSelSet().GetFirst(); p && !onEntity; p = p->Next())
        onEntity = p->entity && p->entity->HitRect(square, true, true);
    // The limit guards the fixed points array; further clicks have no effect.
    if (!onEntity || pointCount >= kMaxPoints) return;
    points[pointCount++] = point;
    Context().Invalidate();
}

void CCmd_BREAK::OnRButton(const CGePoint&, os::Point, bool, bool) {
    if (At(Step::Entities)) {
        // Entities selected before the command started count here too, so a right click can go
        // straight to the points. With nothing selected it ends the command.
        if (SelectionCount(*Window()) > 0) {
            GoTo(Step::BreakPoints);
            pointCount = 0;
            Context().Invalidate();
        } else {
            Exit();
        }
        return;
    }
    if (At(Step::BreakPoints) && pointCount > 0 && block) {
        // Breaking changes the selection: the chosen entities are taken first.
        std::vector<DrDbEntity*> chosen;
        for (DrEntPtr* p = block->GetSelSet().GetFirst(); p; p = p->Next())
            if (p->entity) chosen.push_back(p->entity);
        bool any = false;
        // BreakEntity stands left of the || so that it runs for each chosen entity, even after an
        // earlier one was broken.
        for (DrDbEntity* e : chosen)
            any = BreakEntity(*block, *e, points, int(pointCount), Context().Pointer().GetPickBoxSize()) || any;
        if (any) Context().Invalidate();
    }
    Exit();
}

void CCmd_BREAK::OnMouseMove(os::HDC dc, const CGePoint& point, os::Point, bool, bool, os::COLORREF) {
    if (At(Step::Entities)) {
        SetCursorText(*Window(), u"BREAK_SEL_ENTS");
        DrawPickBoxAt(*Window(), dc, point, 0);
        return;
    }
    SetCursorText(*Window(), u"BREAK_POINT");
    Context().Space().DrawCrossAt(dc, point.x, point.y, int(2 * Context().Space().PixelWidth()));
    const DrPaintContext pc = Context().MakePaintContext();
    // The mark size is multiplied by ScaleX to stay the same on screen at different zooms.
    for (int64_t i = 0; i < pointCount; ++i)
        Context().Primitives().DrawPointMark(pc, dc, points[i], 0x23, 10.0 * Context().Space().ScaleX());
}

// ---- SPLIT ----

bool CCmd_SPLIT::Start(uint32_t) {
    if (!RequireSelection(*this)) return false;
    std::u16string text;
    for (char c : std::to_string(parts)) text.push_back(char16_t(c));
    const bool ok = AskValue(*Window(), LangTable().GetText(u"CMD_SPLIT"), u"SPLIT_INPUT_NUM", text, false);
    // A cancelled input becomes 0 and leaves through the same range check as a bad number, so
    // parts keeps its last valid value as the next suggestion.
    const int64_t n = ok ? LeadingInteger(text) : 0;
    if (n < kSplitPartsMin || n > kSplitPartsMax) return false;
    parts = int32_t(n);
    if (DrDbBlock* block = Context().GetBlock()) {
        // The group covers the whole split and closes before the block settings are applied.
        DrUndoGroupScope group(Context().GetDrawing());
        SelSplit(*block, parts);
    }
    Context().ApplyBlockSettings();
    // Returning false ends the run, as there are no steps to wait for.
    return false;
}
