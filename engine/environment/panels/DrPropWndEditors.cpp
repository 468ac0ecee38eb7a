// DrPropWnd: how a row's value is shown (the ten kinds and the list painter
// with its enumeration tables and colour entries) and how it is changed (the
// in-place edit box and drop-down list, the value dialogs, the keyboard hook
// that gives the in-place editors Enter, Escape, Up and Down).
#include <algorithm>
#include <bitset>
#include <string_view>
#include <span>
#include <vector>

#include "base/CWvLangTable.h"
#include "base/TextFormat.h"
#include "base/TextHelpers.h"
#include "base/win32/Win32Helpers.h"
#include "commands/framework/DrCommandContext.h"
#include "commands/framework/DrCommandRun.h"
#include "commands/framework/DrDialogEntries.h"
#include "core/os.h"
#include "database/drawing/DrDrawing.h"
#include "database/drawing/DrDrawingPropId.h"
#include "database/entity/DrBlockPropIds.h"
#include "database/entity/DrDbEntity.h"
#include "database/entity/DrEntPropIds.h"
#include "database/props/DrPanelPropIds.h"
#include "database/props/Color.h"
#include "database/props/DrUsedColors.h"
#include "database/tables/DrDbBlockTable.h"
#include "database/tables/DrDbLayer.h"
#include "database/tables/DrDbSymbolTable.h"
#include "database/tables/DrDbTableRecord.h"
#include "database/tables/DrTableType.h"
#include "entities/barcode/DrBarcodeTypeTable.h"
#include "entities/basic/DrDbLine.h"
#include "environment/panels/DrPropWnd.h"
#include "gdi/dc.h"
#include "gdi/gdi.h"
#include "ui/commdlg.h"
#include "ui/controls.h"
#include "ui/msgbox.h"
#include "view/DrWindowHooks.h"

namespace {

// List values in this inclusive range are not colours but the "Select Color..." entry:
// PaintListValue gives them the chooser picture, and OnListPick opens the colour dialog for them.
constexpr int64_t kSelectColorFirst = -100763;
constexpr int64_t kSelectColorLast = -100761;
// Counts the terminator, so an enumeration text shows at most 29 characters.
constexpr int kEnumTextCapacity = 30;
// The property RunPatternDialog writes to, whatever the id of the row it was opened from.
constexpr int kHatchPatternId = 5631;

// ---- Enumeration tables: value, UI string key (or a literal text) ----

struct EnumEntry {
    int64_t value;
    // A key for the language table or the text itself; the table does not say which, so the caller
    // of EnumText must pass the matching lookUp.
    const char16_t* key;
};

// The values have a gap (8 is followed by 11), so a table is searched by value and not indexed; 9
// or 10 would show as an empty cell.
constexpr EnumEntry kTextAlignment[] = {
    {0, u"PROP_TEXT_LEFBOT"}, {1, u"PROP_TEXT_CENBOT"}, {2, u"PROP_TEXT_RIGBOT"}, {3, u"PROP_TEXT_LEFCEN"},
    {4, u"PROP_TEXT_CENTER"}, {5, u"PROP_TEXT_RIGCEN"}, {6, u"PROP_TEXT_LEFTOP"}, {7, u"PROP_TEXT_CENTOP"},
    {8, u"PROP_TEXT_RIGTOP"}, {11, u"PROP_TEXT_ALIGNED"}, {12, u"PROP_TEXT_FIT"},
};
constexpr EnumEntry kFitKind[] = {
    {0, u"PROP_PLINE_F_BULGE"},  {5, u"PROP_PLINE_F_QUAD"},    {6, u"PROP_PLINE_F_CUBIC"},
    {7, u"PROP_PLINE_F_BEZIER"}, {99, u"PROP_PLINE_F_SPLINE"}, {101, u"PROP_PLINE_F_ROUND"},
    {102, u"PROP_PLINE_F_LINQUAD"},
};
constexpr EnumEntry kInsertUnits[] = {
    {0, u"IU_UNDEF"},   {1, u"IU_INCH"},   {2, u"IU_FEET"},       {3, u"IU_MILE"},   {4, u"IU_MILLI"},
    {5, u"IU_CENTI"},   {6, u"IU_METER"},  {7, u"IU_KILOM"},      {8, u"IU_MICROINCH"}, {9, u"IU_MILS"},
    {10, u"IU_YARDS"},  {11, u"IU_ANGST"}, {12, u"IU_NANOM"},     {13, u"IU_MICRON"}, {14, u"IU_DECIM"},
    {15, u"IU_DEKAM"},  {16, u"IU_HECTOM"}, {17, u"IU_GIGAM"},    {18, u"IU_ASTRO"}, {19, u"IU_LIGHT"},
    {20, u"IU_PARS"},
};
constexpr EnumEntry kPointDisplay[] = {
    {0, u"DG_SPT_PIXEL"}, {1, u"DG_SPT_NONE"}, {2, u"DG_SPT_PLUS"}, {3, u"DG_SPT_X"}, {4, u"DG_SPT_TICK"},
};
constexpr EnumEntry kImageAnchor[] = {
    {0, u"PROP_IMGA_CENTER"}, {1, u"PROP_IMGA_LEFBOT"}, {2, u"PROP_IMGA_RIGBOT"},
    {3, u"PROP_IMGA_LEFTOP"}, {4, u"PROP_IMGA_RIGTOP"},
};
constexpr EnumEntry kRectCorner[] = {
    {0, u"PROP_RECT_S_LB"}, {1, u"PROP_RECT_S_LT"}, {2, u"PROP_RECT_S_RT"}, {3, u"PROP_RECT_S_RB"},
};
// Literal texts, not looked up.
constexpr EnumEntry kQrLevel[] = {
    {0, u"Low (7%)"}, {1, u"Medium (15%)"}, {2, u"Quartile (23%)"}, {3, u"High (30%)"},
};

// The ways a list value can be turned into text or a swatch. Which one applies depends on the
// row's property id and not on its kind, which is 2 for each drop-down row.
enum class Painter {
    None, Layer, Linetype, TextStyle, DimStyle, PointStyle, MlineStyle, Block, Barcode, Color, FillColor,
    Adaptive, Alignment, InsertUnits, PointDisplay, FitKind, RectCorner, ImageAnchor, QrLevel,
};

// Maps a property id to its painter. Drawing rows and entity rows of the same sort share one, so a
// new list property needs its id here; without it PaintListValue fills the cell and draws no
// value.
Painter PainterFor(int64_t id) {
    switch (id) {
    case kDrwPropCurrentLayer:
    case kEntPropLayer: return Painter::Layer;
    case kDrwPropCurrentLinetype:
    case kEntPropLinetype: return Painter::Linetype;
    case kDrwPropCurrentTextStyle:
    case kAttdefPropTextStyle:
    case kTextPropStyle:
    case kTextWinPropStyle:
    case kMTextPropStyle:
    case kArcTextPropStyle:
    case kBarcodePropTextStyle: return Painter::TextStyle;
    // The arrow properties of a line hold the serial of a dimension style as well, which is why
    // they share this painter and its "NONE" text.
    case kDrwPropCurrentDimStyle:
    case kPropLineStartArrow:
    case kPropLineEndArrow:
    case kDimPropStyle:
    case kLeaderPropStyle: return Painter::DimStyle;
    case kDrwPropCurrentPntStyle:
    case kPointPropStyle: return Painter::PointStyle;
    case kMlinePropStyle: return Painter::MlineStyle;
    case kBlockRefPropBlock: return Painter::Block;
    case kDrwPropBarcodeType:
    case kBarcodePropType: return Painter::Barcode;
    case kDrwPropColor:
    case kEntPropColor: return Painter::Color;
    case kDrwPropFillColor:
    case kEntPropFillColor: return Painter::FillColor;
    case kDrwPropCircleResolution:
    case kDrwPropTextCurveResolution:
    case kCirclePropResolution:
    case kArcPropResolution:
    case kEllipsePropResolution:
    case kPlinePropResolution:
    case kRectPropResolution:
    case kTextPropResolution:
    case kMTextPropResolution:
    case kArcTextPropResolution:
    case kBarcodePropResolution:
    case kSpiralPropResolution: return Painter::Adaptive;
    case kAttdefPropAlign:
    case kTextPropAlign:
    case kTextWinPropAlign:
    case kMTextPropAlign: return Painter::Alignment;
    case kBlockPropInsertUnits: return Painter::InsertUnits;
    case kPointPropMode: return Painter::PointDisplay;
    case kPlinePropFit:
    case kMlinePropFit: return Painter::FitKind;
    case kRectPropStartCorner: return Painter::RectCorner;
    case kImageRefPropAnchor: return Painter::ImageAnchor;
    case kBarcodePropEcLevel: return Painter::QrLevel;
    default: return Painter::None;
    }
}

// The text of a value in a table, cut to the 30-unit buffer; empty when the
// table has no such value.
std::u16string EnumText(std::span<const EnumEntry> table, int64_t value, bool lookUp) {
    // The first entry with the value wins. The loop copies the looked-up text into its own string,
    // so the language table's text is not touched by the cut.
    for (const EnumEntry& e : table) {
        if (e.value != value) continue;
        const char16_t* text = lookUp ? LangTable().GetText(e.key) : e.key;
        std::u16string s(text);
        if (s.size() > kEnumTextCapacity - 1) s.resize(kEnumTextCapacity - 1);
        return s;
    }
    return {};
}

// Finds a table record by serial and gives its display name. A missing drawing, table or record
// gives null, which callers must test before drawing.
const char16_t* RecordName(DrDrawing* d, int32_t table, int64_t serial) {
    DrDbSymbolTable* t = d ? d->GetTable(table) : nullptr;
    DrDbTableRecord* r = t ? t->FindBySerial(serial) : nullptr;
    return r ? r->GetDisplayName() : nullptr;
}

void DrawText(os::HDC dc, int x, int y, const std::u16string& text) {
    if (!text.empty()) dc->TextOut(x, y, text.c_str(), int(text.size()));
}

void FillSolid(os::HDC dc, const os::Rect& r, os::COLORREF color) {
    os::HBRUSH brush = os::CreateSolidBrush(color);
    dc->FillRect(&r, brush);
    os::DeleteObject(brush);
}

// A filled square with a black outline.
void Swatch(os::HDC dc, const os::Rect& r, os::COLORREF color) {
    // GDI cannot delete an object that is still selected into a DC, so the old pen and brush go
    // back before the new ones are deleted.
    os::HPEN pen = os::CreatePen(os::PS_SOLID, 1, 0);
    os::HBRUSH brush = os::CreateSolidBrush(color);
    os::HGDIOBJ oldPen = dc->SelectObject(pen);
    os::HGDIOBJ oldBrush = dc->SelectObject(brush);
    dc->Rectangle(r.left, r.top, r.right, r.bottom);
    dc->SelectObject(oldPen);
    dc->SelectObject(oldBrush);
    os::DeleteObject(pen);
    os::DeleteObject(brush);
}

std::u16string Decimal(int64_t v) {
    // The longest 64-bit value, -9223372036854775808, takes 20 characters and a terminator, so 24
    // units are enough.
    char16_t buffer[24];
    IntToText(v, buffer, 24);
    return buffer;
}

// 0 -> 1 -> 2 (when the third text is set) -> 0.
int64_t NextChoice(const DrPropRow& row) {
    // Any value other than 0 and 1 goes back to 0, so a row holding an unexpected 5 steps to 0 and
    // then cycles normally.
    if (row.value == 0) return 1;
    if (row.value == 1) return row.choice[2].empty() ? 0 : 2;
    return 0;
}

// Returns a reference, hence the static empty string for values outside the three texts; the
// reference into the row lasts only as long as the row is unchanged.
const std::u16string& ChoiceText(const DrPropRow& row) {
    static const std::u16string none;
    return row.value >= 0 && row.value <= 2 ? row.choice[row.value] : none;
}

const char16_t* EngineCaption() {
    const auto caption = WindowHostHooks().engineCaption;
    return caption ? caption() : nullptr;
}

// ---- The keyboard hook: one for the engine ----

struct EditorHook {
    os::HHOOK hook = nullptr;
    // Checked against the live handles before each use, as the hook can outlast the window that
    // installed it.
    DrPropWnd* owner = nullptr;
    // The keys pressed since the hook came: the release of a key pressed
    // before it (the key that opened the editor) is not the editor's.
    std::bitset<256> pressed;
};

EditorHook& Hook() {
    static EditorHook hook;
    return hook;
}

// Sees the thread's keyboard messages before the focused window does. It either passes an event on
// or hands it to the owner's OnEditorKey and swallows it. OnEditorKey may close the editor, which
// resets the shared hook record, so nothing after that call may rely on the record.
os::LRESULT KeyboardHook(int code, os::WPARAM wParam, os::LPARAM lParam) {
    EditorHook& h = Hook();
    // Windows requires a negative code to be passed on without any handling.
    if (code < 0) return os::CallNextHookEx(h.hook, code, wParam, lParam);
    // Bit 31 of lParam is the transition state: 0 for a press, 1 for a release.
    const bool released = (uint32_t(lParam) & 0x80000000u) != 0;
    // Judged from the keys recorded so far. With Enter held down on the grid to open the editor,
    // its release finds no recorded press and goes on; an Enter pressed afterwards is recorded on
    // the next line, so both its press and its release count.
    const bool earlierPress = released && !h.pressed.test(size_t(wParam & 0xFF));
    if (!released) h.pressed.set(size_t(wParam & 0xFF));
    DrPropWnd* owner = DrPropWnd::IsValid(h.owner) ? h.owner : nullptr;
    // Keys typed elsewhere (the drawing clicked while the editor stayed open)
    // go their way.
    const bool editing = owner && owner->GetEditor() && os::IsWindow(owner->GetEditor()) && owner->HasFocus();
    // Tab is taken although OnEditorKey does nothing with it; this way it is swallowed while an
    // edit box is open and the focus does not move.
    const bool editorKey = wParam == os::VK_TAB || wParam == os::VK_RETURN || wParam == os::VK_ESCAPE ||
                           wParam == os::VK_UP || wParam == os::VK_DOWN;
    // An open drop-down list takes its own keys: the arrows move in it,
    // Enter picks, Escape closes it. Closed after a pick it keeps the
    // arrows, which change its choice; a press of Enter or Escape ends it
    // (the release of the key that picked goes on).
    char16_t kind[16] = {};
    // Without an editor in use the buffer stays empty, so the list test below is false and no
    // message goes to a dead window.
    if (editing) os::GetClassName(owner->GetEditor(), kind, 16);
    const bool list = std::u16string_view(kind) == os::WC_COMBOBOX;
    // With the list dropped down, any key is the list's own. With it closed, only a press of Tab,
    // Enter or Escape is kept from it; arrows and releases still go through.
    const bool listKeys = list && (os::SendMessage(owner->GetEditor(), os::CB_GETDROPPEDSTATE, 0, 0) != 0 ||
                                   wParam == os::VK_UP || wParam == os::VK_DOWN || released);
    // The release of the key that opened the editor (Enter on the grid) is
    // let through; a press always counts, whatever opened the editor (a
    // click leaves no key to let through).
    if (!editing || listKeys || earlierPress || !editorKey) return os::CallNextHookEx(h.hook, code, wParam, lParam);
    // Presses and releases alike: after the key closed the editor the next
    // event of it goes on.
    if (owner->GetDrawing()) owner->OnEditorKey(os::UINT(wParam));
    // A nonzero result stops the key here. It is swallowed even when there is no drawing and
    // OnEditorKey was not called.
    return 1;
}

// Hands the one hook to a new owner. The pressed keys are cleared, so a key that is already down
// counts as pressed before the editor. The hook covers the current thread only, which must be the
// GUI thread.
void InstallHook(DrPropWnd* owner, os::HINSTANCE instance) {
    EditorHook& h = Hook();
    // The record keeps a single hook handle; replacing it without unhooking would leave the
    // earlier hook installed with no way to remove it.
    if (h.hook) os::UnhookWindowsHookEx(h.hook);
    h.owner = owner;
    h.pressed.reset();
    h.hook = os::SetWindowsHookEx(os::WH_KEYBOARD, &KeyboardHook, instance, os::GetCurrentThreadId());
}

void RemoveHook(const DrPropWnd* owner) {
    EditorHook& h = Hook();
    // Another property window may have taken the hook over since; closing an editor here must not
    // cut off that window's keys. A second call for the same owner also ends here, as the record
    // was reset.
    if (h.owner != owner) return;
    if (h.hook) os::UnhookWindowsHookEx(h.hook);
    h = EditorHook();
}

}  // namespace

// ---- Painting values ----

void DrPropWnd::PaintValue(const DrPropRow& row, os::HDC dc, const os::Rect& cell) {
    const int x = cell.left + 1;
    const int y = cell.top + 2;
    os::HGDIOBJ oldFont = dc->SelectObject(os::GetStockObject(os::DEFAULT_GUI_FONT));
    dc->SetBkMode(os::TRANSPARENT);
    dc->SetTextColor(kTextColor);
    // Saved after the font was selected, so restoring drops the clip, while the font is put back
    // separately at the end.
    const int saved = dc->SaveDC();
    dc->IntersectClipRect(cell.left, cell.top, cell.right, cell.bottom);
    if (row.hiddenValue) {
        DrawText(dc, x, y, u" ");
    } else if (row.varies) {
        DrawText(dc, x, y, row.valueText);
    } else {
        // The numbers match those in OpenEditor: 1 edit box, 2 drop-down list, 5 text, 6 hatch
        // pattern, 7 and 8 stepped choices, 9 colour. A kind without a case leaves the cell
        // without text.
        switch (row.kind) {
        case 1:
        case 5: DrawText(dc, x, y, row.valueText); break;
        case 2: dc->RestoreDC(saved); PaintListValue(row, row.value, dc, cell, false, false); break;
        // A hatch row with no pattern name is shown as a solid fill.
        case 6: DrawText(dc, x, y, row.valueText.empty() ? std::u16string(u"SOLID") : row.valueText); break;
        case 7:
        case 8: DrawText(dc, x, y, ChoiceText(row)); break;
        case 9: {
            const int height = cell.Height();
            // The value is 0x00BBGGRR: 0xFF8000 gives red 0, green 128 and blue 255, shown as "0,
            // 128, 255". The mask drops anything above the 24 colour bits.
            const os::COLORREF c = os::COLORREF(row.value) & 0xFFFFFF;
            // Both sides come to the cell height less 3, so a cell 18 high gets a square of 15 by
            // 15; the text starts to the right of it.
            Swatch(dc, {cell.left + 2, cell.top + 2, cell.left + height - 1, cell.bottom - 1}, c);
            char16_t text[40];
            FormatText(text, 40, u"%d, %d, %d", int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
            DrawText(dc, cell.left + height + 5, cell.top + 1, text);
            break;
        }
        case 10: DrawText(dc, x, y, u"Click here"); break;
        default: break;
        }
    }
    dc->RestoreDC(saved);
    dc->SelectObject(oldFont);
}

// Serves both the closed cell in the grid and the items of a list, which differ in the highlight
// and the drop arrow. The value is passed apart from the row because a list item shows one of the
// row's choices and not its current value. All DC changes lie between one save and one restore.
void DrPropWnd::PaintListValue(const DrPropRow& row, int64_t v, os::HDC dc, const os::Rect& cellIn, bool selected,
                               bool listItem) {
    os::Rect cell = cellIn;
    if (!listItem) cell.right -= 11;  // the drop arrow's place
    // The highlight wins over the read-only colour.
    const os::COLORREF back = selected ? kCurrentColor : row.readOnly ? kReadOnlyColor : kValueBackColor;
    const int saved = dc->SaveDC();
    dc->SetBkMode(os::TRANSPARENT);
    dc->SelectObject(os::GetStockObject(os::DEFAULT_GUI_FONT));
    dc->SetTextAlign(os::TA_LEFT | os::TA_TOP);
    dc->SetTextColor(selected ? kLightTextColor : kTextColor);
    dc->IntersectClipRect(cell.left, cell.top, cell.right, cell.bottom);
    FillSolid(dc, cell, back);

    // May be null; the painters then show no record name, "NONE" for a dimension style, or a black
    // swatch for a colour index.
    DrDrawing* d = GetDrawing();
    const int x = cell.left + 2, y = cell.top + 2;
    auto record = [&](int32_t table) {
        if (const char16_t* name = RecordName(d, table, v)) DrawText(dc, x, y, name);
    };
    const Painter painter = PainterFor(row.id);
    switch (painter) {
    case Painter::Layer: record(kTableLayer); break;
    case Painter::Linetype: record(kTableLinetype); break;
    case Painter::TextStyle: record(kTableTextStyle); break;
    case Painter::DimStyle: {
        const char16_t* name = RecordName(d, kTableDimStyle, v);
        DrawText(dc, x, y, name ? name : u"NONE");
        break;
    }
    case Painter::PointStyle: record(kTablePntStyle); break;
    case Painter::MlineStyle: record(kTableMlineStyle); break;
    case Painter::Block: {
        // Blocks have their own table accessor and show their plain name, so the record helper is
        // not used for them.
        DrDbTableRecord* block = d && d->GetBlockTable() ? d->GetBlockTable()->FindBySerial(v) : nullptr;
        if (block) DrawText(dc, x, y, block->GetName());
        break;
    }
    case Painter::Barcode: {
        const auto types = DrBarcodeTypeTable();
        // The value is an index into the type table; one outside it draws nothing.
        if (v >= 0 && v < int64_t(types.size())) DrawText(dc, x, y, types[size_t(v)].name);
        break;
    }
    case Painter::Color:
    case Painter::FillColor: {
        // The reference layer: the shown group's first entity's, or the
        // drawing's current layer for the drawing rows.
        const DrDbLayer* layer = nullptr;
        // For these two rows the group index is checked as well as its entity, since the summary
        // can be empty. If either test fails the layer stays null and the foreground colour stands
        // in.
        if (row.id == 5003 || row.id == 5012) {
            if (m_nCurrentGroup >= 0 && m_nCurrentGroup < m_nGroups && m_groups[size_t(m_nCurrentGroup)].firstEntity)
                layer = static_cast<const DrDbLayer*>(m_groups[size_t(m_nCurrentGroup)].firstEntity->GetLayer());
        } else if (d && d->GetTable(kTableLayer)) {
            layer = static_cast<const DrDbLayer*>(d->GetTable(kTableLayer)->GetCurrentRecord());
        }
        // A fill colour "by layer" follows the layer's fill colour, which can differ from its line
        // colour.
        const int32_t layerColor = layer ? (painter == Painter::Color ? layer->GetColor() : layer->GetFillColor())
                                         : kColorForeground;
        const os::COLORREF reference = os::COLORREF(ResolveColorRGB(layerColor, d));
        // Ten by ten and centred: in a cell 18 high it starts (18 - 9) / 2 = 4 below the top and
        // ends at 14.
        const os::Rect swatch{cell.left + 2, cell.top + (cell.Height() - 9) / 2, cell.left + 12,
                              cell.top + (cell.Height() - 9) / 2 + 10};
        // A colour row's value is a position in the drawing's list of used colours, not a colour
        // itself.
        const DrUsedColors* used = d ? d->GetUsedColors() : nullptr;
        // Must come before the test for negative values below, because this range is negative too
        // and would end up as a plain black swatch.
        if (v >= kSelectColorFirst && v <= kSelectColorLast) {
            DrawResourceBitmap(m_hInstance, dc, swatch.left, swatch.top, kBitmapSelectColor, 10, 10,
                               kNoTransparentColor);
            DrawText(dc, cell.left + 18, y, LangTable().GetText(u"PROP_ENT_SELCOLOR"));
        } else if (v < 0 || !used || v >= used->GetCount()) {
            Swatch(dc, swatch, 0);
        } else {
            // A used colour of 0 or more is a direct RGB value. Negative ones are codes: the named
            // ones are resolved against the layer or the drawing, and for the rest the low byte is
            // the palette index, 0 to 255.
            const int32_t c = used->Get(int(v));
            os::COLORREF shown = 0;
            if (c >= 0) shown = os::COLORREF(c);
            else if (c == kColorByLayer) shown = reference;
            else if (c == kColorBackground) shown = 0;
            else if (c == kColorByBlock || c == kColorForeground || c == kColorByColor)
                shown = os::COLORREF(ResolveColorRGB(c, d));
            else shown = os::COLORREF(GetPaletteEntry(c & 0xFF));
            Swatch(dc, swatch, shown & 0xFFFFFF);
            DrawText(dc, cell.left + 18, y, ColorToDisplayText(c));
        }
        break;
    }
    case Painter::Adaptive:
        // A resolution of -1 means adaptive and 0 the default; anything else is shown as a number,
        // so 64 reads "64".
        DrawText(dc, x, y, v == -1 ? LangTable().GetText(u"PROP_ADAPTIVE")
                           : v == 0 ? LangTable().GetText(u"PROP_DEFAULT")
                                    : Decimal(v));
        break;
    case Painter::Alignment: DrawText(dc, x, y, EnumText(kTextAlignment, v, true)); break;
    case Painter::InsertUnits: DrawText(dc, x, y, EnumText(kInsertUnits, v, true)); break;
    case Painter::PointDisplay: DrawText(dc, x, y, EnumText(kPointDisplay, v, true)); break;
    case Painter::FitKind: DrawText(dc, x, y, EnumText(kFitKind, v, true)); break;
    case Painter::RectCorner: DrawText(dc, x, y, EnumText(kRectCorner, v, true)); break;
    case Painter::ImageAnchor: DrawText(dc, x, y, EnumText(kImageAnchor, v, true)); break;
    case Painter::QrLevel: DrawText(dc, x, y, EnumText(kQrLevel, v, false)); break;
    case Painter::None: break;
    }
    dc->RestoreDC(saved);
    // Drawn after the restore because the clip ended at cell.right, just where the arrow begins.
    // It is 10 wide in the 11 set aside, leaving one pixel free at the right edge.
    if (!listItem)
        DrawResourceBitmap(m_hInstance, dc, cell.right, cellIn.top + (cellIn.Height() - 9) / 2, kBitmapDropArrow, 10,
                           10, 0xFFFFFF);
}

// ---- Applying values ----

void DrPropWnd::ApplyValue(const char16_t* text, bool rebuild) {
    if (m_nCurrentRow < 0 || m_nCurrentRow >= m_nRows) return;
    const DrPropRow& row = m_rows[size_t(m_nCurrentRow)];
    // Read before the change, so that the decision does not depend on what the row holds
    // afterwards.
    const bool rebuildRows = rebuild && row.rebuildAfterChange;
    ApplyValueTo(row.id, text);
    // A rebuild makes the rows anew and can move or drop them, so callers must not use row
    // references or indexes afterwards without checking. A refresh is for changes that leave the
    // set of rows as it is.
    if (rebuildRows) RebuildRows();
    else RefreshValues();
    // Looked up after the change through the weak handle, which gives null if the window has gone
    // in the meantime.
    if (DrWindow* w = GetCadWindow()) DrCommandContext(*w).Invalidate();
}

// ---- Editors ----

void DrPropWnd::OpenEditor(bool activated) {
    // Starts whatever changes the current row's value. Only kinds 1 and 2 leave a window in
    // m_hEditor, and while one is open a further call does nothing. Kinds 5, 6 and 8 act only when
    // activated is set, apart from row 323, while 7 and 9 act on any call.
    if (m_hEditor || m_nCurrentRow < 0 || m_nCurrentRow >= m_nRows) return;
    DrPropRow& row = m_rows[size_t(m_nCurrentRow)];
    if (!row.IsValueRow()) return;
    const os::WPARAM font = reinterpret_cast<os::WPARAM>(os::GetStockObject(os::DEFAULT_GUI_FONT));
    // Row tops count from the start of the content; a row at 120 with the grid scrolled by 40 is
    // placed at 80.
    const int top = row.top - m_nScroll;
    switch (row.kind) {
    case 1:
        // The hook goes in before the window exists, so a failed creation has to take it out
        // again.
        InstallHook(this, m_hInstance);
        m_hEditor = os::CreateWindowEx(0, os::WC_EDIT, row.valueText.c_str(),
                                       os::WS_CHILD | os::WS_VISIBLE | os::ES_AUTOHSCROLL, m_nValueX + 1, top + 2,
                                       m_gridX + m_gridWidth - m_nValueX - 2, m_nRowHeight - 3, m_hGrid, nullptr,
                                       m_hInstance, nullptr);
        if (!m_hEditor) {
            RemoveHook(this);
            return;
        }
        // 7999 characters and the terminator fill the 8000-unit buffers used for value texts. The
        // limit holds for typing, not for text set by the program.
        os::SendMessage(m_hEditor, os::EM_LIMITTEXT, kValueCapacity - 1, 0);
        os::SetWindowText(m_hEditor, row.valueText.c_str());
        os::SendMessage(m_hEditor, os::WM_SETFONT, font, 0);
        os::ShowWindow(m_hEditor, os::SW_SHOW);
        os::SetFocus(m_hEditor);
        // Selects the whole text, so typing replaces the old value.
        os::SendMessage(m_hEditor, os::EM_SETSEL, 0, -1);
        return;
    case 2: {
        InstallHook(this, m_hInstance);
        // For a combo box the height of 300 includes the dropped list; the closed part gets its
        // height from the control.
        m_hEditor = os::CreateWindowEx(0, os::WC_COMBOBOX, u"",
                                       os::WS_CHILD | os::WS_VISIBLE | os::WS_VSCROLL | os::CBS_DROPDOWNLIST |
                                           os::CBS_OWNERDRAWFIXED | os::CBS_HASSTRINGS,
                                       m_nValueX, top, m_gridX + m_gridWidth - m_nValueX - 1, 300, m_hGrid,
                                       os::ChildId(kDropListId), m_hInstance, nullptr);
        if (!m_hEditor) {
            RemoveHook(this);
            return;
        }
        // If no choice equals the row's value the first one is selected.
        int selected = 0;
        for (size_t i = 0; i < row.listValues.size(); ++i) {
            // The item text is a mere filler; the choice itself travels as item data, which
            // OnListPick reads back. The list is not sorted, so items keep the order of listValues
            // and the loop index is also the item index.
            const os::LRESULT item = os::SendMessage(m_hEditor, os::CB_ADDSTRING, 0,
                                                     reinterpret_cast<os::LPARAM>(u"!"));
            os::SendMessage(m_hEditor, os::CB_SETITEMDATA, os::WPARAM(item), os::LPARAM(row.listValues[i]));
            if (row.listValues[i] == row.value) selected = int(i);
        }
        os::SendMessage(m_hEditor, os::CB_SETCURSEL, os::WPARAM(selected), 0);
        os::SendMessage(m_hEditor, os::WM_SETFONT, font, 0);
        os::ShowWindow(m_hEditor, os::SW_SHOW);
        os::SetFocus(m_hEditor);
        // The choices show at once: a click or Enter picks one.
        os::SendMessage(m_hEditor, os::CB_SHOWDROPDOWN, 1, 0);
        return;
    }
    case 5:
        // This row runs a command instead of editing its text, activated or not. Update rebuilds
        // the rows, so the row reference must not be used after it.
        if (row.id == 323) {
            if (DrWindow* w = GetCadWindow()) ExecuteCommand(*w, 516, 0);
            Update(true);
        } else if (activated) {
            RunTextDialog();
        }
        return;
    case 6:
        if (activated) RunPatternDialog();
        return;
    case 7: RunConfirmedChoice(); return;
    case 8:
        // Steps to the next choice at once: a row at 1 applies "2" if it has a third text, else
        // "0".
        if (activated) ApplyValue(Decimal(NextChoice(row)).c_str(), true);
        return;
    case 9: RunColorChooser(); return;
    default: return;
    }
}

void DrPropWnd::RunTextDialog() {
    const DrPropRow& row = m_rows[size_t(m_nCurrentRow)];
    // A shown entity type, the property its text is written to, and whether the dialog is called
    // with its new-line option.
    struct Target {
        int32_t type;
        int32_t id;
        bool newLine;
    };
    static constexpr Target kTargets[] = {{110, 5402, false}, {111, 5432, false}, {122, 5452, true},
                                          {123, 5482, false}, {137, 6203, true},  {150, 5757, false}};
    const Target* target = nullptr;
    for (const Target& t : kTargets)
        if (t.type == m_nShownType) target = &t;
    // A shown type that is not in the table has no text to edit here, so nothing opens.
    if (!target) return;
    std::vector<char16_t> text(kValueCapacity, 0);
    // The string's copy writes no terminator; stopping at 7999 in a zero-filled buffer leaves one
    // in place.
    row.valueText.copy(text.data(), std::min(row.valueText.size(), size_t(kValueCapacity - 1)));
    if (!RunEditStringDialog(m_hWnd, LangTable().GetText(u"TEXT_EDIT"), text.data(), text.size(), target->newLine))
        return;
    // Written to the type's text property from the table and not to the row's own id.
    ApplyValueTo(target->id, text.data());
    RefreshValues();
    if (DrWindow* w = GetCadWindow()) DrCommandContext(*w).Invalidate();
}

void DrPropWnd::RunPatternDialog() {
    const DrPropRow& row = m_rows[size_t(m_nCurrentRow)];
    std::vector<char16_t> pattern(kValueCapacity, 0);
    row.valueText.copy(pattern.data(), std::min(row.valueText.size(), size_t(kValueCapacity - 1)));
    DrWindow* w = GetCadWindow();
    // The buffer goes in with the current pattern and comes back with the chosen one.
    if (RunSelectHatchPatternDialog(m_hWnd, w, pattern.data(), pattern.size())) {
        ApplyValueTo(kHatchPatternId, pattern.data());
        RefreshValues();
        if (w) DrCommandContext(*w).Invalidate();
    }
    if (w) DrCommandContext(*w).TakeFocus();
}

void DrPropWnd::RunConfirmedChoice() {
    // The question comes before any change, and only Yes steps the value on. The keyboard focus
    // goes back to the CAD window whatever the answer.
    const int answer = os::MessageBox(m_hWnd, LangTable().GetText(u"HAT_DEASSOC"), EngineCaption(),
                                      os::MB_YESNO | os::MB_ICONWARNING);
    if (DrWindow* w = GetCadWindow()) DrCommandContext(*w).TakeFocus();
    if (answer == os::IDYES) ApplyValue(Decimal(NextChoice(m_rows[size_t(m_nCurrentRow)])).c_str(), true);
}

void DrPropWnd::RunColorChooser() {
    const DrPropRow& row = m_rows[size_t(m_nCurrentRow)];
    os::Point place{m_nValueX, row.top - m_nScroll + 1};
    os::ClientToScreen(m_hWnd, &place);
    SetColorDialogPosition(place);
    os::CHOOSECOLOR cc;
    cc.hwndOwner = m_hWnd;
    // With CC_RGBINIT the dialog starts on the row's present colour.
    cc.rgbResult = os::COLORREF(row.value) & 0xFFFFFF;
    cc.lpCustColors = ColorDialogCustomColors();
    cc.Flags = os::CC_FULLOPEN | os::CC_RGBINIT | os::CC_ENABLEHOOK;
    cc.lpfnHook = &ColorDialogHook;
    const bool chosen = os::ChooseColor(&cc) != 0;
    // The colour is applied as a decimal 0x00BBGGRR number: pure red becomes "255" and pure blue
    // "16711680".
    if (chosen) ApplyValue(Decimal(int64_t(cc.rgbResult)).c_str(), true);
    if (DrWindow* w = GetCadWindow()) DrCommandContext(*w).TakeFocus();
}

// Ends the in-place editor, first taking the hook out so that later keys go their normal way. With
// apply, only an edit box is read: a list has already applied its choice in OnListPick. Without an
// open editor just the hook is removed.
void DrPropWnd::CloseEditor(bool apply) {
    RemoveHook(this);
    if (!m_hEditor) return;
    const os::HWND editor = m_hEditor;
    if (apply && m_nCurrentRow >= 0 && m_nCurrentRow < m_nRows && m_rows[size_t(m_nCurrentRow)].kind == 1 &&
        os::IsWindow(editor)) {
        // The whole text: values hold up to 7999 characters.
        std::vector<char16_t> text(size_t(os::GetWindowTextLength(editor)) + 1, 0);
        os::GetWindowText(editor, text.data(), int(text.size()));
        DrPropRow& row = m_rows[size_t(m_nCurrentRow)];
        // An untouched text is not written back. This matters most for a varying row: the editor
        // holds its marker text, and applying that would overwrite the differing values.
        if (row.valueText != text.data()) {
            // The row takes the new text first, and the change is applied without asking for a row
            // rebuild, so Up and Down can step on from the same row.
            SetRowValueText(row, text.data());
            if (GetDrawing()) ApplyValue(text.data(), false);
        }
    }
    // Cleared before the window is destroyed: destroying sends messages at once, and a nested
    // CloseEditor must find no editor left.
    m_hEditor = nullptr;
    // The keys stay with the panel's rows rather than falling to the window
    // below.
    const bool focused = os::GetFocus() == editor;
    if (os::IsWindow(editor)) os::DestroyWindow(editor);
    if (focused && m_hGrid) os::SetFocus(m_hGrid);
}

void DrPropWnd::OnListCancel() {
    // The list closed without a pick (Escape, a press outside it): the
    // editor goes, after the list's own message.
    const os::HWND list = m_hEditor;
    // Asked while the list still exists, since closing it would take the focus away.
    const bool focused = os::GetFocus() == list;
    RemoveHook(this);
    // Cleared at once although the window goes later, so a new editor can open before the posted
    // close arrives.
    m_hEditor = nullptr;
    os::PostMessage(list, os::WM_CLOSE, 0, 0);
    if (focused && m_hGrid) os::SetFocus(m_hGrid);
    Repaint();
}

void DrPropWnd::OnListPick() {
    // Applies the picked item. The colour entry ends the list and starts the dialog; for other
    // values the closed list stays as the editor as long as its row is still in the same place.
    const os::HWND list = m_hEditor;
    const os::LRESULT item = os::SendMessage(list, os::CB_GETCURSEL, 0, 0);
    // A negative result means that the list has no selection.
    if (item < 0) return;
    const int64_t value = int64_t(os::SendMessage(list, os::CB_GETITEMDATA, os::WPARAM(item), 0));
    DrWindow* w = GetCadWindow();
    if (w && value >= kSelectColorFirst && value <= kSelectColorLast) {
        // "Select Color..." opens the colour dialog: the list goes.
        RemoveHook(this);
        m_hEditor = nullptr;
        os::PostMessage(list, os::WM_CLOSE, 0, 0);
        // Posted and not sent, so the command waits for the message loop while the value is
        // applied below.
        os::PostMessage(DrCommandContext(*w).Hwnd(), os::WM_COMMAND, 32201, 0);
        ApplyValue(Decimal(value).c_str(), true);
        if ((w = GetCadWindow())) DrCommandContext(*w).TakeFocus();
        return;
    }
    // The list closes on the pick and keeps the keys: Up and Down change the
    // choice again, Enter and Escape end it, and none of them reaches the
    // drawing.
    const int row = m_nCurrentRow;
    if (row < 0 || row >= m_nRows) return;
    // Copied before the value is applied, because a rebuild refills the rows and the old entry can
    // no longer be compared.
    const int64_t id = m_rows[size_t(row)].id;
    const int top = m_rows[size_t(row)].top;
    ApplyValue(Decimal(value).c_str(), true);
    // Rows built again keep the list where its row still is.
    const bool same = row < m_nRows && m_rows[size_t(row)].id == id && m_rows[size_t(row)].top == top &&
                      m_rows[size_t(row)].kind == 2;
    // A rebuild can leave no current row; if the same row is still at this index it becomes
    // current again, otherwise the next test would close the list.
    if (same && m_nCurrentRow < 0) m_nCurrentRow = row;
    // The list window does not move with the rows. If a change adds a row above and this one goes
    // from 90 to 108, the list would cover the wrong row, so it is closed, without applying again.
    if (m_hEditor != list || !same || m_nCurrentRow != row) {
        CloseEditor(false);
        Repaint();
    }
}

// Called from the keyboard hook for keys it has taken from the editor. Enter keeps the text and
// Escape drops it; the arrows keep it and go to the neighbouring row.
void DrPropWnd::OnEditorKey(os::UINT key) {
    switch (key) {
    case os::VK_RETURN: CloseEditor(true); break;
    case os::VK_ESCAPE: {
        // A list closed on its pick ends with its choice kept, and the
        // drawing has the keys again; an edit box leaves them with the grid.
        const bool picked = m_nCurrentRow >= 0 && m_nCurrentRow < m_nRows && m_rows[size_t(m_nCurrentRow)].kind == 2;
        CloseEditor(false);
        if (DrWindow* w = picked ? GetCadWindow() : nullptr) DrCommandContext(*w).TakeFocus();
        break;
    }
    case os::VK_UP:
        // Closing must come first: it writes the text to the current row, and after the move that
        // would be a different one.
        CloseEditor(true);
        MoveToRow(-1);
        break;
    case os::VK_DOWN:
        CloseEditor(true);
        MoveToRow(1);
        break;
    default: break;
    }
}

// Edits one attribute's text in a dialog. It works on the row passed in and not on the current
// row, and does not check the index, so the caller must pass a valid one.
void DrPropWnd::RunAttributeDialog(int index) {
    const DrPropRow& row = m_rows[size_t(index)];
    // Copied because the dialog runs its own message loop, during which the rows may be built
    // again.
    const int64_t id = row.id;
    char16_t caption[128];
    FormatText(caption, 128, u"%s \"%s\"", LangTable().GetText(u"DG_EDIT_ATT_VALUE"), row.label.c_str());
    std::vector<char16_t> text(kValueCapacity, 0);
    row.valueText.copy(text.data(), std::min(row.valueText.size(), size_t(kValueCapacity - 1)));
    // On cancel nothing is written or refreshed.
    if (!RunEditStringDialog(m_hWnd, caption, text.data(), text.size(), false)) return;
    ApplyValueTo(id, text.data());
    RefreshValues();
    if (DrWindow* w = GetCadWindow()) DrCommandContext(*w).Invalidate();
}
