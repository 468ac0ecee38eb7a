/*
 * Gives the engine's dialogs their common services: translated texts, placement, help, numbers and
 * angles in edit fields, colour cells, list items and drawing previews. The functions keep no
 * state here; callers pass in the dialog, the settings or the geometry record. A dialog that
 * remembers its place calls PlaceRemembered when it opens and feeds the same record from WM_MOVE
 * and WM_SIZE. A preview is created, sized to its item, given extents and finally deleted by its
 * owner. Angle texts are written and read with the drawing's settings, or with default ones when
 * there is no drawing.
 */
#include "dialogs/frame/DrDialogFrame.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <string>
#include <vector>

#include "base/CWvLangTable.h"
#include "base/TextHelpers.h"
#include "base/win32/Win32Helpers.h"
#include "core/constants.h"
#include "core/message.h"
#include "core/platform.h"
#include "core/window.h"
#include "database/drawing/DrDrawing.h"
#include "database/drawing/DrDrawingSettings.h"
#include "database/entity/DrDbBlock.h"
#include "database/props/Color.h"
#include "database/props/UnitText.h"
#include "database/undo/DrEvents.h"
#include "support/IoFile.h"
#include "view/DrWindow.h"
#include "view/DrWindowChanges.h"
#include "view/DrWindowFrame.h"
#include "view/DrWindowPaintOptions.h"
#include "entities/basic/DrPropText.h"
#include "environment/DrEnvironment.h"
#include "gdi/dc.h"
#include "gdi/gdi.h"
#include "ui/controls.h"
#include "ui/commdlg.h"
#include "ui/dialog.h"
#include "ui/msgbox.h"

using namespace os;

namespace {

// Links a dialog template to its help topic. Templates may share a topic, as 1951 and 1952 share
// 40.
struct TopicRow {
    int templateId;
    int topic;
};

constexpr TopicRow kHelpTopics[] = {
    {1903, 1},  {1908, 2},  {1921, 10}, {1922, 11}, {1926, 12}, {1924, 13}, {1925, 14}, {1927, 15},
    {1931, 16}, {2006, 17}, {2015, 18}, {1970, 19}, {1937, 20}, {1941, 21}, {1961, 22}, {1962, 23},
    {1940, 30}, {1956, 31}, {1932, 32}, {1935, 33}, {1942, 34}, {1928, 35}, {1951, 40}, {1952, 40},
    {1954, 41}, {1902, 42}, {1936, 45}, {1982, 52}, {1983, 53}, {1971, 54}, {1972, 54}, {1913, 61},
    {1914, 62}, {1915, 63}, {1987, 64}, {1945, 65}, {1946, 66}, {1947, 67}, {1975, 69}, {2031, 72},
    {1973, 74},
};

void MoveKeepingSize(HWND dialog, int x, int y) {
    Rect r;
    GetWindowRect(dialog, &r);
    MoveWindow(dialog, x, y, r.Width(), r.Height(), 0);
}

// The degree-minute-second reading of a typed angle: the degrees end at the
// degree sign or the first '_', the minutes at the minute sign or the next
// '_', the seconds are the rest. Degrees and minutes are whole numbers.
double ParseDegMinSecText(const char16_t* text, size_t length, const DrDrawingSettings& s) {
    // The text "12_30_36" gives 12 + 30 / 60 + 36 / 3600 = 12.51 degrees. The end pointer bounds
    // every search, so the text need not be terminated at that length.
    const char16_t* end = text + length;
    auto find = [end](const char16_t* from, char16_t c) -> const char16_t* {
        // A symbol of 0 is treated as not set, which leads the caller on to the '_' separator.
        if (c == 0) return nullptr;
        for (const char16_t* p = from; p < end; ++p)
            if (*p == c) return p;
        return nullptr;
    };
    auto wholeNumber = [](const char16_t* from, const char16_t* to) {
        const std::u16string part(from, to);
        // Drops any fraction, so "12.7" counts as 12.
        return std::trunc(PropParseNumber(part.c_str()));
    };
    const char16_t* degreeEnd = find(text, s.angleSymbols[0]);
    if (!degreeEnd) degreeEnd = find(text, u'_');
    // With no separator at all the whole text is degrees, still cut to a whole number.
    if (!degreeEnd) return wholeNumber(text, end);
    const double degrees = wholeNumber(text, degreeEnd);
    const char16_t* rest = degreeEnd + 1;
    const char16_t* minuteEnd = find(rest, s.angleSymbols[1]);
    if (!minuteEnd) minuteEnd = find(rest, u'_');
    // Without a minute mark all that follows the degrees is minutes and the seconds stay 0:
    // "12_30" gives 12.5.
    const double minutes = wholeNumber(rest, minuteEnd ? minuteEnd : end);
    double seconds = 0.0;
    if (minuteEnd) {
        const std::u16string part(minuteEnd + 1, end);
        seconds = PropParseNumber(part.c_str());
    }
    return minutes / 60.0 + degrees + seconds / 3600.0;
}

}  // namespace

// Answers 0 for a template without a topic.
int DialogHelpTopic(int templateId) {
    for (const TopicRow& row : kHelpTopics)
        if (row.templateId == templateId) return row.topic;
    return 0;
}

const char16_t* DlgText(const char16_t* key) { return LangTable().GetText(key); }

// A null caption key leaves the title as it is.
void SetDialogTexts(HWND dialog, const char16_t* captionKey, std::initializer_list<DrDialogText> texts) {
    if (captionKey) SetWindowText(dialog, DlgText(captionKey));
    for (const DrDialogText& t : texts) SetDlgItemText(dialog, t.id, DlgText(t.key));
}

void CentreOnScreen(HWND dialog) {
    Rect r;
    GetWindowRect(dialog, &r);
    // Screen width minus dialog width, halved: 600 on a screen of 1920 starts at 660.
    const int x = (GetSystemMetrics(SM_CXSCREEN) + r.left - r.right) >> 1;
    const int y = (GetSystemMetrics(SM_CYSCREEN) + r.top - r.bottom) >> 1;
    MoveKeepingSize(dialog, x, y);
}

// The owner rectangle must be in screen coordinates, like those GetWindowRect gives for the
// dialog. An owner at 100 with width 800 puts a dialog 600 wide at 200.
void CentreOver(HWND dialog, const Rect& owner) {
    Rect r;
    GetWindowRect(dialog, &r);
    MoveKeepingSize(dialog, owner.left + ((owner.Width() - r.Width()) >> 1),
                    owner.top + ((owner.Height() - r.Height()) >> 1));
}

// Uses the stored size only when asked to and when both sides are positive; otherwise the dialog
// keeps its current size. The corner actually used is written back to the record.
void PlaceRemembered(HWND dialog, DrDialogGeometry& g, bool size) {
    Rect r;
    GetWindowRect(dialog, &r);
    int w = r.Width(), h = r.Height();
    if (size && g.width > 0 && g.height > 0) {
        w = g.width;
        h = g.height;
    }
    // One negative coordinate is enough to centre both, so a window left partly beyond the left or
    // top screen edge comes back centred.
    if (g.x < 0 || g.y < 0) {
        g.x = (GetSystemMetrics(SM_CXSCREEN) - w) >> 1;
        g.y = (GetSystemMetrics(SM_CYSCREEN) - h) >> 1;
    }
    // Moving sends WM_MOVE, which stores the corner again: keep a copy.
    const int x = g.x, y = g.y;
    MoveWindow(dialog, x, y, w, h, 0);
    g.x = x;
    g.y = y;
}

// Stores screen coordinates, as PlaceRemembered passes them to MoveWindow. If the rectangle cannot
// be read, the old place stays.
void RememberPosition(HWND dialog, DrDialogGeometry& g) {
    Rect r;
    if (!GetWindowRect(dialog, &r)) return;
    g.x = r.left;
    g.y = r.top;
}

// Stores the size of the whole window with its frame, which is what MoveWindow expects later, not
// the client size that WM_SIZE reports.
void RememberSize(HWND dialog, DrDialogGeometry& g) {
    Rect r;
    if (!GetWindowRect(dialog, &r)) return;
    g.width = r.Width();
    g.height = r.Height();
}

// Corrects the rectangle of a WM_SIZING message by moving only the edge being dragged, so the
// opposite edge stays put. With a minimum of 399, dragging the left edge to 300 while the right is
// at 600 sets left to 201. A side that is not being dragged is left alone.
void KeepMinimumSize(WPARAM edge, Rect* r, int minWidth, int minHeight) {
    if (!r) return;
    if (r->Width() < minWidth) {
        if (edge == WMSZ_LEFT || edge == WMSZ_TOPLEFT || edge == WMSZ_BOTTOMLEFT) r->left = r->right - minWidth;
        else if (edge == WMSZ_RIGHT || edge == WMSZ_TOPRIGHT || edge == WMSZ_BOTTOMRIGHT) r->right = r->left + minWidth;
    }
    if (r->Height() < minHeight) {
        if (edge == WMSZ_TOP || edge == WMSZ_TOPLEFT || edge == WMSZ_TOPRIGHT) r->top = r->bottom - minHeight;
        else if (edge == WMSZ_BOTTOM || edge == WMSZ_BOTTOMLEFT || edge == WMSZ_BOTTOMRIGHT) r->bottom = r->top + minHeight;
    }
}

// True when a procedure is registered for the help event, so a dialog can decide whether its Help
// button has any use.
bool HasHelpProcedure() {
    const DrEventRecord* record = GetEventRecord(kEventDialogHelp);
    return record && record->proc;
}

void RaiseDialogHelpEvent(void* owner, int topic) {
    // The raise forces host events on for its duration and puts the switch
    // back; the answer code is cleared and not read.
    DrEventRaise raise(kEventDialogHelp);
    if (!raise.Active()) return;
    raise.Data().window = owner;
    raise.Data().ints[1] = topic;
    raise.Call();
}

// Hides Help and moves the listed buttons right to close the gap. The last id must be the
// rightmost button, because its right edge is brought to where Help ended: with Help ending at 500
// and the last button at 400, all move by 100. If that last button is missing nothing moves, but
// Help is still hidden.
void HideHelpButton(HWND dialog, const int* ids, int count) {
    HWND help = GetDlgItem(dialog, kDlgHelp);
    if (!help) return;
    if (ids && count > 0) {
        HWND last = GetDlgItem(dialog, ids[count - 1]);
        Rect helpRect, lastRect;
        if (last && GetWindowRect(help, &helpRect) && GetWindowRect(last, &lastRect)) {
            const int shift = helpRect.right - lastRect.right;
            for (int i = 0; i < count; ++i) {
                HWND control = GetDlgItem(dialog, ids[i]);
                Rect r;
                if (!control || !GetWindowRect(control, &r)) continue;
                Point corner{r.left + shift, r.top};
                // The rectangles are in screen coordinates, while MoveWindow places a child
                // relative to its parent's client area.
                ScreenToClient(GetParent(control), &corner);
                MoveWindow(control, corner.x, corner.y, r.Width(), r.Height(), 1);
            }
        }
    }
    ShowWindow(help, SW_HIDE);
}

void HideHelpButton(HWND dialog, std::initializer_list<int> ids) {
    HideHelpButton(dialog, ids.begin(), int(ids.size()));
}

// False means only that the control does not exist; the text itself is not judged. The limit
// counts the terminator, and value may be null when just the presence matters.
bool GetDlgItemDouble(HWND dialog, int id, int limit, double* value) {
    if (!GetDlgItem(dialog, id)) return false;
    std::vector<char16_t> text(size_t(std::max(limit, 1)), 0);
    GetDlgItemText(dialog, id, text.data(), int(text.size()));
    const double v = PropParseNumber(text.data());
    if (value) *value = v;
    return true;
}

// Reads blanks, one sign and then digits, and stops at the first other character: " 42abc" gives
// 42 and "abc" gives 0. Values out of range stick to the nearest 32-bit limit.
int32_t ParseLeadingInt(const char16_t* text) {
    if (!text) return 0;
    while (*text == u' ' || *text == u'\t') ++text;
    const bool negative = *text == u'-';
    if (*text == u'-' || *text == u'+') ++text;
    int64_t v = 0;
    // Capping at 2147483648 on each step keeps the 64-bit product from overflowing however many
    // digits follow. The cap is one above INT32_MAX so that -2147483648 can still be read exactly;
    // the clamp below brings the positive case down to 2147483647.
    for (; *text >= u'0' && *text <= u'9'; ++text) v = std::min<int64_t>(v * 10 + (*text - u'0'), int64_t(INT32_MAX) + 1);
    if (negative) v = -v;
    return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

int32_t GetDlgItemLeadingInt(HWND dialog, int id, int limit) {
    // The buffer starts zeroed, so a control that yields no text is read as 0.
    std::vector<char16_t> text(size_t(std::max(limit, 1)), 0);
    GetDlgItemText(dialog, id, text.data(), int(text.size()));
    return ParseLeadingInt(text.data());
}

void SetDlgItemDecimals(HWND dialog, int id, double value, int decimals, bool keepPointZero) {
    char16_t text[64];
    FormatNumber(value, text, 64, decimals, keepPointZero);
    SetDlgItemText(dialog, id, text);
}

void SetDlgItemNumber(HWND dialog, int id, double value) {
    char16_t text[64];
    FormatNumber(value, text, 64, 5, false);
    SetDlgItemTextF(dialog, id, u"%s", text);
}

int FormatAngleText(double angle, const DrDrawingSettings& s, char16_t* out, size_t capacity) {
    return AngleToText(s, angle, kAngleDrawingUnit, true, out, capacity);
}

int FormatAngleText(double angle, const DrDrawing* drawing, char16_t* out, size_t capacity) {
    // Stands in when there is no drawing; it must live until the call below returns.
    const DrDrawingSettings defaults;
    return FormatAngleText(angle, drawing ? drawing->GetSettings() : defaults, out, capacity);
}

// Only the degree-minute-second format is read here; the other units go to TextToAngle. Null
// counts as empty text.
double ParseAngleText(const char16_t* text, const DrDrawingSettings& s) {
    if (!text) text = u"";
    if (s.angularUnits != kAngleDegMinSec) return TextToAngle(s, text, kAngleDrawingUnit);
    // Looks at no more than kMaxAngleTextLength characters, even in a longer text.
    size_t length = 0;
    while (length < kMaxAngleTextLength && text[length]) ++length;
    const double r = ParseDegMinSecText(text, length, s) * std::numbers::pi / 180.0;
    // The typed angle counts from the drawing's base angle, and direction 1 turns it the other
    // way: with base 0, 90 degrees gives pi / 2, or -pi / 2 in direction 1. The sum is not brought
    // back into one turn.
    return s.angleDirection == 1 ? s.angleBase - r : r + s.angleBase;
}

double ParseAngleText(const char16_t* text, const DrDrawing* drawing) {
    const DrDrawingSettings defaults;
    return ParseAngleText(text, drawing ? drawing->GetSettings() : defaults);
}

// Draws a swatch and the colour's name. The fill follows the sign: values from 0 up are RGB
// colours, negative ones are either special colours or palette entries. The foreground colour
// shows as the caller's value, or white without one; by-block, by-layer, by-colour and background
// show as white.
void DrawColorCell(HDC dc, const Rect& cell, int32_t color, const int32_t* foreground) {
    if (!dc) return;
    const Rect strip{cell.left, cell.top, cell.left + 16, cell.bottom};
    HBRUSH white = CreateSolidBrush(0xFFFFFF);
    dc->FillRect(&strip, white);
    DeleteObject(white);

    COLORREF fill = 0xFFFFFF;
    if (color >= 0) fill = COLORREF(color);
    else if (color == kColorForeground) fill = foreground ? COLORREF(*foreground) : 0xFFFFFF;
    else if (color == kColorByBlock || color == kColorByLayer || color == kColorByColor || color == kColorBackground)
        fill = 0xFFFFFF;
    else fill = COLORREF(GetPaletteEntry(ColorToIndex(color)));

    // Centres the swatch in the height of the cell: a cell 17 high puts it 4 below the top.
    const int x = cell.left + 2, y = cell.top + (cell.Height() - 9) / 2;
    HPEN black = CreatePen(PS_SOLID, 1, 0);
    HBRUSH brush = CreateSolidBrush(fill);
    HPEN oldPen = dc->SelectObject(black);
    HBRUSH oldBrush = dc->SelectObject(brush);
    dc->Rectangle(x, y, x + 10, y + 10);
    // The old pen and brush go back first, since GDI objects must not be deleted while selected.
    dc->SelectObject(oldPen);
    dc->SelectObject(oldBrush);
    DeleteObject(brush);
    DeleteObject(black);

    const char16_t* name = ColorToDisplayText(color);
    if (name) dc->TextOut(cell.left + 18, cell.top + 2, name, int(std::char_traits<char16_t>::length(name)));
}

DrWindow* CreateDialogWindow(HWND frame, int width, int height, bool viewOnly) {
    DrWindow* w = DrWindow::Create(frame, 0, 0, 0, width, height, 0);
    if (viewOnly) w->SetInputDisabled(true);
    return w;
}

// The size here is only a start; the owner fits the window to its item later. Input is disabled
// because the picture is for viewing. The caller deletes it with DeletePreviewWindow.
DrWindow* CreatePreviewWindow(HWND frame, DrDbBlock* block) {
    DrWindow* w = CreateDialogWindow(frame, 100, 50, true);
    w->Change().SetOption(&DrWindowPaintOptions::showBasePoint, false);
    if (block) w->SetBlock(block, false);
    return w;
}

void DeletePreviewWindow(DrWindow* preview) {
    if (preview) DrWindow::Delete(preview);
}

// The window is one pixel larger each way than the item's width and height: an item 100 wide gives
// 101. The preview must not be null here.
void ResizePreviewWindow(DrWindow* preview, const Rect& item) {
    preview->Resize(0, 0, item.right - item.left + 1, item.bottom - item.top + 1);
}

// The block's extents are renewed even when there is no preview to show them.
void SetPreviewExtents(DrWindow* preview, DrDbBlock* block) {
    if (!block) return;
    block->UpdateExtents(nullptr);
    if (!preview) return;
    CGeRect e = block->GetExtents();
    // Four zeros stand for an empty block; a 100 x 100 area then gives the view a usable size.
    if (e.xmin == 0 && e.ymin == 0 && e.xmax == 0 && e.ymax == 0) e = {0.0, 0.0, 100.0, 100.0};
    preview->SetExtents(e, false);
}

// Accepts either the handle of an engine window, answered with its frame, or a plain window
// handle, which passes through unchanged.
HWND DialogOwnerOf(void* handle) {
    if (DrWindow* window = DrWindow::FromHandle(handle)) return window->Frame().hwnd;
    return static_cast<HWND>(handle);
}

// Null for an empty path, for one that does not convert into the 1024-byte buffer and for a file
// that does not open. The caller closes the file.
std::FILE* OpenInputFile(const std::u16string& path) {
    char native[1024];
    if (path.empty() || !PathToNative(path.c_str(), native, sizeof native)) return nullptr;
    return OpenFileAtOnce(native, "rb");
}

// Opens the picker on the present colour, for which CC_RGBINIT is needed. After Cancel the colour
// is left as it was.
bool ChooseDialogColor(HWND owner, int32_t* color) {
    if (!color) return false;
    CHOOSECOLOR cc;
    cc.hwndOwner = owner;
    cc.rgbResult = COLORREF(*color) & 0xFFFFFF;
    cc.lpCustColors = ColorDialogCustomColors();
    cc.Flags = CC_FULLOPEN | CC_RGBINIT;
    if (!ChooseColor(&cc)) return false;
    *color = int32_t(cc.rgbResult & 0xFFFFFF);
    return true;
}

// Takes the low 24 bits as an RGB colour. Special and palette values are not resolved as in
// DrawColorCell, so the caller must do that first.
void FillItemColor(HDC dc, const Rect& item, int32_t color) {
    if (!dc) return;
    HBRUSH brush = CreateSolidBrush(COLORREF(color) & 0xFFFFFF);
    dc->FillRect(&item, brush);
    DeleteObject(brush);
}

void FitPreviewWindow(DrWindow* preview, const Rect& item, double factor) {
    if (!preview) return;
    ResizePreviewWindow(preview, item);
    preview->UpdateExtents();
    CGeRect e = preview->ExtentsRect();
    if (e.xmin == 0 && e.ymin == 0 && e.xmax == 0 && e.ymax == 0) e = {0.0, 0.0, 100.0, 100.0};
    const double cx = (e.xmin + e.xmax) / 2, cy = (e.ymin + e.ymax) / 2;
    const double hw = (e.xmax - e.xmin) / 2 / factor, hh = (e.ymax - e.ymin) / 2 / factor;
    preview->ZoomRect(cx - hw, cy - hh, cx + hw, cy + hh);
}

// Paints the background and sets text colour and font for one owner-drawn item. False means there
// is nothing to draw, as when only the focus changed, and the device context is then untouched.
// After true the caller draws its text and selects the old font back.
bool BeginListItem(const DRAWITEMSTRUCT& item, COLORREF* textColor, HGDIOBJ* oldFont) {
    if (!(item.itemAction & (ODA_DRAWENTIRE | ODA_SELECT)) || !item.hDC) return false;
    const bool selected = (item.itemState & ODS_SELECTED) != 0;
    Rect r = item.rcItem;
    Rect client;
    GetClientRect(item.hwndItem, &client);
    // Stops the fill at the list's client area when the last item reaches below it.
    r.bottom = std::min(r.bottom, client.bottom);
    HBRUSH brush = CreateSolidBrush(GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    item.hDC->FillRect(&r, brush);
    DeleteObject(brush);
    const COLORREF text = GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT);
    item.hDC->SetTextColor(text);
    item.hDC->SetBkMode(TRANSPARENT);
    // A stock font belongs to the system and is not deleted.
    const HGDIOBJ replaced = item.hDC->SelectObject(static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)));
    if (textColor) *textColor = text;
    if (oldFont) *oldFont = replaced;
    return true;
}

void FrameItemFocus(const DRAWITEMSTRUCT& item) {
    if (!item.hDC) return;
    HBRUSH grey = CreateSolidBrush(GetSysColor(COLOR_GRAYTEXT));
    item.hDC->FrameRect(&item.rcItem, grey);
    DeleteObject(grey);
}

int DialogMessageBox(HWND owner, const char16_t* text, UINT type) {
    return MessageBox(owner, text, Environment().messageCaption.c_str(), type);
}
