// The services the drawing's explode-all uses: an entity's geometry as a
// polyline list (lines and polylines as point chains with their bulges,
// arcs and circles as such, every other class as the chains of its drawn
// outline), and the simple entities made from such a list.
#include <cmath>

#include "base/CWvList.h"
#include "database/DrDatabaseHooks.h"
#include "database/entity/CDispBuffer.h"
#include "database/entity/DrDbBlock.h"
#include "database/entity/DrDbEntity.h"
#include "database/drawing/DrDrawingLinks.h"
#include "database/entity/DrEntityCreate.h"
#include "entities/basic/DrDbLine.h"
#include "entities/basic/DrDbPolyline.h"
#include "entities/create/DrBlockCreate.h"
#include "entities/curves/DrDbArc.h"
#include "entities/curves/DrDbCircle.h"
#include "entities/ops/BlockShapes.h"
#include "geometry/CGeArc.h"
#include "geometry/CItemPline.h"

namespace {

// MakeEntities tells a circle from an arc by comparing m_user with these tags, so the two must
// stay distinct. Point-chain items carry 0 and are recognised by not being a CurveItem.
constexpr uint64_t kArcItem = 335;
constexpr uint64_t kCircleItem = 336;

// An arc or circle item: its centre as the one vertex, and the radius and
// angles beside it.
class CurveItem : public CItemPline {
public:
    CurveItem(uint64_t kind, double cx, double cy, double r, double s, double a)
        : CItemPline(kind), radius(r), start(s), included(a) {
        // The centre has to be stored as a vertex because MakeEntities skips any item without a
        // first vertex. The radius is repeated as the vertex value, but MakeEntities reads it from
        // the member.
        m_pline.AddPoint(cx, cy, r);
    }
    double radius;
    double start;
    double included;
};

// Appends new items to out and returns whether they give usable geometry. A bulge-fitted polyline
// without vertices still appends its empty item but returns false; MakeEntities passes over such
// an item.
bool ToPolylines(const DrDbEntity& source, CWvList& out) {
    auto& e = const_cast<DrDbEntity&>(source);
    switch (e.GetType()) {
    case kEntLine: {
        auto& l = static_cast<DrDbLine&>(e);
        auto* item = new CItemPline(0);
        item->m_pline.AddPoint(l.x1, l.y1, 0.0);
        item->m_pline.AddPoint(l.x2, l.y2, 0.0);
        out.Add(item);
        return true;
    }
    case kEntArc: {
        auto& a = static_cast<DrDbArc&>(e);
        out.Add(new CurveItem(kArcItem, a.cx, a.cy, a.radius, a.start, a.included));
        return true;
    }
    case kEntCircle: {
        auto& c = static_cast<DrDbCircle&>(e);
        out.Add(new CurveItem(kCircleItem, c.cx, c.cy, c.radius, 0.0, 0.0));
        return true;
    }
    case kEntPolyline: {
        auto& p = static_cast<DrDbPolyline&>(e);
        // Only this fit kind is described fully by its vertices and their bulges. Other fit kinds
        // leave the switch and are taken from their drawn outline like the remaining classes.
        if (p.GetFitKind() == kPlineFitBulge) {
            auto* item = new CItemPline(0);
            // The vertex's arc value becomes the item's vertex value, which MakeEntities later
            // reads as the bulge of the segment starting there.
            for (DrVertex* v = p.GetFirstVertex(); v; v = v->Next()) item->m_pline.AddPoint(v->x, v->y, v->arc);
            item->m_pline.m_closed = p.IsClosed();
            out.Add(item);
            return item->m_pline.m_count > 0;
        }
        break;
    }
    default: break;
    }
    // Every other class: the chains of its drawn outline.
    CDispBuffer buffer;
    buffer.Alloc(CDispBuffer::kPointCapacity, CDispBuffer::kPartCapacity);
    e.Tessellate(buffer);
    const CGePartsView parts = buffer.GetParts();
    // Index of the current part's first point in the shared point array. It must advance for
    // skipped parts too: part sizes 3, 1 and 4 start at 0, 3 and 4, and the single-point part
    // yields no item.
    uint64_t first = 0;
    bool any = false;
    for (uint64_t k = 0; k < parts.partCount; ++k) {
        const uint64_t n = parts.partSizes[k];
        if (n >= 2) {
            auto* item = new CItemPline(0);
            for (uint64_t i = 0; i < n; ++i) item->m_pline.AddPoint(parts.points[first + i].x, parts.points[first + i].y, 0.0);
            // Bit 0 of the part kind marks a closed chain. The flag is carried over instead of
            // repeating the first point at the end.
            item->m_pline.m_closed = (parts.partKinds[k] & 0x1) != 0;
            out.Add(item);
            any = true;
        }
        first += n;
    }
    return any;
}

// Turns each item into entities of the block, writes them to out and returns their number. Mode 0
// makes one polyline per chain and any other mode makes separate lines and arcs; arc and circle
// items ignore the mode. The loops test n against capacity before creating anything, so no entity
// is made that out has no room for.
int MakeEntities(DrDbBlock& block, const CWvList& items, int32_t mode, DrDbEntity** out, int capacity) {
    int n = 0;
    auto keep = [&](DrDbEntity* e) {
        if (e && n < capacity) out[n++] = e;
    };
    for (auto* item = static_cast<CItemPline*>(items.GetHead()); item && n < capacity; item = item->Next()) {
        const CGePolyline& pl = item->m_pline;
        const CGeVertex* v0 = pl.GetFirst();
        if (!v0) continue;
        if (auto* curve = dynamic_cast<const CurveItem*>(item)) {
            DrQuietScope quiet(&block);
            if (item->m_user == kCircleItem) {
                if (curve->radius > 0.0) keep(AddCircle(&block, v0->GetPoint(), curve->radius));
            } else {
                keep(AddArc(&block, v0->GetPoint(), curve->radius, curve->start, curve->included));
            }
            continue;
        }
        DrQuietScope quiet(&block);
        if (mode == 0) {
            DrDbPolyline* p = NewPolyline(&block, 0, pl.m_closed, nullptr);
            if (!p) continue;
            for (const CGeVertex* v = v0; v; v = v->Next()) p->AddVertex(v->GetPoint(), v->value, 0.0, 0.0);
            // The building state ends only after the last vertex has been added, so keep this call
            // behind the loop.
            p->SetBuilding(false);
            keep(p);
            continue;
        }
        // Lines between consecutive points, arcs for bulged segments.
        for (const CGeVertex* v = v0; v && n < capacity; v = v->Next()) {
            // The last point is joined back to the first only in a closed chain of more than two
            // points. Closed points A, B, C give A-B, B-C and C-A; the same points open stop after
            // B-C.
            const CGeVertex* next = v->Next() ? v->Next() : (pl.m_closed && pl.m_count > 2 ? v0 : nullptr);
            if (!next) break;
            CGeArc arc;
            // A segment becomes an arc only if its bulge exceeds the straight limit and the arc
            // can be solved from its ends. When either test fails, a line joins the same two
            // points, so the chain has no gap.
            if (std::fabs(v->value) > DrDbPolyline::kStraightBulge &&
                arc.SetStartEndBulge(v->GetPoint(), v->value, next->GetPoint()))
                keep(AddArc(&block, arc.GetCenter(), arc.radius, arc.start, arc.included));
            else
                keep(AddLine(&block, v->GetPoint(), next->GetPoint()));
            if (next == v0) break;
        }
    }
    return n;
}

}  // namespace

void RegisterExplodeServices() {
    // The struct is filled locally and then assigned whole, replacing any services installed
    // earlier.
    DrExplodeServices services;
    services.toPolylines = &ToPolylines;
    services.makeEntities = &MakeEntities;
    DatabaseHooks().explode = services;
}
