// The point styles manager: style rows, clicks that toggle flags or open the
// pickers, edits that act at once, the preview point with its label, the
// engine's reference height for relative sizes while it runs, and the
// template.
#include "dialogs/tables/DrPointStylesDialog.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>

#include "base/TextFormat.h"
#include "base/TextHelpers.h"
#include "commands/framework/DrCommandContext.h"
#include "core/os.h"
#include "database/drawing/DrDrawing.h"
#include "database/entity/DrDbBlock.h"
#include "database/styles/DrDbPntStyle.h"
#include "database/styles/DrDbPntStyleTable.h"
#include "database/tables/DrTableType.h"
#include "dialogs/frame/DrDialogBitmaps.h"
#include "dialogs/frame/DrDialogFrame.h"
#include "dialogs/tables/DrStylePickers.h"
#include "dialogs/frame/DrTableManager.h"
#include "entities/basic/DrPropText.h"
#include "entities/shapes/DrDbPoint.h"
#include "environment/DrEngineSettings.h"
#include "gdi/dc.h"
#include "ui/controls.h"
#include "ui/dialog.h"
#include "view/CCoordSpace.h"
#include "view/DrViewOptions.h"

using namespace os;

namespace {

// Edits a drawing's point styles in a grid while a labelled sample point on a private drawing
// shows the style being worked on. RunPointStylesDialog gives DrTableManager::Run two lambdas:
// prepare sets the grid callbacks and builds the preview, after tears it down. The callbacks and
// the dialog procedure are plain functions, so they reach their shared state through the one
// Manager() object. Changes go straight into the style record, and those that affect the sample
// then pass through RefreshPointStylePreview. That function does nothing without a preview point,
// so prepare has to run before the dialog opens.
constexpr int kCurrentText = 104, kGridId = 105, kPreviewGroup = 106, kPreviewPlace = 107, kPreviewEdit = 108,
              kUpdate = 109, kPointType = 110;
constexpr int kHelpTopic = 16;
constexpr int kMinWidth = 400, kMinHeight = 300;
// Longest label taken from the preview edit, without the terminator; the buffer that reads it is
// one unit larger.
constexpr size_t kPreviewTextMax = 120;
constexpr uint32_t kProtected = 0x800;
// Written into the settings when the stored label is empty, so a label that was cleared comes back
// at the next opening.
constexpr char16_t kDefaultText[] = u"pt07";

// These values are the column ids that the grid hands to the callbacks, and kColumnCount sizes
// kColumns.
enum Column : int32_t { kStatus = 0, kName, kBlock, kScale, kTextStyle, kHeight, kSnap, kFixed, kRefs, kDescription, kColumnCount };

// An enumerator added above without a row here still compiles and leaves a default entry at the
// end of the array.
constexpr DrManagerColumn kColumns[kColumnCount] = {
    {kStatus, u"DG_PS_H_STATUS", 45, 3},      {kName, u"DG_PS_H_NAME", 120, 0},    {kBlock, u"DG_PS_H_BLOCK", 120, 256},
    {kScale, u"DG_PS_H_SCALE", 50, 256},      {kTextStyle, u"DG_PS_H_TSTYLE", 120, 256},
    {kHeight, u"DG_PS_H_HEIGHT", 50, 256},    {kSnap, u"DG_PS_H_SNAP", 50, 259},   {kFixed, u"DG_PS_H_FIXED", 50, 259},
    {kRefs, u"DG_PS_H_REFS", 50, 0},          {kDescription, u"DG_PS_H_DESCR", 250, 0},
};
// The dialog procedure below answers 101 itself; 102 and 103 fall through to AnswerDialog.
constexpr DrManagerButton kButtons[3] = {
    {101, 181, u"DG_PS_TT_NEW"}, {102, 182, u"DG_PS_TT_DELETE"}, {103, 183, u"DG_PS_TT_CURRENT"}};
constexpr DrManagerKeys kKeys = {
    u"DG_PNTSTYLES", u"DG_PS_CURRENT", u"DG_PS_NODEL", u"DG_PS_NODEL2", u"DG_PS_NODEL3", u"DG_PS_NOCUR",
    nullptr,         nullptr,          nullptr,       nullptr,
};

// Click slots of the name, scale, height and description columns.
int EditSlot(int32_t column) { return ClickSlot({kName, kScale, kHeight, kDescription}, column); }

class PointStylesManager : public DrTableManager {
public:
    PointStylesManager() : DrTableManager(kKeys, kCurrentText, kGridId, kProtected) {}

    // May be null, so AddRecord and the rename in SetText test it before use.
    DrDbPntStyleTable* Styles() const {
        return static_cast<DrDbPntStyleTable*>(DrawingTable(kTablePntStyle));
    }
    DrDbSymbolTable* Table() const override { return Styles(); }
    DrRecordRow* MakeRow(DrDbTableRecord* record) override;
    // Returns null when there is no point style table, which NewStyle takes as nothing to add.
    DrDbTableRecord* AddRecord() override {
        DrDbPntStyleTable* styles = Styles();
        return styles ? styles->AddSimple(nullptr, 3, -3.0) : nullptr;
    }
    // This manager does not consult the read-only flag.
    bool Blocked() const override { return false; }
    void FormatCaption(char16_t* out, size_t capacity, int) const override {
        FormatText(out, capacity, u"%s", DlgText(m_keys.caption));
    }

    // Holds the model space that m_point was added to, so the pointer must not outlive this
    // drawing.
    std::unique_ptr<DrDrawing> m_previewDrawing;
    DrDbPoint* m_point = nullptr;
};

// The object is built on first use and kept until the program ends, so the preview members have to
// be cleared after a run rather than left to a destructor.
PointStylesManager& Manager() {
    static PointStylesManager manager;
    return manager;
}

// The unchecked cast holds because MakeRow wraps nothing but point styles.
DrDbPntStyle* StyleOf(CWvTRow* row) { return static_cast<DrDbPntStyle*>(DrTableManager::RecordOf(row)); }

// Gives -1, 0 or 1 instead of a difference, so 0.2 against 0.7 is not rounded to an equal 0.
int Compare(double a, double b) { return a < b ? -1 : a > b ? 1 : 0; }

// With a record above without one, then by name.
int CompareRefs(const DrDbTableRecord* a, const DrDbTableRecord* b) {
    // A set reference against a missing one gives 1 - 0 = 1, the reverse gives -1, and two missing
    // ones give 0 and count as equal.
    if (!a || !b) return (a != nullptr) - (b != nullptr);
    return std::u16string_view(a->GetName()).compare(b->GetName());
}

// One grid row over a style record. GetText delivers the cells that are plain text, DrawCell
// paints the status and the two flags, and SetText applies a finished cell edit to the record at
// once.
class CPsRow : public DrRecordRow {
public:
    explicit CPsRow(DrDbPntStyle* style) : DrRecordRow(style) {}
    DrDbPntStyle* Style() const { return static_cast<DrDbPntStyle*>(m_record); }

    bool GetText(CWvCtrlGrid*, int32_t column, char16_t* buffer, int32_t capacity) override {
        // The capacity is taken as leaving out the terminator: 20 becomes a limit of 21 units, and
        // a negative value becomes 1, room for the terminator alone.
        const size_t cap = size_t(std::max(capacity, 0)) + 1;
        const DrDbPntStyle* s = Style();
        // Emptied first because the status, snap and fixed columns reach the default case and must
        // come back as empty text under what DrawCell paints.
        buffer[0] = 0;
        // A style may have no block or text style; the cell then shows the "not used" text instead
        // of a name.
        const auto refName = [&](const DrDbTableRecord* r) {
            FormatText(buffer, cap, u"%s", r ? r->GetName() : DlgText(u"DG_PS_NOTUSED"));
        };
        switch (column) {
            case kName: FormatText(buffer, cap, u"%s", s->GetName()); break;
            case kBlock: refName(s->GetBlock()); break;
            case kScale: FormatNumber(s->GetBlockScale(), buffer, cap, 3, true); break;
            case kTextStyle: refName(s->GetTextStyle()); break;
            case kHeight: FormatNumber(s->GetTextHeight(), buffer, cap, 3, true); break;
            case kRefs: FormatText(buffer, cap, u"%d", s->GetUsageCount()); break;
            case kDescription: FormatText(buffer, cap, u"%s", s->GetDescription()); break;
            default: break;
        }
        return true;
    }

    bool SetText(CWvCtrlGrid*, int32_t column, const char16_t* text) override {
        PointStylesManager& m = Manager();
        DrDbPntStyle* s = Style();
        switch (column) {
            // The table does the renaming, and its answer goes back to the grid. The preview is
            // left alone because the sample shows the typed label, not the style's name.
            case kName: return m.Styles() && m.Styles()->Rename(s, text);
            case kScale: s->SetBlockScale(PropParseNumber(text)); break;
            case kHeight: s->SetTextHeight(PropParseNumber(text)); break;
            case kDescription: s->SetDescription(text); return true;
            default: return false;
        }
        // Only scale and height get here; both can change the sample's look, while the description
        // returned earlier.
        dlg::RefreshPointStylePreview(m.m_dialog, s);
        return true;
    }

    int32_t Compare(CWvTRow* otherRow, int32_t column, bool ascending) override {
        const DrDbPntStyle& a = *Style();
        // The cast relies on the rows of this grid all coming from MakeRow.
        const DrDbPntStyle& b = *static_cast<CPsRow*>(otherRow)->Style();
        switch (column) {
            case kStatus:
                // The current style outranks the rest whatever its use count: current with 0 uses
                // still compares as 1 against another with 50. Counts decide only between two
                // styles that are not current.
                if (a.IsCurrent() != b.IsCurrent()) return SortOrder(a.IsCurrent() ? 1 : -1, ascending);
                // Widened to 64 bits before subtracting so that the difference of two counts
                // cannot overflow.
                return SortOrder(int64_t(a.GetUsageCount()) - b.GetUsageCount(), ascending);
            case kName: return SortOrder(std::u16string_view(a.GetName()).compare(b.GetName()), ascending);
            case kBlock: return SortOrder(CompareRefs(a.GetBlock(), b.GetBlock()), ascending);
            // The leading :: is needed because this member function hides the free Compare for
            // doubles.
            case kScale: return SortOrder(::Compare(a.GetBlockScale(), b.GetBlockScale()), ascending);
            case kTextStyle: return SortOrder(CompareRefs(a.GetTextStyle(), b.GetTextStyle()), ascending);
            case kHeight: return SortOrder(::Compare(a.GetTextHeight(), b.GetTextHeight()), ascending);
            case kSnap: return SortOrder(int(a.IsSnap()) - int(b.IsSnap()), ascending);
            case kFixed: return SortOrder(int(a.IsFixed()) - int(b.IsFixed()), ascending);
            case kRefs: return SortOrder(int64_t(a.GetUsageCount()) - b.GetUsageCount(), ascending);
            case kDescription:
                return SortOrder(std::u16string_view(a.GetDescription()).compare(b.GetDescription()), ascending);
            default: return 0;
        }
    }
};

// Defined down here because it needs the complete CPsRow type.
DrRecordRow* PointStylesManager::MakeRow(DrDbTableRecord* record) { return new CPsRow(static_cast<DrDbPntStyle*>(record)); }

// ---- grid callbacks ---------------------------------------------------------------

void DrawCell(HDC dc, const Rect* cell, CWvCtrlGrid*, CWvTRow* row, int32_t column) {
    // Paints the status picture and the yes/no texts; the other columns are left untouched, their
    // text coming from GetText.
    const DrDbPntStyle* s = StyleOf(row);
    if (!s || !cell) return;
    if (column == kStatus) {
        DrawDialogBitmap(dc, dlg::PointStyleStatusBitmap(*s), cell->left + 2, cell->top + 1);
    } else if (column == kSnap || column == kFixed) {
        const bool on = column == kSnap ? s->IsSnap() : s->IsFixed();
        const char16_t* text = DlgText(on ? u"PROP_YES" : u"PROP_NO");
        dc->SetTextAlign(TA_LEFT | TA_TOP);
        dc->TextOut(cell->left + 2, cell->top + 1, text, int(std::char_traits<char16_t>::length(text)));
    }
}

void ChooseBlock(DrDbPntStyle* s) {
    PointStylesManager& m = Manager();
    DrDbTableRecord* block = s->GetBlock();
    // The picker writes to block only on OK. A null block after OK is a real choice, the empty
    // entry, and removes the symbol from the style.
    if (!dlg::RunSelectBlockDialog(m.m_dialog, m.m_window, &block)) return;
    s->SetBlock(block);
    // Also updates the Point Type button, which is disabled while the style has a block.
    dlg::RefreshPointStylePreview(m.m_dialog, s);
}

void ChooseTextStyle(DrDbPntStyle* s) {
    PointStylesManager& m = Manager();
    DrDbTableRecord* style = s->GetTextStyle();
    // The current label goes along so that the picker shows its samples with the same words; it
    // cuts them to its own shorter limit.
    if (!dlg::RunSelectTextStyleDialog(m.m_dialog, m.m_window, &style, EngineSettings().pointStylesText.c_str())) return;
    s->SetTextStyle(style);
    dlg::RefreshPointStylePreview(m.m_dialog, s);
}

void OnClick(CWvCtrlGrid* grid, CWvTRow* row, int32_t column, uint8_t* startEdit) {
    PointStylesManager& m = Manager();
    DrDbPntStyle* s = StyleOf(row);
    if (!s) return;
    // Done before the column is looked at, so the sample already carries the clicked style when a
    // picker opens or an edit starts. ChoosePointType relies on this too, as it edits the sample's
    // style.
    dlg::RefreshPointStylePreview(m.m_dialog, s);
    if (const int slot = EditSlot(column); slot >= 0) {
        // A first click on an editable cell only selects; the edit starts when SecondClick accepts
        // the click for the same slot and row.
        if (m.SecondClick(slot, row)) *startEdit = 1;
        return;
    }
    switch (column) {
        case kBlock: ChooseBlock(s); break;
        case kTextStyle: ChooseTextStyle(s); break;
        case kSnap: s->SetSnap(!s->IsSnap()); break;
        case kFixed: s->SetFixed(!s->IsFixed()); break;
        default: m.ForgetClicks(); return;
    }
    // The pickers and toggles change the record behind the grid's back, so the cells have to be
    // painted again.
    grid->Invalidate();
}

void OnDoubleClick(CWvCtrlGrid*, CWvTRow* row, int32_t column, uint8_t*) {
    // Columns where a single click already opens a picker or flips a flag are left out, since a
    // double click there would do both.
    if (column == kStatus || column == kName || column == kDescription) Manager().MakeCurrent(StyleOf(row));
}

void OnSelection(CWvCtrlGrid*, CWvTRow* row) {
    // When the selection is cleared, row is null and the sample keeps the last style.
    if (row) dlg::RefreshPointStylePreview(Manager().m_dialog, StyleOf(row));
}

// ---- dialog -----------------------------------------------------------------------

int Width(HWND dialog, int id) {
    // Screen coordinates are fine here because only the difference is used; it is the outer size,
    // which MoveWindow expects.
    Rect r;
    GetWindowRect(GetDlgItem(dialog, id), &r);
    return r.Width();
}
int Height(HWND dialog, int id) {
    Rect r;
    GetWindowRect(GetDlgItem(dialog, id), &r);
    return r.Height();
}

// Places the controls from the bottom and right edges, leaving the rest to the grid. With x = 300
// and a Point Type button 80 wide, a is 220: the button starts at 215 and the group box runs from
// 6 to 209, a gap of 6. Sizes that could turn negative in a small window are held at 0.
void Layout(HWND dialog, int w, int h) {
    PointStylesManager& m = Manager();
    const int x = DrTableManager::LayoutButtonColumn(dialog, w, h);
    const int y0 = h - 3 * Height(dialog, kDlgHelp) - 16;
    const int a = x - Width(dialog, kPointType);
    MoveWindow(GetDlgItem(dialog, kPointType), a - 5, y0, Width(dialog, kPointType), Height(dialog, kPointType), 1);
    const int gh = Height(dialog, kPreviewGroup);
    MoveWindow(GetDlgItem(dialog, kPreviewGroup), 6, h - gh - 6, std::max(0, a - 17), gh, 1);
    const int ew = Width(dialog, kPreviewEdit), eh = Height(dialog, kPreviewEdit);
    MoveWindow(GetDlgItem(dialog, kPreviewEdit), 16, h - gh + 14, ew, eh, 1);
    const int uw = Width(dialog, kUpdate), uh = Height(dialog, kUpdate);
    MoveWindow(GetDlgItem(dialog, kUpdate), 16, h - gh + eh + 22, uw, uh, 1);
    // The right edge works out to a - 21, ten pixels inside the group box, which ends at a - 11;
    // the bottom edge also stays ten pixels inside.
    MoveWindow(GetDlgItem(dialog, kPreviewPlace), uw + 26, h - gh + 14, std::max(0, a - 17 - uw - 30),
               std::max(0, gh - 30), 1);
    m.LayoutTop(w);
    // The grid ends at h - gh - 14, eight pixels above the group box.
    m.m_grid.Move(6, 34, std::max(0, w - 12), std::max(0, h - gh - 48));
}

void ChoosePointType(HWND dialog) {
    PointStylesManager& m = Manager();
    // Works on the style the sample shows, not on the grid's selection; clicks and selection
    // changes keep the two together.
    DrDbPntStyle* s = m.m_point ? m.m_point->GetStyle() : nullptr;
    if (!s) return;
    int32_t type = s->GetKind();
    double size = s->GetSize();
    if (!dlg::RunPointTypeDialog(dialog, m.m_window, &type, &size)) return;
    s->SetKind(type);
    s->SetSize(size);
    dlg::RefreshPointStylePreview(dialog, s);
    m.m_grid.Invalidate();
}

// The record enters the drawing's table right away. The row must be in the grid before it can be
// selected.
void NewStyle() {
    PointStylesManager& m = Manager();
    DrDbTableRecord* added = m.AddRecord();
    if (!added) return;
    CWvTRow* row = m.MakeRow(added);
    m.m_grid.AddRow(row);
    m.m_grid.Refresh();
    m.m_grid.SelectRow(row);
    m.m_grid.Focus();
}

constexpr DrManagerDialog kDialog = {kHelpTopic, kMinWidth, kMinHeight, &Layout, kPreviewPlace, 0.85};

INT_PTR PointStylesDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    PointStylesManager& m = Manager();
    switch (message) {
        case WM_INITDIALOG: {
            const Rect client = m.OpenDialog(dialog, EngineSettings().pointStyles);
            // The right and bottom edges are kept at least one pixel past the grid's corner at 6,
            // 34. A client height of 100 gives 0, which is raised to 35.
            m.CreateControls(dialog, {6, 34, std::max(7, client.right - 6), std::max(35, client.bottom - 100)});
            const DrDbPntStyle* style = m.m_point ? m.m_point->GetStyle() : nullptr;
            EnableWindow(GetDlgItem(dialog, kPointType), !(style && style->GetBlock()));
            SetDlgItemText(dialog, kPreviewEdit, EngineSettings().pointStylesText.c_str());
            // Uses the drawing that prepare made before the dialog was opened.
            if (m.m_previewDrawing)
                m.m_preview = CreatePreviewWindow(GetDlgItem(dialog, kPreviewPlace), m.m_previewDrawing->GetModelSpace());
            m.ShowDialog(kDialog, dialog, client);
            // Returning 0 to WM_INITDIALOG keeps the system from setting the default focus.
            return 0;
        }
        case WM_COMMAND:
            switch (LOWORD(wParam)) {
                case 101: NewStyle(); return 1;
                // Passes the sample's own style, so the effect is to take over the newly typed
                // label.
                case kUpdate: dlg::RefreshPointStylePreview(dialog, m.m_point ? m.m_point->GetStyle() : nullptr); return 1;
                case kPointType: ChoosePointType(dialog); return 1;
                default: break;
            }
            break;
        default: break;
    }
    return m.AnswerDialog(kDialog, dialog, message, wParam, lParam);
}

}  // namespace

namespace dlg {

CWvCtrlGrid& PointStylesGrid() { return Manager().m_grid; }

DrDbPoint* PointStylePreviewPoint() { return Manager().m_point; }

int PointStyleStatusBitmap(const DrDbTableRecord& record) {
    return RecordStatusBitmap(static_cast<const DrDbPntStyle&>(record), 184);
}

// Brings the sample in line with a style and the typed label. A null dialog skips the label and
// the controls but still updates the point.
void RefreshPointStylePreview(HWND dialog, DrDbPntStyle* style) {
    PointStylesManager& m = Manager();
    DrDbPoint* point = m.m_point;
    if (!point) return;
    if (dialog) {
        char16_t text[kPreviewTextMax + 1] = {};
        GetDlgItemText(dialog, kPreviewEdit, text, int(std::size(text)));
        // Kept in the settings so that the label is there again at the next opening and for the
        // text style picker.
        EngineSettings().pointStylesText = text;
        point->SetText(text);
    }
    if (style) {
        if (point->GetStyle() != style) point->SetStyle(style);
        const double h = style->GetTextHeight();
        // The offset grows with the label: a height of 2 puts the point at 3, -1.
        point->SetPosition({1.5 * h, -0.5 * h});
    } else {
        point->SetPosition({0.0, 0.0});
    }
    // Comes before the extents are taken, so that they are measured on the new geometry.
    point->Regen();
    if (m.m_previewDrawing) SetPreviewExtents(m.m_preview, m.m_previewDrawing->GetModelSpace());
    if (dialog) {
        EnableWindow(GetDlgItem(dialog, kPointType), !(point->GetStyle() && point->GetStyle()->GetBlock()));
        InvalidateRect(GetDlgItem(dialog, kPreviewPlace), nullptr, true);
    }
}

bool RunPointStylesDialog(DrWindow* window) {
    const DrCommandContext c(window);
    if (!window || !c.GetDrawing()) return false;
    PointStylesManager& m = Manager();
    // Relative point sizes follow the CAD window's height while the preview runs.
    int32_t& referenceHeight = ViewOptions().pointReferenceHeight;
    // The reference height is a view option shared beyond this dialog, so the old value is kept
    // here and put back in after.
    const int32_t referenceWas = referenceHeight;
    const auto prepare = [&] {
        m.m_grid.SetCellPainter(&DrawCell);
        m.m_grid.SetCellClick(&OnClick);
        m.m_grid.SetCellDoubleClick(&OnDoubleClick);
        m.m_grid.SetSelectionChanged(&OnSelection);
        std::u16string& text = EngineSettings().pointStylesText;
        if (text.empty()) text = kDefaultText;
        referenceHeight = int32_t(c.Space().PixelHeight());
        m.m_previewDrawing = MakePreviewDrawing();
        DrDbBlock* model = m.m_previewDrawing->GetModelSpace();
        // The result may be null, which is why the users of m_point test it first.
        m.m_point = static_cast<DrDbPoint*>(model->AddEntity(DrDbPoint::Create(model)));
        if (m.m_point) m.m_point->SetText(text.c_str());
    };
    const auto after = [&] {
        // Cleared before the drawing goes, because the point belongs to its model space.
        m.m_point = nullptr;
        m.m_previewDrawing.reset();
        referenceHeight = referenceWas;
    };
    return m.Run(window, kColumns, EngineSettings().pointStylesColumns, kButtons, kPointStylesTemplate,
                 PointStylesDlgProc, prepare, after);
}

void RegisterPointStylesTemplate() {
    DialogTemplate t = ManagerTemplate(416, 200, u"Point Styles Manager", kCurrentText, 355, u"Current Style :");
    constexpr DWORD push = BS_PUSHBUTTON | WS_TABSTOP;
    // Preview is the default button, so Enter in the label edit refreshes the sample; OK is a
    // plain push button.
    const DialogItem own[] = {
        {kPreviewGroup, u"BUTTON", BS_GROUPBOX, 4, 122, 290, 74, u"Preview"},
        {kPreviewEdit, u"EDIT", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 10, 134, 64, 12, u""},
        {kUpdate, u"BUTTON", BS_DEFPUSHBUTTON | WS_TABSTOP, 10, 152, 64, 14, u"Preview"},
        {kPreviewPlace, u"STATIC", SS_OWNERDRAW | SS_SUNKEN, 80, 134, 208, 56, u""},
        {kPointType, u"BUTTON", push, 300, 146, 54, 14, u"Point Type"},
        {kDlgManagerOk, u"BUTTON", push, 360, 146, 50, 14, u"OK"},
        {kDlgCancel, u"BUTTON", push, 360, 164, 50, 14, u"Cancel"},
        {kDlgHelp, u"BUTTON", push, 360, 182, 50, 14, u"Help"},
    };
    t.items.insert(t.items.end(), std::begin(own), std::end(own));
    RegisterDialogTemplate(kPointStylesTemplate, std::move(t));
}

}  // namespace dlg
