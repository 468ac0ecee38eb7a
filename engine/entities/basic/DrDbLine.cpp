// DrDbLine: see DrDbLine.h.
#include "entities/basic/DrDbLine.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

#include "base/CWvLangTable.h"
#include "base/CWvStream.h"
#include "database/entity/CDispBuffer.h"
#include "database/entity/DrDbBlock.h"
#include "database/styles/DrDbDimStyle.h"
#include "database/tables/DrDbSymbolTable.h"
#include "database/drawing/DrDrawing.h"
#include "database/props/DrPropRowDef.h"
#include "database/props/DrPropValue.h"
#include "database/entity/DrSelSet.h"
#include "database/tables/DrTableType.h"
#include "database/undo/DrUndoList.h"
#include "entities/basic/DrBasicCreate.h"
#include "entities/basic/DrPropTable.h"
#include "database/undo/DrEntReport.h"
#include "database/undo/DrRecordedChange.h"
#include "entities/basic/DrPropText.h"
#include "geometry/CGeInsXform.h"
#include "geometry/CGeRect.h"
#include "geometry/GeAngle.h"
#include "geometry/GeParts.h"
#include "base/SnapshotBytes.h"
#include "database/entity/DrEntPropIds.h"
#include "database/drawing/DrDrawingFileFormat.h"
#include "database/entity/DrEntityCreate.h"
#include "database/drawing/DrDrawingSettings.h"

// A drawing holds millions of lines: one takes a pool slot of 112 bytes.
static_assert(sizeof(DrDbLine) <= 112, "a line grew past its slot of 112 bytes");

namespace {

// Presence bits of the record.
constexpr uint8_t kRecElevations = 0x01;
constexpr uint8_t kRecWidths = 0x02;
constexpr uint8_t kRecArrows = 0x04;
// Part kinds the line writes.
constexpr uint8_t kPartOpen = 0;
// Outline of a line with a width whose solid flag is off; with the flag on the same points go out
// as kPartSolidBand.
constexpr uint8_t kPartClosed = 1;
// Arrowheads that GetArrowShape reports as filled; the others go out as kPartOpen, like the shaft.
constexpr uint8_t kPartFilledGroup = 22;
constexpr uint8_t kPartSolidBand = 23;
// A reference point nearer than this to the line has no perpendicular.
constexpr double kPerpendicularTolerance = 1e-4;
// Points within this of an outline edge count as inside it.
constexpr double kEdgeTolerance = 1e-7;
// Distance GetSnap gives the nearest-point candidate once a more specific snap lies within the
// aperture.
constexpr double kPushedAway = 1e9;
// Cap on the first distance in MoveClosestEndOfTwo.
constexpr double kFarAway = 1e12;

// A null style becomes id 0, which stands for no arrow in the stream and in undo reports.
uint64_t IdOf(const DrDbDimStyle* s) { return s ? s->m_id : 0; }

double Dot(const CGePoint& a, const CGePoint& b) { return a.x * b.x + a.y * b.y; }
CGePoint Sub(const CGePoint& a, const CGePoint& b) { return {a.x - b.x, a.y - b.y}; }
CGePoint Add(const CGePoint& a, const CGePoint& b) { return {a.x + b.x, a.y + b.y}; }
CGePoint Mul(const CGePoint& a, double k) { return {a.x * k, a.y * k}; }

// Distance of p from segment ab.
double SegmentDistance(const CGePoint& p, const CGePoint& a, const CGePoint& b) {
    const CGePoint d = Sub(b, a);
    const double l2 = Dot(d, d);
    // t is the foot of p as a fraction of ab, clamped so that the foot stays on the segment. With
    // a (0,0), b (2,0) and p (5,4), t is 10/4 = 2.5, clamped to 1, and the distance is 5, measured
    // from b. A segment of zero length takes t = 0 and so measures from a.
    double t = l2 > 0 ? Dot(Sub(p, a), d) / l2 : 0.0;
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    return PointDistance(p, Add(a, Mul(d, t)));
}

// Even-odd test towards +x; points on an edge count as inside.
bool InsideOutline(const CGePoint& p, const CGePoint* pts, int n) {
    bool inside = false;
    for (int i = 0, j = n - 1; i < n; j = i++) {
        // The edge test comes first because the crossing count below can fall either way for a
        // point lying on the outline.
        if (SegmentDistance(p, pts[j], pts[i]) <= kEdgeTolerance) return true;
        const CGePoint& a = pts[i];
        const CGePoint& b = pts[j];
        // One comparison for both ends makes a vertex exactly at the height of p belong to one
        // side, so a ray through it is not counted twice. A horizontal edge fails the test, which
        // keeps the division below from dividing by zero.
        if ((a.y > p.y) != (b.y > p.y)) {
            const double x = a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y);
            if (x > p.x) inside = !inside;
        }
    }
    return inside;
}

// Touching edges count as contained.
bool RectContains(const CGeRect& outer, const CGeRect& inner) {
    return inner.xmin >= outer.xmin && inner.xmax <= outer.xmax && inner.ymin >= outer.ymin &&
           inner.ymax <= outer.ymax;
}

void AddMapped(CGePartSink& sink, CGePoint* pts, int n, uint8_t kind, const CGeInsXform* chain) {
    // The points are mapped in place, so the caller's array is changed afterwards and has to be
    // filled again before its next use. Without a chain they go out as they are.
    if (chain)
        for (int i = 0; i < n; ++i) ApplyInsXform(pts[i], chain);
    sink.AddPart(pts, uint64_t(n), kind);
}

}  // namespace

// A new line runs from (0,0) to (1,0), so it has a length and a direction before anything is set.
// The coordinates sit in the object itself; elevations, widths and arrows are kept apart in
// LineExtras, which is made on demand by EditExtras.
DrDbLine::DrDbLine(DrDbBlock* block, uint64_t id) : DrDbEntity(block, id, kEntLine) {
    x1 = 0.0;
    y1 = 0.0;
    x2 = 1.0;
    y2 = 0.0;
}

DrDbEntity* DrDbLine::Create(DrDbBlock* block) { return new DrDbLine(block, 0); }

const DrDbLine::LineExtras& DrDbLine::Extras() const {
    // One default instance serves every line without extras, so reading a width or an arrow does
    // not allocate. It is shared and must stay unmodified; writers go through EditExtras.
    static const LineExtras none;
    const LineExtras* x = ExtrasIfAny();
    return x ? *x : none;
}

// Makes the extras on first use. A setter that may be handed the default value checks ExtrasIfAny
// before coming here, otherwise a plain line would gain a block that says nothing.
DrDbLine::LineExtras& DrDbLine::EditExtras() {
    NoteChange();
    if (LineExtras* x = ExtrasIfAny()) return *x;
    auto made = std::make_unique<LineExtras>();
    // The reference is taken before ownership moves to the entity. Moving the pointer leaves the
    // object where it is, so the reference stays valid.
    LineExtras& x = *made;
    SetClassRare(std::move(made));
    return x;
}

void DrDbLine::Register() { RegisterEntityClass(kEntLine, &DrDbLine::Create); }

double DrDbLine::GetAngle() const { return ::GetAngle(Start(), End()); }

// ---- Setters ----

bool DrDbLine::SetCoord(double& field, double v, int id) {
    NoteChange();
    return StoreReported(*this, field, v, id);
}

bool DrDbLine::SetStartX(double v) { return SetCoord(x1, v, kPropLineStartX); }
bool DrDbLine::SetStartY(double v) { return SetCoord(y1, v, kPropLineStartY); }
bool DrDbLine::SetStartZ(double v) {
    // A line without extras already has elevation 0, so setting 0 ends here as no change instead
    // of allocating extras. The end elevation and both widths follow the same rule.
    if (!ExtrasIfAny() && SameDouble(0.0, v)) return false;
    return SetCoord(EditExtras().startZ, v, kPropLineStartZ);
}
bool DrDbLine::SetEndX(double v) { return SetCoord(x2, v, kPropLineEndX); }
bool DrDbLine::SetEndY(double v) { return SetCoord(y2, v, kPropLineEndY); }
bool DrDbLine::SetEndZ(double v) {
    if (!ExtrasIfAny() && SameDouble(0.0, v)) return false;
    return SetCoord(EditExtras().endZ, v, kPropLineEndZ);
}

bool DrDbLine::SetStart(const CGePoint& p) {
    NoteChange();
    // Both results are taken before they are combined. Writing the two calls straight into the ||
    // would skip the y coordinate whenever x had changed.
    const bool x = SetStartX(p.x);
    const bool y = SetStartY(p.y);
    return x || y;
}

bool DrDbLine::SetEnd(const CGePoint& p) {
    NoteChange();
    const bool x = SetEndX(p.x);
    const bool y = SetEndY(p.y);
    return x || y;
}

bool DrDbLine::SetWidthField(double& field, double w, int id) {
    // NaN needs its own test because the comparison with 0 is false for it. A refused width leaves
    // the stored one as it was.
    if (std::isnan(w) || w < 0.0) return false;
    return SetCoord(field, w, id);
}

bool DrDbLine::SetStartWidth(double w) {
    if (!ExtrasIfAny() && SameDouble(0.0, w)) return false;
    return SetWidthField(EditExtras().startWidth, w, kPropLineStartWidth);
}

bool DrDbLine::SetEndWidth(double w) {
    if (!ExtrasIfAny() && SameDouble(0.0, w)) return false;
    return SetWidthField(EditExtras().endWidth, w, kPropLineEndWidth);
}

bool DrDbLine::SetSolid(bool on) {
    // The solid state is an entity flag, not part of the extras, so it can be set while the line
    // has no width. DrawParts looks at it only when there is an outline to draw.
    if (on == IsSolid()) return false;
    SetFlag(kEntFlagSolidBand, on);
    // The early return above guarantees that the old value was the opposite of the new one.
    ReportPropBool(*this, kPropLineSolid, !on, on);
    return true;
}

bool DrDbLine::SetArrow(int end, DrDbDimStyle* style) {
    if (end != 0 && end != 1) return false;
    // Compared through GetArrow, which allocates nothing, so clearing an arrow that is not there
    // leaves a plain line without extras.
    if (GetArrow(end) == style) return false;
    DrDbDimStyle*& field = end == 0 ? EditExtras().startArrow : EditExtras().endArrow;
    // The old id is read before the pointer is overwritten. The report carries record ids, not
    // pointers, and RestoreUndoProp looks the style up again by id.
    const uint64_t old = IdOf(field);
    field = style;
    ReportPropRef(*this, end == 0 ? kPropLineStartArrow : kPropLineEndArrow, old, IdOf(style));
    return true;
}

// The result tells whether the name was found, not whether the arrow changed: naming the style
// already in use gives true. An unknown or null name keeps the present arrow.
bool DrDbLine::SetArrowByName(int end, const char16_t* name) {
    DrDrawing* drawing = GetDrawing();
    DrDbSymbolTable* table = drawing ? drawing->GetTable(kTableDimStyle) : nullptr;
    DrDbTableRecord* found = table && name ? table->FindByName(name) : nullptr;
    if (!found) return false;
    SetArrow(end, static_cast<DrDbDimStyle*>(found));
    return true;
}

// The key is the record's serial, the number the property list offers, and not the record id used
// in the stream and in undo.
bool DrDbLine::SetArrowByKey(int end, int64_t key) {
    DrDrawing* drawing = GetDrawing();
    DrDbSymbolTable* table = drawing ? drawing->GetTable(kTableDimStyle) : nullptr;
    DrDbTableRecord* found = table ? table->FindBySerial(key) : nullptr;
    if (!found) return false;
    SetArrow(end, static_cast<DrDbDimStyle*>(found));
    return true;
}

// Turns the line about its start and keeps its length: (1,1)-(3,1) set to a quarter turn ends at
// (1,3). The change goes through SetEnd, so it is the end coordinates that are reported.
bool DrDbLine::SetAngle(double angle) {
    NoteChange();
    if (SameDouble(angle, GetAngle())) return false;
    // The length has to be read before SetEnd moves the end it is measured to.
    const double length = GetLength();
    SetEnd({x1 + length * std::cos(angle), y1 + length * std::sin(angle)});
    return true;
}

bool DrDbLine::SetLength(double length) {
    NoteChange();
    // Written as a negated comparison so that NaN is refused together with zero and negative
    // lengths.
    if (!(length > 0.0) || SameDouble(length, GetLength())) return false;
    // The direction is kept and the start stays put: (0,0)-(3,4) set to length 10 ends at (6,8).
    const double angle = GetAngle();
    SetEnd({x1 + length * std::cos(angle), y1 + length * std::sin(angle)});
    return true;
}

// ---- End moves ----

void DrDbLine::MoveClosestEnd(const CGePoint& p) {
    NoteChange();
    // When both ends are equally far from p, the end point moves.
    if (PointDistance(Start(), p) < PointDistance(End(), p))
        SetStart(p);
    else
        SetEnd(p);
    Regen();
}

void DrDbLine::MoveClosestEndOfTwo(const CGePoint& p1, const CGePoint& p2, int& which) {
    NoteChange();
    // The order carries meaning: the index divided by 2 gives the end of the line (0 start, 1
    // end), and its remainder gives the target (0 for p1, 1 for p2).
    const double d[4] = {std::min(PointDistance(Start(), p1), kFarAway), PointDistance(Start(), p2),
                         PointDistance(End(), p1), PointDistance(End(), p2)};
    int best = 0;
    for (int i = 1; i < 4; ++i) {
        bool smaller = true;
        // A later pair has to be strictly nearer than every earlier one, so a tie goes to the
        // lower index: start before end, and p1 before p2.
        for (int j = 0; j < i; ++j) smaller = smaller && d[i] < d[j];
        if (smaller) best = i;
    }
    // Index 2, for example, is the end point against p1: which becomes 0 and the end moves to p1.
    which = best % 2;
    const CGePoint& target = which == 0 ? p1 : p2;
    if (best < 2)
        SetStart(target);
    else
        SetEnd(target);
    Regen();
}

void DrDbLine::SetEndByDirection(const CGePoint& p, double angleP, const CGePoint& q, double angleQ) {
    NoteChange();
    // The point with the smaller absolute SignedDistance to this line is taken, together with its
    // own angle; q wins a tie.
    const bool takeP = std::fabs(SignedDistance(q)) > std::fabs(SignedDistance(p));
    const CGePoint& chosen = takeP ? p : q;
    const double angle = takeP ? angleP : angleQ;
    double diff = std::fmod(std::fabs(GetAngle() - angle), 2.0 * kGePi);
    // Folds the difference into 0 to pi, so directions on both sides of the zero angle compare as
    // close. Angles 0.1 and 6.2 differ by 6.1, which folds to about 0.18.
    diff = std::min(diff, 2.0 * kGePi - diff);
    // Within one radian, about 57 degrees, the two directions count as the same and the start
    // moves to the chosen point; otherwise the end does.
    if (diff < 1.0)
        SetStart(chosen);
    else
        SetEnd(chosen);
    Regen();
}

// Pairs each plan coordinate with its property id, and ends with the function that marks the line
// for regeneration. Elevations, widths and arrows are not listed: Move, Scale, Rotate and Mirror,
// which open a DrRecordedChange, alter just these four values. A transform that changed another
// field would need an entry here.
const DrRecordedFields<DrDbLine> DrDbLine::kRecorded{{
                                                         {kPropLineStartX, [](const DrDbLine& l) { return l.x1; }},
                                                         {kPropLineStartY, [](const DrDbLine& l) { return l.y1; }},
                                                         {kPropLineEndX, [](const DrDbLine& l) { return l.x2; }},
                                                         {kPropLineEndY, [](const DrDbLine& l) { return l.y2; }},
                                                     },
                                                     [](DrDbLine& l) { l.MarkRegen(); }};

// ---- Derived lines ----

DrDbLine* DrDbLine::MakeDerived(const CGePoint& a, const CGePoint& b) const {
    // The new line joins this line's block with id 0. When AddEntityToBlock gives null there is
    // nothing to fill in, and the callers stop.
    auto* line = static_cast<DrDbLine*>(AddEntityToBlock(GetBlock(), new DrDbLine(GetBlock(), 0)));
    if (!line) return nullptr;
    // The coordinates are stored directly, without a report for each. Offset and Split report the
    // finished line as one added entity, after its Regen.
    line->x1 = a.x;
    line->y1 = a.y;
    line->x2 = b.x;
    line->y2 = b.y;
    line->CopyBaseFrom(*this, true, true);
    return line;
}

bool DrDbLine::Offset(double distance, int& count, DrDbEntity*& made) {
    count = 0;
    made = nullptr;
    if (IsLocked()) return false;
    // A quarter turn clockwise from the line's direction, so a positive distance goes to the right
    // when looking from start to end, and a negative one to the left. Offsetting (0,0)-(10,0) by 2
    // gives (0,-2)-(10,-2). This line stays where it is.
    const double dir = GetAngle() - kGePi / 2.0;
    const CGePoint shift{distance * std::cos(dir), distance * std::sin(dir)};
    DrDbLine* line = MakeDerived(Add(Start(), shift), Add(End(), shift));
    if (!line) return false;
    line->Regen();
    ReportEntityAdded(*line);
    count = 1;
    made = line;
    return true;
}

bool DrDbLine::Split(int n, int& count, DrDbEntity*& first) {
    count = 0;
    first = nullptr;
    // One piece would merely repeat the line, and kMaxSplitPieces bounds the number of entities a
    // single call can add.
    if (n < 2 || n > kMaxSplitPieces) return false;
    const CGePoint s = Start();
    const CGePoint d = Sub(End(), s);
    for (int k = 0; k < n; ++k) {
        // The outer ends are taken from the line itself rather than computed, so they match
        // exactly. Inner joints use the same fraction for both neighbours and leave no gap:
        // (0,0)-(8,0) in 4 pieces has joints at x = 2, 4 and 6.
        const CGePoint a = k == 0 ? s : Add(s, Mul(d, double(k) / n));
        const CGePoint b = k + 1 == n ? End() : Add(s, Mul(d, double(k + 1) / n));
        DrDbLine* piece = MakeDerived(a, b);
        // Pieces already added stay in the block. The count tells how many there are, and the
        // result is true if there is at least one.
        if (!piece) break;
        piece->Regen();
        ReportEntityAdded(*piece);
        if (!first) first = piece;
        ++count;
    }
    return count > 0;
}

// The end nearest to p when its foot falls outside the segment.
double DrDbLine::MeasureDistance(const CGePoint& p, CGePoint& nearest, double& along) const {
    const CGePoint s = Start(), e = End();
    const double length = GetLength();
    // The signed distance from the start to the foot of p, measured along the line. For
    // (0,0)-(10,0) and p (4,3) it is 40/10 = 4, so nearest is (4,0), along is 4 and the result is
    // 3. A line of zero length gives 0 and is treated as its start point.
    const double m = length > 0.0 ? ((p.x - s.x) * (e.x - s.x) + (p.y - s.y) * (e.y - s.y)) / length : 0.0;
    if (m <= 0.0 || !(length > 0.0)) {
        nearest = s;
        along = 0.0;
    } else if (m > length) {
        nearest = e;
        along = length;
    } else {
        nearest = {s.x + (e.x - s.x) * m / length, s.y + (e.y - s.y) * m / length};
        along = m;
    }
    return PointDistance(p, nearest);
}

bool DrDbLine::PointAtLength(double s, CGePoint& point, double& angle) const {
    const double length = GetLength();
    // A line of zero length has one valid position, s = 0. Any other s becomes 2, which the range
    // test below refuses. On false, point and angle are left unwritten.
    const double f = length > 0.0 ? s / length : (s == 0.0 ? 0.0 : 2.0);
    if (f < 0.0 || f > 1.0) return false;
    point = {x1 + (x2 - x1) * f, y1 + (y2 - y1) * f};
    angle = GetAngle();
    return true;
}

// ---- Readout and outline ----

bool DrDbLine::GetGripReadout(int grip, char16_t* out, size_t capacity) const {
    // Only the two end grips have a readout; the middle grip gives false.
    if ((grip != 0 && grip != 1) || !out || capacity == 0) return false;
    const DrDrawingSettings& s = SettingsOf(*this);
    char16_t length[64], angle[64];
    PropLengthText(s, GetLength(), length, 64);
    PropAngleText(s, GetAngle(), angle, 64);
    std::u16string text = u"L=";
    text += length;
    text += u" A=";
    text += angle;
    // The capacity counts characters including the terminator, so a longer text is cut to capacity
    // - 1 and still ends in 0.
    const size_t n = std::min(text.size(), capacity - 1);
    std::memcpy(out, text.data(), n * sizeof(char16_t));
    out[n] = 0;
    return true;
}

// Writes the outline of a line with a width and returns its number of points: 4, 3 when one end
// has no width, or 0 when neither has. The array must have room for 4 points.
int DrDbLine::GetWidthOutline(CGePoint* out) const {
    const double w0 = GetStartWidth(), w1 = GetEndWidth();
    if (!(w0 > 0.0) && !(w1 > 0.0)) return 0;
    const double a = GetAngle() + kGePi / 2.0;
    const CGePoint n{std::cos(a), std::sin(a)};
    const CGePoint s = Start(), e = End();
    if (w0 > 0.0 && w1 > 0.0) {
        // The points run along the left side to the end and back along the right side, each half a
        // width from the axis. For (0,0)-(10,0) with widths 2 and 4 they are (0,1), (10,2),
        // (10,-2) and (0,-1). GetExtents, HitRect and DrawParts depend on this walking order or on
        // the count.
        out[0] = Add(s, Mul(n, w0 / 2));
        out[1] = Add(e, Mul(n, w1 / 2));
        out[2] = Add(e, Mul(n, -w1 / 2));
        out[3] = Add(s, Mul(n, -w0 / 2));
        return 4;
    }
    // An end without width is a single point, so the outline is a triangle instead of a
    // quadrilateral with a doubled corner.
    if (w0 > 0.0) {
        out[0] = Add(s, Mul(n, w0 / 2));
        out[1] = e;
        out[2] = Add(s, Mul(n, -w0 / 2));
        return 3;
    }
    out[0] = s;
    out[1] = Add(e, Mul(n, w1 / 2));
    out[2] = Add(e, Mul(n, -w1 / 2));
    return 3;
}

void DrDbLine::DrawParts(CGePartSink& sink, const CGeInsXform* chain) const {
    // The array serves the outline, the shaft and both arrowheads in turn, so it has to hold the
    // largest of them.
    CGePoint pts[DrDbDimStyle::kArrowMaxPoints];
    // A line with a width is drawn as its outline alone: the return below skips the shaft and the
    // arrowheads, even when arrows are set.
    if (GetStartWidth() != 0.0 || GetEndWidth() != 0.0) {
        const int n = GetWidthOutline(pts);
        if (n > 0) AddMapped(sink, pts, n, IsSolid() ? kPartSolidBand : kPartClosed, chain);
        return;
    }
    double trimStart = 0.0, trimEnd = 0.0, length = 0.0;
    if (DrDbDimStyle* a = GetArrow(0)) a->GetArrowExtent(0, trimStart, length);
    if (DrDbDimStyle* a = GetArrow(1)) a->GetArrowExtent(1, trimEnd, length);
    const double angle = GetAngle();
    const CGePoint dir{std::cos(angle), std::sin(angle)};
    // The shaft is shortened by what each arrow takes up. With trims 2 and 3, (0,0)-(10,0) is
    // drawn from (2,0) to (7,0). An end without an arrow keeps trim 0.
    pts[0] = Add(Start(), Mul(dir, trimStart));
    pts[1] = Add(End(), Mul(dir, -trimEnd));
    AddMapped(sink, pts, 2, kPartOpen, chain);
    int count = 0;
    bool filled = false;
    // The arrowheads sit at the true ends, not the trimmed ones. Each gets the direction from its
    // tip into the line, which is why the end arrow below is given the angle plus pi.
    if (GetArrow(0) && GetArrow(0)->GetArrowShape(0, Start(), angle, pts, count, filled))
        AddMapped(sink, pts, count, filled ? kPartFilledGroup : kPartOpen, chain);
    if (GetArrow(1) && GetArrow(1)->GetArrowShape(1, End(), angle + kGePi, pts, count, filled))
        AddMapped(sink, pts, count, filled ? kPartFilledGroup : kPartOpen, chain);
}

// ---- Entity operations ----

const char16_t* DrDbLine::GetTypeName() const { return u"Line"; }

// Writes the layout that ReadFromStream reads for kVersionCurrentRecord and later: the base part,
// four coordinates, a flag byte, then the pairs the flags announce. The order must stay the same
// in both methods.
bool DrDbLine::WriteToStream(CWvStream& stream) {
    if (!WriteBase(stream)) return false;
    stream.WriteDouble(x1);
    stream.WriteDouble(y1);
    stream.WriteDouble(x2);
    stream.WriteDouble(y2);
    uint8_t flags = 0;
    const LineExtras& x = Extras();
    // A pair is stored whole as soon as one of its values is set, and left out otherwise. A line
    // with an end width and a start arrow gets flags 0x02 | 0x04 = 0x06, followed by two widths
    // and two ids, one of them 0.
    if (x.startZ != 0.0 || x.endZ != 0.0) flags |= kRecElevations;
    if (x.startWidth != 0.0 || x.endWidth != 0.0) flags |= kRecWidths;
    if (x.startArrow || x.endArrow) flags |= kRecArrows;
    stream.WriteByte(flags);
    if (flags & kRecElevations) {
        stream.WriteDouble(x.startZ);
        stream.WriteDouble(x.endZ);
    }
    if (flags & kRecWidths) {
        stream.WriteDouble(x.startWidth);
        stream.WriteDouble(x.endWidth);
    }
    if (flags & kRecArrows) {
        stream.WriteInt64(int64_t(IdOf(x.startArrow)));
        stream.WriteInt64(int64_t(IdOf(x.endArrow)));
    }
    return !stream.HasError();
}

DrDbDimStyle* DrDbLine::FindDimStyle(uint64_t id) const { return FindDimStyleById(GetDrawing(), id); }

bool DrDbLine::ReadFromStream(CWvStream& stream) {
    NoteChange();
    // Extras from before are dropped first, because the end of the read stores new ones only when
    // the record has some.
    SetClassRare(nullptr);
    if (!ReadBase(stream)) return false;
    LineExtras x;
    const int32_t version = stream.m_fileVersion;
    // Arrows are stored as record ids. They are collected here and turned into styles after the
    // whole record has been read.
    uint64_t arrowIds[2] = {0, 0};
    if (version >= kVersionCurrentRecord) {
        x1 = stream.ReadDouble();
        y1 = stream.ReadDouble();
        x2 = stream.ReadDouble();
        y2 = stream.ReadDouble();
        const uint8_t flags = stream.ReadByte();
        if (flags & kRecElevations) {
            x.startZ = stream.ReadDouble();
            x.endZ = stream.ReadDouble();
        }
        if (flags & kRecWidths) {
            x.startWidth = stream.ReadDouble();
            x.endWidth = stream.ReadDouble();
        }
        if (flags & kRecArrows) {
            arrowIds[0] = uint64_t(stream.ReadInt64());
            arrowIds[1] = uint64_t(stream.ReadInt64());
        }
    } else {
        x1 = stream.ReadDouble();
        y1 = stream.ReadDouble();
        // Records before kVersionEntElevation have a third value after each point: the one of the
        // start is read and dropped, the one of the end becomes the entity's elevation.
        if (version < kVersionEntElevation) stream.ReadDouble();
        x2 = stream.ReadDouble();
        y2 = stream.ReadDouble();
        if (version < kVersionEntElevation) SetElevation(stream.ReadDouble());
        if (version >= kVersionEndZ) {
            x.startZ = stream.ReadDouble();
            x.endZ = stream.ReadDouble();
        }
        // The spare byte exists in exactly one version, the spare short from its version onwards.
        // Their values are not used, but skipping the reads would shift everything that follows.
        if (version == kVersionSpareByte) stream.ReadByte();
        if (version >= kVersionSpareShort) stream.ReadInt16();
        if (version >= kVersionArrowIds) {
            arrowIds[0] = uint64_t(stream.ReadInt64());
            arrowIds[1] = uint64_t(stream.ReadInt64());
        }
        // In this layout the heights are held by the two end elevations, so the entity's own
        // elevation is set to 0, whatever ReadBase left there.
        if (version >= kVersionEntElevation) SetElevation(0.0);
    }
    // Checked before the ids are used, so that ids from a broken read are not looked up. On false
    // the coordinates have already been overwritten.
    if (stream.HasError()) return false;
    for (int end = 0; end < 2; ++end) {
        if (arrowIds[end] == 0) continue;
        // The dimension styles must be in the drawing before its lines are read: an id that finds
        // none fails the read and marks the stream as failed.
        DrDbDimStyle* style = FindDimStyle(arrowIds[end]);
        if (!style) {
            stream.SetError();
            return false;
        }
        (end == 0 ? x.startArrow : x.endArrow) = style;
    }
    // Extras are made only when a value differs from the default, which keeps a plain line within
    // its pool slot and without a second allocation.
    if (x.startZ != 0.0 || x.endZ != 0.0 || x.startWidth != 0.0 || x.endWidth != 0.0 || x.startArrow || x.endArrow)
        EditExtras() = x;
    return !stream.HasError();
}

DrDbEntity* DrDbLine::CloneInto(const DrCreateContext& at) {
    auto* line = static_cast<DrDbLine*>(AddEntityToBlock(at.block, new DrDbLine(at.block, 0)));
    if (!line) return nullptr;
    // Copies just the geometric base, the two end points; the rest of the new entity keeps what
    // its creation gave it.
    static_cast<CGeLine&>(*line) = *this;
    // The copy gets its own extras, but the arrow pointers in them still name the source's styles.
    // ResolveRefs replaces them when the copy lives in another drawing.
    if (const LineExtras* x = ExtrasIfAny()) line->EditExtras() = *x;
    return line;
}

void DrDbLine::ResolveRefs(const DrDbEntity* source, DrDrawing* target) {
    (void)source;
    // A copy in another drawing takes that drawing's styles of the same
    // names, or none, so it never keeps a record of the source drawing.
    DrDbSymbolTable* table = target ? target->GetTable(kTableDimStyle) : nullptr;
    LineExtras* extras = ExtrasIfAny();
    if (!extras) return;
    for (DrDbDimStyle** field : {&extras->startArrow, &extras->endArrow}) {
        // A style that already belongs to the target is kept, so a copy within one drawing keeps
        // its arrows unchanged.
        if (!*field || (*field)->GetDrawing() == target) continue;
        DrDbTableRecord* found = table ? table->FindByName((*field)->GetName()) : nullptr;
        *field = static_cast<DrDbDimStyle*>(found);
    }
}

CGeRect DrDbLine::GetExtents() const {
    CGeRect r;
    r.SetFromCorners(x1, y1, x2, y2);
    // Widths live in the extras, so without extras the box of the two ends is final. With them the
    // outline corners widen it: (0,0)-(10,0) with both widths 2 reaches from y = -1 to y = 1.
    // Arrowheads are not counted.
    if (!ExtrasIfAny()) return r;
    CGePoint pts[4];
    const int n = GetWidthOutline(pts);
    for (int i = 0; i < n; ++i) {
        r.xmin = std::min(r.xmin, pts[i].x);
        r.ymin = std::min(r.ymin, pts[i].y);
        r.xmax = std::max(r.xmax, pts[i].x);
        r.ymax = std::max(r.ymax, pts[i].y);
    }
    return r;
}

// HasNoSize of the extents, worked out once.
bool DrDbLine::GetExtentsNoSize(CGeRect& x) const {
    // The qualified name calls this class's version directly, without virtual dispatch. A
    // horizontal or vertical line still has a size; both dimensions have to be 0.
    x = DrDbLine::GetExtents();
    return x.GetWidth() == 0.0 && x.GetHeight() == 0.0;
}

// The requested box is ignored: a line is not resized through its extents.
double DrDbLine::SetExtents(const CGeRect&) { return GetSize(); }

// The line caches no derived shape, so there is nothing to rebuild and clearing the mark is
// enough. Tessellate works from the current fields each time.
double DrDbLine::Regen() {
    NoteChange();
    ClearRegenMark();
    return GetSize();
}

bool DrDbLine::HitRect(const CGeRect& rect, bool crossing, bool insideFill) {
    const CGeRect& ext = GetExtents();
    // A line wholly inside the rectangle is hit in both modes. The later tests are for crossing
    // selection, apart from the one for a filled interior.
    if (RectContains(rect, ext)) return true;
    // Comparing boxes is cheap and spares most misses the exact segment tests.
    const bool overlap = crossing && ext.Overlaps(rect);
    if (overlap && rect.IntersectsSegment(*this)) return true;
    if (GetStartWidth() == 0.0 && GetEndWidth() == 0.0) return false;
    CGePoint pts[4];
    const int n = GetWidthOutline(pts);
    // Tests the centre of the rectangle against the solid band, so a small pick box inside a wide
    // line hits it although it touches no edge. This does not need crossing.
    if (insideFill && IsSolid() && n >= 3 && InsideOutline(rect.GetCenter(), pts, n)) return true;
    if (overlap) {
        for (int i = 0; i < n; ++i) {
            const CGePoint& a = pts[i];
            // The modulo closes the outline: the last point is joined back to the first.
            const CGePoint& b = pts[(i + 1) % n];
            if (n < 3 && i + 1 == n) break;
            if (rect.IntersectsSegment(CGeLine{a.x, a.y, b.x, b.y})) return true;
        }
    }
    return false;
}

bool DrDbLine::GetSnap(DrSnapRequest& q) {
    struct Candidate { int32_t kind; CGePoint point; double distance; };
    Candidate c[4];
    int n = 0;
    int nearest = -1;
    const CGePoint s = Start(), e = End(), cur = q.cursor;
    const CGePoint d = Sub(e, s);
    const double l2 = Dot(d, d);
    if (q.modes & kSnapNearest) {
        const double t = l2 > 0 ? Dot(Sub(cur, s), d) / l2 : 0.0;
        const CGePoint p = t <= 0 ? s : (t >= 1 ? e : Add(s, Mul(d, t)));
        // The slot is remembered because this candidate may have to give way to the others below.
        nearest = n;
        c[n++] = {kSnapNearest, p, PointDistance(cur, p)};
    }
    if (q.modes & kSnapEnd) {
        // At equal distances the end point is chosen.
        const CGePoint p = PointDistance(s, cur) < PointDistance(e, cur) ? s : e;
        c[n++] = {kSnapEnd, p, PointDistance(cur, p)};
    }
    if (q.modes & kSnapMiddle) {
        const CGePoint p{(s.x + e.x) / 2, (s.y + e.y) / 2};
        c[n++] = {kSnapMiddle, p, PointDistance(cur, p)};
    }
    if (q.modes & kSnapPerpendicular) {
        if (q.hasBase) {
            if (l2 > 0) {
                const double len = std::sqrt(l2);
                const CGePoint u{d.x / len, d.y / len};
                const CGePoint r = Sub(q.base, s);
                // u has length 1, so this cross product is the distance of the base point from the
                // line. A base lying on the line gives no usable direction and adds no candidate.
                if (std::fabs(r.x * u.y - r.y * u.x) > kPerpendicularTolerance) {
                    // The foot is taken on the line extended both ways, so it may lie beyond the
                    // ends. For (0,0)-(10,0) and base (4,3) it is (4,0).
                    const CGePoint p = Add(s, Mul(u, Dot(r, u)));
                    c[n++] = {kSnapPerpendicular, p, PointDistance(cur, p)};
                }
            }
        } else {
            // Without a base point there is no foot to compute yet, so the request just notes the
            // mode, this line and the cursor. No candidate is added: the method returns false
            // unless another mode found one, whose mode and point then replace these.
            q.resultMode = kSnapPerpendicular;
            q.resultEntity = this;
            q.resultPoint = cur;
        }
    }
    // The nearest point is at least as close as an end or the middle, so it would hide them. It is
    // pushed away when another candidate is within the aperture: on (0,0)-(10,0) with the cursor
    // at (9.7,0.4) and aperture 1, the end at 0.5 wins over the nearest point at 0.4.
    if (nearest >= 0)
        for (int i = 0; i < n; ++i)
            if (i != nearest && c[i].distance < q.aperture) c[nearest].distance = kPushedAway;
    if (n == 0) return false;
    int best = 0;
    for (int i = 1; i < n; ++i)
        if (c[i].distance < c[best].distance) best = i;
    // The winner's distance is handed back without being held against the aperture, so true means
    // a candidate was found, not that it is close.
    q.resultMode = c[best].kind;
    q.resultPoint = c[best].point;
    q.resultDistance = c[best].distance;
    return true;
}

// Snapshot of the four plan coordinates, in the order SetGeometry reads them back; the buffer must
// hold four doubles. Elevations, widths and arrows are not part of it.
void DrDbLine::GetGeometry(uint8_t* buffer) const {
    uint8_t* p = buffer;
    for (double v : {x1, y1, x2, y2}) SnapPutDouble(p, v);
}

// The values are stored directly, without property reports and without marking the line for
// regeneration.
void DrDbLine::SetGeometry(const uint8_t* buffer) {
    NoteChange();
    const uint8_t* p = buffer;
    x1 = SnapGetDouble(p);
    y1 = SnapGetDouble(p);
    x2 = SnapGetDouble(p);
    y2 = SnapGetDouble(p);
}

// Grip 0 is the start, 1 the end and 2 the middle. MoveGrip uses the same numbers.
bool DrDbLine::GetGripPoint(int index, DrGrip& grip) {
    if (index < 0 || index > 2) return false;
    grip.point = index == 0 ? Start() : index == 1 ? End() : CGePoint{(x1 + x2) / 2, (y1 + y2) / 2};
    grip.refPoint = grip.point;
    grip.kind = kGripSquare;
    return true;
}

bool DrDbLine::MoveGrip(int index, const CGePoint& point, uint32_t keys) {
    NoteChange();
    if (index < 0 || index > 2) return false;
    // Ctrl without Shift restricts the move: an end slides along the line's own direction, the
    // middle at right angles to it.
    const bool constrained = (keys & kGripKeyCtrl) && !(keys & kGripKeyShift);
    const CGePoint s = Start();
    const CGePoint d = Sub(End(), s);
    const double l2 = Dot(d, d);
    if (index < 2) {
        // The comma expressions drop the result of the setter, since a handled grip returns true
        // even when the point did not change.
        if (!constrained) return index == 0 ? (SetStart(point), true) : (SetEnd(point), true);
        // The foot of the point on the line, as a fraction measured from the start for both grips,
        // and not clamped. Dragging the end of (0,0)-(10,0) to (12,5) gives t = 120/100 = 1.2 and
        // the end (12,0).
        const double t = l2 > 0 ? Dot(Sub(point, s), d) / l2 : 0.0;
        // At t = 0 the foot is the start itself: for the start grip nothing would move, and for
        // the end grip the line would collapse to a point. A line of zero length ends here too.
        if (t == 0.0) return true;
        const CGePoint p = Add(s, Mul(d, t));
        index == 0 ? SetStart(p) : SetEnd(p);
        return true;
    }
    const CGePoint mid{(x1 + x2) / 2, (y1 + y2) / 2};
    if (!constrained) {
        // An unrestricted middle grip carries the whole line along, so its length and angle are
        // kept.
        Move(point.x - mid.x, point.y - mid.y);
        return true;
    }
    const CGePoint h = Sub(End(), mid);
    // Half the line turned by a quarter circle. Through the middle it spans the perpendicular from
    // mid + r to mid - r, onto which the point is projected.
    const CGePoint r{-h.y, h.x};
    const CGePoint a = Add(mid, r);
    const CGePoint ab = Sub(Sub(mid, r), a);
    const double ab2 = Dot(ab, ab);
    // For (0,0)-(10,0) and the point (8,2), a is (5,5) and ab is (0,-10), so t is 30/100 = 0.3.
    // The foot is (5,2) and the line moves by (0,2).
    const double t = ab2 > 0 ? Dot(Sub(point, a), ab) / ab2 : 0.0;
    if (t == 0.0) return true;
    const CGePoint p = Add(a, Mul(ab, t));
    Move(p.x - mid.x, p.y - mid.y);
    return true;
}

void DrDbLine::Move(double dx, double dy) {
    NoteChange();
    // Left before the recording starts, so a move by nothing records no change.
    if (dx == 0.0 && dy == 0.0) return;
    // Has to be created before the first coordinate is altered and stay in scope until the last
    // one is. The assignments between may then go to the fields directly.
    DrRecordedChange change(*this);
    x1 += dx;
    y1 += dy;
    x2 += dx;
    y2 += dy;
}

void DrDbLine::Scale(const CGePoint* base, double sx, double sy) {
    NoteChange();
    if (sx == 1.0 && sy == 1.0) return;
    // Without a base point the scaling is about the origin.
    const CGePoint b = base ? *base : CGePoint{};
    DrRecordedChange change(*this);
    // Each coordinate is scaled by its offset from the base: with base 1 and factor 2, x = 4
    // becomes 1 + 3 * 2 = 7. Widths and elevations are not scaled.
    x1 = b.x + (x1 - b.x) * sx;
    y1 = b.y + (y1 - b.y) * sy;
    x2 = b.x + (x2 - b.x) * sx;
    y2 = b.y + (y2 - b.y) * sy;
}

double DrDbLine::Rotate(const CGePoint* base, double angle) {
    NoteChange();
    if (angle == 0.0) return angle;
    const CGePoint b = base ? *base : CGePoint{};
    DrRecordedChange change(*this);
    // The points are turned as copies and then written back, since RotatePoint needs x and y of a
    // point together.
    CGePoint s = Start(), e = End();
    RotatePoint(s, b, angle);
    RotatePoint(e, b, angle);
    x1 = s.x;
    y1 = s.y;
    x2 = e.x;
    y2 = e.y;
    return angle;
}

void DrDbLine::Mirror(const CGeLine& axis) {
    NoteChange();
    // Unlike the other transforms there is no early return, so mirroring a line onto itself still
    // opens a recorded change.
    DrRecordedChange change(*this);
    CGePoint s = Start(), e = End();
    MirrorPoint(s, axis);
    MirrorPoint(e, axis);
    x1 = s.x;
    y1 = s.y;
    x2 = e.x;
    y2 = e.y;
}

bool DrDbLine::GetSegment(CGeLine& out) const {
    out = *this;
    return true;
}

// Goes through the end setters, so the coordinates are reported as properties, unlike in
// SetGeometry. The result is true even when the segment was the same.
bool DrDbLine::SetSegment(const CGeLine& line) {
    NoteChange();
    SetStart(line.Start());
    SetEnd(line.End());
    return true;
}

// ---- Property rows ----

namespace {

struct LineRow { int id; const char16_t* key; int kind; };
// The position in this table is the row number GetPropRow is asked for. The array has a fixed
// size, so a row added or removed here needs kPropRowCount changed too: a missing entry would be
// filled with zeros and a null key.
constexpr LineRow kLineRows[DrDbLine::kPropRowCount] = {
    {0, u"PROP_LINE", DrPropRowDef::kHeading},
    {kPropLineStartX, u"PROP_XSTA", DrPropRowDef::kEdit},
    {kPropLineStartY, u"PROP_YSTA", DrPropRowDef::kEdit},
    {kPropLineStartZ, u"PROP_ZSTA", DrPropRowDef::kEdit},
    {kPropLineEndX, u"PROP_XEND", DrPropRowDef::kEdit},
    {kPropLineEndY, u"PROP_YEND", DrPropRowDef::kEdit},
    {kPropLineEndZ, u"PROP_ZEND", DrPropRowDef::kEdit},
    {kPropLineDeltaX, u"PROP_DX", DrPropRowDef::kEdit},
    {kPropLineDeltaY, u"PROP_DY", DrPropRowDef::kEdit},
    {kPropLineDeltaZ, u"PROP_DZ", DrPropRowDef::kEdit},
    {kPropLineLength, u"PROP_LENGTH", DrPropRowDef::kEdit},
    {kPropLineAngle, u"PROP_ANGLE", DrPropRowDef::kEdit},
    {kPropLineStartWidth, u"PROP_LINE_W0", DrPropRowDef::kEdit},
    {kPropLineEndWidth, u"PROP_LINE_W1", DrPropRowDef::kEdit},
    {kPropLineSolid, u"PROP_SOLID", DrPropRowDef::kChoice},
    {kPropLineStartArrow, u"PROP_DSARROW0", DrPropRowDef::kList},
    {kPropLineEndArrow, u"PROP_DSARROW1", DrPropRowDef::kList},
};
constexpr uint32_t kRowDisabled = 0x4;

}  // namespace

bool DrDbLine::GetPropRow(int row, DrPropRowDef& def) {
    if (row < 0 || row >= kPropRowCount) return false;
    const LineRow& r = kLineRows[row];
    if (row == 0) {
        def.SetHeading(LangTable().GetText(r.key), 0);
        return true;
    }
    uint32_t flags = 0;
    // The solid choice stays visible but disabled while neither end has a width, because it has no
    // effect on a line drawn as a bare shaft.
    if (r.id == kPropLineSolid && GetStartWidth() == 0.0 && GetEndWidth() == 0.0) flags = kRowDisabled;
    def.Set(r.id, r.kind, r.key, flags);
    if (r.id == kPropLineSolid)
        def.SetChoiceTexts(LangTable().GetText(u"PROP_NO"), LangTable().GetText(u"PROP_YES"), u"");
    if (r.kind == DrPropRowDef::kList) {
        // Item 0 means no arrow and comes first; the others are the serials of the dimension
        // styles. GetPropText returns the same numbers and SetPropText accepts them.
        def.AddItem(0);
        DrDrawing* drawing = GetDrawing();
        DrDbSymbolTable* table = drawing ? drawing->GetTable(kTableDimStyle) : nullptr;
        // The list stops at kMaxItems, so styles beyond it are not offered, though they can still
        // be set by name or serial.
        for (DrDbTableRecord* rec = table ? table->GetFirstRecord() : nullptr;
             rec && def.itemCount < DrPropRowDef::kMaxItems; rec = DrDbSymbolTable::NextRecord(rec))
            def.AddItem(rec->GetSerial());
    }
    return true;
}

namespace {

// The line's numeric properties. The deltas are read as values and typed as
// texts (SetPropText moves the end); length and angle are set through the
// end point, which undo restores.
const DrPropEntry<DrDbLine> kLineProps[] = {
    {kPropLineStartX, DrPropForm::kLength, [](DrDbLine& l) { return l.x1; },
     PropSetTaken<DrDbLine, &DrDbLine::SetStartX>},
    {kPropLineStartY, DrPropForm::kLength, [](DrDbLine& l) { return l.y1; },
     PropSetTaken<DrDbLine, &DrDbLine::SetStartY>},
    {kPropLineStartZ, DrPropForm::kLength, [](DrDbLine& l) { return l.GetStartZ(); },
     PropSetTaken<DrDbLine, &DrDbLine::SetStartZ>},
    {kPropLineEndX, DrPropForm::kLength, [](DrDbLine& l) { return l.x2; }, PropSetTaken<DrDbLine, &DrDbLine::SetEndX>},
    {kPropLineEndY, DrPropForm::kLength, [](DrDbLine& l) { return l.y2; }, PropSetTaken<DrDbLine, &DrDbLine::SetEndY>},
    {kPropLineEndZ, DrPropForm::kLength, [](DrDbLine& l) { return l.GetEndZ(); },
     PropSetTaken<DrDbLine, &DrDbLine::SetEndZ>},
    {kPropLineDeltaX, DrPropForm::kLength, [](DrDbLine& l) { return l.x2 - l.x1; }, nullptr},
    {kPropLineDeltaY, DrPropForm::kLength, [](DrDbLine& l) { return l.y2 - l.y1; }, nullptr},
    {kPropLineDeltaZ, DrPropForm::kLength, [](DrDbLine& l) { return l.GetEndZ() - l.GetStartZ(); }, nullptr},
    {kPropLineAngle, DrPropForm::kAngle, [](DrDbLine& l) { return l.GetAngle(); },
     PropSetTaken<DrDbLine, &DrDbLine::SetAngle>, kPropRowNoUndo},
    {kPropLineLength, DrPropForm::kLength, [](DrDbLine& l) { return l.GetLength(); },
     PropSetTaken<DrDbLine, &DrDbLine::SetLength>, kPropRowNoUndo},
    {kPropLineStartWidth, DrPropForm::kLength, [](DrDbLine& l) { return l.GetStartWidth(); },
     PropSetTaken<DrDbLine, &DrDbLine::SetStartWidth>},
    {kPropLineEndWidth, DrPropForm::kLength, [](DrDbLine& l) { return l.GetEndWidth(); },
     PropSetTaken<DrDbLine, &DrDbLine::SetEndWidth>},
    {kPropLineSolid, DrPropForm::kFlag, [](DrDbLine& l) { return l.IsSolid() ? 1.0 : 0.0; },
     PropSetFlagTaken<DrDbLine, &DrDbLine::SetSolid>},
};

// Arrows refer to records rather than numbers, so they have no entry in kLineProps. The methods
// around the table have to sort them out before turning to it.
bool IsArrowId(int id) { return id == kPropLineStartArrow || id == kPropLineEndArrow; }

}  // namespace

bool DrDbLine::GetPropText(int id, char16_t* out, size_t capacity) {
    if (!out || capacity == 0) return false;
    if (IsArrowId(id)) {
        // The arrow's dimension style by its serial, 0 for none.
        const DrDbDimStyle* style = GetArrow(id == kPropLineStartArrow ? 0 : 1);
        PropIntText(style ? style->GetSerial() : 0, out, capacity);
        return true;
    }
    return PropTableText(*this, kLineProps, id, SettingsOf(*this), out, capacity);
}

bool DrDbLine::SetPropText(int id, const char16_t* text) {
    // A null text is treated as an empty one.
    if (!text) text = u"";
    const double v = PropParseNumber(text);
    switch (id) {
    // A delta is turned into an end coordinate with the start kept: with x1 = 3, typing 5 sets x2
    // to 8. The result is true even if nothing changed.
    case kPropLineDeltaX: SetEndX(x1 + v); return true;
    case kPropLineDeltaY: SetEndY(y1 + v); return true;
    case kPropLineDeltaZ: SetEndZ(GetStartZ() + v); return true;
    case kPropLineStartArrow:
    case kPropLineEndArrow: {
        const int end = id == kPropLineStartArrow ? 0 : 1;
        const int64_t key = PropParseInt64(text);
        // Serial 0 removes the arrow. A serial without a style leaves the arrow as it was, and the
        // property still counts as handled.
        if (key != 0)
            SetArrowByKey(end, key);
        else
            SetArrow(end, nullptr);
        return true;
    }
    // A negative result from the table means the text was not taken for this id.
    default: return PropTableParse(*this, kLineProps, id, SettingsOf(*this), text) >= 0;
    }
}

bool DrDbLine::GetPropValue(int id, DrPropValue& slots) {
    if (IsArrowId(id)) {
        DrDbDimStyle* style = GetArrow(id == kPropLineStartArrow ? 0 : 1);
        // Without an arrow the handle is null and no string is set; the result is still true.
        slots.handleValue = style;
        if (style) slots.SetString(style->GetName());
        return true;
    }
    return EntTableGetValue(*this, kLineProps, id, slots);
}

int DrDbLine::SetPropValue(int id, const DrPropValue& slots) {
    if (!IsArrowId(id)) return EntTableSetValue(*this, kLineProps, id, slots);
    // An arrow is a dimension style, given as a record or by name.
    const int end = id == kPropLineStartArrow ? 0 : 1;
    if (slots.kind == kPropHandle) {
        auto* object = static_cast<CWvObject*>(slots.handleValue);
        // The handle carries no type of its own, so the object is checked to be a table record and
        // then to be a dimension style before each cast, as the casts themselves check nothing.
        if (!DrDbTableRecord::IsTableRecord(object)) return 0;
        auto* record = static_cast<DrDbTableRecord*>(object);
        if (record->GetTableType() != kTableDimStyle) return 0;
        SetArrow(end, static_cast<DrDbDimStyle*>(record));
        return 1;
    }
    // By name the result is 1 when the style exists, even if the arrow already used it.
    if (slots.kind == kPropString) return SetArrowByName(end, slots.Text()) ? 1 : 0;
    return 0;
}

void DrDbLine::Tessellate(CDispBuffer& buffer) {
    DrawParts(buffer, buffer.m_chain);
    // Taken after drawing, so the parts the line has just written count as outline parts.
    buffer.m_outlineParts = buffer.m_partCount;
}

bool DrDbLine::RestoreUndoProp(int32_t propId, const DrUndoValue& v, int32_t) {
    if (IsArrowId(propId)) {
        // Id 0 stands for no arrow; an id the drawing no longer has changes nothing.
        DrDbDimStyle* style = v.i ? FindDimStyleById(GetDrawing(), uint64_t(v.i)) : nullptr;
        if (v.i && !style) return false;
        // Goes through SetArrow, so the restored arrow is reported like any other change; false
        // when the arrow already has that style.
        return SetArrow(propId == kPropLineStartArrow ? 0 : 1, style);
    }
    return PropTableRestore(*this, kLineProps, propId, v);
}
