// The colour dialog: the cell table filled while the fields are painted,
// the mode switches between true and index colours, the text field and the
// palette popup.
#include "dialogs/tables/DrColorDialog.h"

#include "dialogs/frame/DrDialogsHooks.h"

#include <array>

#include "base/TextFormat.h"
#include "base/win32/Win32Helpers.h"
#include "commands/framework/DrCommandContext.h"
#include "core/constants.h"
#include "core/message.h"
#include "core/os.h"
#include "database/drawing/DrDrawing.h"
#include "database/props/Color.h"
#include "dialogs/frame/DrDialogFrame.h"
#include "gdi/dc.h"
#include "gdi/gdi.h"
#include "ui/commdlg.h"
#include "ui/controls.h"
#include "ui/dialog.h"
#include "ui/menu.h"
#include "view/DrWindowPaintOptions.h"

using namespace os;

namespace {

// The ids run on from 101, and their order counts: the command handler refreshes the dialog for
// ids from kTrueColor to kByBlock, so the five controls that change the colour have to stay inside
// that range.
enum : int {
    kTrueColor = 101, kIndexColor, kSelectTrue, kGroup, kIndexField, kStandardField, kRgbText, kByLayer, kByBlock,
    kActiveLabel, kActiveValue, kNewLabel, kNewEdit, kSamples
};
constexpr int kHelpTopic = 10;
constexpr int kTextLimit = 19;  // 18 characters read
// Palette offsets of the ten rows, top to bottom: even shades run down to 10 in the fifth row, odd
// ones run up from 11 below it. Column k adds 10 * k, so the first column holds 10 to 19 and the
// last, k = 23, holds 240 to 249.
constexpr int kRowOffsets[10] = {18, 16, 14, 12, 10, 11, 13, 15, 17, 19};

// State of the one colour dialog that can be open. The sign of a colour tells its kind: zero and
// above is a true colour, below zero an index or a special value. The active colour stays as it
// came in, while newColor follows the user's choices.
struct ColorState {
    int32_t newColor = 0;
    int32_t active = 0;
    bool allow = false;
    // The index to go back to when the user switches from true colour to index colour.
    int remembered = 7;
    // Screen rectangles by palette index, filled as the cells are painted. Entry 0 stays empty,
    // since index 0 has no cell.
    std::array<Rect, kPaletteSize> cells{};
    DrWindow* window = nullptr;
    DrDrawing* drawing = nullptr;
    DrDialogGeometry place;
    bool filling = false;
} g_color;


// Relies on index and special values having the top bit set, which makes them negative as a signed
// number.
bool IsIndexOrSpecial(int32_t c) { return c < 0; }

// The RGB shown for a value: palette entries for indexes, white for the
// special values.
int32_t DisplayRGB(int32_t c) {
    if (c >= 0) return c;
    // The foreground colour has an index but is left out here, so it shows as white whatever its
    // palette entry holds.
    if (IsIndexColor(c) && c != kColorForeground) return GetPaletteEntry(ColorToIndex(c));
    return 0xFFFFFF;
}

// Brings every control in line with newColor. Handlers change newColor first and then call this,
// so the display logic sits in one place. The filling flag keeps the changes made here from coming
// back as commands.
void Refresh(HWND dialog) {
    DrFillingScope filling(g_color.filling);
    const int32_t c = g_color.newColor;
    if (IsIndexOrSpecial(c)) {
        CheckDlgButton(dialog, kIndexColor, BST_CHECKED);
        CheckDlgButton(dialog, kTrueColor, BST_UNCHECKED);
        // The chooser button works in true colour mode only; an index colour has to be switched
        // over first.
        EnableWindow(GetDlgItem(dialog, kSelectTrue), 0);
        const int32_t rgb = DisplayRGB(c);
        SetDlgItemTextF(dialog, kRgbText, u"RGB: %d, %d, %d", GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
        // Starts out empty, so a special value other than ByBlock and ByLayer leaves the field
        // blank.
        char16_t text[32] = {};
        if (IsIndexColor(c)) FormatText(text, std::size(text), u"%d", ColorToIndex(c));
        else if (c == kColorByBlock) FormatText(text, std::size(text), u"ByBlock");
        else if (c == kColorByLayer) FormatText(text, std::size(text), u"ByLayer");
        SetDlgItemText(dialog, kNewEdit, text);
    } else {
        CheckDlgButton(dialog, kTrueColor, BST_CHECKED);
        CheckDlgButton(dialog, kIndexColor, BST_UNCHECKED);
        EnableWindow(GetDlgItem(dialog, kSelectTrue), 1);
        SetDlgItemText(dialog, kRgbText, u" ");
        // Accept parses this same text on OK, so the form "255, 128, 0" has to stay one that
        // ParseColor reads. At its longest, "255, 255, 255", it takes 13 of the 18 characters
        // read.
        SetDlgItemTextF(dialog, kNewEdit, u"%d, %d, %d", GetRValue(c), GetGValue(c), GetBValue(c));
    }
    SetFocus(GetDlgItem(dialog, kNewEdit));
    // Erases as well as repaints, because the selection frame reaches beyond its cell and would
    // otherwise leave traces of the old choice.
    InvalidateRect(dialog, nullptr, true);
    for (int id : {kIndexField, kStandardField, kSamples}) InvalidateRect(GetDlgItem(dialog, id), nullptr, true);
    SetDlgItemText(dialog, kActiveValue, ColorToDisplayText(g_color.active));
    // ByLayer and ByBlock can be picked only when the caller allowed special values.
    EnableWindow(GetDlgItem(dialog, kByLayer), g_color.allow);
    EnableWindow(GetDlgItem(dialog, kByBlock), g_color.allow);
}

void Fill(HDC dc, const Rect& r, COLORREF color) {
    HBRUSH brush = CreateSolidBrush(color);
    dc->FillRect(&r, brush);
    DeleteObject(brush);
}

// Draws a closed outline through five points, the last equal to the first. The far edges are drawn
// on x2 and y2 themselves, unlike a filled rectangle, which stops short of them.
void FrameRect(HDC dc, int x1, int y1, int x2, int y2, COLORREF color) {
    HPEN pen = CreatePen(PS_SOLID, 1, color);
    HGDIOBJ old = dc->SelectObject(pen);
    const Point p[5] = {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}, {x1, y1}};
    dc->Polyline(p, 5);
    // The old pen goes back first, as a pen must not be deleted while it is selected.
    dc->SelectObject(old);
    DeleteObject(pen);
}

// Four nested outlines, white, black, black, white, so the mark shows on light and dark cells. For
// a cell from 10 to 20 they span 10 to 19, 9 to 20, 8 to 21 and 7 to 22; all but the first lie
// outside the cell.
void SelectionFrame(HDC dc, int x1, int y1, int x2, int y2) {
    FrameRect(dc, x1, y1, x2 - 1, y2 - 1, 0xFFFFFF);
    FrameRect(dc, x1 - 1, y1 - 1, x2, y2, 0);
    FrameRect(dc, x1 - 2, y1 - 2, x2 + 1, y2 + 1, 0);
    FrameRect(dc, x1 - 3, y1 - 3, x2 + 2, y2 + 2, 0xFFFFFF);
}

// Paints one cell, stores its screen rectangle and frames the chosen one.
void PaintCell(const DRAWITEMSTRUCT& item, int index, const Rect& r, COLORREF color) {
    Fill(item.hDC, r, color);
    Point corners[2] = {{r.left, r.top}, {r.right, r.bottom}};
    // The cells belong to two controls with their own client coordinates; screen coordinates let
    // one table serve both.
    ClientToScreen(item.hwndItem, &corners[0]);
    ClientToScreen(item.hwndItem, &corners[1]);
    g_color.cells[size_t(index)] = {corners[0].x, corners[0].y, corners[1].x, corners[1].y};
    // Only an index colour is framed. A true colour that happens to equal a palette entry marks no
    // cell.
    if (IsIndexColor(g_color.newColor) && ColorToIndex(g_color.newColor) == index)
        SelectionFrame(item.hDC, r.left, r.top, r.right, r.bottom);
}

// Lays out 24 columns of ten shades. Three pixels are kept for the margins before dividing: a
// field 243 wide gives columns of 10, with cells from 2 to 11, 12 to 21 and so on, each one pixel
// narrower than its column.
void PaintIndexField(const DRAWITEMSTRUCT& item) {
    const Rect& c = item.rcItem;
    const int w = (c.right - c.left - 3) / 24, h = (c.bottom - c.top - 3) / 10;
    for (int k = 0; k < 24; ++k)
        for (int r = 0; r < 10; ++r) {
            const int index = 10 * k + kRowOffsets[r];
            const int left = c.left + k * w + 2, top = c.top + r * h + 2;
            PaintCell(item, index, {left, top, left + w - 1, top + h - 1}, COLORREF(GetPaletteEntry(index)));
        }
}

// Paints 1 to 9 in the upper row and 250 to 255 in the lower one. Each row takes three sevenths of
// the height: a field 73 high gives 70 / 7 * 3 = 30, so the rows span 2 to 32 and 41 to 71.
void PaintStandardField(const DRAWITEMSTRUCT& item) {
    const Rect& c = item.rcItem;
    const int w = (c.right - c.left - 3) / 9, h = ((c.bottom - c.top - 3) / 7) * 3;
    // Index 7 is painted in the window's own foreground colour instead of its palette entry, or in
    // white without a window.
    const COLORREF foreground = g_color.window ? DrCommandContext(*g_color.window).PaintOptions().foregroundColor : 0xFFFFFF;
    for (int i = 1; i <= 9; ++i) {
        const int left = c.left + (i - 1) * w + 2;
        PaintCell(item, i, {left, c.top + 2, left + w - 1, c.top + 2 + h},
                  i == 7 ? foreground : COLORREF(GetPaletteEntry(i)));
    }
    for (int j = 250; j <= 255; ++j) {
        const int left = c.left + (j - 250) * w + 2;
        PaintCell(item, j, {left, c.bottom - h - 2, left + w - 1, c.bottom - 2}, COLORREF(GetPaletteEntry(j)));
    }
}

// Two overlapping samples, each four fifths of the field: the active colour at the upper right
// and, painted second and so on top, the new one at the lower left. In a field of 100 by 50 they
// span 20 to 100 by 0 to 40, and 0 to 80 by 10 to 50.
void PaintSamples(const DRAWITEMSTRUCT& item) {
    const Rect& c = item.rcItem;
    const int dx = (c.right - c.left + 1) / 5, dy = (c.bottom - c.top + 1) / 5;
    // Plain indexes come from the palette. The rest is resolved through the drawing; without one,
    // a true colour is used as it is and anything else becomes white.
    const auto resolve = [](int32_t color) {
        if (IsIndexColor(color) && color != kColorForeground) return GetPaletteEntry(ColorToIndex(color));
        return g_color.drawing ? ResolveColorRGB(color, g_color.drawing) : (color >= 0 ? color : 0xFFFFFF);
    };
    Fill(item.hDC, {c.left + dx, c.top, c.right, c.bottom - dy}, COLORREF(resolve(g_color.active)));
    Fill(item.hDC, {c.left, c.top + dy, c.right - dx, c.bottom}, COLORREF(resolve(g_color.newColor)));
}

// The text found under the key serves as the format and receives the file name as its one
// argument, so translations have to fit that.
void ShowPaletteMessage(HWND dialog, const char16_t* key, const char16_t* file) {
    char16_t text[600];
    FormatText(text, std::size(text), DlgText(key), file);
    DialogMessageBox(dialog, text, MB_OK | MB_ICONEXCLAMATION);
}

void PaletteMenu(HWND dialog, Point client) {
    HMENU menu = CreatePopupMenu();
    AppendMenu(menu, MF_STRING, 1, DlgText(u"DG_COL_PALSAVE"));
    AppendMenu(menu, MF_STRING, 2, DlgText(u"DG_COL_PALLOAD"));
    AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenu(menu, MF_STRING, 3, DlgText(u"DG_COL_PALDEF"));
    ClientToScreen(dialog, &client);
    // The chosen entry is returned directly instead of being sent as a command; 0 means the menu
    // was dismissed, and the switch then does nothing.
    const UINT entry = UINT(TrackPopupMenu(menu, TPM_RIGHTBUTTON | TPM_RETURNCMD, client.x, client.y, 0, dialog, nullptr));
    DestroyMenu(menu);
    char16_t file[260] = {};
    switch (entry) {
        case 1:
            if (DialogsHooks().savePalette && DialogsHooks().savePalette(file, std::size(file), dialog))
                ShowPaletteMessage(dialog, u"DG_COL_PALSAVE2", file);
            break;
        case 2:
            // A hook that is not set or returns false ends the action without a message. After a
            // load the dialog is refreshed, as the cells and RGB values come from the palette.
            if (DialogsHooks().loadPalette && DialogsHooks().loadPalette(file, std::size(file), dialog)) {
                ShowPaletteMessage(dialog, u"DG_COL_PALLOAD2", file);
                Refresh(dialog);
            }
            break;
        case 3: {
            FormatText(file, std::size(file), u"<default>");
            // The default palette is asked for by the name "<default>" and without an owner
            // window. Where no load hook is set, ResetPalette does the work and the comma
            // expression makes the result true.
            const bool done = DialogsHooks().loadPalette ? DialogsHooks().loadPalette(file, std::size(file), nullptr) : (ResetPalette(), true);
            if (done) {
                DialogMessageBox(dialog, DlgText(u"DG_COL_PALDEF2"), MB_OK | MB_ICONEXCLAMATION);
                Refresh(dialog);
            }
            break;
        }
        default: break;
    }
    SetFocus(dialog);
}

// Opens the system colour chooser on the RGB now shown. Cancelling it leaves newColor alone.
void SelectTrueColor(HWND dialog) {
    CHOOSECOLOR cc;
    cc.hwndOwner = dialog;
    cc.rgbResult = COLORREF(DisplayRGB(g_color.newColor));
    cc.lpCustColors = ColorDialogCustomColors();
    cc.Flags = CC_FULLOPEN | CC_RGBINIT;
    // Clearing the top byte keeps the value at zero or above, which marks it as a true colour.
    if (ChooseColor(&cc)) g_color.newColor = int32_t(cc.rgbResult & 0xFFFFFF);
}

// The text field decides, not newColor, so a typed colour wins over an earlier click; clicks reach
// the field through Refresh. Text that does not parse brings a message and leaves the dialog open
// with newColor unchanged.
void Accept(HWND dialog) {
    char16_t text[kTextLimit] = {};
    GetDlgItemText(dialog, kNewEdit, text, kTextLimit);
    int32_t color = 0;
    if (!ParseColor(text, g_color.allow, color)) {
        DialogMessageBox(dialog, DlgText(u"DG_COL_INVALID"), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    g_color.newColor = color;
    EndDialog(dialog, 1);
}

// Ends with 1 for OK, 2 for Cancel and 16 for the close box; RunColorDialog stores the colour for
// 1 alone.
INT_PTR ColorDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG:
            PlaceRemembered(dialog, g_color.place, false);
            SetDialogIcons(dialog);
            Refresh(dialog);
            SetDialogTexts(dialog, u"DG_COLOR",
                           {{kTrueColor, u"DG_COL_RGB"}, {kIndexColor, u"DG_COL_INDEX"}, {kSelectTrue, u"DG_COL_RGBSEL"},
                            {kGroup, u"DG_COL_ACI"}, {kByLayer, u"DG_COL_BYLAYER"}, {kByBlock, u"DG_COL_BYBLOCK"},
                            {kActiveLabel, u"DG_COL_ACTIVE"}, {kNewLabel, u"DG_COL_NEW"}, {kDlgOk, u"DG_OK"},
                            {kDlgCancel, u"DG_CANCEL"}, {kDlgHelp, u"DG_HELP"}});
            if (!HasHelpProcedure()) HideHelpButton(dialog, {kDlgOk, kDlgCancel});
            // Zero because Refresh has already put the focus in the text field; a nonzero answer
            // would let the system choose the focus instead.
            return 0;
        case WM_MOVE: RememberPosition(dialog, g_color.place); return 0;
        case WM_DRAWITEM: {
            const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
            if (!item) return 0;
            if (item->CtlID == kIndexField) PaintIndexField(*item);
            else if (item->CtlID == kStandardField) PaintStandardField(*item);
            else if (item->CtlID == kSamples) PaintSamples(*item);
            return 1;
        }
        // The colour fields are static controls without SS_NOTIFY, so clicks on them arrive here,
        // at the dialog. The point is turned into screen coordinates to match the cell table.
        case WM_LBUTTONDOWN: {
            Point p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            ClientToScreen(dialog, &p);
            if (const int index = dlg::ColorCellAt(p)) {
                IndexToColor(index, g_color.newColor);
                Refresh(dialog);
            }
            return 1;
        }
        case WM_RBUTTONDOWN: PaletteMenu(dialog, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}); return 1;
        case WM_COMMAND: {
            if (g_color.filling) return 0;
            const int id = LOWORD(wParam);
            switch (id) {
                case kDlgOk: Accept(dialog); return 1;
                case kDlgCancel: EndDialog(dialog, 2); return 1;
                case kDlgHelp: RaiseDialogHelpEvent(g_color.window, kHelpTopic); return 1;
                case kTrueColor:
                    if (IsIndexOrSpecial(g_color.newColor)) {
                        // Keeps the low nine bits as the index to return to; anything above 256 is
                        // remembered as 0. The colour then becomes its displayed RGB, so the
                        // switch does not alter what the user sees.
                        const int index = int(uint32_t(g_color.newColor) & 0x1FF);
                        g_color.remembered = index > 256 ? 0 : index;
                        g_color.newColor = DisplayRGB(g_color.newColor);
                    }
                    break;
                case kIndexColor:
                    // Returns to the remembered index, not to the one nearest the true colour;
                    // that is 7 if no index was in use during this run.
                    if (!IsIndexOrSpecial(g_color.newColor)) IndexToColor(g_color.remembered, g_color.newColor);
                    break;
                case kSelectTrue: SelectTrueColor(dialog); break;
                case kByLayer: g_color.newColor = kColorByLayer; break;
                case kByBlock: g_color.newColor = kColorByBlock; break;
                default: return 0;
            }
            if (id >= kTrueColor && id <= kByBlock) Refresh(dialog);
            return 1;
        }
        case WM_CLOSE: EndDialog(dialog, 16); return 1;
        default: return 0;
    }
}

}  // namespace

namespace dlg {

// The edges do not count: a cell from 12 to 21 answers for 13 to 20. Cells not yet painted are
// empty rectangles and can never match.
int ColorCellAt(Point p) {
    for (int i = 1; i < kPaletteSize; ++i) {
        const Rect& r = g_color.cells[size_t(i)];
        if (r.left < p.x && p.x < r.right && r.top < p.y && p.y < r.bottom) return i;
    }
    return 0;
}

Rect ColorCellRect(int index) { return index >= 0 && index < kPaletteSize ? g_color.cells[size_t(index)] : Rect{}; }

// Copies the colour in, runs the dialog and writes it back on OK. A null colour pointer returns
// false before any state is touched. Without a drawing the value counts as writable.
bool RunColorDialog(HWND owner, DrWindow* window, uint32_t* color, bool allowSpecial) {
    if (!color) return false;
    // Forgets the cell positions of an earlier run, which may have been elsewhere on the screen.
    g_color.cells.fill(Rect{});
    g_color.newColor = g_color.active = int32_t(*color);
    g_color.allow = allowSpecial;
    g_color.remembered = 7;
    g_color.window = window;
    g_color.drawing = DrCommandContext(window).GetDrawing();
    const INT_PTR result = DialogBoxParam(nullptr, kSelectColorTemplate, owner, ColorDlgProc, 0);
    const bool ok = result == 1;
    if (ok && !(g_color.drawing && g_color.drawing->IsReadOnly())) *color = uint32_t(g_color.newColor);
    if (window) DrCommandContext(*window).TakeFocus();
    g_color.window = nullptr;
    g_color.drawing = nullptr;
    return ok;
}

// The two mode buttons are plain radio buttons that do not check themselves, so Refresh has to set
// both. The colour fields and the samples are owner-drawn, which brings their painting to
// WM_DRAWITEM.
void RegisterColorTemplate() {
    DialogTemplate t;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
    t.cx = 280;
    t.cy = 200;
    t.caption = u"Select Color";
    constexpr DWORD push = BS_PUSHBUTTON | WS_TABSTOP;
    t.items = {
        {kTrueColor, u"BUTTON", BS_RADIOBUTTON | WS_TABSTOP, 7, 7, 70, 10, u"True Color"},
        {kIndexColor, u"BUTTON", BS_RADIOBUTTON | WS_TABSTOP, 80, 7, 70, 10, u"Index Color"},
        {kSelectTrue, u"BUTTON", push, 170, 5, 103, 14, u"Select True Color"},
        {kGroup, u"BUTTON", BS_GROUPBOX, 7, 24, 266, 112, u"AutoCAD Color Index (ACI)"},
        {kIndexField, u"STATIC", SS_OWNERDRAW, 13, 36, 254, 60, u""},
        {kStandardField, u"STATIC", SS_OWNERDRAW, 13, 100, 140, 30, u""},
        {kRgbText, u"STATIC", SS_LEFT, 160, 102, 107, 10, u""},
        {kByLayer, u"BUTTON", push, 160, 116, 50, 14, u"ByLayer"},
        {kByBlock, u"BUTTON", push, 214, 116, 50, 14, u"ByBlock"},
        {kActiveLabel, u"STATIC", SS_LEFT, 7, 144, 60, 10, u"Active Color :"},
        {kActiveValue, u"STATIC", SS_LEFT, 70, 144, 110, 10, u""},
        {kNewLabel, u"STATIC", SS_LEFT, 7, 160, 60, 10, u"New Color :"},
        {kNewEdit, u"EDIT", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 70, 158, 110, 12, u""},
        {kSamples, u"STATIC", SS_OWNERDRAW, 200, 142, 73, 30, u""},
        {kDlgOk, u"BUTTON", BS_DEFPUSHBUTTON | WS_TABSTOP, 109, 180, 50, 14, u"OK"},
        {kDlgCancel, u"BUTTON", push, 163, 180, 50, 14, u"Cancel"},
        {kDlgHelp, u"BUTTON", push, 223, 180, 50, 14, u"Help"},
    };
    RegisterDialogTemplate(kSelectColorTemplate, std::move(t));
}

}  // namespace dlg
