// The state that the point-by-point curve commands (polyline, spline,
// Bezier, multiline) share: the curve being drawn, a fresh hidden one or an
// open curve of the block taken up for continuing, its last vertex and first
// point, and the closing flag of the last snapped point; with the routines
// of the construction cycle that do not depend on the kind of curve.
#pragma once

#include <cstdint>

#include "commands/draw/DrDrawCommand.h"
#include "commands/framework/CBaseCmd.h"
#include "commands/framework/DrCommandRun.h"
#include "database/entity/DrDbBlock.h"
#include "entities/basic/DrDbPolyline.h"
#include "entities/shapes/DrDbBezier.h"
#include "geometry/CGePoint.h"

inline CGePoint VertexPosition(const DrVertex& v) { return v.GetPoint(); }
inline CGePoint VertexPosition(const DrBezVertex& v) { return v.point; }

// A vertex moved (the Shift ray); nothing recorded.
inline void MoveVertexTo(DrVertex* v, const CGePoint& p) {
    v->x = p.x;
    v->y = p.y;
}

// The curve of a vertex menu's slot (an object id) when it can be
// continued: not erased, open, two or more vertices.
template <class Curve>
Curve* ContextCurve(DrDbBlock* block, uint64_t id) {
    auto* curve = id && block ? dynamic_cast<Curve*>(block->FindEntityById(id)) : nullptr;
    return curve && !curve->IsErased() && !curve->IsClosed() && curve->GetVertexCount() >= 2 ? curve : nullptr;
}

template <class Curve, class Vertex>
struct DrCurveRun {
    Curve* curve = nullptr;
    Vertex* last = nullptr;
    CGePoint firstPoint;
    uint8_t continuing = 0;
    // The open curve that "Continue" or a continuation mode takes up.
    Curve* candidate = nullptr;
    uint8_t closing = 0;
    // Vertices the continued curve had when the run took it up.
    uint32_t continuedFrom = 0;

    // A new run: no vertex yet, not closing.
    void Begin() {
        last = nullptr;
        closing = 0;
    }
    // The start of a command's run: with continuation the candidate (else
    // the block's last curve of the kind that findLast gives) is taken up,
    // and false comes back, nothing started, when there is none; without it
    // a fresh curve is made (makeFresh) unless the run holds one. The command
    // then goes to its step of a continued (2) or a fresh curve (1).
    template <class FindLast, class MakeFresh>
    bool Start(DrWindow& w, bool continuation, FindLast findLast, MakeFresh makeFresh) {
        Begin();
        if (continuation) {
            if (!candidate) candidate = findLast();
            if (!TakeUp(w)) return false;
        } else {
            continuing = 0;
            if (!curve) makeFresh();
        }
        return true;
    }
    // Takes up the candidate as the curve to continue (a fresh curve of the
    // run is dropped); false, nothing changed, without one.
    bool TakeUp(DrWindow& w) {
        if (!candidate || candidate == curve) {
            candidate = nullptr;
            return false;
        }
        continuing = 1;
        DropTemp(w, curve);
        curve = candidate;
        firstPoint = VertexPosition(*curve->GetFirstVertex());
        SetLastPoint(w, &firstPoint);
        last = curve->GetLastVertex();
        continuedFrom = curve->GetVertexCount();
        return true;
    }
    // The closing snap (AdjustPoint): sets or clears the closing flag.
    bool Snap(DrWindow& w, const CGePoint& point, CGePoint& out) {
        closing = 0;
        if (!curve || !curve->GetFirstVertex()) return false;
        if (!SnapToFirstVertex(w, curve->GetVertexCount(), VertexPosition(*curve->GetFirstVertex()), point, out))
            return false;
        closing = 1;
        return true;
    }
    // A point typed on the first point of a curve of two or more vertices
    // ends it open.
    bool EndsOpen(DrWindow& w, const CGePoint& point) const {
        return last && curve->GetVertexCount() >= 2 && WithinPickBox(w, firstPoint, point);
    }
    // The curve made permanent: a new one reported as added, a continued one
    // by the vertices it gained; grips rebuilt, the window's end point and
    // direction from its last two vertices. The run holds no curve after it.
    void Commit(DrWindow& w, bool boxGrips = false) {
        if (!curve) return;
        curve->SetFlag(kEntFlagHidden, false);
        if (continuing)
            CommitContinuedEntity(w, curve, continuedFrom,
                                  VertexPointsFrom(curve->GetFirstVertex(), continuedFrom,
                                                   [](const Vertex& v) { return VertexPosition(v); }));
        else
            CommitTempEntity(w, curve);
        if (DrDbBlock* block = curve->GetBlock()) block->GetSelSet().BuildGrips(boxGrips);
        if (const Vertex* end = curve->GetLastVertex()) {
            const Vertex* before = end->Prev();
            const CGePoint beforePoint = before ? VertexPosition(*before) : CGePoint{};
            SetCurveEnd(w, before ? &beforePoint : nullptr, VertexPosition(*end));
        }
        continuing = 0;
        last = nullptr;
        closing = 0;
        curve = nullptr;
    }
    // Undo vertex: the last vertex goes, never one the continued curve had.
    void UndoLast(DrWindow& w) {
        if (!last || (continuing && curve->GetVertexCount() <= continuedFrom)) return;
        curve->DeleteVertex(last);
        last = curve->GetLastVertex();
        if (last) {
            const CGePoint p = VertexPosition(*last);
            SetLastPoint(w, &p);
        }
    }
    // The vertices a continuation added are taken off again; the curve stays
    // as the run found it and the run holds it no more.
    void TakeBack() {
        while (curve->GetVertexCount() > continuedFrom && curve->DeleteVertex(curve->GetLastVertex())) {
        }
        curve->Regen();
        curve = nullptr;
    }
    // The end of a run (Finish): a curve still held is committed or let go
    // by the rule of KeepCurveOnFinish (commit then returns true and the
    // caller commits it its own way), and a curve of the run's own making
    // that is left is dropped.
    bool KeepAtFinish(CBaseCmd& cmd) {
        if (!curve) return false;
        if (KeepCurveOnFinish(cmd, continuing != 0, curve->GetVertexCount())) return true;
        if (continuing) TakeBack();
        return false;
    }
    void End(DrWindow& w) {
        DropTemp(w, curve);
        candidate = nullptr;
        last = nullptr;
        continuing = 0;
        closing = 0;
    }
};
