#include "commands/draw/CCmd_SPLINE.h"

#include <cmath>

#include "base/CWvLangTable.h"
#include "base/win32/Win32Helpers.h"
#include "commands/draw/DrDrawCommand.h"
#include "commands/framework/DrCommandRun.h"
#include "commands/framework/DrDialogEntries.h"
#include "commands/framework/DrNumberText.h"
#include "commands/framework/DrTypedInput.h"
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

namespace {

// Half size in pixels of the vertex crosses of a spline being drawn.
constexpr int kVertexCross = 3;

const DrDrawingSettings* SettingsOf(const DrWindow& w) {
    const DrDrawing* drawing = w.GetDrawing();
    return drawing ? &drawing->GetSettings() : nullptr;
}

}  // namespace

// ---- SPLINE ----

void CCmd_SPLINE::NewTemp() {
    DrDbBlock* block = window->GetBlock();
    tempPline = block ? static_cast<DrDbPolyline*>(HideTemp(block->AddEntity(new DrDbPolyline(block, 0)))) : nullptr;
    if (tempPline) tempPline->SetFitType(kPlineFitSpline);
}

bool CCmd_SPLINE::Start(uint32_t mode) {
    if (!CheckActiveLayer()) return false;
    lastVertex = nullptr;
    closing = 0;
    DrDbBlock* block = window->GetBlock();
    if (mode == 2) {
        const uint64_t id = window->m_nContextPolyline;
        candidate = id && block ? dynamic_cast<DrDbPolyline*>(block->FindEntityById(id)) : nullptr;
        if (candidate && (candidate->IsErased() || candidate->IsClosed() || candidate->GetVertexCount() < 2))
            candidate = nullptr;
    }
    if (mode == 1 || mode == 2) {
        if (!candidate) candidate = FindLastPolyline(block);
        if (!candidate || candidate == tempPline) {
            candidate = nullptr;
            return false;
        }
        continuing = 1;
        DropTemp(*window, tempPline);
        tempPline = candidate;
        firstPoint = tempPline->GetFirstVertex()->GetPoint();
        SetLastPoint(*window, &firstPoint);
        lastVertex = tempPline->GetLastVertex();
        continuedFrom = tempPline->GetVertexCount();
        step = 2;
    } else {
        continuing = 0;
        if (!tempPline) NewTemp();
        step = 1;
    }
    SetCommandTitle(*window, u"CMD_SPLINE");
    SetConstruction(*window, true);
    return true;
}

void CCmd_SPLINE::Commit(bool next) {
    if (!tempPline) return;
    tempPline->SetFlag(kEntFlagHidden, false);
    if (continuing)
        CommitContinuedEntity(*window, tempPline, continuedFrom,
                              VertexPointsFrom(tempPline->GetFirstVertex(), continuedFrom,
                                               [](const DrVertex& v) { return v.GetPoint(); }));
    else
        CommitTempEntity(*window, tempPline);
    if (DrDbBlock* block = tempPline->GetBlock()) block->GetSelSet().BuildGrips(false);
    if (DrVertex* last = tempPline->GetLastVertex()) {
        const DrVertex* before = last->Prev();
        const CGePoint beforePoint = before ? before->GetPoint() : CGePoint{};
        SetCurveEnd(*window, before ? &beforePoint : nullptr, last->GetPoint());
    }
    continuing = 0;
    lastVertex = nullptr;
    closing = 0;
    tempPline = nullptr;
    if (!next) return;
    if (SingleEntity(*window)) {
        Exit();
        return;
    }
    NewTemp();
    step = 1;
}

bool CCmd_SPLINE::AdjustPoint(const CGePoint& point, CGePoint& out, int32_t) {
    closing = 0;
    if (!tempPline || !tempPline->GetFirstVertex() || step > 2) return false;
    if (!SnapToFirstVertex(*window, tempPline->GetVertexCount(), tempPline->GetFirstVertex()->GetPoint(), point, out))
        return false;
    closing = 1;
    return true;
}

void CCmd_SPLINE::AppendVertex(const CGePoint& point) {
    DrVertex* v = tempPline->AddVertex(point, 0.0, 0.0, 0.0);
    if (!v) return;
    lastVertex = v;
    SetLastPoint(*window, &point);
    window->Invalidate();
}

void CCmd_SPLINE::SetTangent(const CGePoint& point) {
    const CGePoint first = tempPline->GetFirstVertex()->GetPoint();
    switch (step) {
    case 3:
        tempPline->SetHasStartVector(true);
        tempPline->SetStartVectorAngle(GetAngle(point, first));
        break;
    case 4:
        tempPline->SetHasEndVector(true);
        tempPline->SetEndVectorAngle(GetAngle(lastVertex->GetPoint(), point));
        break;
    case 5: {
        const double angle = GetAngle(point, first);
        tempPline->SetHasEndVector(true);
        tempPline->SetEndVectorAngle(angle);
        tempPline->SetHasStartVector(true);
        tempPline->SetStartVectorAngle(angle);
        break;
    }
    default: break;
    }
}

void CCmd_SPLINE::OnPoint(const CGePoint& point, os::Point, bool, bool) {
    if (!tempPline) return;
    switch (step) {
    case 1:
        firstPoint = point;
        AppendVertex(point);
        step = 2;
        return;
    case 2:
        if (!closing) {
            AppendVertex(point);
            return;
        }
        // Closing a spline repeats its first vertex at the end.
        tempPline->SetClosed(true);
        lastVertex = tempPline->GetLastVertex();
        step = 5;
        window->Invalidate();
        return;
    case 3: {
        SetTangent(point);
        const CGePoint last = lastVertex->GetPoint();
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
    if (!tempPline) return;
    if (step < 3 || step > 5) {
        TypedPointAsClick(*this, text);
        return;
    }
    // A typed tangent: a point 100 pixels from the first vertex against the
    // direction (from the last vertex along it for the end tangent).
    const double angle = ParseTypedAngle(SettingsOf(*window), text);
    const double distance = kTangentPixels * window->m_dScaleX;
    const CGePoint point = step == 4 ? GetPolarPoint(lastVertex->GetPoint(), angle, distance)
                                     : GetPolarPoint(tempPline->GetFirstVertex()->GetPoint(), angle + kGePi, distance);
    SimulatePoint(point);
}

void CCmd_SPLINE::OnMouseMove(os::HDC dc, const CGePoint& point, os::Point, bool, bool, os::COLORREF) {
    if (!tempPline) return;
    const DrDrawingSettings& s = TextSettings(*window);
    if (step >= 3 && step <= 5) {
        SetTangent(point);
        const CGePoint from = step == 4 ? lastVertex->GetPoint() : tempPline->GetFirstVertex()->GetPoint();
        window->DrawLine(dc, from, point);
        const double tangent = step == 4 ? tempPline->GetEndVectorAngle() : tempPline->GetStartVectorAngle();
        SetCursorText(*window, u"A=%s", AngleText(s, DirectionToUser(s, tangent)));
        DrawTempEntity(*window, dc, tempPline);
        return;
    }
    if (!lastVertex) {
        SetVertexCursorText(*window, 0, nullptr, point);
        return;
    }
    const CGePoint last = lastVertex->GetPoint();
    DrawCloseSquare(*window, dc, tempPline->GetFirstVertex()->GetPoint());
    window->DrawLine(dc, last, point);
    if (tempPline->GetVertexCount() >= 2) {
        if (DrVertex* cursor = tempPline->AddVertex(point, 0.0, 0.0, 0.0)) {
            DrawTempEntity(*window, dc, tempPline);
            tempPline->DeleteVertex(cursor);
        }
    }
    SetVertexCursorText(*window, tempPline->GetVertexCount(), &last, point);
}

void CCmd_SPLINE::OnPaint(os::HDC dc, os::COLORREF color) {
    if (!tempPline) return;
    os::HPEN pen = os::CreatePen(os::PS_SOLID, 1, color);
    os::HPEN old = dc->SelectObject(pen);
    const CGeRect& view = window->m_rcVisible;
    for (DrVertex* v = tempPline->GetFirstVertex(); v; v = v->Next())
        if (v->x > view.xmin && v->x < view.xmax && v->y > view.ymin && v->y < view.ymax)
            DrawCrossMarker(dc, window->ToPixel(v->x, v->y), kVertexCross);
    dc->SelectObject(old);
    os::DeleteObject(pen);
}

void CCmd_SPLINE::UndoVertex() {
    if (!lastVertex) return;
    // A continuation takes back only what it added.
    if (continuing && tempPline->GetVertexCount() <= continuedFrom) return;
    tempPline->DeleteVertex(lastVertex);
    lastVertex = tempPline->GetLastVertex();
    if (lastVertex) {
        const CGePoint p = lastVertex->GetPoint();
        SetLastPoint(*window, &p);
    }
}

void CCmd_SPLINE::OnRButton(const CGePoint&, os::Point, bool, bool) {
    const bool twoVertices = lastVertex && lastVertex->Prev();
    DrDbPolyline* found = !lastVertex ? FindLastPolyline(window->GetBlock()) : nullptr;
    if (found == tempPline) found = nullptr;
    os::HMENU menu = os::CreatePopupMenu();
    if (!menu) return;
    const auto add = [&](uint32_t id, const char16_t* key) {
        os::AppendMenu(menu, os::MF_STRING, id, LangTable().GetText(key));
    };
    if (twoVertices) {
        add(3, u"PLINE_MENU_ENTER");
        add(4, u"PLINE_MENU_CLOSE");
        os::AppendMenu(menu, os::MF_SEPARATOR, 0, nullptr);
        add(5, u"PLINE_MENU_UNDO");
    }
    if (found) add(8, u"PLINE_MENU_CONT");
    os::AppendMenu(menu, os::MF_SEPARATOR, 0, nullptr);
    add(1, u"CMD_MENU_EXIT");
    const uint32_t chosen = TrackMenu(*window, menu);
    if (!DrWindow::IsValid(window) || !chosen) return;
    window->m_bSwallowClick = false;
    switch (chosen) {
    case 1: Exit(); break;
    case 3:
        // Two vertices make no spline: the run ends without it.
        if (tempPline->GetVertexCount() <= 2) {
            Exit();
            break;
        }
        SetLastPoint(*window, &firstPoint);
        step = 3;
        break;
    case 4:
        closing = 1;
        tempPline->SetClosed(true);
        lastVertex = tempPline->GetLastVertex();
        step = 5;
        break;
    case 5: UndoVertex(); break;
    case 8:
        candidate = found;
        Start(1);
        break;
    default: break;
    }
}

void CCmd_SPLINE::Finish() {
    if (tempPline) {
        if (KeepCurveOnFinish(*this, continuing != 0, tempPline->GetVertexCount())) {
            Commit(false);
        } else if (continuing) {
            // The curve is the drawing's: only the vertices the run added go.
            while (tempPline->GetVertexCount() > continuedFrom && tempPline->DeleteVertex(tempPline->GetLastVertex())) {
            }
            tempPline->SetClosed(false);
            tempPline->Regen();
            tempPline = nullptr;
        }
        DropTemp(*window, tempPline);
    }
    candidate = nullptr;
    lastVertex = nullptr;
    continuing = 0;
    closing = 0;
    SetConstruction(*window, false);
}

// ---- BEZIER ----

void CCmd_BEZIER::NewTemp() { tempCurve = static_cast<DrDbBezier*>(HideTemp(NewBezier(window->GetBlock()))); }

bool CCmd_BEZIER::Start(uint32_t mode) {
    if (!CheckActiveLayer()) return false;
    lastVertex = nullptr;
    closing = 0;
    DrDbBlock* block = window->GetBlock();
    if (mode == 2) {
        const uint64_t id = window->m_nContextBezier;
        candidate = id && block ? dynamic_cast<DrDbBezier*>(block->FindEntityById(id)) : nullptr;
        if (candidate && (candidate->IsErased() || candidate->IsClosed() || candidate->GetVertexCount() < 2))
            candidate = nullptr;
    }
    if (mode == 1 || mode == 2) {
        if (!candidate) candidate = FindLastBezier(block);
        if (!candidate || candidate == tempCurve) {
            candidate = nullptr;
            return false;
        }
        continuing = 1;
        DropTemp(*window, tempCurve);
        tempCurve = candidate;
        firstPoint = tempCurve->GetFirstVertex()->point;
        SetLastPoint(*window, &firstPoint);
        lastVertex = tempCurve->GetLastVertex();
        continuedFrom = tempCurve->GetVertexCount();
        step = 2;
    } else {
        continuing = 0;
        if (!tempCurve) NewTemp();
        step = 1;
    }
    SetCommandTitle(*window, u"CMD_BEZIER");
    SetConstruction(*window, true);
    return true;
}

void CCmd_BEZIER::Commit(bool next) {
    if (!tempCurve) return;
    tempCurve->SetFlag(kEntFlagHidden, false);
    tempCurve->SetClosed(closing != 0);
    if (continuing)
        CommitContinuedEntity(*window, tempCurve, continuedFrom,
                              VertexPointsFrom(tempCurve->GetFirstVertex(), continuedFrom,
                                               [](const DrBezVertex& v) { return v.point; }));
    else
        CommitTempEntity(*window, tempCurve);
    if (DrDbBlock* block = tempCurve->GetBlock()) block->GetSelSet().BuildGrips(false);
    if (DrBezVertex* last = tempCurve->GetLastVertex())
        SetCurveEnd(*window, last->Prev() ? &last->Prev()->point : nullptr, last->point);
    continuing = 0;
    lastVertex = nullptr;
    closing = 0;
    tempCurve = nullptr;
    if (!next) return;
    if (SingleEntity(*window)) {
        Exit();
        return;
    }
    NewTemp();
}

bool CCmd_BEZIER::AdjustPoint(const CGePoint& point, CGePoint& out, int32_t) {
    closing = 0;
    if (!tempCurve || !tempCurve->GetFirstVertex()) return false;
    if (!SnapToFirstVertex(*window, tempCurve->GetVertexCount(), tempCurve->GetFirstVertex()->point, point, out))
        return false;
    closing = 1;
    return true;
}

void CCmd_BEZIER::OnPoint(const CGePoint& point, os::Point, bool, bool) {
    if (!tempCurve) return;
    if (closing || (lastVertex && tempCurve->GetVertexCount() >= 2 && WithinPickBox(*window, firstPoint, point))) {
        Commit(true);
        return;
    }
    DrBezVertex* v = tempCurve->AddVertex(point, 0.0, 0.0, 0.0, 0.0);
    if (!v) return;
    if (!lastVertex) firstPoint = point;
    lastVertex = v;
    SetLastPoint(*window, &point);
    window->Invalidate();
}

void CCmd_BEZIER::OnText(const char16_t* text) { TypedPointAsClick(*this, text); }

void CCmd_BEZIER::OnMouseMove(os::HDC dc, const CGePoint& point, os::Point, bool, bool, os::COLORREF) {
    if (!tempCurve) return;
    if (!lastVertex) {
        SetVertexCursorText(*window, 0, nullptr, point);
        return;
    }
    const CGePoint last = lastVertex->point;
    DrawCloseSquare(*window, dc, firstPoint);
    DrBezVertex* cursor = tempCurve->AddVertex(point, 0.0, 0.0, 0.0, 0.0);
    if (!cursor) return;
    DrawTempEntity(*window, dc, tempCurve);
    tempCurve->DeleteVertex(cursor);
    SetVertexCursorText(*window, tempCurve->GetVertexCount(), &last, point);
}

void CCmd_BEZIER::OnPaint(os::HDC dc, os::COLORREF) {
    if (tempCurve && tempCurve->GetVertexCount() >= 2) DrawTempEntity(*window, dc, tempCurve);
}

void CCmd_BEZIER::UndoVertex() {
    if (!lastVertex) return;
    if (continuing && tempCurve->GetVertexCount() <= continuedFrom) return;
    tempCurve->DeleteVertex(lastVertex);
    lastVertex = tempCurve->GetLastVertex();
    if (lastVertex) SetLastPoint(*window, &lastVertex->point);
}

void CCmd_BEZIER::OnRButton(const CGePoint&, os::Point, bool, bool) {
    const bool twoVertices = lastVertex && lastVertex->Prev();
    DrDbBezier* found = !lastVertex ? FindLastBezier(window->GetBlock()) : nullptr;
    if (found == tempCurve) found = nullptr;
    os::HMENU menu = os::CreatePopupMenu();
    if (!menu) return;
    const auto add = [&](uint32_t id, const char16_t* key) {
        os::AppendMenu(menu, os::MF_STRING, id, LangTable().GetText(key));
    };
    if (twoVertices) {
        add(3, u"PLINE_MENU_ENTER");
        add(4, u"PLINE_MENU_CLOSE");
        os::AppendMenu(menu, os::MF_SEPARATOR, 0, nullptr);
        add(5, u"PLINE_MENU_UNDO");
        os::AppendMenu(menu, os::MF_SEPARATOR, 0, nullptr);
    }
    if (found) {
        add(6, u"PLINE_MENU_CONT");
        os::AppendMenu(menu, os::MF_SEPARATOR, 0, nullptr);
    }
    add(1, u"CMD_MENU_EXIT");
    const uint32_t chosen = TrackMenu(*window, menu);
    if (!DrWindow::IsValid(window) || !chosen) return;
    window->m_bSwallowClick = false;
    switch (chosen) {
    case 1: Exit(); break;
    case 3:
        closing = 0;
        Commit(true);
        break;
    case 4:
        closing = 1;
        Commit(true);
        break;
    case 5: UndoVertex(); break;
    case 6:
        candidate = found;
        Start(1);
        break;
    default: break;
    }
}

void CCmd_BEZIER::Finish() {
    if (tempCurve) {
        if (KeepCurveOnFinish(*this, continuing != 0, tempCurve->GetVertexCount())) {
            Commit(false);
        } else if (continuing) {
            while (tempCurve->GetVertexCount() > continuedFrom && tempCurve->DeleteVertex(tempCurve->GetLastVertex())) {
            }
            tempCurve->Regen();
            tempCurve = nullptr;
        }
        DropTemp(*window, tempCurve);
    }
    candidate = nullptr;
    lastVertex = nullptr;
    continuing = 0;
    closing = 0;
    SetConstruction(*window, false);
}

// ---- SPIRAL ----

void CCmd_SPIRAL::NewTemp() {
    tempSpiral = static_cast<DrDbSpiral*>(HideTemp(NewSpiral(window->GetBlock())));
    const DrDrawingSettings* s = SettingsOf(*window);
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
    const DrDrawingSettings* s = SettingsOf(*window);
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
    const uint32_t chosen = TrackCommandMenu(*window, {{2, u"CMD_MENU_RESUME", false},
                                                       {1, u"CMD_MENU_EXIT", false},
                                                       {0, nullptr, false},
                                                       {4, u"SPIR_PARAMS", false}});
    if (!DrWindow::IsValid(window) || !chosen) return;
    window->m_bSwallowClick = false;
    if (chosen == 1) {
        Exit();
        return;
    }
    if (chosen != 4) return;
    DrDrawing* drawing = window->GetDrawing();
    os::Point screen{window->m_nCursorPx, window->m_nCursorPy};
    os::ClientToScreen(window->m_hWnd, &screen);
    if (drawing && RunSpiralDialog(window->m_hWnd, screen, drawing) && DrWindow::IsValid(window) && tempSpiral) {
        const DrDrawingSettings& s = drawing->GetSettings();
        if (!s.spiralRadiusOnScreen && s.spiralRadius > 0.0) tempSpiral->SetRadius(s.spiralRadius);
        tempSpiral->SetTurns(s.spiralTurns);
        tempSpiral->SetClockwise(s.spiralClockwise != 0);
        tempSpiral->SetOuterCircle(s.spiralOuterCircle != 0);
    }
    if (!DrWindow::IsValid(window)) return;
    window->Invalidate();
    window->TakeFocus();
}
