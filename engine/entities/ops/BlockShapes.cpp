// Block operations that convert entities: nearly circular ellipses into
// circles and arcs, polylines and selections into shapes, hatched shapes,
// polylines split at their crossings, and chains of lines and arcs.
#include "entities/ops/BlockShapes.h"

#include <cmath>
#include <vector>

#include "base/CWvList.h"
#include "database/DrDatabaseHooks.h"
#include "database/entity/CDispBuffer.h"
#include "database/entity/DrDbBlock.h"
#include "database/entity/DrDbEntity.h"
#include "database/drawing/DrDrawing.h"
#include "database/entity/DrEntityCreate.h"
#include "database/tables/DrDbSymbolTable.h"
#include "database/tables/DrTableType.h"
#include "database/undo/DrEvents.h"
#include "database/undo/DrEntReport.h"
#include "database/undo/DrUndoList.h"
#include "entities/basic/DrDbLine.h"
#include "entities/basic/DrDbPolyline.h"
#include "entities/create/DrBlockCreate.h"
#include "entities/curves/DrDbArc.h"
#include "entities/curves/DrDbCircle.h"
#include "entities/curves/DrDbEllipse.h"
#include "entities/refs/DrDbBlockRef.h"
#include "entities/shapes/DrDbShape.h"
#include "geometry/CGeLine.h"
#include "geometry/CGePolyline.h"
#include "geometry/CItemPline.h"
#include "geometry/HatchLines.h"
#include "geometry/PolyOffset.h"
#include "database/entity/DrEntityTraits.h"

namespace {

// The angle is in radians from the x axis: radius 2 around (1, 1) at angle 0 gives (3, 1).
CGePoint ArcPointAt(const DrDbArc& arc, double angle) {
    return {arc.cx + arc.radius * std::cos(angle), arc.cy + arc.radius * std::sin(angle)};
}

// Compares each axis by itself, so the tolerance is half the side of a square and not a distance:
// at 0.01 an offset of (0.009, 0.009) still matches.
bool Near(const CGePoint& a, const CGePoint& b, double tolerance) {
    return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance;
}

// A new shape in the block, added with events off.
DrDbShape* NewShapeIn(DrDbBlock& block) { return NewShape(&block); }

// A copy of entity joins the shape's members with the source's common
// properties.
DrDbEntity* CloneIntoShape(DrDbShape& shape, DrDbEntity& entity) {
    DrDbEntity* clone = shape.AddEntityCopy(&entity);
    if (clone) DrDbBlock::TakeOverClone(*clone, entity);
    return clone;
}

// Called once per shape, after the last member has been added, so that regeneration sees all of
// them.
void FinishShape(DrDbShape& shape) {
    shape.Regen();
    shape.InitBasePoint();
}

}  // namespace

// On success outKind is 1 for a circle and 2 for an arc; it stays 0 whenever null is returned. The
// ellipse is marked erased and stays in the list.
DrDbEntity* ReplaceEllipse(DrDbBlock* block, DrDbEllipse* ellipse, int& outKind) {
    outKind = 0;
    if (!ellipse) return nullptr;
    const double r1 = ellipse->a;
    const double r2 = ellipse->b;
    // The radii may differ by less than a thousandth of their sum: 100 and 99.9 pass (0.1999 >
    // 0.1), 100 and 99.8 do not (0.1998 against 0.2). Two zero radii fail as well, because the
    // comparison is strict.
    if (!((r1 + r2) / 1000.0 > std::fabs(r1 - r2))) return nullptr;
    DrDbEntity* made = nullptr;
    int kind = 0;
    // An included angle of 0 stands for the full ellipse and gives the circle. The arc's start is
    // the ellipse's start angle turned by its rotation, as an arc has no rotation of its own.
    if (ellipse->included != 0.0) {
        made = AddArc(block, ellipse->GetCenter(), r1, ellipse->rotation + ellipse->start, ellipse->included);
        kind = 2;
    } else if (r1 > 0.0) {
        made = AddCircle(block, ellipse->GetCenter(), r1);
        kind = 1;
    }
    if (!made) return nullptr;
    made->CopyBaseFrom(*ellipse, true, true);
    // Cleared after the copy, so that the replacement is live whatever state the copy brought
    // along.
    made->SetFlag(kEntFlagErased, false);
    made->MarkRegen();
    ellipse->SetErased(true);
    outKind = kind;
    return made;
}

// Builds each part as a temporary polyline in the block, copies the parts into a new shape, then
// deletes the temporaries. The source is only marked erased, and a polyline of a single part is
// left alone with null returned.
DrDbShape* SplitPolylineToShape(DrDbBlock* block, DrDbPolyline* polyline) {
    if (!polyline) return nullptr;
    // Parts end at vertices that carry the mark bit.
    int parts = 1;
    // A mark on the last vertex starts no further part, hence the test of Next(). Five vertices
    // with the mark on the second count as 2 parts, one of two vertices and one of three.
    for (DrVertex* v = polyline->GetFirstVertex(); v && v->Next(); v = v->Next())
        if (v->flags & 1) ++parts;
    if (parts < 2) return nullptr;
    DrDbShape* shape = NewShapeIn(*block);
    if (!shape) return nullptr;
    const int32_t fit = polyline->GetFitKind();
    const bool closed = polyline->IsClosed();
    std::vector<DrDbPolyline*> pieces;
    // Each piece takes the fit kind and closed state of the source. It is kept in pieces so that
    // the cleanup below finds it even if it ends up with too few vertices to become a member.
    auto start = [&]() -> DrDbPolyline* {
        DrQuietScope quiet(block);
        DrDbPolyline* p = NewPolyline(block, fit, closed, nullptr);
        if (p) pieces.push_back(p);
        return p;
    };
    DrDbPolyline* current = start();
    for (DrVertex* v = polyline->GetFirstVertex(); v && current; v = v->Next()) {
        DrVertex* copy = current->AppendVertexCopy(*v);
        // The marked vertex belongs to the part it ends, and the next part begins with the vertex
        // after it; no vertex is shared. The copy loses the mark, since a piece is a single part.
        if (!(v->flags & 1) || !v->Next()) continue;
        if (copy) copy->flags &= uint8_t(~1u);
        current = start();
    }
    // Every piece of two or more vertices becomes a member; a lone vertex is
    // no piece at all.
    for (DrDbPolyline* p : pieces) {
        p->SetBuilding(false);
        if (p->GetVertexCount() >= 2) shape->AddEntityCopy(p);
    }
    // The shape holds copies, so the pieces can go. They leave the selection first, because it
    // would otherwise still refer to deleted entities.
    for (DrDbPolyline* p : pieces) {
        block->GetSelSet().SetSelected(p, false);
        block->GetEntityList().Delete(p);
    }
    FinishShape(*shape);
    DrDbBlock::TakeOverClone(*shape, *polyline);
    shape->SetFlag(kEntFlagErased, false);
    shape->SetExtents(shape->GetExtents());
    shape->Regen();
    polyline->SetErased(true);
    return shape;
}

// Selected entities of types a shape cannot hold are skipped: with eraseSources they stay
// unerased, though they are deselected like the rest.
DrDbShape* ShapeFromSelection(DrDbBlock* block, bool eraseSources) {
    if (block->GetSelSet().GetCount() == 0) return nullptr;
    // Collected up front, so that the loops below do not depend on the selection list while
    // entities are erased and their flags change.
    std::vector<DrDbEntity*> selected;
    for (DrEntPtr* p = block->GetSelSet().GetFirst(); p; p = p->Next())
        if (p->entity) selected.push_back(p->entity);
    DrDbShape* shape = NewShapeIn(*block);
    if (!shape) return nullptr;
    int made = 0;
    for (DrDbEntity* e : selected) {
        if (!DrDbShape::IsMemberType(e->GetType())) continue;
        if (!CloneIntoShape(*shape, *e)) continue;
        ++made;
        if (eraseSources) e->SetErased(true);
    }
    // The clones went into the shape and not into the block's list, so the empty shape is still
    // the last entity and is the one dropped.
    if (made == 0) {
        block->DropLastEntity();
        return nullptr;
    }
    FinishShape(*shape);
    if (eraseSources) {
        for (DrDbEntity* e : selected) {
            e->SetFlag(kEntFlagHighlight, false);
            e->SetFlag(kEntFlagSelected, false);
        }
        block->GetSelSet().Clear();
    }
    return shape;
}

// Gathers what was appended after mark, or the whole block when mark is null. Unlike
// ShapeFromSelection it deletes the sources from the list outright instead of marking them erased.
DrDbShape* ShapeFromEntitiesSince(DrDbBlock* block, DrDbEntity* mark) {
    DrDbEntity* last = block->GetLastEntity();
    if (!last || last == mark) return nullptr;
    DrDbShape* shape = NewShapeIn(*block);
    if (!shape) return nullptr;
    std::vector<DrDbEntity*> moved;
    // The new shape was appended behind the sources and ends the walk; without that test it could
    // be considered as its own member.
    for (DrDbEntity* e = mark ? mark->Next() : block->GetFirstEntity(); e && e != shape; e = e->Next()) {
        if (!DrDbShape::IsMemberType(e->GetType())) continue;
        if (CloneIntoShape(*shape, *e)) moved.push_back(e);
    }
    // Deleted in a second pass, because the walk above still needs each entity's Next().
    for (DrDbEntity* e : moved) {
        block->GetSelSet().SetSelected(e, false);
        block->GetEntityList().Delete(e);
    }
    FinishShape(*shape);
    return shape;
}

// Kind 1 fills the outline with separate lines, kind 2 with connected paths that become open
// polylines; other kinds give null. The source shape itself is not changed.
DrDbShape* HatchShapes(DrDbBlock* block, DrDbShape* source, double spacing, double angle, int kind) {
    if (!source || (kind != 1 && kind != 2)) return nullptr;
    // The outline of the shape is what the lines fill.
    CDispBuffer buffer;
    buffer.Alloc(CDispBuffer::kPointCapacity, CDispBuffer::kPartCapacity);
    source->Tessellate(buffer);
    const CGePartsView parts = buffer.GetParts();
    CGeHatchParams params;
    params.spacing = spacing;
    params.angle = angle;
    // Half a spacing is kept at both sides: spacing 10 gives 5 for the first row and 5 for the
    // margin of the last.
    params.firstRow = spacing / 2.0;
    params.lastRowMargin = spacing / 2.0;
    CWvList lines;
    DrDbShape* shape = nullptr;
    if (kind == 1) {
        // Generated before the shape is made, so that an outline without rows leaves nothing
        // behind in the block. The list items are cast unchecked, so each generator must stay
        // paired with its item type: CItemLine here, CItemPline below.
        if (GenerateHatchFromBuffer(params, parts, lines) == 0) return nullptr;
        shape = NewShapeIn(*block);
        if (!shape) return nullptr;
        for (auto* item = static_cast<CItemLine*>(lines.GetHead()); item; item = item->Next()) {
            // The line only carries the geometry into the shape: unreported.
            DrDbLine* line;
            {
                DrQuietScope quiet(block);
                line = AddLine(block, item->m_line.Start(), item->m_line.End());
            }
            if (!line) continue;
            line->CopyBaseFrom(*source, false, false);
            CloneIntoShape(*shape, *line);
            block->GetEntityList().Delete(line);
        }
    } else {
        if (GenerateHatchPaths(params, parts, lines) == 0) return nullptr;
        shape = NewShapeIn(*block);
        if (!shape) return nullptr;
        for (auto* item = static_cast<CItemPline*>(lines.GetHead()); item; item = item->Next()) {
            std::vector<CGePoint> points;
            for (auto* v = item->m_pline.GetFirst(); v; v = v->Next()) points.push_back({v->x, v->y});
            DrDbPolyline* pline;
            {
                DrQuietScope quiet(block);
                pline = AddPolylineFromPoints(block, points.data(), points.size(), false);
            }
            if (!pline) continue;
            pline->CopyBaseFrom(*source, false, false);
            CloneIntoShape(*shape, *pline);
            block->GetEntityList().Delete(pline);
        }
    }
    lines.RemoveAll();
    // The carrier lines and polylines have been deleted again by now, which leaves the shape as
    // the last entity for DropLastEntity.
    if (shape->GetMemberCount() == 0) {
        block->DropLastEntity();
        return nullptr;
    }
    FinishShape(*shape);
    return shape;
}

// Adds the pieces to the block as new polylines and returns the first one made. The source
// polyline is neither erased nor changed here; that is left to the caller.
DrDbPolyline* SplitPolylineAtCrossings(DrDbBlock* block, DrDbPolyline* polyline) {
    if (!polyline) return nullptr;
    CGePolyline points;
    polyline->GetVertexList(points, false);
    if (points.m_count < 2) return nullptr;
    CWvList pieces;
    if (CutAtCrossings(points, pieces) == 0) return nullptr;
    DrDbPolyline* first = nullptr;
    for (auto* item = static_cast<CItemPline*>(pieces.GetHead()); item; item = item->Next()) {
        DrQuietScope quiet(block);
        DrDbPolyline* p = NewPolyline(block, 0, item->m_pline.m_closed, nullptr);
        if (!p) continue;
        // Only the coordinates are passed on; the other values of each vertex are set to 0.
        for (auto* v = item->m_pline.GetFirst(); v; v = v->Next()) p->AddVertex({v->x, v->y}, 0.0, 0.0, 0.0);
        p->SetBuilding(false);
        p->Regen();
        if (!first) first = p;
    }
    pieces.RemoveAll();
    return first;
}

// Returns the first unselected line or arc in list order with either end at the point, not the
// nearest one. SelectChain relies on selected entities being skipped.
DrDbEntity* FindCurveByEnd(DrDbBlock* block, const CGePoint& point, double tolerance) {
    for (DrDbEntity* e = block->GetFirstEntity(); e; e = e->Next()) {
        if (e->IsSelected()) continue;
        if (EntityTypeHas(e->GetType(), kTraitLine)) {
            auto* line = static_cast<DrDbLine*>(e);
            if (Near(line->Start(), point, tolerance) || Near(line->End(), point, tolerance)) return e;
        } else if (e->GetType() == kEntArc) {
            auto* arc = static_cast<DrDbArc*>(e);
            if (Near(ArcPointAt(*arc, arc->start), point, tolerance) ||
                Near(ArcPointAt(*arc, arc->start + arc->included), point, tolerance))
                return e;
        }
    }
    return nullptr;
}

// Follows touching lines and arcs from start and numbers them 1, 2, 3 and so on through their
// keys. At each piece the start point is tried before the end point, and the walk does not return
// to an earlier piece to try its other end.
int SelectChain(DrDbBlock* block, DrDbEntity* start) {
    block->ClearSelectionMarks();
    int n = 1;
    for (DrDbEntity* current = start; current; ++n) {
        current->SetKey(n);
        // Must come before the search: FindCurveByEnd skips selected entities, so the current
        // piece cannot find itself and a closed chain ends once its last piece is selected.
        block->GetSelSet().SetSelected(current, true);
        DrDbEntity* next = nullptr;
        if (EntityTypeHas(current->GetType(), kTraitLine)) {
            auto* line = static_cast<DrDbLine*>(current);
            next = FindCurveByEnd(block, line->Start(), 0.01);
            if (!next) next = FindCurveByEnd(block, line->End(), 0.01);
        } else if (current->GetType() == kEntArc) {
            auto* arc = static_cast<DrDbArc*>(current);
            next = FindCurveByEnd(block, ArcPointAt(*arc, arc->start), 0.01);
            if (!next) next = FindCurveByEnd(block, ArcPointAt(*arc, arc->start + arc->included), 0.01);
        }
        current = next;
    }
    return 0;
}

// Gives the database code its way to block references through function pointers. Needs to run
// before that code uses the hooks.
void RegisterBlockContentHooks() {
    DrBlockRefAccess access;
    // An entity that is no block reference gives null here and is ignored by the setter below.
    access.getBlock = [](const DrDbEntity* e) -> DrDbBlock* {
        auto* ref = dynamic_cast<const DrDbBlockRef*>(e);
        return ref ? ref->GetRefBlock() : nullptr;
    };
    access.setBlock = [](DrDbEntity* e, DrDbBlock* block) {
        if (auto* ref = dynamic_cast<DrDbBlockRef*>(e)) ref->SetRefBlock(block);
    };
    DatabaseHooks().blockRefAccess = access;
    // Erased references too: an undo may bring them back.
    DatabaseHooks().refilledBlock = [](DrDbBlock& refilled) {
        DrDrawing* d = refilled.GetDrawing();
        DrDbSymbolTable* blocks = d ? d->GetTable(kTableBlock) : nullptr;
        if (!blocks) return;
        // References to the refilled block can sit in any block of the drawing, so every block
        // record is searched, and the attributes of each reference found are linked anew.
        for (DrDbTableRecord* r = blocks->GetFirstRecord(); r; r = DrDbSymbolTable::NextRecord(r)) {
            if (!DrDbBlock::IsBlock(r)) continue;
            for (DrDbEntity* e = static_cast<DrDbBlock*>(r)->GetFirstEntity(); e; e = e->Next()) {
                if (!EntityTypeHas(e->GetType(), kTraitBlockRef)) continue;
                auto* ref = static_cast<DrDbBlockRef*>(e);
                if (ref->GetRefBlock() == &refilled) ref->RelinkAttribs();
            }
        }
    };
}

// One list shared by all callers, created at the first call. AddPolylinesFromBuffer does not empty
// it, so a caller that fills it again without clearing it adds the earlier polylines a second
// time.
CWvList& PolylineExportBuffer() {
    static CWvList buffer;
    return buffer;
}

void AddPolylinesFromBuffer(DrDbBlock* block) { AddPolylinesFromList(block, PolylineExportBuffer()); }

// Every item of the list must be a DrExportPline, as the cast is not checked. The list is only
// read and stays with the caller.
void AddPolylinesFromList(DrDbBlock* block, const CWvList& list) {
    if (!block) return;
    for (CWvObject* o = list.GetHead(); o; o = o->m_next) {
        auto* item = static_cast<DrExportPline*>(o);
        DrDbPolyline* pline = nullptr;
        {
            // The scope ends before ReportEntityAdded, so the vertices go in quietly and the
            // polyline is reported once, with all of them in place.
            DrQuietScope quiet(block);
            pline = NewPolyline(block, 0, item->m_pline.m_closed, nullptr);
            if (!pline) continue;
            for (CGeVertex* v = item->m_pline.GetFirst(); v; v = v->Next()) pline->AddVertex(v->GetPoint(), 0.0, 0.0, 0.0);
            pline->SetBuilding(false);
        }
        ReportEntityAdded(*pline);
        pline->SetElevation(item->elevation);
        pline->Regen();
    }
}
