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
#include "database/props/DrPropSlots.h"
#include "database/tables/DrTableType.h"
#include "database/props/DrUsedColors.h"
#include "database/props/UnitText.h"

namespace {

DrDrawingSettings g_defaultSettings;

const DrDrawingSettings& SettingsOf(const DrDbEntity& e) {
    DrDrawing* d = e.GetDrawing();
    return d ? d->GetSettings() : g_defaultSettings;
}

void Copy(char16_t* out, size_t capacity, const char16_t* text) {
    if (!out || capacity == 0) return;
    size_t i = 0;
    for (; text && text[i] && i + 1 < capacity; ++i) out[i] = text[i];
    out[i] = 0;
}

void Ascii(char16_t* out, size_t capacity, const char* text) {
    if (!out || capacity == 0) return;
    size_t i = 0;
    for (; text[i] && i + 1 < capacity; ++i) out[i] = char16_t(text[i]);
    out[i] = 0;
}

size_t Length(const char16_t* t) {
    size_t n = 0;
    while (t && t[n]) ++n;
    return n;
}

// Parses a plain decimal number; false when anything else follows.
bool ParseNumber(const char16_t* text, double& value) {
    if (!text) return false;
    char buf[64];
    size_t i = 0;
    for (; text[i] && i + 1 < sizeof buf; ++i) {
        if (text[i] > 0x7F) return false;
        buf[i] = char(text[i] == u',' ? u'.' : text[i]);
    }
    if (text[i]) return false;
    buf[i] = 0;
    char* end = nullptr;
    value = std::strtod(buf, &end);
    if (end == buf) return false;
    while (*end == ' ') ++end;
    return *end == 0 && std::isfinite(value);
}

bool ParseInt(const char16_t* text, int64_t& value) {
    double d;
    if (!ParseNumber(text, d) || d != std::floor(d) || std::fabs(d) > 9e15) return false;
    value = int64_t(d);
    return true;
}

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
    DrDbEntity& e;
    int16_t old;
    explicit WidthReport(DrDbEntity& entity) : e(entity), old(entity.GetWidth()) {}
    ~WidthReport() {
        if (e.GetWidth() == old) return;
        if (DrDrawing* d = e.ReportTarget()) d->EntPropChangedInt(&e, 5023, old, e.GetWidth());
    }
};

}  // namespace

bool DrDbEntity::SetWidth(int width) {
    if (width < kWidthDefault || width > 32500) return false;
    WidthReport report(*this);
    m_width = int16_t(width);
    return true;
}

bool DrDbEntity::SetWidthFromDouble(double mm) {
    WidthReport report(*this);
    for (int code = -3; code <= -1; ++code)
        if (std::fabs(mm - code) <= 0.01) {
            m_width = int16_t(code);
            return true;
        }
    if (!(mm >= 0.0 && mm <= 32.5)) return false;
    m_width = int16_t(std::lround(mm * 1000.0));
    return true;
}

bool DrDbEntity::SetWidthFromText(const char16_t* text, double maxMm) {
    if (!text) return false;
    WidthReport report(*this);
    while (*text == u' ') ++text;
    if (StartsLike(text, u"ByLayer")) return (m_width = kWidthByLayer), true;
    if (StartsLike(text, u"ByBlock")) return (m_width = kWidthByBlock), true;
    if (StartsLike(text, u"Default")) return (m_width = kWidthDefault), true;
    double v;
    if (!ParseNumber(text, v)) return false;
    if (v == -1.0 || v == -2.0) return (m_width = int16_t(v)), true;
    if (!(v >= 0.0 && v <= maxMm)) return false;
    m_width = int16_t(std::lround(v * 1000.0));
    return true;
}

int DrDbEntity::GetWidthText(char16_t* out, size_t capacity) const {
    const DrDrawingSettings& s = SettingsOf(*this);
    char16_t num[kUnitTextCapacity];
    char16_t buf[96];
    auto compose = [&](const char16_t* before, const char16_t* after) {
        size_t n = 0;
        for (const char16_t* p : {before, static_cast<const char16_t*>(num), after})
            for (; p && *p && n + 1 < 96; ++p) buf[n++] = *p;
        buf[n] = 0;
    };
    switch (m_width) {
    case kWidthByLayer: {
        DrDrawing* d = GetDrawing();
        const int32_t lw = d && m_layer ? d->GetLayerLineWidth(m_layer) : kWidthDefault;
        if (lw == kWidthDefault) {
            Copy(buf, 96, u"ByLayer (default)");
        } else if (lw < 0) {
            Copy(buf, 96, u"ByLayer (?)");
        } else {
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
    Copy(out, capacity, buf);
    return int(Length(out));
}

// ---- Values through the slots ----

bool DrDbEntity::GetBaseProp(int id) {
    DrPropSlots& v = PropSlots();
    v.Clear();
    const DrDrawing* d = GetDrawing();
    switch (id) {
    case 5001: {
        char16_t hex[kIdTextCapacity];
        FormatIdText(m_id, hex);
        v.SetString(hex);
        v.intValue = int32_t(m_id);
        v.int64Value = int64_t(m_id);
        return true;
    }
    case 5002: v.intValue = m_key; return true;
    case 5003: case 5012: {
        const int32_t c = id == 5003 ? m_color : m_fillColor;
        char16_t text[kColorTextCapacity];
        ColorToString(c, text, kColorTextCapacity);
        v.SetString(text);
        v.intValue = ResolveColorRGB(c, d);
        return true;
    }
    case 5004: case 5013: {
        const int32_t c = id == 5004 ? m_color : m_fillColor;
        const int index = c < 0 ? ColorToIndex(c) : 0;
        v.intValue = index > 256 ? 0 : index;
        v.boolValue = c < 0;
        return true;
    }
    case 5005: case 5014: {
        const int32_t c = id == 5005 ? m_color : m_fillColor;
        v.intValue = ResolveColorRGB(c, d);
        v.boolValue = c >= 0;
        return true;
    }
    case 5006: v.boolValue = m_color == kColorByLayer; return true;
    case 5007: v.boolValue = m_color == kColorByBlock; return true;
    case 5008: v.boolValue = HasFlag(kEntFlagFilled); return true;
    case 5011: v.boolValue = m_fillColor == kColorBackground; return true;
    case 5015: v.boolValue = m_fillColor == kColorByLayer; return true;
    case 5016: v.boolValue = m_fillColor == kColorByBlock; return true;
    case 5017: v.intValue = m_fillAlpha; return true;
    case 5018:
        v.handleValue = m_filling;
        v.SetString(m_filling ? m_filling->GetName() : u"");
        return true;
    case 5020: case 5021: {
        DrDbTableRecord* r = id == 5020 ? m_layer : m_linetype;
        v.handleValue = r;
        v.SetString(r ? r->GetName() : u"");
        return true;
    }
    case 5022: v.doubleValue = m_ltScale; return true;
    case 5023: v.intValue = m_width; return true;
    case 5024:
        v.handleValue = m_block;
        v.SetString(m_block ? m_block->GetName() : u"");
        return true;
    case 5025: v.handleValue = GetDrawing(); return true;
    case 5026: v.boolValue = IsLocked(); return true;
    case 5027: v.boolValue = IsVisible(); return true;
    case 5028: v.boolValue = IsHidden(); return true;
    case 5030: v.intValue = GetType(); return true;
    case 5031: v.boolValue = IsErased(); return true;
    case 5032: v.boolValue = HasFlag(kEntFlagNotErasable); return true;
    case 5033: v.boolValue = IsSelected(); return true;
    case 5040: {
        char16_t hex[kIdTextCapacity];
        FormatIdText(uint64_t(m_orderKey), hex);
        v.SetString(hex);
        v.intValue = int32_t(m_orderKey);
        v.int64Value = m_orderKey;
        return true;
    }
    case 5041: v.intValue = GetXDataTag1(); return true;
    case 5042: v.intValue = GetXDataTag2(); return true;
    case 5043: v.intValue = int32_t(GetXDataSize()); return true;
    case 5044: v.handleValue = GetXDataBytes(); return true;
    case 5045:
        v.boolValue = HasXDataText();
        if (HasXDataText() && GetXDataSize() < 15996) GetXDataText(v.stringValue, DrPropSlots::kStringCapacity);
        return true;
    case 5051: v.doubleValue = m_elevation; return true;
    case 5052: v.doubleValue = m_extents.xmin; return true;
    case 5053: v.doubleValue = m_extents.ymin; return true;
    case 5054: v.doubleValue = m_extents.xmax; return true;
    case 5055: v.doubleValue = m_extents.ymax; return true;
    case 5056: v.doubleValue = m_extents.GetCenter().x; return true;
    case 5057: v.doubleValue = m_extents.GetCenter().y; return true;
    case 5058: v.doubleValue = m_extents.GetWidth(); return true;
    case 5059: v.doubleValue = m_extents.GetHeight(); return true;
    case 5060: v.doubleValue = GetLength(); return true;
    default: return false;
    }
}

int DrDbEntity::SetBaseProp(int id, int kind) {
    const DrPropSlots& v = PropSlots();
    auto idFromSlots = [&](uint64_t& out) {
        if (kind == kPropInt) out = uint64_t(uint32_t(v.intValue));
        else if (kind == kPropInt64) out = uint64_t(v.int64Value);
        else if (kind == kPropString) out = ParseIdText(v.stringValue);
        else return false;
        return true;
    };
    auto colorFromSlots = [&](int32_t& c) {
        if (kind == kPropInt) {
            c = v.intValue & 0xFFFFFF;
            return true;
        }
        return kind == kPropString && ParseColor(v.stringValue, true, c);
    };
    switch (id) {
    case 5001: {
        uint64_t x;
        if (!idFromSlots(x)) return 0;
        m_id = x;
        return 1;
    }
    case 5002: {
        if (kind != kPropInt) return 0;
        const int32_t old = m_key;
        m_key = v.intValue;
        if (old != m_key)
            if (DrDrawing* d = ReportTarget()) d->EntPropChangedInt(this, 5002, old, m_key);
        return 1;
    }
    case 5003: case 5012: {
        int32_t c = id == 5003 ? m_color : m_fillColor;
        if (!colorFromSlots(c)) return 0;
        id == 5003 ? SetColor(c) : SetFillColor(c);
        return 1;
    }
    case 5004: case 5013: {
        if (kind != kPropInt) return 0;
        int32_t c = kColorByBlock;
        const int i = v.intValue;
        if ((i >= 1 && i <= 256) || i == 259) IndexToColor(i, c);
        id == 5004 ? SetColor(c) : SetFillColor(c);
        return 1;
    }
    case 5005: case 5014:
        if (kind != kPropInt) return 0;
        id == 5005 ? SetColor(v.intValue & 0xFFFFFF) : SetFillColor(v.intValue & 0xFFFFFF);
        return 1;
    case 5006: SetColor(kColorByLayer); return 1;
    case 5007: SetColor(kColorByBlock); return 1;
    case 5015: SetFillColor(kColorByLayer); return 1;
    case 5016: SetFillColor(kColorByBlock); return 1;
    case 5008: if (kind != kPropBool) return 0; SetFlag(kEntFlagFilled, v.boolValue); return 1;
    case 5011: if (kind != kPropBool) return 0; SetBackgroundFill(v.boolValue); return 1;
    case 5017: if (kind != kPropInt) return 0; SetFillAlpha(v.intValue); return 1;
    case 5018:
        if (kind == kPropHandle) {
            DrDbTableRecord* r = static_cast<DrDbTableRecord*>(v.handleValue);
            if (r && (!DrDbTableRecord::IsTableRecord(r) || r->GetTableType() != kTableFilling)) return 0;
            SetRecordReported(5018, r);
            return 1;
        }
        if (kind != kPropString) return 0;
        if (DrDbTableRecord* r = TableOfDrawing(kTableFilling, v.stringValue)) {
            SetRecordReported(5018, r);
            return 1;
        }
        return 0;
    case 5020: case 5021: {
        const int32_t type = id == 5020 ? kTableLayer : kTableLinetype;
        if (kind == kPropHandle) {
            DrDbTableRecord* r = static_cast<DrDbTableRecord*>(v.handleValue);
            if (!r || !DrDbTableRecord::IsTableRecord(r) || r->GetTableType() != type) return 0;
            SetRecordReported(id, r);
            return 1;
        }
        if (kind != kPropString) return 0;
        return (id == 5020 ? SetLayerByName(v.stringValue) : SetLinetypeByName(v.stringValue)) ? 1 : 0;
    }
    case 5022: return kind == kPropDouble && SetLinetypeScale(v.doubleValue) ? 1 : 0;
    case 5023:
        if (kind == kPropDouble) return SetWidthFromDouble(v.doubleValue) ? 1 : 0;
        if (kind == kPropInt) return SetWidth(v.intValue) ? 1 : 0;
        return 0;
    case 5028: if (kind != kPropBool) return 0; SetHidden(v.boolValue); return 1;
    case 5031: if (kind != kPropBool) return 0; SetErased(v.boolValue); return 1;
    case 5032: if (kind != kPropBool) return 0; SetNotErasable(v.boolValue); return 1;
    case 5040: {
        uint64_t x;
        if (!idFromSlots(x)) return 0;
        m_orderKey = int64_t(x);
        return 1;
    }
    case 5042: if (kind != kPropInt || !m_xdata) return 0; m_xdata->tag2 = int16_t(v.intValue); return 1;
    case 5044: if (kind != kPropHandle || !m_xdata || !v.handleValue) return 0; SetXDataBytes(v.handleValue); return 1;
    case 5045: if (kind != kPropString) return 0; return SetXDataText(v.stringValue) ? 1 : 0;
    case 5051: if (kind != kPropDouble) return 0; m_elevation = v.doubleValue; return 1;
    default: return 0;
    }
}

DrDbTableRecord* DrDbEntity::TableOfDrawing(int32_t type, const char16_t* name) const {
    DrDrawing* d = GetDrawing();
    DrDbSymbolTable* t = d ? d->GetTable(type) : nullptr;
    return t && name ? t->FindByName(name) : nullptr;
}

// ---- Texts ----

bool DrDbEntity::GetBasePropText(int id, char16_t* out, size_t capacity) {
    const DrDrawingSettings& s = SettingsOf(*this);
    char buf[64];
    char16_t a[kUnitTextCapacity], b[kUnitTextCapacity];
    switch (id) {
    case 5001: {
        char16_t hex[kIdTextCapacity];
        FormatIdText(m_id, hex);
        std::snprintf(buf, sizeof buf, "%llu (", static_cast<unsigned long long>(m_id));
        Ascii(out, capacity, buf);
        const size_t n = Length(out);
        Copy(out + n, capacity - n, hex);
        const size_t m = Length(out);
        Copy(out + m, capacity - m, u")");
        return true;
    }
    case 5002: std::snprintf(buf, sizeof buf, "%d", m_key); Ascii(out, capacity, buf); return true;
    case 5003: case 5012: {
        DrDrawing* d = GetDrawing();
        DrUsedColors* used = d ? d->GetUsedColors() : nullptr;
        int index = -1;
        if (!used || !used->Find(id == 5003 ? m_color : m_fillColor, index)) index = -1;
        std::snprintf(buf, sizeof buf, "%d", index);
        Ascii(out, capacity, buf);
        return true;
    }
    case 5008: Ascii(out, capacity, HasFlag(kEntFlagFilled) ? "1" : "0"); return true;
    case 5017: std::snprintf(buf, sizeof buf, "%d", m_fillAlpha); Ascii(out, capacity, buf); return true;
    case 5020: case 5021: {
        DrDbTableRecord* r = id == 5020 ? m_layer : m_linetype;
        if (r) r->GetSerialText(out, capacity);
        else Copy(out, capacity, u"");
        return true;
    }
    case 5022: DistanceToText(s, m_ltScale, out, capacity); return true;
    case 5023: GetWidthText(out, capacity); return true;
    case 5051: DistanceToText(s, m_elevation, out, capacity); return true;
    case 5052: DistanceToText(s, m_extents.xmin, out, capacity); return true;
    case 5053: DistanceToText(s, m_extents.ymin, out, capacity); return true;
    case 5054: case 5055: {
        const bool x = id == 5054;
        DistanceToText(s, x ? m_extents.xmax : m_extents.ymax, a, kUnitTextCapacity);
        DistanceToText(s, x ? m_extents.GetWidth() : m_extents.GetHeight(), b, kUnitTextCapacity);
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
    int64_t i;
    double d;
    switch (id) {
    case 5002: if (!ParseInt(text, i)) return false; m_key = int32_t(i); return true;
    case 5003: case 5012: {
        DrDrawing* dr = GetDrawing();
        DrUsedColors* used = dr ? dr->GetUsedColors() : nullptr;
        if (!ParseInt(text, i)) return false;
        if (used && i >= 0 && i < used->GetCount()) {
            const int32_t c = used->Get(int(i));
            id == 5003 ? SetColor(c) : SetFillColor(c);
        }
        return true;
    }
    case 5008: if (!ParseInt(text, i)) return false; SetFlag(kEntFlagFilled, i != 0); return true;
    case 5017: if (!ParseInt(text, i)) return false; SetFillAlpha(int(i < 0 ? 0 : (i > 255 ? 255 : i))); return true;
    case 5020: if (ParseInt(text, i)) SetLayerBySerial(i); return true;
    case 5021: if (ParseInt(text, i)) SetLinetypeBySerial(i); return true;
    case 5022: return ParseNumber(text, d) && SetLinetypeScale(d);
    case 5023: return SetWidthFromText(text);
    case 5051: if (!ParseNumber(text, d)) return false; m_elevation = d; return true;
    default: return false;
    }
}

// ---- Rows ----

void DrDbEntity::FillColorItems(DrPropRowDef& def, int32_t color, int64_t chooserItem) const {
    DrDrawing* d = GetDrawing();
    if (DrUsedColors* used = d ? d->GetUsedColors() : nullptr) {
        used->Add(color);
        for (int i = 0; i < used->GetCount(); ++i) def.AddItem(i);
    }
    def.AddItem(chooserItem);
}

int DrDbEntity::GetBasePropCount() const {
    return GetType() == kEntPoint || GetType() == kEntPolyline ? 15 : 16;
}

bool DrDbEntity::GetBasePropRow(int row, DrPropRowDef& def) {
    const bool closed = HasFlag(kEntFlagClosed), filled = HasFlag(kEntFlagFilled);
    switch (row) {
    case 0: def.SetHeading(LangTable().GetText(u"PROP_GENERAL"), 0); return true;
    case 1: def.Set(5001, 1, u"PROP_ENT_ID", 1); return true;
    case 2: def.Set(5002, 1, u"PROP_ENT_KEY", 0); return true;
    case 3:
        def.Set(5003, 2, u"PROP_COLOR", 0);
        FillColorItems(def, m_color, kSelectColorItem);
        return true;
    case 4: case 5: {
        const bool layer = row == 4;
        def.Set(layer ? 5020 : 5021, 2, layer ? u"PROP_LAYER" : u"PROP_LINETYPE", 0);
        DrDrawing* d = GetDrawing();
        if (DrDbSymbolTable* t = d ? d->GetTable(layer ? kTableLayer : kTableLinetype) : nullptr)
            for (DrDbTableRecord* r = t->GetFirstRecord(); r; r = DrDbSymbolTable::NextRecord(r))
                def.AddItem(r->GetSerial());
        def.SortList(d);
        return true;
    }
    case 6: def.Set(5022, 1, u"PROP_LTSCALE", 0); return true;
    case 7: def.Set(5023, 1, u"PROP_LWIDTH", 0); return true;
    case 8: def.Set(5052, 1, u"PROP_XMIN", 1); return true;
    case 9: def.Set(5053, 1, u"PROP_YMIN", 1); return true;
    case 10: def.Set(5054, 1, u"PROP_XMAX", 1); return true;
    case 11: def.Set(5055, 1, u"PROP_YMAX", 1); return true;
    case 12:
        def.Set(5008, 8, u"PROP_FILLED", closed ? 0 : 4);
        def.SetChoiceTexts(LangTable().GetText(u"PROP_NO"), LangTable().GetText(u"PROP_YES"), u"");
        return true;
    case 13:
        def.Set(5012, 2, u"PROP_FCOLOR", filled && (closed || GetType() == kEntPoint) ? 0 : 4);
        FillColorItems(def, m_fillColor, kSelectFillColorItem);
        return true;
    case 14: def.Set(5017, 1, u"PROP_FALPHA", closed && filled ? 0 : 4); return true;
    case 15:
        if (GetBasePropCount() <= 15) return false;
        def.Set(5051, 1, u"PROP_Z", 0);
        return true;
    default: return false;
    }
}

bool DrDbEntity::GetPropRowAny(int row, DrPropRowDef& def) {
    const int common = GetBasePropCount();
    if (row < 0) return false;
    if (row < common) return GetBasePropRow(row, def);
    return GetPropRow(row - common, def);
}

bool DrDbEntity::GetPropTextAny(int id, char16_t* out, size_t capacity) {
    if (id < 5100) return GetBasePropText(id, out, capacity);
    return GetPropText(id, out, capacity);
}

bool DrDbEntity::SetPropFromText(int id, const char16_t* text) {
    if (IsLocked()) return false;
    const bool done = (id < 5100 && SetBasePropText(id, text)) || SetPropText(id, text);
    if (!done) return false;
    Regen();
    return true;
}
