// The drawing information dialog: the row table of the seven categories,
// what each row shows and how it changes, the layout and the runner.
#include "dialogs/settings/DrDrawingInfoDialog.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "base/ObjectId.h"
#include "base/TextFormat.h"
#include "base/TextHelpers.h"
#include "base/win32/CWvCtrlGrid.h"
#include "base/win32/CWvTRow.h"
#include "base/win32/Win32Helpers.h"
#include "core/constants.h"
#include "core/message.h"
#include "core/window.h"
#include "database/aids/DrRectSnap.h"
#include "database/drawing/DrDrawing.h"
#include "database/drawing/DrDrawingSettings.h"
#include "database/entity/DrDbBlock.h"
#include "database/props/Color.h"
#include "database/tables/DrDbBlockTable.h"
#include "database/tables/DrDbSymbolTable.h"
#include "database/tables/DrTableType.h"
#include "dialogs/frame/DrDialogFrame.h"
#include "dialogs/settings/DrPropertySheet.h"
#include "dialogs/frame/DrTableManager.h"
#include "entities/basic/DrPropText.h"
#include "environment/DrEngineSettings.h"
#include "gdi/dc.h"
#include "support/CNumbers.h"
#include "ui/commdlg.h"
#include "ui/controls.h"
#include "ui/dialog.h"
#include "view/DrViewOptions.h"
#include "view/DrWindow.h"

using namespace os;

namespace {

enum : int { kTree = 101, kGridId = 102 };
constexpr int kMinWidth = 399, kMinHeight = 199;
constexpr int kFirstCategory = 1000;

// How a row's value changes.
enum class Change { None, Edit, EditIgnored, Toggle, Colour };

struct RowDef {
    int32_t id;
    const char16_t* label;
    Change change;
};

constexpr RowDef kRows[] = {
    {1001, u"DG_DPR_DESCR", Change::Edit},          {1002, u"DG_DPR_FILENAME", Change::EditIgnored},
    {1003, u"DG_DPR_PATH", Change::EditIgnored},    {1004, u"DG_DPR_UID", Change::EditIgnored},
    {1005, u"DG_DPR_ENTS", Change::None},           {1006, u"DG_DPR_BLOCKS", Change::None},
    {1007, u"DG_DPR_LAYOUTS", Change::None},        {1008, u"DG_DPR_LAYERS", Change::None},
    {1009, u"DG_DPR_LINETYPES", Change::None},      {1010, u"DG_DPR_TEXTSTYLES", Change::None},
    {1011, u"DG_DPR_DIMSTYLES", Change::None},      {1012, u"DG_DPR_PNTSTYLES", Change::None},
    {1013, u"DG_DPR_IMAGES", Change::None},
    {2001, u"DG_DPR_COLORBACKM", Change::Colour},   {2002, u"DG_DPR_COLORFOREM", Change::Colour},
    {2003, u"DG_DPR_COLORCURSORM", Change::Colour}, {2004, u"DG_DPR_COLORBACKP", Change::Colour},
    {2005, u"DG_DPR_COLORPAPER", Change::Colour},   {2007, u"DG_DPR_COLORFOREP", Change::Colour},
    {2008, u"DG_DPR_COLORCURSORP", Change::Colour},
    {3001, u"DG_DPR_RESTEXT", Change::Edit},        {3002, u"DG_DPR_RESCIRC", Change::Edit},
    {3003, u"DG_DPR_RESSPLINE", Change::Edit},
    {4001, u"DG_DPR_EXPLODEARC", Change::Toggle},   {4002, u"DG_DPR_EXPPLINELA", Change::Toggle},
    {4003, u"DG_DPR_EXPSIMPLINE", Change::Toggle},  {4004, u"DG_DPR_EXPTEXTSPL", Change::Toggle},
    {5001, u"DG_DPR_LIMPIX", Change::Edit},         {5002, u"DG_DPR_LIMXMIN", Change::Edit},
    {5003, u"DG_DPR_LIMYMIN", Change::Edit},        {5004, u"DG_DPR_LIMXMAX", Change::Edit},
    {5005, u"DG_DPR_LIMYMAX", Change::Edit},        {5006, u"DG_DPR_LIMON", Change::Toggle},
    {6001, u"DG_DPR_RSON", Change::Toggle},         {6002, u"DG_DPR_RSLEF", Change::Edit},
    {6003, u"DG_DPR_RSBOT", Change::Edit},          {6004, u"DG_DPR_RSRIG", Change::Edit},
    {6005, u"DG_DPR_RSTOP", Change::Edit},          {6006, u"DG_DPR_RSW", Change::Edit},
    {6007, u"DG_DPR_RSH", Change::Edit},            {6008, u"DG_DPR_RSVIS", Change::Toggle},
    {6009, u"DG_DPR_RSCOLM", Change::Colour},       {6010, u"DG_DPR_RSCOLP", Change::Colour},
    {7001, u"DG_DPR_SOLIDBC", Change::Toggle},      {7002, u"DG_DPR_BRGRIPS", Change::Edit},
    {7003, u"DG_DPR_LTVIEW", Change::Edit},         {7008, u"DG_DPR_TINEXT", Change::Toggle},
    {7009, u"DG_DPR_EXTOFFLAY", Change::Toggle},    {7010, u"DG_DPR_CMDENT1", Change::Toggle},
    {7012, u"DG_DPR_RASFILL", Change::Toggle},      {7013, u"DG_DPR_RASCOLOR", Change::Toggle},
    {7014, u"DG_DPR_RASNOPRINT", Change::Toggle},   {7015, u"DG_DPR_BLOCKBPT", Change::Toggle},
    {7016, u"DG_DPR_ENTEXT", Change::Toggle},       {7017, u"DG_DPR_LUPREC", Change::Edit},
};

constexpr struct {
    int32_t id;
    const char16_t* key;
} kCategories[] = {{1000, u"DG_DPR_FILE"},   {2000, u"DG_DPR_COLORS"}, {3000, u"DG_DPR_RESOL"},
                   {4000, u"DG_DPR_EXPLODE"}, {5000, u"DG_DPR_LIMITS"}, {6000, u"DG_DPR_RSNAP"},
                   {7000, u"DG_DPR_MISC"}};

const RowDef* FindRow(int32_t id) {
    for (const RowDef& r : kRows)
        if (r.id == id) return &r;
    return nullptr;
}

struct DrawingInfoState {
    DrWindow* window = nullptr;
    DrDrawing* drawing = nullptr;
    double limits[4] = {};  // x min, y min, x max, y max, applied on OK
    bool limitsOn = false;
    bool extentsWithHidden = false;
    bool tinExtents = false;
    int32_t category = kFirstCategory;
    DrDialogGeometry place;
    bool placed = false;
} g_info;

DrPropertySheet& Sheet() {
    static DrPropertySheet sheet(kTree, kGridId);
    return sheet;
}

DrDrawingSettings& Settings() { return g_info.drawing->Settings(); }
DrRectSnap* RectSnap() { return g_info.window ? g_info.window->Aids().limits : nullptr; }

int CountRecords(const DrDbSymbolTable* table) {
    int n = 0;
    if (table)
        for (DrDbTableRecord* r = table->GetFirstRecord(); r; r = DrDbSymbolTable::NextRecord(r)) ++n;
    return n;
}

// The plain RGB value a colour row shows and changes.
int32_t* ColourOf(int32_t id) {
    DrDrawingSettings& s = Settings();
    switch (id) {
        case 2001: return &s.modelBackgroundColor;
        case 2002: return &s.modelForegroundColor;
        case 2003: return &s.modelCursorColor;
        case 2004: return &s.paperBackgroundColor;
        case 2005: return &s.paperSheetColor;
        case 2007: return &s.paperForegroundColor;
        case 2008: return &s.paperCursorColor;
        default: return nullptr;
    }
}

int32_t RowColour(int32_t id) {
    if (const int32_t* c = ColourOf(id)) return *c;
    const DrRectSnap* snap = RectSnap();
    if (!snap) return 0;
    return id == 6009 ? snap->GetModelColor() : snap->GetPaperColor();
}

void SetRowColour(int32_t id, int32_t colour) {
    if (int32_t* c = ColourOf(id)) {
        *c = colour;
    } else if (DrRectSnap* snap = RectSnap()) {
        if (id == 6009) snap->SetModelColor(colour);
        else snap->SetPaperColor(colour);
    }
}

// The Yes/No rows: their switch, read (flip false) or flipped (flip true).
bool Switch(int32_t id, bool flip) {
    DrDrawing& d = *g_info.drawing;
    DrDrawingSettings& s = Settings();
    DrWindow* w = g_info.window;
    DrRectSnap* snap = RectSnap();
    DrViewOptions& view = ViewOptions();
    auto byte = [flip](uint8_t& v) {
        if (flip) v = v ? 0 : 1;
        return v != 0;
    };
    auto flag = [flip](bool& v) {
        if (flip) v = !v;
        return v;
    };
    switch (id) {
        case 4001: return byte(s.explodeArcs);
        case 4002: return byte(s.explodeBulgePolylines);
        case 4003: return byte(s.explodeSimplePolylines);
        case 4004: return byte(s.explodeTrueTypeText);
        case 5006: return flag(g_info.limitsOn);
        case 6001:
            if (!snap) return false;
            if (flip) snap->SetSnapOn(!snap->IsSnapOn());
            return snap->IsSnapOn();
        case 6008:
            if (!snap) return false;
            if (flip) snap->SetVisible(!snap->IsVisible());
            return snap->IsVisible();
        case 7001:
            if (flip) d.SetSolidBarcodes(!d.GetSolidBarcodes());
            return d.GetSolidBarcodes();
        case 7008: return w && flag(w->Aids().tinShown);
        case 7009:
            if (flip) d.SetExtentsWithHiddenLayers(!d.GetExtentsWithHiddenLayers());
            return d.GetExtentsWithHiddenLayers();
        case 7010: return w && !flag(w->PaintOptions().switch359);  // shown Yes while the window flag is off
        case 7012: return flag(view.rasterNotFast);
        case 7013: return flag(view.rasterKeepsColors);
        case 7014: return flag(view.rasterSkipsNonPrinting);
        case 7015: return w && flag(w->PaintOptions().showBasePoint);
        case 7016: return flag(view.extentsOutlines);
        default: return false;
    }
}

double RowNumber(int32_t id) {
    const DrDrawing& d = *g_info.drawing;
    const DrRectSnap* snap = RectSnap();
    switch (id) {
        case 5001: return d.GetMinPixelSize();
        case 5002:
        case 5003:
        case 5004:
        case 5005: return g_info.limits[id - 5002];
        case 6002: return snap ? snap->GetLeft() : 0.0;
        case 6003: return snap ? snap->GetBottom() : 0.0;
        case 6004: return snap ? snap->GetRight() : 0.0;
        case 6005: return snap ? snap->GetTop() : 0.0;
        case 6006: return snap ? snap->GetWidth() : 0.0;
        case 6007: return snap ? snap->GetHeight() : 0.0;
        default: return 0.0;
    }
}

void FormatValue(int32_t id, char16_t* out, size_t cap) {
    DrDrawing& d = *g_info.drawing;
    const DrDrawingSettings& s = Settings();
    out[0] = 0;
    const RowDef* row = FindRow(id);
    if (!row) return;
    if (row->change == Change::Toggle) {
        FormatText(out, cap, u"%s", DlgText(Switch(id, false) ? u"PROP_YES" : u"PROP_NO"));
        return;
    }
    if (row->change == Change::Colour) {
        FormatText(out, cap, u"%s", ColorToDisplayText(RowColour(id)));
        return;
    }
    switch (id) {
        case 1001: FormatText(out, cap, u"%s", d.GetDescription()); return;
        case 1002: FormatText(out, cap, u"%s", GetFileNamePart(d.GetFileName(), true)); return;
        case 1003: FormatText(out, cap, u"%s", d.GetFileName()); return;
        case 1004: {
            char16_t text[kIdTextCapacity] = {};
            FormatIdText(d.GetUid(), text);
            FormatText(out, cap, u"%s", text);
            return;
        }
        case 1005: {
            int n = 0;
            if (const DrDbBlockTable* blocks = d.GetBlockTable())
                for (DrDbBlock* b = blocks->FirstBlock(); b; b = DrDbBlockTable::Next(b)) n += b->CountEntities();
            FormatText(out, cap, u"%d", n);
            return;
        }
        case 1006: FormatText(out, cap, u"%d", CountRecords(d.GetBlockTable())); return;
        case 1007: {
            int n = 0;
            if (const DrDbBlockTable* blocks = d.GetBlockTable())
                for (DrDbBlock* b = blocks->FirstBlock(); b; b = DrDbBlockTable::Next(b))
                    n += (b->IsModelSpace() || b->IsLayout()) && !b->IsDeleted();
            FormatText(out, cap, u"%d", n - 1);
            return;
        }
        case 1008: FormatText(out, cap, u"%d", CountRecords(d.GetTable(kTableLayer))); return;
        case 1009: FormatText(out, cap, u"%d", CountRecords(d.GetTable(kTableLinetype))); return;
        case 1010: FormatText(out, cap, u"%d", CountRecords(d.GetTable(kTableTextStyle))); return;
        case 1011: FormatText(out, cap, u"%d", CountRecords(d.GetTable(kTableDimStyle))); return;
        case 1012: FormatText(out, cap, u"%d", CountRecords(d.GetTable(kTablePntStyle))); return;
        case 1013: FormatText(out, cap, u"%d", CountRecords(d.GetTable(kTableImage))); return;
        case 3001: FormatText(out, cap, u"%d", int(s.textCurveResolution)); return;
        case 3002: FormatText(out, cap, u"%d", int(s.circleResolution)); return;
        case 3003: FormatText(out, cap, u"%d", int(s.splineResolution)); return;
        case 7002: FormatText(out, cap, u"%d", int(d.GetGripsMode())); return;
        case 7003:
            if (g_info.window) g_info.window->FormatLtView(out, cap);
            return;
        case 7017: FormatText(out, cap, u"%d", int(s.linearPrecision)); return;
        default: dlg::FormatPropertyNumber(RowNumber(id), out, cap); return;
    }
}

bool IsCircleResolution(int32_t v) { return v == 16 || v == 32 || v == 64 || v == 128 || v == 256 || v == 512; }

// A typed value: taken when it is in the row's range, else ignored.
void StoreValue(int32_t id, const char16_t* text) {
    DrDrawing& d = *g_info.drawing;
    DrDrawingSettings& s = Settings();
    DrRectSnap* snap = RectSnap();
    const double number = PropParseNumber(text);
    const int32_t integer = ParseLeadingInt(text);
    switch (id) {
        case 1001: d.SetDescription(text); break;
        case 3001:
            if (integer >= 1 && integer <= 10) s.textCurveResolution = integer;
            break;
        case 3002:
            if (IsCircleResolution(integer)) s.circleResolution = integer;
            break;
        case 3003:
            if (integer >= 3 && integer <= 50) s.splineResolution = integer;
            break;
        case 5001: d.SetMinPixelSize(number); break;
        case 5002:
        case 5003:
        case 5004:
        case 5005: g_info.limits[id - 5002] = number; break;
        case 6002:
            if (snap) snap->SetLeft(number);
            break;
        case 6003:
            if (snap) snap->SetBottom(number);
            break;
        case 6004:
            if (snap) snap->SetRight(number);
            break;
        case 6005:
            if (snap) snap->SetTop(number);
            break;
        case 6006:
            if (snap) snap->SetWidth(number);
            break;
        case 6007:
            if (snap) snap->SetHeight(number);
            break;
        case 7002: d.SetGripsMode(integer); break;
        case 7003:
            if (g_info.window && g_info.window->ParseLtView(text)) {
                EngineSettings().linetypeViewMin = g_info.window->PaintOptions().ltViewMin;
                EngineSettings().linetypeViewMax = g_info.window->PaintOptions().ltViewMax;
            }
            break;
        case 7017:
            if (integer >= 0 && integer <= 8) s.linearPrecision = integer;
            break;
        default: break;
    }
}

class CPropRow : public CWvTRow {
public:
    explicit CPropRow(const RowDef& def) : m_def(def) { m_readOnly = def.change == Change::None ? 1 : 0; }
    bool GetText(CWvCtrlGrid*, int32_t column, char16_t* buffer, int32_t capacity) override {
        const size_t cap = size_t(std::max(capacity, 0)) + 1;
        if (column == 0) FormatText(buffer, cap, u"%s", DlgText(m_def.label));
        else FormatValue(m_def.id, buffer, cap);
        return true;
    }
    bool SetText(CWvCtrlGrid*, int32_t column, const char16_t* text) override {
        if (column != 1 || m_def.change != Change::Edit) return false;
        StoreValue(m_def.id, text ? text : u"");
        return true;
    }
    int32_t Compare(CWvTRow*, int32_t, bool) override { return 0; }
    const RowDef& m_def;
};

void FillCategory(int32_t category) {
    CWvCtrlGrid& grid = Sheet().m_grid;
    grid.Clear();
    for (const RowDef& r : kRows)
        if (r.id / 1000 * 1000 == category) grid.AddRow(new CPropRow(r));
    grid.Refresh();
    g_info.category = category;
}

void PaintCell(HDC dc, const Rect* cell, CWvCtrlGrid*, CWvTRow* row, int32_t column) {
    if (!dc || !cell || !row || column != 1) return;
    const RowDef& def = static_cast<CPropRow*>(row)->m_def;
    if (def.change == Change::Colour) {
        DrawColorCell(dc, *cell, RowColour(def.id));
        return;
    }
    char16_t text[CWvCtrlGrid::kTextCapacity + 1] = {};
    FormatValue(def.id, text, std::size(text));
    dc->TextOut(cell->left + 2, cell->top + 1, text, int(std::char_traits<char16_t>::length(text)));
}

void ChooseRowColour(int32_t id) {
    CHOOSECOLOR cc;
    cc.hwndOwner = Sheet().m_dialog;
    cc.rgbResult = COLORREF(RowColour(id));
    cc.lpCustColors = ColorDialogCustomColors();
    cc.Flags = CC_FULLOPEN | CC_RGBINIT;
    if (!ChooseColor(&cc)) return;
    const int32_t chosen = int32_t(cc.rgbResult & 0xFFFFFF);
    if (chosen != RowColour(id)) SetRowColour(id, chosen);
}

void OnClick(CWvCtrlGrid* grid, CWvTRow* row, int32_t column, uint8_t* startEdit) {
    if (!row || column != 1) return;
    const RowDef& def = static_cast<CPropRow*>(row)->m_def;
    switch (def.change) {
        case Change::Edit:
        case Change::EditIgnored:
            if (startEdit) *startEdit = 1;
            break;
        case Change::Toggle:
            Switch(def.id, true);
            grid->Invalidate();
            break;
        case Change::Colour:
            ChooseRowColour(def.id);
            grid->Invalidate();
            break;
        case Change::None: break;
    }
}

void Layout(HWND dialog, int width, int height) {
    Rect help;
    GetWindowRect(GetDlgItem(dialog, kDlgHelp), &help);
    const int bw = help.Width(), bh = help.Height(), y = height - bh - DrPropertySheet::kMargin;
    const bool hasHelp = HasHelpProcedure();
    int x = width - DrPropertySheet::kMargin - bw;
    if (hasHelp) {
        MoveWindow(GetDlgItem(dialog, kDlgHelp), x, y, bw, bh, 1);
        x -= bw + 5;
    }
    MoveWindow(GetDlgItem(dialog, kDlgCancel), x, y, bw, bh, 1);
    MoveWindow(GetDlgItem(dialog, kDlgManagerOk), x - bw - 5, y, bw, bh, 1);
    ShowWindow(GetDlgItem(dialog, kDlgHelp), hasHelp ? SW_SHOW : SW_HIDE);
    Sheet().LayoutPanes(width, height, bh + 20);
}

void StorePlace() {
    DrDialogPlace& p = EngineSettings().drawingProps;
    p = {g_info.place.x, g_info.place.y, g_info.place.width, g_info.place.height};
}

INT_PTR DrawingInfoDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    DrPropertySheet& sheet = Sheet();
    if (sheet.OnMouse(message, lParam)) return 1;
    switch (message) {
        case WM_INITDIALOG: {
            const DrDialogPlace& p = EngineSettings().drawingProps;
            g_info.place = {p.x, p.y, p.width, p.height};
            PlaceRemembered(dialog, g_info.place, true);
            StorePlace();
            SetDialogIcons(dialog);
            sheet.Create(dialog, &EngineSettings().drawingPropsFieldWidth);
            g_info.placed = true;
            Rect client;
            GetClientRect(dialog, &client);
            Layout(dialog, client.right, client.bottom);
            for (const auto& c : kCategories) sheet.AddPage(DlgText(c.key), c.id);
            if (!sheet.SelectPage(g_info.category)) sheet.SelectPage(kFirstCategory);
            SetDialogTexts(dialog, u"DG_DRWPROPS",
                           {{kDlgManagerOk, u"DG_OK"}, {kDlgCancel, u"DG_CANCEL"}, {kDlgHelp, u"DG_HELP"}});
            return 1;
        }
        case WM_SIZE:
            if (g_info.placed) {
                Layout(dialog, LOWORD(lParam), HIWORD(lParam));
                RememberSize(dialog, g_info.place);
                StorePlace();
            }
            return 0;
        case WM_MOVE:
            if (g_info.placed) {
                RememberPosition(dialog, g_info.place);
                StorePlace();
            }
            return 0;
        case WM_SIZING: KeepMinimumSize(wParam, reinterpret_cast<Rect*>(lParam), kMinWidth, kMinHeight); return 1;
        case WM_NOTIFY: {
            const int32_t page = sheet.ChangedPage(reinterpret_cast<const NMHDR*>(lParam));
            if (page >= 0) FillCategory(page);
            return 0;
        }
        case WM_COMMAND: {
            CWvCtrlGrid& grid = sheet.m_grid;
            switch (LOWORD(wParam)) {
                case kDlgManagerOk:
                    if (grid.IsEditing()) grid.EndEdit(true);
                    else EndDialog(dialog, kDlgManagerOk);
                    return 1;
                case kDlgCancel:
                    if (grid.IsEditing()) grid.EndEdit(false);
                    else EndDialog(dialog, 0);
                    return 1;
                case kDlgOk:
                    if (grid.IsEditing()) grid.EndEdit(true);
                    return 1;
                case kDlgHelp: RaiseDialogHelpEvent(g_info.window, DialogHelpTopic(kDrawingInfoTemplate)); return 1;
                default: return 0;
            }
        }
        case WM_CLOSE: EndDialog(dialog, 0); return 1;
        default: return 0;
    }
}

void ApplyLimits() {
    DrDrawing& d = *g_info.drawing;
    const double* l = g_info.limits;
    const double x1 = std::min(l[0], l[2]), x2 = std::max(l[0], l[2]);
    const double y1 = std::min(l[1], l[3]), y2 = std::max(l[1], l[3]);
    if (x2 - x1 > 0.0 && y2 - y1 > 0.0) d.SetViewLimits(x1, y1, x2, y2);
    else d.SetViewLimits(0, 0, 0, 0);
    d.SetViewLimitsOn(g_info.limitsOn);
}

}  // namespace

namespace dlg {

void FormatPropertyNumber(double value, char16_t* out, size_t capacity) {
    char text[400];
    CFormat(text, sizeof text, "%.14f", value);
    std::string s = text;
    if (s.find('.') != std::string::npos) {
        while (s.size() > 1 && s.back() == '0') s.pop_back();
        if (s.back() == '.') s.push_back('0');
    }
    FormatText(out, capacity, u"%s", std::u16string(s.begin(), s.end()).c_str());
}

void RunDrawingInfoDialog(DrWindow* window) {
    if (!window) return;
    DrDrawing* drawing = window->GetDrawing();
    if (!drawing) return;
    g_info.window = window;
    g_info.drawing = drawing;
    const CGeRect& limits = drawing->GetViewLimits();
    g_info.limits[0] = limits.xmin;
    g_info.limits[1] = limits.ymin;
    g_info.limits[2] = limits.xmax;
    g_info.limits[3] = limits.ymax;
    g_info.limitsOn = drawing->AreViewLimitsOn();
    g_info.extentsWithHidden = drawing->GetExtentsWithHiddenLayers();
    g_info.tinExtents = window->Aids().tinShown;

    DrEngineSettings& settings = EngineSettings();
    int32_t* widths = settings.drawingPropsColumns;
    if (widths[0] < 10 || widths[0] > 400) widths[0] = 200;
    if (widths[1] == 0) widths[1] = 300;
    const DrManagerColumn columns[2] = {{0, u"DG_DPR_H_NAME", 200, 0}, {1, u"DG_DPR_H_VALUE", 300, 3}};
    CWvCtrlGrid& grid = Sheet().m_grid;
    DeclareGridColumns(grid, columns, widths);
    grid.SetCellPainter(&PaintCell);
    grid.SetCellClick(&OnClick);

    const INT_PTR result = DialogBoxParam(nullptr, kDrawingInfoTemplate, window->Frame().hwnd, DrawingInfoDlgProc, 0);
    if (result == kDlgManagerOk) {
        ApplyLimits();
        if (drawing->GetExtentsWithHiddenLayers() != g_info.extentsWithHidden)
            if (DrDbBlock* block = window->GetBlock()) block->UpdateExtents(nullptr);
        if (window->Aids().tinShown != g_info.tinExtents) window->UpdateExtents();
        window->SetView(window->ViewRect(), true);
    }
    window->Invalidate();
    window->TakeFocus();
    for (int i = 0; i < 2; ++i) widths[i] = grid.GetColumn(i)->m_width;
    grid.Clear();
    Sheet().Detach();
    g_info.window = nullptr;
    g_info.drawing = nullptr;
    g_info.placed = false;
}

CWvCtrlGrid& DrawingInfoGrid() { return Sheet().m_grid; }

void ResetDrawingInfoState() { g_info = DrawingInfoState{}; }

void RegisterDrawingInfoTemplate() {
    constexpr DWORD tab = WS_TABSTOP;
    DialogTemplate t;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | DS_SETFONT;
    t.cx = 300;
    t.cy = 200;
    t.caption = u"Drawing's Parameters";
    t.items = {
        {kTree, WC_TREEVIEW, TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS | WS_BORDER | tab, 4, 4, 90, 172, u""},
        {kDlgManagerOk, u"BUTTON", BS_PUSHBUTTON | tab, 132, 182, 50, 14, u"OK"},
        {kDlgCancel, u"BUTTON", BS_PUSHBUTTON | tab, 188, 182, 50, 14, u"Cancel"},
        {kDlgHelp, u"BUTTON", BS_PUSHBUTTON | tab, 244, 182, 50, 14, u"Help"},
    };
    RegisterDialogTemplate(kDrawingInfoTemplate, std::move(t));
}

}  // namespace dlg
