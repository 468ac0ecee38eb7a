#include "commands/draw/CCmd_PLINE.h"

#include <cmath>
#include <vector>

#include "base/CWvLangTable.h"
#include "base/TextFormat.h"
#include "base/TextHelpers.h"
#include "commands/framework/DrCommandText.h"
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
#include "view/DrWindow.h"

namespace {

DrPointsFileHook& PointsFileHook() {
    static DrPointsFileHook hook = nullptr;
    return hook;
}

DrVertex* Previous(DrVertex* v) { return v ? static_cast<DrVertex*>(v->m_prev) : nullptr; }

void MoveVertex(DrVertex* v, const CGePoint& p) {
    v->x = p.x;
    v->y = p.y;
}

}  // namespace

void SetPointsFileHook(DrPointsFileHook hook) { PointsFileHook() = hook; }

void CCmd_PLINE::NewTemp() {
    DrDbBlock* block = window->GetBlock();
    tempPline = block ? static_cast<DrDbPolyline*>(HideTemp(block->AddEntity(new DrDbPolyline(block, 0)))) : nullptr;
}

bool CCmd_PLINE::Start(uint32_t mode) {
    if (!CheckActiveLayer()) return false;
    currentVertex = nullptr;
    closeFlag = 0;
    DrDbBlock* block = window->GetBlock();
    if (mode == 2) {
        const uint64_t id = window->m_nContextPolyline;
        candidate = id && block ? dynamic_cast<DrDbPolyline*>(block->FindEntityById(id)) : nullptr;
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
        currentVertex = tempPline->GetLastVertex();
        continuedFrom = tempPline->GetVertexCount();
        step = 2;
    } else {
        continuing = 0;
        if (!tempPline) NewTemp();
        step = 1;
    }
    SetCommandTitle(*window, LangTable().GetText(u"CMD_PLINE"));
    SetConstruction(*window, true);
    return true;
}

bool CCmd_PLINE::AdjustPoint(const CGePoint& point, CGePoint& out, int32_t) {
    closeFlag = 0;
    if (!tempPline || !tempPline->GetFirstVertex()) return false;
    if (!SnapToFirstVertex(*window, tempPline->GetVertexCount(), tempPline->GetFirstVertex()->GetPoint(), point, out))
        return false;
    closeFlag = 1;
    return true;
}

void CCmd_PLINE::OnPoint(const CGePoint& point, os::Point, bool shift, bool) {
    if (!tempPline) return;
    if (closeFlag || (currentVertex && tempPline->GetVertexCount() > 1 && WithinPickBox(*window, firstPoint, point))) {
        FinishPolyline();
        return;
    }
    DrVertex* added = tempPline->AddVertex(point, 0.0, 0.0, 0.0);
    if (!added) return;
    if (!currentVertex) {
        firstPoint = point;
        direction = 0.0;
    } else {
        const CGePoint from = currentVertex->GetPoint();
        if (arcMode) {
            CGeArc arc;
            if (arc.SetStartDirEnd(from, direction, point)) {
                currentVertex->arc = arc.GetBulge();
                direction = arc.GetEndTangentAngle();
            }
        } else {
            if (shift) MoveVertex(added, GetPolarPoint(from, direction, PointDistance(from, point)));
            direction = GetAngle(from, added->GetPoint());
            currentVertex->arc = 0.0;
        }
    }
    currentVertex = added;
    SetLastPoint(*window, &point);
    window->Invalidate();
}

void CCmd_PLINE::FinishPolyline() {
    if (!tempPline) return;
    tempPline->SetFlag(kEntFlagHidden, false);
    tempPline->SetClosed(closeFlag != 0);
    if (continuing) {
        // A continued polyline is no new entity: its new vertices are
        // recorded, so undo takes them off and the polyline stays.
        CommitContinuedEntity(*window, tempPline, continuedFrom,
                              VertexPointsFrom(tempPline->GetFirstVertex(), continuedFrom,
                                               [](const DrVertex& v) { return v.GetPoint(); }));
    } else {
        CommitTempEntity(*window, tempPline);
    }
    if (DrDbBlock* block = tempPline->GetBlock()) block->GetSelSet().BuildGrips(block->GetSelSet().IsBoxMode());
    if (DrVertex* last = tempPline->GetLastVertex()) {
        const DrVertex* before = last->Prev();
        const CGePoint beforePoint = before ? before->GetPoint() : CGePoint{};
        SetCurveEnd(*window, before ? &beforePoint : nullptr, last->GetPoint());
    }
    continuing = 0;
    currentVertex = nullptr;
    closeFlag = 0;
    tempPline = nullptr;
    if (SingleEntity(*window)) {
        Exit();
        return;
    }
    NewTemp();
}

bool CCmd_PLINE::EnterFinish() {
    if (!tempPline || tempPline->GetVertexCount() < 2) return false;
    closeFlag = 0;
    FinishPolyline();
    return true;
}

void CCmd_PLINE::UndoVertex() {
    if (!currentVertex) return;
    // A continuation takes back only what it added: the vertices the
    // polyline had are the drawing's and stay.
    if (continuing && tempPline->GetVertexCount() <= continuedFrom) return;
    tempPline->DeleteVertex(currentVertex);
    currentVertex = tempPline->GetLastVertex();
    if (currentVertex) {
        const CGePoint p = currentVertex->GetPoint();
        SetLastPoint(*window, &p);
    }
}

void CCmd_PLINE::OnText(const char16_t* text) { TypedPointAsClick(*this, text); }

void CCmd_PLINE::OnMouseMove(os::HDC dc, const CGePoint& point, os::Point, bool shift, bool, os::COLORREF) {
    if (!tempPline || !currentVertex || tempPline->GetVertexCount() == 0) {
        SetVertexCursorText(*window, 0, nullptr, point);
        return;
    }
    DrawCloseSquare(*window, dc, tempPline->GetFirstVertex()->GetPoint());
    DrVertex* provisional = tempPline->AddVertex(point, 0.0, 0.0, 0.0);
    if (!provisional) return;
    const CGePoint from = currentVertex->GetPoint();
    if (from.x != point.x || from.y != point.y) {
        if (arcMode) {
            CGeArc arc;
            if (arc.SetStartDirEnd(from, direction, point)) currentVertex->arc = arc.GetBulge();
            window->DrawLine(dc, from, point);
        } else {
            currentVertex->arc = 0.0;
            if (shift) MoveVertex(provisional, GetPolarPoint(from, direction, PointDistance(from, point)));
        }
    }
    DrawTempEntity(*window, dc, tempPline);
    tempPline->DeleteVertex(provisional);
    SetVertexCursorText(*window, tempPline->GetVertexCount(), &from, point);
}

void CCmd_PLINE::OnPaint(os::HDC dc, os::COLORREF) {
    if (tempPline && tempPline->GetVertexCount() > 1) DrawTempEntity(*window, dc, tempPline);
}

void CCmd_PLINE::OnRButton(const CGePoint&, os::Point, bool, bool) {
    const bool twoVertices = currentVertex && Previous(currentVertex);
    DrDbPolyline* found = !currentVertex ? FindLastPolyline(window->GetBlock()) : nullptr;
    if (found == tempPline) found = nullptr;
    window->Invalidate();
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
    if (!currentVertex) add(9, u"PLINE_MENU_FILE", false);
    add(1, u"CMD_MENU_EXIT", false);
    const uint32_t chosen = TrackMenu(*window, menu);
    if (!DrWindow::IsValid(window)) return;
    if (chosen) window->m_bSwallowClick = false;
    switch (chosen) {
    case 1: Exit(); break;
    case 3:
        closeFlag = 0;
        FinishPolyline();
        break;
    case 4:
        closeFlag = 1;
        FinishPolyline();
        break;
    case 5: UndoVertex(); break;
    case 6: arcMode = 1; break;
    case 7: arcMode = 0; break;
    case 8:
        candidate = found;
        Start(1);
        break;
    case 9:
        if (tempPline && PointsFileHook() && PointsFileHook()(*window, *tempPline)) {
            FinishPolyline();
            Exit();
        }
        break;
    default: break;
    }
}

void CCmd_PLINE::TakeBackContinuation() {
    while (tempPline->GetVertexCount() > continuedFrom && tempPline->DeleteVertex(tempPline->GetLastVertex())) {
    }
    if (DrVertex* last = tempPline->GetLastVertex()) last->arc = 0.0;
    tempPline->Regen();
    window->Invalidate();
}

void CCmd_PLINE::Finish() {
    if (tempPline) {
        closeFlag = 0;
        // A continued polyline is a drawing entity and stays: the run keeps
        // its vertices (recorded for undo) unless Escape's question takes
        // them back.
        if (KeepCurveOnFinish(*this, continuing != 0, tempPline->GetVertexCount())) {
            FinishPolyline();
        } else if (continuing) {
            TakeBackContinuation();
            tempPline = nullptr;
        }
        // What is left is an unfinished temporary polyline.
        DropTemp(*window, tempPline);
    }
    candidate = nullptr;
    currentVertex = nullptr;
    continuing = 0;
    SetConstruction(*window, false);
}

// ---- ARROW ----

bool CCmd_ARROW::Start(uint32_t) {
    if (!CheckActiveLayer()) return false;
    window->m_bSwallowClick = false;
    if (!tempArrow) tempArrow = static_cast<DrDbArrow*>(HideTemp(NewArrow(window->GetBlock())));
    step = 1;
    SetCommandTitle(*window, LangTable().GetText(u"CMD_ARROW"));
    SetConstruction(*window, true);
    return true;
}

void CCmd_ARROW::Finish() {
    DropTemp(*window, tempArrow);
    SetConstruction(*window, false);
}

void CCmd_ARROW::OnText(const char16_t* text) { TypedPointAsClick(*this, text); }

void CCmd_ARROW::OnPoint(const CGePoint& point, os::Point, bool, bool) {
    if (!tempArrow) return;
    if (step == 1) {
        tempArrow->SetStart(point);
        SetLastPoint(*window, &point);
        startPoint = point;
        step = 2;
        return;
    }
    if (step != 2) return;
    tempArrow->SetEnd(point);
    CommitTempEntity(*window, tempArrow);
    SetSegmentEnd(*window, point, GetAngle(startPoint, point));
    tempArrow = nullptr;
    step = 1;
    if (SingleEntity(*window)) {
        Exit();
        return;
    }
    tempArrow = static_cast<DrDbArrow*>(HideTemp(NewArrow(window->GetBlock())));
    window->Invalidate();
}

void CCmd_ARROW::OnMouseMove(os::HDC dc, const CGePoint& point, os::Point, bool, bool, os::COLORREF) {
    const DrDrawingSettings& s = TextSettings(*window);
    if (step == 1) {
        SetCursorText(*window, u"%s, %s", NumberText(s, point.x), NumberText(s, point.y));
        return;
    }
    if (step != 2 || !tempArrow) return;
    tempArrow->SetEnd(point);
    window->DrawCross(dc, startPoint, 2);
    SetCursorText(*window, u"%s, %s [ L=%s  A=%s ]", NumberText(s, point.x), NumberText(s, point.y),
                  NumberText(s, PointDistance(startPoint, point)),
                  AngleText(s, DirectionToUser(s, GetAngle(startPoint, point))));
    DrawTempEntity(*window, dc, tempArrow);
}
