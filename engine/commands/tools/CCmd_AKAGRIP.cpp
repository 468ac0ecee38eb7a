/*
 * Turns or stretches one line from its grip menu, with a preview under the cursor and a commit on
 * a click or typed text. Start checks the mode and the menu's target and stores the line, grip and
 * pivot that the later events share; Finish lets go of the line, and the event handlers return at
 * once without one. A handler first computes a placed copy through PlaceFor or PlaceForText,
 * leaving the entity untouched, and Apply then writes that copy back. A refused placement keeps
 * the command running.
 */
#include "commands/tools/CCmd_AKAGRIP.h"

#include <cmath>

#include "base/TextFormat.h"
#include "commands/framework/DrNumberText.h"
#include "commands/framework/DrTypedInput.h"
#include "commands/input/DrPicking.h"
#include "commands/tools/DrContextMenus.h"
#include "database/drawing/DrDrawing.h"
#include "database/entity/DrDbBlock.h"
#include "database/entity/DrSelSet.h"
#include "database/undo/DrUndoList.h"
#include "entities/basic/DrDbLine.h"
#include "geometry/GeAngle.h"
#include "view/CCoordSpace.h"
#include "database/undo/DrRecordedChange.h"

namespace {

constexpr size_t kCursorTextCapacity = 64;

// A negative distance goes the opposite way along the angle, which the placements use to find a
// start behind its end.
CGePoint Polar(const CGePoint& from, double angle, double distance) {
    return {from.x + distance * std::cos(angle), from.y + distance * std::sin(angle)};
}

// The end on the start within the geometric tolerance in both coordinates.
bool Degenerate(const CGeLine& l) {
    return std::fabs(l.x2 - l.x1) <= kGeTolerance && std::fabs(l.y2 - l.y1) <= kGeTolerance;
}

void SetStart(CGeLine& l, const CGePoint& p) {
    l.x1 = p.x;
    l.y1 = p.y;
}
void SetEnd(CGeLine& l, const CGePoint& p) {
    l.x2 = p.x;
    l.y2 = p.y;
}

}  // namespace

bool CCmd_AKAGRIP::Start(uint32_t startMode) {
    if (startMode != uint32_t(kModeRotate) && startMode != uint32_t(kModeExtend)) return false;
    // Targets other than a line are refused before any member is set, so a failed start leaves the
    // command's state as it was.
    auto* target = dynamic_cast<DrDbLine*>(GetMenuTargetEntity(*Window()));
    if (!target) return false;
    mode = int32_t(startMode);
    grip = MenuTarget().grip;
    line = target;
    editWindow = Window();
    GoTo(Step::Place);
    const CGePoint s = line->Start(), e = line->End();
    // Rotation turns about the end opposite the grip, or about the midpoint for the middle grip: a
    // line from (0, 0) to (10, 0) held at its middle turns about (5, 0).
    if (mode == kModeRotate) pivot = grip == 0 ? e : grip == 2 ? s : CGePoint{(s.x + e.x) / 2.0, (s.y + e.y) / 2.0};
    else if (grip == 0 || grip == 2) pivot = grip == 0 ? e : s;
    Context().SetHintText(mode == kModeRotate ? u"LINE_ROTATE" : u"LINE_EXTEND");
    Context().Invalidate();
    return true;
}

void CCmd_AKAGRIP::Finish() {
    mode = 0;
    grip = 0;
    line = nullptr;
    editWindow = nullptr;
}

bool CCmd_AKAGRIP::PlaceFor(const CGePoint& c, CGeLine& placed, double& angle) const {
    // Starting from a copy keeps the end that is not being moved exactly as it is.
    placed = *line;
    angle = 0.0;
    const CGePoint s = line->Start(), e = line->End();
    if (mode == kModeRotate) {
        const double length = PointDistance(s, e);
        if (grip == 0) {
            // The angle runs from the cursor to the fixed end, so the start lies one length back
            // along it. For a line (0, 0) to (10, 0) and the cursor at (10, 5), the angle points
            // down and the start lands at (10, 10), on the cursor's side.
            angle = GetAngle(c, e);
            SetStart(placed, Polar(e, angle, -length));
        } else if (grip == 1) {
            angle = GetAngle(pivot, c);
            SetStart(placed, Polar(pivot, angle, -length / 2.0));
            SetEnd(placed, Polar(pivot, angle, length / 2.0));
        } else if (grip == 2) {
            angle = GetAngle(s, c);
            SetEnd(placed, Polar(s, angle, length));
        }
        return true;
    }
    const double d = GetAngle(s, e);
    // The dot product with the line's unit direction projects the cursor onto the line. For (0, 0)
    // to (10, 0) and the cursor at (14, 3) it is 14, so grip 2 moves the end to (14, 0).
    const double along = (c.x - s.x) * std::cos(d) + (c.y - s.y) * std::sin(d);
    const CGePoint q = Polar(s, d, along);
    if (grip == 0) SetStart(placed, q);
    else if (grip == 2) SetEnd(placed, q);
    // Refuses a projection that lands on the opposite end, which would leave a line without length
    // or direction.
    return !Degenerate(placed);
}

bool CCmd_AKAGRIP::PlaceForText(const char16_t* text, CGeLine& placed) const {
    placed = *line;
    const CGePoint s = line->Start(), e = line->End();
    if (mode == kModeRotate) {
        const double m = ParseTypedAngle(&TextSettings(*Window()), text);
        const double length = PointDistance(s, e);
        if (grip == 0) {
            SetStart(placed, Polar(e, m, -length));
        } else if (grip == 1) {
            SetStart(placed, Polar(pivot, m, -length / 2.0));
            SetEnd(placed, Polar(pivot, m, length / 2.0));
        } else if (grip == 2) {
            SetEnd(placed, Polar(s, m, length));
        }
        return true;
    }
    // The number is the new total length measured from the fixed end, not an amount to add. With 4
    // typed for the start of (0, 0) to (10, 0), the start moves to (6, 0); a negative number puts
    // it beyond the end, and 0 is refused as degenerate.
    const double v = ReadTypedNumber(text);
    const double d = GetAngle(s, e);
    if (grip == 0) SetStart(placed, Polar(e, d, -v));
    else if (grip == 2) SetEnd(placed, Polar(s, d, v));
    return !Degenerate(placed);
}

void CCmd_AKAGRIP::Apply(const CGeLine& placed) {
    // An exact comparison keeps an unchanged line from recording a change; the regeneration below
    // runs either way.
    if (placed.x1 != line->x1 || placed.y1 != line->y1 || placed.x2 != line->x2 || placed.y2 != line->y2) {
        // Built before the first write and alive until the block closes, so all four coordinates
        // fall within one recorded change.
        DrRecordedChange change(*line);
        line->x1 = placed.x1;
        line->y1 = placed.y1;
        line->x2 = placed.x2;
        line->y2 = placed.y2;
    }
    line->Regen();
}

void CCmd_AKAGRIP::Commit(bool placedOk, const CGeLine& placed) {
    DrDrawing* drawing = Context().GetDrawing();
    // Without a drawing or an undo list the edit still goes through, just ungrouped.
    DrUndoList* undo = drawing ? drawing->GetUndoList() : nullptr;
    if (undo) undo->BeginGroup();
    if (placedOk) {
        Apply(placed);
        if (DrDbBlock* block = line->GetBlock()) {
            block->UpdateExtents(line);
            block->GetSelSet().BuildGrips(false);
        }
    }
    // The group is closed on the refused path too, and before Exit, so it cannot stay open past
    // the command.
    if (undo) undo->EndGroup();
    if (placedOk) Exit();
}

void CCmd_AKAGRIP::OnMouseMove(os::HDC dc, const CGePoint& point, os::Point, bool, bool, os::COLORREF color) {
    if (!line) return;
    DrDbBlock* block = line->GetBlock();
    if (!block) return;
    // The previous flag is kept and put back at the end, so a suppression that was already on
    // survives the preview.
    const bool suppressed = block->GetEventsSuppressed();
    block->SetEventsSuppressed(true);
    CGeLine placed;
    double angle = 0.0;
    const bool ok = PlaceFor(point, placed, angle);
    if (mode == kModeExtend) {
        // Drawn before the placement's result is looked at, so the guide from the cursor to the
        // moved end also shows for a degenerate extension.
        const CGePoint q = grip == 0 ? placed.Start() : placed.End();
        Context().Space().DrawDottedLine(dc, point, q, color);
    }
    if (ok) {
        DrawEntityChanged(*Window(), dc, *line, [&](DrDbEntity&) {
            Apply(placed);
            return true;
        });
        char16_t text[kCursorTextCapacity];
        if (mode == kModeRotate) FormatText(text, kCursorTextCapacity, u"A = %.3f", angle * kGeRadToDeg);
        else FormatText(text, kCursorTextCapacity, u"L = %.3f", placed.GetLength());
        SetCursorText(*Window(), text);
    }
    block->SetEventsSuppressed(suppressed);
}

void CCmd_AKAGRIP::OnPoint(const CGePoint& point, os::Point, bool, bool) {
    if (!line) return;
    CGeLine placed;
    double angle = 0.0;
    const bool ok = PlaceFor(point, placed, angle);
    Commit(ok, placed);
}

void CCmd_AKAGRIP::OnText(const char16_t* text) {
    if (!line) return;
    CGeLine placed;
    // A null text is read as an empty one.
    const bool ok = PlaceForText(text ? text : u"", placed);
    Commit(ok, placed);
}
