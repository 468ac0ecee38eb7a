// Exported block creators of lines, points, curves, polylines, areas,
// shapes and copies: the block handle is checked (code 1, or 0 once
// accepted), then the typed creators of the entity layer make the entity and
// one of the flow endings of CreateFlow.h finishes it.
#include <cmath>

#include "DraftelCore.h"
#include "api/DrApiFrame.h"
#include "api/DrApiHandles.h"
#include "api/create/ApiCreateState.h"
#include "api/create/CreateFlow.h"
#include "base/CWvList.h"
#include "database/drawing/DrDrawing.h"
#include "database/entity/DrDbBlock.h"
#include "database/entity/DrEntityCreate.h"
#include "database/tables/DrDbSymbolTable.h"
#include "database/tables/DrTableType.h"
#include "database/undo/DrUndoList.h"
#include "edit/curves/CurveFillet.h"
#include "edit/intersect/EntityEdit.h"
#include "entities/basic/DrDbLine.h"
#include "entities/basic/DrDbPolyline.h"
#include "entities/civil/DrDbFace.h"
#include "entities/create/DrBlockCreate.h"
#include "entities/create/DrCivilCreate.h"
#include "entities/create/DrRefTextCreate.h"
#include "entities/civil/DrDbRPlan.h"
#include "entities/curves/DrDbArc.h"
#include "entities/curves/DrDbArrow.h"
#include "entities/curves/DrDbCircle.h"
#include "entities/curves/DrDbEllipse.h"
#include "entities/curves/DrDbSpiral.h"
#include "entities/curves/DrDbXline.h"
#include "entities/hatch/DrDbHatch.h"
#include "entities/ops/BlockShapes.h"
#include "entities/shapes/DrDbBezier.h"
#include "entities/shapes/DrDbMline.h"
#include "entities/shapes/DrDbPoint.h"
#include "entities/shapes/DrDbRect.h"
#include "entities/shapes/DrDbShape.h"
#include "geometry/CGeArc.h"
#include "geometry/GeAngle.h"
#include "tin/CTinModel.h"
#include "tin/TinIsolines.h"
#include "database/entity/DrEntityTraits.h"

namespace {

// Polyline building from the pending vertex buffer, which holds at least two
// vertices: the polyline is made and reported at once, then updated, filled
// and recorded.
DrHandle BuildFromBuffer(DrDbBlock* block, int32_t fit, bool closed, bool filled) {
    DrDbPolyline& buffer = PendingVertices();
    // The buffer itself is closed as well, since it is the source the polyline is made from.
    // ClearPendingVertices, which both callers run on leaving, opens it again.
    if (closed) buffer.SetClosed(true);
    DrDbPolyline* pline = NewPolyline(Notifying(block), fit, closed, &buffer);
    if (!pline) return nullptr;
    pline->Regen();
    if (closed && filled) {
        // The polyline has already been reported by its creation, so the fill is done within a
        // quiet scope. The scope ends at the closing brace and covers nothing but the fill.
        DrQuietScope quiet(block);
        SetFilled(block, pline);
    }
    return pline;
}

// A polyline begun empty: the host adds vertices and ends it with
// drPlineEnd, which reports it.
DrDbPolyline* BeginPolyline(DrDbBlock* block, int32_t fit, bool closed, bool filled) {
    // Made on the plain block and not through Notifying, because an empty polyline is not yet
    // worth reporting to the host.
    DrDbPolyline* pline = NewPolyline(block, fit, closed, nullptr);
    if (!pline) return nullptr;
    if (closed && filled) {
        DrQuietScope quiet(block);
        SetFilled(block, pline);
    }
    // Recorded after the fill, so the undo entry is made for the polyline with its fill already
    // set up.
    RecordAdded(pline);
    return pline;
}

// The terrain model's isolines as polylines of the block.
void AddIsolines(DrDbBlock* block) {
    // The list lives only for this call: the exporter fills it from the terrain model and
    // AddPolylinesFromList reads it straight afterwards.
    CWvList isolines;
    ExportIsolines(TinModel(), isolines);
    AddPolylinesFromList(block, isolines);
}

}  // namespace

extern "C" {

// ---- Lines, points and construction lines ----

DrHandle drBlockAddLine(DrHandle hBlock, double x1, double y1, double x2, double y2) {
    return ApiCall<DrHandle>(nullptr, [=]() -> DrHandle {
        DrDbBlock* block = ApiCreatorBlock(hBlock);
        if (!block) return nullptr;
        return FinishPlain(block, AddLine(block, {x1, y1}, {x2, y2}));
    });
}

DrHandle drBlockAddLineDir(DrHandle hBlock, double x, double y, double angle, double length) {
    // The angle is in radians, as std::cos takes it. From (1, 2) with angle 0 and length 5 the
    // line ends at (6, 2); a negative length runs the opposite way. The block check and the
    // finishing are left to drBlockAddLine.
    return drBlockAddLine(hBlock, x, y, x + length * std::cos(angle), y + length * std::sin(angle));
}

DrHandle drBlockAddLineTan(DrHandle hBlock, DrHandle hEnt1, DrHandle hEnt2, int32_t mode) {
    return ApiCall<DrHandle>(nullptr, [=]() -> DrHandle {
        DrDbBlock* block = ApiCreatorBlock(hBlock);
        if (!block) return nullptr;
        DrDbEntity* a = ApiEntity(hEnt1);
        DrDbEntity* b = ApiEntity(hEnt2);
        // The null test sits inside the lambda, so both entities can be dereferenced once it has
        // passed. Only circles and arcs have the tangents asked for here.
        auto round = [](const DrDbEntity* e) { return e && (e->GetType() == kEntCircle || e->GetType() == kEntArc); };
        if (!round(a) || !round(b)) return nullptr;
        CGePoint onA, onB;
        // The mode is passed on unchanged. When there is no such tangent, false comes back and the
        // block stays as it was.
        if (!GetTangentPoints(*a, *b, mode, onA, onB)) return nullptr;
        return FinishPlain(block, AddLine(block, onA, onB));
    });
}

DrHandle drBlockAddXline(DrHandle hBlock, double x, double y, double angle, int32_t ray) {
    return ApiCall<DrHandle>(nullptr, [=]() -> DrHandle {
        DrDbBlock* block = ApiCreatorBlock(hBlock);
        if (!block) return nullptr;
        return Notified(block, [&](const DrCreateContext& at) { return AddXline(at, {x, y}, angle, ray != 0); });
    });
}

DrHandle drBlockAddXline2P(DrHandle hBlock, double x1, double y1, double x2, double y2, int32_t ray) {
    // The two points only give the direction; the line starts at the first one, which matters when
    // ray is set. The block is checked by drBlockAddXline.
    return drBlockAddXline(hBlock, x1, y1, DirectionAngle(x1, y1, x2, y2), ray);
}

DrHandle drBlockAddPoint(DrHandle hBlock, double x, double y) {
    return ApiCall<DrHandle>(nullptr, [=]() -> DrHandle {
        DrDbBlock* block = ApiCreatorBlock(hBlock);
        if (!block) return nullptr;
        return Notified(block, [&](const DrCreateContext& at) { return AddPoint(at, {x, y}); });
    });
}

DrHandle drBlockAddPoint2(DrHandle hBlock, double x, double y, int32_t mode, double size) {
    return ApiCall<DrHandle>(nullptr, [=]() -> DrHandle {
        DrDbBlock* block = ApiCreatorBlock(hBlock);
        if (!block) return nullptr;
        return Notified(block, [&](const DrCreateContext& at) { return AddPoint2(at, {x, y}, mode, size); });
    });
}

DrHandle drBlockAddPoint3d(DrHandle hBlock, double x, double y, double z) {
    return ApiCall<DrHandle>(nullptr, [=]() -> DrHandle {
        DrDbBlock* block = ApiCreatorBlock(hBlock);
        if (!block) return nullptr;
        DrDbEntity* point = AddPoint(Notifying(block), {x, y});
        if (!point) return nullptr;
        // The creator takes a flat position, so the height is set on the finished point, and the
        // regeneration has to follow it for the graphics to match.
        point->SetElevation(z);
        point->Regen();
        return point;
    });
}

// ---- Circles, arcs, ellipses and other curves ----

DrHandle drBlockAddCircle(DrHandle hBlock, double xc, double yc, double r, int32_t filled) {
    return ApiCall<DrHandle>(nullptr, [=]() -> DrHandle {
        DrDbBlock* block = ApiCreatorBlock(hBlock);
        // Written as a negated comparison so that a NaN radius is refused together with zero and
        // negative ones; r <= 0.0 would let NaN through.
        if (!block || !(r > 0.0)) return nullptr;
        DrDbEntity* circle = AddCircle(block, {xc, yc}, r);
        // The fill is set before FinishPlain, so the circle is finished with its fill in place.
        // AddCircle may give null, hence the guard.
        if (circle && filled) SetFilled(block, circle);
        return FinishPlain(block, circle);
    });
}

DrHandle drBlockAddArc(DrHandle hBlock, double xc, double yc, double r, double start, double arc) {
    return ApiCall<DrHandle>(nullptr, [=]() -> DrHandle {
        DrDbBlock* block = ApiCreatorBlock(hBlock);
        if (!block) return nullptr;
        return Notified(block, [&](const DrCreateContext& at) { return AddArc(at, {xc, yc}, r, start, arc); });
    });
}

DrHandle drBlockAddArc3P(DrHandle hBlock, double x1, double y1, double x2, double y2, double x3, double y3) {
    return ApiCall<DrHandle>(nullptr, [=]() -> DrHandle {
        DrDbBlock* block = ApiCreatorBlock(hBlock);
        if (!block) return nullptr;
        return Notified(block, [&](const DrCreateContext& at) { return AddArc3P(at, {x1, y1}, {x2, y2}, {x3, y3}); });
    });
}

DrHandle drBlockAddEllipse(DrHandle hBlock, double xc, double yc, double rx, double ry, double rotation,
                           double start, double arc) {
    return ApiCall<DrHandle>(nullptr, [=]() -> DrHandle {
        DrDbBlock* block = ApiCreatorBlock(hBlock);
        if (!block) return nullptr;
        return Notified(block, [&](const DrCreateContext& at) {
            return AddEllipse(at, {xc, yc}, rx, ry, rotation, start, arc);
        });
    });
}

DrHandle drBlockAddSpiral(DrHandle hBlock, double xc, double yc, double r, double turns, int32_t clockwise,
                          int32_t outer) {
    return ApiCall<DrHandle>(nullptr, [=]() -> DrHandle {
        DrDbBlock* block = ApiCreatorBlock(hBlock);
        if (!block) return nullptr;
        DrDbSpiral* spiral = AddSpiral(Notifying(block), {xc, yc}, r, turns, clockwise != 0, 0.0, 1.0);
        if (!spiral) return nullptr;
        // A property change of the finished spiral, reported as such.
        spiral->SetOuterCircle(outer != 0);
        // Matches the creation through Notifying above; an entity made that way is ended with
        // FinishNotified, not FinishPlain.
        return FinishNotified(spiral);
    });
}

DrHandle drBlockAddArrow(DrHandle hBlock, double x1, double y1, double x2, double y2) {
    return ApiCall<DrHandle>(nullptr, [=]() -> DrHandle {
        DrDbBlock* block = ApiCreatorBlock(hBlock);
        if (!block) return nullptr;
        return FinishPlain(block, AddArrow(block, {x1, y1}, {x2, y2}));
    });
}

DrHandle drBlockAddFillet(DrHandle hBlock, DrHandle hEnt1, DrHandle hEnt2, double radius) {
    return ApiCall<DrHandle>(nullptr, [=]() -> DrHandle {
        DrDbBlock* block = ApiCreatorBlock(hBlock);
        if (!block) return nullptr;
        DrDbEntity* a = ApiEntity(hEnt1);
        DrDbEntity* b = ApiEntity(hEnt2);
        // The same entity given twice is refused, because a fillet needs two separate ends to
        // join. The null tests come first, as IsFilletable takes references.
        if (!a || !b || a == b || !IsFilletable(*a) || !IsFilletable(*b)) return nullptr;
        // Narrower than IsFilletable: both entities must also be of a type with the line trait, so
        // other filletable curves are turned away here.
        if (!EntityTypeHas(a->GetType(), kTraitLine) || !EntityTypeHas(b->GetType(), kTraitLine)) return nullptr;
        DrDrawing* d = block->GetDrawing();
        // A block without a drawing has no undo list; undo is then null and the grouping below is
        // skipped.
        DrUndoList* undo = d ? d->GetUndoList() : nullptr;
        // The trims of a corner (radius 0) make one undo step.
        const bool ownGroup = radius == 0.0 && undo && undo->IsRecording() && !undo->IsGroupOpen();
        // A group is opened only when recording is on and none is open. If the host has opened its
        // own group, the trims fall into that one, and it is left for the host to close.
        if (ownGroup) undo->BeginGroup();
        DrDbArc* arc = nullptr;
        const bool done = FilletWithoutPicks(*block, *a, *b, radius, &arc);
        // Closed before the result is looked at, so a failed fillet does not leave the group open
        // for later changes to fall into.
        if (ownGroup) undo->EndGroup();
        if (!done) return nullptr;
        if (arc) arc->Regen();
        // The fillet may have trimmed lines that are selected, so their grips are rebuilt in the
        // current box mode.
        block->GetSelSet().BuildGrips(block->GetSelSet().IsBoxMode());
        // Without an arc the corner itself is the result: the first line.
        return arc ? static_cast<DrHandle>(arc) : radius == 0.0 ? static_cast<DrHandle>(a) : nullptr;
    });
}

DrHandle drBlockRepEllipse(DrHandle hBlock, DrHandle hEnt, int32_t* kind) {
    return ApiCall<DrHandle>(nullptr, [=]() -> DrHandle {
        // Cleared before any check, so the host reads 0 after a bad block or a handle that is no
        // ellipse, and not a value left from an earlier call.
        if (kind) *kind = 0;
        DrDbBlock* block = ApiCreatorBlock(hBlock);
        if (!block) return nullptr;
        // The type filter gives null for anything but an ellipse, which makes the downcast sound.
        auto* ellipse = static_cast<DrDbEllipse*>(ApiEntity(hEnt, kEntEllipse));
        if (!ellipse) return nullptr;
        int made = 0;
        // The replacement reports what it made through the last argument, which is passed to the
        // host even when the result is null.
        DrDbEntity* result = ReplaceEllipse(block, ellipse, made);
        if (kind) *kind = made;
        return result;
    });
}

// ---- Polylines, multilines and road plans ----

DrHandle drBlockAddPolyline(DrHandle hBlock, int32_t fit, int32_t closed, int32_t filled) {
    return ApiCall<DrHandle>(nullptr, [=]() -> DrHandle {
        // Tested before the guard below exists, because leaving through this branch must not empty
        // the pending vertices. The polylines go straight into the block and no single handle
        // stands for them, so the answer is null.
        if (fit == DR_FIT_ISOLINES) {
            // A command, not a fit kind: the buffer stays as it is.
            if (DrDbBlock* block = ApiCreatorBlock(hBlock)) AddIsolines(block);
            return nullptr;
        }
        // The destructor empties the buffer on every way out from here, including a bad block or
        // an exception, so vertices gathered for this call cannot turn up in the next polyline.
        struct Emptied {
            ~Emptied() { ClearPendingVertices(); }
        } emptied;
        DrDbBlock* block = ApiCreatorBlock(hBlock);
        if (!block) return nullptr;
        // Two or more pending vertices make a finished polyline at once. With none or one, an
        // empty polyline is begun instead; a single pending vertex is not carried over and goes
        // when the guard runs.
        if (PendingVertices().GetVertexCount() >= 2) return BuildFromBuffer(block, fit, closed != 0, filled != 0);
        DrDbPolyline* pline = BeginPolyline(block, fit, closed != 0, filled != 0);
        // Only a polyline begun empty is remembered, since the one made from the buffer needs no
        // more vertices. Beginning another replaces the one remembered before.
        if (pline) SetPolylineBeingBuilt(pline);
        return pline;
    });
}

DrHandle drBlockAddSpline(DrHandle hBlock, int32_t closed, int32_t filled) {
    return ApiCall<DrHandle>(nullptr, [=]() -> DrHandle {
        struct Emptied {
            ~Emptied() { ClearPendingVertices(); }
        } emptied;
        DrDbBlock* block = ApiCreatorBlock(hBlock);
        // Unlike drBlockAddPolyline, this never begins an empty curve: fewer than two vertices
        // give null. The guard still empties the buffer, so a lone vertex has to be added again.
        if (!block || PendingVertices().GetVertexCount() < 2) return nullptr;
        return BuildFromBuffer(block, kPlineFitSpline, closed != 0, filled != 0);
    });
}

DrHandle drBlockAddRPolygon(DrHandle hBlock, int32_t sides, double xc, double yc, double r, double angle,
                            int32_t onRadius, int32_t filled) {
    return ApiCall<DrHandle>(nullptr, [=]() -> DrHandle {
        // The polygon takes nothing from the pending buffer, but calling it discards whatever was
        // gathered there.
        struct Emptied {
            ~Emptied() { ClearPendingVertices(); }
        } emptied;
        DrDbBlock* block = ApiCreatorBlock(hBlock);
        if (!block) return nullptr;
        // Made closed and without source vertices; MakeRegularPolygon then supplies them all. The
        // fill and the undo record come after that, when the outline is complete.
        DrDbPolyline* pline = NewPolyline(block, kPlineFitBulge, true, nullptr);
        if (!pline) return nullptr;
        pline->MakeRegularPolygon({xc, yc}, sides, r, angle, onRadius != 0);
        if (filled) SetFilled(block, pline);
        RecordAdded(pline);
        return pline;
    });
}

DrHandle drBlockAddMline(DrHandle hBlock, int32_t fit, int32_t closed) {
    return ApiCall<DrHandle>(nullptr, [=]() -> DrHandle {
        DrDbBlock* block = ApiCreatorBlock(hBlock);
        if (!block) return nullptr;
        return NewMlineTyped(block, fit, closed != 0);
    });
}

DrHandle drBlockAddBezier(DrHandle hBlock) {
    return ApiCall<DrHandle>(nullptr, [=]() -> DrHandle {
        DrDbBlock* block = ApiCreatorBlock(hBlock);
        if (!block) return nullptr;
        DrDbBezier* bezier = NewBezier(block);
        if (!bezier) return nullptr;
        // Noted as waiting, so that the later end call can ask TakeBezierBegun and report the
        // curve just once. A curve that is not noted here would look as if it had never been
        // begun.
        BezierBegun(bezier);
        return FinishPlain(block, bezier, false);
    });
}

DrHandle drBlockAddRPlan(DrHandle hBlock) {
    return ApiCall<DrHandle>(nullptr, [=]() -> DrHandle {
        DrDbBlock* block = ApiCreatorBlock(hBlock);
        if (!block) return nullptr;
        return NewRPlan(block);
    });
}

DrHandle drBlockAddRPlan2(DrHandle hBlock, DrHandle hEnt) {
    return ApiCall<DrHandle>(nullptr, [=]() -> DrHandle {
        DrDbBlock* block = ApiCreatorBlock(hBlock);
        if (!block) return nullptr;
        DrDbEntity* start = ApiEntity(hEnt);
        // The start must lie in the given block, as the chain is selected there. The outcome is
        // the selection alone: the handle returned is null whether or not a chain was found.
        if (start && start->GetBlock() == block) SelectChain(block, start);
        return nullptr;
    });
}

// ---- Rectangles, hatches and faces ----

namespace {

// Shared by both rectangle exports. The rectangle is created with square corners and no fill, then
// gets its radius and fill, and only then is finished, so the finish covers the complete entity. A
// radius of zero or less leaves the corners square.
DrHandle MakeRect(DrDbBlock* block, const CGePoint& centre, double w, double h, double angle, double radius,
                  bool filled) {
    DrDbRect* rect = AddRect(Notifying(block), centre, w, h, angle, 0.0, false);
    if (!rect) return nullptr;
    if (radius > 0.0) rect->SetCornerRadius(radius);
    if (filled) SetFilled(block, rect);
    return FinishNotified(rect);
}

}  // namespace

DrHandle drBlockAddRect(DrHandle hBlock, double xc, double yc, double w, double h, double angle, int32_t filled) {
    return ApiCall<DrHandle>(nullptr, [=]() -> DrHandle {
        DrDbBlock* block = ApiCreatorBlock(hBlock);
        if (!block) return nullptr;
        return MakeRect(block, {xc, yc}, w, h, angle, 0.0, filled != 0);
    });
}

DrHandle drBlockAddRect2(DrHandle hBlock, double x, double y, double w, double h, double radius, int32_t filled) {
    // Here (x, y) is a corner and not the centre: with x = 10, y = 20, w = 6 and h = 4 the centre
    // passed on is (13, 22), and the angle is fixed at 0.
    return ApiCall<DrHandle>(nullptr, [=]() -> DrHandle {
        DrDbBlock* block = ApiCreatorBlock(hBlock);
        if (!block) return nullptr;
        // The centre comes from the sizes as given, even a refused one.
        return MakeRect(block, {x + w / 2.0, y + h / 2.0}, w, h, 0.0, radius, filled != 0);
    });
}

DrHandle drBlockAddHatch(DrHandle hBlock, const char16_t* patternFile, const char16_t* pattern, double scale,
                         double angle) {
    return ApiCall<DrHandle>(nullptr, [=]() -> DrHandle {
        DrDbBlock* block = ApiCreatorBlock(hBlock);
        if (!block) return nullptr;
        DrDbEntity* hatch = nullptr;
        if (patternFile && *patternFile) {
            // A named pattern of the file; no name leaves the hatch solid.
            const bool named = pattern && *pattern;
            // Name and file go together: when the name is null or empty, the file is dropped too,
            // so the creator is not given a file without a pattern to look for in it.
            hatch = AddHatch(block, named ? pattern : nullptr, named ? patternFile : nullptr, scale, angle);
        } else {
            // With no file the pattern text takes the argument in which the other branch passes
            // the file name, and the name stays null. A null pattern is turned into an empty text,
            // so this argument is not null here.
            hatch = AddHatch(block, nullptr, pattern ? pattern : u"", scale, angle);
        }
        return FinishPlain(block, hatch, false);
    });
}

DrHandle drBlockAddFace(DrHandle hBlock, int32_t edges, double x1, double y1, double z1, double x2, double y2,
                        double z2, double x3, double y3, double z3) {
    return ApiCall<DrHandle>(nullptr, [=]() -> DrHandle {
        DrDbBlock* block = ApiCreatorBlock(hBlock);
        if (!block) return nullptr;
        // The corners are passed in the order given, and edges goes along unchanged. The array is
        // local, so it is good only until this call returns.
        const DrFaceCorner corners[3] = {{x1, y1, z1}, {x2, y2, z2}, {x3, y3, z3}};
        return FinishPlain(block, AddFace3(block, edges, corners), false);
    });
}

DrHandle drBlockAddFace4(DrHandle hBlock, int32_t edges, double x1, double y1, double z1, double x2, double y2,
                         double z2, double x3, double y3, double z3, double x4, double y4, double z4) {
    return ApiCall<DrHandle>(nullptr, [=]() -> DrHandle {
        DrDbBlock* block = ApiCreatorBlock(hBlock);
        if (!block) return nullptr;
        const DrFaceCorner corners[4] = {{x1, y1, z1}, {x2, y2, z2}, {x3, y3, z3}, {x4, y4, z4}};
        return FinishPlain(block, AddFace4Bare(block, edges, corners), false);
    });
}

// ---- Shapes and copies ----

int32_t drBlockBeginShape(DrHandle hBlock) {
    return ApiCall<int32_t>(0, [=]() -> int32_t {
        DrDbBlock* block = ApiCreatorBlock(hBlock);
        if (!block) {
            // A failed begin also drops an earlier mark, so a following drBlockAddShape cannot
            // gather entities from a begin the host has since replaced.
            ClearShapeMark();
            return 0;
        }
        // Marks the last entity present now, which itself stays out of the shape. In an empty
        // block it is null, and the shape then takes members from the first entity on.
        SetShapeMark(block, block->GetLastEntity());
        return 1;
    });
}

DrHandle drBlockAddShape(DrHandle hBlock) {
    return ApiCall<DrHandle>(nullptr, [=]() -> DrHandle {
        DrDbBlock* block = ApiCreatorBlock(hBlock);
        DrDbEntity* mark = nullptr;
        // With A and B in the list at the begin and C and D added since, the mark is B and the
        // shape is built from C and D. A begin on another block, or a B that has gone, gives -1
        // and no shape.
        const int state = block ? ShapeMarkFor(block, mark) : -1;
        // The mark serves one call, successful or not. Clearing it here is harmless to the work
        // below, because state and mark are already held in locals.
        ClearShapeMark();
        if (!block || state < 0) return nullptr;
        // Without a begin there are no entities to gather, so a new shape is made on its own.
        if (state == 0) return NewShape(block);
        return ShapeFromEntitiesSince(block, mark);
    });
}

// The members come from the block's selection, so no begin mark is needed, and one that is set
// stays in force.
DrHandle drBlockAddShapeSel(DrHandle hBlock, int32_t eraseSources) {
    return ApiCall<DrHandle>(nullptr, [=]() -> DrHandle {
        DrDbBlock* block = ApiCreatorBlock(hBlock);
        if (!block) return nullptr;
        return ShapeFromSelection(block, eraseSources != 0);
    });
}

DrHandle drBlockAddClone(DrHandle hBlock, DrHandle hEnt) {
    return ApiCall<DrHandle>(nullptr, [=]() -> DrHandle {
        DrDbBlock* block = ApiCreatorBlock(hBlock);
        if (!block) return nullptr;
        DrDbEntity* source = ApiEntity(hEnt);
        if (!source) return nullptr;
        // The copy is made straight into the target block, without a transform. The source may
        // belong to a different block or even a different drawing.
        DrDbEntity* clone = source->CloneTransformed(block, nullptr);
        if (!clone) return nullptr;
        DrDrawing* target = block->GetDrawing();
        // Only a copy across drawings needs this: the source's records belong to its own drawing,
        // so the clone must be given records of the target. They are adopted first and the
        // references resolved after, and both are done before the clone is finished.
        if (target && source->GetDrawing() != target) {
            AdoptRecords(*clone, *source, target);
            clone->ResolveRefs(source, target);
        }
        return FinishPlain(block, clone, false);
    });
}

}  // extern "C"
