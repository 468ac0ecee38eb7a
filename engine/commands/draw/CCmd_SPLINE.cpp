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
#include "view/DrWindow.h"
#include "view/DrWindowFrame.h"
#include "view/DrWindowView.h"
#include "view/DrWindowGuard.h"

namespace {

// Half size in pixels of the vertex crosses of a spline being drawn.
constexpr int kVertexCross = 3;

}  // namespace

// ---- SPLINE ----

void CCmd_SPLINE::NewTemp() {
    DrDbBlock* block = window->GetBlock();
    run.curve = block ? static_cast<DrDbPolyline*>(HideTemp(block->AddEntity(new DrDbPolyline(block, 0)))) : nullptr;
    if (run.curve) run.curve->SetFitType(kPlineFitSpline);
}

bool CCmd_SPLINE::Start(uint32_t mode) {
    if (!CheckActiveLayer()) return false;
    DrDbBlock* block = window->GetBlock();
    if (mode == 2) run.candidate = ContextCurve<DrDbPolyline>(block, InputOf(*window).contextPolyline);
    if (!run.Start(*window, mode == 1 || mode == 2, [block] { return FindLastPolyline(block); }, [this] { NewTemp(); }, step))
        return false;
    SetCommandTitle(*window, u"CMD_SPLINE");
    SetConstruction(*window, true);
    return true;
}

void CCmd_SPLINE::Commit(bool next) {
    run.Commit(*window);
    if (!next) return;
    if (SingleEntity(*window)) {
        Exit();
        return;
    }
    NewTemp();
    step = 1;
}

bool CCmd_SPLINE::AdjustPoint(const CGePoint& point, CGePoint& out, int32_t) {
    if (step > 2) {
        run.closing = 0;
        return false;
    }
    return run.Snap(*window, point, out);
}

void CCmd_SPLINE::AppendVertex(const CGePoint& point) {
    DrVertex* v = run.curve->AddVertex(point, 0.0, 0.0, 0.0);
    if (!v) return;
    run.last = v;
    SetLastPoint(*window, &point);
    window->Invalidate();
}

void CCmd_SPLINE::SetTangent(const CGePoint& point) {
    DrDbPolyline* pline = run.curve;
    const CGePoint first = pline->GetFirstVertex()->GetPoint();
    switch (step) {
    case 3:
        pline->SetHasStartVector(true);
        pline->SetStartVectorAngle(GetAngle(point, first));
        break;
    case 4:
        pline->SetHasEndVector(true);
        pline->SetEndVectorAngle(GetAngle(run.last->GetPoint(), point));
        break;
    case 5: {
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
    switch (step) {
    case 1:
        run.firstPoint = point;
        AppendVertex(point);
        step = 2;
        return;
    case 2:
        if (!run.closing) {
            AppendVertex(point);
            return;
        }
        // Closing a spline repeats its first vertex at the end.
        run.curve->SetClosed(true);
        run.last = run.curve->GetLastVertex();
        step = 5;
        window->Invalidate();
        return;
    case 3: {
        SetTangent(point);
        const CGePoint last = run.last->GetPoint();
        SetLastPoint(*window, &last);
        step = 4;
        window->Invalidate();
        return;
    }
    case 4:
    case 5:
        SetTangent(point);
        Commit(true);
        return;
    default: return;
    }
}

void CCmd_SPLINE::OnText(const char16_t* text) {
    if (!run.curve) return;
    if (step < 3 || step > 5) {
        TypedPointAsClick(*this, text);
        return;
    }
    // A typed tangent: a point 100 pixels from the first vertex against the
    // direction (from the last vertex along it for the end tangent).
    const double angle = ParseTypedAngle(window->GetDrawingSettings(), text);
    const double distance = kTangentPixels * window->ScaleX();
    const CGePoint point = step == 4 ? GetPolarPoint(run.last->GetPoint(), angle, distance)
                                     : GetPolarPoint(run.curve->GetFirstVertex()->GetPoint(), angle + kGePi, distance);
    SimulatePoint(point);
}

void CCmd_SPLINE::OnMouseMove(os::HDC dc, const CGePoint& point, os::Point, bool, bool, os::COLORREF) {
    DrDbPolyline* pline = run.curve;
    if (!pline) return;
    const DrDrawingSettings& s = TextSettings(*window);
    if (step >= 3 && step <= 5) {
        SetTangent(point);
        const CGePoint from = step == 4 ? run.last->GetPoint() : pline->GetFirstVertex()->GetPoint();
        window->DrawLine(dc, from, point);
        const double tangent = step == 4 ? pline->GetEndVectorAngle() : pline->GetStartVectorAngle();
        SetCursorText(*window, u"A=%s", AngleText(s, DirectionToUser(s, tangent)));
        DrawTempEntity(*window, dc, pline);
        return;
    }
    if (!run.last) {
        SetVertexCursorText(*window, 0, nullptr, point);
        return;
    }
    const CGePoint last = run.last->GetPoint();
    DrawCloseSquare(*window, dc, pline->GetFirstVertex()->GetPoint());
    window->DrawLine(dc, last, point);
    if (pline->GetVertexCount() >= 2) {
        if (DrVertex* cursor = pline->AddVertex(point, 0.0, 0.0, 0.0)) {
            DrawTempEntity(*window, dc, pline);
            pline->DeleteVertex(cursor);
        }
    }
    SetVertexCursorText(*window, pline->GetVertexCount(), &last, point);
}

void CCmd_SPLINE::OnPaint(os::HDC dc, os::COLORREF color) {
    if (!run.curve) return;
    os::HPEN pen = os::CreatePen(os::PS_SOLID, 1, color);
    os::HPEN old = dc->SelectObject(pen);
    const CGeRect& view = window->VisibleRect();
    for (DrVertex* v = run.curve->GetFirstVertex(); v; v = v->Next())
        if (v->x > view.xmin && v->x < view.xmax && v->y > view.ymin && v->y < view.ymax)
            DrawCrossMarker(dc, window->ToPixel(v->x, v->y), kVertexCross);
    dc->SelectObject(old);
    os::DeleteObject(pen);
}

void CCmd_SPLINE::OnRButton(const CGePoint&, os::Point, bool, bool) {
    const bool twoVertices = run.last && run.last->Prev();
    DrDbPolyline* found = !run.last ? FindLastPolyline(window->GetBlock()) : nullptr;
    if (found == run.curve) found = nullptr;
    const uint32_t chosen = TrackCurveMenu(*window, twoVertices, {3, 4, 5}, found ? 8 : 0, 1, false);
    if (!chosen) return;
    switch (chosen) {
    case 1: Exit(); break;
    case 3:
        // Two vertices make no spline: the run ends without it.
        if (run.curve->GetVertexCount() <= 2) {
            Exit();
            break;
        }
        SetLastPoint(*window, &run.firstPoint);
        step = 3;
        break;
    case 4:
        run.closing = 1;
        run.curve->SetClosed(true);
        run.last = run.curve->GetLastVertex();
        step = 5;
        break;
    case 5: run.UndoLast(*window); break;
    case 8:
        run.candidate = found;
        Start(1);
        break;
    default: break;
    }
}

void CCmd_SPLINE::Finish() {
    if (run.KeepAtFinish(*this)) Commit(false);
    run.End(*window);
    SetConstruction(*window, false);
}

// ---- BEZIER ----

void CCmd_BEZIER::NewTemp() { run.curve = static_cast<DrDbBezier*>(HideTemp(NewBezier(window->GetBlock()))); }

bool CCmd_BEZIER::Start(uint32_t mode) {
    if (!CheckActiveLayer()) return false;
    DrDbBlock* block = window->GetBlock();
    if (mode == 2) run.candidate = ContextCurve<DrDbBezier>(block, InputOf(*window).contextBezier);
    if (!run.Start(*window, mode == 1 || mode == 2, [block] { return FindLastBezier(block); }, [this] { NewTemp(); }, step))
        return false;
    SetCommandTitle(*window, u"CMD_BEZIER");
    SetConstruction(*window, true);
    return true;
}

void CCmd_BEZIER::Commit(bool next) {
    if (run.curve) run.curve->SetClosed(run.closing != 0);
    run.Commit(*window);
    if (!next) return;
    if (SingleEntity(*window)) {
        Exit();
        return;
    }
    NewTemp();
}

bool CCmd_BEZIER::AdjustPoint(const CGePoint& point, CGePoint& out, int32_t) { return run.Snap(*window, point, out); }

void CCmd_BEZIER::OnPoint(const CGePoint& point, os::Point, bool, bool) {
    if (!run.curve) return;
    if (run.closing || run.EndsOpen(*window, point)) {
        Commit(true);
        return;
    }
    DrBezVertex* v = run.curve->AddVertex(point, 0.0, 0.0, 0.0, 0.0);
    if (!v) return;
    if (!run.last) run.firstPoint = point;
    run.last = v;
    SetLastPoint(*window, &point);
    window->Invalidate();
}

void CCmd_BEZIER::OnText(const char16_t* text) { TypedPointAsClick(*this, text); }

void CCmd_BEZIER::OnMouseMove(os::HDC dc, const CGePoint& point, os::Point, bool, bool, os::COLORREF) {
    DrDbBezier* curve = run.curve;
    if (!curve) return;
    if (!run.last) {
        SetVertexCursorText(*window, 0, nullptr, point);
        return;
    }
    const CGePoint last = run.last->point;
    DrawCloseSquare(*window, dc, run.firstPoint);
    DrBezVertex* cursor = curve->AddVertex(point, 0.0, 0.0, 0.0, 0.0);
    if (!cursor) return;
    DrawTempEntity(*window, dc, curve);
    curve->DeleteVertex(cursor);
    SetVertexCursorText(*window, curve->GetVertexCount(), &last, point);
}

void CCmd_BEZIER::OnPaint(os::HDC dc, os::COLORREF) {
    if (run.curve && run.curve->GetVertexCount() >= 2) DrawTempEntity(*window, dc, run.curve);
}

void CCmd_BEZIER::OnRButton(const CGePoint&, os::Point, bool, bool) {
    const bool twoVertices = run.last && run.last->Prev();
    DrDbBezier* found = !run.last ? FindLastBezier(window->GetBlock()) : nullptr;
    if (found == run.curve) found = nullptr;
    const uint32_t chosen = TrackCurveMenu(*window, twoVertices, {3, 4, 5}, found ? 6 : 0, 1, true);
    switch (chosen) {
    case 1: Exit(); break;
    case 3:
        run.closing = 0;
        Commit(true);
        break;
    case 4:
        run.closing = 1;
        Commit(true);
        break;
    case 5: run.UndoLast(*window); break;
    case 6:
        run.candidate = found;
        Start(1);
        break;
    default: break;
    }
}

void CCmd_BEZIER::Finish() {
    if (run.KeepAtFinish(*this)) Commit(false);
    run.End(*window);
    SetConstruction(*window, false);
}

// ---- SPIRAL ----

void CCmd_SPIRAL::NewTemp() {
    tempSpiral = static_cast<DrDbSpiral*>(HideTemp(NewSpiral(window->GetBlock())));
    const DrDrawingSettings* s = window->GetDrawingSettings();
    if (!tempSpiral || !s) return;
    if (s->spiralRadius > 0.0) tempSpiral->SetRadius(s->spiralRadius);
    tempSpiral->SetOuterCircle(s->spiralOuterCircle != 0);
}

bool CCmd_SPIRAL::Start(uint32_t) {
    if (!CheckActiveLayer()) return false;
    if (!tempSpiral) NewTemp();
    SetCommandTitle(*window, u"CMD_SPIRAL");
    step = 1;
    SetConstruction(*window, true);
    return true;
}

void CCmd_SPIRAL::Finish() {
    DropTemp(*window, tempSpiral);
    SetConstruction(*window, false);
}

void CCmd_SPIRAL::Commit() {
    CommitTempEntity(*window, tempSpiral);
    step = 1;
    tempSpiral = nullptr;
    if (SingleEntity(*window)) {
        Exit();
        return;
    }
    NewTemp();
}

void CCmd_SPIRAL::OnText(const char16_t* text) { TypedPointAsClick(*this, text); }

void CCmd_SPIRAL::OnPoint(const CGePoint& point, os::Point, bool shift, bool ctrl) {
    if (!tempSpiral) return;
    const DrDrawingSettings* s = window->GetDrawingSettings();
    if (step == 1) {
        centre = point;
        SetLastPoint(*window, &point);
        tempSpiral->SetCenter(point);
        if (s && s->spiralRadiusOnScreen) {
            step = 2;
            return;
        }
        if (s && s->spiralRadius > 0.0) tempSpiral->SetRadius(s->spiralRadius);
        tempSpiral->SetRatio(1.0);
        Commit();
        return;
    }
    if (step != 2) return;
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
    tempSpiral->SetRatio(1.0);
    Commit();
}

void CCmd_SPIRAL::OnMouseMove(os::HDC dc, const CGePoint& point, os::Point, bool shift, bool ctrl,
                              os::COLORREF color) {
    if (!tempSpiral) return;
    const DrDrawingSettings& s = TextSettings(*window);
    if (step == 1) {
        if (!s.spiralRadiusOnScreen)
            window->DrawCircle(dc, CGeCircle{s.spiralRadius > 0.0 ? s.spiralRadius : 1.0, point.x, point.y},
                               kCirclePoints);
        SetCursorText(*window, u"%s, %s", NumberText(s, point.x), NumberText(s, point.y));
        return;
    }
    if (step != 2) return;
    if (shift || ctrl) {
        const double r1 = std::fabs(point.x - centre.x), r2 = std::fabs(point.y - centre.y);
        if (!(r1 > 0.0 && r2 > 0.0)) return;
        tempSpiral->SetRadius(r1);
        tempSpiral->SetRadius2(r2);
        const os::Point a = window->ToPixel(centre.x - r1, centre.y - r2);
        const os::Point b = window->ToPixel(centre.x + r1, centre.y + r2);
        window->DrawDottedLinePx(dc, {a.x, a.y}, {b.x, a.y}, color);
        window->DrawDottedLinePx(dc, {b.x, a.y}, {b.x, b.y}, color);
        window->DrawDottedLinePx(dc, {b.x, b.y}, {a.x, b.y}, color);
        window->DrawDottedLinePx(dc, {a.x, b.y}, {a.x, a.y}, color);
        SetCursorText(*window, u"R1=%s  R2=%s ", NumberText(s, r1), NumberText(s, r2));
    } else {
        const double r = PointDistance(centre, point);
        if (!(r > 0.0)) return;
        tempSpiral->SetRadius(r);
        tempSpiral->SetRatio(1.0);
        SetCursorText(*window, u"R = %s", NumberText(s, r));
    }
    window->DrawDottedLine(dc, centre, point, color);
    DrawTempEntity(*window, dc, tempSpiral);
}

void CCmd_SPIRAL::OnRButton(const CGePoint&, os::Point, bool, bool) {
    const DrWindowGuard guard(*window);
    const uint32_t chosen = TrackCommandMenu(*window, {{2, u"CMD_MENU_RESUME", false},
                                                       {1, u"CMD_MENU_EXIT", false},
                                                       {0, nullptr, false},
                                                       {4, u"SPIR_PARAMS", false}});
    if (!guard.Alive() || !chosen) return;
    InputOf(*window).swallowClick = false;
    if (chosen == 1) {
        Exit();
        return;
    }
    if (chosen != 4) return;
    DrDrawing* drawing = window->GetDrawing();
    os::Point screen{window->View().cursorPx, window->View().cursorPy};
    os::ClientToScreen(window->Frame().hwnd, &screen);
    if (drawing && RunSpiralDialog(window->Frame().hwnd, screen, drawing) && guard.Alive() && tempSpiral) {
        const DrDrawingSettings& s = drawing->GetSettings();
        if (!s.spiralRadiusOnScreen && s.spiralRadius > 0.0) tempSpiral->SetRadius(s.spiralRadius);
        tempSpiral->SetTurns(s.spiralTurns);
        tempSpiral->SetClockwise(s.spiralClockwise != 0);
        tempSpiral->SetOuterCircle(s.spiralOuterCircle != 0);
    }
    if (!guard.Alive()) return;
    window->Invalidate();
    window->TakeFocus();
}
