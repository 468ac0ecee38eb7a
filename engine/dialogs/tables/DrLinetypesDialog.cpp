// The linetypes manager: linetype rows, the status cell, clicks and edits
// that act at once, the load dialog behind New, the sample-line preview on a
// private block of the drawing, and the template.
#include "dialogs/tables/DrLinetypesDialog.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "base/TextFormat.h"
#include "base/TextHelpers.h"
#include "commands/framework/DrCommandContext.h"
#include "core/os.h"
#include "database/drawing/DrDrawing.h"
#include "database/entity/DrDbBlock.h"
#include "database/styles/DrDbLinetype.h"
#include "database/styles/DrDbLinetypeTable.h"
#include "database/tables/DrTableType.h"
#include "dialogs/frame/DrDialogBitmaps.h"
#include "dialogs/frame/DrDialogFrame.h"
#include "dialogs/tables/DrLoadLinetypesDialog.h"
#include "dialogs/tables/DrPickerDialogs.h"
#include "dialogs/frame/DrPreviewBlock.h"
#include "dialogs/frame/DrTableManager.h"
#include "entities/basic/DrDbLine.h"
#include "entities/basic/DrPropText.h"
#include "environment/DrEngineSettings.h"
#include "ui/controls.h"
#include "ui/dialog.h"

using namespace os;

namespace {

// Edits a drawing's linetypes through one static manager, with a sample line drawn in the selected
// linetype. RunLinetypesDialog hands Run a pair of lambdas: one connects the grid callbacks and
// builds the sample, the other takes it down. The dialog procedure handles opening and the New
// button itself and leaves the remaining messages to the manager. Selecting a row or changing a
// scale leads to ShowPreview, which reshapes the shared sample line and repaints it.
constexpr int kCurrentText = 104, kGridId = 105, kPreviewPlace = 106;
constexpr int kHelpTopic = 13;
constexpr int kMinWidth = 400, kMinHeight = 200;
constexpr uint32_t kProtected = 0x100;
constexpr int32_t kForegroundColor = int32_t(0x80000007u);

enum Column : int32_t { kStatus = 0, kName, kLength, kScale, kRefs, kDescription, kFormat, kColumnCount };

constexpr DrManagerColumn kColumns[kColumnCount] = {
    {kStatus, u"DG_LT_H_STATUS", 50, 3},  {kName, u"DG_LT_H_NAME", 150, 0},        {kLength, u"DG_LT_H_PATLEN", 50, 1},
    {kScale, u"DG_LT_H_SCALE", 50, 257},  {kRefs, u"DG_LT_H_REFS", 50, 1},         {kDescription, u"DG_LT_H_DESCR", 200, 0},
    {kFormat, u"DG_LT_H_FORMAT", 250, 0},
};
// LinetypesDlgProc tests for 101 by number, so the id of the New button has to change in both
// places.
constexpr DrManagerButton kButtons[3] = {
    {101, 171, u"DG_LT_TT_NEW"}, {102, 172, u"DG_LT_TT_DELETE"}, {103, 173, u"DG_LT_TT_CURRENT"}};
constexpr DrManagerKeys kKeys = {
    u"DG_LINETYPES", u"DG_LT_CURRENT", u"DG_LT_NODEL", u"DG_LT_NODEL2", u"DG_LT_NODEL3", u"DG_LT_NOCUR",
    nullptr,         nullptr,          nullptr,       nullptr,
};

// Click slots of the name, scale and description columns.
int EditSlot(int32_t column) { return ClickSlot({kName, kScale, kDescription}, column); }

class LinetypesManager : public DrTableManager {
public:
    LinetypesManager() : DrTableManager(kKeys, kCurrentText, kGridId, kProtected) {}

    DrDbLinetypeTable* Linetypes() const {
        return static_cast<DrDbLinetypeTable*>(DrawingTable(kTableLinetype));
    }
    DrDbSymbolTable* Table() const override { return Linetypes(); }
    DrRecordRow* MakeRow(DrDbTableRecord* record) override;
    // Nothing is created here: new linetypes come from the load dialog, and the dialog procedure
    // answers that button before the manager sees it.
    DrDbTableRecord* AddRecord() override { return nullptr; }
    void SetCurrent(DrDbTableRecord* record) override {
        if (DrDbLinetypeTable* t = Linetypes()) t->SetCurrent(static_cast<DrDbLinetype*>(record));
    }

    void ShowPreview(const DrDbLinetype* linetype);

    DrPreviewBlock m_previewBlock;
    // The line belongs to the preview block, not to this pointer. It is null between runs and when
    // the block or line could not be made, which ShowPreview checks.
    DrDbLine* m_sample = nullptr;
    DrDialogPlace m_geometry;  // module memory only
    int32_t m_widths[kColumnCount] = {};
};

LinetypesManager& Manager() {
    static LinetypesManager manager;
    return manager;
}

DrDbLinetype* LinetypeOf(CWvTRow* row) { return static_cast<DrDbLinetype*>(DrTableManager::RecordOf(row)); }

// Pattern length at the linetype's own scale: a pattern of 12.7 at scale 2 gives 25.4. The cell
// text and the sort both use it, so the order matches the numbers shown.
double ShownLength(const DrDbLinetype& lt) { return lt.GetTotalLength() * lt.GetScale(); }

// Gives a sign instead of a difference, because 0.25 converted to an integer would become 0 and
// make unequal values tie. CLtRow has to call it as ::Compare, since its own Compare hides this
// one.
int Compare(double a, double b) { return a < b ? -1 : a > b ? 1 : 0; }

class CLtRow : public DrRecordRow {
public:
    explicit CLtRow(DrDbLinetype* linetype) : DrRecordRow(linetype) {}
    DrDbLinetype* Linetype() const { return static_cast<DrDbLinetype*>(m_record); }

    // One unit is added for the terminator, which the capacity leaves out. The status column
    // returns empty text and is painted by DrawCell.
    bool GetText(CWvCtrlGrid*, int32_t column, char16_t* buffer, int32_t capacity) override {
        const size_t cap = size_t(std::max(capacity, 0)) + 1;
        const DrDbLinetype* lt = Linetype();
        buffer[0] = 0;
        switch (column) {
            case kName: FormatText(buffer, cap, u"%s", lt->GetDisplayName()); break;
            case kLength: FormatText(buffer, cap, u"%.3f", ShownLength(*lt)); break;
            case kScale: FormatNumber(lt->GetScale(), buffer, cap, 3, true); break;
            case kRefs: FormatText(buffer, cap, u"%d", lt->GetUsageCount()); break;
            case kDescription: FormatText(buffer, cap, u"%s", lt->GetDescription()); break;
            case kFormat: FormatText(buffer, cap, u"%s", lt->GetDefinitionText().c_str()); break;
            default: break;
        }
        return true;
    }

    // Edits change the linetype directly. A blocked manager refuses all of them, and the columns
    // that are computed refuse too.
    bool SetText(CWvCtrlGrid*, int32_t column, const char16_t* text) override {
        LinetypesManager& m = Manager();
        if (m.Blocked()) return false;
        DrDbLinetype* lt = Linetype();
        switch (column) {
            case kName: return m.Linetypes() && m.Linetypes()->Rename(lt, text);
            case kScale: {
                // The preview is redrawn whether or not the scale was accepted, so the sample
                // follows the scale actually in force; the grid still learns the outcome.
                const bool done = lt->SetScale(PropParseNumber(text));
                m.ShowPreview(lt);
                return done;
            }
            case kDescription: lt->SetDescription(text); return true;
            default: return false;
        }
    }

    int32_t Compare(CWvTRow* otherRow, int32_t column, bool ascending) override {
        const DrDbLinetype& a = *Linetype();
        const DrDbLinetype& b = *static_cast<CLtRow*>(otherRow)->Linetype();
        switch (column) {
            case kStatus:
                // Being current outranks use: the current linetype with no uses still ranks above
                // one used 40 times. Usage counts decide among the rest.
                if (a.IsCurrent() != b.IsCurrent()) return SortOrder(a.IsCurrent() ? 1 : -1, ascending);
                // Subtracting in 64 bits keeps the sign right even for counts far apart.
                return SortOrder(int64_t(a.GetUsageCount()) - b.GetUsageCount(), ascending);
            case kName: {
                const std::u16string x = a.GetDisplayName();
                // Compares by code unit, so capitals come before small letters: "Zigzag" precedes
                // "dashed".
                return SortOrder(x.compare(b.GetDisplayName()), ascending);
            }
            case kLength: return SortOrder(::Compare(ShownLength(a), ShownLength(b)), ascending);
            case kScale: return SortOrder(::Compare(a.GetScale(), b.GetScale()), ascending);
            case kRefs: return SortOrder(int64_t(a.GetUsageCount()) - b.GetUsageCount(), ascending);
            case kDescription:
                return SortOrder(std::u16string_view(a.GetDescription()).compare(b.GetDescription()), ascending);
            case kFormat: return SortOrder(a.GetDefinitionText().compare(b.GetDefinitionText()), ascending);
            default: return 0;
        }
    }
};

DrRecordRow* LinetypesManager::MakeRow(DrDbTableRecord* record) { return new CLtRow(static_cast<DrDbLinetype*>(record)); }

// The order matters: length and linetype are set first, Regen rebuilds the line from them, the
// extents are then taken from the block, and the repaint comes last. Without a linetype, sample or
// block the old picture stays.
void LinetypesManager::ShowPreview(const DrDbLinetype* linetype) {
    DrDbBlock* block = m_previewBlock.Get();
    if (!linetype || !m_sample || !block) return;
    m_sample->SetEndX(dlg::LinetypeSampleLength(linetype));
    // The setter takes a non-const linetype, hence the cast; this function itself changes only the
    // sample line.
    m_sample->SetLinetype(const_cast<DrDbLinetype*>(linetype));
    m_sample->Regen();
    SetPreviewExtents(m_preview, block);
    if (m_dialog) InvalidateRect(GetDlgItem(m_dialog, kPreviewPlace), nullptr, true);
}

// ---- grid callbacks ---------------------------------------------------------------

void DrawCell(HDC dc, const Rect* cell, CWvCtrlGrid*, CWvTRow* row, int32_t column) {
    const DrDbLinetype* lt = LinetypeOf(row);
    if (lt && cell && column == kStatus)
        DrawDialogBitmap(dc, dlg::LinetypeStatusBitmap(*lt), cell->left + 2, cell->top + 1);
}

void OnClick(CWvCtrlGrid*, CWvTRow* row, int32_t column, uint8_t* startEdit) {
    LinetypesManager& m = Manager();
    if (!row || m.Blocked()) return;
    // Each editable column has its own slot, so the click is judged by column as well as row. A
    // negative slot means the column is not editable, and the click memory is then cleared.
    if (const int slot = EditSlot(column); slot >= 0) {
        if (m.SecondClick(slot, row)) *startEdit = 1;
        return;
    }
    m.ForgetClicks();
}

void OnDoubleClick(CWvCtrlGrid*, CWvTRow* row, int32_t column, uint8_t*) {
    // A range test on the enum: it covers status, name, length and scale, so reordering the
    // columns changes which ones respond.
    if (column >= kStatus && column <= kScale) Manager().MakeCurrent(LinetypeOf(row));
}

void OnSelection(CWvCtrlGrid*, CWvTRow* row) {
    // Losing the selection leaves the last sample in place.
    if (row) Manager().ShowPreview(LinetypeOf(row));
}

// ---- dialog -----------------------------------------------------------------------

void Layout(HWND dialog, int w, int h) {
    LinetypesManager& m = Manager();
    const int bh = DrTableManager::LayoutButtonRow(dialog, w, h);
    m.LayoutTop(w);
    const int gridHeight = std::max(0, h - bh - 86);
    m.m_grid.Move(6, 34, std::max(0, w - 12), gridHeight);
    MoveWindow(GetDlgItem(dialog, kPreviewPlace), 6, gridHeight + 37, std::max(0, w - 12), 38, 1);
}

void LoadLinetypes(HWND dialog) {
    LinetypesManager& m = Manager();
    if (m.Blocked()) return;
    DrDbLinetype* last = nullptr;
    bool reloaded = false;
    if (!dlg::RunLoadLinetypesDialog(dialog, m.m_window, &last, &reloaded)) return;
    // Loading can change which linetypes are in use, so the uses are counted before Fill builds
    // the rows that show and sort by them.
    if (m.m_drawing) m.m_drawing->CountRecordUses();
    // Rebuilds the grid with the last loaded linetype as the one to select.
    m.Fill(last);
}

constexpr DrManagerDialog kDialog = {kHelpTopic, kMinWidth, kMinHeight, &Layout, kPreviewPlace, 0.95};

INT_PTR LinetypesDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    LinetypesManager& m = Manager();
    if (message == WM_INITDIALOG) {
        const Rect client = m.OpenDialog(dialog, m.m_geometry);
        // The grid has to exist before ShowDialog. The minimums keep the rectangle at least one
        // pixel wide and high in a very small window.
        m.CreateControls(dialog, {6, 34, std::max(7, client.right - 6), std::max(35, client.bottom - 80)});
        // The preview block must already have been made by the prepare step. Without it the dialog
        // still opens, just with no preview window.
        if (DrDbBlock* block = m.m_previewBlock.Get())
            m.m_preview = CreatePreviewWindow(GetDlgItem(dialog, kPreviewPlace), block);
        m.ShowDialog(kDialog, dialog, client);
        return 0;
    }
    if (message == WM_COMMAND && LOWORD(wParam) == 101) {
        LoadLinetypes(dialog);
        return 1;
    }
    return m.AnswerDialog(kDialog, dialog, message, wParam, lParam);
}

}  // namespace

namespace dlg {

CWvCtrlGrid& LinetypesGrid() { return Manager().m_grid; }

DrDbLine* LinetypeSampleLine() { return Manager().m_sample; }

// The record must be a linetype: the cast is not checked.
int LinetypeStatusBitmap(const DrDbTableRecord& record) {
    return RecordStatusBitmap(static_cast<const DrDbLinetype&>(record), 174);
}

bool RunLinetypesDialog(DrWindow* window) {
    DrDrawing* drawing = DrCommandContext(window).GetDrawing();
    if (!drawing) return false;
    LinetypesManager& m = Manager();
    // White on black while the preview shows; the drawing's own colours come
    // back afterwards, without an undo record or a modified mark.
    DrDrawingSettings& settings = drawing->Settings();
    // Copied before the prepare step overwrites the settings, so that the after step has the old
    // values to put back.
    const int32_t background = settings.modelBackgroundColor, foreground = settings.modelForegroundColor;
    // Both lambdas capture by reference and use this function's locals, so they have to be called
    // before Run returns and must not be kept.
    const auto prepare = [&] {
        m.m_grid.SetCellPainter(&DrawCell);
        m.m_grid.SetCellClick(&OnClick);
        m.m_grid.SetCellDoubleClick(&OnDoubleClick);
        m.m_grid.SetSelectionChanged(&OnSelection);
        settings.modelBackgroundColor = 0;
        settings.modelForegroundColor = 0xFFFFFF;
        // If either the block or the line cannot be made, m_sample stays null and the dialog works
        // without a sample.
        if (DrDbBlock* block = m.m_previewBlock.Make(drawing, u"Linetype preview")) {
            m.m_sample = static_cast<DrDbLine*>(block->AddEntity(DrDbLine::Create(block)));
            if (m.m_sample) {
                // A starting length; ShowPreview moves the end for each linetype it shows.
                m.m_sample->SetEnd({100.0, 0.0});
                m.m_sample->SetColor(kForegroundColor);
            }
        }
    };
    const auto after = [&] {
        // Cleared before the block goes, because the line goes with it and the pointer would be
        // left dangling.
        m.m_sample = nullptr;
        m.m_previewBlock.Remove();
        settings.modelBackgroundColor = background;
        settings.modelForegroundColor = foreground;
    };
    return m.Run(window, kColumns, m.m_widths, kButtons, kLinetypesTemplate, LinetypesDlgProc, prepare, after);
}

void RegisterLinetypesTemplate() {
    // The common controls come from the shared template; the preview place and the end buttons are
    // appended behind them, which also puts them later in the tab order.
    DialogTemplate t = ManagerTemplate(400, 230, u"Linetypes", kCurrentText, 339, u"Current Linetype :");
    constexpr DWORD push = BS_PUSHBUTTON | WS_TABSTOP;
    const DialogItem own[] = {
        {kPreviewPlace, u"STATIC", SS_OWNERDRAW | SS_SUNKEN, 4, 184, 392, 24, u""},
        {kDlgManagerOk, u"BUTTON", push, 234, 212, 50, 14, u"OK"},
        {kDlgCancel, u"BUTTON", push, 290, 212, 50, 14, u"Cancel"},
        {kDlgHelp, u"BUTTON", push, 346, 212, 50, 14, u"Help"},
    };
    t.items.insert(t.items.end(), std::begin(own), std::end(own));
    // The template is moved into the registry and must not be used after this call.
    RegisterDialogTemplate(kLinetypesTemplate, std::move(t));
}

}  // namespace dlg
