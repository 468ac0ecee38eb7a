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
#include "entities/basic/DrPropTable.h"
#include "entities/basic/DrPropText.h"
#include "entities/text/TextKit.h"
#include "database/entity/DrEntPropIds.h"

namespace {

// Rows of the pages; the code names the row, not its id (NS and CS share one).
enum Row : uint8_t {
    // The order must match kRows entry for entry, because GetPropRow uses the enumerator as an
    // index there. A row inserted here needs its RowDef at the same place, otherwise the rows
    // after it take the id, kind and label of a neighbour.
    H1, X, Y, W, HT, R, H2, T, C, CK, NC, NB, NS, CS, WR, QZ, OF, IV, EC, MP, DT, SZ, UB, H3, ST, TS, TH, TW, SP, AL,
};

// What a row shows on whichever page it appears; rules that depend on the symbology are applied
// later in GetPropRow.
struct RowDef {
    // Headings carry 0, as they stand for no property.
    int32_t id;
    int32_t kind;
    // Key into the language table. GetPropRow looks it up itself for headings and hands it on
    // unresolved for property rows.
    const char16_t* key;
};

// Indexed by Row. kIdModuleSize is listed twice, as narrow bar size (NS) and as cell size (CS), so
// an id alone does not identify a row.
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

// The one page with the check character choice (CK). It also has the wide ratio, as Code 39
// elements are either narrow or wide.
constexpr Row kCode39Page[] = {H1, X, Y, W, HT, R, H2, T, C, CK, NC, NB, NS, WR, QZ, OF, IV, H3, ST, TS, TH, TW, SP, AL};
// Serves Code 93 and Code 128, whose element widths are whole modules, hence no wide ratio row.
constexpr Row kCode128Page[] = {H1, X, Y, W, HT, R, H2, T, C, NC, NB, NS, QZ, OF, IV, H3, ST, TS, TH, TW, SP, AL};
constexpr Row kItfPage[] = {H1, X, Y, W, HT, R, H2, T, C, NC, NB, NS, WR, QZ, OF, IV, H3, ST, TS, TH, TW, SP, AL};
// Differs from the Code 128 page in leaving out text width (TW) and alignment (AL).
constexpr Row kEanPage[] = {H1, X, Y, W, HT, R, H2, T, C, NC, NB, NS, QZ, OF, IV, H3, ST, TS, TH, SP};
// Matrix pages have no text section and show the module size as a cell size (CS instead of NS).
constexpr Row kQrPage[] = {H1, X, Y, W, HT, R, H2, T, C, NC, EC, MP, DT, SZ, UB, CS, QZ, OF, IV};
constexpr Row kDataMatrixPage[] = {H1, X, Y, W, HT, R, H2, T, C, NC, SZ, UB, CS, QZ, OF, IV};

// A view of one of the constant arrays above. It owns nothing and can be copied freely, since
// those arrays last as long as the program.
struct Page {
    const Row* rows;
    int count;
    // True for two-dimensional symbols; makes the height row read-only and the code row multiline.
    bool matrix;
};

// Takes the array by reference so that its length is deduced; a page can gain or lose rows without
// a count to keep in step.
template <size_t N>
constexpr Page PageOf(const Row (&rows)[N], bool matrix) {
    return {rows, int(N), matrix};
}

// Maps a type code to its page. An unlisted code gives an empty page, so GetPropCount returns 0
// and GetPropRow refuses every row. A new symbology needs a case here before it shows properties.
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

// Ids whose values follow from the encoding. Those that have an entry in kBarcodeProps have a null
// setter there, so the two places must be changed together.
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

// Cuts the text to fit and always terminates it: with capacity 4, "Kanji" becomes "Kan". Capacity
// must be at least 1, since capacity - 1 would wrap around at 0; GetPropText checks this before it
// calls.
void PutText(std::u16string_view text, char16_t* out, size_t capacity) {
    const size_t n = std::min(text.size(), capacity - 1);
    std::copy_n(text.begin(), n, out);
    out[n] = 0;
}

}  // namespace

// Depends on the current type, so a type change can alter the count: 24 rows for Code 39, 16 for
// Data Matrix.
int DrDbBarcode::GetPropCount() { return PageFor(type).count; }

// Fills def for a zero-based row of the current type's page; returns false and leaves def alone
// when the row is outside it.
bool DrDbBarcode::GetPropRow(int row, DrPropRowDef& def) {
    const Page page = PageFor(type);
    if (row < 0 || row >= page.count) return false;
    // Two lookups: page position to Row, then Row to definition. Position 12 on the Data Matrix
    // page is CS, which is entry 13 of kRows.
    const Row which = page.rows[row];
    const RowDef& r = kRows[which];
    const CWvLangTable& lang = LangTable();
    // Headings leave early because the flags, kinds and items below apply to properties only.
    if (r.kind == DrPropRowDef::kHeading) {
        def.SetHeading(lang.GetText(r.key), 0);
        return true;
    }
    uint32_t flags = 0;
    // Bit 1 marks the row read-only. Height is tested by row and page because the same id stays
    // editable for linear symbols.
    if (IsReadOnlyId(r.id) || (which == HT && page.matrix)) flags |= 1;
    if (which == T) flags |= 2;
    // The code of a matrix symbol gets a multiline editor in place of the plain edit field from
    // kRows.
    const int32_t kind = which == C && page.matrix ? int32_t(DrPropRowDef::kMultiline) : r.kind;
    def.Set(r.id, kind, r.key, flags);
    switch (which) {
        case T:
            // Items are positions in the type table, not type codes. GetPropText and SetPropText
            // use the same positions, so all three must agree.
            for (int i = 0; i < int(DrBarcodeTypeTable().size()); ++i) def.AddItem(i);
            break;
        case EC:
            // The four error correction levels are listed by the number that ecLevel holds.
            for (int level = 0; level <= 3; ++level) def.AddItem(level);
            break;
        case TS: TextStyleListItems(def, GetDrawing()); break;
        case CK:
        // The texts stand in value order, so No comes first for 0 and Yes second for 1.
        case IV: def.SetChoiceTexts(lang.GetText(u"PROP_NO"), lang.GetText(u"PROP_YES"), u""); break;
        // Swapped against the case above: the label asks whether text is shown, while the stored
        // flag says it is hidden. Hidden = 1 must therefore read as No.
        case ST: def.SetChoiceTexts(lang.GetText(u"PROP_YES"), lang.GetText(u"PROP_NO"), u""); break;
        case AL:
            def.SetChoiceTexts(lang.GetText(u"PROP_LEFT"), lang.GetText(u"PROP_CENTER"), lang.GetText(u"PROP_RIGHT"));
            break;
        default: break;
    }
    return true;
}

namespace {

using B = DrDbBarcode;

// The barcode's numeric properties. The type is a value by its code (set in
// the class) and a text by its place in the type table; the yes/no texts are
// typed as numbers, any but 0 meaning yes (in the class); mask, data mode
// and rows are read as values, their texts are the class's.
const DrPropEntry<B> kBarcodeProps[] = {
    {B::kIdCenterX, DrPropForm::kLength, [](B& b) { return b.GetCenter().x; }, PropSetTaken<B, &B::SetCenterX>},
    {B::kIdCenterY, DrPropForm::kLength, [](B& b) { return b.GetCenter().y; }, PropSetTaken<B, &B::SetCenterY>},
    {B::kIdWidth, DrPropForm::kLength, [](B& b) { return b.GetBoxWidth(); }, PropSetTaken<B, &B::SetWidth>},
    {B::kIdHeight, DrPropForm::kLength, [](B& b) { return b.GetBoxHeight(); }, PropSetTaken<B, &B::SetHeight>},
    {B::kIdRotation, DrPropForm::kAngle, [](B& b) { return b.GetRotation(); }, PropSetTaken<B, &B::SetRotation>},
    {B::kIdType, DrPropForm::kInt, [](B& b) { return double(b.type); }, nullptr, kPropRowNoText},
    {B::kIdAddCheck, DrPropForm::kFlag, [](B& b) { return b.addCheck != 0 ? 1.0 : 0.0; },
     PropSetFlagTaken<B, &B::SetAddCheck>},
    {B::kIdCharCount, DrPropForm::kInt, [](B& b) { return double(b.codeLength); }, nullptr},
    {B::kIdUnusedBits, DrPropForm::kInt, [](B& b) { return double(b.padBits); }, nullptr},
    {B::kIdModuleSize, DrPropForm::kLength, [](B& b) { return b.moduleSize; }, nullptr},
    {B::kIdWideRatio, DrPropForm::kLength, [](B& b) { return b.wideRatio; }, PropSetTaken<B, &B::SetWideRatio>},
    {B::kIdQuietZone, DrPropForm::kLength, [](B& b) { return b.quietZone; }, PropSetTaken<B, &B::SetQuietZone>},
    {B::kIdBarReduction, DrPropForm::kLength, [](B& b) { return b.barReduction; },
     PropSetTaken<B, &B::SetBarReduction>},
    {B::kIdInvert, DrPropForm::kFlag, [](B& b) { return b.invert != 0 ? 1.0 : 0.0; },
     PropSetFlagTaken<B, &B::SetInvert>},
    {B::kIdHideText, DrPropForm::kFlag, [](B& b) { return b.IsTextHidden() ? 1.0 : 0.0; },
     PropSetFlagTaken<B, &B::SetHideText>},
    {B::kIdTextHeight, DrPropForm::kLength, [](B& b) { return b.GetTextHeightRatio(); },
     PropSetTaken<B, &B::SetTextHeight>},
    {B::kIdTextWidth, DrPropForm::kLength, [](B& b) { return b.GetTextWidthFactor(); },
     PropSetTaken<B, &B::SetTextWidthFactor>},
    {B::kIdCharSpacing, DrPropForm::kLength, [](B& b) { return b.GetCharSpacing(); },
     PropSetTaken<B, &B::SetCharSpacing>},
    {B::kIdTextAlign, DrPropForm::kInt, [](B& b) { return double(b.GetTextAlign()); },
     [](B& b, double v) {
         // The fraction is dropped by the cast. The result is 1 whatever SetTextAlign does with
         // the number, so a caller cannot tell from it whether the alignment changed.
         b.SetTextAlign(int(v));
         return 1;
     }},
    {B::kIdEcLevel, DrPropForm::kInt, [](B& b) { return double(b.ecLevel); },
     [](B& b, double v) {
         // Reports 1 in the same way, without looking at the outcome of SetEcLevel.
         b.SetEcLevel(int64_t(v));
         return 1;
     }},
    {B::kIdMask, DrPropForm::kInt, [](B& b) { return double(b.maskUsed); }, nullptr, kPropRowNoText},
    {B::kIdDataMode, DrPropForm::kInt, [](B& b) { return double(b.dataMode); }, nullptr, kPropRowNoText},
    {B::kIdBarCount, DrPropForm::kInt, [](B& b) { return double(b.columns); }, nullptr},
    {B::kIdRows, DrPropForm::kInt, [](B& b) { return double(b.rows); }, nullptr, kPropRowNoText},
};

}  // namespace

// Writes the editable text of a property. Type and text style appear as numbers, a table position
// and an id, which SetPropText reads back in the same form.
bool DrDbBarcode::GetPropText(int id, char16_t* out, size_t capacity) {
    if (!out || capacity == 0) return false;
    switch (id) {
        // A type with no place in the table gives a negative index, which is raised to 0 and so
        // reads like the first entry.
        case kIdType: PropIntText(std::max(BarcodeTypeIndex(type), 0), out, capacity); return true;
        case kIdCode:
            // Two limits apply: the code is first held to what a DrPropValue string can take, then
            // PutText cuts it to the caller's buffer.
            PutText(std::u16string_view(code).substr(0, DrPropValue::kStringCapacity - 1), out, capacity);
            return true;
        // 0 stands for no style.
        case kIdTextStyle: PropIntText(m_style ? int64_t(m_style->m_id) : 0, out, capacity); return true;
        case kIdMask: CGeBarcode::GetMaskText(out, capacity); return true;
        case kIdDataMode:
            // The rows also name the Kanji mode of QR symbols.
            if ((type == kBarcodeQr || type == kBarcodeMicroQr) && dataMode == 8) PutText(u"Kanji", out, capacity);
            else CGeBarcode::GetDataModeText(out, capacity);
            return true;
        case kIdSize: CGeBarcode::GetSizeText(out, capacity); return true;
        // Ids not handled above get their text from kBarcodeProps, formatted with the drawing's
        // settings.
        default: return PropTableText(*this, kBarcodeProps, id, SettingsOf(*this), out, capacity);
    }
}

// For the ids listed here, true means that the id was recognised, not that a value changed: an
// index outside the type table or an unknown style id is ignored and still gives true.
bool DrDbBarcode::SetPropText(int id, const char16_t* text) {
    if (!text) return false;
    switch (id) {
        case kIdType: {
            // The text is a position in the type table, as offered by the list items, and is
            // turned into a type code before SetType sees it.
            const int32_t index = PropParseInt(text);
            const auto table = DrBarcodeTypeTable();
            if (index >= 0 && index < int32_t(table.size())) SetType(table[size_t(index)].code);
            return true;
        }
        case kIdCode: SetCode(text); return true;
        // Flags are parsed as numbers: "0" clears, "1" or "2" sets.
        case kIdAddCheck: SetAddCheck(PropParseNumber(text) != 0.0); return true;
        case kIdInvert: SetInvert(PropParseNumber(text) != 0.0); return true;
        case kIdHideText: SetHideText(PropParseNumber(text) != 0.0); return true;
        case kIdTextStyle:
            // An id that finds no style keeps the current one.
            if (DrDbTextStyle* s = TextStyleById(GetDrawing(), uint64_t(PropParseInt64(text)))) SetTextStyle(s);
            return true;
        // A negative result from the table parse is the failure case; 0 and above count as
        // handled.
        default: return PropTableParse(*this, kBarcodeProps, id, SettingsOf(*this), text) >= 0;
    }
}

// The typed counterpart of GetPropText. Here the type is its code, supplied by kBarcodeProps, and
// not its table position.
bool DrDbBarcode::GetPropValue(int id, DrPropValue& sl) {
    switch (id) {
        case kIdCode: sl.SetString(code); return true;
        case kIdTextStyle:
            // Both forms are filled in, the style pointer and its name, so the caller may read
            // either. Without a style they are null and empty.
            sl.handleValue = m_style;
            sl.SetString(m_style ? m_style->GetName() : u"");
            return true;
        case kIdSize: {
            // Asked for an int the size number answers, for a string its text.
            char16_t text[kBarcodeInfoTextCapacity] = {};
            CGeBarcode::GetSizeText(text, kBarcodeInfoTextCapacity);
            sl.intValue = int32_t(sizeIndex);
            sl.SetString(text);
            return true;
        }
        default: return EntTableGetValue(*this, kBarcodeProps, id, sl);
    }
}

// The style and type cases return 1 even if nothing was changed; other numeric ids return what the
// table setter reports.
int DrDbBarcode::SetPropValue(int id, const DrPropValue& sl) {
    switch (id) {
        // Expects a type code, whereas SetPropText expects a table position; the two numbers must
        // not be interchanged.
        case kIdType: SetType(sl.intValue); return 1;
        case kIdCode: SetCode(sl.Text()); return 1;
        case kIdTextStyle: {
            DrDbTextStyle* s = nullptr;
            // A style can arrive as a handle or by name. A value of another kind leaves s null,
            // and the current style stays.
            if (sl.kind == kPropHandle)
                s = TextStyleFromHandle(sl.handleValue);
            else if (sl.kind == kPropString)
                s = TextStyleByName(GetDrawing(), sl.Text());
            if (s) SetTextStyle(s);
            return 1;
        }
        default: return EntTableSetValue(*this, kBarcodeProps, id, sl);
    }
}

// Puts back a recorded value through the normal setters where there is one, so that their side
// effects happen on undo too. The last argument is not used.
bool DrDbBarcode::RestoreUndoProp(int32_t id, const DrUndoValue& v, int32_t) {
    switch (id) {
        case kIdType: return SetType(v.i);
        case kIdCode: return SetCode(v.text.c_str());
        case kIdTextStyle: {
            // Undo records hold the style's id rather than a pointer. If the drawing no longer
            // yields a style for it, the restore fails and the current style stays.
            DrDbTextStyle* s = TextStyleById(GetDrawing(), uint64_t(v.i));
            return s && SetTextStyle(s);
        }
        // The forced QR mask a key press stepped (-1 automatic).
        case kIdMask: maskForced = v.i >= 0 && v.i <= 7 ? v.i : -1; return true;
        default: return PropTableRestore(*this, kBarcodeProps, id, v);
    }
}
