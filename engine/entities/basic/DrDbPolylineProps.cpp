// Property rows of DrDbPolyline, one table per fit kind, with the texts and
// values of the polyline's own properties and of its current vertex and
// segment.
#include <cmath>
#include <cstring>
#include <string>

#include "base/CWvLangTable.h"
#include "database/props/DrPropRowDef.h"
#include "database/props/DrPropValue.h"
#include "entities/basic/DrBasicCreate.h"
#include "entities/basic/DrDbPolyline.h"
#include "entities/basic/DrPropTable.h"
#include "entities/basic/DrPropText.h"
#include "geometry/CGeArc.h"
#include "geometry/GeAngle.h"
#include "geometry/GeFillet.h"
#include "database/entity/DrEntPropIds.h"
#include "database/drawing/DrDrawingSettings.h"

namespace {

// Property ids tie a row to its text and its value: GetPropRow hands out the id found by FindRow,
// and the same id then selects the case in GetPropText, SetPropText, GetPropValue and
// SetPropValue. Those methods answer the current vertex, its segment and the values that carry a
// flag in their own switches, and leave the other ids to kPolylineProps. DrVertex::GetProp and
// SetProp serve vertex and segment ids for the vertex they are called on, whichever one is
// current. An id changed here has to change in each of these places.
enum : int {
    kPropCurrentIndex = 1,
    kPropSegmentVertices = 11,
    kPropFit = 5301,
    kPropClosed = 5302,
    kPropVertexCount = 5303,
    kPropConstWidth = 5305,
    kPropLength = 5306,
    kPropArea = 5307,
    kPropClockwise = 5308,
    kPropCounterClockwise = 5309,
    kPropElevation = 5310,
    kPropUniformZ = 5311,
    kPropSplineResolution = 5313,
    kPropCommonRadius = 5314,
    kPropChamfer = 5315,
    kPropHasStartVector = 5316,
    kPropStartVector = 5317,
    kPropHasEndVector = 5318,
    kPropEndVector = 5319,
    kPropMask = 5325,
    kPropVertexFixed = 10006,
    kPropVertexRadius = 10007,
    kPropVertexWeight = 10008,
    kPropSegStartWidth = 10012,
    kPropSegEndWidth = 10013,
    kPropSegDeltaX = 10014,
    kPropSegDeltaY = 10015,
    kPropSegLength = 10017,
};

constexpr uint32_t kRowReadOnly = 0x1;
constexpr uint32_t kRowOwnerDrawn = 0x2;
// No table below holds this flag. GetPropRow adds it at run time, because it depends on the closed
// state, the vector flags and the current vertex.
constexpr uint32_t kRowDisabled = 0x4;

// The key is looked up in the language table. Headings carry id 0, since they have neither text
// nor value to ask for.
struct Row { int id; const char16_t* key; int kind; uint32_t flags; };
using K = DrPropRowDef::Kind;

// These eight rows open the list for each fit kind. A row's position in the tables is its row
// number, so inserting or moving one shifts the numbers of those after it.
constexpr Row kCommonRows[] = {
    {0, u"PROP_PLINE", K::kHeading, 0},
    {kPropFit, u"PROP_PLINE_FIT", K::kList, kRowOwnerDrawn},
    {kPropClosed, u"PROP_PLINE_CLOSED", K::kChoice, 0},
    {kPropClockwise, u"PROP_CLOCKWISE", K::kChoice, kRowReadOnly},
    {kPropElevation, u"PROP_Z", K::kEdit, 0},
    {kPropConstWidth, u"PROP_PLINE_W", K::kEdit, 0},
    {kPropLength, u"PROP_LENGTH", K::kEdit, kRowReadOnly},
    {kPropArea, u"PROP_AREA", K::kEdit, kRowReadOnly},
};
constexpr Row kVertexRows[] = {
    {kPropVertexCount, u"PROP_PLINE_NVERS", K::kEdit, kRowReadOnly},
    {0, u"PROP_PLINE_VER", K::kHeading, 0},
    {kPropCurrentIndex, u"PROP_PLINE_IVER", K::kEdit, 0},
    {kPropVertexX, u"PROP_PLINE_VERX", K::kEdit, 0},
    {kPropVertexY, u"PROP_PLINE_VERY", K::kEdit, 0},
};
// The bare ids 10016 and 10022 to 10025 are the ones named kPropSegAngle and kPropArcAngle to
// kPropArcRadius further down; both spellings must keep the same number.
constexpr Row kBulgeRows[] = {
    {kPropVertexZ, u"PROP_PLINE_VERZ", K::kEdit, 0},
    {kPropVertexBulge, u"PROP_PLINE_BULGE", K::kEdit, 0},
    {0, u"PROP_PLINE_SEGMENT", K::kHeading, 0},
    {kPropSegmentVertices, u"PROP_PLINE_SEGVERS", K::kEdit, kRowReadOnly},
    {kPropSegDeltaX, u"PROP_PLINE_SEGDX", K::kEdit, 0},
    {kPropSegDeltaY, u"PROP_PLINE_SEGDY", K::kEdit, 0},
    {10016, u"PROP_PLINE_SEGANG", K::kEdit, 0},
    {kPropSegLength, u"PROP_PLINE_SEGLEN", K::kEdit, 0},
    {10022, u"PROP_PLINE_SEGARCANG", K::kEdit, 0},
    {10023, u"PROP_PLINE_SEGARCH", K::kEdit, 0},
    {10024, u"PROP_PLINE_SEGARCLEN", K::kEdit, 0},
    {10025, u"PROP_PLINE_SEGARCRAD", K::kEdit, 0},
    {kPropSegStartWidth, u"PROP_PLINE_WSTA", K::kEdit, 0},
    {kPropSegEndWidth, u"PROP_PLINE_WEND", K::kEdit, 0},
};
// Unlike the other kind-specific tables, this one is placed before kVertexRows, not after it.
constexpr Row kSplineRows[] = {
    {kPropHasStartVector, u"PROP_PLINE_HASANGSTA", K::kChoice, 0},
    {kPropStartVector, u"PROP_PLINE_ANGSTA", K::kEdit, 0},
    {kPropHasEndVector, u"PROP_PLINE_HASANGEND", K::kChoice, 0},
    {kPropEndVector, u"PROP_PLINE_ANGEND", K::kEdit, 0},
    {kPropSplineResolution, u"PROP_PLINE_RESOLSPL", K::kEdit, 0},
};
// The ids 20 and 21 match kPropTangent and kPropBisector below. Both rows are other ways to read
// and enter the radius, which is the only one of the three that is stored.
constexpr Row kRoundRows[] = {
    {kPropVertexRadius, u"PROP_PLINE_RADIUS", K::kEdit, 0},
    {20, u"PROP_PLINE_RADTANG", K::kEdit, 0},
    {21, u"PROP_PLINE_RADBISS", K::kEdit, 0},
};
constexpr Row kWeightRow = {kPropVertexWeight, u"PROP_PLINE_VERW", K::kEdit, 0};
constexpr Row kFixedRow = {kPropVertexFixed, u"PROP_PLINE_FIX", K::kChoice, 0};
// Fit kinds offered by the list of the kPropFit row, in list order. The chosen number comes back
// through the kPropFit setter in kPolylineProps.
constexpr int32_t kFitItems[] = {0, 5, 6, 7, 99, 101, 102};

template <size_t N>
constexpr int Count(const Row (&)[N]) { return int(N); }

// Row i of the kind's table, or null.
const Row* FindRow(int32_t kind, int i) {
    // The index is reduced by the length of each table it passes. With the round kind, row 15
    // becomes 7 after the eight common rows and 2 after the five vertex rows, which is the
    // bisector row.
    if (i < 0) return nullptr;
    if (i < Count(kCommonRows)) return &kCommonRows[i];
    i -= Count(kCommonRows);
    // The spline kind has to be handled before the general path, because its own rows come between
    // the common and the vertex rows. Row 15 becomes 7, then 2 after the five spline rows, and
    // gives the current index row.
    if (kind == kPlineFitSpline) {
        if (i < Count(kSplineRows)) return &kSplineRows[i];
        i -= Count(kSplineRows);
        return i < Count(kVertexRows) ? &kVertexRows[i] : nullptr;
    }
    if (i < Count(kVertexRows)) return &kVertexRows[i];
    i -= Count(kVertexRows);
    switch (kind) {
    case kPlineFitBulge: return i < Count(kBulgeRows) ? &kBulgeRows[i] : nullptr;
    case kPlineFitRound: return i < Count(kRoundRows) ? &kRoundRows[i] : nullptr;
    case kPlineFitBezier: return i == 0 ? &kWeightRow : nullptr;
    case kPlineFitLinQuad: return i == 0 ? &kFixedRow : nullptr;
    // Kinds without rows of their own, such as quad and cubic, end after the vertex rows.
    default: return nullptr;
    }
}

// Cuts the text to fit and always ends it with a zero: ten characters into a capacity of 5 leave
// four and the terminator. The capacity must be at least 1, as capacity - 1 would wrap around at
// 0; GetPropText turns that case away first.
void CopyText(const std::u16string& text, char16_t* out, size_t capacity) {
    const size_t n = std::min(text.size(), capacity - 1);
    std::memcpy(out, text.data(), n * sizeof(char16_t));
    out[n] = 0;
}

// An included angle close to a full turn would put the start and end of the arc on the same point,
// which a chord of some length cannot satisfy. SetSegArcAngle therefore accepts only angles below
// this size, in radians.
constexpr double kMaxArcAngle = 6.282185307179586;  // 2 pi - 0.001
constexpr int kPropSegAngle = 10016;
constexpr int kPropArcAngle = 10022;
constexpr int kPropArcHeight = 10023;
constexpr int kPropArcLength = 10024;
constexpr int kPropArcRadius = 10025;
constexpr int kPropTangent = 20;
constexpr int kPropBisector = 21;

// Builds the arc of the segment starting at v. It fails for a vertex with no segment, for a bulge
// of 0, which means a straight line, and when the arc cannot be built; the getters for arc values
// below then answer 0.
bool SegmentArc(const DrVertex& v, CGeArc& arc) {
    const DrVertex* e = v.GetSegmentEnd();
    return e && v.arc != 0.0 && arc.SetStartEndBulge(v.GetPoint(), v.arc, e->GetPoint());
}

// Size of the turn at v between its neighbours, or false without both.
bool CornerTurn(const DrDbPolyline& pl, const DrVertex& v, CGePoint& prev, CGePoint& next, double& turn) {
    // On a closed polyline the corner at the first vertex has the last vertex before it. On an
    // open one the two end vertices have no corner.
    const DrVertex* p = v.Prev() ? v.Prev() : (pl.IsClosed() ? pl.GetLastVertex() : nullptr);
    const DrVertex* n = v.GetSegmentEnd();
    // A neighbour equal to v itself, as in a closed polyline of one vertex, gives no direction to
    // measure a turn from.
    if (!p || !n || p == &v || n == &v) return false;
    prev = p->GetPoint();
    next = n->GetPoint();
    turn = std::fabs(GetTurnAngle(prev, v.GetPoint(), next));
    return true;
}

using P = DrDbPolyline;

double FlagBit(const P& pl, uint32_t bit) { return (pl.GetPlineFlags() & bit) ? 1.0 : 0.0; }

// The polyline's own numeric properties. The current vertex and segment,
// the constant width, elevation and common radius (a value with a flag, a
// "*" text when they differ) stay in the class; undo restores the closed
// state and the vertices there too.
const DrPropEntry<P> kPolylineProps[] = {
    {kPropFit, DrPropForm::kInt, [](P& p) { return double(p.GetFitKind()); },
     [](P& p, double v) {
         // Values pass through this table as doubles, whatever their form, and a double holds the
         // small fit numbers exactly, so the cast back loses nothing.
         p.SetFitType(int32_t(v));
         return 1;
     }},
    {kPropClosed, DrPropForm::kFlag, [](P& p) { return p.IsClosed() ? 1.0 : 0.0; }, PropSetFlagTaken<P, &P::SetClosed>},
    {kPropVertexCount, DrPropForm::kInt, [](P& p) { return double(p.GetVertexCount()); }, nullptr},
    {kPropLength, DrPropForm::kLength, [](P& p) { return p.GetLength(); }, nullptr},
    {kPropArea, DrPropForm::kLength, [](P& p) { return p.GetArea(); }, nullptr},
    {kPropClockwise, DrPropForm::kFlag, [](P& p) { return p.GetClockwiseByte() ? 1.0 : 0.0; }, nullptr},
    {kPropCounterClockwise, DrPropForm::kFlag, [](P& p) { return p.GetClockwiseByte() ? 0.0 : 1.0; }, nullptr,
     kPropRowNoText},
    {kPropUniformZ, DrPropForm::kFlag, [](P& p) { return p.HasUniformZ() ? 1.0 : 0.0; }, nullptr, kPropRowNoText},
    {kPropChamfer, DrPropForm::kFlag, [](P& p) { return FlagBit(p, kPlineChamfer); },
     PropSetFlagTaken<P, &P::SetChamfer>},
    {kPropHasStartVector, DrPropForm::kFlag, [](P& p) { return FlagBit(p, kPlineStartVector); },
     PropSetFlagTaken<P, &P::SetHasStartVector>},
    {kPropStartVector, DrPropForm::kAngle, [](P& p) { return p.GetStartVectorAngle(); },
     PropSetTaken<P, &P::SetStartVectorAngle>},
    {kPropHasEndVector, DrPropForm::kFlag, [](P& p) { return FlagBit(p, kPlineEndVector); },
     PropSetFlagTaken<P, &P::SetHasEndVector>},
    {kPropEndVector, DrPropForm::kAngle, [](P& p) { return p.GetEndVectorAngle(); },
     PropSetTaken<P, &P::SetEndVectorAngle>},
    {kPropMask, DrPropForm::kFlag, [](P& p) { return p.IsMask() ? 1.0 : 0.0; }, PropSetFlagTaken<P, &P::SetMask>,
     kPropRowNoText},
};

}  // namespace

// ---- Vertex segment operations ----

const DrDbPolyline* DrVertex::GetPolyline() const {
    // The type is checked before the cast, so a vertex without an owner, or owned by another kind
    // of entity, yields null. GetIndex then gives -1, and GetSegmentEnd finds no closing segment.
    const DrDbEntity* owner = GetOwner();
    return owner && owner->GetType() == kEntPolyline ? static_cast<const DrDbPolyline*>(owner) : nullptr;
}

int32_t DrVertex::GetIndex() const {
    const DrDbPolyline* pl = GetPolyline();
    return pl ? pl->IndexOf(this) : -1;
}

// The closing segment of a closed polyline runs from the last vertex back to the first. With a
// single vertex that would be a segment from the vertex to itself, so null is returned instead.
DrVertex* DrVertex::GetSegmentEnd() const {
    if (Next()) return Next();
    const DrDbPolyline* pl = GetPolyline();
    return pl && pl->IsClosed() && pl->GetFirstVertex() != this ? pl->GetFirstVertex() : nullptr;
}

double DrVertex::GetSegArcRadius() const {
    CGeArc a;
    return SegmentArc(*this, a) ? a.radius : 0.0;
}

// Radius times included angle, whose sign is dropped because it only tells the direction: radius 5
// and a half turn give about 15.708.
double DrVertex::GetSegArcLength() const {
    CGeArc a;
    return SegmentArc(*this, a) ? a.radius * std::fabs(a.included) : 0.0;
}

double DrVertex::GetSegArcAngle() const {
    CGeArc a;
    return SegmentArc(*this, a) ? a.included : 0.0;
}

// The bulge is the tangent of a quarter of the included angle, which equals the arc's height
// divided by half the chord. A chord of 10 with a bulge of 0.5 so has a height of 2.5. The arc is
// built only to learn whether there is one.
double DrVertex::GetSegArcHeight() const {
    const DrVertex* e = GetSegmentEnd();
    CGeArc a;
    return e && SegmentArc(*this, a) ? std::fabs(arc) * PointDistance(GetPoint(), e->GetPoint()) / 2.0 : 0.0;
}

// Angle 0, an angle of nearly a full turn or more, a missing segment and an arc that cannot be
// built all leave the segment straight and return false. The setters for height, length and radius
// differ here: when they return false, the old bulge stays.
bool DrVertex::SetSegArcAngle(double angle) {
    const DrVertex* e = GetSegmentEnd();
    CGeArc a;
    if (e && angle != 0.0 && std::fabs(angle) < kMaxArcAngle && a.SetStartEndAngle(GetPoint(), e->GetPoint(), angle)) {
        arc = a.GetBulge();
        return true;
    }
    arc = 0.0;
    return false;
}

bool DrVertex::SetSegArcHeight(double height) {
    const DrVertex* e = GetSegmentEnd();
    if (!e) return false;
    const double half = PointDistance(GetPoint(), e->GetPoint()) / 2.0;
    // With no height the segment is straight, and with start and end on one point the division
    // below would be by zero. Both count as success.
    if (height == 0.0 || half == 0.0) {
        arc = 0.0;
        return true;
    }
    // Only the size of the height is used; the side comes from the present bulge, and a straight
    // segment takes the positive side. Over a chord of 10, a height of -3 on a bulge of -1 gives
    // -0.6, and on a straight segment 0.6.
    arc = std::copysign(std::fabs(height) / half, arc < 0.0 ? -1.0 : 1.0);
    return true;
}

bool DrVertex::SetSegArcLength(double length) {
    const DrVertex* e = GetSegmentEnd();
    CGeArc a;
    // The length counts by its size alone, and the sign of the present bulge is passed on to
    // choose the direction of the arc.
    if (!e || !a.SetStartEndLength(GetPoint(), e->GetPoint(), std::fabs(length), arc < 0.0)) return false;
    arc = a.GetBulge();
    return true;
}

bool DrVertex::SetSegArcRadius(double radius) {
    const DrVertex* e = GetSegmentEnd();
    CGeArc a;
    // No circle through both end points can have a radius below half their distance. For a chord
    // of 10 anything under 5 is refused and the bulge stays as it was.
    if (!e || std::fabs(radius) < PointDistance(GetPoint(), e->GetPoint()) / 2.0) return false;
    if (!a.SetStartEndRadius(GetPoint(), e->GetPoint(), std::fabs(radius), arc < 0.0, false)) return false;
    arc = a.GetBulge();
    return true;
}

// Values go out through the slot that suits the id: double, int or bool. Segment values are 0 when
// no segment starts here, and the result is still true, since false is kept for ids not known
// here.
bool DrVertex::GetProp(int id, DrPropValue& slots) const {
    const DrVertex* e = GetSegmentEnd();
    switch (id) {
    case kPropVertexX: slots.doubleValue = x; return true;
    case kPropVertexY: slots.doubleValue = y; return true;
    case kPropVertexZ: slots.doubleValue = z; return true;
    // The field arc serves several fit kinds: as bulge, as corner radius, as weight in the text
    // methods and, here, as a mark where 0 means fixed. Changing the fit kind changes how the same
    // number is read.
    case kPropVertexFixed: slots.boolValue = arc == 0.0; return true;
    case kPropVertexRadius:
    case kPropVertexBulge: slots.doubleValue = arc; return true;
    case 10009: slots.intValue = GetIndex(); return true;
    case 10010: slots.boolValue = Prev() == nullptr; return true;
    case 10011: slots.boolValue = Next() == nullptr; return true;
    case kPropSegStartWidth: slots.doubleValue = startWidth; return true;
    case kPropSegEndWidth: slots.doubleValue = endWidth; return true;
    case kPropSegDeltaX: slots.doubleValue = e ? e->x - x : 0.0; return true;
    case kPropSegDeltaY: slots.doubleValue = e ? e->y - y : 0.0; return true;
    case kPropSegAngle: slots.doubleValue = e ? GetAngle(GetPoint(), e->GetPoint()) : 0.0; return true;
    case kPropSegLength: slots.doubleValue = e ? PointDistance(GetPoint(), e->GetPoint()) : 0.0; return true;
    case kPropArcAngle: slots.doubleValue = GetSegArcAngle(); return true;
    case kPropArcHeight: slots.doubleValue = GetSegArcHeight(); return true;
    case kPropArcLength: slots.doubleValue = GetSegArcLength(); return true;
    case kPropArcRadius: slots.doubleValue = GetSegArcRadius(); return true;
    default: return false;
    }
}

// Writes straight into the fields of this vertex or of the segment's end vertex. SetPropText
// instead moves points through the polyline's SetVertexX, SetVertexY and SetVertexPoint.
bool DrVertex::SetProp(int id, const DrPropValue& slots) {
    const double d = slots.doubleValue;
    DrVertex* e = GetSegmentEnd();
    switch (id) {
    case kPropVertexX: x = d; return true;
    case kPropVertexY: y = d; return true;
    case kPropVertexZ: z = d; return true;
    case kPropVertexFixed: arc = slots.boolValue ? 0.0 : 1.0; return true;
    case kPropVertexRadius:
    case kPropVertexBulge: arc = d; return true;
    case kPropSegStartWidth: startWidth = d; return true;
    case kPropSegEndWidth: endWidth = d; return true;
    case kPropSegDeltaX:
        // The start stays in place and the end vertex moves, which on the closing segment is the
        // polyline's first vertex.
        if (!e) return false;
        e->x = x + d;
        return true;
    case kPropSegDeltaY:
        if (!e) return false;
        e->y = y + d;
        return true;
    case kPropSegAngle: {
        if (!e) return false;
        const double len = PointDistance(GetPoint(), e->GetPoint());
        // Turns the end vertex around the start at the same distance. A segment of no length has
        // nothing to turn, so it is left alone and still reported as handled.
        if (len > 0.0) {
            const CGePoint p = GetPolarPoint(GetPoint(), d, len);
            e->x = p.x;
            e->y = p.y;
        }
        return true;
    }
    case kPropSegLength: {
        if (!e || d == 0.0) return false;
        const double a = GetAngle(GetPoint(), e->GetPoint());
        // The sign chooses which end moves. For a segment from (0,0) to (10,0), length 4 moves the
        // end to (4,0), while -4 keeps the end and steps back from it, moving the start to (6,0).
        // Length 0 is refused above because it would lose the direction.
        if (d > 0) {
            const CGePoint p = GetPolarPoint(GetPoint(), a, d);
            e->x = p.x;
            e->y = p.y;
        } else {
            const CGePoint p = GetPolarPoint(e->GetPoint(), a, d);
            x = p.x;
            y = p.y;
        }
        return true;
    }
    case kPropArcAngle: return SetSegArcAngle(d);
    case kPropArcHeight: return SetSegArcHeight(d);
    case kPropArcLength: return SetSegArcLength(d);
    case kPropArcRadius: return SetSegArcRadius(d);
    default: return false;
    }
}

// Each number must equal the rows FindRow can reach for the kind: 8 common and 5 vertex rows make
// 13, to which the bulge kind adds 14, the spline kind 5, the round kind 3 and the bezier and
// lin-quad kinds one. Too low a number hides the last rows, too high a one makes GetPropRow fail
// for them. An unknown kind shows nothing, although FindRow would still find its common rows.
int DrDbPolyline::GetPropCount() {
    switch (m_fitKind) {
    case kPlineFitBulge: return 27;
    case kPlineFitQuad:
    case kPlineFitCubic: return 13;
    case kPlineFitBezier:
    case kPlineFitLinQuad: return 14;
    case kPlineFitSpline: return 18;
    case kPlineFitRound: return 16;
    default: return 0;
    }
}

// Fills def from the constant row and adds what depends on the present state. The result is false
// past the end of the list and for negative rows, which FindRow turns away.
bool DrDbPolyline::GetPropRow(int row, DrPropRowDef& def) {
    if (row >= GetPropCount()) return false;
    const Row* r = FindRow(m_fitKind, row);
    if (!r) return false;
    if (r->kind == K::kHeading) {
        def.SetHeading(LangTable().GetText(r->key), 0);
        return true;
    }
    uint32_t flags = r->flags;
    const bool open = !IsClosed();
    if (r->id == kPropStartVector && !(m_plineFlags & kPlineStartVector)) flags |= kRowDisabled;
    // The end vector rows are usable only on an open polyline; the start vector row depends on its
    // flag alone.
    if (r->id == kPropHasEndVector && !open) flags |= kRowDisabled;
    if (r->id == kPropEndVector && !((m_plineFlags & kPlineEndVector) && open)) flags |= kRowDisabled;
    // The two ends of an open polyline cannot have their fixed state edited. The test of m_current
    // matters when there are no vertices, as null would otherwise equal the null first vertex.
    if (r->id == kPropVertexFixed && open && m_current &&
        (m_current == GetFirstVertex() || m_current == GetLastVertex()))
        flags |= kRowDisabled;
    def.Set(r->id, r->kind, r->key, flags);
    if (r->kind == K::kChoice)
        def.SetChoiceTexts(LangTable().GetText(u"PROP_NO"), LangTable().GetText(u"PROP_YES"), u"");
    if (r->id == kPropFit)
        for (int32_t k : kFitItems) def.AddItem(k);
    return true;
}

// True means the id is known, even if the text stays empty because the value does not apply at the
// moment. False is left for unknown ids and for a missing or zero-sized buffer.
bool DrDbPolyline::GetPropText(int id, char16_t* out, size_t capacity) {
    if (!out || capacity == 0) return false;
    out[0] = 0;
    const DrDrawingSettings& s = SettingsOf(*this);
    DrVertex* v = m_current;
    // End vertex of the current segment, wrapping to the first vertex on a closed polyline. It is
    // null without a current vertex, at the end of an open polyline and with a single vertex.
    DrVertex* next = v ? (v->Next() ? v->Next() : (IsClosed() && m_count > 1 ? GetFirstVertex() : nullptr)) : nullptr;
    auto length = [&](double x) { PropLengthText(s, x, out, capacity); return true; };
    auto integer = [&](int64_t x) { PropIntText(x, out, capacity); return true; };
    switch (id) {
    case kPropCurrentIndex: return integer(v ? IndexOf(v) : -1);
    case 2: return integer((m_plineFlags & kPlineCommonRadius) ? 1 : 0);
    case kPropSegmentVertices:
        if (!next) {
            CopyText(u"No segment", out, capacity);
        } else {
            char16_t a[32], b[32];
            PropIntText(IndexOf(v), a, 32);
            PropIntText(IndexOf(next), b, 32);
            CopyText(std::u16string(a) + u" - " + b, out, capacity);
        }
        return true;
    case kPropConstWidth:
        // The star stands for differing widths: the stored constant width says nothing about the
        // segments once the flag is off.
        if (!(m_plineFlags & kPlineConstWidth)) {
            CopyText(u"*", out, capacity);
            return true;
        }
        return length(m_constWidth);
    case kPropElevation:
        if (!HasUniformZ()) {
            CopyText(u"*", out, capacity);
            return true;
        }
        return length(GetElevation());
    case kPropCommonRadius: return length(m_commonRadius);
    case kPropSplineResolution: return true;
    default: break;
    }
    if (PropTableText(*this, kPolylineProps, id, s, out, capacity)) return true;
    // Without a current vertex the vertex and segment ids are still known and get an empty text.
    // The list must name each id handled in the switch below, or that row would report failure on
    // an empty polyline.
    if (!v) return id == kPropVertexX || id == kPropVertexY || id == kPropVertexZ || id == kPropVertexFixed ||
                    id == kPropVertexRadius || id == kPropVertexWeight || id == kPropVertexBulge ||
                    id == kPropSegStartWidth || id == kPropSegEndWidth || id == kPropSegDeltaX ||
                    id == kPropSegDeltaY || id == kPropSegLength || id == kPropSegAngle || id == kPropArcAngle ||
                    id == kPropArcHeight || id == kPropArcLength || id == kPropArcRadius || id == kPropTangent ||
                    id == kPropBisector;
    switch (id) {
    case kPropVertexX: return length(v->x);
    case kPropVertexY: return length(v->y);
    case kPropVertexZ: return length(v->z);
    case kPropVertexFixed: return integer(v->arc == 0.0 ? 1 : 0);
    case kPropVertexRadius:
    case kPropVertexWeight:
    case kPropVertexBulge: return length(v->arc);
    case kPropSegStartWidth: return next ? length(v->startWidth) : true;
    case kPropSegEndWidth: return next ? length(v->endWidth) : true;
    case kPropSegDeltaX: return next ? length(next->x - v->x) : true;
    case kPropSegDeltaY: return next ? length(next->y - v->y) : true;
    case kPropSegLength: return next ? length(PointDistance(v->GetPoint(), next->GetPoint())) : true;
    case kPropSegAngle:
        if (next) PropAngleText(s, GetAngle(v->GetPoint(), next->GetPoint()), out, capacity);
        return true;
    case kPropArcAngle:
        if (next) PropAngleTextRaw(s, v->GetSegArcAngle(), out, capacity);
        return true;
    case kPropArcHeight: return next ? length(v->GetSegArcHeight()) : true;
    case kPropArcLength: return next ? length(v->GetSegArcLength()) : true;
    case kPropArcRadius: return next ? length(v->GetSegArcRadius()) : true;
    case kPropTangent:
    case kPropBisector: {
        CGePoint p, n;
        double turn = 0.0;
        double value = 0.0;
        // For radius r and turn t the arc begins r * tan(t/2) from the corner and passes it at a
        // distance of r * (1/cos(t/2) - 1). Radius 10 at a right angle gives 10 and about 4.142. A
        // sharp corner, or a vertex without two neighbours, shows 0.
        if (v->arc > 0.0 && CornerTurn(*this, *v, p, n, turn))
            value = id == kPropTangent ? v->arc * std::tan(turn / 2) : v->arc * (1.0 / std::cos(turn / 2) - 1.0);
        return length(value);
    }
    default: return false;
    }
}

// Offers the text to the property table first, then handles the ids kept in the class. True means
// the id is known, not that the value was usable: an index out of range or a refused arc radius
// changes nothing and still returns true.
bool DrDbPolyline::SetPropText(int id, const char16_t* text) {
    if (!text) text = u"";
    // A negative result means the table did not take the id; any other ends the call here, after
    // marking the entity for regeneration.
    if (PropTableParse(*this, kPolylineProps, id, SettingsOf(*this), text) >= 0) {
        MarkRegen();
        return true;
    }
    const double d = PropParseNumber(text);
    const int64_t n = PropParseInt64(text);
    DrVertex* v = m_current;
    DrVertex* next = v ? (v->Next() ? v->Next() : (IsClosed() && m_count > 1 ? GetFirstVertex() : nullptr)) : nullptr;
    const int32_t index = v ? IndexOf(v) : -1;
    switch (id) {
    case kPropCurrentIndex:
        // The range is checked on the 64-bit number before the cast. Narrowed first, an input of
        // 4294967296 would turn into 0 and select the first vertex.
        if (n >= 0 && n < int64_t(m_count)) m_current = GetVertex(int32_t(n));
        break;
    case 2: SetPlineFlag(kPlineCommonRadius, n != 0); break;
    case kPropConstWidth: SetConstantWidth(d); break;
    case kPropElevation: SetZ(d); break;
    case kPropCommonRadius: SetCommonRadius(d); break;
    case kPropVertexX: if (v) SetVertexX(v, d, index); break;
    case kPropVertexY: if (v) SetVertexY(v, d, index); break;
    case kPropVertexZ: if (v) SetVertexZ(v, d, index); break;
    case kPropVertexFixed: if (v) v->arc = n != 0 ? 0.0 : 1.0; break;
    case kPropVertexRadius:
    case kPropVertexWeight:
    case kPropVertexBulge: if (v) v->arc = d; break;
    case kPropSegStartWidth:
    case kPropSegEndWidth:
        if (v && next) {
            // Negative widths become 0.
            const double w = d > 0.0 ? d : 0.0;
            (id == kPropSegStartWidth ? v->startWidth : v->endWidth) = w;
            // A positive width switches the widths flag on, but a 0 does not switch it off, as
            // other segments may still have one. The constant width flag goes once this value
            // differs: with a constant width of 2, entering 3 here makes the constant width row
            // show a star, while entering 2 keeps it.
            if (w > 0.0) m_plineFlags |= kPlineWidths;
            if (w != m_constWidth) m_plineFlags &= ~kPlineConstWidth;
        }
        break;
    // The index is looked up for next and not taken as index + 1, because the closing segment ends
    // at vertex 0.
    case kPropSegDeltaX: if (next) SetVertexX(next, v->x + d, IndexOf(next)); break;
    case kPropSegDeltaY: if (next) SetVertexY(next, v->y + d, IndexOf(next)); break;
    case kPropSegLength:
        if (next && d != 0.0) {
            const double a = GetAngle(v->GetPoint(), next->GetPoint());
            // As in DrVertex::SetProp, a positive length moves the end vertex and a negative one
            // moves the current vertex, measured back from the end.
            if (d > 0)
                SetVertexPoint(next, GetPolarPoint(v->GetPoint(), a, d), IndexOf(next));
            else
                SetVertexPoint(v, GetPolarPoint(next->GetPoint(), a, d), index);
        }
        break;
    case kPropSegAngle:
        if (next) {
            const double a = PropParseDirectionNormalized(SettingsOf(*this), text);
            SetVertexPoint(next, GetPolarPoint(v->GetPoint(), a, PointDistance(v->GetPoint(), next->GetPoint())),
                           IndexOf(next));
        }
        break;
    case kPropArcAngle: if (next) v->SetSegArcAngle(PropParseDirection(SettingsOf(*this), text)); break;
    case kPropArcHeight: if (next) v->SetSegArcHeight(d); break;
    case kPropArcLength: if (next) v->SetSegArcLength(d); break;
    case kPropArcRadius: if (next) v->SetSegArcRadius(d); break;
    case kPropTangent:
    case kPropBisector:
        if (v) {
            CGePoint p, n;
            double turn = 0.0;
            double radius = 0.0;
            // Reverses the formulas of GetPropText, so that only the radius is stored: a tangent
            // length of 10 at a right angle gives radius 10. Zero or negative input, or a vertex
            // without two neighbours, sets radius 0 and so a sharp corner.
            if (d > 0.0 && CornerTurn(*this, *v, p, n, turn))
                radius = id == kPropTangent ? GetFilletRadiusFromTangent(p, v->GetPoint(), n, d)
                                            : GetFilletRadiusFromGap(p, v->GetPoint(), n, d);
            v->arc = radius;
        }
        break;
    default:  // the spline resolution row takes no input
        return false;
    }
    MarkRegen();
    return true;
}

// Constant width and common radius fill two slots at once, the number and whether it currently
// applies to the whole polyline. The number is given even when the flag is off, so callers must
// look at both.
bool DrDbPolyline::GetPropValue(int id, DrPropValue& slots) {
    switch (id) {
    case kPropConstWidth:
        slots.doubleValue = m_constWidth;
        slots.boolValue = (m_plineFlags & kPlineConstWidth) != 0;
        return true;
    case kPropElevation: slots.doubleValue = GetElevation(); return true;
    case kPropCommonRadius:
        slots.doubleValue = m_commonRadius;
        slots.boolValue = (m_plineFlags & kPlineCommonRadius) != 0;
        return true;
    default: return EntTableGetValue(*this, kPolylineProps, id, slots);
    }
}

int DrDbPolyline::SetPropValue(int id, const DrPropValue& slots) {
    switch (id) {
    case kPropConstWidth:
        // The kind of the slots tells which half of the value is being set. A number becomes the
        // new constant width, and a bool applies the stored width again; other kinds change
        // nothing.
        if (slots.kind == kPropDouble)
            SetConstantWidth(slots.doubleValue);
        else if (slots.kind == kPropBool)
            SetConstantWidth(m_constWidth);
        return 1;
    case kPropElevation:
        // Writes the height into each vertex before storing it as the elevation, so vertices that
        // had different heights end up level.
        for (DrVertex* v = GetFirstVertex(); v; v = v->Next()) v->z = slots.doubleValue;
        SetElevation(slots.doubleValue);
        return 1;
    case kPropCommonRadius:
        // A bool switches only the flag and leaves the stored radius alone, while a double sets
        // the radius itself.
        if (slots.kind == kPropBool)
            SetPlineFlag(kPlineCommonRadius, slots.boolValue);
        else if (slots.kind == kPropDouble)
            SetCommonRadius(slots.doubleValue);
        return 1;
    default: return EntTableSetValue(*this, kPolylineProps, id, slots);
    }
}
