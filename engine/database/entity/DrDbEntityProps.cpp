// The common entity properties (ids below 5100): values through the value
// slots, texts and property rows.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <cwctype>

#include "base/CWvLangTable.h"
#include "base/ObjectId.h"
#include "database/props/Color.h"
#include "database/entity/DrDbBlock.h"
#include "database/entity/DrDbEntity.h"
#include "database/tables/DrDbSymbolTable.h"
#include "database/tables/DrDbTableRecord.h"
#include "database/drawing/DrDrawing.h"
#include "database/drawing/DrDrawingSettings.h"
#include "database/props/DrPropRowDef.h"
#include "database/props/DrPropValue.h"
#include "database/tables/DrTableType.h"
#include "database/props/DrUsedColors.h"
#include "database/props/UnitText.h"
#include "database/entity/DrEntPropIds.h"
#include "database/undo/DrEntReport.h"
#include "support/CNumbers.h"
#include "database/entity/DrEntityTraits.h"

namespace {

// Writes at most capacity - 1 characters and then the ending zero: with capacity 4, "ByLayer"
// becomes "ByL". A null text gives an empty string.
void Copy(char16_t* out, size_t capacity, const char16_t* text) {
    if (!out || capacity == 0) return;
    size_t i = 0;
    for (; text && text[i] && i + 1 < capacity; ++i) out[i] = text[i];
    out[i] = 0;
}

// Keeps the same bounds as Copy, widening each char by itself; here text must not be null. The
// callers pass literals or snprintf results.
void Ascii(char16_t* out, size_t capacity, const char* text) {
    if (!out || capacity == 0) return;
    size_t i = 0;
    for (; text[i] && i + 1 < capacity; ++i) out[i] = char16_t(text[i]);
    out[i] = 0;
}

// A null pointer counts as length 0. GetBasePropText uses the result as the place where the next
// piece of a text is appended.
size_t Length(const char16_t* t) {
    size_t n = 0;
    while (t && t[n]) ++n;
    return n;
}

// Parses a plain decimal number; false when anything else follows.
bool ParseNumber(const char16_t* text, double& value) {
    if (!text) return false;
    // Room for 63 characters and the zero; the check after the loop refuses longer text instead of
    // parsing a part of it.
    char buf[64];
    size_t i = 0;
    for (; text[i] && i + 1 < sizeof buf; ++i) {
        // Anything outside ASCII is refused before the narrowing cast could turn it into some
        // other character.
        if (text[i] > 0x7F) return false;
        // A comma counts as the decimal point, so "0,25" and "0.25" both give 0.25, and "1,000"
        // gives 1, not a thousand.
        buf[i] = char(text[i] == u',' ? u'.' : text[i]);
    }
    if (text[i]) return false;
    buf[i] = 0;
    char* end = nullptr;
    value = CStrToD(buf, &end);
    // Nothing was consumed. Without this test an empty text would pass as a number, since *end
    // would be the ending zero.
    if (end == buf) return false;
    while (*end == ' ') ++end;
    // Only spaces may follow the number: "12 " passes, "12 mm" does not. value has been written by
    // now even where the answer is false, so callers must look at the answer first.
    return *end == 0 && std::isfinite(value);
}

bool ParseInt(const char16_t* text, int64_t& value) {
    double d;
    // Up to 9e15, just under 2^53, a double holds every whole number exactly, so the cast below
    // loses nothing. "12" and "12,0" both give 12; "12.5" fails and leaves value untouched.
    if (!ParseNumber(text, d) || d != std::floor(d) || std::fabs(d) > 9e15) return false;
    value = int64_t(d);
    return true;
}

// Compares the first three characters only, ignoring case, so "byl" and "ByLayer (0.25)" both
// match ByLayer. That lets SetWidthFromText read back the words GetWidthText writes. A text
// shorter than three characters never matches, and word must have at least three.
bool StartsLike(const char16_t* text, const char16_t* word) {
    for (int i = 0; i < 3; ++i) {
        const char16_t a = text[i], b = word[i];
        if (!a) return false;
        if (std::towlower(wint_t(a)) != std::towlower(wint_t(b))) return false;
    }
    return true;
}

constexpr uint32_t kLayerLocked = 0x2;

}  // namespace

// ---- Widths ----

namespace {

// Reports a width change when the setter leaves.
struct WidthReport {
    // Held by reference, so that the destructor reads the width as the setter left it. A setter
    // must create the report before it writes m_width, or old would already hold the new value.
    DrDbEntity& e;
    int16_t old;
    explicit WidthReport(DrDbEntity& entity) : e(entity), old(entity.GetWidth()) {}
    ~WidthReport() {
        // An unchanged width reports nothing, so a setter may create the report before it knows
        // whether it will accept the value.
        if (e.GetWidth() == old) return;
        ReportCommonInt(e, kEntPropWidth, old, e.GetWidth());
    }
};

}  // namespace

// Takes the width in its stored form: a negative code from kWidthDefault up, or thousandths of a
// millimetre, so 250 means 0.25 mm. The upper bound of 32500 keeps the cast to int16_t within
// range.
bool DrDbEntity::SetWidth(int width) {
    NoteChange();
    if (width < kWidthDefault || width > 32500) return false;
    WidthReport report(*this);
    m_width = int16_t(width);
    return true;
}

bool DrDbEntity::SetWidthFromDouble(double mm) {
    NoteChange();
    WidthReport report(*this);
    // The codes arrive as doubles here, so each is matched within 0.01: -1.004 stores -1. They
    // have to be tried before the range check, which refuses negative numbers.
    for (int code = -3; code <= -1; ++code)
        if (std::fabs(mm - code) <= 0.01) {
            m_width = int16_t(code);
            return true;
        }
    // Written as a negated range so that NaN, which fails every comparison, is refused as well.
    if (!(mm >= 0.0 && mm <= 32.5)) return false;
    // Rounding keeps a product that lands just under a whole number from being cut to the one
    // below.
    m_width = int16_t(std::lround(mm * 1000.0));
    return true;
}

bool DrDbEntity::SetWidthFromText(const char16_t* text, double maxMm) {
    NoteChange();
    if (!text) return false;
    WidthReport report(*this);
    while (*text == u' ') ++text;
    // The comma expression assigns first and answers true after; the report's destructor runs
    // later still, so it sees the new width. The same holds for the returns below.
    if (StartsLike(text, u"ByLayer")) return (m_width = kWidthByLayer), true;
    if (StartsLike(text, u"ByBlock")) return (m_width = kWidthByBlock), true;
    if (StartsLike(text, u"Default")) return (m_width = kWidthDefault), true;
    double v;
    if (!ParseNumber(text, v)) return false;
    // Only -1 and -2 are taken as codes when typed as numbers, and without tolerance; any other
    // negative number, -3 included, fails the range check below.
    if (v == -1.0 || v == -2.0) return (m_width = int16_t(v)), true;
    // maxMm must not exceed 32.767, the most that int16_t can hold in thousandths.
    if (!(v >= 0.0 && v <= maxMm)) return false;
    m_width = int16_t(std::lround(v * 1000.0));
    return true;
}

int DrDbEntity::GetWidthText(char16_t* out, size_t capacity) const {
    const DrDrawingSettings& s = SettingsOf(*this);
    char16_t num[kUnitTextCapacity];
    char16_t buf[96];
    // Joins before, num and after in buf, cut at 95 characters. num is read when the lambda runs,
    // so DistanceToText has to fill it before each call.
    auto compose = [&](const char16_t* before, const char16_t* after) {
        size_t n = 0;
        for (const char16_t* p : {before, static_cast<const char16_t*>(num), after})
            for (; p && *p && n + 1 < 96; ++p) buf[n++] = *p;
        buf[n] = 0;
    };
    switch (m_width) {
    case kWidthByLayer: {
        DrDrawing* d = GetDrawing();
        // With no drawing or no layer to ask, the layer's width counts as the default one, and the
        // text becomes "ByLayer (default)".
        const int32_t lw = d && GetLayer() ? d->GetLayerLineWidth(GetLayer()) : kWidthDefault;
        if (lw == kWidthDefault) {
            Copy(buf, 96, u"ByLayer (default)");
        } else if (lw < 0) {
            Copy(buf, 96, u"ByLayer (?)");
        } else {
            // Stored thousandths go in as millimetres, 250 as 0.25, and come out in the form the
            // drawing's settings ask for.
            DistanceToText(s, lw / 1000.0, num, kUnitTextCapacity);
            compose(u"ByLayer (", u")");
        }
        break;
    }
    case kWidthByBlock: Copy(buf, 96, u"ByBlock"); break;
    case kWidthDefault:
        DistanceToText(s, (GetDrawing() ? GetDrawing()->GetDefaultLineWidth() : 0) / 1000.0, num, kUnitTextCapacity);
        compose(u"Default (", u")");
        break;
    default:
        DistanceToText(s, m_width / 1000.0, num, kUnitTextCapacity);
        Copy(buf, 96, num);
        break;
    }
    // The text is complete in buf and is cut to the caller's capacity only here; the answer is the
    // length after that cut, or 0 when out is null.
    Copy(out, capacity, buf);
    return int(Length(out));
}

// ---- Values through the slots ----

bool DrDbEntity::GetBaseProp(int id, DrPropValue& v) {
    // Cleared before the id is looked at, so no slot keeps a value from an earlier call, and an
    // unknown id answers false with v already emptied.
    v.Clear();
    const DrDrawing* d = GetDrawing();
    switch (id) {
    case kEntPropId: {
        char16_t hex[kIdTextCapacity];
        FormatIdText(m_id, hex);
        v.SetString(hex);
        // The 32-bit slot holds just the low half: id 4294967297 gives intValue 1, while
        // int64Value has it whole.
        v.intValue = int32_t(m_id);
        v.int64Value = int64_t(m_id);
        return true;
    }
    case kEntPropKey: v.intValue = m_key; return true;
    case kEntPropColor: case kEntPropFillColor: {
        // A stored colour of zero or more is a direct RGB value; a negative one is a code. The
        // string describes the colour as stored, while intValue is the RGB value it resolves to in
        // this drawing.
        const int32_t c = id == kEntPropColor ? m_color : m_fillColor;
        char16_t text[kColorTextCapacity];
        ColorToString(c, text, kColorTextCapacity);
        v.SetString(text);
        v.intValue = ResolveColorRGB(c, d);
        return true;
    }
    case kEntPropColorIndex: case kEntPropFillColorIndex: {
        const int32_t c = id == kEntPropColorIndex ? m_color : m_fillColor;
        // boolValue below tells a code from a direct RGB colour. A direct colour gives 0 with
        // false; a code whose index lies above 256 gives 0 with true.
        const int index = c < 0 ? ColorToIndex(c) : 0;
        v.intValue = index > 256 ? 0 : index;
        v.boolValue = c < 0;
        return true;
    }
    case kEntPropColorRgb: case kEntPropFillColorRgb: {
        const int32_t c = id == kEntPropColorRgb ? m_color : m_fillColor;
        v.intValue = ResolveColorRGB(c, d);
        v.boolValue = c >= 0;
        return true;
    }
    case kEntPropColorByLayer: v.boolValue = m_color == kColorByLayer; return true;
    case kEntPropColorByBlock: v.boolValue = m_color == kColorByBlock; return true;
    case kEntPropFilled: v.boolValue = HasFlag(kEntFlagFilled); return true;
    case kEntPropFillBackground: v.boolValue = m_fillColor == kColorBackground; return true;
    case kEntPropFillByLayer: v.boolValue = m_fillColor == kColorByLayer; return true;
    case kEntPropFillByBlock: v.boolValue = m_fillColor == kColorByBlock; return true;
    case kEntPropFillAlpha: v.intValue = m_fillAlpha; return true;
    case kEntPropFilling:
        v.handleValue = Rare().filling;
        v.SetString(Rare().filling ? Rare().filling->GetName() : u"");
        return true;
    case kEntPropLayer: case kEntPropLinetype: {
        DrDbTableRecord* r = id == kEntPropLayer ? GetLayer() : GetLinetype();
        // The record goes out both as a pointer and by name; where there is none, the pointer is
        // null and the name empty.
        v.handleValue = r;
        v.SetString(r ? r->GetName() : u"");
        return true;
    }
    case kEntPropLtScale: v.doubleValue = Rare().ltScale; return true;
    case kEntPropWidth: v.intValue = m_width; return true;
    case kEntPropOwnerBlock:
        v.handleValue = m_block;
        v.SetString(m_block ? m_block->GetName() : u"");
        return true;
    case kEntPropDrawing: v.handleValue = GetDrawing(); return true;
    case kEntPropLocked: v.boolValue = IsLocked(); return true;
    case kEntPropVisible: v.boolValue = IsVisible(); return true;
    case kEntPropHidden: v.boolValue = IsHidden(); return true;
    case kEntPropType: v.intValue = GetType(); return true;
    case kEntPropErased: v.boolValue = IsErased(); return true;
    case kEntPropNotErasable: v.boolValue = HasFlag(kEntFlagNotErasable); return true;
    case kEntPropSelected: v.boolValue = IsSelected(); return true;
    case kEntPropOrderKey: {
        char16_t hex[kIdTextCapacity];
        FormatIdText(uint64_t(Rare().orderKey), hex);
        v.SetString(hex);
        v.intValue = int32_t(Rare().orderKey);
        v.int64Value = Rare().orderKey;
        return true;
    }
    case kEntPropXDataTag1: v.intValue = GetXDataTag1(); return true;
    case kEntPropXDataTag2: v.intValue = GetXDataTag2(); return true;
    case kEntPropXDataSize: v.intValue = int32_t(GetXDataSize()); return true;
    case kEntPropXDataBytes: v.handleValue = GetXDataBytes(); return true;
    case kEntPropXDataText:
        v.boolValue = HasXDataText();
        // boolValue has already said that there is a text. The string is filled only below this
        // size and when GetXDataText succeeds, so true without a string means the text was not
        // delivered here.
        if (HasXDataText() && GetXDataSize() < 15996) {
            char16_t text[DrPropValue::kStringCapacity];
            if (GetXDataText(text, DrPropValue::kStringCapacity)) v.SetString(text);
        }
        return true;
    case kEntPropElevation: v.doubleValue = Rare().elevation; return true;
    case kEntPropXmin: v.doubleValue = GetExtents().xmin; return true;
    case kEntPropYmin: v.doubleValue = GetExtents().ymin; return true;
    case kEntPropXmax: v.doubleValue = GetExtents().xmax; return true;
    case kEntPropYmax: v.doubleValue = GetExtents().ymax; return true;
    case kEntPropCentreX: v.doubleValue = GetExtents().GetCenter().x; return true;
    case kEntPropCentreY: v.doubleValue = GetExtents().GetCenter().y; return true;
    case kEntPropExtentsWidth: v.doubleValue = GetExtents().GetWidth(); return true;
    case kEntPropExtentsHeight: v.doubleValue = GetExtents().GetHeight(); return true;
    case kEntPropLength: v.doubleValue = GetLength(); return true;
    default: return false;
    }
}

// Answers 1 when the value was taken and 0 when the id cannot be set here, the kind does not fit
// or the setter refused. v.kind decides which slot is read. NoteChange comes first, so a refused
// value notes the entity too. Several ids that GetBaseProp reads, such as the extents, the type
// and the length, have no case here.
int DrDbEntity::SetBaseProp(int id, const DrPropValue& v) {
    NoteChange();
    auto idFromSlots = [&](uint64_t& out) {
        // The 32-bit slot passes through uint32_t so that its sign is not extended: -1 gives
        // 4294967295, not the largest 64-bit value.
        if (v.kind == kPropInt)
            out = uint64_t(uint32_t(v.intValue));
        else if (v.kind == kPropInt64)
            out = uint64_t(v.int64Value);
        else if (v.kind == kPropString)
            out = ParseIdText(v.Text());
        else
            return false;
        return true;
    };
    auto colorFromSlots = [&](int32_t& c) {
        if (v.kind == kPropInt) {
            // The mask clears the sign, so a number always becomes a direct RGB colour: -1 turns
            // into 0xFFFFFF. ByLayer and ByBlock have ids of their own below.
            c = v.intValue & 0xFFFFFF;
            return true;
        }
        return v.kind == kPropString && ParseColor(v.Text(), true, c);
    };
    switch (id) {
    case kEntPropId: {
        uint64_t x;
        if (!idFromSlots(x)) return 0;
        m_id = x;
        return 1;
    }
    case kEntPropKey: {
        if (v.kind != kPropInt) return 0;
        const int32_t old = m_key;
        m_key = v.intValue;
        if (old != m_key) ReportCommonInt(*this, kEntPropKey, old, m_key);
        return 1;
    }
    case kEntPropColor: case kEntPropFillColor: {
        int32_t c = id == kEntPropColor ? m_color : m_fillColor;
        if (!colorFromSlots(c)) return 0;
        id == kEntPropColor ? SetColor(c) : SetFillColor(c);
        return 1;
    }
    case kEntPropColorIndex: case kEntPropFillColorIndex: {
        if (v.kind != kPropInt) return 0;
        // This start value stays for an index outside 1 to 256 other than 259, so 0 or 300 sets
        // ByBlock and still answers 1.
        int32_t c = kColorByBlock;
        const int i = v.intValue;
        if ((i >= 1 && i <= 256) || i == 259) IndexToColor(i, c);
        id == kEntPropColorIndex ? SetColor(c) : SetFillColor(c);
        return 1;
    }
    case kEntPropColorRgb: case kEntPropFillColorRgb:
        if (v.kind != kPropInt) return 0;
        id == kEntPropColorRgb ? SetColor(v.intValue & 0xFFFFFF) : SetFillColor(v.intValue & 0xFFFFFF);
        return 1;
    // This id and the next three work as commands: v is not read, neither its kind nor its
    // boolValue.
    case kEntPropColorByLayer: SetColor(kColorByLayer); return 1;
    case kEntPropColorByBlock: SetColor(kColorByBlock); return 1;
    case kEntPropFillByLayer: SetFillColor(kColorByLayer); return 1;
    case kEntPropFillByBlock: SetFillColor(kColorByBlock); return 1;
    case kEntPropFilled:
        if (v.kind != kPropBool) return 0;
        SetFlag(kEntFlagFilled, v.boolValue);
        return 1;
    case kEntPropFillBackground:
        if (v.kind != kPropBool) return 0;
        SetBackgroundFill(v.boolValue);
        return 1;
    case kEntPropFillAlpha:
        if (v.kind != kPropInt) return 0;
        SetFillAlpha(v.intValue);
        return 1;
    case kEntPropFilling:
        if (v.kind == kPropHandle) {
            DrDbTableRecord* r = static_cast<DrDbTableRecord*>(v.handleValue);
            // A null handle passes on to SetRecordReported, whereas a layer or linetype handle
            // must not be null. IsTableRecord is asked before GetTableType is called on the
            // pointer.
            if (r && (!DrDbTableRecord::IsTableRecord(r) || r->GetTableType() != kTableFilling)) return 0;
            SetRecordReported(kEntPropFilling, r);
            return 1;
        }
        if (v.kind != kPropString) return 0;
        // A name that the table does not hold answers 0 and leaves the present filling in place.
        if (DrDbTableRecord* r = TableOfDrawing(kTableFilling, v.Text())) {
            SetRecordReported(kEntPropFilling, r);
            return 1;
        }
        return 0;
    case kEntPropLayer: case kEntPropLinetype: {
        const int32_t type = id == kEntPropLayer ? kTableLayer : kTableLinetype;
        if (v.kind == kPropHandle) {
            DrDbTableRecord* r = static_cast<DrDbTableRecord*>(v.handleValue);
            if (!r || !DrDbTableRecord::IsTableRecord(r) || r->GetTableType() != type) return 0;
            SetRecordReported(id, r);
            return 1;
        }
        if (v.kind != kPropString) return 0;
        return (id == kEntPropLayer ? SetLayerByName(v.Text()) : SetLinetypeByName(v.Text())) ? 1 : 0;
    }
    // && binds tighter than ?:, so SetLinetypeScale is called for a double only, and its answer
    // decides the result.
    case kEntPropLtScale: return v.kind == kPropDouble && SetLinetypeScale(v.doubleValue) ? 1 : 0;
    case kEntPropWidth:
        // The kind also sets the unit: a double is in millimetres, an int in thousandths of one.
        // So 1.0 stores 1000, but the int 1 stores 1.
        if (v.kind == kPropDouble) return SetWidthFromDouble(v.doubleValue) ? 1 : 0;
        if (v.kind == kPropInt) return SetWidth(v.intValue) ? 1 : 0;
        return 0;
    case kEntPropHidden:
        if (v.kind != kPropBool) return 0;
        SetHidden(v.boolValue);
        return 1;
    case kEntPropErased:
        if (v.kind != kPropBool) return 0;
        SetErased(v.boolValue);
        return 1;
    case kEntPropNotErasable:
        if (v.kind != kPropBool) return 0;
        SetNotErasable(v.boolValue);
        return 1;
    case kEntPropOrderKey: {
        uint64_t x;
        if (!idFromSlots(x)) return 0;
        SetOrderKey(int64_t(x));
        return 1;
    }
    case kEntPropXDataTag2:
        // The tag and the bytes can be set only where Rare().xdata already exists; the text case
        // below has no such condition.
        if (v.kind != kPropInt || !Rare().xdata) return 0;
        SetXDataTag2(int16_t(v.intValue));
        return 1;
    case kEntPropXDataBytes:
        if (v.kind != kPropHandle || !Rare().xdata || !v.handleValue) return 0;
        SetXDataBytes(v.handleValue);
        return 1;
    case kEntPropXDataText:
        if (v.kind != kPropString) return 0;
        return SetXDataText(v.Text()) ? 1 : 0;
    case kEntPropElevation:
        if (v.kind != kPropDouble) return 0;
        SetElevation(v.doubleValue);
        return 1;
    default: return 0;
    }
}

// Null stands alike for no drawing, no such table, a null name and a name not found.
DrDbTableRecord* DrDbEntity::TableOfDrawing(int32_t type, const char16_t* name) const {
    DrDrawing* d = GetDrawing();
    DrDbSymbolTable* t = d ? d->GetTable(type) : nullptr;
    return t && name ? t->FindByName(name) : nullptr;
}

// ---- Texts ----

bool DrDbEntity::GetBasePropText(int id, char16_t* out, size_t capacity) {
    if (!out || capacity == 0) return false;
    const DrDrawingSettings& s = SettingsOf(*this);
    char buf[64];
    char16_t a[kUnitTextCapacity], b[kUnitTextCapacity];
    switch (id) {
    case kEntPropId: {
        char16_t hex[kIdTextCapacity];
        FormatIdText(m_id, hex);
        std::snprintf(buf, sizeof buf, "%llu (", static_cast<unsigned long long>(m_id));
        Ascii(out, capacity, buf);
        // n is at most capacity - 1, because out always ends in a zero within its bounds. Each
        // append therefore has room for at least the zero, and a small buffer cuts the text
        // without being overrun.
        const size_t n = Length(out);
        Copy(out + n, capacity - n, hex);
        const size_t m = Length(out);
        Copy(out + m, capacity - m, u")");
        return true;
    }
    case kEntPropKey: std::snprintf(buf, sizeof buf, "%d", m_key); Ascii(out, capacity, buf); return true;
    case kEntPropColor: case kEntPropFillColor: {
        DrDrawing* d = GetDrawing();
        DrUsedColors* used = d ? d->GetUsedColors() : nullptr;
        // The text is the colour's position in the drawing's used colours, not the colour itself:
        // the same number that FillColorItems lists and SetBasePropText reads. A colour not in the
        // list, or no drawing, gives "-1".
        int index = -1;
        if (!used || !used->Find(id == kEntPropColor ? m_color : m_fillColor, index)) index = -1;
        std::snprintf(buf, sizeof buf, "%d", index);
        Ascii(out, capacity, buf);
        return true;
    }
    case kEntPropFilled: Ascii(out, capacity, HasFlag(kEntFlagFilled) ? "1" : "0"); return true;
    case kEntPropFillAlpha: std::snprintf(buf, sizeof buf, "%d", m_fillAlpha); Ascii(out, capacity, buf); return true;
    case kEntPropLayer: case kEntPropLinetype: {
        DrDbTableRecord* r = id == kEntPropLayer ? GetLayer() : GetLinetype();
        // The serial, not the name, is the text here; it matches the items of the layer and
        // linetype rows and what SetBasePropText looks up.
        if (r) r->GetSerialText(out, capacity);
        else Copy(out, capacity, u"");
        return true;
    }
    case kEntPropLtScale: DistanceToText(s, Rare().ltScale, out, capacity); return true;
    case kEntPropWidth: GetWidthText(out, capacity); return true;
    case kEntPropElevation: DistanceToText(s, Rare().elevation, out, capacity); return true;
    case kEntPropXmin: DistanceToText(s, GetExtents().xmin, out, capacity); return true;
    case kEntPropYmin: DistanceToText(s, GetExtents().ymin, out, capacity); return true;
    case kEntPropXmax: case kEntPropYmax: {
        // The upper bounds also show the size along their axis: an xmax of 120 with a width of 20
        // gives the two distances as "120  (+20)", each in the drawing's units.
        const bool x = id == kEntPropXmax;
        DistanceToText(s, x ? GetExtents().xmax : GetExtents().ymax, a, kUnitTextCapacity);
        DistanceToText(s, x ? GetExtents().GetWidth() : GetExtents().GetHeight(), b, kUnitTextCapacity);
        Copy(out, capacity, a);
        size_t n = Length(out);
        Copy(out + n, capacity - n, u"  (+");
        n = Length(out);
        Copy(out + n, capacity - n, b);
        n = Length(out);
        Copy(out + n, capacity - n, u")");
        return true;
    }
    default: return false;
    }
}

bool DrDbEntity::SetBasePropText(int id, const char16_t* text) {
    NoteChange();
    int64_t i;
    double d;
    switch (id) {
    case kEntPropKey: if (!ParseInt(text, i)) return false; m_key = int32_t(i); return true;
    case kEntPropColor: case kEntPropFillColor: {
        DrDrawing* dr = GetDrawing();
        DrUsedColors* used = dr ? dr->GetUsedColors() : nullptr;
        if (!ParseInt(text, i)) return false;
        // i is a position in the used colours. A number outside the list, such as the -1 that
        // GetBasePropText gives for an unlisted colour, is accepted but changes nothing.
        if (used && i >= 0 && i < used->GetCount()) {
            const int32_t c = used->Get(int(i));
            id == kEntPropColor ? SetColor(c) : SetFillColor(c);
        }
        return true;
    }
    case kEntPropFilled: if (!ParseInt(text, i)) return false; SetFlag(kEntFlagFilled, i != 0); return true;
    // Clamped while still 64 bits wide, so the cast to int cannot wrap: -5 gives 0 and 300 gives
    // 255.
    case kEntPropFillAlpha: if (!ParseInt(text, i)) return false; SetFillAlpha(int(i < 0 ? 0 : (i > 255 ? 255 : i))); return true;
    // True means that the id was handled here, not that the layer changed; a text that is no whole
    // number leaves it as it is. The linetype below works the same way.
    case kEntPropLayer: if (ParseInt(text, i)) SetLayerBySerial(i); return true;
    case kEntPropLinetype: if (ParseInt(text, i)) SetLinetypeBySerial(i); return true;
    case kEntPropLtScale: return ParseNumber(text, d) && SetLinetypeScale(d);
    case kEntPropWidth: return SetWidthFromText(text);
    case kEntPropElevation: if (!ParseNumber(text, d)) return false; SetElevation(d); return true;
    default: return false;
    }
}

// ---- Rows ----

void DrDbEntity::FillColorItems(DrPropRowDef& def, int32_t color, int64_t chooserItem) const {
    DrDrawing* d = GetDrawing();
    if (DrUsedColors* used = d ? d->GetUsedColors() : nullptr) {
        // The present colour is added first so that the row can show it as one of its items. This
        // may extend the drawing's list although the entity itself is const here.
        used->Add(color);
        for (int i = 0; i < used->GetCount(); ++i) def.AddItem(i);
    }
    // The chooser entry comes last, and is there even without a drawing or a list of used colours.
    def.AddItem(chooserItem);
}

// Rows 0 to 14 are common to all types; the elevation row is the only one that may be missing. It
// has to stay last, since GetPropRowAny starts the class rows right after this count.
int DrDbEntity::GetBasePropCount() const { return EntityTypeHas(GetType(), kTraitNoElevationRow) ? 15 : 16; }

bool DrDbEntity::GetBasePropRow(int row, DrPropRowDef& def) {
    const bool closed = HasFlag(kEntFlagClosed), filled = HasFlag(kEntFlagFilled);
    switch (row) {
    case 0: def.SetHeading(LangTable().GetText(u"PROP_GENERAL"), 0); return true;
    case 1: def.Set(kEntPropId, 1, u"PROP_ENT_ID", 1); return true;
    case 2: def.Set(kEntPropKey, 1, u"PROP_ENT_KEY", 0); return true;
    case 3:
        def.Set(kEntPropColor, 2, u"PROP_COLOR", 0);
        FillColorItems(def, m_color, kSelectColorItem);
        return true;
    case 4: case 5: {
        // Both rows list the serials of their table's records, in the numbering that the
        // property's text uses. Without a drawing or a table the list stays empty.
        const bool layer = row == 4;
        def.Set(layer ? kEntPropLayer : kEntPropLinetype, 2, layer ? u"PROP_LAYER" : u"PROP_LINETYPE", 0);
        DrDrawing* d = GetDrawing();
        if (DrDbSymbolTable* t = d ? d->GetTable(layer ? kTableLayer : kTableLinetype) : nullptr)
            for (DrDbTableRecord* r = t->GetFirstRecord(); r; r = DrDbSymbolTable::NextRecord(r))
                def.AddItem(r->GetSerial());
        def.SortList(d);
        return true;
    }
    case 6: def.Set(kEntPropLtScale, 1, u"PROP_LTSCALE", 0); return true;
    case 7: def.Set(kEntPropWidth, 1, u"PROP_LWIDTH", 0); return true;
    case 8: def.Set(kEntPropXmin, 1, u"PROP_XMIN", 1); return true;
    case 9: def.Set(kEntPropYmin, 1, u"PROP_YMIN", 1); return true;
    case 10: def.Set(kEntPropXmax, 1, u"PROP_XMAX", 1); return true;
    case 11: def.Set(kEntPropYmax, 1, u"PROP_YMAX", 1); return true;
    case 12:
        // The last argument follows the entity's state: here 0 for a closed entity and 4 for an
        // open one. The two fill rows below also depend on the filled flag.
        def.Set(kEntPropFilled, 8, u"PROP_FILLED", closed ? 0 : 4);
        def.SetChoiceTexts(LangTable().GetText(u"PROP_NO"), LangTable().GetText(u"PROP_YES"), u"");
        return true;
    case 13:
        // A filled entity gets 0 here when it is closed or its type has the point mark trait; the
        // fill alpha row makes no such exception for point marks.
        def.Set(kEntPropFillColor, 2, u"PROP_FCOLOR",
                filled && (closed || EntityTypeHas(GetType(), kTraitPointMark)) ? 0 : 4);
        FillColorItems(def, m_fillColor, kSelectFillColorItem);
        return true;
    case 14: def.Set(kEntPropFillAlpha, 1, u"PROP_FALPHA", closed && filled ? 0 : 4); return true;
    case 15:
        // Needed when this method is called directly with row 15 for a type that has no elevation
        // row.
        if (GetBasePropCount() <= 15) return false;
        def.Set(kEntPropElevation, 1, u"PROP_Z", 0);
        return true;
    default: return false;
    }
}

bool DrDbEntity::GetPropRowAny(int row, DrPropRowDef& def) {
    const int common = GetBasePropCount();
    if (row < 0) return false;
    // Past the common rows the number is rebased for the class: with 16 common rows, row 18 is
    // class row 2; with 15, it is class row 3.
    if (row < common) return GetBasePropRow(row, def);
    return GetPropRow(row - common, def);
}

bool DrDbEntity::GetPropTextAny(int id, char16_t* out, size_t capacity) {
    if (id < kEntPropClassFirst) return GetBasePropText(id, out, capacity);
    return GetPropText(id, out, capacity);
}

bool DrDbEntity::SetPropFromText(int id, const char16_t* text) {
    if (IsLocked()) return false;
    // Class ids go straight to SetPropText. A common id that SetBasePropText refuses is offered to
    // SetPropText as well, before the whole call fails.
    const bool done = (id < kEntPropClassFirst && SetBasePropText(id, text)) || SetPropText(id, text);
    if (!done) return false;
    // Reached only after a setter accepted the text, so a refused one causes no regeneration.
    Regen();
    return true;
}
