/*
 * Two commands that collect vertices by clicks into a hidden temporary entity: a multiline and a
 * road plan. The multiline keeps its curve, last vertex and closing state in run, and can commit
 * several curves in one run; the road plan holds its own pointers and ends after one. In both,
 * OnMouseMove adds a vertex at the cursor, draws the entity and takes the vertex out again, so
 * between events the entity holds only the placed vertices. Finish may still offer to keep an
 * unfinished curve before the leftovers are cleared.
 */
#include "commands/draw/CCmd_MLINE.h"

#include "base/CWvLangTable.h"
#include "commands/draw/DrDrawCommand.h"
#include "commands/framework/DrCommandRun.h"
#include "core/window.h"
#include "database/drawing/DrDrawing.h"
#include "database/entity/DrDbBlock.h"
#include "entities/civil/DrDbRPlan.h"
#include "entities/create/DrBlockCreate.h"
#include "entities/ops/BlockFind.h"
#include "entities/shapes/DrDbMline.h"
#include "geometry/GeAngle.h"
#include "ui/menu.h"

// ---- MLINE ----

void CCmd_MLINE::NewTemp() { run.curve = static_cast<DrDbMline*>(HideTemp(NewMline(Context().GetBlock()))); }

bool CCmd_MLINE::Start(uint32_t mode) {
    if (!CheckActiveLayer()) return false;
    const bool continuation = mode == 1;
    // The run gets one way to find the block's last multiline, for a continuation, and one to make
    // a new temporary curve.
    if (!run.Start(
            *Window(), continuation, [this] { return FindLastMline(Context().GetBlock()); }, [this] { NewTemp(); }))
        return false;
    GoTo(continuation ? Step::ContinuedVertices : Step::Vertices);
    SetCommandTitle(*Window(), u"CMD_MLINE");
    SetConstruction(*Window(), true);
    return true;
}

void CCmd_MLINE::Commit(bool next) {
    // The closed state chosen in the menu is applied before the curve is handed over.
    if (run.curve && run.curve->IsClosed() != (run.closing != 0)) run.curve->SetClosed(run.closing != 0);
    run.Commit(*Window());
    // Finish passes false: the run is already ending, so no further temporary curve may be made.
    if (!next) return;
    if (SingleEntity(*Window())) {
        Exit();
        return;
    }
    NewTemp();
}

bool CCmd_MLINE::AdjustPoint(const CGePoint& point, CGePoint& out, int32_t) { return run.Snap(*Window(), point, out); }

void CCmd_MLINE::OnPoint(const CGePoint& point, os::Point, bool shift, bool) {
    if (!run.curve) return;
    // A click that ends the curve commits it and adds no vertex of its own.
    if (run.closing || run.EndsOpen(*Window(), point)) {
        Commit(true);
        return;
    }
    DrVertex* previous = run.last;
    DrVertex* added = run.curve->AddVertex(point, 0.0);
    if (!added) return;
    if (previous) {
        // With Shift only the distance of the click is used: from (0,0) in direction 0, a click at
        // (3,4) puts the vertex at (5,0).
        const CGePoint from = previous->GetPoint();
        // Shift: the new segment goes on straight in the last direction.
        if (shift) MoveVertexTo(added, GetPolarPoint(from, lastDirection, PointDistance(from, point)));
        // Taken from the vertex's final place, so further Shift clicks stay on the same straight
        // line.
        lastDirection = GetAngle(from, added->GetPoint());
    } else {
        run.firstPoint = point;
        // There is no segment yet, so Shift on the second vertex goes along angle 0.
        lastDirection = 0.0;
    }
    run.last = added;
    SetLastPoint(*Window(), &point);
    Context().Invalidate();
}

void CCmd_MLINE::OnText(const char16_t* text) { TypedPointAsClick(*this, text); }

void CCmd_MLINE::OnMouseMove(os::HDC dc, const CGePoint& point, os::Point, bool shift, bool, os::COLORREF) {
    DrDbMline* mline = run.curve;
    if (!mline) return;
    if (!run.last) {
        SetVertexCursorText(*Window(), 0, nullptr, point);
        return;
    }
    const CGePoint last = run.last->GetPoint();
    DrawCloseSquare(*Window(), dc, run.firstPoint);
    // Lent to the curve for the drawing only; it must be deleted again below, or each mouse move
    // would leave a vertex behind.
    DrVertex* cursor = mline->AddVertex(point, 0.0);
    if (!cursor) return;
    if (shift && (point.x != last.x || point.y != last.y))
        MoveVertexTo(cursor, GetPolarPoint(last, lastDirection, PointDistance(last, point)));
    DrawTempEntity(*Window(), dc, mline);
    mline->DeleteVertex(cursor);
    // Measured to the cursor itself, also while Shift moves the vertex.
    SetVertexCursorText(*Window(), mline->GetVertexCount(), &last, point);
}

void CCmd_MLINE::OnPaint(os::HDC dc, os::COLORREF) {
    // A single vertex has no segment to draw.
    if (run.curve && run.curve->GetVertexCount() >= 2) DrawTempEntity(*Window(), dc, run.curve);
}

void CCmd_MLINE::OnRButton(const CGePoint&, os::Point, bool, bool) {
    // No "Continue" here: mode 1 comes only through the executor.
    switch (TrackCurveMenu(*Window(), run.last && run.last->Prev(), {1, 2, 15}, 0, 21, true)) {
    case 1:
        // Set before Commit, which turns it into the curve's closed state; 0 leaves the curve
        // open, 1 closes it.
        run.closing = 0;
        Commit(true);
        break;
    case 2:
        run.closing = 1;
        Commit(true);
        break;
    case 15: run.UndoLast(*Window()); break;
    case 21: Exit(); break;
    default: break;
    }
}

void CCmd_MLINE::Finish() {
    // The commit has to come before End, while the run still holds the curve.
    if (run.KeepAtFinish(*this)) Commit(false);
    run.End(*Window());
    SetConstruction(*Window(), false);
}

// ---- RPLAN ----

bool CCmd_RPLAN::Start(uint32_t) {
    if (!CheckActiveLayer()) return false;
    if (!tempPlan) {
        DrDbBlock* block = Context().GetBlock();
        tempPlan = block ? static_cast<DrDbRPlan*>(HideTemp(block->AddEntity(DrDbRPlan::Create(block)))) : nullptr;
    }
    // Null means that no vertex is placed yet, which the mouse move uses to choose its text.
    lastVertex = nullptr;
    GoTo(Step::Vertices);
    SetCommandTitle(*Window(), u"CMD_RPLAN");
    SetConstruction(*Window(), true);
    return true;
}

void CCmd_RPLAN::Commit() {
    // The plan was hidden while temporary and has to be shown again as a drawn entity.
    tempPlan->SetFlag(kEntFlagHidden, false);
    CommitTempEntity(*Window(), tempPlan);
    if (DrDbBlock* block = tempPlan->GetBlock()) block->GetSelSet().BuildGrips(false);
    // Needs at least two vertices, as the one before the last is read as well.
    DrRPlanRec* last = tempPlan->GetLastVertex();
    SetCurveEnd(*Window(), &last->Prev()->point, last->point);
    lastVertex = nullptr;
    // Cleared before Exit, so that Finish finds no plan to ask about or drop.
    tempPlan = nullptr;
    // One road plan per run, whatever the single-entity property says.
    Exit();
}

void CCmd_RPLAN::OnText(const char16_t* text) { TypedPointAsClick(*this, text); }

void CCmd_RPLAN::OnPoint(const CGePoint& point, os::Point, bool, bool) {
    if (!tempPlan) return;
    DrRPlanRec* v = tempPlan->AddVertex(point, 0.0, 0.0, 0.0);
    if (!v) return;
    lastVertex = v;
    SetLastPoint(*Window(), &point);
    Context().Invalidate();
}

void CCmd_RPLAN::OnMouseMove(os::HDC dc, const CGePoint& point, os::Point, bool, bool, os::COLORREF) {
    if (!tempPlan) return;
    if (!lastVertex) {
        SetVertexCursorText(*Window(), 0, nullptr, point);
        return;
    }
    const CGePoint last = lastVertex->point;
    // Temporary as in the multiline: drawn once and deleted before the vertices are counted for
    // the text.
    DrRPlanRec* cursor = tempPlan->AddVertex(point, 0.0, 0.0, 0.0);
    if (!cursor) return;
    DrawTempEntity(*Window(), dc, tempPlan);
    tempPlan->DeleteVertex(cursor);
    SetVertexCursorText(*Window(), uint32_t(tempPlan->GetVertexCount()), &last, point);
}

void CCmd_RPLAN::OnPaint(os::HDC dc, os::COLORREF) {
    if (tempPlan && tempPlan->GetVertexCount() >= 2) DrawTempEntity(*Window(), dc, tempPlan);
}

void CCmd_RPLAN::OnRButton(const CGePoint&, os::Point, bool, bool) {
    if (!tempPlan) return;
    // A road plan needs a segment: without a second vertex it is dropped and
    // the run ends.
    if (tempPlan->GetVertexCount() < 2) {
        Exit();
        return;
    }
    Commit();
}

void CCmd_RPLAN::Finish() {
    if (tempPlan) {
        // An interrupted run is not asked about. A plan that is too short or declined stays in
        // tempPlan and is dropped on the next line.
        if (!IsInterrupted() && tempPlan->GetVertexCount() >= kAskKeepVertices && AskKeepCurve(*this)) Commit();
        DropTemp(*Window(), tempPlan);
    }
    lastVertex = nullptr;
    SetConstruction(*Window(), false);
}
