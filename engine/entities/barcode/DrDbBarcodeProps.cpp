// DrDbBarcode property rows: six pages, one per family of symbologies, the
// value texts and their parses, the typed values and the undo restores.
#include <algorithm>
#include <iterator>
#include <string_view>

#include "base/CWvLangTable.h"
#include "database/styles/DrDbTextStyle.h"
#include "database/drawing/DrDrawingSettings.h"
#include "database/props/DrPropRowDef.h"
#include "database/props/DrPropValue.h"
#include "database/undo/DrUndoList.h"
#include "entities/barcode/DrBarcodeTypeTable.h"
#include "entities/barcode/DrDbBarcode.h"
#include "entities/basic/DrBasicCreate.h"
#include "entities/basic/DrPropText.h"
#include "entities/text/TextKit.h"
#include "database/entity/DrEntPropIds.h"

namespace {

// Rows of the pages; the code names the row, not its id (NS and CS share one).
enum Row : uint8_t {
    H1, X, Y, W, HT, R, H2, T, C, CK, NC, NB, NS, CS, WR, QZ, OF, IV, EC, MP, DT, SZ, UB, H3, ST, TS, TH, TW, SP, AL,
};

struct RowDef {
    int32_t id;
    int32_t kind;
    const char16_t* key;
};

constexpr RowDef kRows[] = {
    {0, DrPropRowDef::kHeading, u"PROP_BARC_POS"},
    {DrDbBarcode::kIdCenterX, DrPropRowDef::kEdit, u"PROP_XCEN"},
    {DrDbBarcode::kIdCenterY, DrPropRowDef::kEdit, u"PROP_YCEN"},
    {DrDbBarcode::kIdWidth, DrPropRowDef::kEdit, u"PROP_WIDTH"},
    {DrDbBarcode::kIdHeight, DrPropRowDef::kEdit, u"PROP_HEIGHT"},
    {DrDbBarcode::kIdRotation, DrPropRowDef::kEdit, u"PROP_ROTATION"},
    {0, DrPropRowDef::kHeading, u"PROP_BARC_PRM"},
    {DrDbBarcode::kIdType, DrPropRowDef::kList, u"PROP_BARC_TYPE"},
    {DrDbBarcode::kIdCode, DrPropRowDef::kEdit, u"PROP_BARC_CODE"},
    {DrDbBarcode::kIdAddCheck, DrPropRowDef::kChoice, u"PROP_BARC_CHECKSUM"},
    {DrDbBarcode::kIdCharCount, DrPropRowDef::kEdit, u"PROP_BARC_NCHARS"},
    {DrDbBarcode::kIdBarCount, DrPropRowDef::kEdit, u"PROP_BARC_NBARS"},
    {DrDbBarcode::kIdModuleSize, DrPropRowDef::kEdit, u"PROP_BARC_NARSIZE"},
    {DrDbBarcode::kIdModuleSize, DrPropRowDef::kEdit, u"PROP_BARC_CELLSIZE"},
    {DrDbBarcode::kIdWideRatio, DrPropRowDef::kEdit, u"PROP_BARC_WIDERATIO"},
    {DrDbBarcode::kIdQuietZone, DrPropRowDef::kEdit, u"PROP_BARC_QZONE"},
    {DrDbBarcode::kIdBarReduction, DrPropRowDef::kEdit, u"PROP_BARC_OFFSET"},
    {DrDbBarcode::kIdInvert, DrPropRowDef::kChoice, u"PROP_BARC_INVERT"},
    {DrDbBarcode::kIdEcLevel, DrPropRowDef::kList, u"PROP_BARC_ECLEVEL"},
    {DrDbBarcode::kIdMask, DrPropRowDef::kEdit, u"PROP_BARC_MASKPAT"},
    {DrDbBarcode::kIdDataMode, DrPropRowDef::kEdit, u"PROP_BARC_DATATYPE"},
    {DrDbBarcode::kIdSize, DrPropRowDef::kEdit, u"PROP_BARC_SIZE"},
    {DrDbBarcode::kIdUnusedBits, DrPropRowDef::kEdit, u"PROP_BARC_NUBITS"},
    {0, DrPropRowDef::kHeading, u"PROP_BARC_TEXT"},
    {DrDbBarcode::kIdHideText, DrPropRowDef::kChoice, u"PROP_BARC_SHOWTEXT"},
    {DrDbBarcode::kIdTextStyle, DrPropRowDef::kList, u"PROP_TEXTSTYLE"},
    {DrDbBarcode::kIdTextHeight, DrPropRowDef::kEdit, u"PROP_HEIGHT"},
    {DrDbBarcode::kIdTextWidth, DrPropRowDef::kEdit, u"PROP_TEXT_W"},
    {DrDbBarcode::kIdCharSpacing, DrPropRowDef::kEdit, u"PROP_TEXT_CSPACE"},
    {DrDbBarcode::kIdTextAlign, DrPropRowDef::kChoice, u"PROP_TEXT_ALIGN"},
};

constexpr Row kCode39Page[] = {H1, X, Y, W, HT, R, H2, T, C, CK, NC, NB, NS, WR, QZ, OF, IV, H3, ST, TS, TH, TW, SP, AL};
constexpr Row kCode128Page[] = {H1, X, Y, W, HT, R, H2, T, C, NC, NB, NS, QZ, OF, IV, H3, ST, TS, TH, TW, SP, AL};
constexpr Row kItfPage[] = {H1, X, Y, W, HT, R, H2, T, C, NC, NB, NS, WR, QZ, OF, IV, H3, ST, TS, TH, TW, SP, AL};
constexpr Row kEanPage[] = {H1, X, Y, W, HT, R, H2, T, C, NC, NB, NS, QZ, OF, IV, H3, ST, TS, TH, SP};
constexpr Row kQrPage[] = {H1, X, Y, W, HT, R, H2, T, C, NC, EC, MP, DT, SZ, UB, CS, QZ, OF, IV};
constexpr Row kDataMatrixPage[] = {H1, X, Y, W, HT, R, H2, T, C, NC, SZ, UB, CS, QZ, OF, IV};

struct Page {
    const Row* rows;
    int count;
    bool matrix;
};

template <size_t N>
constexpr Page PageOf(const Row (&rows)[N], bool matrix) {
    return {rows, int(N), matrix};
}

Page PageFor(int64_t type) {
    switch (type) {
        case kBarcodeCode39: return PageOf(kCode39Page, false);
        case kBarcodeCode93:
        case kBarcodeCode128: return PageOf(kCode128Page, false);
        case kBarcodeItf: return PageOf(kItfPage, false);
        case kBarcodeEan13:
        case kBarcodeEan8: return PageOf(kEanPage, false);
        case kBarcodeQr:
        case kBarcodeMicroQr: return PageOf(kQrPage, true);
        case kBarcodeDataMatrix:
        case kBarcodeDataMatrixRect: return PageOf(kDataMatrixPage, true);
        default: return {nullptr, 0, false};
    }
}

bool IsReadOnlyId(int id) {
    switch (id) {
        case DrDbBarcode::kIdCharCount:
        case DrDbBarcode::kIdUnusedBits:
        case DrDbBarcode::kIdModuleSize:
        case DrDbBarcode::kIdMask:
        case DrDbBarcode::kIdDataMode:
        case DrDbBarcode::kIdSize:
        case DrDbBarcode::kIdBarCount:
        case DrDbBarcode::kIdRows:
            return true;
        default:
            return false;
    }
}

void PutText(std::u16string_view text, char16_t* out, size_t capacity) {
    const size_t n = std::min(text.size(), capacity - 1);
    std::copy_n(text.begin(), n, out);
    out[n] = 0;
}

}  // namespace

int DrDbBarcode::GetPropCount() { return PageFor(type).count; }

bool DrDbBarcode::GetPropRow(int row, DrPropRowDef& def) {
    const Page page = PageFor(type);
    if (row < 0 || row >= page.count) return false;
    const Row which = page.rows[row];
    const RowDef& r = kRows[which];
    const CWvLangTable& lang = LangTable();
    if (r.kind == DrPropRowDef::kHeading) {
        def.SetHeading(lang.GetText(r.key), 0);
        return true;
    }
    uint32_t flags = 0;
    if (IsReadOnlyId(r.id) || (which == HT && page.matrix)) flags |= 1;
    if (which == T) flags |= 2;
    const int32_t kind = which == C && page.matrix ? int32_t(DrPropRowDef::kMultiline) : r.kind;
    def.Set(r.id, kind, r.key, flags);
    switch (which) {
        case T:
            for (int i = 0; i < int(DrBarcodeTypeTable().size()); ++i) def.AddItem(i);
            break;
        case EC:
            for (int level = 0; level <= 3; ++level) def.AddItem(level);
            break;
        case TS: TextStyleListItems(def, GetDrawing()); break;
        case CK:
        case IV: def.SetChoiceTexts(lang.GetText(u"PROP_NO"), lang.GetText(u"PROP_YES"), u""); break;
        case ST: def.SetChoiceTexts(lang.GetText(u"PROP_YES"), lang.GetText(u"PROP_NO"), u""); break;
        case AL:
            def.SetChoiceTexts(lang.GetText(u"PROP_LEFT"), lang.GetText(u"PROP_CENTER"), lang.GetText(u"PROP_RIGHT"));
            break;
        default: break;
    }
    return true;
}

bool DrDbBarcode::GetPropText(int id, char16_t* out, size_t capacity) {
    if (!out || capacity == 0) return false;
    const DrDrawingSettings& st = SettingsOf(*this);
    switch (id) {
        case kIdCenterX: PropLengthText(st, m_centre.x, out, capacity); return true;
        case kIdCenterY: PropLengthText(st, m_centre.y, out, capacity); return true;
        case kIdWidth: PropLengthText(st, m_width, out, capacity); return true;
        case kIdHeight: PropLengthText(st, m_height, out, capacity); return true;
        case kIdRotation: PropAngleText(st, rotation, out, capacity); return true;
        case kIdType: PropIntText(std::max(BarcodeTypeIndex(type), 0), out, capacity); return true;
        case kIdCode:
            PutText(std::u16string_view(code).substr(0, DrPropValue::kStringCapacity - 1), out, capacity);
            return true;
        case kIdAddCheck: PropIntText(addCheck ? 1 : 0, out, capacity); return true;
        case kIdCharCount: PropIntText(codeLength, out, capacity); return true;
        case kIdUnusedBits: PropIntText(padBits, out, capacity); return true;
        case kIdModuleSize: PropLengthText(st, moduleSize, out, capacity); return true;
        case kIdWideRatio: PropLengthText(st, wideRatio, out, capacity); return true;
        case kIdQuietZone: PropLengthText(st, quietZone, out, capacity); return true;
        case kIdBarReduction: PropLengthText(st, barReduction, out, capacity); return true;
        case kIdInvert: PropIntText(invert ? 1 : 0, out, capacity); return true;
        case kIdHideText: PropIntText(m_hideText ? 1 : 0, out, capacity); return true;
        case kIdTextStyle: PropIntText(m_style ? int64_t(m_style->m_id) : 0, out, capacity); return true;
        case kIdTextHeight: PropLengthText(st, m_textRatio, out, capacity); return true;
        case kIdTextWidth: PropLengthText(st, m_textWidth, out, capacity); return true;
        case kIdCharSpacing: PropLengthText(st, m_charSpacing, out, capacity); return true;
        case kIdTextAlign: PropIntText(m_textAlign, out, capacity); return true;
        case kIdEcLevel: PropIntText(ecLevel, out, capacity); return true;
        case kIdMask: CGeBarcode::GetMaskText(out, capacity); return true;
        case kIdDataMode:
            // The rows also name the Kanji mode of QR symbols.
            if ((type == kBarcodeQr || type == kBarcodeMicroQr) && dataMode == 8) PutText(u"Kanji", out, capacity);
            else CGeBarcode::GetDataModeText(out, capacity);
            return true;
        case kIdSize: CGeBarcode::GetSizeText(out, capacity); return true;
        case kIdBarCount: PropIntText(columns, out, capacity); return true;
        default: return false;
    }
}

bool DrDbBarcode::SetPropText(int id, const char16_t* text) {
    if (!text) return false;
    const DrDrawingSettings& st = SettingsOf(*this);
    switch (id) {
        case kIdCenterX: SetCenterX(PropParseNumber(text)); return true;
        case kIdCenterY: SetCenterY(PropParseNumber(text)); return true;
        case kIdWidth: SetWidth(PropParseNumber(text)); return true;
        case kIdHeight: SetHeight(PropParseNumber(text)); return true;
        case kIdRotation: SetRotation(PropParseDirection(st, text)); return true;
        case kIdType: {
            const int32_t index = PropParseInt(text);
            const auto table = DrBarcodeTypeTable();
            if (index >= 0 && index < int32_t(table.size())) SetType(table[size_t(index)].code);
            return true;
        }
        case kIdCode: SetCode(text); return true;
        case kIdAddCheck: SetAddCheck(PropParseNumber(text) != 0.0); return true;
        case kIdWideRatio: SetWideRatio(PropParseNumber(text)); return true;
        case kIdQuietZone: SetQuietZone(PropParseNumber(text)); return true;
        case kIdBarReduction: SetBarReduction(PropParseNumber(text)); return true;
        case kIdInvert: SetInvert(PropParseNumber(text) != 0.0); return true;
        case kIdHideText: SetHideText(PropParseNumber(text) != 0.0); return true;
        case kIdTextStyle:
            if (DrDbTextStyle* s = TextStyleById(GetDrawing(), uint64_t(PropParseInt64(text)))) SetTextStyle(s);
            return true;
        case kIdTextHeight: SetTextHeight(PropParseNumber(text)); return true;
        case kIdTextWidth: SetTextWidthFactor(PropParseNumber(text)); return true;
        case kIdCharSpacing: SetCharSpacing(PropParseNumber(text)); return true;
        case kIdTextAlign: SetTextAlign(PropParseInt(text)); return true;
        case kIdEcLevel: SetEcLevel(PropParseInt(text)); return true;
        default: return false;
    }
}

bool DrDbBarcode::GetPropValue(int id, DrPropValue& sl) {
    if (id < kEntPropClassFirst) return GetBaseProp(id, sl);
    switch (id) {
        case kIdCenterX: sl.doubleValue = m_centre.x; return true;
        case kIdCenterY: sl.doubleValue = m_centre.y; return true;
        case kIdWidth: sl.doubleValue = m_width; return true;
        case kIdHeight: sl.doubleValue = m_height; return true;
        case kIdRotation: sl.doubleValue = rotation; return true;
        case kIdType: sl.intValue = int32_t(type); return true;
        case kIdCode: sl.SetString(code); return true;
        case kIdAddCheck: sl.boolValue = addCheck != 0; return true;
        case kIdCharCount: sl.intValue = int32_t(codeLength); return true;
        case kIdUnusedBits: sl.intValue = int32_t(padBits); return true;
        case kIdModuleSize: sl.doubleValue = moduleSize; return true;
        case kIdWideRatio: sl.doubleValue = wideRatio; return true;
        case kIdQuietZone: sl.doubleValue = quietZone; return true;
        case kIdBarReduction: sl.doubleValue = barReduction; return true;
        case kIdInvert: sl.boolValue = invert != 0; return true;
        case kIdHideText: sl.boolValue = m_hideText != 0; return true;
        case kIdTextStyle:
            sl.handleValue = m_style;
            sl.SetString(m_style ? m_style->GetName() : u"");
            return true;
        case kIdTextHeight: sl.doubleValue = m_textRatio; return true;
        case kIdTextWidth: sl.doubleValue = m_textWidth; return true;
        case kIdCharSpacing: sl.doubleValue = m_charSpacing; return true;
        case kIdTextAlign: sl.intValue = m_textAlign; return true;
        case kIdEcLevel: sl.intValue = int32_t(ecLevel); return true;
        case kIdMask: sl.intValue = int32_t(maskUsed); return true;
        case kIdDataMode: sl.intValue = int32_t(dataMode); return true;
        case kIdSize: {
            // Asked for an int the size number answers, for a string its text.
            char16_t text[kBarcodeInfoTextCapacity] = {};
            CGeBarcode::GetSizeText(text, kBarcodeInfoTextCapacity);
            sl.intValue = int32_t(sizeIndex);
            sl.SetString(text);
            return true;
        }
        case kIdBarCount: sl.intValue = int32_t(columns); return true;
        case kIdRows: sl.intValue = int32_t(rows); return true;
        default: return false;
    }
}

int DrDbBarcode::SetPropValue(int id, const DrPropValue& sl) {
    if (id < kEntPropClassFirst) return SetBaseProp(id, sl);
    switch (id) {
        case kIdCenterX: SetCenterX(sl.doubleValue); return 1;
        case kIdCenterY: SetCenterY(sl.doubleValue); return 1;
        case kIdWidth: SetWidth(sl.doubleValue); return 1;
        case kIdHeight: SetHeight(sl.doubleValue); return 1;
        case kIdRotation: SetRotation(sl.doubleValue); return 1;
        case kIdType: SetType(sl.intValue); return 1;
        case kIdCode: SetCode(sl.Text()); return 1;
        case kIdAddCheck: SetAddCheck(sl.boolValue); return 1;
        case kIdWideRatio: SetWideRatio(sl.doubleValue); return 1;
        case kIdQuietZone: SetQuietZone(sl.doubleValue); return 1;
        case kIdBarReduction: SetBarReduction(sl.doubleValue); return 1;
        case kIdInvert: SetInvert(sl.boolValue); return 1;
        case kIdHideText: SetHideText(sl.boolValue); return 1;
        case kIdTextStyle: {
            DrDbTextStyle* s = nullptr;
            if (sl.kind == kPropHandle)
                s = TextStyleFromHandle(sl.handleValue);
            else if (sl.kind == kPropString)
                s = TextStyleByName(GetDrawing(), sl.Text());
            if (s) SetTextStyle(s);
            return 1;
        }
        case kIdTextHeight: SetTextHeight(sl.doubleValue); return 1;
        case kIdTextWidth: SetTextWidthFactor(sl.doubleValue); return 1;
        case kIdCharSpacing: SetCharSpacing(sl.doubleValue); return 1;
        case kIdTextAlign: SetTextAlign(sl.intValue); return 1;
        case kIdEcLevel: SetEcLevel(sl.intValue); return 1;
        default: return 0;
    }
}

bool DrDbBarcode::RestoreUndoProp(int32_t id, const DrUndoValue& v, int32_t) {
    switch (id) {
        case kIdCenterX: return SetCenterX(v.d);
        case kIdCenterY: return SetCenterY(v.d);
        case kIdWidth: return SetWidth(v.d);
        case kIdHeight: return SetHeight(v.d);
        case kIdRotation: return SetRotation(v.d);
        case kIdType: return SetType(v.i);
        case kIdCode: return SetCode(v.text.c_str());
        case kIdAddCheck: SetAddCheck(v.i != 0); return true;
        case kIdWideRatio: return SetWideRatio(v.d);
        case kIdQuietZone: return SetQuietZone(v.d);
        case kIdBarReduction: return SetBarReduction(v.d);
        case kIdInvert: return SetInvert(v.i != 0);
        case kIdHideText: return SetHideText(v.i != 0);
        case kIdTextStyle: {
            DrDbTextStyle* s = TextStyleById(GetDrawing(), uint64_t(v.i));
            return s && SetTextStyle(s);
        }
        case kIdTextHeight: return SetTextHeight(v.d);
        case kIdTextWidth: return SetTextWidthFactor(v.d);
        case kIdCharSpacing: return SetCharSpacing(v.d);
        case kIdTextAlign: return SetTextAlign(int(v.i));
        case kIdEcLevel: return SetEcLevel(v.i);
        // The forced QR mask a key press stepped (-1 automatic).
        case kIdMask: maskForced = v.i >= 0 && v.i <= 7 ? v.i : -1; return true;
        default: return false;
    }
}
