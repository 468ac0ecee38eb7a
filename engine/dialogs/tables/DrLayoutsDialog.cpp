// The layouts manager and the page setup dialog: layout rows in layout
// order, the paper cell, clicks, deleting and making current with the
// window's switch, synchronize zoom on OK, and the page's size and
// orientation.
#include "dialogs/tables/DrLayoutsDialog.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <string>
#include <vector>

#include "base/TextFormat.h"
#include "base/TextHelpers.h"
#include "commands/framework/DrCommandContext.h"
#include "core/os.h"
#include "database/drawing/DrDrawing.h"
#include "database/drawing/DrPaperSize.h"
#include "database/entity/DrDbBlock.h"
#include "database/entity/DrDbEntity.h"
#include "database/tables/DrDbBlockTable.h"
#include "dialogs/frame/DrDialogBitmaps.h"
#include "dialogs/frame/DrDialogFrame.h"
#include "dialogs/frame/DrTableManager.h"
#include "entities/basic/DrPropText.h"
#include "environment/DrEngineSettings.h"
#include "gdi/dc.h"
#include "ui/controls.h"
#include "ui/dialog.h"

using namespace os;

namespace {

// Runs two modal dialogs over a drawing's layouts. RunLayoutsDialog prepares one static manager,
// which the dialog procedure, the grid callbacks and the rows all reach through Manager(), and
// runs the dialog on it. Renames, delete marks, paper changes and switches of the shown block act
// on the drawing as they happen, while the zoom option waits in the manager until OK. A click on a
// paper cell opens the page dialog, which works on the scratch copy g_page and writes to the
// layout's paper record when accepted.
constexpr int kNewButton = 102, kDeleteButton = 103, kCurrentButton = 104, kCurrentText = 105, kGridId = 106,
              kSyncZoom = 107;
constexpr int kLayoutsTopic = 21, kPageTopic = 34;
constexpr int kMinWidth = 399, kMinHeight = 199;

enum Column : int32_t { kStatus = 0, kName, kPaper, kObjects, kColumnCount };

// Rows stand in the order of the Column enum, and the same values come back as the column argument
// of the callbacks, so a new column needs an entry in both.
constexpr DrManagerColumn kColumns[kColumnCount] = {
    {kStatus, u"DG_LO_H_STATUS", 50, 3}, {kName, u"DG_LO_H_NAME", 150, 0},
    {kPaper, u"DG_LO_H_PAGE", 200, 3},   {kObjects, u"DG_LO_H_ENTS", 50, 1}};
constexpr DrManagerButton kButtons[3] = {{kNewButton, 171, u"DG_LO_TT_NEWPAP"},
                                         {kDeleteButton, 172, u"DG_LO_TT_DELETE"},
                                         {kCurrentButton, 173, u"DG_LO_TT_CURRENT"}};
constexpr DrManagerKeys kKeys = {
    u"DG_LAYOUTS", u"DG_LO_CURRENT", u"DG_LO_NODEL", nullptr, u"DG_LO_NODEL3", u"DG_LO_NOCUR",
    nullptr,       nullptr,          nullptr,       nullptr,
};

// Walks the whole entity chain on each call and skips erased entities, so a chain of five with two
// erased gives 3. Painting and sorting the objects column call it afresh, which keeps the number
// current but costs two walks per comparison.
int CountObjects(const DrDbBlock& block) {
    int n = 0;
    for (const DrDbEntity* e = block.GetFirstEntity(); e; e = e->Next())
        if (!e->IsErased()) ++n;
    return n;
}

bool IsListed(const DrDbBlock& b) { return b.IsModelSpace() || b.IsLayout(); }

class LayoutsManager : public DrTableManager {
public:
    LayoutsManager() : DrTableManager(kKeys, kCurrentText, kGridId) {}

    DrDbBlockTable* Blocks() const { return m_drawing ? m_drawing->GetBlockTable() : nullptr; }
    DrDbSymbolTable* Table() const override { return Blocks(); }
    DrRecordRow* MakeRow(DrDbTableRecord* record) override;
    DrDbTableRecord* AddRecord() override { return Blocks() ? Blocks()->AddLayout(nullptr) : nullptr; }
    // Marked layouts stay in the drawing; the file writer leaves them out.
    void ApplyDeletions() override {}

    // Asked from the window's context each time rather than stored, so it follows every SetBlock
    // made while the dialog is open.
    DrDbBlock* Shown() const { return Context().GetBlock(); }
    void FillLayouts(DrDbBlock* select);
    void UpdateText();
    void DeleteLayout();
    void MakeLayoutCurrent(DrDbBlock* block);

    // State of the zoom check box while the dialog runs: loaded from the drawing's settings before
    // the dialog opens and written back when it ends with 1.
    bool m_sync = false;
    int32_t m_widths[kColumnCount] = {};
    DrDialogPlace m_geometry;  // module memory only
};

// The grid callbacks and the dialog procedure are plain functions without a pointer to their
// dialog, so they need this one shared instance. It lives on between runs, and with it the widths
// and the geometry; there can be one layouts dialog at a time.
LayoutsManager& Manager() {
    static LayoutsManager manager;
    return manager;
}

DrDbBlock* BlockOf(CWvTRow* row) { return static_cast<DrDbBlock*>(DrTableManager::RecordOf(row)); }

// Sort key of the paper column: the paper id doubled, plus one when turned, so both orientations
// of a size stay together. Id 4 gives 8 upright and 9 turned; model space and layouts without a
// record give -1.
int PaperOrder(const DrDbBlock& b) {
    const DrLayoutInfo* info = b.IsLayout() ? b.GetLayoutInfo() : nullptr;
    return info ? info->paper.id * 2 + (info->paper.orientation != 0) : -1;
}

class CLoRow : public DrRecordRow {
public:
    explicit CLoRow(DrDbBlock* block) : DrRecordRow(block) {}
    DrDbBlock* Block() const { return static_cast<DrDbBlock*>(m_record); }

    // The capacity does not count the terminator, hence the + 1; the buffer needs room for one
    // unit even at capacity 0. The status and paper columns give empty text here because DrawCell
    // paints them.
    bool GetText(CWvCtrlGrid*, int32_t column, char16_t* buffer, int32_t capacity) override {
        const size_t cap = size_t(std::max(capacity, 0)) + 1;
        buffer[0] = 0;
        if (column == kName) FormatText(buffer, cap, u"%s", Block()->GetDisplayName());
        else if (column == kObjects) FormatText(buffer, cap, u"%d", CountObjects(*Block()));
        return true;
    }
    // Only names can be typed. The text is first formatted into a buffer of the layout record's
    // name capacity, and the table decides whether the name is accepted.
    bool SetText(CWvCtrlGrid*, int32_t column, const char16_t* text) override {
        DrDbBlockTable* blocks = Manager().Blocks();
        if (column != kName || !blocks || !text) return false;
        char16_t name[DrLayoutInfo::kNameCapacity];
        FormatText(name, std::size(name), u"%s", text);
        return blocks->SetLayoutName(Block(), name);
    }
    int32_t Compare(CWvTRow* otherRow, int32_t column, bool ascending) override {
        const DrDbBlock& a = *Block();
        const DrDbBlock& b = *static_cast<CLoRow*>(otherRow)->Block();
        const DrDbBlock* shown = Manager().Shown();
        switch (column) {
            // The difference is 1, 0 or -1, so the shown block stands apart at one end and the
            // others tie.
            case kStatus: return SortOrder(int(&a == shown) - int(&b == shown), ascending);
            case kName: {
                // Names compare by code unit, not by numeric value: "Layout10" comes before
                // "Layout2".
                const std::u16string x = a.GetDisplayName();
                return SortOrder(x.compare(b.GetDisplayName()), ascending);
            }
            case kPaper: return SortOrder(PaperOrder(a) - PaperOrder(b), ascending);
            case kObjects: return SortOrder(CountObjects(a) - CountObjects(b), ascending);
            default: return 0;
        }
    }
};

DrRecordRow* LayoutsManager::MakeRow(DrDbTableRecord* record) { return new CLoRow(static_cast<DrDbBlock*>(record)); }

// With no shown block the label and the colon remain and the name is empty.
void LayoutsManager::UpdateText() {
    const DrDbBlock* shown = Shown();
    char16_t text[300];
    FormatText(text, std::size(text), u"%s : %s", DlgText(m_keys.current), shown ? shown->GetDisplayName() : u"");
    SetDlgItemText(m_dialog, m_currentTextId, text);
}

// Rows in layout order; the sort column stays as the user left it.
void LayoutsManager::FillLayouts(DrDbBlock* select) {
    // Every row is rebuilt, so row pointers held from before this call must not be used
    // afterwards.
    m_grid.Clear();
    // Clicks are remembered by row, and those rows are being replaced.
    ForgetClicks();
    // The table's first block is taken without a test; the later ones must be model space or a
    // layout, which keeps ordinary blocks out of the grid.
    std::vector<DrDbBlock*> blocks;
    if (DrDbBlockTable* table = Blocks())
        for (DrDbBlock* b = table->FirstBlock(); b; b = DrDbBlockTable::Next(b))
            if (b == table->FirstBlock() || IsListed(*b)) blocks.push_back(b);
    // A block without layout info counts as number 0. The stable sort keeps table order among
    // equal numbers: a block without info followed by layouts 2 and 1 becomes no info, 1, 2.
    std::stable_sort(blocks.begin(), blocks.end(), [](const DrDbBlock* a, const DrDbBlock* b) {
        const DrLayoutInfo* x = a->GetLayoutInfo();
        const DrLayoutInfo* y = b->GetLayoutInfo();
        return (x ? x->layoutNumber : 0) < (y ? y->layoutNumber : 0);
    });
    // Without a requested block the shown one is selected. If the wanted block is not among the
    // rows, chosen stays null and no row is selected.
    if (!select) select = Shown();
    CWvTRow* chosen = nullptr;
    for (DrDbBlock* b : blocks) {
        DrRecordRow* row = MakeRow(b);
        m_grid.AddRow(row);
        if (b == select) chosen = row;
    }
    m_grid.SetCurrentColumn(kName);
    m_grid.Refresh();
    if (chosen) m_grid.SelectRow(chosen);
    UpdateText();
    char16_t caption[300];
    // The caption is built from the row count, so this has to follow the AddRow loop.
    FormatCaption(caption, std::size(caption), m_grid.m_rowCount);
    SetWindowText(m_dialog, caption);
}

// The block the window shows instead of a marked one: the next model space
// or layout of the table, else the nearest one before it.
DrDbBlock* Neighbour(const DrDbBlock* block) {
    // Marked blocks are skipped in both directions. With Model, A (marked) and B in the table,
    // leaving B finds nothing after it, passes over A and returns Model. Null means every other
    // candidate is marked or there is none.
    for (DrDbBlock* b = DrDbBlockTable::NextLayout(block); b; b = DrDbBlockTable::NextLayout(b))
        if (!b->IsDeleted()) return b;
    for (DrDbBlock* b = DrDbBlockTable::PrevLayout(block); b; b = DrDbBlockTable::PrevLayout(b))
        if (!b->IsDeleted()) return b;
    return nullptr;
}

// Works as a toggle on the first selected record; further selected rows are ignored. A marked
// layout is unmarked, an unmarked one is marked if it may go. The mark is all that changes,
// because ApplyDeletions does nothing here.
void LayoutsManager::DeleteLayout() {
    const std::vector<DrDbTableRecord*> selected = SelectedRecords();
    if (selected.empty()) return;
    auto* block = static_cast<DrDbBlock*>(selected.front());
    // This test comes first so that a mark can be taken back even if the layout would now be
    // refused.
    if (block->IsDeleted()) {
        block->SetDeleted(false);
    } else if (block->IsModelSpace() || CountObjects(*block) > 0) {
        char16_t text[600];
        FormatText(text, std::size(text), u"%s%s", DlgText(m_keys.noDelete), DlgText(m_keys.noDelete3));
        DialogMessageBox(m_dialog, text, MB_OK | MB_ICONEXCLAMATION);
    } else {
        // The mark is set before Neighbour runs, and the window then moves off the marked block.
        // If Neighbour finds nothing, the window keeps showing it.
        block->SetDeleted(true);
        if (block == Shown())
            if (DrDbBlock* other = Neighbour(block)) Context().SetBlock(other, true);
        UpdateText();
    }
    m_grid.Invalidate();
    // The button took the focus when it was pressed; this returns the keyboard to the rows.
    m_grid.Focus();
}

// Shared by the Current button and the double click. The window switches at once, without waiting
// for OK, and a marked layout has to be unmarked first.
void LayoutsManager::MakeLayoutCurrent(DrDbBlock* block) {
    if (!block || !m_window) return;
    if (block->IsDeleted()) {
        DialogMessageBox(m_dialog, DlgText(m_keys.noCurrent), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    Context().SetBlock(block, true);
    Context().TakeFocus();
    UpdateText();
    // The status picture depends on the shown block, so both the old and the new row need
    // repainting.
    m_grid.Invalidate();
}

// ---- grid callbacks ---------------------------------------------------------------

void DrawCell(HDC dc, const Rect* cell, CWvCtrlGrid*, CWvTRow* row, int32_t column) {
    const DrDbBlock* block = BlockOf(row);
    if (!block || !cell) return;
    if (column == kStatus) {
        DrawDialogBitmap(dc, dlg::LayoutStatusBitmap(*block, Manager().m_window), cell->left + 2, cell->top + 1);
    } else if (column == kPaper) {
        char16_t text[200];
        dlg::LayoutPaperText(*block, text, std::size(text));
        dc->SetTextAlign(TA_LEFT | TA_TOP);
        dc->TextOut(cell->left + 1, cell->top + 1, text, int(std::char_traits<char16_t>::length(text)));
    }
}

void OnClick(CWvCtrlGrid* grid, CWvTRow* row, int32_t column, uint8_t* startEdit) {
    LayoutsManager& m = Manager();
    DrDbBlock* block = BlockOf(row);
    if (!block) return;
    if (column == kName) {
        // SecondClick is asked first, so a click on model space is recorded too, but editing
        // starts for layouts alone.
        if (m.SecondClick(0, row) && block->IsLayout()) *startEdit = 1;
        return;
    }
    // A click in another column breaks the pair, so a later click on the name counts as a first
    // one again.
    m.ForgetClicks();
    if (column == kPaper && block->IsLayout() && block->GetLayoutInfo()) {
        // The dialog gets the layout's own record, so an accepted page changes the drawing
        // immediately. The repaint brings the new paper text into the cell.
        dlg::RunPageDialog(grid->m_hwnd, &block->GetLayoutInfo()->paper);
        grid->Invalidate();
    }
}

void OnDoubleClick(CWvCtrlGrid*, CWvTRow* row, int32_t column, uint8_t*) {
    // The paper column is left out because a single click there already opens the page dialog.
    if (column == kStatus || column == kName || column == kObjects) Manager().MakeLayoutCurrent(BlockOf(row));
}

// ---- layouts dialog ---------------------------------------------------------------

void Layout(HWND dialog, int w, int h) {
    LayoutsManager& m = Manager();
    const int bh = DrTableManager::LayoutButtonRow(dialog, w, h);
    HWND sync = GetDlgItem(dialog, kSyncZoom);
    Rect r;
    // These are screen coordinates, used here for the width and height alone; the position is
    // computed in client coordinates.
    GetWindowRect(sync, &r);
    MoveWindow(sync, 6, h - bh - 2, r.Width(), r.Height(), 1);
    ShowWindow(sync, SW_SHOW);
    m.LayoutTop(w);
    m.m_grid.Move(6, 34, std::max(0, w - 12), std::max(0, h - bh - 48));
}

INT_PTR LayoutsDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    LayoutsManager& m = Manager();
    switch (message) {
        case WM_INITDIALOG: {
            m.PlaceFromSettings(dialog, m.m_geometry);
            SetDialogIcons(dialog);
            Rect client;
            GetClientRect(dialog, &client);
            // CreateControls must precede Layout and FillLayouts, which move and fill the grid.
            // The minimums 7 and 35 leave at least one pixel beyond the corner at 6, 34.
            m.CreateControls(dialog, {6, 34, std::max(7, client.right - 6), std::max(35, client.bottom - 40)});
            Layout(dialog, client.right, client.bottom);
            m.FillLayouts(nullptr);
            CheckDlgButton(dialog, kSyncZoom, m.m_sync ? BST_CHECKED : BST_UNCHECKED);
            SetDialogTexts(dialog, nullptr,
                           {{kSyncZoom, u"DG_LO_SYNCZOOM"}, {kDlgManagerOk, u"DG_OK"}, {kDlgCancel, u"DG_CANCEL"},
                            {kDlgHelp, u"DG_HELP"}});
            m.m_grid.Focus();
            // Zero tells Windows that the procedure set the focus itself; otherwise the focus
            // would move from the grid to the first control.
            return 0;
        }
        case WM_SIZE:
        case WM_MOVE:
        // Only WM_SIZING answers TRUE, which tells Windows that the drag rectangle was handled.
        case WM_SIZING: m.OnGeometry(message, wParam, lParam, kMinWidth, kMinHeight, &Layout); return message == WM_SIZING;
        case WM_COMMAND:
            switch (LOWORD(wParam)) {
                case kNewButton:
                    // The rebuilt grid selects the new layout. If none could be added, the rows
                    // stay as they are.
                    if (DrDbTableRecord* added = m.AddRecord()) m.FillLayouts(static_cast<DrDbBlock*>(added));
                    return 1;
                case kDeleteButton: m.DeleteLayout(); return 1;
                case kCurrentButton: m.MakeLayoutCurrent(BlockOf(m.m_grid.m_currentRow)); return 1;
                // The auto check box flips itself, and this flips the copy beside it. The two
                // agree because WM_INITDIALOG sets the box from m_sync.
                case kSyncZoom: m.m_sync = !m.m_sync; return 1;
                default: return m.OnEndButton(dialog, LOWORD(wParam), kLayoutsTopic);
            }
        case WM_CLOSE: m.Finish(dialog, 16); return 1;
        default: return 0;
    }
}

// ---- page setup -------------------------------------------------------------------

constexpr int kSizeGroup = 103, kPaperCombo = 104, kWidthLabel = 105, kWidthEdit = 106, kHeightLabel = 107,
              kHeightEdit = 108, kOrientGroup = 109, kBook = 110, kAlbum = 111, kPageName = 101;

// Scratch copy of one paper record. RunPageDialog fills it, the dialog procedure changes it, and
// an accepted dialog is written back from it, so Cancel leaves the record alone. The place member
// is not refilled and carries the window position to the next run.
struct PageState {
    int32_t id = 0;
    double width = 0.0;
    double height = 0.0;
    bool book = true;
    DrDialogGeometry place;
};
PageState g_page;

// The combo holds the custom size at 0, the table papers from 1 to the count, then unlimited
// paper. With ten table papers this is 11, and table paper i sits at i + 1.
int UnlimitedIndex() { return PaperTableCount() + 1; }

// Shows one decimal. The OK button reads these fields back, so a user size of 210.04 returns as
// 210.0.
void ShowSize(HWND dialog) {
    char16_t text[64];
    FormatText(text, std::size(text), u"%.1f", g_page.width);
    SetDlgItemText(dialog, kWidthEdit, text);
    FormatText(text, std::size(text), u"%.1f", g_page.height);
    SetDlgItemText(dialog, kHeightEdit, text);
}

void EnablePage(HWND dialog) {
    // Depends on the two labels and two edits having consecutive ids, 105 to 108. A size can be
    // typed for the user paper alone, and unlimited paper has no orientation to choose.
    for (int id = kWidthLabel; id <= kHeightEdit; ++id) EnableWindow(GetDlgItem(dialog, id), g_page.id == kPaperUser);
    for (int id : {kOrientGroup, kBook, kAlbum}) EnableWindow(GetDlgItem(dialog, id), g_page.id != kPaperUnlimited);
}

double ReadSide(HWND dialog, int id) {
    // Room for seven characters and the terminator: "1189.0" fits, longer input is cut. The buffer
    // starts zeroed, so a field that cannot be read parses as empty text.
    char16_t text[8] = {};
    GetDlgItemText(dialog, id, text, int(std::size(text)));
    return PropParseNumber(text);
}

INT_PTR PageDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        case WM_INITDIALOG: {
            PlaceRemembered(dialog, g_page.place, false);
            SetDialogIcons(dialog);
            HWND combo = GetDlgItem(dialog, kPaperCombo);
            SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(DlgText(u"PAPER_CUSTOM")));
            // Index 0, the custom size, stays selected when the id is neither in the table nor
            // unlimited. The entries must be added in the order that UnlimitedIndex and the
            // selection handler count on.
            int selected = 0;
            for (int i = 0; i < PaperTableCount(); ++i) {
                SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(DlgText(PaperTableKey(i))));
                if (PaperTableId(i) == g_page.id) selected = i + 1;
            }
            SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(DlgText(u"PAPER_UNLIMITED")));
            if (g_page.id == kPaperUnlimited) selected = UnlimitedIndex();
            SendMessage(combo, CB_SETCURSEL, WPARAM(selected), 0);
            ShowSize(dialog);
            CheckDlgButton(dialog, kBook, g_page.book ? BST_CHECKED : BST_UNCHECKED);
            CheckDlgButton(dialog, kAlbum, g_page.book ? BST_UNCHECKED : BST_CHECKED);
            EnablePage(dialog);
            SetDialogTexts(dialog, u"DG_PAGEPROP",
                           {{kPageName, u"DG_PG_NAME"}, {kSizeGroup, u"DG_PG_SIZE"}, {kWidthLabel, u"DG_PG_WIDTH"},
                            {kHeightLabel, u"DG_PG_HEIGHT"}, {kOrientGroup, u"DG_PG_ORIENT"}, {kBook, u"DG_PG_BOOK"},
                            {kAlbum, u"DG_PG_ALBUM"}, {kDlgOk, u"DG_OK"}, {kDlgCancel, u"DG_CANCEL"},
                            {kDlgHelp, u"DG_HELP"}});
            return 1;
        }
        case WM_MOVE: RememberPosition(dialog, g_page.place); return 1;
        case WM_COMMAND:
            switch (LOWORD(wParam)) {
                case kPaperCombo: {
                    if (HIWORD(wParam) != CBN_SELCHANGE) return 1;
                    const int index = int(SendDlgItemMessage(dialog, kPaperCombo, CB_GETCURSEL, 0, 0));
                    // CB_GETCURSEL gives a negative value when nothing is selected.
                    if (index < 0) return 1;
                    if (index == UnlimitedIndex()) {
                        g_page.id = kPaperUnlimited;
                    } else if (index > 0) {
                        g_page.id = PaperTableId(index - 1);
                    } else {
                        // Coming from another paper while turned, the sides are exchanged so that
                        // the fields describe the turned sheet: 210 x 297 becomes 297 x 210.
                        // RunPageDialog orders the sides again on acceptance. Choosing custom when
                        // it is already chosen changes nothing.
                        if (g_page.id != kPaperUser && !g_page.book) {
                            std::swap(g_page.width, g_page.height);
                            ShowSize(dialog);
                        }
                        g_page.id = kPaperUser;
                    }
                    EnablePage(dialog);
                    return 1;
                }
                case kBook:
                case kAlbum: g_page.book = LOWORD(wParam) == kBook; return 1;
                case kDlgOk:
                    // The sides are read for every paper, though RunPageDialog uses them for the
                    // user size alone. The result 1 is what it takes as acceptance.
                    g_page.width = ReadSide(dialog, kWidthEdit);
                    g_page.height = ReadSide(dialog, kHeightEdit);
                    EndDialog(dialog, 1);
                    return 1;
                case kDlgCancel: EndDialog(dialog, 2); return 1;
                case kDlgHelp: RaiseDialogHelpEvent(Manager().m_window, kPageTopic); return 1;
                default: return 0;
            }
        case WM_CLOSE: EndDialog(dialog, 2); return 1;
        default: return 0;
    }
}

constexpr DWORD kPush = BS_PUSHBUTTON | WS_TABSTOP;

}  // namespace

namespace dlg {

CWvCtrlGrid& LayoutsGrid() { return Manager().m_grid; }

// The order of the tests sets the priority: a marked block that is still shown gets 175, not 176.
// Without a window the first test is skipped.
int LayoutStatusBitmap(const DrDbBlock& block, DrWindow* window) {
    if (window && DrCommandContext(*window).GetBlock() == &block) return 175;
    if (block.IsDeleted()) return 176;
    return block.GetFirstEntity() ? 174 : 177;
}

// Unlike the grid's text call, the capacity here includes the terminator. A layout without a paper
// record leaves the text empty.
void LayoutPaperText(const DrDbBlock& block, char16_t* out, size_t capacity) {
    if (capacity == 0) return;
    out[0] = 0;
    if (!block.IsLayout()) {
        FormatText(out, capacity, u"%s", DlgText(u"DG_LO_NOPAPER"));
        return;
    }
    const DrLayoutInfo* info = block.GetLayoutInfo();
    if (!info) return;
    const DrPaperSize& paper = info->paper;
    const char16_t* orientation = DlgText(paper.orientation == 0 ? u"DG_PG_BOOK" : u"DG_PG_ALBUM");
    if (paper.id == kPaperUser) {
        char16_t w[32], h[32];
        FormatNumber(paper.width, w, std::size(w), 1, false);
        FormatNumber(paper.height, h, std::size(h), 1, false);
        FormatText(out, capacity, u"%s x %s mm, %s", w, h, orientation);
        return;
    }
    const char16_t* label = DlgText(paper.unlimited ? u"PAPER_UNLIMITED" : paper.GetLabelKey());
    if (paper.id == kPaperUnlimited) FormatText(out, capacity, u"%s", label);
    else FormatText(out, capacity, u"%s, %s", label, orientation);
}

bool RunPageDialog(HWND owner, DrPaperSize* paper) {
    if (!paper) return false;
    g_page.id = paper->id;
    g_page.width = paper->width;
    g_page.height = paper->height;
    g_page.book = paper->orientation == 0;
    if (DialogBoxParam(nullptr, kPageTemplate, owner, PageDlgProc, 0) != 1) return false;
    // A user size is stored with the smaller side first, and the turn lives in the orientation
    // alone: 297 x 210 typed with Album becomes sides 210 and 297 with orientation 1.
    if (g_page.id != kPaperUser) paper->SetById(g_page.id);
    else paper->SetBySize(std::min(g_page.width, g_page.height), std::max(g_page.width, g_page.height));
    // Set last, so the radio buttons' choice holds whatever SetById or SetBySize put there.
    paper->orientation = g_page.book ? 0 : 1;
    return true;
}

bool RunLayoutsDialog(DrWindow* window) {
    const DrCommandContext c(window);
    DrDrawing* drawing = c.GetDrawing();
    if (!drawing) return false;
    LayoutsManager& m = Manager();
    // Begin ties the manager to the window first; the rows, callbacks and dialog procedure below
    // all rely on it.
    m.Begin(window, kColumns, m.m_widths, kButtons);
    m.m_sync = drawing->Settings().layoutViewsLinked != 0;
    m.m_grid.SetCellPainter(&DrawCell);
    m.m_grid.SetCellClick(&OnClick);
    m.m_grid.SetCellDoubleClick(&OnDoubleClick);
    const INT_PTR result = DialogBoxParam(nullptr, kLayoutsTemplate, c.Hwnd(), LayoutsDlgProc, 0);
    if (result == 1) {
        // The option and the shared view are written on acceptance alone. The view comes from the
        // block shown when the dialog closes and goes to the layouts; model space can be the
        // source but is not changed.
        drawing->Settings().layoutViewsLinked = m.m_sync ? 1 : 0;
        if (m.m_sync)
            if (const DrDbBlock* shown = c.GetBlock())
                for (DrDbBlock* b = drawing->GetBlockTable()->FirstBlock(); b; b = DrDbBlockTable::Next(b))
                    if (b->IsLayout()) b->SetViewRect(shown->GetViewRect());
        c.ApplyBlockSettings();
    }
    // Runs after Cancel as well, with the outcome passed on, so that every Begin has its End.
    m.End(result == 1);
    return result == 1;
}

// Must run before either dialog is opened, since they are found by template number. The grid is
// not among the items; CreateControls makes it.
void RegisterLayoutTemplates() {
    DialogTemplate layouts;
    layouts.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | DS_SETFONT;
    layouts.cx = 394;
    layouts.cy = 217;
    layouts.caption = u"Layouts Manager";
    layouts.items = {
        {kNewButton, u"BUTTON", kPush | BS_BITMAP, 23, 4, 16, 14, u"New"},
        {kDeleteButton, u"BUTTON", kPush | BS_BITMAP, 41, 4, 16, 14, u"Delete"},
        {kCurrentButton, u"BUTTON", kPush | BS_BITMAP, 59, 4, 16, 14, u"Current"},
        {kCurrentText, u"STATIC", SS_SUNKEN | SS_LEFTNOWORDWRAP, 80, 6, 204, 12, u"Current Layout :"},
        {kSyncZoom, u"BUTTON", BS_AUTOCHECKBOX | WS_TABSTOP, 11, 202, 149, 10, u"Sync Zoom"},
        {kDlgManagerOk, u"BUTTON", BS_DEFPUSHBUTTON | WS_TABSTOP, 204, 198, 54, 14, u"OK"},
        {kDlgCancel, u"BUTTON", kPush, 262, 198, 54, 14, u"Cancel"},
        {kDlgHelp, u"BUTTON", kPush, 320, 198, 54, 14, u"Help"},
    };
    RegisterDialogTemplate(kLayoutsTemplate, std::move(layouts));

    DialogTemplate page;
    page.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
    page.cx = 164;
    page.cy = 149;
    page.caption = u"Page";
    // Book and Album form one radio group, with a tab stop on the first and arrow keys between
    // them. The combo box height of 184 includes its dropped-down list.
    page.items = {
        {kSizeGroup, u"BUTTON", BS_GROUPBOX, 6, 6, 152, 66, u"Paper Size"},
        {kPaperCombo, u"COMBOBOX", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 12, 20, 140, 184, u""},
        {kWidthLabel, u"STATIC", SS_RIGHT, 13, 40, 70, 8, u"Width, mm :"},
        {kWidthEdit, u"EDIT", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 91, 38, 50, 12, u""},
        {kHeightLabel, u"STATIC", SS_RIGHT, 13, 56, 70, 8, u"Height, mm :"},
        {kHeightEdit, u"EDIT", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 91, 54, 50, 12, u""},
        {kOrientGroup, u"BUTTON", BS_GROUPBOX, 6, 78, 152, 42, u"Orientation"},
        {kBook, u"BUTTON", BS_AUTORADIOBUTTON | WS_TABSTOP, 14, 92, 120, 10, u"Book"},
        {kAlbum, u"BUTTON", BS_AUTORADIOBUTTON, 14, 106, 120, 10, u"Album"},
        {kDlgOk, u"BUTTON", BS_DEFPUSHBUTTON | WS_TABSTOP, 5, 130, 50, 14, u"OK"},
        {kDlgCancel, u"BUTTON", kPush, 57, 130, 50, 14, u"Cancel"},
        {kDlgHelp, u"BUTTON", kPush, 109, 130, 50, 14, u"Help"},
    };
    RegisterDialogTemplate(kPageTemplate, std::move(page));
}

}  // namespace dlg
