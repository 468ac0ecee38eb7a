/*
 * Finds entities of a block by comparing one property with a given value, and marks the matches
 * with the highlight flag. For each candidate, QuickSelect has Matches fetch the property as a
 * Value, first from the properties common to all entities and then from a table keyed by entity
 * type. The Value also says how the user's input is to be read, and the input then goes to the
 * integer or floating-point comparison. ApplyQuickSelection is a separate second step that turns
 * the highlight flags into selection changes, so it must run after QuickSelect while those flags
 * still stand.
 */
#include "entities/ops/QuickSelect.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "base/TextHelpers.h"
#include "database/props/Color.h"
#include "database/entity/DrDbBlock.h"
#include "database/entity/DrDbEntity.h"
#include "database/tables/DrDbTableRecord.h"
#include "database/props/DrPropValue.h"
#include "database/entity/DrSelSet.h"
#include "database/tables/DrTableType.h"
#include "entities/basic/DrDbLine.h"
#include "entities/basic/DrDbPolyline.h"
#include "entities/curves/DrDbArc.h"
#include "entities/curves/DrDbCircle.h"
#include "entities/curves/DrDbEllipse.h"
#include "entities/curves/DrDbXline.h"
#include "entities/shapes/DrDbRect.h"
#include "geometry/GeAngle.h"
#include "database/entity/DrEntPropIds.h"
#include "support/CNumbers.h"

namespace {


// What the entity answers for a property, and how the given value is read.
enum class Given { Decimal, Integer, Number, Angle };
// Carries a property from the class routines to Matches. A default Value has known false, meaning
// the entity does not offer the property; isInt decides whether i or d holds the result, and given
// picks the way the user's input is parsed.
struct Value {
    bool known = false;
    bool isInt = false;   // compare as integers
    int64_t i = 0;
    double d = 0.0;
    Given given = Given::Decimal;
};

Value Dbl(double d, Given g = Given::Decimal) {
    Value v;
    v.known = true;
    v.d = d;
    v.given = g;
    return v;
}
Value Int(int64_t i, Given g) {
    Value v;
    v.known = true;
    v.isInt = true;
    v.i = i;
    v.given = g;
    return v;
}

// Characters outside ASCII become '?', which ends a number for the parsers that follow: "45" with
// a degree sign turns into "45?" and reads as 45. A null text gives an empty string.
std::string Narrow(const char16_t* text) {
    std::string s;
    for (const char16_t* p = text; p && *p; ++p) s.push_back(*p < 128 ? char(*p) : '?');
    return s;
}

// The leading decimal number of a text; 0 without one.
double TextToDouble(const char16_t* text) {
    std::string s = Narrow(text);
    return CStrToD(s.c_str(), nullptr);
}
// Reads leading decimal digits only, so "12.7" gives 12 and a text without a leading number gives
// 0. Values beyond the 64-bit range are clamped to its limits by strtoll.
int64_t TextToInt(const char16_t* text) {
    std::string s = Narrow(text);
    return std::strtoll(s.c_str(), nullptr, 10);
}

// Layers and line types are compared by record id; an entity without a record answers 0.
uint64_t RecordId(const DrDbTableRecord* record) { return record ? record->m_id : 0; }

// Colours as RGB: the special colours count as the default colour.
int64_t ResolvedColor(int32_t c) {
    if (c == kColorByBlock || c == kColorForeground || c == kColorByLayer || c == kColorByColor ||
        c == kColorBackground)
        return kDefaultColorRGB;
    // Index colours are looked up in the palette so that they compare equal to a direct colour
    // with the same RGB value. The special colours have to be sorted out before this test.
    if (IsIndexColor(c)) return GetPaletteEntry(ColorToIndex(c));
    // Keeps the low 24 bits only, so anything stored in the top byte does not affect the
    // comparison.
    return c & 0xFFFFFF;
}

// Tried first for every entity. The unknown Value for other ids is what lets EntityValue go on to
// the class's own routine.
Value CommonValue(DrDbEntity& e, int32_t id) {
    switch (id) {
    case kEntPropId: return Int(int64_t(e.GetId()), Given::Integer);
    case kEntPropKey: return Int(e.GetKey(), Given::Integer);
    case kEntPropColor: return Int(ResolvedColor(e.GetColor()), Given::Number);
    case kEntPropFillColor: return Int(ResolvedColor(e.GetFillColor()), Given::Number);
    case kEntPropLayer: return Int(int64_t(RecordId(e.GetLayer())), Given::Number);
    case kEntPropLinetype: return Int(int64_t(RecordId(e.GetLinetype())), Given::Number);
    case kEntPropLtScale: return Dbl(e.GetLinetypeScale());
    case kEntPropWidth: return Int(e.GetWidth(), Given::Number);
    default: return {};
    }
}

Value LineValue(const DrDbLine& l, int32_t id) {
    switch (id) {
    case kPropLineStartX: return Dbl(l.x1);
    case kPropLineStartY: return Dbl(l.y1);
    case kPropLineEndX: return Dbl(l.x2);
    case kPropLineEndY: return Dbl(l.y2);
    case kPropLineDeltaX: return Dbl(l.x2 - l.x1);
    case kPropLineDeltaY: return Dbl(l.y2 - l.y1);
    case kPropLineLength: return Dbl(l.GetLength());
    default: return {};
    }
}

Value PolylineValue(const DrDbPolyline& p, int32_t id) {
    switch (id) {
    case 5301: return Int(p.GetFitKind(), Given::Number);
    case 5302: return Int(p.IsClosed() ? 1 : 0, Given::Number);
    case 5303: return Int(p.GetVertexCount(), Given::Integer);
    case 5305: return Dbl(p.GetConstantWidth());
    case 5306: return Dbl(p.GetLength());
    case 5307: return Dbl(p.GetArea());
    case 5310: return Dbl(p.GetElevation());
    case 5315: return Int((p.GetPlineFlags() & 0x10) ? 1 : 0, Given::Number);
    default: return {};
    }
}

Value CircleValue(const DrDbCircle& c, int32_t id) {
    switch (id) {
    case DrDbCircle::kIdCx: return Dbl(c.cx);
    case DrDbCircle::kIdCy: return Dbl(c.cy);
    case DrDbCircle::kIdRadius: return Dbl(c.radius);
    case DrDbCircle::kIdDiameter: return Dbl(2.0 * c.radius);
    case DrDbCircle::kIdLength: return Dbl(kGeTwoPi * c.radius);
    case DrDbCircle::kIdArea: return Dbl(kGePi * c.radius * c.radius);
    default: return {};
    }
}

Value ArcValue(const DrDbArc& a, int32_t id) {
    switch (id) {
    case DrDbArc::kIdCx: return Dbl(a.cx);
    case DrDbArc::kIdCy: return Dbl(a.cy);
    case DrDbArc::kIdRadius: return Dbl(a.radius);
    case DrDbArc::kIdStart: return Dbl(a.start, Given::Angle);
    case DrDbArc::kIdIncluded: return Dbl(a.included, Given::Angle);
    case DrDbArc::kIdEndAngle: {
        // The end angle is folded by at most one turn. Start 5 with included 2 gives 7, reported
        // as about 0.717; start 1 with included -2 gives -1, reported as about 5.283. Exactly 0 or
        // a full turn stays as it is.
        double end = a.start + a.included;
        if (end < 0.0) end += kGeTwoPi;
        else if (end > kGeTwoPi) end -= kGeTwoPi;
        return Dbl(end, Given::Angle);
    }
    case DrDbArc::kIdSx: return Dbl(a.GetStartPoint().x);
    case DrDbArc::kIdSy: return Dbl(a.GetStartPoint().y);
    case DrDbArc::kIdEx: return Dbl(a.GetEndPoint().x);
    case DrDbArc::kIdEy: return Dbl(a.GetEndPoint().y);
    // The included angle can be negative, so its absolute value is taken to keep the length
    // positive.
    case DrDbArc::kIdLength: return Dbl(std::fabs(a.included) * a.radius);
    case DrDbArc::kIdChord: return Dbl(a.GetChordLength());
    case DrDbArc::kIdArea: return Dbl(a.GetSegmentArea());
    case DrDbArc::kIdSector: return Int(a.sector ? 1 : 0, Given::Number);
    default: return {};
    }
}

Value XlineValue(const DrDbXline& x, int32_t id) {
    switch (id) {
    case DrDbXline::kIdBx: return Dbl(x.x);
    case DrDbXline::kIdBy: return Dbl(x.y);
    // The direction is reported as the X and Y parts of a unit vector derived from the stored
    // angle.
    case DrDbXline::kIdDirX: return Dbl(std::cos(x.angle));
    case DrDbXline::kIdDirY: return Dbl(std::sin(x.angle));
    case DrDbXline::kIdRay: return Int(x.ray ? 1 : 0, Given::Number);
    default: return {};
    }
}

Value EllipseValue(const DrDbEllipse& e, int32_t id) {
    switch (id) {
    case DrDbEllipse::kIdR1: return Dbl(e.a);
    case DrDbEllipse::kIdR2: return Dbl(e.b);
    case DrDbEllipse::kIdEx: return Dbl(e.GetPointAt(e.start + e.included).x);
    case DrDbEllipse::kIdEy: return Dbl(e.GetPointAt(e.start + e.included).y);
    case DrDbEllipse::kIdLength: return Dbl(e.GetLength());
    case DrDbEllipse::kIdArea: return Dbl(e.GetArea());
    case DrDbEllipse::kIdSector: return Int(e.sector ? 1 : 0, Given::Number);
    default: return {};
    }
}

Value RectValue(const DrDbRect& r, int32_t id) {
    switch (id) {
    case DrDbRect::kIdCx: return Dbl(r.GetCenter().x);
    case DrDbRect::kIdCy: return Dbl(r.GetCenter().y);
    case DrDbRect::kIdWidth: return Dbl(r.GetWidth());
    case DrDbRect::kIdHeight: return Dbl(r.GetHeight());
    case DrDbRect::kIdRadius: return Dbl(r.GetCornerRadius());
    case DrDbRect::kIdChamfer: return Int(r.GetChamfer() ? 1 : 0, Given::Number);
    case DrDbRect::kIdPerimeter: return Dbl(r.GetPerimeter());
    case DrDbRect::kIdArea: {
        const double s = r.GetCornerRadius();
        double area = r.GetWidth() * r.GetHeight();
        // Takes off what the four corners lose. A chamfer cuts four triangles of s * s / 2,
        // together 2 * s * s; rounding leaves a quarter circle in each corner square, losing (4 -
        // pi) * s * s. A 10 by 6 rectangle with s = 1 has area 58 chamfered and about 59.14
        // rounded.
        if (s > 0.0) area -= r.GetChamfer() ? 2.0 * s * s : (4.0 - kGePi) * s * s;
        return Dbl(area);
    }
    default: return {};
    }
}

// Classes that answer through their property values: block references,
// texts and image references.
Value SlotValue(DrDbEntity& e, int32_t id, bool isInt, Given given) {
    // With isInt the result is an integer read as the caller's given says. Without it the double
    // slot is returned as Decimal and the given argument has no effect.
    DrPropValue value;
    if (!e.GetPropValue(id, value)) return {};
    if (isInt) {
        // The property may have been answered in any of several slots, so the first non-zero one
        // wins, in the order int, 64-bit int, bool, handle. If all are zero the value is a known
        // 0, not an unknown property.
        int64_t v = value.intValue;
        if (v == 0 && value.int64Value != 0) v = value.int64Value;
        if (v == 0 && value.boolValue) v = 1;
        if (v == 0 && value.handleValue) {
            auto* object = static_cast<CWvObject*>(value.handleValue);
            // A table record is reduced to its id, the same form CommonValue uses for layers and
            // line types, so that it can be compared with a number.
            if (DrDbTableRecord::IsTableRecord(object)) v = int64_t(object->m_id);
        }
        return Int(v, given);
    }
    return Dbl(value.doubleValue);
}

// The value of a class's own property, by the class's routine once the
// entity is of that class.
template <class T, Value (*of)(const T&, int32_t)>
Value Typed(DrDbEntity& e, int32_t id) {
    // The type number alone is not relied on for the cast: an entity of another class yields an
    // unknown Value and so never matches.
    const T* t = dynamic_cast<const T*>(&e);
    return t ? of(*t, id) : Value{};
}

// One table row. The value member is a plain function pointer, so a lambda used in a row must not
// capture anything.
struct KindValues {
    int16_t type;
    Value (*value)(DrDbEntity& e, int32_t id);
};

// The kinds whose own properties can be compared, one row each.
constexpr KindValues kKindValues[] = {
    {kEntLine, Typed<DrDbLine, LineValue>},
    {kEntPolyline, Typed<DrDbPolyline, PolylineValue>},
    {kEntCircle, Typed<DrDbCircle, CircleValue>},
    {kEntArc, Typed<DrDbArc, ArcValue>},
    {kEntXLine, Typed<DrDbXline, XlineValue>},
    {kEntEllipse, Typed<DrDbEllipse, EllipseValue>},
    {kEntRectangle, Typed<DrDbRect, RectValue>},
    {kEntBlockRef,
     [](DrDbEntity& e, int32_t id) {
         if (id == 5532 || id == 5533 || id == 5535 || id == 5536) return SlotValue(e, id, false, Given::Decimal);
         return Value{};
     }},
    {kEntText,
     [](DrDbEntity& e, int32_t id) {
         if (id == 5401 || id == 5405 || id == 5421 || id == 5422) return SlotValue(e, id, true, Given::Number);
         if (id == 5406 || id == 5407 || id == 5408 || id == 5417 || id == 5418)
             return SlotValue(e, id, false, Given::Decimal);
         return Value{};
     }},
    {kEntImageRef,
     [](DrDbEntity& e, int32_t id) { return id == 4002 ? SlotValue(e, id, true, Given::Number) : Value{}; }},
};

// Common properties take precedence over class ones if an id appears in both. The first row with
// the entity's type decides, so a second row for the same type would never be reached; a type
// without a row can be searched by common properties only.
Value EntityValue(DrDbEntity& e, int32_t id) {
    Value v = CommonValue(e, id);
    if (v.known) return v;
    for (const KindValues& row : kKindValues)
        if (row.type == e.GetType()) return row.value(e, id);
    return {};
}

bool Matches(DrDbEntity& e, int32_t id, int op, const char16_t* text, double number,
             const DrQuickAngleUnits& units) {
    const Value v = EntityValue(e, id);
    // An entity lacking the property fails under every operator, including not-equal: searching
    // for circles' radius not equal to 5 does not pick up lines.
    if (!v.known) return false;
    switch (v.given) {
    // Integer and Decimal properties prefer the text and use the number only when the text is
    // null. Number properties ignore the text, and Angle properties are read from the text alone.
    case Given::Integer: return CompareInt(op, v.i, text ? TextToInt(text) : int64_t(number));
    case Given::Number:
        if (v.isInt) return CompareInt(op, v.i, int64_t(number));
        return CompareDouble(op, v.d, number);
    case Given::Angle: return CompareDouble(op, v.d, QuickParseAngle(text, units));
    case Given::Decimal:
    default:
        if (v.isInt) return CompareInt(op, v.i, int64_t(text ? TextToDouble(text) : number));
        return CompareDouble(op, v.d, text ? TextToDouble(text) : number);
    }
}

}  // namespace

// Any operator outside the four handled here gives false. That includes kQuickAll, which
// QuickSelect deals with before a comparison is made.
bool CompareInt(int op, int64_t a, int64_t b) {
    switch (op) {
    case kQuickEqual: return a == b;
    case kQuickNotEqual: return a != b;
    case kQuickGreater: return b < a;
    case kQuickLess: return a < b;
    default: return false;
    }
}

// Kept apart from CompareInt because values from 2^63 upwards would turn negative as signed
// integers and sort below small ones.
bool CompareUnsigned(int op, uint64_t a, uint64_t b) {
    switch (op) {
    case kQuickEqual: return a == b;
    case kQuickNotEqual: return a != b;
    case kQuickGreater: return b < a;
    case kQuickLess: return a < b;
    default: return false;
    }
}

// Equality is exact, without a tolerance. Not-equal is written as the negation of equal, so a NaN
// on either side counts as not equal and fails the other three tests.
bool CompareDouble(int op, double a, double b) {
    switch (op) {
    case kQuickEqual: return a == b;
    case kQuickNotEqual: return !(a == b);
    case kQuickGreater: return b < a;
    case kQuickLess: return a < b;
    default: return false;
    }
}

// Returns radians. The parsed angle is measured from units.base, and clockwise reverses its sense:
// with a base of pi/2, an input of 30 degrees gives about 2.094, or about 1.047 when clockwise.
double QuickParseAngle(const char16_t* text, const DrQuickAngleUnits& units) {
    double angle = 0.0;
    switch (units.kind) {
    case 0:
    case 4: angle = TextToDouble(text) * kGePi / 180.0; break;
    case 1: {
        // Degrees, minutes and seconds split at the window's separators (or
        // '_'); missing parts count as 0.
        std::u16string parts[3];
        // Index of the part being filled. With matching separators or underscores, "12_30_15"
        // splits into 12, 30 and 15, which is 12 + 0.5 + 0.004167 = 12.504167 degrees before
        // conversion to radians.
        int k = 0;
        for (const char16_t* p = text; p && *p; ++p) {
            const bool sepD = *p == units.degreeSeparator || (*p == u'_' && k == 0);
            const bool sepM = *p == units.minuteSeparator || (*p == u'_' && k == 1);
            // A separator counts only while its own part is being read, so k moves from 0 to 1 to
            // 2 and no further. Later characters, such as a closing seconds sign, land in the
            // third part, where number parsing stops at them.
            if ((k == 0 && sepD) || (k == 1 && sepM)) {
                ++k;
                continue;
            }
            if (k < 3) parts[k].push_back(*p);
        }
        const double degrees = double(TextToInt(parts[0].c_str()));
        const double minutes = double(TextToInt(parts[1].c_str()));
        const double seconds = TextToDouble(parts[2].c_str());
        angle = (minutes / 60.0 + degrees + seconds / 3600.0) * kGePi / 180.0;
        break;
    }
    // In this unit 200 make a half turn, so an input of 100 becomes pi/2. The next case takes the
    // number as radians without scaling.
    case 2: angle = TextToDouble(text) * kGePi / 200.0; break;
    case 3: angle = TextToDouble(text); break;
    default: angle = 0.0; break;
    }
    return units.clockwise ? units.base - angle : units.base + angle;
}

// Returns the number of entities marked, 0 for a null block. An entityType of 0 admits every type,
// and kQuickAll skips the property test, so it also marks entities that do not have the property.
int QuickSelect(DrDbBlock* block, bool selectionOnly, int32_t entityType, int32_t propId, int op,
                const char16_t* valueText, double valueNumber, const DrQuickAngleUnits& units) {
    if (!block) return 0;
    int marked = 0;
    auto visit = [&](DrDbEntity* e) {
        // The flag is cleared before the filters return early, so a visited entity that is erased
        // or of the wrong type does not keep a mark from a previous search.
        e->SetFlag(kEntFlagHighlight, false);
        if (e->IsErased()) return;
        if (entityType != 0 && e->GetType() != entityType) return;
        if (op == kQuickAll || Matches(*e, propId, op, valueText, valueNumber, units)) {
            e->SetFlag(kEntFlagHighlight, true);
            ++marked;
        }
    };
    if (selectionOnly) {
        // Entries of the selection set can hold a null entity and are passed over, since visit
        // dereferences its argument at once.
        for (DrEntPtr* p = block->GetSelSet().GetFirst(); p; p = p->Next())
            if (p->entity) visit(p->entity);
    } else {
        for (DrDbEntity* e = block->GetFirstEntity(); e; e = e->Next()) visit(e);
    }
    return marked;
}

// Adds the highlighted entities to the selection when include is true and takes them out when it
// is false. Entities without the highlight keep their selected state, and the highlight flags
// themselves are left set.
void ApplyQuickSelection(DrDbBlock* block, bool include) {
    if (!block) return;
    for (DrDbEntity* e = block->GetFirstEntity(); e; e = e->Next())
        if (e->HasFlag(kEntFlagHighlight)) e->SetFlag(kEntFlagSelected, include);
}
