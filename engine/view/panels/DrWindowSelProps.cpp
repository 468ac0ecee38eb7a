// DrWindowSelProps: the back end of the property window. Rows, values and
// edits of the selected entities of the shown block, or, with type key 0, of
// the drawing, the block and the view. Every value crosses as UTF-16 text.
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/CWvLangTable.h"
#include "base/TextHelpers.h"
#include "database/entity/DrBlockPropIds.h"
#include "database/entity/DrDbBlock.h"
#include "database/entity/DrDbEntity.h"
#include "database/entity/DrEntPropIds.h"
#include "database/entity/DrSelSet.h"
#include "database/drawing/DrDrawing.h"
#include "database/drawing/DrDrawingPropId.h"
#include "database/props/DrPropRowDef.h"
#include "database/props/DrUsedColors.h"
#include "database/tables/DrDbLayer.h"
#include "database/tables/DrDbLayerTable.h"
#include "database/tables/DrDbSymbolTable.h"
#include "database/tables/DrTableType.h"
#include "database/undo/DrUndoList.h"
#include "support/CNumbers.h"
#include "view/DrWindowParts.h"
#include "view/panels/DrWindowSelProps.h"
#include "view/DrWindowPropIds.h"

namespace {

// Serves a property grid in three steps: GetSelectionPropRow describes a row, GetSelectionPropText
// fills in its value, and SetSelectionProp writes an edited text back. A nonzero type key walks
// the block's selection and passes the work to the matching entities; key 0 is answered here from
// the drawing, the block and the view. List rows carry positions or record serials instead of
// names, and the three methods must keep the same meaning for them. Numbers are read leniently,
// and an edit outside its range is dropped while the call still reports true.
constexpr int32_t kAllTypes = 0x7FFF;
// GetSelectionPropText is given no buffer size, so its caller must provide room for this many
// characters.
constexpr size_t kTextCapacity = 8000;      // the caller's buffer
constexpr size_t kCompareCapacity = 8008;   // the comparison buffer
// Stands in for a value when the selected entities differ.
constexpr const char16_t* kVaries = u"#_VaRiEs_#";
// Being negative, this item can never equal a colour position, and SetSelectionProp ignores it as
// an index.
constexpr int64_t kColorChooserItem = -100761;
constexpr int16_t kPointType = 107;
constexpr int16_t kPolylineType = 102;

// ---- numbers as the C library's wide conversions read them ----

// The leading part of text that can be a number, as ASCII, after white
// space; at most 63 characters (a longer number is cut).
void NumberPrefix(const char16_t* text, char* out, size_t capacity) {
    // Null text gives an empty result, and copying stops at the first character outside ASCII. The
    // capacity must be at least 1 for the closing zero.
    size_t i = 0, n = 0;
    while (text && (text[i] == u' ' || (text[i] >= u'\t' && text[i] <= u'\r'))) ++i;
    while (text && text[i] && text[i] < 0x80 && n + 1 < capacity) out[n++] = char(text[i++]);
    out[n] = 0;
}

double ReadReal(const char16_t* text) {
    char buf[64];
    NumberPrefix(text, buf, sizeof buf);
    return CStrToD(buf, nullptr);
}

int64_t ReadInt64(const char16_t* text) {
    char buf[64];
    NumberPrefix(text, buf, sizeof buf);
    // Reads leading digits only: "12.7" gives 12, and a text without digits gives 0.
    return std::strtoll(buf, nullptr, 10);
}

int32_t ReadInt32(const char16_t* text) {
    const int64_t v = ReadInt64(text);
    // Clamps instead of cutting off the upper bits: 4294967297 would otherwise turn into 1 and
    // pass the callers' range checks as a valid choice.
    return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : int32_t(v);
}

// ---- bounded texts ----

size_t Length(const char16_t* t) {
    size_t n = 0;
    while (t && t[n]) ++n;
    return n;
}

// Cuts a text that is too long and ends it with a zero, so capacity must be at least 1. Null is
// written as an empty text.
void Put(char16_t* out, const char16_t* text, size_t capacity = kTextCapacity) {
    size_t n = 0;
    for (; text && text[n] && n + 1 < capacity; ++n) out[n] = text[n];
    out[n] = 0;
}

void PutAscii(char16_t* out, const char* text) {
    size_t n = 0;
    // Going through uint8_t keeps bytes above 127 from being sign-extended into other characters.
    for (; text[n] && n + 1 < kTextCapacity; ++n) out[n] = char16_t(uint8_t(text[n]));
    out[n] = 0;
}

void PutInt(char16_t* out, int64_t v) { IntToText(v, out, kTextCapacity); }

void PutNumber(char16_t* out, double v, int decimals) { FormatNumber(v, out, kTextCapacity, decimals, true); }

// Appends text behind what out already holds, within the buffer.
void Append(char16_t* out, const char16_t* text) {
    // The texts written here are shorter than kTextCapacity, so at least one place is left and Put
    // can still write its closing zero.
    const size_t n = Length(out);
    Put(out + n, text, kTextCapacity - n);
}

// "%s  (+%s)" of two numbers.
void PutWithSpan(char16_t* out, double value, double span, int decimals) {
    char16_t a[64], b[64];
    FormatNumber(value, a, 64, decimals, true);
    FormatNumber(span, b, 64, decimals, true);
    Put(out, a);
    Append(out, u"  (+");
    Append(out, b);
    Append(out, u")");
}

// "prefix (number)" with the number text.
void PutWithNumber(char16_t* out, const char16_t* prefix, double v, int decimals) {
    char16_t number[64];
    FormatNumber(v, number, 64, decimals, true);
    Put(out, prefix);
    Append(out, u" (");
    Append(out, number);
    Append(out, u")");
}

// Three letters, in either case, are enough to tell the width words apart: "byl", "byb" and "def".
// This also accepts what GetSelectionPropText writes, such as "ByLayer" followed by a number in
// brackets. A shorter text stops at its closing zero, and tolower sees only ASCII, the range it
// can handle here.
bool StartsLike(const char16_t* text, const char16_t* word) {
    for (int i = 0; i < 3; ++i) {
        const char16_t a = text[i];
        if (!a || a > 0x7F || std::tolower(int(a)) != std::tolower(int(word[i]))) return false;
    }
    return true;
}

// ---- the entity side ----

bool Matches(const DrDbEntity* e, int32_t key) { return e && (key == kAllTypes || e->GetType() == key); }

// The entity base first, then the entity's own slots.
void EntityText(DrDbEntity* e, uint32_t id, char16_t* out) {
    // The text is emptied again after each refusal, so that nothing a failed call left behind is
    // taken for a value. If both refuse, the result is an empty text.
    out[0] = 0;
    if (!e->GetBasePropText(int(id), out, kTextCapacity)) {
        out[0] = 0;
        if (!e->GetPropText(int(id), out, kTextCapacity)) out[0] = 0;
    }
}

// One static buffer serves all calls, which keeps 16 KB off the stack. Its contents last only
// until the next comparison, and two calls must not use it at once.
char16_t* CompareBuffer() {
    static char16_t buffer[kCompareCapacity];
    return buffer;
}

// Reading, listing and setting a current record all choose the table here, so a new kind of record
// row needs its case added. Other ids give null, which the callers accept.
DrDbSymbolTable* RecordTable(DrDrawing* d, uint32_t id) {
    switch (id) {
    case kDrwPropCurrentLayer: return d->GetTable(kTableLayer);
    case kDrwPropCurrentLinetype: return d->GetTable(kTableLinetype);
    case kDrwPropCurrentTextStyle: return d->GetTable(kTableTextStyle);
    case kDrwPropCurrentDimStyle: return d->GetTable(kTableDimStyle);
    case kDrwPropCurrentPntStyle: return d->GetTable(kTablePntStyle);
    default: return nullptr;
    }
}

void AddRecordItems(DrPropRowDef& def, DrDrawing* d) {
    // Items are record serials, the same numbers GetSelectionPropText writes and SetSelectionProp
    // looks up.
    if (DrDbSymbolTable* t = RecordTable(d, uint32_t(def.id)))
        for (DrDbTableRecord* r = t->GetFirstRecord(); r; r = DrDbSymbolTable::NextRecord(r)) def.AddItem(r->GetSerial());
    def.SortList(d);
}

void AddColorItems(DrPropRowDef& def, DrDrawing* d) {
    // Items are positions in the list of used colours, not the colours themselves. The colour
    // chooser comes last.
    const DrUsedColors* used = d->GetUsedColors();
    for (int i = 0; used && i < used->GetCount(); ++i) def.AddItem(i);
    def.AddItem(kColorChooserItem);
}

int ColorPosition(DrDrawing* d, int32_t color) {
    const DrUsedColors* used = d->GetUsedColors();
    for (int i = 0; used && i < used->GetCount(); ++i)
        if (used->Get(i) == color) return i;
    // A colour missing from the list is shown as -1, and SetSelectionProp ignores that number if
    // it comes back.
    return -1;
}

void Choices(DrPropRowDef& def, const char16_t* k0, const char16_t* k1, const char16_t* k2) {
    const CWvLangTable& lang = LangTable();
    def.SetChoiceTexts(lang.GetText(k0), lang.GetText(k1), k2 ? lang.GetText(k2) : u"");
}

// An undo group for the length of a scope, when the drawing keeps a history.
struct UndoGroup {
    DrUndoList* list;
    explicit UndoGroup(DrDrawing* d) : list(d ? d->GetUndoList() : nullptr) {
        if (list) list->BeginGroup();
    }
    ~UndoGroup() {
        if (list) list->EndGroup();
    }
};

}  // namespace

// With a type key, the first matching entity in the selection describes the row for all of them.
// Key 0 uses the fixed list below, whose row numbers are the display order.
bool DrWindowSelProps::GetSelectionPropRow(int32_t typeKey, uint32_t row, DrPropRowDef* def) {
    if (!m_w.GetBlock() || !def) return false;
    if (typeKey != 0) {
        DrDbEntity* e = nullptr;
        for (DrEntPtr* p = m_w.GetBlock()->GetSelSet().GetFirst(); p && !e; p = p->Next())
            if (Matches(p->entity, typeKey)) e = p->entity;
        if (!e) return false;
        // Rows below d come from the entity base and the rest from the entity's own list, counted
        // from 0 again. Row 16 is therefore own row 1 for a point or polyline, but own row 0 for
        // other types.
        const uint32_t d = e->GetType() == kPointType || e->GetType() == kPolylineType ? 15 : 16;
        return row < d ? e->GetBasePropRow(int(row), *def) : e->GetPropRow(int(row - d), *def);
    }
    DrDrawing* d = m_w.GetDrawing();
    const CWvLangTable& lang = LangTable();
    enum : uint32_t { kReadOnly = 1, kDisabled = 4 };
    // In this list the second argument of Set is 2 for rows that get list items and 8 for rows
    // that get choice texts.
    switch (row) {
    case 0: def->SetHeading(lang.GetText(u"PROP_GENERAL"), 1); break;
    case 1: def->Set(kDrwPropFileName, 1, u"PROP_FILENAME", kReadOnly); break;
    case 2:
        def->Set(kDrwPropColor, 2, u"PROP_COLOR", 0);
        if (d) AddColorItems(*def, d);
        break;
    case 3:
        def->Set(kDrwPropFillColor, 2, u"PROP_FCOLOR", 0);
        if (d) AddColorItems(*def, d);
        break;
    case 4:
        def->Set(kDrwPropCurrentLayer, 2, u"PROP_LAYER", 0);
        if (d) AddRecordItems(*def, d);
        break;
    case 5:
        def->Set(kDrwPropCurrentLinetype, 2, u"PROP_LINETYPE", 0);
        if (d) AddRecordItems(*def, d);
        break;
    case 6: def->Set(kDrwPropLinetypeScale, 1, u"PROP_LTSCALE", 0); break;
    case 7: def->Set(kDrwPropCurrentWidth, 1, u"PROP_LWIDTH", 0); break;
    case 8:
        // The order of the choices is the stored number: SetSelectionProp takes 0 to 2 as the
        // display mode.
        def->Set(kDrwPropWidthDisplayMode, 8, u"PROP_LWDISPLAY", 0);
        Choices(*def, u"PROP_LW_THIN", u"PROP_LW_REAL", u"PROP_LW_PIXEL");
        break;
    case 9:
        // The scale can be edited only in display mode 2, the third choice of the row before.
        // Without a drawing it is disabled too.
        def->Set(kDrwPropWidthScale, 1, u"PROP_LWSCALE", d && d->GetWidthDisplayMode() == 2 ? 0u : uint32_t(kDisabled));
        break;
    case 10: def->Set(kDrwPropDefaultWidth, 1, u"PROP_LWDEFAULT", 0); break;
    case 11:
        def->Set(kDrwPropCurrentTextStyle, 2, u"PROP_TEXTSTYLE", 0);
        if (d) AddRecordItems(*def, d);
        break;
    case 12:
        def->Set(kDrwPropCurrentDimStyle, 2, u"PROP_DIMSTYLE", 0);
        if (d) AddRecordItems(*def, d);
        break;
    case 13:
        def->Set(kDrwPropCurrentPntStyle, 2, u"PROP_PNTSTYLE", 0);
        if (d) AddRecordItems(*def, d);
        break;
    case 14: def->SetHeading(lang.GetText(u"PROP_BLOCK"), 2); break;
    case 15:
        def->Set(kWndPropBlock, m_w.GetBlock()->IsModelSpace() || m_w.GetBlock()->IsLayout() ? 5 : 1,
                 u"PROP_BLOCK_NAME", 0);
        break;
    case 16: def->Set(kBlockPropExtentsXMin, 1, u"PROP_XMIN", kReadOnly); break;
    case 17: def->Set(kBlockPropExtentsYMin, 1, u"PROP_YMIN", kReadOnly); break;
    case 18: def->Set(kBlockPropExtentsXMax, 1, u"PROP_XMAX", kReadOnly); break;
    case 19: def->Set(kBlockPropExtentsYMax, 1, u"PROP_YMAX", kReadOnly); break;
    case 20: def->Set(kBlockPropBaseX, 1, u"PROP_XBASE", 0); break;
    case 21: def->Set(kBlockPropBaseY, 1, u"PROP_YBASE", 0); break;
    case 22: def->Set(kBlockPropEntityCount, 1, u"PROP_BLOCK_NENTS", kReadOnly); break;
    case 23: def->SetHeading(lang.GetText(u"PROP_VIEW"), 3); break;
    case 24: def->Set(kWndPropViewXmin, 1, u"PROP_WND_XMIN", kReadOnly); break;
    case 25: def->Set(kWndPropViewYmin, 1, u"PROP_WND_YMIN", kReadOnly); break;
    case 26: def->Set(kWndPropViewXmax, 1, u"PROP_WND_XMAX", kReadOnly); break;
    case 27: def->Set(kWndPropViewYmax, 1, u"PROP_WND_YMAX", kReadOnly); break;
    case 28: def->Set(kWndPropViewCentreX, 1, u"PROP_XCEN", 0); break;
    case 29: def->Set(kWndPropViewCentreY, 1, u"PROP_YCEN", 0); break;
    case 30: def->Set(kWndPropViewWidth, 1, u"PROP_WIDTH", 0); break;
    case 31: def->Set(kWndPropViewHeight, 1, u"PROP_HEIGHT", 0); break;
    case 32: def->Set(kWndPropSizeText, 1, u"PROP_WND_SIZE", kReadOnly); break;
    case 33: def->Set(kWndPropScale, 1, u"PROP_WND_PIXELSIZE", 0); break;
    case 34: def->Set(kWndPropPaintDuration, 1, u"PROP_WND_DTIME", kReadOnly); break;
    case 35:
        def->Set(kWndPropRulers, 8, u"PROP_WND_RULERS", 0);
        Choices(*def, u"PROP_NO", u"PROP_YES", nullptr);
        break;
    default: break;  // past the last row: true, the definition untouched
    }
    return true;
}

// The result means different things on the two sides. With a type key, true says that the values
// differ and false that text holds the common value, or is empty if nothing matched. With key 0,
// true says that the id is known.
bool DrWindowSelProps::GetSelectionPropText(int32_t typeKey, uint32_t id, char16_t* text) {
    if (!m_w.GetBlock() || !text) return false;
    if (typeKey != 0) {
        text[0] = 0;
        char16_t* other = CompareBuffer();
        std::memset(other, 0, kCompareCapacity * sizeof(char16_t));
        for (DrEntPtr* p = m_w.GetBlock()->GetSelSet().GetFirst(); p; p = p->Next()) {
            if (!Matches(p->entity, typeKey)) continue;
            // An empty text marks that no value has been taken yet, so the first one goes straight
            // into the caller's buffer.
            if (!text[0]) {
                EntityText(p->entity, id, text);
                continue;
            }
            EntityText(p->entity, id, other);
            // The closing zero is compared as well, so "5" and "50" count as different. The first
            // difference settles the answer and ends the walk.
            if (std::char_traits<char16_t>::compare(text, other, Length(text) + 1) != 0) {
                Put(text, kVaries);
                return true;
            }
        }
        return false;
    }

    DrDrawing* d = m_w.GetDrawing();
    // Numbers use the drawing's own precision, or 4 decimals when the window has no drawing.
    const int n = d ? d->GetSettings().linearPrecision : 4;
    const CGeRect& v = m_w.VisibleRect();
    // Ids the drawing does not answer fall through to the block and view switch further down.
    // Without a drawing, only that second switch is tried.
    if (d) {
        switch (id) {
        case kDrwPropFileName: Put(text, GetFileNamePart(d->GetFileName(), true)); return true;
        case kDrwPropColor: PutInt(text, ColorPosition(d, d->GetCurrentColor())); return true;
        case kDrwPropFillColor: PutInt(text, ColorPosition(d, d->GetCurrentFillColor())); return true;
        case kDrwPropCurrentLayer:
        case kDrwPropCurrentLinetype:
        case kDrwPropCurrentTextStyle:
        case kDrwPropCurrentDimStyle:
        case kDrwPropCurrentPntStyle: {
            DrDbSymbolTable* t = RecordTable(d, id);
            DrDbTableRecord* r = t ? t->GetCurrentRecord() : nullptr;
            // Serial 0 stands for no current record.
            PutInt(text, r ? r->GetSerial() : 0);
            return true;
        }
        case kDrwPropLinetypeScale: PutNumber(text, d->GetCurrentLinetypeScale(), n); return true;
        case kDrwPropCurrentWidth: {
            // Widths are whole thousandths, so 250 is shown as 0.25. Negative numbers are modes:
            // -1 by layer, -2 by block, -3 default.
            const int32_t w = d->GetCurrentLineWidth();
            if (w == -1) {
                const DrDbLayer* layer = d->GetLayerTable() ? d->GetLayerTable()->GetCurrentLayer() : nullptr;
                // A width by layer also shows the current layer's own width. A layer set to -3
                // reads as default, while a missing layer or another negative number gives a
                // question mark.
                const int32_t l = layer ? layer->GetLineWeight() : -1;
                if (l == -3) Put(text, u"ByLayer (default)");
                else if (l >= 0) PutWithNumber(text, u"ByLayer", l / 1000.0, n);
                else Put(text, u"ByLayer (?)");
            } else if (w == -2) {
                Put(text, u"ByBlock");
            } else if (w == -3) {
                PutWithNumber(text, u"Default", d->GetDefaultLineWidth() / 1000.0, n);
            } else {
                PutNumber(text, w / 1000.0, n);
            }
            return true;
        }
        case kDrwPropWidthDisplayMode: PutInt(text, d->GetWidthDisplayMode()); return true;
        case kDrwPropWidthScale: PutNumber(text, d->GetWidthScale(), n); return true;
        case kDrwPropDefaultWidth: PutNumber(text, d->GetDefaultLineWidth() / 1000.0, n); return true;
        default: break;
        }
    }
    // This is a copy taken once, so the limits and the spans in brackets come from the same
    // rectangle.
    const CGeRect e = m_w.GetBlock()->GetExtentsOrDefault();
    switch (id) {
    case kWndPropBlock: Put(text, m_w.GetBlock()->GetDisplayName()); return true;
    case kBlockPropExtentsXMin: PutNumber(text, e.xmin, n); return true;
    case kBlockPropExtentsYMin: PutNumber(text, e.ymin, n); return true;
    case kBlockPropExtentsXMax: PutWithSpan(text, e.xmax, e.xmax - e.xmin, n); return true;
    case kBlockPropExtentsYMax: PutWithSpan(text, e.ymax, e.ymax - e.ymin, n); return true;
    case kBlockPropBaseX: PutNumber(text, m_w.GetBlock()->GetBasePoint().x, n); return true;
    case kBlockPropBaseY: PutNumber(text, m_w.GetBlock()->GetBasePoint().y, n); return true;
    case kBlockPropInsertUnits: PutInt(text, m_w.GetBlock()->GetInsUnits()); return true;
    case kBlockPropEntityCount: PutInt(text, m_w.GetBlock()->CountEntities()); return true;
    case kWndPropViewXmin: PutNumber(text, v.xmin, n); return true;
    case kWndPropViewYmin: PutNumber(text, v.ymin, n); return true;
    case kWndPropViewXmax: PutNumber(text, v.xmax, n); return true;
    case kWndPropViewYmax: PutNumber(text, v.ymax, n); return true;
    case kWndPropViewCentreX: PutNumber(text, (v.xmin + v.xmax) / 2, n); return true;
    case kWndPropViewCentreY: PutNumber(text, (v.ymin + v.ymax) / 2, n); return true;
    case kWndPropViewWidth: PutNumber(text, v.xmax - v.xmin, n); return true;
    case kWndPropViewHeight: PutNumber(text, v.ymax - v.ymin, n); return true;
    case kWndPropSizeText: {
        char buf[48];
        std::snprintf(buf, sizeof buf, "%d x %d", int(m_w.PixelWidth()), int(m_w.PixelHeight()));
        PutAscii(text, buf);
        return true;
    }
    // The scale has a fixed 5 decimals, independent of the drawing's precision.
    case kWndPropScale: PutNumber(text, m_w.ScaleX(), 5); return true;
    case kWndPropPaintDuration: PutInt(text, m_w.Paint().duration); return true;
    case kWndPropRulers: PutInt(text, m_w.Frame().rulers ? 1 : 0); return true;
    default: return false;
    }
}

// Returns false only without a block or for an id it does not handle. True does not prove a
// change: locked entities, refused texts and values out of range are passed over silently.
bool DrWindowSelProps::SetSelectionProp(int32_t typeKey, uint32_t id, const char16_t* text) {
    if (!m_w.GetBlock()) return false;
    if (!text) text = u"";
    DrDbBlock& block = *m_w.GetBlock();
    DrDrawing* d = m_w.GetDrawing();
    // Opened before the id is examined, so all changes made below fall into this group.
    UndoGroup group(d);
    if (typeKey != 0) {
        for (DrEntPtr* p = block.GetSelSet().GetFirst(); p; p = p->Next()) {
            DrDbEntity* e = p->entity;
            if (!Matches(e, typeKey)) continue;
            // Must be a copy: Regen can change the entity's extents, and a reference would then
            // compare the new rectangle with itself.
            const CGeRect before = e->GetExtents();
            if (e->IsLocked()) continue;
            // The entity base has the first chance at the id, then the entity's own properties. If
            // both refuse, the entity is not regenerated.
            if (!e->SetBasePropText(int(id), text) && !e->SetPropText(int(id), text)) continue;
            e->Regen();
            // Whether the window needs this option depends on the whole block, so the block is
            // asked again after the change.
            if (id == kEntPropFillAlpha)
                m_w.Change().SetOption(&DrWindowPaintOptions::rasterImageDib, block.HoldsAlphaFills());
            const CGeRect& after = e->GetExtents();
            if (after.xmin != before.xmin || after.ymin != before.ymin || after.xmax != before.xmax ||
                after.ymax != before.ymax)
                block.ClearExtents();
        }
        // Grips were placed for the old shapes, so they are built again, but only if some are
        // present.
        if (block.GetSelSet().GetGripCount() > 0) block.GetSelSet().BuildGrips(false);
        // Clearing inside the loop only marks the extents as out of date. They are computed once
        // here, however many entities moved, and then passed to the window.
        if (block.GetExtents().IsZero()) {
            block.UpdateExtents(nullptr);
            m_w.SetExtents(block.GetExtentsOrDefault(), true);
        }
        return true;
    }

    const double v = ReadReal(text);
    // A copy, because panning and zooming change the visible rectangle.
    const CGeRect r = m_w.VisibleRect();
    switch (id) {
    case kWndPropScale: m_w.SetScale(v); return true;
    // The edit gives an absolute centre but Pan takes a distance: for a view from 0 to 100 and a
    // new centre of 80, it is 80 - 50 = 30.
    case kWndPropViewCentreX: m_w.Pan(v - (r.xmin + r.xmax) / 2, 0.0); return true;
    case kWndPropViewCentreY: m_w.Pan(0.0, v - (r.ymin + r.ymax) / 2); return true;
    case kWndPropViewWidth:
        // The factor is old width over new width, so going from 200 to 50 units zooms in by 4.
        // Zero, negative and NaN widths fail the test and never reach the division.
        if (v > 0.0) m_w.ZoomAt(r.GetWidth() / v, false, 0.0, 0.0);
        return true;
    case kWndPropViewHeight:
        if (v > 0.0) m_w.ZoomAt(r.GetHeight() / v, false, 0.0, 0.0);
        return true;
    case kWndPropRulers: m_w.Rulers().ShowRulers(ReadInt32(text) != 0); return true;
    case kBlockPropBaseX: block.SetBasePoint({v, block.GetBasePoint().y}); return true;
    case kBlockPropBaseY: block.SetBasePoint({block.GetBasePoint().x, v}); return true;
    case kBlockPropInsertUnits: {
        const int32_t u = ReadInt32(text);
        // Units outside 0 to 20 are dropped. An ordinary block stores the unit itself, while for
        // the model space it goes into the drawing's settings.
        if (u < 0 || u > 20) return true;
        if (block.IsOrdinary()) block.SetInsUnits(u);
        else if (block.IsModelSpace() && d) d->Settings().insertionUnits = u;
        return true;
    }
    default: break;
    }
    // What is left belongs to the drawing, so without one the id is refused.
    if (!d) return false;
    switch (id) {
    case kDrwPropCurrentLayer:
    case kDrwPropCurrentLinetype:
    case kDrwPropCurrentTextStyle:
    case kDrwPropCurrentDimStyle:
    case kDrwPropCurrentPntStyle: {
        DrDbSymbolTable* t = RecordTable(d, id);
        // A serial that is not in the table leaves the current record as it is.
        if (DrDbTableRecord* rec = t ? t->FindBySerial(ReadInt64(text)) : nullptr) t->SetCurrentRecord(rec);
        return true;
    }
    case kDrwPropLinetypeScale:
        if (v >= 0.001 && v <= 1000.0) d->SetLinetypeScale(v);
        return true;
    case kDrwPropWidthDisplayMode: {
        const int32_t e = ReadInt32(text);
        if (e < 0 || e > 2) return true;
        // The drawing is touched only on a real change, but the window's option is set each time,
        // so that both hold the same mode afterwards.
        if (e != d->GetWidthDisplayMode()) d->SetWidthDisplayMode(e);
        m_w.Change().SetOption(&DrWindowPaintOptions::penWidthMode, e);
        return true;
    }
    case kDrwPropWidthScale:
        d->SetWidthScale(v);
        if (v > 0.0) m_w.Change().SetOption(&DrWindowPaintOptions::penWidthUnit, v);
        return true;
    case kDrwPropCurrentWidth: {
        int32_t w;
        // Words are tried before numbers. A number is rounded to thousandths: 0.25 becomes 250.5
        // and is cut to 250. The limit of 32.75 gives 32750, which still fits the 16-bit type.
        // Plain -1 and -2 are accepted as modes, and anything else keeps the old width.
        if (StartsLike(text, u"ByLayer")) w = -1;
        else if (StartsLike(text, u"ByBlock")) w = -2;
        else if (StartsLike(text, u"Default")) w = -3;
        else if (v >= 0.0 && v <= 32.75) w = int16_t(std::trunc(v * 1000.0 + 0.5));
        else if (v == -1.0 || v == -2.0) w = int32_t(v);
        else return true;
        d->SetCurrentWidth(w);
        return true;
    }
    case kDrwPropDefaultWidth: {
        // Unlike the current width, the default must be above 0. Written as a negated test, the
        // condition also turns away NaN.
        if (!(v > 0.0 && v <= 32.75)) return true;
        const int16_t w = int16_t(std::trunc(v * 1000.0 + 0.5));
        // The stored limit is checked after rounding, and an unchanged width is not set again.
        if (w <= DrDrawing::kMaxDefaultWidth && w != d->GetDefaultLineWidth()) d->SetDefaultLineWidth(w);
        return true;
    }
    case kDrwPropColor:
    case kDrwPropFillColor: {
        const int32_t i = ReadInt32(text);
        const DrUsedColors* used = d->GetUsedColors();
        // Turns away -1, the chooser item and positions past the end of the list, so Get sees only
        // valid ones.
        if (!used || i < 0 || i >= used->GetCount()) return true;
        if (id == kDrwPropColor)
            d->SetColor(used->Get(i));
        else d->SetFillColor(used->Get(i));
        return true;
    }
    default: return false;
    }
}
