// The drawing's property dispatchers: ids 3001-3289 to and from the
// engine-wide value slots.
#include <cstdio>

#include "base/ObjectId.h"
#include "database/props/Color.h"
#include "database/entity/DrDbBlock.h"
#include "database/tables/DrDbBlockTable.h"
#include "database/styles/DrDbDimStyleTable.h"
#include "database/tables/DrDbLayerTable.h"
#include "database/styles/DrDbLinetype.h"
#include "database/styles/DrDbLinetypeTable.h"
#include "database/styles/DrDbMlineStyleTable.h"
#include "database/styles/DrDbPntStyleTable.h"
#include "database/styles/DrDbTextStyleTable.h"
#include "database/drawing/DrDrawing.h"
#include "database/drawing/DrDrawingLinks.h"
#include "database/drawing/DrDrawingPropId.h"
#include "database/props/DrPropValue.h"
#include "database/tables/DrTableType.h"
#include "database/undo/DrUndoList.h"
#include "database/tables/RecordCompare.h"

namespace {

// Reads the slot that kind names as an on/off value. A string or a handle counts as false, so a
// caller that must refuse such kinds has to test kind itself.
bool BoolOf(const DrPropValue& p, int kind) {
    switch (kind) {
    case kPropBool: return p.boolValue;
    case kPropInt: return p.intValue != 0;
    case kPropInt64: return p.int64Value != 0;
    case kPropDouble: return p.doubleValue != 0.0;
    default: return false;
    }
}

// Gives an integer from a bool, int or int64 value. Doubles, strings and handles are refused and
// leave out untouched. An int64 keeps only its low 32 bits, so 4294967297 arrives as 1.
bool IntOf(const DrPropValue& p, int kind, int32_t& out) {
    switch (kind) {
    case kPropBool: out = p.boolValue ? 1 : 0; return true;
    case kPropInt: out = p.intValue; return true;
    case kPropInt64: out = int32_t(p.int64Value); return true;
    default: return false;
    }
}

// Accepts doubles and both integer kinds. Unlike IntOf it refuses a bool, and out is written only
// when the result is true.
bool DoubleOf(const DrPropValue& p, int kind, double& out) {
    switch (kind) {
    case kPropDouble: out = p.doubleValue; return true;
    case kPropInt: out = p.intValue; return true;
    case kPropInt64: out = double(p.int64Value); return true;
    default: return false;
    }
}

// Writes the colour as decimal red, green, blue, with red in the lowest byte: 0x96DCDC becomes
// "220, 220, 150". Each part is masked to 0-255, so the longest text has 13 characters and fits
// the buffer.
void PutRGBText(DrPropValue& p, int32_t rgb) {
    char text[40];
    std::snprintf(text, sizeof text, "%d, %d, %d", rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
    // Widening char by char is enough here because the text holds only ASCII digits, commas and
    // spaces.
    std::u16string t(text, text + std::char_traits<char>::length(text));
    p.SetString(t);
}

// A view colour: an int RGB, or a colour text that gives an RGB value.
bool PutViewColor(const DrPropValue& p, int kind, int32_t& field) {
    int32_t color = 0;
    if (kind == kPropString) {
        // A negative result is a colour that is not plain RGB, which a view colour cannot hold, so
        // it is refused and the field keeps its old value.
        if (!ParseColor(p.Text(), false, color) || color < 0) return false;
    } else if (!IntOf(p, kind, color)) {
        return false;
    }
    // The mask keeps the field in the 0x00BBGGRR form. Integers are not tested for sign as texts
    // are, so -1 is stored as 0xFFFFFF, white.
    field = color & 0xFFFFFF;
    return true;
}

// The colour's palette index when it has one (by layer 256), else 0.
int IndexOf(int32_t color) {
    // By layer is answered before the palette test, as 256, which is also the top of the index
    // range that PutColorProp accepts.
    if (color == kColorByLayer) return 256;
    return IsIndexColor(color) ? ColorToIndex(color) : 0;
}

// Gives a colour that can be shown, whatever form is stored. A palette colour is looked up; any
// other negative colour has no RGB of its own and takes the model foreground from
// EngineDrawingSettings(), since this helper has no drawing to ask. Plain RGB passes through.
int32_t RGBOf(int32_t color) {
    if (IsIndexColor(color)) return GetPaletteEntry(ColorToIndex(color));
    if (color < 0) return EngineDrawingSettings().modelForegroundColor;
    return color;
}

bool GetColorProp(DrPropValue& p, int which, int32_t color) {
    switch (which) {
    case 0: {
        char16_t text[kColorTextCapacity];
        ColorToString(color, text, kColorTextCapacity);
        p.SetString(text);
        return true;
    }
    case 1: p.boolValue = color == kColorByLayer; return true;
    case 2: p.boolValue = color == kColorByBlock; return true;
    case 3:
        // Index 0 alone is ambiguous. The bool slot settles it: false means a plain RGB colour,
        // true a colour that is not RGB.
        p.intValue = IndexOf(color);
        p.boolValue = color < 0;
        return true;
    default:
        p.intValue = RGBOf(color);
        p.boolValue = color >= 0;
        return true;
    }
}

// Counterpart of GetColorProp with the same offsets. Returns 1 when color was written, and 0 with
// color unchanged when the value's kind or text cannot be used.
int PutColorProp(const DrPropValue& p, int which, int kind, int32_t& color) {
    int32_t v = 0;
    switch (which) {
    case 0:
        if (kind == kPropString) {
            // Parsing goes into a local so that a text that fails cannot disturb the stored
            // colour. Negative results are kept here, unlike in PutViewColor, because an entity
            // colour may be by layer, by block or a palette colour.
            int32_t parsed = kColorByBlock;
            if (!ParseColor(p.Text(), true, parsed)) return 0;
            color = parsed;
            return 1;
        }
        // A number sent to the text id is taken as RGB, the same as for the RGB id.
        if (!IntOf(p, kind, v)) return 0;
        color = v & 0xFFFFFF;
        return 1;
    // The value itself is not looked at for by layer and by block: setting either property to
    // false still selects that colour.
    case 1: color = kColorByLayer; return 1;
    case 2: color = kColorByBlock; return 1;
    case 3:
        if (!IntOf(p, kind, v)) return 0;
        // 1-256 goes through IndexToColor and 259 selects the background colour. Every other
        // number, such as 0, 257 or -5, becomes by block and still counts as accepted.
        if (v >= 1 && v <= 256) {
            IndexToColor(v, color);
        } else if (v == 259) {
            color = kColorBackground;
        } else {
            color = kColorByBlock;
        }
        return 1;
    default:
        if (!IntOf(p, kind, v)) return 0;
        color = v & 0xFFFFFF;
        return 1;
    }
}

// Offers the record both as a handle and by name, the two forms RecordFor takes back. Without a
// record the handle is null and the text empty.
void GetRecord(DrPropValue& p, DrDbTableRecord* record) {
    p.handleValue = record;
    p.SetString(record ? record->GetName() : u"");
}

// A record of the table: by handle (a record of this table) or by name.
DrDbTableRecord* RecordFor(const DrPropValue& p, int kind, DrDbSymbolTable& table) {
    if (kind == kPropString) return table.FindByName(p.Text());
    if (kind != kPropHandle) return nullptr;
    auto* object = static_cast<CWvObject*>(p.handleValue);
    // The record test has to come before the cast below, because a handle may point to an object
    // that is no table record.
    if (!object || !DrDbTableRecord::IsTableRecord(object)) return nullptr;
    auto* record = static_cast<DrDbTableRecord*>(object);
    // A matching type is not enough: a layer of another drawing has the right type too, and only
    // Contains keeps it from becoming current here.
    return record->GetTableType() == table.GetTableType() && table.Contains(record) ? record : nullptr;
}

}  // namespace

// Fills the slots that suit the property, sometimes several at once, and returns false for an id
// it does not know. The ranges are tried first, then the view colours, then the single properties.
bool DrDrawing::GetPropValue(int id, DrPropValue& p) {
    // Clearing comes before any lookup, so it also happens when the id turns out to be unknown.
    p.Clear();
    DrDrawingSettings& st = m_settings;
    if (id >= kDrwPropUserInt0 && id < kDrwPropUserInt0 + kUserValueCount) {
        p.intValue = m_userInts[id - kDrwPropUserInt0];
        return true;
    }
    if (id >= kDrwPropUserDouble0 && id < kDrwPropUserDouble0 + kUserValueCount) {
        p.doubleValue = m_userDoubles[id - kDrwPropUserDouble0];
        return true;
    }
    if (id >= kDrwPropUserString0 && id < kDrwPropUserString0 + kUserValueCount) {
        p.SetString(m_userStrings[id - kDrwPropUserString0]);
        return true;
    }
    // The offset selects the form: 3084 - 3081 = 3 asks for the palette index of m_color.
    if (id >= kDrwPropColor && id <= kDrwPropColorRGB) return GetColorProp(p, id - kDrwPropColor, m_color);
    if (id >= kDrwPropFillColor && id <= kDrwPropFillColorRGB)
        return GetColorProp(p, id - kDrwPropFillColor, m_fillColor);
    // The first switch only finds which view colour is meant; the pointer stays null for other
    // ids, which go on to the second switch. This way all seven colours share one output, as a
    // number and as text.
    const int32_t* viewColor = nullptr;
    switch (id) {
    case kDrwPropModelBackground: viewColor = &st.modelBackgroundColor; break;
    case kDrwPropPaperBackground: viewColor = &st.paperBackgroundColor; break;
    case kDrwPropModelForeground: viewColor = &st.modelForegroundColor; break;
    case kDrwPropPaperForeground: viewColor = &st.paperForegroundColor; break;
    case kDrwPropModelCursor: viewColor = &st.modelCursorColor; break;
    case kDrwPropPaperCursor: viewColor = &st.paperCursorColor; break;
    case kDrwPropPaperSheet: viewColor = &st.paperSheetColor; break;
    default: break;
    }
    if (viewColor) {
        p.intValue = *viewColor;
        PutRGBText(p, *viewColor);
        return true;
    }
    switch (id) {
    case kDrwPropUid: p.SetString(GetUidText()); return true;
    case kDrwPropFileName: p.SetString(m_fileName); return true;
    case kDrwPropDescription: p.SetString(m_description); return true;
    case kDrwPropReadOnly: p.boolValue = m_readOnly != 0; return true;
    case kDrwPropModified: p.boolValue = m_modified != 0; return true;
    case kDrwPropNextObjectId: {
        // The int slot may cut a large id to 32 bits; the int64 slot and the text are there for
        // the full value.
        p.intValue = int32_t(m_nextId);
        p.int64Value = int64_t(m_nextId);
        char16_t text[kIdTextCapacity];
        FormatIdText(m_nextId, text);
        p.SetString(text);
        return true;
    }
    case kDrwPropLayoutViewsLinked: p.boolValue = st.layoutViewsLinked != 0; return true;
    case kDrwPropTransparentFills: p.boolValue = HasTransparentFills(); return true;
    case kDrwPropBlockRefGripsMode: p.intValue = m_gripsMode; return true;
    case kDrwPropExtentsWithHidden: p.boolValue = m_extentsWithHidden != 0; return true;
    case kDrwPropUndoRecording: p.boolValue = m_undo->IsRecording(); return true;
    case kDrwPropCurrentLayer: GetRecord(p, m_layers->GetCurrentRecord()); return true;
    case kDrwPropCurrentLinetype: GetRecord(p, m_linetypes->GetCurrentRecord()); return true;
    case kDrwPropLinetypeScale: p.doubleValue = m_linetypeScale; return true;
    case kDrwPropCurrentTextStyle: GetRecord(p, m_textStyles->GetCurrentRecord()); return true;
    case kDrwPropCurrentDimStyle: GetRecord(p, m_dimStyles->GetCurrentRecord()); return true;
    case kDrwPropCurrentPntStyle: GetRecord(p, m_pntStyles->GetCurrentRecord()); return true;
    case kDrwPropCurrentMlineStyle: GetRecord(p, m_mlineStyles->GetCurrentRecord()); return true;
    case kDrwPropCurrentBlock: GetRecord(p, m_blocks->GetCurrentRecord()); return true;
    // Only the handle is given for the current layout, while the current block and the other
    // current records also carry their name.
    case kDrwPropCurrentLayout: p.handleValue = m_currentLayout; return true;
    case kDrwPropBarcodeType: p.intValue = m_barcodeType; return true;
    case kDrwPropSolidBarcodes: p.boolValue = m_solidBarcodes != 0; return true;
    case kDrwPropWidthDisplayMode: p.intValue = m_widthDisplayMode; return true;
    case kDrwPropWidthScale: p.doubleValue = m_widthScale; return true;
    case kDrwPropCurrentWidth: p.intValue = m_currentWidth; return true;
    case kDrwPropDefaultWidth: p.intValue = m_defaultWidth; return true;
    case kDrwPropPickLockedLayers: p.boolValue = m_pickLocked != 0; return true;
    case kDrwPropExplodeArcs: p.boolValue = st.explodeArcs != 0; return true;
    case kDrwPropExplodeBulgePolylines: p.boolValue = st.explodeBulgePolylines != 0; return true;
    case kDrwPropExplodeSimplePolylines: p.boolValue = st.explodeSimplePolylines != 0; return true;
    case kDrwPropExplodeTrueTypeText: p.boolValue = st.explodeTrueTypeText != 0; return true;
    // This and the following first and standard records are given as handles without a name.
    // SetPropValue has no case for them, which is what makes them read only.
    case kDrwPropFirstBlock: p.handleValue = m_blocks->FirstBlock(); return true;
    case kDrwPropStandardLayer: p.handleValue = m_layers->FindStandard(); return true;
    case kDrwPropContinuousLinetype: p.handleValue = m_linetypes->FindContinuous(); return true;
    case kDrwPropByLayerLinetype: p.handleValue = m_linetypes->FindByLayer(); return true;
    case kDrwPropByBlockLinetype: p.handleValue = m_linetypes->FindByBlock(); return true;
    case kDrwPropStandardTextStyle: p.handleValue = m_textStyles->FindStandard(); return true;
    case kDrwPropFirstPntStyle: p.handleValue = m_pntStyles->GetFirstRecord(); return true;
    case kDrwPropStandardDimStyle: p.handleValue = m_dimStyles->FindStandard(); return true;
    case kDrwPropStandardMlineStyle: p.handleValue = m_mlineStyles->FindStandard(); return true;
    case kDrwPropCircleResolution: p.intValue = st.circleResolution; return true;
    case kDrwPropSplineResolution: p.intValue = st.splineResolution; return true;
    case kDrwPropTextCurveResolution: p.intValue = st.textCurveResolution; return true;
    case kDrwPropMinPixelSize: p.doubleValue = m_minPixelSize; return true;
    case kDrwPropViewLimitsXmin: p.doubleValue = m_viewLimits.xmin; return true;
    case kDrwPropViewLimitsYmin: p.doubleValue = m_viewLimits.ymin; return true;
    case kDrwPropViewLimitsXmax: p.doubleValue = m_viewLimits.xmax; return true;
    case kDrwPropViewLimitsYmax: p.doubleValue = m_viewLimits.ymax; return true;
    case kDrwPropViewLimitsOn: p.boolValue = m_viewLimitsOn != 0; return true;
    case kDrwPropBlobSize: p.intValue = int32_t(m_blob.size()); return true;
    case kDrwPropBlob: p.handleValue = GetBlobData(); return true;
    default: return false;
    }
}

// p.kind tells which slot the caller filled. Returns 0 when the id or the kind is refused, else 1;
// for properties handed to a void setter, 1 means only that the value had a usable kind, as limits
// are then the setter's business.
int DrDrawing::SetPropValue(int id, const DrPropValue& p) {
    const int kind = p.kind;
    DrDrawingSettings& st = m_settings;
    int32_t i = 0;
    double d = 0.0;
    const bool isString = kind == kPropString;
    // Worked out once for all on/off properties. Since BoolOf gives false for strings and handles,
    // those cases do not refuse such a value but switch the property off.
    const bool b = BoolOf(p, kind);

    if (id >= kDrwPropUserInt0 && id < kDrwPropUserInt0 + kUserValueCount) {
        if (!IntOf(p, kind, i)) return 0;
        m_userInts[id - kDrwPropUserInt0] = i;
        return 1;
    }
    if (id >= kDrwPropUserDouble0 && id < kDrwPropUserDouble0 + kUserValueCount) {
        if (!DoubleOf(p, kind, d)) return 0;
        m_userDoubles[id - kDrwPropUserDouble0] = d;
        return 1;
    }
    if (id >= kDrwPropUserString0 && id < kDrwPropUserString0 + kUserValueCount) {
        if (!isString) return 0;
        SetUserString(id - kDrwPropUserString0, p.Text());
        return 1;
    }
    if (id >= kDrwPropColor && id <= kDrwPropColorRGB) return PutColorProp(p, id - kDrwPropColor, kind, m_color);
    if (id >= kDrwPropFillColor && id <= kDrwPropFillColorRGB)
        return PutColorProp(p, id - kDrwPropFillColor, kind, m_fillColor);

    // Shared by the tables whose current record may be set by name or by handle. An unknown name,
    // or a record of another table, returns 0 and leaves the current record as it was.
    auto current = [&](DrDbSymbolTable& table) {
        DrDbTableRecord* r = RecordFor(p, kind, table);
        if (!r) return 0;
        table.SetCurrentRecord(r);
        return 1;
    };
    // Changes one side and sends all four through SetViewLimits, so sides are set one call at a
    // time. Moving a range from 0-10 to 20-30 by setting xmin first makes that call with xmin 20
    // and xmax 10; setting xmax first avoids this.
    auto limit = [&](double CGeRect::*field) {
        if (!DoubleOf(p, kind, d)) return 0;
        CGeRect r = m_viewLimits;
        r.*field = d;
        SetViewLimits(r.xmin, r.ymin, r.xmax, r.ymax);
        return 1;
    };

    switch (id) {
    case kDrwPropUid:
        if (!isString) return 0;
        SetUid(p.Text());
        return 1;
    case kDrwPropFileName:
        if (!isString) return 0;
        SetFileName(p.Text());
        return 1;
    case kDrwPropDescription:
        if (!isString) return 0;
        SetDescription(p.Text());
        return 1;
    case kDrwPropReadOnly: SetReadOnly(b); return 1;
    case kDrwPropModified: SetModified(b); return 1;
    case kDrwPropLayoutViewsLinked: st.layoutViewsLinked = b ? 1 : 0; return 1;
    // The order of the && matters: SetGripsMode must not run with i still 0 when the kind was
    // refused.
    case kDrwPropBlockRefGripsMode: return IntOf(p, kind, i) && SetGripsMode(i) ? 1 : 0;
    case kDrwPropExtentsWithHidden: m_extentsWithHidden = b ? 1 : 0; return 1;
    case kDrwPropUndoRecording:
        // Tested before the switch so that this property cannot turn recording on or off halfway
        // through a group.
        if (m_undo->IsGroupOpen()) return 0;
        m_undo->SetRecording(b);
        return 1;
    // The helper's bool becomes the 1 or 0 returned here; on refusal the colour keeps its value.
    case kDrwPropModelBackground: return PutViewColor(p, kind, st.modelBackgroundColor);
    case kDrwPropPaperBackground: return PutViewColor(p, kind, st.paperBackgroundColor);
    case kDrwPropModelForeground: return PutViewColor(p, kind, st.modelForegroundColor);
    case kDrwPropPaperForeground: return PutViewColor(p, kind, st.paperForegroundColor);
    case kDrwPropModelCursor: return PutViewColor(p, kind, st.modelCursorColor);
    case kDrwPropPaperCursor: return PutViewColor(p, kind, st.paperCursorColor);
    case kDrwPropPaperSheet: return PutViewColor(p, kind, st.paperSheetColor);
    case kDrwPropCurrentLayer: return current(*m_layers);
    case kDrwPropCurrentLinetype: return current(*m_linetypes);
    // An out-of-range scale still returns 1, because only the kind is tested here and the range is
    // left to SetLinetypeScale.
    case kDrwPropLinetypeScale:
        if (!DoubleOf(p, kind, d)) return 0;
        SetLinetypeScale(d);
        return 1;
    case kDrwPropCurrentTextStyle: return current(*m_textStyles);
    case kDrwPropCurrentDimStyle: return current(*m_dimStyles);
    case kDrwPropCurrentPntStyle: return current(*m_pntStyles);
    case kDrwPropCurrentMlineStyle: return current(*m_mlineStyles);
    case kDrwPropCurrentBlock: {
        // The name path differs from the handle path. An unknown name clears the current block,
        // and a block that is deleted or not ordinary leaves it unchanged; both return 1. By
        // handle, a refused block returns 0.
        if (isString) {
            DrDbBlock* block = m_blocks->FindBlock(p.Text());
            if (!block) {
                m_blocks->SetCurrentRecord(nullptr);
                return 1;
            }
            if (block->IsOrdinary() && !block->IsDeleted()) m_blocks->SetCurrentRecord(block);
            return 1;
        }
        DrDbTableRecord* r = RecordFor(p, kind, *m_blocks);
        return r && m_blocks->SetCurrent(static_cast<DrDbBlock*>(r)) ? 1 : 0;
    }
    case kDrwPropCurrentLayout: {
        if (kind != kPropHandle) return 0;
        // A null handle is a valid request here and is passed on as no layout. It needs its own
        // test, since RecordFor returns null both for a null handle and for a record that does not
        // belong.
        if (!p.handleValue) return SetCurrentLayout(nullptr, true) ? 1 : 0;
        DrDbTableRecord* r = RecordFor(p, kind, *m_blocks);
        // The cast to DrDbBlock relies on RecordFor having found the record in m_blocks.
        return r && SetCurrentLayout(static_cast<DrDbBlock*>(r), true) ? 1 : 0;
    }
    case kDrwPropBarcodeType: return IntOf(p, kind, i) && SetBarcodeType(i) ? 1 : 0;
    case kDrwPropSolidBarcodes: SetSolidBarcodes(b); return 1;
    case kDrwPropWidthDisplayMode:
        if (!IntOf(p, kind, i)) return 0;
        SetWidthDisplayMode(i);
        return 1;
    case kDrwPropWidthScale:
        if (!DoubleOf(p, kind, d)) return 0;
        SetWidthScale(d);
        return 1;
    case kDrwPropCurrentWidth:
        if (!IntOf(p, kind, i)) return 0;
        SetCurrentWidth(i);
        return 1;
    case kDrwPropDefaultWidth:
        if (!IntOf(p, kind, i)) return 0;
        SetDefaultLineWidth(i);
        return 1;
    case kDrwPropPickLockedLayers: m_pickLocked = b ? 1 : 0; return 1;
    case kDrwPropExplodeArcs: st.explodeArcs = b ? 1 : 0; return 1;
    case kDrwPropExplodeBulgePolylines: st.explodeBulgePolylines = b ? 1 : 0; return 1;
    case kDrwPropExplodeSimplePolylines: st.explodeSimplePolylines = b ? 1 : 0; return 1;
    case kDrwPropExplodeTrueTypeText: st.explodeTrueTypeText = b ? 1 : 0; return 1;
    case kDrwPropCircleResolution:
        if (!IntOf(p, kind, i)) return 0;
        // Only the listed steps are taken and nothing is rounded: 100 is refused and the old
        // resolution stays.
        if (i != 16 && i != 32 && i != 64 && i != 128 && i != 256 && i != 512) return 0;
        st.circleResolution = i;
        return 1;
    case kDrwPropSplineResolution:
        // IntOf must come first, as the range tests read the i it fills; 3 and 50 themselves are
        // accepted.
        if (!IntOf(p, kind, i) || i < 3 || i > 50) return 0;
        st.splineResolution = i;
        return 1;
    case kDrwPropTextCurveResolution:
        if (!IntOf(p, kind, i) || i < 1 || i > 10) return 0;
        st.textCurveResolution = i;
        return 1;
    case kDrwPropMinPixelSize: return DoubleOf(p, kind, d) && SetMinPixelSize(d) ? 1 : 0;
    case kDrwPropViewLimitsXmin: return limit(&CGeRect::xmin);
    case kDrwPropViewLimitsYmin: return limit(&CGeRect::ymin);
    case kDrwPropViewLimitsXmax: return limit(&CGeRect::xmax);
    case kDrwPropViewLimitsYmax: return limit(&CGeRect::ymax);
    case kDrwPropViewLimitsOn: m_viewLimitsOn = b ? 1 : 0; return 1;
    case kDrwPropBlobSize:
        if (!IntOf(p, kind, i)) return 0;
        SetBlobSize(i);
        return 1;
    case kDrwPropBlob:
        if (kind != kPropHandle) return 0;
        // A null pointer is accepted but changes nothing, so it cannot be used to empty the blob.
        // The call carries no length; the size is a property of its own.
        if (p.handleValue) SetBlobData(p.handleValue);
        return 1;
    // Read-only ids such as kDrwPropNextObjectId end here together with unknown ones.
    default: return 0;
    }
}
