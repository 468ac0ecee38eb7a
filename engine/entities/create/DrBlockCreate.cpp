// The typed creators of a block for the geometric entity classes: bare ones
// that only add an entity with its class defaults, seeded ones that copy the
// drawing's current style settings of the class, and complete ones that set
// the defining geometry and report the finished entity.
#include <cmath>

#include "entities/create/DrBlockCreate.h"

#include "database/entity/DrDbBlock.h"
#include "database/entity/DrDbCustom.h"
#include "database/styles/DrDbMlineStyle.h"
#include "database/styles/DrDbPntStyle.h"
#include "database/tables/DrDbSymbolTable.h"
#include "database/drawing/DrDrawing.h"
#include "database/drawing/DrDrawingSettings.h"
#include "database/entity/DrEntityCreate.h"
#include "database/undo/DrEvents.h"
#include "database/undo/DrUndoList.h"
#include "database/tables/DrTableType.h"
#include "entities/basic/DrDbLine.h"
#include "entities/basic/DrDbPolyline.h"
#include "entities/curves/DrDbArc.h"
#include "entities/curves/DrDbArrow.h"
#include "entities/curves/DrDbCircle.h"
#include "entities/curves/DrDbEllipse.h"
#include "entities/curves/DrDbSpiral.h"
#include "entities/curves/DrDbXline.h"
#include "entities/shapes/DrDbBezier.h"
#include "entities/shapes/DrDbMline.h"
#include "entities/shapes/DrDbPoint.h"
#include "entities/shapes/DrDbRect.h"
#include "entities/shapes/DrDbShape.h"
#include "geometry/CGeArc.h"
#include "geometry/GeAngle.h"

namespace {


double NormaliseAngle(double a) {
    if (!std::isfinite(a)) return 0.0;
    a = std::fmod(a, kGeTwoPi);
    if (a < 0.0) a += kGeTwoPi;
    return a;
}

// Bare creation: the entity joins the block with events off and is not
// reported.
template <class T>
T* AddBare(DrDbBlock* block, T* entity) {
    DrCreateSetup setup(block, entity, false);
    return static_cast<T*>(setup.Finish(false));
}

DrDbTableRecord* CurrentRecord(DrDbBlock* block, int32_t tableType) {
    DrDrawing* drawing = block ? block->GetDrawing() : nullptr;
    DrDbSymbolTable* table = drawing ? drawing->GetTable(tableType) : nullptr;
    return table ? table->GetCurrentRecord() : nullptr;
}

const DrDrawingSettings* SettingsOfBlock(DrDbBlock* block) {
    DrDrawing* drawing = block ? block->GetDrawing() : nullptr;
    return drawing ? &drawing->GetSettings() : nullptr;
}

void SeedMline(DrDbBlock* block, DrDbMline* mline) {
    if (auto* style = dynamic_cast<DrDbMlineStyle*>(CurrentRecord(block, kTableMlineStyle))) mline->SetStyle(style);
    if (const DrDrawingSettings* s = SettingsOfBlock(block)) {
        if (s->mlineScale > 0.0) mline->SetScaleRaw(s->mlineScale);
        if (s->mlineJustification >= 0 && s->mlineJustification <= 2) mline->SetJustificationRaw(s->mlineJustification);
    }
    mline->MarkRegen();
}

}  // namespace

// ---- Bare creators ----

DrDbLine* NewLine(DrDbBlock* block) { return AddBare(block, new DrDbLine(block, 0)); }

DrDbLine* AddLine(DrDbBlock* block, const CGePoint& start, const CGePoint& end) {
    auto* line = new DrDbLine(block, 0);
    line->x1 = start.x;
    line->y1 = start.y;
    line->x2 = end.x;
    line->y2 = end.y;
    return AddBare(block, line);
}

DrDbCircle* NewCircle(DrDbBlock* block) { return AddBare(block, new DrDbCircle(block, 0)); }

DrDbCircle* AddCircle(DrDbBlock* block, const CGePoint& centre, double radius) {
    if (!(radius > 0.0)) return nullptr;
    DrCreateSetup setup(block, new DrDbCircle(block, 0), false);
    auto* circle = static_cast<DrDbCircle*>(setup.Entity());
    if (!circle) return nullptr;
    circle->SetCenter(centre);
    circle->SetRadius(radius);
    return static_cast<DrDbCircle*>(setup.Finish(false));
}

DrDbArc* NewArc(DrDbBlock* block) { return AddBare(block, new DrDbArc(block, 0)); }

DrDbXline* NewXline(DrDbBlock* block) { return AddBare(block, new DrDbXline(block, 0)); }

DrDbEllipse* NewEllipse(DrDbBlock* block) { return AddBare(block, new DrDbEllipse(block, 0)); }

DrDbRect* NewRect(DrDbBlock* block) { return AddBare(block, new DrDbRect(block, 0)); }

DrDbShape* NewShape(DrDbBlock* block) { return AddBare(block, new DrDbShape(block, 0)); }

DrDbArrow* NewArrow(DrDbBlock* block) { return AddBare(block, new DrDbArrow(block, 0)); }

DrDbArrow* AddArrow(DrDbBlock* block, const CGePoint& start, const CGePoint& end) {
    DrCreateSetup setup(block, new DrDbArrow(block, 0), false);
    auto* arrow = static_cast<DrDbArrow*>(setup.Entity());
    if (!arrow) return nullptr;
    arrow->SetStart(start);
    arrow->SetEnd(end);
    return static_cast<DrDbArrow*>(setup.Finish(false));
}

DrDbBezier* NewBezier(DrDbBlock* block) { return AddBare(block, new DrDbBezier(block, 0)); }

DrDbCustom* NewCustom(DrDbBlock* block, int32_t value) {
    auto* custom = new DrDbCustom(block, 0);
    custom->SetHostValue(value);
    return AddBare(block, custom);
}

// ---- Seeded creators ----

DrDbPoint* NewPoint(DrDbBlock* block, bool seed) {
    auto* point = AddBare(block, new DrDbPoint(block, 0));
    if (!point || !seed) return point;
    auto* style = dynamic_cast<DrDbPntStyle*>(CurrentRecord(block, kTablePntStyle));
    // The style change is reported as property 5101 unless the block
    // suppresses reports; recording stays off so no undo record is made.
    if (style && style != point->GetStyle()) {
        DrDrawing* drawing = block->GetDrawing();
        DrUndoList* undo = drawing ? drawing->GetUndoList() : nullptr;
        const bool recording = undo && undo->IsRecording();
        if (undo) undo->SetRecordingRaw(false);
        point->SetStyle(style);
        if (undo) undo->SetRecordingRaw(recording);
        point->MarkRegen();
    }
    return point;
}

DrDbSpiral* NewSpiral(DrDbBlock* block) {
    DrCreateSetup setup(block, new DrDbSpiral(block, 0));
    auto* spiral = static_cast<DrDbSpiral*>(setup.Entity());
    if (!spiral) return nullptr;
    if (const DrDrawingSettings* s = SettingsOfBlock(block)) {
        spiral->SetTurns(s->spiralTurns);
        if ((s->spiralClockwise != 0) != spiral->IsClockwise()) spiral->SetClockwise(s->spiralClockwise != 0);
    }
    return static_cast<DrDbSpiral*>(setup.Finish(false));
}

DrDbMline* NewMline(DrDbBlock* block) {
    DrCreateSetup setup(block, new DrDbMline(block, 0), false);
    auto* mline = static_cast<DrDbMline*>(setup.Entity());
    if (!mline) return nullptr;
    SeedMline(block, mline);
    return static_cast<DrDbMline*>(setup.Finish(false));
}

DrDbMline* NewMlineTyped(DrDbBlock* block, int32_t fitType, bool closed) {
    DrCreateSetup setup(block, new DrDbMline(block, 0), false);
    auto* mline = static_cast<DrDbMline*>(setup.Entity());
    if (!mline) return nullptr;
    SeedMline(block, mline);
    if (fitType == 0 || fitType == 5 || fitType == 6 || fitType == 101) mline->SetFitType(fitType);
    if (mline->IsClosed() != closed) mline->SetClosed(closed);
    return static_cast<DrDbMline*>(setup.Finish(false));
}

DrDbPolyline* NewPolyline(const DrCreateContext& at, int32_t fitType, bool closed, const DrDbPolyline* source) {
    DrCreateSetup setup(at, new DrDbPolyline(at.block, 0));
    auto* pline = static_cast<DrDbPolyline*>(setup.Entity());
    if (!pline) return nullptr;
    pline->SetFitType(fitType);
    if (!source) {
        pline->SetClosed(closed);
        // Filled vertex by vertex; reported when the caller ends it.
        pline->SetBuilding(true);
        return static_cast<DrDbPolyline*>(setup.Finish(false));
    }
    pline->ClearVertices();
    for (DrVertex* v = source->GetFirstVertex(); v; v = static_cast<DrVertex*>(v->m_next)) pline->AppendVertexCopy(*v);
    // Closed after the copy, so a closed spline repeats its first vertex.
    pline->SetClosed(source->IsClosed());
    return static_cast<DrDbPolyline*>(setup.Finish(true));
}

// ---- Complete creators ----

DrDbArc* AddArcGeom(const DrCreateContext& at, const CGeArc& arc) {
    DrCreateSetup setup(at, new DrDbArc(at.block, 0));
    auto* made = static_cast<DrDbArc*>(setup.Entity());
    if (!made) return nullptr;
    made->SetCenter(arc.GetCenter());
    made->SetRadius(arc.radius);
    made->SetStartAngle(arc.start);
    made->SetArcAngle(arc.included);
    return static_cast<DrDbArc*>(setup.Finish(true));
}

DrDbArc* AddArc(const DrCreateContext& at, const CGePoint& centre, double radius, double startAngle,
                double includedAngle) {
    if (!(radius > 0.0) || !(std::fabs(includedAngle) > 1e-4)) return nullptr;
    while (std::fabs(includedAngle) > kGeTwoPi) includedAngle += includedAngle > 0.0 ? -kGeTwoPi : kGeTwoPi;
    CGeArc arc;
    arc.cx = centre.x;
    arc.cy = centre.y;
    arc.radius = radius;
    arc.start = startAngle;
    arc.included = includedAngle;
    return AddArcGeom(at, arc);
}

DrDbArc* AddArc3P(const DrCreateContext& at, const CGePoint& p1, const CGePoint& p2, const CGePoint& p3) {
    CGeArc arc;
    if (!arc.Set3Points(p1, p2, p3)) return nullptr;
    return AddArcGeom(at, arc);
}

DrDbEllipse* AddEllipse(const DrCreateContext& at, const CGePoint& centre, double radius1, double radius2,
                        double rotation, double startAngle, double includedAngle) {
    DrCreateSetup setup(at, new DrDbEllipse(at.block, 0));
    auto* e = static_cast<DrDbEllipse*>(setup.Entity());
    if (!e) return nullptr;
    e->SetCenter(centre);
    if (radius1 > 0.0 && radius2 > 0.0) {
        if (e->axisOrder && radius2 > radius1) std::swap(radius1, radius2);
        e->SetRadius1(radius1);
        e->SetRadius2(radius2);
    }
    e->SetRotation(rotation);
    e->SetStartAngle(startAngle);
    e->SetArcAngle(includedAngle);
    return static_cast<DrDbEllipse*>(setup.Finish(true));
}

DrDbXline* AddXline(const DrCreateContext& at, const CGePoint& point, double angle, bool ray) {
    DrCreateSetup setup(at, new DrDbXline(at.block, 0));
    auto* x = static_cast<DrDbXline*>(setup.Entity());
    if (!x) return nullptr;
    x->SetBasePoint(point);
    x->SetAngle(NormaliseAngle(angle));
    x->SetRay(ray);
    return static_cast<DrDbXline*>(setup.Finish(true));
}

DrDbRect* AddRect(const DrCreateContext& at, const CGePoint& centre, double width, double height, double angle,
                  double radius, bool chamfer) {
    auto* rect = AddBare(at.block, new DrDbRect(at.block, 0));
    if (!rect) return nullptr;
    rect->SetParams(centre, width, height, radius, angle, chamfer, false);
    rect->Regen();
    ReportCreated(at, rect);
    return rect;
}

DrDbSpiral* AddSpiral(const DrCreateContext& at, const CGePoint& centre, double radius, double turns, bool clockwise,
                      double angle, double ratio) {
    DrCreateSetup setup(at, new DrDbSpiral(at.block, 0));
    auto* s = static_cast<DrDbSpiral*>(setup.Entity());
    if (!s) return nullptr;
    if (const DrDrawingSettings* settings = SettingsOfBlock(at.block)) {
        s->SetTurns(settings->spiralTurns);
        if ((settings->spiralClockwise != 0) != s->IsClockwise()) s->SetClockwise(settings->spiralClockwise != 0);
    }
    s->SetCenter(centre);
    if (radius > 0.0) s->SetRadius(radius);
    s->SetRotation(NormaliseAngle(angle));
    s->SetTurns(turns);
    if (s->IsClockwise() != clockwise) s->SetClockwise(clockwise);
    if (ratio >= 0.0) s->SetRatio(ratio == 0.0 ? 1.0 : ratio);
    return static_cast<DrDbSpiral*>(setup.Finish(true));
}

DrDbPoint* AddPoint(const DrCreateContext& at, const CGePoint& position) {
    DrDbPoint* point = NewPoint(at.block, true);
    if (!point) return nullptr;
    {
        DrQuietScope quiet(at.block);
        point->SetPosition(position);
    }
    ReportCreated(at, point);
    return point;
}

DrDbPoint* AddPoint2(const DrCreateContext& at, const CGePoint& position, int32_t mode, double size) {
    DrCreateSetup setup(at, new DrDbPoint(at.block, 0));
    auto* point = static_cast<DrDbPoint*>(setup.Entity());
    if (!point) return nullptr;
    point->SetPosition(position);
    point->SetPointSizeRaw(size);
    point->SetModeRaw(mode);
    return static_cast<DrDbPoint*>(setup.Finish(true));
}

DrDbPolyline* AddPolylineFromPoints(const DrCreateContext& at, const CGePoint* points, size_t count, bool closed) {
    DrCreateSetup setup(at, new DrDbPolyline(at.block, 0));
    auto* pline = static_cast<DrDbPolyline*>(setup.Entity());
    if (!pline) return nullptr;
    pline->SetFitType(0);
    pline->SetClosed(closed);
    pline->SetBuilding(true);
    for (size_t i = 0; points && i < count; ++i) pline->AddVertex(points[i], 0.0, 0.0, 0.0);
    pline->SetBuilding(false);
    return static_cast<DrDbPolyline*>(setup.Finish(true));
}
