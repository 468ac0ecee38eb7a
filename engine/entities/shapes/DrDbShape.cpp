/*
 * Draws, edits, stores and reports an entity made of a list of member entities, plus a base point
 * and a direction point that give it a place and an angle. Tessellation runs the members one after
 * another through a private scratch buffer and joins open ones whose ends meet into longer chains,
 * so member order decides which paths come out closed. Regen tessellates into another scratch
 * buffer, then takes the extents, the path count and the closed flag from that result. Moves,
 * rotations and the other transforms go to the members first, then to the two points, and mark the
 * shape for regen. Snapshots and file records walk the same list in order, so reading has to
 * mirror writing step by step.
 */
#include "entities/shapes/DrDbShape.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/CWvLangTable.h"
#include "base/CWvStream.h"
#include "database/entity/CDispBuffer.h"
#include "database/entity/DrDbBlock.h"
#include "database/entity/DrEntityCreate.h"
#include "database/tables/DrDbLayer.h"
#include "database/tables/DrDbSymbolTable.h"
#include "database/drawing/DrDrawing.h"
#include "database/props/DrPropRowDef.h"
#include "database/props/DrPropValue.h"
#include "database/entity/DrSelSet.h"
#include "database/tables/DrTableType.h"
#include "entities/basic/DrDbPolyline.h"
#include "entities/basic/DrPropTable.h"
#include "entities/shapes/ShapeEntityKit.h"
#include "geometry/CGeArc.h"
#include "geometry/GeAngle.h"
#include "geometry/GeTransform.h"
#include "base/SnapshotBytes.h"
#include "database/entity/DrEntPropIds.h"

namespace {
constexpr double kPointTolerance = 1e-7;

DrDbEntity* CreateShape(DrDbBlock* block) { return new DrDbShape(block, 0); }

// The second scratch buffer: members tessellate into it one by one.
CDispBuffer& MemberBuffer() {
    // Built on first use and kept from then on. Its content lasts until the next member is
    // tessellated, so it has to be flushed, appended or copied into the chain before that.
    static CDispBuffer* buffer = [] {
        auto* b = new CDispBuffer();
        b->Init();
        return b;
    }();
    return *buffer;
}

// The tolerance applies to x and y separately, so the accepted area is a square around the point,
// not a circle.
bool Near(const CGePoint& a, const CGePoint& b) {
    return std::fabs(a.x - b.x) <= DrDbShape::kJoinTolerance && std::fabs(a.y - b.y) <= DrDbShape::kJoinTolerance;
}

// An entity without a layer counts as drawn; otherwise bit 0x8 of the layer flags suppresses it.
bool Drawn(const DrDbEntity* e) {
    if (e->IsErased() || e->IsHidden()) return false;
    const DrDbTableRecord* layer = e->GetLayer();
    return !layer || (layer->GetFlags() & 0x8) == 0;
}

// Writes a chain of points into the output as one part while it has room
// for a part, cut at its point capacity.
void Flush(CDispBuffer& out, const std::vector<CGePoint>& chain, bool closed) {
    if (!out.m_points || out.m_partCount >= out.m_partCapacity) return;
    const int64_t room = out.m_pointCapacity - out.m_pointCount;
    // With 10 points of room and a chain of 14, the first 10 are written and the part size is
    // recorded as 10, so sizes and point count stay in step.
    const int64_t n = std::min<int64_t>(room, int64_t(chain.size()));
    if (n <= 0) return;
    std::copy_n(chain.begin(), n, out.m_points.get() + out.m_pointCount);
    out.m_pointCount += n;
    out.m_partSizes[out.m_partCount] = uint64_t(n);
    out.m_partKinds[out.m_partCount] = closed ? 1 : 0;
    ++out.m_partCount;
}

void AppendPoints(std::vector<CGePoint>& chain, const CGePoint* p, int64_t n, bool reversed) {
    for (int64_t i = 0; i < n; ++i) {
        const CGePoint& q = p[reversed ? n - 1 - i : i];
        // Dropping a point that lies on the chain's end stores the joint between two members once.
        // It also drops repeated points within a single member.
        if (!chain.empty() && Near(chain.back(), q)) continue;
        chain.push_back(q);
    }
}
}  // namespace

void RegisterShapeClass() { RegisterEntityClass(kEntShape, &CreateShape); }

bool DrDbShape::IsMemberType(int type) {
    // Each set bit stands for one accepted type, counted from 101. 0x2010F has bits 0 to 3, 8 and
    // 17 set, which admits types 101 to 104, 109 and 118; type 105 gives bit 4 and is refused. The
    // range check comes first because shifting by a negative amount or by 32 and more is
    // undefined.
    const int bit = type - 101;
    return bit >= 0 && bit < 32 && ((0x2010Fu >> bit) & 1u) != 0;
}

DrDbShape::DrDbShape(DrDbBlock* block, uint64_t id) : DrDbBoundedEntity(block, id, kEntShape) {}
DrDbShape::~DrDbShape() = default;

// Without a member list the clone goes straight into the block and is regenerated here. With a
// list the clone ends up in that list and is not regenerated. Returns null for a null source, a
// type that may not be a member, or a failed clone.
DrDbEntity* DrDbShape::CopyMember(DrDbEntity* source, DrDbBlock* block, CWvList* members) {
    if (!source || !IsMemberType(source->GetType())) return nullptr;
    if (!members) {
        DrDbEntity* copy = source->CloneTransformed(block, nullptr);
        if (copy) copy->Regen();
        return copy;
    }
    // Classes that honour the context's member list append to the members
    // themselves; the others add their clone to a block of their own, from
    // which it is taken over.
    DrDbBlock holder(block ? block->GetDrawing() : nullptr, kBlockOrdinary);
    DrDbEntity* copy;
    {
        // The quiet scope covers just the cloning into the temporary block and ends before the
        // result is looked at.
        DrQuietScope quiet(&holder);
        copy = source->CloneTransformed(IntoShape(&holder, members, block), nullptr);
    }
    if (!copy) return nullptr;
    if (holder.GetEntityList().Contains(copy)) {
        // The holder ends with this call, so its list has to let go of the copy before the copy
        // joins the members.
        holder.GetEntityList().DetachAll();
        members->Add(copy);
    }
    copy->SetBlock(block);
    copy->ClearId();
    return copy;
}

DrDbEntity* DrDbShape::AddEntityCopy(DrDbEntity* entity) { return CopyMember(entity, GetBlock(), &m_members); }

void DrDbShape::InitBasePoint() {
    m_base = GetExtents().GetCenter();
    // Placing the direction point 100 units to the right of the base makes the starting angle
    // zero.
    m_direction = {m_base.x + 100.0, m_base.y};
}

void DrDbShape::SetBasePoint(const CGePoint& p) {
    // The direction point shifts by the same step as the base, which keeps the angle. It must be
    // computed before m_base is overwritten: moving the base from (0, 0) to (5, 5) takes a
    // direction point of (100, 0) to (105, 5).
    m_direction = {m_direction.x + (p.x - m_base.x), m_direction.y + (p.y - m_base.y)};
    m_base = p;
}

// Applies the chain point by point to members that yield a segment, to polylines and to arcs;
// members of other kinds are left as they are. The base and direction points follow at the end.
void DrDbShape::Transform(const CWvList& chain) {
    for (CWvObject* o = m_members.GetHead(); o; o = o->m_next) {
        auto* e = static_cast<DrDbEntity*>(o);
        CGeLine segment;
        if (e->GetSegment(segment)) {
            CGePoint a = segment.Start(), b = segment.End();
            ApplyTransformChain(chain, a);
            ApplyTransformChain(chain, b);
            e->SetSegment(CGeLine{a.x, a.y, b.x, b.y});
        } else if (e->GetType() == kEntPolyline) {
            if (auto* pline = dynamic_cast<DrDbPolyline*>(e)) {
                for (DrVertex* v = pline->GetFirstVertex(); v; v = v->Next()) {
                    CGePoint p = v->GetPoint();
                    ApplyTransformChain(chain, p);
                    v->x = p.x;
                    v->y = p.y;
                }
                e->MarkRegen();
            }
        } else if (e->GetType() == kEntArc) {
            if (auto* arc = dynamic_cast<CGeArc*>(e)) {
                CGePoint s = arc->GetStartPoint(), e2 = arc->GetEndPoint();
                // The middle of the sweep is the third point that fixes the arc. With start 0 and
                // an included angle of pi it lies at pi / 2. Rebuilding from three transformed
                // points gives a circular arc even when the chain scales x and y differently.
                CGePoint m = GetPolarPoint(arc->GetCenter(), arc->start + arc->included / 2.0, arc->radius);
                ApplyTransformChain(chain, s);
                ApplyTransformChain(chain, m);
                ApplyTransformChain(chain, e2);
                arc->Set3Points(s, m, e2);
                e->MarkRegen();
            }
        }
    }
    ApplyTransformChain(chain, m_base);
    ApplyTransformChain(chain, m_direction);
}

// ---- Display ----

void DrDbShape::Tessellate(CDispBuffer& out) {
    // Open members of one part are collected in a chain, which is written out when it closes, when
    // the next member does not meet its end, or when a closed member arrives. For lines
    // (0,0)-(10,0), (10,5)-(10,0) and (10,5)-(0,0), the second is appended reversed, the third
    // returns to the front, and one closed path of four points results.
    CDispBuffer& s = MemberBuffer();
    int32_t paths = 0;
    bool allClosed = true;
    std::vector<CGePoint> chain;
    for (CWvObject* o = m_members.GetHead(); o; o = o->m_next) {
        auto* e = static_cast<DrDbEntity*>(o);
        if (!Drawn(e)) continue;
        s.Clear();
        s.m_curveResolution = -1;
        s.m_viewScale = 0.0;
        s.m_chain = out.m_chain;
        e->Tessellate(s);
        if (s.m_pointCount <= 0 || s.m_partCount <= 0) continue;
        if (e->HasFlag(kEntFlagClosed)) {
            // A pending chain goes out first, so parts keep the member order. A chain of a single
            // point is discarded without counting as a path.
            if (chain.size() > 1) {
                Flush(out, chain, false);
                ++paths;
                allClosed = false;
            }
            chain.clear();
            out.Append(s);
            ++paths;
        } else if (s.m_partCount >= 2) {
            // A member of several parts is copied whole and leaves the pending chain as it is, so
            // a later member can still continue that chain.
            out.Append(s);
            ++paths;
        } else if (!chain.empty()) {
            const CGePoint* p = s.m_points.get();
            const int64_t n = s.m_pointCount;
            const CGePoint first = p[0], last = p[n - 1];
            // Only the end of the chain is tested, in both directions of the new member. The first
            // member of a chain is never turned round, so its last point is the one its successor
            // has to touch.
            if (Near(first, chain.back())) {
                AppendPoints(chain, p, n, false);
                if (Near(chain.front(), last)) {
                    Flush(out, chain, true);
                    ++paths;
                    chain.clear();
                }
            } else if (Near(last, chain.back())) {
                AppendPoints(chain, p, n, true);
                if (Near(chain.front(), first)) {
                    Flush(out, chain, true);
                    ++paths;
                    chain.clear();
                }
            } else {
                // The gap ends the current chain as an open path, and this member starts the next
                // one.
                Flush(out, chain, false);
                ++paths;
                chain.clear();
                AppendPoints(chain, p, n, false);
                allClosed = false;
            }
        } else {
            AppendPoints(chain, s.m_points.get(), s.m_pointCount, false);
        }
    }
    if (chain.size() > 1) {
        Flush(out, chain, false);
        ++paths;
        allClosed = false;
    }
    // One open path is enough to prevent filling. The kinds mark the parts as one group: 1 on
    // each, plus 2 on the first and 4 on the last, so three parts get 3, 1, 5 and a single part
    // gets 7. A nonzero width adds 8, making 11, 9, 13. The loop starts at part 0, so parts
    // already in the buffer would be re-marked too.
    if (allClosed && HasFlag(kEntFlagFilled) && out.m_partCount > 0) {
        const uint8_t wide = GetWidth() != 0 ? 8 : 0;
        if (out.m_partCount == 1) {
            out.m_partKinds[0] = uint8_t(7 | wide);
        } else {
            for (int64_t i = 0; i < out.m_partCount; ++i) {
                const uint8_t kind = i == 0 ? 3 : i == out.m_partCount - 1 ? 5 : 1;
                out.m_partKinds[i] = uint8_t(kind | wide);
            }
        }
    }
    // Kept for Regen, which copies them into the lasting path count and closed state right after
    // its own call.
    m_lastPaths = paths;
    m_lastAllClosed = allClosed;
}

double DrDbShape::Regen() {
    ClearRegenMark();
    CDispBuffer& b = ShpScratchBuffer();
    b.Clear();
    Tessellate(b);
    CGeRect r;
    // When nothing was drawn, the default rectangle is passed on as the extents. The path count is
    // then 0, and the shape still counts as closed because no open path was found.
    if (b.m_pointCount > 0) b.GetExtents(r);
    const double size = SetExtents(r);
    m_pathCount = m_lastPaths;
    m_allClosed = m_lastAllClosed ? 1 : 0;
    SetFlag(kEntFlagClosed, m_lastAllClosed);
    for (CWvObject* o = m_members.GetHead(); o; o = o->m_next) static_cast<DrDbEntity*>(o)->Regen();
    return size;
}

bool DrDbShape::HitRect(const CGeRect& rect, bool crossing, bool insideFill) {
    const CGeRect& e = GetExtents();
    // Extents that lie wholly in the rectangle settle the hit without asking the members;
    // otherwise the first member that reports a hit decides.
    if (e.xmin >= rect.xmin && e.xmax <= rect.xmax && e.ymin >= rect.ymin && e.ymax <= rect.ymax) return true;
    for (CWvObject* o = m_members.GetHead(); o; o = o->m_next)
        if (static_cast<DrDbEntity*>(o)->HitRect(rect, crossing, insideFill)) return true;
    return false;
}

// ---- Snapshots and grips ----

int DrDbShape::GetSnapshotSize() const {
    // 32 bytes hold the four doubles of the base and direction points, and each member adds its
    // geometry plus 32 bytes of extents. One member with 49 bytes of geometry gives 32 + 49 + 32 =
    // 113. This must match what GetGeometry writes.
    int n = 32;
    for (CWvObject* o = m_members.GetHead(); o; o = o->m_next)
        n += static_cast<DrDbEntity*>(o)->GetGeometrySize() + 32;
    return n;
}

void DrDbShape::GetGeometry(uint8_t* buffer) const {
    if (!buffer) return;
    uint8_t* p = buffer;
    // Layout per member is geometry, then extents, with the shape's own two points after the last
    // member. No member count or type is stored.
    for (CWvObject* o = m_members.GetHead(); o; o = o->m_next) {
        auto* e = static_cast<DrDbEntity*>(o);
        e->GetGeometry(p);
        p += e->GetGeometrySize();
        const CGeRect& r = e->GetExtents();
        SnapPutDoubles(p, {r.xmin, r.ymin, r.xmax, r.ymax});
    }
    SnapPutDoubles(p, {m_base.x, m_base.y, m_direction.x, m_direction.y});
}

void DrDbShape::SetGeometry(const uint8_t* buffer) {
    if (!buffer) return;
    const uint8_t* p = buffer;
    // The list must hold the same members in the same order as when the snapshot was taken, since
    // the offsets come from their geometry sizes alone. Extents are restored from the buffer, not
    // worked out again.
    for (CWvObject* o = m_members.GetHead(); o; o = o->m_next) {
        auto* e = static_cast<DrDbEntity*>(o);
        e->SetGeometry(p);
        p += e->GetGeometrySize();
        CGeRect r;
        SnapGetDoubles(p, {&r.xmin, &r.ymin, &r.xmax, &r.ymax});
        e->SetExtents(r);
    }
    SnapGetDoubles(p, {&m_base.x, &m_base.y, &m_direction.x, &m_direction.y});
}

bool DrDbShape::GetGripPoint(int index, DrGrip& grip) {
    if (index != 0 && index != 1) return false;
    // Both grips sit on the base point; the rotation grip differs by its kind and by the angle
    // towards the direction point.
    grip.point = grip.refPoint = m_base;
    grip.kind = index == 0 ? kGripSquare : kGripRotation;
    if (index == 1) grip.angle = ::GetAngle(m_base, m_direction);
    return true;
}

bool DrDbShape::MoveGrip(int index, const CGePoint& point, uint32_t) {
    if (index == 0) {
        Move(point.x - m_base.x, point.y - m_base.y);
        return true;
    }
    if (index == 1) {
        const CGePoint base = m_base;
        // Turning by the difference makes the direction point face the dragged position. If it now
        // lies at 30 degrees and the cursor at 90, the shape turns by 60.
        Rotate(&base, ::GetAngle(m_base, point) - ::GetAngle(m_base, m_direction));
        return true;
    }
    return false;
}

// ---- Transforms ----

void DrDbShape::Move(double dx, double dy) {
    if (dx == 0.0 && dy == 0.0) return;
    for (CWvObject* o = m_members.GetHead(); o; o = o->m_next) static_cast<DrDbEntity*>(o)->Move(dx, dy);
    m_base = {m_base.x + dx, m_base.y + dy};
    m_direction = {m_direction.x + dx, m_direction.y + dy};
    MarkRegen();
}

void DrDbShape::Scale(const CGePoint* base, double sx, double sy) {
    if (sx == 1.0 && sy == 1.0) return;
    for (CWvObject* o = m_members.GetHead(); o; o = o->m_next) static_cast<DrDbEntity*>(o)->Scale(base, sx, sy);
    const CGePoint b = base ? *base : CGePoint{};
    // The distance from the fixed point is scaled, not the coordinate itself: with a fixed x of
    // 10, a base x of 15 and sx of 2, the new x is 10 + 5 * 2 = 20.
    m_base = {b.x + (m_base.x - b.x) * sx, b.y + (m_base.y - b.y) * sy};
    m_direction = {b.x + (m_direction.x - b.x) * sx, b.y + (m_direction.y - b.y) * sy};
    MarkRegen();
}

double DrDbShape::Rotate(const CGePoint* base, double angle) {
    if (angle == 0.0) return 0.0;
    // A copy is taken because the caller's pointer may refer to a point that this rotation
    // changes, such as m_base. Members and both points then turn about the same centre.
    const CGePoint b = base ? *base : CGePoint{};
    for (CWvObject* o = m_members.GetHead(); o; o = o->m_next) static_cast<DrDbEntity*>(o)->Rotate(&b, angle);
    RotatePoint(m_direction, b, angle);
    // A base point that coincides with the centre stays exactly where it is, so repeated turns
    // about it add no rounding drift.
    if (std::fabs(m_base.x - b.x) > kPointTolerance || std::fabs(m_base.y - b.y) > kPointTolerance)
        RotatePoint(m_base, b, angle);
    MarkRegen();
    return angle;
}

void DrDbShape::Mirror(const CGeLine& line) {
    for (CWvObject* o = m_members.GetHead(); o; o = o->m_next) static_cast<DrDbEntity*>(o)->Mirror(line);
    MirrorPoint(m_base, line);
    MirrorPoint(m_direction, line);
    MarkRegen();
}

// Clones the members into the block as separate entities, falling back to a member's own block
// when the shape has none. The members stay in the shape, and the result is false when nothing
// could be copied.
bool DrDbShape::Explode() {
    DrDbBlock* block = GetBlock();
    int count = 0;
    for (CWvObject* o = m_members.GetHead(); o; o = o->m_next) {
        auto* member = static_cast<DrDbEntity*>(o);
        if (CopyMember(member, block ? block : member->GetBlock(), nullptr)) ++count;
    }
    return count > 0;
}

// ---- File record ----

bool DrDbShape::WriteToStream(CWvStream& s) {
    if (!WriteBase(s)) return false;
    // The count leaves out erased members, and the writing loop has to skip exactly the same ones,
    // or the reader would take the wrong number of records.
    int32_t n = 0;
    for (CWvObject* o = m_members.GetHead(); o; o = o->m_next)
        if (!static_cast<DrDbEntity*>(o)->IsErased()) ++n;
    s.WriteInt32(n);
    for (CWvObject* o = m_members.GetHead(); o && !s.HasError(); o = o->m_next) {
        auto* e = static_cast<DrDbEntity*>(o);
        if (e->IsErased()) continue;
        // The type goes ahead of the member's own record because the reader needs it to choose the
        // class to create.
        s.WriteInt16(e->GetType());
        if (!e->WriteToStream(s)) return false;
    }
    s.WriteDouble(m_base.x);
    s.WriteDouble(m_base.y);
    s.WriteDouble(m_direction.x);
    s.WriteDouble(m_direction.y);
    return !s.HasError();
}

bool DrDbShape::ReadFromStream(CWvStream& s) {
    if (!ReadBase(s)) return false;
    const int32_t n = s.ReadInt32();
    if (s.HasError()) return false;
    if (n < 0) {
        s.SetError();
        return false;
    }
    for (int32_t i = 0; i < n; ++i) {
        const int16_t type = s.ReadInt16();
        if (s.HasError()) return false;
        // The member test comes before the class lookup, so a registered class that may not be a
        // member is still refused and the stream is put in error.
        DrEntityCreator create = IsMemberType(type) ? FindEntityClass(type) : nullptr;
        if (!create) {
            s.SetError();
            return false;
        }
        DrDbEntity* member = create(GetBlock());
        if (!member) {
            s.SetError();
            return false;
        }
        member->SetBlock(GetBlock());
        // The member joins the list before its data is read, so after a failed read it and the
        // earlier members remain in the shape.
        m_members.Add(member);
        if (!member->ReadFromStream(s) || s.HasError()) {
            s.SetError();
            return false;
        }
    }
    if (s.m_fileVersion >= kVersionBaseDirection) {
        m_base.x = s.ReadDouble();
        m_base.y = s.ReadDouble();
        m_direction.x = s.ReadDouble();
        m_direction.y = s.ReadDouble();
    } else {
        // Older records carry no base and direction points, so these are derived from the extents
        // and nothing more is read.
        InitBasePoint();
    }
    return !s.HasError();
}

DrDbEntity* DrDbShape::CloneInto(const DrCreateContext& at) {
    auto* copy = new DrDbShape(at.block, 0);
    // The copy enters the block before its members are cloned; if the block does not take it, the
    // result is null.
    if (!AddEntityToBlock(at.block, copy)) return nullptr;
    for (CWvObject* o = m_members.GetHead(); o; o = o->m_next)
        copy->CopyMember(static_cast<DrDbEntity*>(o), at.block, &copy->m_members);
    copy->m_pathCount = m_pathCount;
    copy->m_allClosed = m_allClosed;
    // The two points are copied, not derived again, so a base point that was moved or a shape that
    // was rotated keeps its placement.
    copy->m_base = m_base;
    copy->m_direction = m_direction;
    return copy;
}

// Members whose layer or linetype belongs to another drawing are pointed at the record of the same
// name in the target. Without a match, the layer falls back to the table's first record and the
// linetype to Continuous. Records already in the target are left alone.
void DrDbShape::ResolveRefs(const DrDbEntity*, DrDrawing* target) {
    if (!target) return;
    DrDbSymbolTable* layers = target->GetTable(kTableLayer);
    DrDbSymbolTable* linetypes = target->GetTable(kTableLinetype);
    for (CWvObject* o = m_members.GetHead(); o; o = o->m_next) {
        auto* e = static_cast<DrDbEntity*>(o);
        if (layers && e->GetLayer() && e->GetLayer()->GetDrawing() != target) {
            DrDbTableRecord* r = layers->FindByName(e->GetLayer()->GetName());
            e->SetLayer(r ? r : layers->GetFirstRecord());
        }
        if (linetypes && e->GetLinetype() && e->GetLinetype()->GetDrawing() != target) {
            DrDbTableRecord* r = linetypes->FindByName(e->GetLinetype()->GetName());
            if (!r) r = linetypes->FindByName(u"Continuous");
            e->SetLinetype(r);
        }
    }
}

// ---- Properties ----

bool DrDbShape::GetPropRow(int row, DrPropRowDef& def) {
    switch (row) {
    case 0: def.SetHeading(LangTable().GetText(u"PROP_SHAPE"), 0); return true;
    case 1: def.Set(6341, 1, u"PROP_SHAPE_NENTS", 1); return true;
    case 2: def.Set(6342, 1, u"PROP_SHAPE_NPATHS", 1); return true;
    case 3: def.Set(kEntPropXDataText, 1, u"PROP_ENT_XSTR", 1); return true;
    default: return false;
    }
}

namespace {

// The member count, a read-only value and text; the path count is a text
// only (GetPropText).
const DrPropEntry<DrDbShape> kShapeProps[] = {
    {6341, DrPropForm::kInt, [](DrDbShape& sh) { return double(sh.GetMemberCount()); }, nullptr},
};

}  // namespace

// The path count and the extended data text are handled here; other ids go through the property
// table. False when there is no room for even a terminator.
bool DrDbShape::GetPropText(int id, char16_t* out, size_t capacity) {
    if (!out || capacity == 0) return false;
    switch (id) {
    case 6342: ShpIntText(m_pathCount, out, capacity); return true;
    case kEntPropXDataText: {
        if (capacity == 0) return true;
        out[0] = 0;
        const XData* x = GetXData();
        // Missing data, another tag or 1000 bytes and more give an empty string, and the call
        // still succeeds.
        if (x && x->tag1 == kXDataTagText && x->bytes.size() < 1000) {
            // The data holds the text, up to its terminator.
            size_t n = 0;
            const size_t units = x->bytes.size() / 2;
            // One unit is reserved for the terminator, so a capacity of 8 yields at most 7
            // characters. Halving the byte count ignores an odd last byte.
            while (n < units && n + 1 < capacity) {
                // Units are stored low byte first: bytes 0x41, 0x00 give 0x0041, the letter A.
                const char16_t c = char16_t(x->bytes[2 * n] | (x->bytes[2 * n + 1] << 8));
                if (!c) break;
                out[n++] = c;
            }
            out[n] = 0;
        }
        return true;
    }
    default: return EntTableText(*this, kShapeProps, id, out, capacity);
    }
}

bool DrDbShape::GetPropValue(int id, DrPropValue& v) { return EntTableGetValue(*this, kShapeProps, id, v); }
int DrDbShape::SetPropValue(int id, const DrPropValue& v) { return EntTableSetValue(*this, kShapeProps, id, v); }
