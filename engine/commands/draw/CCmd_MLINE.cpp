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
#include "view/DrWindow.h"

namespace {

void MoveVertex(DrVertex* v, const CGePoint& p) {
    v->x = p.x;
    v->y = p.y;
}

}  // namespace

// ---- MLINE ----

void CCmd_MLINE::NewTemp() { tempMline = static_cast<DrDbMline*>(HideTemp(NewMline(window->GetBlock()))); }

bool CCmd_MLINE::Start(uint32_t mode) {
    if (!CheckActiveLayer()) return false;
    lastVertex = nullptr;
    closing = 0;
    if (mode == 1) {
        if (!candidate) candidate = FindLastMline(window->GetBlock());
        if (!candidate || candidate == tempMline) {
            candidate = nullptr;
            return false;
        }
        continuing = 1;
        DropTemp(*window, tempMline);
        tempMline = candidate;
        firstPoint = tempMline->GetFirstVertex()->GetPoint();
        SetLastPoint(*window, &firstPoint);
        lastVertex = tempMline->GetLastVertex();
        continuedFrom = tempMline->GetVertexCount();
        step = 2;
    } else {
        continuing = 0;
        if (!tempMline) NewTemp();
        step = 1;
    }
    SetCommandTitle(*window, u"CMD_MLINE");
    SetConstruction(*window, true);
    return true;
}

void CCmd_MLINE::Commit(bool next) {
    if (!tempMline) return;
    tempMline->SetFlag(kEntFlagHidden, false);
    if (tempMline->IsClosed() != (closing != 0)) tempMline->SetClosed(closing != 0);
    if (continuing)
        CommitContinuedEntity(*window, tempMline, continuedFrom,
                              VertexPointsFrom(tempMline->GetFirstVertex(), continuedFrom,
                                               [](const DrVertex& v) { return v.GetPoint(); }));
    else
        CommitTempEntity(*window, tempMline);
    if (DrDbBlock* block = tempMline->GetBlock()) block->GetSelSet().BuildGrips(false);
    if (DrVertex* last = tempMline->GetLastVertex()) {
        const DrVertex* before = last->Prev();
        const CGePoint beforePoint = before ? before->GetPoint() : CGePoint{};
        SetCurveEnd(*window, before ? &beforePoint : nullptr, last->GetPoint());
    }
    continuing = 0;
    lastVertex = nullptr;
    closing = 0;
    tempMline = nullptr;
    if (!next) return;
    if (SingleEntity(*window)) {
        Exit();
        return;
    }
    NewTemp();
}

bool CCmd_MLINE::AdjustPoint(const CGePoint& point, CGePoint& out, int32_t) {
    closing = 0;
    if (!tempMline || !tempMline->GetFirstVertex()) return false;
    if (!SnapToFirstVertex(*window, tempMline->GetVertexCount(), tempMline->GetFirstVertex()->GetPoint(), point, out))
        return false;
    closing = 1;
    return true;
}

void CCmd_MLINE::OnPoint(const CGePoint& point, os::Point, bool shift, bool) {
    if (!tempMline) return;
    if (closing || (lastVertex && tempMline->GetVertexCount() >= 2 && WithinPickBox(*window, firstPoint, point))) {
        Commit(true);
        return;
    }
    DrVertex* previous = lastVertex;
    DrVertex* added = tempMline->AddVertex(point, 0.0);
    if (!added) return;
    if (previous) {
        const CGePoint from = previous->GetPoint();
        // Shift: the new segment goes on straight in the last direction.
        if (shift) MoveVertex(added, GetPolarPoint(from, lastDirection, PointDistance(from, point)));
        lastDirection = GetAngle(from, added->GetPoint());
    } else {
        firstPoint = point;
        lastDirection = 0.0;
    }
    lastVertex = added;
    SetLastPoint(*window, &point);
    window->Invalidate();
}

void CCmd_MLINE::OnText(const char16_t* text) { TypedPointAsClick(*this, text); }

void CCmd_MLINE::OnMouseMove(os::HDC dc, const CGePoint& point, os::Point, bool shift, bool, os::COLORREF) {
    if (!tempMline) return;
    if (!lastVertex) {
        SetVertexCursorText(*window, 0, nullptr, point);
        return;
    }
    const CGePoint last = lastVertex->GetPoint();
    DrawCloseSquare(*window, dc, firstPoint);
    DrVertex* cursor = tempMline->AddVertex(point, 0.0);
    if (!cursor) return;
    if (shift && (point.x != last.x || point.y != last.y))
        MoveVertex(cursor, GetPolarPoint(last, lastDirection, PointDistance(last, point)));
    DrawTempEntity(*window, dc, tempMline);
    tempMline->DeleteVertex(cursor);
    // Measured to the cursor itself, also while Shift moves the vertex.
    SetVertexCursorText(*window, tempMline->GetVertexCount(), &last, point);
}

void CCmd_MLINE::OnPaint(os::HDC dc, os::COLORREF) {
    if (tempMline && tempMline->GetVertexCount() >= 2) DrawTempEntity(*window, dc, tempMline);
}

void CCmd_MLINE::UndoVertex() {
    if (!lastVertex) return;
    if (continuing && tempMline->GetVertexCount() <= continuedFrom) return;
    tempMline->DeleteVertex(lastVertex);
    lastVertex = tempMline->GetLastVertex();
    if (lastVertex) {
        const CGePoint p = lastVertex->GetPoint();
        SetLastPoint(*window, &p);
    }
}

void CCmd_MLINE::OnRButton(const CGePoint&, os::Point, bool, bool) {
    const bool twoVertices = lastVertex && lastVertex->Prev();
    os::HMENU menu = os::CreatePopupMenu();
    if (!menu) return;
    const auto add = [&](uint32_t id, const char16_t* key) {
        os::AppendMenu(menu, os::MF_STRING, id, LangTable().GetText(key));
    };
    if (twoVertices) {
        add(1, u"PLINE_MENU_ENTER");
        add(2, u"PLINE_MENU_CLOSE");
        os::AppendMenu(menu, os::MF_SEPARATOR, 0, nullptr);
        add(15, u"PLINE_MENU_UNDO");
        os::AppendMenu(menu, os::MF_SEPARATOR, 0, nullptr);
    }
    add(21, u"CMD_MENU_EXIT");
    const uint32_t chosen = TrackMenu(*window, menu);
    if (!DrWindow::IsValid(window) || !chosen) return;
    window->m_bSwallowClick = false;
    switch (chosen) {
    case 1:
        closing = 0;
        Commit(true);
        break;
    case 2:
        closing = 1;
        Commit(true);
        break;
    case 15: UndoVertex(); break;
    case 21: Exit(); break;
    default: break;
    }
}

void CCmd_MLINE::Finish() {
    if (tempMline) {
        if (KeepCurveOnFinish(*this, continuing != 0, tempMline->GetVertexCount())) {
            Commit(false);
        } else if (continuing) {
            while (tempMline->GetVertexCount() > continuedFrom && tempMline->DeleteVertex(tempMline->GetLastVertex())) {
            }
            tempMline->Regen();
            tempMline = nullptr;
        }
        DropTemp(*window, tempMline);
    }
    candidate = nullptr;
    lastVertex = nullptr;
    continuing = 0;
    closing = 0;
    SetConstruction(*window, false);
}

// ---- RPLAN ----

bool CCmd_RPLAN::Start(uint32_t) {
    if (!CheckActiveLayer()) return false;
    if (!tempPlan) {
        DrDbBlock* block = window->GetBlock();
        tempPlan = block ? static_cast<DrDbRPlan*>(HideTemp(block->AddEntity(DrDbRPlan::Create(block)))) : nullptr;
    }
    lastVertex = nullptr;
    step = 1;
    SetCommandTitle(*window, u"CMD_RPLAN");
    SetConstruction(*window, true);
    return true;
}

void CCmd_RPLAN::Commit() {
    tempPlan->SetFlag(kEntFlagHidden, false);
    CommitTempEntity(*window, tempPlan);
    if (DrDbBlock* block = tempPlan->GetBlock()) block->GetSelSet().BuildGrips(false);
    DrRPlanRec* last = tempPlan->GetLastVertex();
    SetCurveEnd(*window, &last->Prev()->point, last->point);
    lastVertex = nullptr;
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
    SetLastPoint(*window, &point);
    window->Invalidate();
}

void CCmd_RPLAN::OnMouseMove(os::HDC dc, const CGePoint& point, os::Point, bool, bool, os::COLORREF) {
    if (!tempPlan) return;
    if (!lastVertex) {
        SetVertexCursorText(*window, 0, nullptr, point);
        return;
    }
    const CGePoint last = lastVertex->point;
    DrRPlanRec* cursor = tempPlan->AddVertex(point, 0.0, 0.0, 0.0);
    if (!cursor) return;
    DrawTempEntity(*window, dc, tempPlan);
    tempPlan->DeleteVertex(cursor);
    SetVertexCursorText(*window, uint32_t(tempPlan->GetVertexCount()), &last, point);
}

void CCmd_RPLAN::OnPaint(os::HDC dc, os::COLORREF) {
    if (tempPlan && tempPlan->GetVertexCount() >= 2) DrawTempEntity(*window, dc, tempPlan);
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
        if (!interrupted && tempPlan->GetVertexCount() >= kAskKeepVertices && AskKeepCurve(*this)) Commit();
        DropTemp(*window, tempPlan);
    }
    lastVertex = nullptr;
    SetConstruction(*window, false);
}
