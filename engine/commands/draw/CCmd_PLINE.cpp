/*
 * Draws polylines vertex by vertex and arrows from two points, previewing each on an entity that
 * already belongs to the block. For polylines, run holds the curve, its last placed vertex and the
 * closing and continuing flags, while direction carries the heading from one segment into the
 * next. Clicks add vertices until a closing click, Enter or a menu item leads to FinishPolyline,
 * which commits and goes on with a fresh curve unless the window wants a single entity. Start has
 * to come first, as points are ignored while there is no curve or arrow.
 */
#include "commands/draw/CCmd_PLINE.h"

#include "commands/framework/DrCommandsHooks.h"

#include <cmath>
#include <vector>

#include "base/CWvLangTable.h"
#include "base/TextFormat.h"
#include "base/TextHelpers.h"
#include "commands/framework/DrCommandText.h"
#include "commands/input/DrWindowInput.h"
#include "ui/menu.h"
#include "commands/draw/DrDrawCommand.h"
#include "commands/framework/DrCommandRun.h"
#include "commands/framework/DrNumberText.h"
#include "core/constants.h"
#include "database/aids/DrSelSettings.h"
#include "database/drawing/DrDrawing.h"
#include "database/entity/DrDbBlock.h"
#include "entities/basic/DrDbPolyline.h"
#include "entities/create/DrBlockCreate.h"
#include "entities/curves/DrDbArrow.h"
#include "entities/ops/BlockFind.h"
#include "geometry/CGeArc.h"
#include "geometry/GeAngle.h"
#include "ui/msgbox.h"
#include "view/CCoordSpace.h"
#include "view/DrWindowGuard.h"

// Without a block the curve is null, and clicks then place nothing.
void CCmd_PLINE::NewTemp() {
    DrDbBlock* block = Context().GetBlock();
    run.curve = block ? static_cast<DrDbPolyline*>(HideTemp(block->AddEntity(new DrDbPolyline(block, 0)))) : nullptr;
}

bool CCmd_PLINE::Start(uint32_t mode) {
    if (!CheckActiveLayer()) return false;
    DrDbBlock* block = Context().GetBlock();
    // Mode 2 takes its candidate from the window's contextPolyline, while mode 1 relies on one set
    // beforehand, as menu item 8 does, or on the FindLastPolyline finder handed to run.Start. In
    // the other modes NewTemp supplies the curve.
    if (mode == 2) run.candidate = ContextCurve<DrDbPolyline>(block, InputOf(*Window()).contextPolyline);
    const bool continuation = mode == 1 || mode == 2;
    if (!run.Start(
            *Window(), continuation, [block] { return FindLastPolyline(block); }, [this] { NewTemp(); }))
        return false;
    GoTo(continuation ? Step::ContinuedVertices : Step::Vertices);
    SetCommandTitle(*Window(), LangTable().GetText(u"CMD_PLINE"));
    SetConstruction(*Window(), true);
    return true;
}

bool CCmd_PLINE::AdjustPoint(const CGePoint& point, CGePoint& out, int32_t) { return run.Snap(*Window(), point, out); }

void CCmd_PLINE::OnPoint(const CGePoint& point, os::Point, bool shift, bool) {
    if (!run.curve) return;
    // Tested before AddVertex, so the click that ends the curve adds no vertex of its own.
    if (run.closing || run.EndsOpen(*Window(), point)) {
        FinishPolyline();
        return;
    }
    DrVertex* added = run.curve->AddVertex(point, 0.0, 0.0, 0.0);
    if (!added) return;
    if (!run.last) {
        // No segment leads to the first vertex, so the heading restarts at 0 and an arc drawn next
        // leaves along the positive x axis.
        run.firstPoint = point;
        direction = 0.0;
    } else {
        const CGePoint from = run.last->GetPoint();
        if (arcMode) {
            CGeArc arc;
            // The bulge belongs to the vertex where the segment starts, hence run.last and not
            // added. The arc leaves along direction, and its end tangent becomes the new
            // direction, so a following arc joins without a corner. If no arc can be built,
            // direction stays as it was.
            if (arc.SetStartDirEnd(from, direction, point)) {
                run.last->arc = arc.GetBulge();
                direction = arc.GetEndTangentAngle();
            }
        } else {
            // Shift keeps the distance of the click but not its angle: from (0,0) with direction
            // 0, a click at (3,4) lies 5 away and the vertex goes to (5,0).
            if (shift) MoveVertexTo(added, GetPolarPoint(from, direction, PointDistance(from, point)));
            // Measured to the vertex as placed, so it has to follow the Shift move.
            direction = GetAngle(from, added->GetPoint());
            run.last->arc = 0.0;
        }
    }
    run.last = added;
    SetLastPoint(*Window(), &point);
    Context().Invalidate();
}

void CCmd_PLINE::FinishPolyline() {
    if (!run.curve) return;
    run.curve->SetClosed(run.closing != 0);
    // A continued polyline is no new entity: its new vertices are recorded,
    // so undo takes them off and the polyline stays.
    DrDbBlock* block = run.curve->GetBlock();
    run.Commit(*Window(), block && block->GetSelSet().IsBoxMode());
    if (SingleEntity(*Window())) {
        Exit();
        return;
    }
    NewTemp();
}

// Returns false below two vertices and leaves the curve untouched. Otherwise the polyline is
// committed open, whatever closing held before.
bool CCmd_PLINE::EnterFinish() {
    if (!run.curve || run.curve->GetVertexCount() < 2) return false;
    run.closing = 0;
    FinishPolyline();
    return true;
}

void CCmd_PLINE::OnText(const char16_t* text) { TypedPointAsClick(*this, text); }

void CCmd_PLINE::OnMouseMove(os::HDC dc, const CGePoint& point, os::Point, bool shift, bool, os::COLORREF) {
    if (!run.curve || !run.last || run.curve->GetVertexCount() == 0) {
        SetVertexCursorText(*Window(), 0, nullptr, point);
        return;
    }
    DrawCloseSquare(*Window(), dc, run.curve->GetFirstVertex()->GetPoint());
    // The preview really extends the curve, so the entity can draw itself with the new segment.
    // The vertex must come off again before the method ends, or each mouse move would leave one
    // behind.
    DrVertex* provisional = run.curve->AddVertex(point, 0.0, 0.0, 0.0);
    if (!provisional) return;
    const CGePoint from = run.last->GetPoint();
    if (from.x != point.x || from.y != point.y) {
        if (arcMode) {
            CGeArc arc;
            // This bulge is written to a placed vertex and outlasts the preview. A straight click
            // resets it, and Finish clears it on a continued polyline.
            if (arc.SetStartDirEnd(from, direction, point)) run.last->arc = arc.GetBulge();
            Context().Space().DrawLine(dc, from, point);
        } else {
            run.last->arc = 0.0;
            if (shift) MoveVertexTo(provisional, GetPolarPoint(from, direction, PointDistance(from, point)));
        }
    }
    DrawTempEntity(*Window(), dc, run.curve);
    run.curve->DeleteVertex(provisional);
    SetVertexCursorText(*Window(), run.curve->GetVertexCount(), &from, point);
}

void CCmd_PLINE::OnPaint(os::HDC dc, os::COLORREF) {
    if (run.curve && run.curve->GetVertexCount() > 1) DrawTempEntity(*Window(), dc, run.curve);
}

void CCmd_PLINE::OnRButton(const CGePoint&, os::Point, bool, bool) {
    const bool twoVertices = run.last && run.last->Prev();
    // Continuing is offered only before the first vertex. The search may return the run's own
    // temporary curve, which the next line rules out.
    DrDbPolyline* found = !run.last ? FindLastPolyline(Context().GetBlock()) : nullptr;
    if (found == run.curve) found = nullptr;
    Context().Invalidate();
    os::HMENU menu = os::CreatePopupMenu();
    if (!menu) return;
    const auto add = [&](uint32_t id, const char16_t* key, bool checked) {
        os::AppendMenu(menu, os::MF_STRING | (checked ? os::MF_CHECKED : 0), id, LangTable().GetText(key));
    };
    if (twoVertices) {
        add(3, u"PLINE_MENU_ENTER", false);
        add(4, u"PLINE_MENU_CLOSE", false);
        add(5, u"PLINE_MENU_UNDO", false);
    }
    if (found) add(8, u"PLINE_MENU_CONT", false);
    add(7, u"PLINE_MENU_LINE", arcMode == 0);
    add(6, u"PLINE_MENU_ARC", arcMode == 1);
    if (!run.last) add(9, u"PLINE_MENU_FILE", false);
    add(1, u"CMD_MENU_EXIT", false);
    // The menu handles messages while it is open and the window may be destroyed meanwhile, so the
    // guard is checked before the command touches its state again.
    const DrWindowGuard guard = Context().Guard();
    const uint32_t chosen = TrackMenu(*Window(), menu);
    if (!guard.Alive()) return;
    if (chosen) InputOf(*Window()).swallowClick = false;
    switch (chosen) {
    case 1: Exit(); break;
    case 3:
        run.closing = 0;
        FinishPolyline();
        break;
    case 4:
        run.closing = 1;
        FinishPolyline();
        break;
    case 5: run.UndoLast(*Window()); break;
    case 6: arcMode = 1; break;
    case 7: arcMode = 0; break;
    case 8:
        run.candidate = found;
        Start(1);
        break;
    case 9:
        // The hook is optional. Only when it reports success is the curve it was given committed
        // and the command ended; otherwise the run goes on.
        if (run.curve && CommandsHooks().pointsFile && CommandsHooks().pointsFile(*Window(), *run.curve)) {
            FinishPolyline();
            Exit();
        }
        break;
    default: break;
    }
}

void CCmd_PLINE::Finish() {
    DrDbPolyline* held = run.curve;
    const bool continued = run.continuing != 0;
    run.closing = 0;
    // A continued polyline is a drawing entity and stays: the run keeps its
    // vertices (recorded for undo) unless Escape's question takes them back.
    if (run.KeepAtFinish(*this)) {
        FinishPolyline();
    } else if (held && continued) {
        // The end vertex of an open polyline starts no segment, so a bulge left there by the arc
        // preview is cleared before the entity is regenerated.
        if (DrVertex* last = held->GetLastVertex()) last->arc = 0.0;
        held->Regen();
        Context().Invalidate();
    }
    // What is left is an unfinished temporary polyline.
    run.End(*Window());
    SetConstruction(*Window(), false);
}

// ---- ARROW ----

bool CCmd_ARROW::Start(uint32_t) {
    if (!CheckActiveLayer()) return false;
    InputOf(*Window()).swallowClick = false;
    // A temporary arrow still held is reused, so a second Start does not add another to the block.
    if (!tempArrow) tempArrow = static_cast<DrDbArrow*>(HideTemp(NewArrow(Context().GetBlock())));
    GoTo(Step::StartPoint);
    SetCommandTitle(*Window(), LangTable().GetText(u"CMD_ARROW"));
    SetConstruction(*Window(), true);
    return true;
}

void CCmd_ARROW::Finish() {
    DropTemp(*Window(), tempArrow);
    SetConstruction(*Window(), false);
}

void CCmd_ARROW::OnText(const char16_t* text) { TypedPointAsClick(*this, text); }

void CCmd_ARROW::OnPoint(const CGePoint& point, os::Point, bool, bool) {
    if (!tempArrow) return;
    if (At(Step::StartPoint)) {
        tempArrow->SetStart(point);
        SetLastPoint(*Window(), &point);
        startPoint = point;
        GoTo(Step::EndPoint);
        return;
    }
    if (!At(Step::EndPoint)) return;
    tempArrow->SetEnd(point);
    CommitTempEntity(*Window(), tempArrow);
    SetSegmentEnd(*Window(), point, GetAngle(startPoint, point));
    // The committed arrow is now part of the drawing; clearing the pointer keeps DropTemp in
    // Finish from taking it away.
    tempArrow = nullptr;
    GoTo(Step::StartPoint);
    if (SingleEntity(*Window())) {
        Exit();
        return;
    }
    tempArrow = static_cast<DrDbArrow*>(HideTemp(NewArrow(Context().GetBlock())));
    Context().Invalidate();
}

void CCmd_ARROW::OnMouseMove(os::HDC dc, const CGePoint& point, os::Point, bool, bool, os::COLORREF) {
    const DrDrawingSettings& s = TextSettings(*Window());
    if (At(Step::StartPoint)) {
        SetCursorText(*Window(), u"%s, %s", NumberText(s, point.x), NumberText(s, point.y));
        return;
    }
    if (!At(Step::EndPoint) || !tempArrow) return;
    // The temporary arrow follows the cursor so that it can draw itself; the second click sets the
    // end anew.
    tempArrow->SetEnd(point);
    Context().Space().DrawCross(dc, startPoint, 2);
    SetCursorText(*Window(), u"%s, %s [ L=%s  A=%s ]", NumberText(s, point.x), NumberText(s, point.y),
                  NumberText(s, PointDistance(startPoint, point)),
                  AngleText(s, DirectionToUser(s, GetAngle(startPoint, point))));
    DrawTempEntity(*Window(), dc, tempArrow);
}
