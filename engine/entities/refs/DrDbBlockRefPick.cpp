// Hit test and object snap of block references: the definition's entities
// are tested through one insertion level per array instance and per nesting
// depth; a definition that is being walked already (a block containing
// itself) counts as empty at the repeated level.
#include <algorithm>
#include <cmath>

#include "database/CDispBuffer.h"
#include "database/DrDbBlock.h"
#include "database/DrOsnap.h"
#include "database/DrSelSettings.h"
#include "entities/refs/DrAttrib.h"
#include "entities/refs/DrDbAttdef.h"
#include "entities/refs/DrDbBlockRef.h"
#include "entities/refs/RefKit.h"
#include "geometry/CGeInsXform.h"

namespace {

constexpr double kSnapSearchStart = 1e14;

bool Contains(const CGeRect& outer, const CGeRect& inner) {
    return inner.xmin >= outer.xmin && inner.xmax <= outer.xmax && inner.ymin >= outer.ymin && inner.ymax <= outer.ymax;
}

// The entities a definition shows: not erased, not hidden, on a layer that
// is on (viewports always).
bool Shown(const DrDbEntity* e) {
    if (e->IsErased()) return false;
    if (e->GetType() == kEntViewport) return true;
    return !e->IsHidden() && e->IsLayerOn();
}

// Carries a world point into the definition's coordinates of a level.
CGePoint ToDefinition(const CGePoint& p, const CGeInsXform& level) {
    const double dx = p.x - level.insertion.x, dy = p.y - level.insertion.y;
    const double x = level.cosA * dx + level.sinA * dy;
    const double y = -level.sinA * dx + level.cosA * dy;
    return {x / level.sx + level.base.x, y / level.sy + level.base.y};
}

CDispBuffer& HitBuffer(const CGeInsXform* chain) {
    CDispBuffer& b = RefScratchBuffer();
    b.Clear();
    b.m_chain = chain;
    return b;
}

}  // namespace

bool DrDbBlockRef::HitRect(const CGeRect& rect, bool crossing, bool insideFill) {
    if (!insideFill && Contains(rect, GetExtents())) return true;
    if (!crossing) return false;
    DrDbBlock* block = GetRefBlock();
    if (!block) return false;
    DrRefNestingScope scope(block);
    if (!scope.Entered()) return false;
    for (int k = 0; k < InstanceCount(); ++k) {
        const CGeInsXform level = MakeLevel(InstanceInsertion(k), nullptr);
        for (DrDbEntity* e = block->GetFirstEntity(); e; e = e->Next()) {
            if (Shown(e) && HitEntity(e, rect, crossing, insideFill, &level)) return true;
        }
    }
    return false;
}

bool DrDbBlockRef::HitEntity(DrDbEntity* e, const CGeRect& rect, bool crossing, bool insideFill,
                             const CGeInsXform* chain) {
    const int16_t type = e->GetType();
    if (type == kEntBlockRef) {
        auto* nested = static_cast<DrDbBlockRef*>(e);
        if (DrDbBlock* inner = nested->GetRefBlock()) {
            DrRefNestingScope scope(inner);
            if (scope.Entered()) {
                const CGeInsXform level = nested->MakeLevel(nested->GetInsPoint(), chain);
                for (DrDbEntity* sub = inner->GetFirstEntity(); sub; sub = sub->Next()) {
                    if (Shown(sub) && nested->HitEntity(sub, rect, crossing, insideFill, &level)) return true;
                }
            }
        }
    } else if (type == kEntAttDef) {
        auto* def = static_cast<DrDbAttdef*>(e);
        DrAttrib* value = FindAttrib(def->GetTag().c_str());
        if (!value || !value->GetDef() || !value->IsVisible()) return false;
        CGeRect box;
        value->box.GetTransformedExtents(chain, box);
        if (Contains(rect, box)) return true;
        if (!box.Overlaps(rect)) return false;
        def->SetSubstitution(value, this);
        CDispBuffer& b = HitBuffer(chain);
        def->Tessellate(b);
        const bool hit = b.m_partCount > 0 && b.IntersectsRect(rect);
        def->ClearSubstitution();
        return hit;
    }
    CGeRect box;
    e->GetExtents().GetTransformedExtents(chain, box);
    if (Contains(rect, box)) return true;
    if (!box.Overlaps(rect)) return false;
    if (type == kEntText || type == kEntArcText) return crossing && HitTextEntity(e, rect, crossing, insideFill, chain);
    CDispBuffer& b = HitBuffer(chain);
    e->Tessellate(b);
    if (b.m_partCount > 0 && b.IntersectsRect(rect)) return true;
    if (!insideFill || b.m_partCount == 0) return false;
    const CGePoint c = rect.GetCenter();
    const DrSelSettings& sel = SelSettings();
    bool inside = false;
    if (type == kEntTextWin) {
        inside = true;
    } else if (type == kEntImageRef) {
        inside = sel.pickInImage;
    } else if (e->HasFlag(kEntFlagClosed)) {
        inside = sel.pickInPolygon && (!sel.pickInFilledPolygonOnly || e->HasFlag(kEntFlagFilled));
    }
    return inside && b.ContainsPoint(c, true, false) == 1;
}

bool DrDbBlockRef::HitTextEntity(DrDbEntity* e, const CGeRect& rect, bool crossing, bool insideFill,
                                 const CGeInsXform* chain) {
    if (!crossing) return false;
    CDispBuffer& b = HitBuffer(chain);
    if (insideFill) {
        // A picked point tests the glyphs at the quality the window shows.
        const double pixel = GetRefPixelSize();
        b.m_viewScale = pixel;
        b.m_curveResolution = pixel > 0.0 ? -1 : 3;
    } else {
        b.m_curveResolution = 1;
    }
    e->Tessellate(b);
    if (b.m_partCount == 0) return false;
    if (b.IntersectsRect(rect)) return true;
    return insideFill && b.ContainsPoint(rect.GetCenter(), true, false) == 1;
}

bool DrDbBlockRef::GetSnap(DrSnapRequest& q) {
    if (q.modes & DrOsnap::kInsert) {
        q.resultMode = DrOsnap::kInsert;
        q.resultPoint = m_ins;
        q.resultDistance = PointDistance(m_ins, q.cursor);
        q.resultEntity = this;
        return true;
    }
    DrDbBlock* block = GetRefBlock();
    if (!block) return false;
    DrRefNestingScope scope(block);
    if (!scope.Entered()) return false;
    for (int k = 0; k < InstanceCount(); ++k) {
        const CGeInsXform level = MakeLevel(InstanceInsertion(k), nullptr);
        const CGePoint local = ToDefinition(q.cursor, level);
        const CGeRect square{local.x - q.aperture, local.y - q.aperture, local.x + q.aperture, local.y + q.aperture};
        DrDbEntity* found[DrDbBlock::kFindAtMax] = {};
        const int n = block->FindEntitiesAt(square, true, true, found);
        bool have = false;
        CGePoint point;
        int32_t mode = 0;
        if (n >= 2 && (q.modes & DrOsnap::kIntersection)) {
            for (int i = 0; i < n && !have; ++i) {
                for (int j = i + 1; j < n && !have; ++j) {
                    if (found[i]->NearestIntersectionInRect(*found[j], square, point)) {
                        have = true;
                        mode = DrOsnap::kIntersection;
                    }
                }
            }
        }
        if (!have) {
            double best = kSnapSearchStart;
            for (int i = 0; i < n; ++i) {
                DrSnapRequest sub = q;
                sub.cursor = local;
                if (q.hasBase) sub.base = ToDefinition(q.base, level);
                sub.resultMode = 0;
                if (!found[i]->GetSnap(sub) || !(sub.resultDistance < best)) continue;
                best = sub.resultDistance;
                point = sub.resultPoint;
                mode = sub.resultMode;
                have = true;
            }
        }
        if (!have) continue;
        ApplyInsXform(point, &level);
        q.resultMode = mode;
        q.resultPoint = point;
        q.resultDistance = PointDistance(point, q.cursor);
        q.resultEntity = this;
        return true;
    }
    return false;
}
