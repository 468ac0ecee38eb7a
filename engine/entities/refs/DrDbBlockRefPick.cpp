// Hit test and object snap of block references: the definition's entities
// are tested through one insertion level per array instance and per nesting
// depth; a definition that is being walked already (a block containing
// itself) counts as empty at the repeated level.
#include <algorithm>
#include <cmath>

#include "database/entity/CDispBuffer.h"
#include "database/entity/DrDbBlock.h"
#include "database/aids/DrOsnap.h"
#include "database/aids/DrSelSettings.h"
#include "entities/refs/DrAttrib.h"
#include "entities/refs/DrDbAttdef.h"
#include "entities/refs/DrDbBlockRef.h"
#include "entities/refs/DrDbXref.h"
#include "entities/refs/RefPick.h"
#include "entities/refs/RefKit.h"
#include "entities/text/DrDbMText.h"
#include "entities/text/TextKit.h"
#include "geometry/CGeInsXform.h"
#include "database/entity/DrEntityTraits.h"

namespace {

// A candidate must be strictly nearer than this start value, so the first usable snap replaces it
// whatever its size in drawing units.
constexpr double kSnapSearchStart = 1e14;

// Edges are inclusive: a box that coincides with the rectangle counts as contained.
bool Contains(const CGeRect& outer, const CGeRect& inner) {
    return inner.xmin >= outer.xmin && inner.xmax <= outer.xmax && inner.ymin >= outer.ymin && inner.ymax <= outer.ymax;
}

// The entities a definition shows: not erased, not hidden, on a layer that
// is on (viewports always).
bool Shown(const DrDbEntity* e) {
    if (e->IsErased()) return false;
    // The trait skips the hidden flag as well as the layer test; only erasure, checked before it,
    // still excludes such an entity.
    if (EntityTypeHas(e->GetType(), kTraitShownOnLayerOff)) return true;
    return !e->IsHidden() && e->IsLayerOn();
}

// Carries a world point into the definition's coordinates of a level.
CGePoint ToDefinition(const CGePoint& p, const CGeInsXform& level) {
    // Undoes the placement in reverse order: insertion, rotation, scale, then base point. With
    // insertion (10,0), angle 90 degrees, scales 2 and base (1,1), the world point (10,4) gives
    // offset (0,4), turned back to (4,0), divided to (2,0), and so (3,1). Only this one level is
    // undone, not any outer chain, and both scales must be non-zero.
    const double dx = p.x - level.insertion.x, dy = p.y - level.insertion.y;
    const double x = level.cosA * dx + level.sinA * dy;
    const double y = -level.sinA * dx + level.cosA * dy;
    return {x / level.sx + level.base.x, y / level.sy + level.base.y};
}

// With the chain set, entities tessellate from definition coordinates into the coordinates of the
// pick rectangle. Callers finish reading the buffer before asking for it again, since each call
// empties it.
CDispBuffer& HitBuffer(const CGeInsXform* chain) {
    CDispBuffer& b = RefScratchBuffer();
    b.Clear();
    b.m_chain = chain;
    return b;
}

// Texts deliver their characters as items (sub-buffers), other entities
// into the main arrays.
int64_t ItemCount(CDispBuffer& b) { return std::min<int64_t>(b.m_itemCount, b.SubBufferCount()); }

bool Touches(CDispBuffer& b, const CGeRect& rect) {
    if (b.m_partCount > 0 && b.IntersectsRect(rect)) return true;
    for (int64_t i = 0; i < ItemCount(b); ++i) {
        if (b.SubBuffer(int(i)).IntersectsRect(rect)) return true;
    }
    return false;
}

// Only the result 1 counts as inside here, whereas the character box tests below accept any
// non-zero result.
bool ContainsCentre(CDispBuffer& b, const CGePoint& c) {
    if (b.m_partCount > 0 && b.ContainsPoint(c, true, false) == 1) return true;
    for (int64_t i = 0; i < ItemCount(b); ++i) {
        if (b.SubBuffer(int(i)).ContainsPoint(c, true, false) == 1) return true;
    }
    return false;
}

// The detail of a point pick: as the window last painted shows texts, or
// level 3 without one.
void SetPickQuality(CDispBuffer& b) {
    const double pixel = TextPickPixelSize();
    b.m_viewScale = pixel;
    b.m_curveResolution = pixel > 0.0 ? -1 : 3;
}

// Draws one character at a time; DrawChar returning false for an index past the text is what ends
// the otherwise endless loop. A fill pick draws a character up to twice: first as a box to discard
// it cheaply, then as its real shape.
bool HitMText(DrDbMText& text, const CGeRect& rect, bool insideFill, const CGeInsXform* chain) {
    const CGePoint c = rect.GetCenter();
    int colour = 0;
    for (size_t i = 0;; ++i) {
        CDispBuffer& b = HitBuffer(chain);
        if (insideFill) {
            b.m_resolutionMode = 1;
            if (!text.DrawChar(i, b, colour)) return false;
            // A character without parts, or one whose box neither holds the centre nor meets the
            // rectangle, is skipped before the costlier second drawing.
            if (b.m_partCount == 0 || (b.ContainsPoint(c, true, true) == 0 && !b.IntersectsRect(rect))) continue;
            b.Clear();
            b.m_chain = chain;
            SetPickQuality(b);
        } else {
            b.m_curveResolution = 1;
        }
        if (!text.DrawChar(i, b, colour)) return false;
        // The box pass only nominates a character; the hit itself needs its drawn shape to meet
        // the rectangle.
        if (b.m_partCount > 0 && b.IntersectsRect(rect)) return true;
    }
}

}  // namespace

// A window selection needs the whole reference inside the rectangle. With insideFill that shortcut
// is skipped, so insideFill without crossing can never hit.
bool DrDbBlockRef::HitRect(const CGeRect& rect, bool crossing, bool insideFill) {
    if (!insideFill && Contains(rect, GetExtents())) return true;
    if (!crossing) return false;
    DrDbBlock* block = GetRefBlock();
    if (!block) return false;
    // The scope must stay alive during the whole walk, because nested references to the same block
    // are refused entry for as long as it exists.
    DrRefNestingScope scope(block);
    if (!scope.Entered()) return false;
    for (int k = 0; k < InstanceCount(); ++k) {
        // Instances run row by row: with 2 rows and 3 columns, k = 4 is row 1, column 1. The outer
        // level is null because the rectangle is in this reference's own coordinates.
        const CGeInsXform level = MakeLevel(InstanceInsertion(k), nullptr);
        for (DrDbEntity* e = block->GetFirstEntity(); e; e = e->Next()) {
            if (Shown(e) && HitEntity(e, rect, crossing, insideFill, &level)) return true;
        }
    }
    return false;
}

bool DrDbBlockRef::HitEntity(DrDbEntity* e, const CGeRect& rect, bool crossing, bool insideFill,
                             const CGeInsXform* chain) {
    if (!EntityTypeHas(e->GetType(), kTraitAttDef)) return HitThroughChain(*e, rect, crossing, insideFill, chain);
    // A definition is hit through this reference's value of its tag.
    auto* def = static_cast<DrDbAttdef*>(e);
    // The lookup returns the first value matching the tag regardless of case. An unlinked or
    // invisible value makes the definition unhittable.
    DrAttrib* value = FindAttrib(def->GetTag().c_str());
    if (!value || !value->GetDef() || !value->IsVisible()) return false;
    CGeRect box;
    value->box.GetTransformedExtents(chain, box);
    if (Contains(rect, box)) return true;
    if (!box.Overlaps(rect)) return false;
    // The definition is shared by every reference to the block, so the substitution lasts only for
    // this tessellation and must be cleared before returning.
    def->SetSubstitution(value, this);
    CDispBuffer& b = HitBuffer(chain);
    def->Tessellate(b);
    const bool hit = b.m_partCount > 0 && b.IntersectsRect(rect);
    def->ClearSubstitution();
    return hit;
}

bool HitThroughChain(DrDbEntity& entity, const CGeRect& rect, bool crossing, bool insideFill,
                     const CGeInsXform* chain) {
    DrDbEntity* e = &entity;
    const int16_t type = e->GetType();
    // Descends with a level chained to the outer one, and calls HitEntity on the nested reference
    // so that its own attribute values are used. Without a hit, control falls through to the box
    // test; a block reference tessellates to nothing, so full containment is then its remaining
    // way to be hit.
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
    } else if (type == kEntXRef) {
        if (static_cast<DrDbXref*>(e)->HitThroughLevel(rect, crossing, insideFill, chain)) return true;
    }
    // The transformed box settles the two cheap cases, wholly inside and wholly apart, before
    // anything is tessellated.
    CGeRect box;
    e->GetExtents().GetTransformedExtents(chain, box);
    if (Contains(rect, box)) return true;
    if (!box.Overlaps(rect)) return false;
    if (type == kEntText || type == kEntArcText) return crossing && HitTextThroughChain(*e, rect, crossing, insideFill, chain);
    if (type == kEntMText) return HitMText(static_cast<DrDbMText&>(*e), rect, insideFill, chain);
    CDispBuffer& b = HitBuffer(chain);
    e->Tessellate(b);
    if (Touches(b, rect)) return true;
    if (!insideFill) return false;
    const CGePoint c = rect.GetCenter();
    // The outline was missed, so the type and settings decide whether the interior counts. For
    // example, with pickInPolygon and pickInFilledPolygonOnly both on, a closed but unfilled
    // entity is not hit.
    const DrSelSettings& sel = SelSettings();
    bool inside = false;
    if (type == kEntTextWin) {
        inside = true;
    } else if (type == kEntImageRef) {
        inside = sel.pickInImage;
    } else if (e->HasFlag(kEntFlagClosed)) {
        inside = sel.pickInPolygon && (!sel.pickInFilledPolygonOnly || e->HasFlag(kEntFlagFilled));
    }
    // Reads the tessellation still held in the buffer from the outline test.
    return inside && ContainsCentre(b, c);
}

bool HitTextThroughChain(DrDbEntity& entity, const CGeRect& rect, bool crossing, bool insideFill,
                         const CGeInsXform* chain) {
    DrDbEntity* e = &entity;
    if (!crossing) return false;
    CDispBuffer& b = HitBuffer(chain);
    // Stays -1 when no single character is singled out; the final test then covers the whole text.
    int64_t selected = -1;
    if (insideFill) {
        // First the character boxes: the character under the pick...
        b.m_resolutionMode = 1;
        e->Tessellate(b);
        const CGePoint c = rect.GetCenter();
        for (int64_t i = 0; i < ItemCount(b) && selected < 0; ++i) {
            CDispPartBuffer& item = b.SubBuffer(int(i));
            // The loop stops at the first matching character, so where boxes overlap the lower
            // index wins.
            if (item.m_partCount > 0 && (item.ContainsPoint(c, false, true) != 0 || item.IntersectsRect(rect)))
                selected = i;
        }
        if (selected < 0) return false;
        // ...then that character alone, drawn as the window shows it.
        b.Clear();
        b.m_chain = chain;
        b.m_charFilter = selected;
        SetPickQuality(b);
    } else {
        b.m_curveResolution = 1;
    }
    e->Tessellate(b);
    // The filtered drawing is read at the character's original index, and the count is checked
    // first in case fewer items were produced.
    if (selected >= 0) return selected < ItemCount(b) && b.SubBuffer(int(selected)).IntersectsRect(rect);
    return Touches(b, rect);
}

bool DrDbBlockRef::HitTextEntity(DrDbEntity* e, const CGeRect& rect, bool crossing, bool insideFill,
                                 const CGeInsXform* chain) {
    return HitTextThroughChain(*e, rect, crossing, insideFill, chain);
}

bool DrDbBlockRef::GetSnap(DrSnapRequest& q) {
    // Insertion mode takes precedence over all others and answers without an aperture test; the
    // caller gets the distance to judge.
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
    // The first instance that yields a point ends the search.
    for (int k = 0; k < InstanceCount(); ++k) {
        const CGeInsXform level = MakeLevel(InstanceInsertion(k), nullptr);
        const CGePoint local = ToDefinition(q.cursor, level);
        const CGeRect square{local.x - q.aperture, local.y - q.aperture, local.x + q.aperture, local.y + q.aperture};
        DrDbEntity* found[DrDbBlock::kFindAtMax] = {};
        const int n = block->FindEntitiesAt(square, true, true, found);
        bool have = false;
        CGePoint point;
        int32_t mode = 0;
        // An intersection outranks the entities' own snaps. Pairs are tried once each, so three
        // entities give (0,1), (0,2), (1,2), stopping at the first that meets inside the square.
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
                // Each entity works on a copy, so a failed or farther candidate leaves the
                // caller's request untouched. A nested reference found here repeats the same
                // conversion for its own level.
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
        // Measured again in the caller's coordinates, because the distances compared above were in
        // definition units and change with the scale.
        q.resultDistance = PointDistance(point, q.cursor);
        // The snap is credited to the reference, not to the definition entity that supplied the
        // point.
        q.resultEntity = this;
        return true;
    }
    return false;
}
