/*
 * Draws splines, Bezier curves and spirals through a temporary entity that clicks build up and a
 * commit turns into a finished one. The spline and Bezier commands keep the curve, its last vertex
 * and the closing flag in a shared kind of run object, and preview the next vertex by adding it,
 * drawing and deleting it again. A spline goes on from its vertices to tangent steps before it is
 * committed, while a Bezier curve is committed straight away. A spiral needs one click or two,
 * depending on the drawing's settings. After a commit a new temporary follows, unless the
 * single-entity property ends the command.
 */
#include "commands/draw/CCmd_SPLINE.h"

#include <cmath>

#include "base/CWvLangTable.h"
#include "base/win32/Win32Helpers.h"
#include "commands/draw/DrDrawCommand.h"
#include "commands/framework/DrCommandRun.h"
#include "commands/framework/DrDialogEntries.h"
#include "commands/framework/DrNumberText.h"
#include "commands/framework/DrTypedInput.h"
#include "commands/input/DrWindowInput.h"
#include "core/window.h"
#include "database/drawing/DrDrawing.h"
#include "database/entity/DrDbBlock.h"
#include "entities/basic/DrDbPolyline.h"
#include "entities/create/DrBlockCreate.h"
#include "entities/curves/DrDbSpiral.h"
#include "entities/ops/BlockFind.h"
#include "entities/shapes/DrDbBezier.h"
#include "gdi/dc.h"
#include "gdi/gdi.h"
#include "geometry/CGeCircle.h"
#include "geometry/GeAngle.h"
#include "ui/menu.h"
#include "view/CCoordSpace.h"
#include "view/DrWindowView.h"
#include "view/DrWindowGuard.h"

namespace {

// Half size in pixels of the vertex crosses of a spline being drawn.
constexpr int kVertexCross = 3;

}  // namespace

// ---- SPLINE ----

void CCmd_SPLINE::NewTemp() {
    DrDbBlock* block = Context().GetBlock();
    run.curve = block ? static_cast<DrDbPolyline*>(HideTemp(block->AddEntity(new DrDbPolyline(block, 0)))) : nullptr;
    if (run.curve) run.curve->SetFitType(kPlineFitSpline);
}

bool CCmd_SPLINE::Start(uint32_t mode) {
    if (!CheckActiveLayer()) return false;
    DrDbBlock* block = Context().GetBlock();
    // Mode 2 takes the candidate from the window's input state, which has to happen before
    // run.Start. Mode 1 leaves the candidate as it was set beforehand, which menu entry 8 relies
    // on.
    if (mode == 2) run.candidate = ContextCurve<DrDbPolyline>(block, InputOf(*Window()).contextPolyline);
    const bool continuation = mode == 1 || mode == 2;
    if (!run.Start(
            *Window(), continuation, [block] { return FindLastPolyline(block); }, [this] { NewTemp(); }))
        return false;
    // A continued curve already has its first vertex, so the run begins one step later.
    GoTo(continuation ? Step::NextVertex : Step::FirstVertex);
    SetCommandTitle(*Window(), u"CMD_SPLINE");
    SetConstruction(*Window(), true);
    return true;
}

void CCmd_SPLINE::Commit(bool next) {
    run.Commit(*Window());
    // Finish passes false: the command is already ending, so there must be neither another Exit
    // nor a new temporary.
    if (!next) return;
    if (SingleEntity(*Window())) {
        Exit();
        return;
    }
    NewTemp();
    GoTo(Step::FirstVertex);
}

bool CCmd_SPLINE::AdjustPoint(const CGePoint& point, CGePoint& out, int32_t) {
    // The comparison relies on the order of Step: values 3 to 5 are the tangent steps. There the
    // point is left unadjusted and the closing flag is cleared, since the flag matters only while
    // vertices are being placed.
    if (StepAs<Step>() > Step::NextVertex) {
        run.closing = 0;
        return false;
    }
    return run.Snap(*Window(), point, out);
}

void CCmd_SPLINE::AppendVertex(const CGePoint& point) {
    DrVertex* v = run.curve->AddVertex(point, 0.0, 0.0, 0.0);
    // run.last moves on only when the vertex was added, so a failed add leaves the run at its
    // former end.
    if (!v) return;
    run.last = v;
    SetLastPoint(*Window(), &point);
    Context().Invalidate();
}

// Both angles point along the curve's direction of travel, so the start tangent is measured from
// the picked point to the first vertex and the end tangent from the last vertex to the picked
// point. With the first vertex at (0, 0), a pick at (-10, 0) gives a start angle of 0. Mouse moves
// call this too, so the angles keep changing until the click.
void CCmd_SPLINE::SetTangent(const CGePoint& point) {
    DrDbPolyline* pline = run.curve;
    const CGePoint first = pline->GetFirstVertex()->GetPoint();
    switch (StepAs<Step>()) {
    case Step::StartTangent:
        pline->SetHasStartVector(true);
        pline->SetStartVectorAngle(GetAngle(point, first));
        break;
    case Step::EndTangent:
        pline->SetHasEndVector(true);
        pline->SetEndVectorAngle(GetAngle(run.last->GetPoint(), point));
        break;
    case Step::ClosedTangent: {
        // Both ends of a closed spline meet at the first vertex, so they share one angle and the
        // curve passes through the join without a corner.
        const double angle = GetAngle(point, first);
        pline->SetHasEndVector(true);
        pline->SetEndVectorAngle(angle);
        pline->SetHasStartVector(true);
        pline->SetStartVectorAngle(angle);
        break;
    }
    default: break;
    }
}

void CCmd_SPLINE::OnPoint(const CGePoint& point, os::Point, bool, bool) {
    if (!run.curve) return;
    switch (StepAs<Step>()) {
    case Step::FirstVertex:
        run.firstPoint = point;
        AppendVertex(point);
        GoTo(Step::NextVertex);
        return;
    case Step::NextVertex:
        if (!run.closing) {
            AppendVertex(point);
            return;
        }
        // Closing a spline repeats its first vertex at the end.
        run.curve->SetClosed(true);
        // run.last still names the vertex before the repeated one, so it is read again from the
        // curve.
        run.last = run.curve->GetLastVertex();
        GoTo(Step::ClosedTangent);
        Context().Invalidate();
        return;
    case Step::StartTangent: {
        SetTangent(point);
        // The end tangent starts at the last vertex, so that becomes the reference point for the
        // next pick.
        const CGePoint last = run.last->GetPoint();
        SetLastPoint(*Window(), &last);
        GoTo(Step::EndTangent);
        Context().Invalidate();
        return;
    }
    case Step::EndTangent:
    case Step::ClosedTangent:
        SetTangent(point);
        Commit(true);
        return;
    default: return;
    }
}

void CCmd_SPLINE::OnText(const char16_t* text) {
    if (!run.curve) return;
    if (!AtTangent()) {
        TypedPointAsClick(*this, text);
        return;
    }
    // A typed tangent: a point 100 pixels from the first vertex against the
    // direction (from the last vertex along it for the end tangent).
    const double angle = ParseTypedAngle(Context().GetDrawingSettings(), text);
    // ScaleX converts pixels to drawing units: at 0.5 units per pixel the distance is 50. It does
    // not affect the result, because SetTangent uses only the angle.
    const double distance = kTangentPixels * Context().Space().ScaleX();
    // The half turn undoes the reversed measuring of the start tangent. A typed 30 degrees puts
    // the point at 210 degrees from the first vertex, and the angle from there back to the vertex
    // is 30 again. The end tangent is measured outwards, so it needs no turn.
    const CGePoint point = At(Step::EndTangent)
                               ? GetPolarPoint(run.last->GetPoint(), angle, distance)
                               : GetPolarPoint(run.curve->GetFirstVertex()->GetPoint(), angle + kGePi, distance);
    SimulatePoint(point);
}

void CCmd_SPLINE::OnMouseMove(os::HDC dc, const CGePoint& point, os::Point, bool, bool, os::COLORREF) {
    DrDbPolyline* pline = run.curve;
    if (!pline) return;
    const DrDrawingSettings& s = TextSettings(*Window());
    if (AtTangent()) {
        // The preview writes the tangent into the curve itself, so the drawing below shows the
        // fitted shape for the current cursor position.
        SetTangent(point);
        const CGePoint from = At(Step::EndTangent) ? run.last->GetPoint() : pline->GetFirstVertex()->GetPoint();
        Context().Space().DrawLine(dc, from, point);
        // For a closed spline the two angles are equal, so reading the start angle covers that
        // step as well.
        const double tangent = At(Step::EndTangent) ? pline->GetEndVectorAngle() : pline->GetStartVectorAngle();
        SetCursorText(*Window(), u"A=%s", AngleText(s, DirectionToUser(s, tangent)));
        DrawTempEntity(*Window(), dc, pline);
        return;
    }
    if (!run.last) {
        SetVertexCursorText(*Window(), 0, nullptr, point);
        return;
    }
    const CGePoint last = run.last->GetPoint();
    DrawCloseSquare(*Window(), dc, pline->GetFirstVertex()->GetPoint());
    Context().Space().DrawLine(dc, last, point);
    // The cursor becomes a real vertex just long enough to draw the fit through it, and must be
    // deleted again or each move would lengthen the curve. With a single vertex only the straight
    // line to the cursor is shown.
    if (pline->GetVertexCount() >= 2) {
        if (DrVertex* cursor = pline->AddVertex(point, 0.0, 0.0, 0.0)) {
            DrawTempEntity(*Window(), dc, pline);
            pline->DeleteVertex(cursor);
        }
    }
    // The cursor vertex is gone by now, so the count covers placed vertices only.
    SetVertexCursorText(*Window(), pline->GetVertexCount(), &last, point);
}

void CCmd_SPLINE::OnPaint(os::HDC dc, os::COLORREF color) {
    if (!run.curve) return;
    os::HPEN pen = os::CreatePen(os::PS_SOLID, 1, color);
    os::HPEN old = dc->SelectObject(pen);
    // Vertices outside the visible rectangle, or exactly on its edge, get no cross.
    const CGeRect& view = Context().Space().VisibleRect();
    for (DrVertex* v = run.curve->GetFirstVertex(); v; v = v->Next())
        if (v->x > view.xmin && v->x < view.xmax && v->y > view.ymin && v->y < view.ymax)
            DrawCrossMarker(dc, Context().Space().ToPixel(v->x, v->y), kVertexCross);
    dc->SelectObject(old);
    os::DeleteObject(pen);
}

void CCmd_SPLINE::OnRButton(const CGePoint&, os::Point, bool, bool) {
    const bool twoVertices = run.last && run.last->Prev();
    // Continuing an earlier polyline is offered only before the first vertex is placed. The search
    // may return the run's own temporary, which must not be offered as a curve to continue.
    DrDbPolyline* found = !run.last ? FindLastPolyline(Context().GetBlock()) : nullptr;
    if (found == run.curve) found = nullptr;
    const uint32_t chosen = TrackCurveMenu(*Window(), twoVertices, {3, 4, 5}, found ? 8 : 0, 1, false);
    if (!chosen) return;
    switch (chosen) {
    case 1: Exit(); break;
    case 3:
        // Two vertices make no spline: the run ends without it.
        if (run.curve->GetVertexCount() <= 2) {
            Exit();
            break;
        }
        // The start tangent is picked relative to the first vertex, so the reference point moves
        // back there from the last one.
        SetLastPoint(*Window(), &run.firstPoint);
        GoTo(Step::StartTangent);
        break;
    case 4:
        // This follows the same path as a closing click in OnPoint: close, read the repeated
        // vertex as the last one, then ask for the single tangent.
        run.closing = 1;
        run.curve->SetClosed(true);
        run.last = run.curve->GetLastVertex();
        GoTo(Step::ClosedTangent);
        break;
    case 5: run.UndoLast(*Window()); break;
    case 8:
        // The candidate has to be set before Start, because mode 1 does not choose one itself.
        run.candidate = found;
        Start(1);
        break;
    default: break;
    }
}

void CCmd_SPLINE::Finish() {
    // A curve worth keeping is committed first, while the run still holds it, and only then is the
    // run ended.
    if (run.KeepAtFinish(*this)) Commit(false);
    run.End(*Window());
    SetConstruction(*Window(), false);
}

// ---- BEZIER ----

void CCmd_BEZIER::NewTemp() { run.curve = static_cast<DrDbBezier*>(HideTemp(NewBezier(Context().GetBlock()))); }

bool CCmd_BEZIER::Start(uint32_t mode) {
    if (!CheckActiveLayer()) return false;
    DrDbBlock* block = Context().GetBlock();
    // As with splines, mode 2 sets the candidate here and mode 1 expects it to be set already.
    if (mode == 2) run.candidate = ContextCurve<DrDbBezier>(block, InputOf(*Window()).contextBezier);
    const bool continuation = mode == 1 || mode == 2;
    if (!run.Start(
            *Window(), continuation, [block] { return FindLastBezier(block); }, [this] { NewTemp(); }))
        return false;
    GoTo(continuation ? Step::ContinuedVertices : Step::Vertices);
    SetCommandTitle(*Window(), u"CMD_BEZIER");
    SetConstruction(*Window(), true);
    return true;
}

void CCmd_BEZIER::Commit(bool next) {
    // The closing flag reaches the curve only at this point. Unlike a spline, a Bezier curve has
    // no tangent step after closing, so it can stay open while it is being drawn.
    if (run.curve) run.curve->SetClosed(run.closing != 0);
    run.Commit(*Window());
    if (!next) return;
    if (SingleEntity(*Window())) {
        Exit();
        return;
    }
    NewTemp();
}

bool CCmd_BEZIER::AdjustPoint(const CGePoint& point, CGePoint& out, int32_t) { return run.Snap(*Window(), point, out); }

void CCmd_BEZIER::OnPoint(const CGePoint& point, os::Point, bool, bool) {
    if (!run.curve) return;
    // A point that closes the curve or ends it open finishes it and is not added as a vertex.
    if (run.closing || run.EndsOpen(*Window(), point)) {
        Commit(true);
        return;
    }
    DrBezVertex* v = run.curve->AddVertex(point, 0.0, 0.0, 0.0, 0.0);
    if (!v) return;
    // run.last is still null for the first vertex only, so later clicks leave firstPoint alone.
    // The closing mark in OnMouseMove is drawn there.
    if (!run.last) run.firstPoint = point;
    run.last = v;
    SetLastPoint(*Window(), &point);
    Context().Invalidate();
}

void CCmd_BEZIER::OnText(const char16_t* text) { TypedPointAsClick(*this, text); }

void CCmd_BEZIER::OnMouseMove(os::HDC dc, const CGePoint& point, os::Point, bool, bool, os::COLORREF) {
    DrDbBezier* curve = run.curve;
    if (!curve) return;
    if (!run.last) {
        SetVertexCursorText(*Window(), 0, nullptr, point);
        return;
    }
    const CGePoint last = run.last->point;
    DrawCloseSquare(*Window(), dc, run.firstPoint);
    // The cursor is a temporary vertex here too, but the curve is previewed from the first placed
    // vertex on.
    DrBezVertex* cursor = curve->AddVertex(point, 0.0, 0.0, 0.0, 0.0);
    if (!cursor) return;
    DrawTempEntity(*Window(), dc, curve);
    curve->DeleteVertex(cursor);
    SetVertexCursorText(*Window(), curve->GetVertexCount(), &last, point);
}

void CCmd_BEZIER::OnPaint(os::HDC dc, os::COLORREF) {
    if (run.curve && run.curve->GetVertexCount() >= 2) DrawTempEntity(*Window(), dc, run.curve);
}

void CCmd_BEZIER::OnRButton(const CGePoint&, os::Point, bool, bool) {
    const bool twoVertices = run.last && run.last->Prev();
    DrDbBezier* found = !run.last ? FindLastBezier(Context().GetBlock()) : nullptr;
    if (found == run.curve) found = nullptr;
    const uint32_t chosen = TrackCurveMenu(*Window(), twoVertices, {3, 4, 5}, found ? 6 : 0, 1, true);
    switch (chosen) {
    case 1: Exit(); break;
    case 3:
        // Both finishing entries set the flag explicitly, because Commit opens or closes the curve
        // by it.
        run.closing = 0;
        Commit(true);
        break;
    case 4:
        run.closing = 1;
        Commit(true);
        break;
    case 5: run.UndoLast(*Window()); break;
    case 6:
        run.candidate = found;
        Start(1);
        break;
    default: break;
    }
}

void CCmd_BEZIER::Finish() {
    // Passing false keeps Commit from starting another curve while the command ends.
    if (run.KeepAtFinish(*this)) Commit(false);
    run.End(*Window());
    SetConstruction(*Window(), false);
}

// ---- SPIRAL ----

void CCmd_SPIRAL::NewTemp() {
    tempSpiral = static_cast<DrDbSpiral*>(HideTemp(NewSpiral(Context().GetBlock())));
    const DrDrawingSettings* s = Context().GetDrawingSettings();
    if (!tempSpiral || !s) return;
    // A radius setting of 0 or less leaves the new spiral with the radius it was created with.
    if (s->spiralRadius > 0.0) tempSpiral->SetRadius(s->spiralRadius);
    tempSpiral->SetOuterCircle(s->spiralOuterCircle != 0);
}

bool CCmd_SPIRAL::Start(uint32_t) {
    if (!CheckActiveLayer()) return false;
    // An existing temporary is reused, so starting again does not leave a second hidden spiral in
    // the block.
    if (!tempSpiral) NewTemp();
    SetCommandTitle(*Window(), u"CMD_SPIRAL");
    GoTo(Step::Centre);
    SetConstruction(*Window(), true);
    return true;
}

void CCmd_SPIRAL::Finish() {
    DropTemp(*Window(), tempSpiral);
    SetConstruction(*Window(), false);
}

void CCmd_SPIRAL::Commit() {
    CommitTempEntity(*Window(), tempSpiral);
    GoTo(Step::Centre);
    // The committed spiral must no longer be reachable through tempSpiral when the command exits,
    // because Finish drops whatever the pointer still holds.
    tempSpiral = nullptr;
    if (SingleEntity(*Window())) {
        Exit();
        return;
    }
    NewTemp();
}

void CCmd_SPIRAL::OnText(const char16_t* text) { TypedPointAsClick(*this, text); }

void CCmd_SPIRAL::OnPoint(const CGePoint& point, os::Point, bool shift, bool ctrl) {
    if (!tempSpiral) return;
    const DrDrawingSettings* s = Context().GetDrawingSettings();
    if (At(Step::Centre)) {
        centre = point;
        SetLastPoint(*Window(), &point);
        tempSpiral->SetCenter(point);
        // With the radius picked on screen, this click sets only the centre. Otherwise the
        // settings supply the radius and the same click completes the spiral.
        if (s && s->spiralRadiusOnScreen) {
            GoTo(Step::Radius);
            return;
        }
        if (s && s->spiralRadius > 0.0) tempSpiral->SetRadius(s->spiralRadius);
        tempSpiral->SetRatio(1.0);
        Commit();
        return;
    }
    if (!At(Step::Radius)) return;
    // Shift or Ctrl makes an elliptical spiral with the horizontal and vertical offsets as its
    // radii: centre (0, 0) and point (30, -20) give 30 and 20. A point level with the centre, or
    // straight above or below it, would make one radius 0, so it is ignored and the step keeps
    // waiting.
    if (shift || ctrl) {
        const double r1 = std::fabs(point.x - centre.x), r2 = std::fabs(point.y - centre.y);
        if (!(r1 > 0.0 && r2 > 0.0)) return;
        tempSpiral->SetRadius(r1);
        tempSpiral->SetRadius2(r2);
        Commit();
        return;
    }
    const double r = PointDistance(centre, point);
    if (!(r > 0.0)) return;
    tempSpiral->SetRadius(r);
    // An earlier mouse move with Shift or Ctrl held may have given this same entity a second
    // radius, so the ratio is set back to 1 for a round spiral.
    tempSpiral->SetRatio(1.0);
    Commit();
}

void CCmd_SPIRAL::OnMouseMove(os::HDC dc, const CGePoint& point, os::Point, bool shift, bool ctrl,
                              os::COLORREF color) {
    if (!tempSpiral) return;
    const DrDrawingSettings& s = TextSettings(*Window());
    if (At(Step::Centre)) {
        // With a fixed radius a plain circle follows the cursor to show the size, using radius 1
        // when the setting is not positive.
        if (!s.spiralRadiusOnScreen)
            Context().Space().DrawCircle(dc, CGeCircle{s.spiralRadius > 0.0 ? s.spiralRadius : 1.0, point.x, point.y},
                                         kCirclePoints);
        SetCursorText(*Window(), u"%s, %s", NumberText(s, point.x), NumberText(s, point.y));
        return;
    }
    if (!At(Step::Radius)) return;
    if (shift || ctrl) {
        const double r1 = std::fabs(point.x - centre.x), r2 = std::fabs(point.y - centre.y);
        if (!(r1 > 0.0 && r2 > 0.0)) return;
        tempSpiral->SetRadius(r1);
        tempSpiral->SetRadius2(r2);
        // The dotted box has the centre in its middle and measures twice each radius: radii 30 and
        // 20 give a box of 60 by 40 drawing units.
        const os::Point a = Context().Space().ToPixel(centre.x - r1, centre.y - r2);
        const os::Point b = Context().Space().ToPixel(centre.x + r1, centre.y + r2);
        Context().Space().DrawDottedLinePx(dc, {a.x, a.y}, {b.x, a.y}, color);
        Context().Space().DrawDottedLinePx(dc, {b.x, a.y}, {b.x, b.y}, color);
        Context().Space().DrawDottedLinePx(dc, {b.x, b.y}, {a.x, b.y}, color);
        Context().Space().DrawDottedLinePx(dc, {a.x, b.y}, {a.x, a.y}, color);
        SetCursorText(*Window(), u"R1=%s  R2=%s ", NumberText(s, r1), NumberText(s, r2));
    } else {
        const double r = PointDistance(centre, point);
        if (!(r > 0.0)) return;
        tempSpiral->SetRadius(r);
        // Releasing Shift or Ctrl during the move has to turn the elliptical preview round again.
        tempSpiral->SetRatio(1.0);
        SetCursorText(*Window(), u"R = %s", NumberText(s, r));
    }
    Context().Space().DrawDottedLine(dc, centre, point, color);
    DrawTempEntity(*Window(), dc, tempSpiral);
}

void CCmd_SPIRAL::OnRButton(const CGePoint&, os::Point, bool, bool) {
    // The menu and the dialog both wait for the user, and the window may be gone when they return.
    // The guard is asked after each of them, before any member is used.
    const DrWindowGuard guard = Context().Guard();
    const uint32_t chosen = TrackCommandMenu(*Window(), {{2, u"CMD_MENU_RESUME", false},
                                                         {1, u"CMD_MENU_EXIT", false},
                                                         {0, nullptr, false},
                                                         {4, u"SPIR_PARAMS", false}});
    if (!guard.Alive() || !chosen) return;
    InputOf(*Window()).swallowClick = false;
    if (chosen == 1) {
        Exit();
        return;
    }
    if (chosen != 4) return;
    DrDrawing* drawing = Context().GetDrawing();
    os::Point screen{Context().View().cursorPx, Context().View().cursorPy};
    os::ClientToScreen(Context().Hwnd(), &screen);
    // The order of the tests matters: tempSpiral is a member, so it may be read only once the
    // guard has confirmed that the window is still there.
    if (drawing && RunSpiralDialog(Context().Hwnd(), screen, drawing) && guard.Alive() && tempSpiral) {
        const DrDrawingSettings& s = drawing->GetSettings();
        // The radius from the dialog applies only when it is not picked on screen; the turns, the
        // direction and the outer circle are taken over in either case.
        if (!s.spiralRadiusOnScreen && s.spiralRadius > 0.0) tempSpiral->SetRadius(s.spiralRadius);
        tempSpiral->SetTurns(s.spiralTurns);
        tempSpiral->SetClockwise(s.spiralClockwise != 0);
        tempSpiral->SetOuterCircle(s.spiralOuterCircle != 0);
    }
    // The block above is also skipped when the window went away during the dialog, so the guard is
    // asked once more before repainting.
    if (!guard.Alive()) return;
    Context().Invalidate();
    Context().TakeFocus();
}
