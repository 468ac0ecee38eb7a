// The options dialog: the page's rows, the fixed step values, the profile
// buttons and the layout of the buttons along the bottom.
#include "dialogs/settings/DrOptionsDialog.h"

#include <algorithm>
#include <string>

#include "base/TextFormat.h"
#include "base/TextHelpers.h"
#include "base/win32/CWvCtrlGrid.h"
#include "base/win32/CWvTRow.h"
#include "base/win32/Win32Helpers.h"
#include "core/constants.h"
#include "core/message.h"
#include "core/window.h"
#include "dialogs/frame/DrDialogFrame.h"
#include "dialogs/settings/DrPropertySheet.h"
#include "dialogs/frame/DrTableManager.h"
#include "entities/basic/DrPropText.h"
#include "environment/DrEnvFolders.h"
#include "gdi/dc.h"
#include "ui/controls.h"
#include "ui/dialog.h"
#include "ui/msgbox.h"
#include "view/DrWindow.h"
#include "view/DrWindowFrame.h"
#include "view/DrWindowPaintOptions.h"

using namespace os;

namespace {

// The tree and grid ids go to the property sheet's constructor. The button ids tie together the
// template, Layout, the text table and WM_COMMAND, so all four have to agree on them.
enum : int { kTree = 101, kGridId = 102, kLoad = 907, kSave = 908, kDefault = 909 };
constexpr int kMinWidth = 519, kMinHeight = 199;
// Serves both as the item data of the tree's page and as the one page id for which ShowPage adds
// rows.
constexpr int32_t kWindowPage = 1000;
constexpr char16_t kProfileFilter[] = u"Draftel profile  (*.dpr)|*.dpr|";

struct OptionRow {
    int32_t id;
    const char16_t* name;
};

// The ids skip 1011 and are matched by number in StepValue, GetText and SetText. Each COptRow
// keeps a reference to its entry here, so the table has to outlive the rows.
constexpr OptionRow kRows[] = {
    {1001, u"DG_OPT_CUR_SHOWARROW"}, {1002, u"DG_OPT_CUR_SHOWCROSS"}, {1003, u"DG_OPT_CUR_SIZECROSS"},
    {1004, u"DG_OPT_CUR_SHOWPROMPT"}, {1005, u"DG_OPT_WND_RULERS"},   {1006, u"DG_OPT_WND_ZOOMSTEP"},
    {1007, u"DG_OPT_WND_PANHSTEP"},  {1008, u"DG_OPT_WND_PANVSTER"},  {1009, u"DG_OPT_WND_RTSCROLLB"},
    {1010, u"DG_OPT_WND_PIXENT"},    {1012, u"DG_OPT_WND_RESDOTS"},   {1013, u"DG_OPT_WND_RESDOTCOL"},
    {1014, u"DG_OPT_WND_RESDOTFCOL"},
};

// The value a step row shows; false for the rows that show none.
bool StepValue(int32_t id, double& value) {
    // Besides giving the number, the result tells PaintCell and OnClick which rows have a value to
    // draw and to edit. An id added here gains both at once; 1007 and 1008 share one value.
    switch (id) {
        case 1006: value = 1.3; return true;
        case 1007:
        case 1008: value = 0.333; return true;
        default: return false;
    }
}

// Everything the dialog remembers between two runs in the process. The window pointer and the
// placed flag are the exception: they hold only while RunOptionsDialog is running.
struct OptionsState {
    DrDialogGeometry place{-1, -1, 550, 400};
    int32_t treeWidth = 180;
    int32_t widths[2] = {};
    int32_t page = kWindowPage;
    DrWindow* window = nullptr;
    // True from the sheet's creation in WM_INITDIALOG until the dialog has ended. While false,
    // WM_SIZE and WM_MOVE neither lay out the controls nor overwrite the remembered place.
    bool placed = false;
} g_options;

// Built on first use and kept for the process, so the grid object with its columns is there before
// the dialog window exists and after it is gone.
DrPropertySheet& Sheet() {
    static DrPropertySheet sheet(kTree, kGridId);
    return sheet;
}

class COptRow : public CWvTRow {
public:
    explicit COptRow(const OptionRow& row) : m_row(row) {}
    bool GetText(CWvCtrlGrid*, int32_t column, char16_t* buffer, int32_t capacity) override {
        // The buffer is taken to hold capacity characters plus the terminator. A negative capacity
        // counts as 0 and leaves room for the terminator alone.
        const size_t cap = size_t(std::max(capacity, 0)) + 1;
        buffer[0] = 0;
        double value = 0.0;
        if (column == 0) FormatText(buffer, cap, u"%s", DlgText(m_row.name));
        else if (StepValue(m_row.id, value)) FormatNumber(value, buffer, cap, 5, false);
        else if (m_row.id == 1003 && g_options.window) FormatText(buffer, cap, u"%d", int(g_options.window->PaintOptions().crosshairSize));
        return true;
    }
    // The typed text is read (an integer for the crosshair size, a number for
    // the steps) and accepted; nothing is stored.
    bool SetText(CWvCtrlGrid*, int32_t column, const char16_t* text) override {
        if (column != 1) return false;
        if (m_row.id == 1003) ParseLeadingInt(text);
        else PropParseNumber(text);
        return true;
    }
    // Every pair of rows compares as equal, so a comparison gives no reason to change the table's
    // order.
    int32_t Compare(CWvTRow*, int32_t, bool) override { return 0; }
    const OptionRow& m_row;
};

void ShowPage(int32_t page) {
    CWvCtrlGrid& grid = Sheet().m_grid;
    grid.Clear();
    // Listeners are told that nothing is selected, since the row they last heard of was just
    // cleared from the grid.
    if (grid.m_selectionChanged) grid.m_selectionChanged(&grid, nullptr);
    if (page == kWindowPage)
        for (const OptionRow& r : kRows) grid.AddRow(new COptRow(r));
    g_options.page = page;
    // A page id other than kWindowPage adds no rows, so there is no row 0 to select.
    if (grid.m_rowCount == 0) return;
    grid.SetCurrentColumn(0);
    grid.Refresh();
    grid.SelectRow(grid.GetRowOfItem(0));
}

void FillTree() {
    DrPropertySheet& sheet = Sheet();
    sheet.ClearPages();
    sheet.AddPage(DlgText(u"DG_OPT_CURSOR"), kWindowPage);
    // Selecting the item makes the tree send TVN_SELCHANGED. OptionsDlgProc turns that into
    // ShowPage, which is how the grid gets its rows; nothing here fills it directly.
    sheet.SelectPage(kWindowPage);
    ShowWindow(sheet.m_tree, SW_SHOW);
}

void PaintCell(HDC dc, const Rect* cell, CWvCtrlGrid*, CWvTRow* row, int32_t column) {
    double value = 0.0;
    // The cast relies on ShowPage putting nothing but COptRow objects into this grid.
    if (!dc || !cell || !row || column != 1 || !StepValue(static_cast<COptRow*>(row)->m_row.id, value)) return;
    char16_t text[64];
    const int n = FormatNumber(value, text, std::size(text), 5, false);
    dc->TextOut(cell->left + 1, cell->top + 1, text, n);
}

void OnClick(CWvCtrlGrid*, CWvTRow* row, int32_t column, uint8_t* startEdit) {
    double value = 0.0;
    // For other rows and columns the flag keeps the value the grid passed in.
    if (row && column == 1 && startEdit && StepValue(static_cast<COptRow*>(row)->m_row.id, value)) *startEdit = 1;
}

// Load and Save: the chosen profile's folder becomes the data folder.
void ChooseProfile(HWND dialog, bool save) {
    char16_t folder[kFileDialogFolderCapacity] = {};
    FormatText(folder, std::size(folder), u"%s", EnvFolders().config.c_str());
    char16_t file[kFileDialogFileCapacity] = {};
    const bool chosen = save ? AskSaveFileName(dialog, nullptr, kProfileFilter, u"dpr", folder, file, nullptr)
                             : AskOpenFileName(dialog, kProfileFilter, u"dpr", folder, file, nullptr);
    if (!chosen) return;
    // Only the folder part is kept, without its last separator: "C:\Sets\a.dpr" gives "C:\Sets".
    // The file itself is neither read nor written here, and a path with no separator changes
    // nothing.
    const std::u16string path = file;
    const size_t cut = path.find_last_of(u"\\/");
    if (cut == std::u16string::npos) return;
    EnvFolders().config = path.substr(0, cut);
}

// Places the buttons from right to left, all as large as Help, 6 pixels from the edge and 3 apart.
// With a width of 550 and buttons 84 wide, Help is at 460, Default at 373, Save at 286, Load at
// 199, Cancel at 112 and OK at 25.
void Layout(HWND dialog, int width, int height) {
    Rect help;
    GetWindowRect(GetDlgItem(dialog, kDlgHelp), &help);
    const int w = help.Width(), h = help.Height(), y = height - h - 6;
    const struct {
        int id;
        int x;
    } buttons[] = {{kDlgHelp, width - w - 6},          {kDefault, width - 2 * w - 9}, {kSave, width - 3 * w - 12},
                   {kLoad, width - 4 * w - 15},        {kDlgCancel, width - 5 * w - 18},
                   {kDlgManagerOk, width - 6 * w - 21}};
    for (const auto& b : buttons) MoveWindow(GetDlgItem(dialog, b.id), b.x, y, w, h, 1);
    // The panes start 6 pixels down and are height - h - 20 high, so they end at height - h - 14,
    // which is 8 pixels above the buttons.
    Sheet().LayoutPanes(width, height, h + 20);
}

INT_PTR OptionsDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    DrPropertySheet& sheet = Sheet();
    // The splitter sees every message first. It declines all but its own mouse messages, and
    // declines everything while no dialog is attached.
    if (sheet.OnMouse(message, lParam)) return 1;
    switch (message) {
        case WM_INITDIALOG: {
            // Placing the dialog can itself send WM_SIZE and WM_MOVE. The placed flag is still
            // false here, so they are ignored until the sheet has its grid and width.
            PlaceRemembered(dialog, g_options.place, true);
            SetDialogIcons(dialog);
            // The sheet keeps this pointer and writes a dragged width straight into it, which is
            // how the width lasts to the next run.
            sheet.Create(dialog, &g_options.treeWidth);
            g_options.placed = true;
            Rect client;
            GetClientRect(dialog, &client);
            Layout(dialog, client.right, client.bottom);
            // The selection notification comes back through this procedure during the call, so the
            // grid must already have been created.
            FillTree();
            SetDialogTexts(dialog, u"DG_OPTIONS",
                           {{kDlgManagerOk, u"DG_OK"},
                            {kDlgCancel, u"DG_CANCEL"},
                            {kDlgHelp, u"DG_HELP"},
                            {kLoad, u"DG_OPT_LOAD"},
                            {kSave, u"DG_OPT_SAVE"},
                            {kDefault, u"DG_OPT_DEFAULT"}});
            return 1;
        }
        case WM_SIZE:
            if (g_options.placed) {
                // The size is that of the client area. The sheet sends this same message after a
                // splitter drag to have the panes laid out with the new tree width.
                Layout(dialog, LOWORD(lParam), HIWORD(lParam));
                RememberSize(dialog, g_options.place);
            }
            return 0;
        case WM_MOVE:
            if (g_options.placed) RememberPosition(dialog, g_options.place);
            return 0;
        case WM_SIZING: KeepMinimumSize(wParam, reinterpret_cast<Rect*>(lParam), kMinWidth, kMinHeight); return 1;
        case WM_NOTIFY: {
            const auto* header = reinterpret_cast<const NMHDR*>(lParam);
            const int32_t page = sheet.ChangedPage(header);
            // ChangedPage gives -1 for anything but a new selection in the tree, and only then is
            // the notification tested for F1.
            if (page >= 0) ShowPage(page);
            else if (header && header->hwndFrom == sheet.m_tree && header->code == TVN_KEYDOWN &&
                     reinterpret_cast<const NMTVKEYDOWN*>(header)->wVKey == VK_F1)
                RaiseDialogHelpEvent(g_options.window, DialogHelpTopic(kOptionsTemplate));
            return 0;
        }
        case WM_COMMAND:
            switch (LOWORD(wParam)) {
                case kDlgManagerOk: EndDialog(dialog, kDlgManagerOk); return 1;
                case kDlgCancel: EndDialog(dialog, 0); return 1;
                case kDlgHelp: RaiseDialogHelpEvent(g_options.window, DialogHelpTopic(kOptionsTemplate)); return 1;
                case kLoad: ChooseProfile(dialog, false); return 1;
                case kSave: ChooseProfile(dialog, true); return 1;
                case kDefault: {
                    const int answer = MessageBox(dialog, DlgText(u"DG_OPT_ASKDEFAULT"), DlgText(u"DG_OPTIONS"),
                                                  MB_YESNO | MB_ICONQUESTION);
                    // Rebuilding the tree selects the page again, which also refills the grid and
                    // puts its selection back on the first row.
                    if (answer == IDYES) FillTree();
                    return 1;
                }
                default: return 0;
            }
        case WM_CLOSE: EndDialog(dialog, 0); return 1;
        default: return 0;
    }
}

}  // namespace

namespace dlg {

void RunOptionsDialog(DrWindow* window) {
    if (!window) return;
    g_options.window = window;
    // Wide enough for the longest property name ("Display system cursor (arrow)").
    const DrManagerColumn columns[2] = {{0, u"DG_OPT_H_NAME", 180, 0}, {1, u"DG_OPT_H_VALUE", 120, 3}};
    CWvCtrlGrid& grid = Sheet().m_grid;
    // The columns, painter and click handler are set on the grid object before the dialog opens,
    // so they are in place when the first rows arrive in WM_INITDIALOG.
    DeclareGridColumns(grid, columns, g_options.widths);
    grid.SetCellPainter(&PaintCell);
    grid.SetCellClick(&OnClick);
    const INT_PTR result = DialogBoxParam(nullptr, kOptionsTemplate, window->Frame().hwnd, OptionsDlgProc, 0);
    // Only the OK button ends the dialog with this value; Cancel and closing give 0 and skip the
    // resize.
    if (result == kDlgManagerOk) {
        const int32_t* r = window->Frame().controlRect;
        window->Resize(r[0], r[1], r[2], r[3]);
    }
    // Column widths the user changed are read back from the grid object and handed to
    // DeclareGridColumns at the next run.
    for (int i = 0; i < 2; ++i) g_options.widths[i] = grid.GetColumn(i)->m_width;
    grid.Clear();
    // Drops the handles of the destroyed dialog and the pointer to the tree width, so the sheet
    // can be attached to a new dialog.
    Sheet().Detach();
    g_options.placed = false;
    // The window, its rulers and frames, and its scroll bars as its style
    // asks.
    window->Invalidate();
    window->TakeFocus();
    g_options.window = nullptr;
}

CWvCtrlGrid& OptionsGrid() { return Sheet().m_grid; }

int OptionsTreeWidth() { return g_options.treeWidth; }

// Restores the starting place, widths and page. The static sheet is left alone, so this belongs
// between runs: during one it would also clear the window pointer.
void ResetOptionsState() { g_options = OptionsState{}; }

void RegisterOptionsTemplate() {
    constexpr DWORD tab = WS_TABSTOP;
    DialogTemplate t;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | DS_SETFONT;
    t.cx = 400;
    t.cy = 250;
    t.caption = u"Options";
    // Sizes here are dialog units. Layout moves every control during WM_INITDIALOG, so for the
    // buttons mainly the size of Help matters. The grid has no entry because the sheet creates it.
    t.items = {
        {kTree, WC_TREEVIEW, TVS_HASLINES | TVS_HASBUTTONS | TVS_LINESATROOT | TVS_SHOWSELALWAYS | WS_BORDER | tab, 4,
         4, 110, 222, u""},
        {kDlgManagerOk, u"BUTTON", BS_DEFPUSHBUTTON | tab, 34, 232, 56, 14, u"OK"},
        {kDlgCancel, u"BUTTON", BS_PUSHBUTTON | tab, 94, 232, 56, 14, u"Cancel"},
        {kLoad, u"BUTTON", BS_PUSHBUTTON | tab, 154, 232, 56, 14, u"Load"},
        {kSave, u"BUTTON", BS_PUSHBUTTON | tab, 214, 232, 56, 14, u"Save"},
        {kDefault, u"BUTTON", BS_PUSHBUTTON | tab, 274, 232, 56, 14, u"Default"},
        {kDlgHelp, u"BUTTON", BS_PUSHBUTTON | tab, 334, 232, 56, 14, u"Help"},
    };
    RegisterDialogTemplate(kOptionsTemplate, std::move(t));
}

}  // namespace dlg
