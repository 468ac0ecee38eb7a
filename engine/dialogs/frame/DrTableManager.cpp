/*
 * Shared machinery for dialogs that list the records of one symbol table in a grid. Run prepares
 * the grid and the use counts in Begin, shows the dialog modally and cleans up in End; in between,
 * the dialog procedure hands its messages to AnswerDialog, which leads to layout, buttons and
 * closing. Delete just marks records, and ApplyDeletions takes the marked ones out when the dialog
 * ends with 1. The window, drawing and settings pointers hold from opening to End, which clears
 * them. Fill rebuilds the rows from the table, so row pointers kept elsewhere must be dropped with
 * it.
 */
#include "dialogs/frame/DrTableManager.h"

#include <algorithm>

#include "base/TextFormat.h"
#include "commands/framework/DrCommandContext.h"
#include "core/constants.h"
#include "core/os.h"
#include "database/drawing/DrDrawing.h"
#include "database/tables/DrDbSymbolTable.h"
#include "database/tables/DrDbTableRecord.h"
#include "database/undo/DrEvents.h"
#include "dialogs/frame/DrDialogBitmaps.h"
#include "dialogs/frame/DrDialogFrame.h"
#include "environment/DrEngineSettings.h"
#include "environment/DrEnvFolders.h"
#include "ui/controls.h"
#include "ui/dialog.h"
#include "ui/menu.h"

using namespace os;

// Reduces a 64-bit difference to its sign before it becomes an int. A plain cast could lose the
// order: 4294967296 would turn into 0 and look like equality.
int SortOrder(int64_t v, bool ascending) {
    const int s = v < 0 ? -1 : v > 0 ? 1 : 0;
    return ascending ? s : -s;
}

// The position of a column within the list of editable ones, for use as a SecondClick slot: with
// {1, 4, 6}, column 4 gives 1. A column not listed gives -1, which SecondClick rejects.
int ClickSlot(std::initializer_list<int32_t> editable, int32_t column) {
    const auto at = std::find(editable.begin(), editable.end(), column);
    return at == editable.end() ? -1 : int(at - editable.begin());
}

// The grid is reused from run to run, so the column count and sort column are reset before columns
// are added. When given, widths needs an entry per column; one of zero or less counts as unset and
// is overwritten with the column's default, so the caller's array then holds usable values.
void DeclareGridColumns(CWvCtrlGrid& grid, std::span<const DrManagerColumn> columns, int32_t* widths) {
    grid.Clear();
    grid.m_columnCount = 0;
    grid.m_sortColumn = -1;
    for (size_t i = 0; i < columns.size(); ++i) {
        if (widths && widths[i] <= 0) widths[i] = columns[i].width;
        grid.AddColumn(columns[i].id, DlgText(columns[i].headingKey), widths ? widths[i] : columns[i].width,
                       columns[i].kind, true);
    }
}

// A drawing of its own, owned by the caller, so preview content stays out of the user's drawing.
// It draws white on black whatever colours the user has set.
std::unique_ptr<DrDrawing> MakePreviewDrawing() {
    auto drawing = std::make_unique<DrDrawing>();
    drawing->Reset();
    drawing->Settings().modelForegroundColor = 0xFFFFFF;
    drawing->Settings().modelBackgroundColor = 0;
    return drawing;
}

// Holds just the top strip; the caller has to add the OK, Cancel and Help buttons that the layout
// methods look up. Of the three tool buttons OnButton handles 102 and 103, while for 101 it
// returns false.
DialogTemplate ManagerTemplate(int cx, int cy, const char16_t* caption, int currentTextId, int textWidth,
                               const char16_t* label) {
    DialogTemplate t;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | DS_SETFONT;
    t.cx = cx;
    t.cy = cy;
    t.caption = caption;
    // With BS_BITMAP the buttons show the image that CreateControls sends them, not the caption.
    constexpr DWORD tool = BS_PUSHBUTTON | WS_TABSTOP | BS_BITMAP;
    t.items = {
        {101, u"BUTTON", tool, 4, 4, 15, 14, u"New"},
        {102, u"BUTTON", tool, 20, 4, 15, 14, u"Delete"},
        {103, u"BUTTON", tool, 36, 4, 15, 14, u"Current"},
        {currentTextId, u"STATIC", SS_SUNKEN | SS_LEFTNOWORDWRAP, 57, 5, textWidth, 11, label},
    };
    return t;
}

DrTableManager::DrTableManager(const DrManagerKeys& keys, int currentTextId, int gridId, uint32_t protectedFlags)
    : m_keys(keys), m_currentTextId(currentTextId), m_gridId(gridId), m_protectedFlags(protectedFlags) {}

DrTableManager::~DrTableManager() = default;

// Null outside a run, as m_drawing is set in Begin and cleared in End.
DrDbSymbolTable* DrTableManager::DrawingTable(int32_t tableType) const {
    return m_drawing ? m_drawing->GetTable(tableType) : nullptr;
}

// Refuses standard records, the current one, those in use and those with a protected flag. The use
// counts are taken once in Begin, so they describe the drawing as it was when the dialog opened.
bool DrTableManager::CanDelete(const DrDbTableRecord& record) const {
    const DrDbSymbolTable* table = Table();
    return !record.IsStandard() && (!table || table->GetCurrentRecord() != &record) && record.GetUsageCount() <= 0 &&
           (record.GetFlags() & m_protectedFlags) == 0;
}

// Marked records are refused here and the current record is refused in CanDelete; the pair keeps a
// record from being current and marked for removal at once.
bool DrTableManager::CanMakeCurrent(const DrDbTableRecord& record) const {
    return !record.IsDeleted() && (record.GetFlags() & m_protectedFlags) == 0;
}

void DrTableManager::SetCurrent(DrDbTableRecord* record) {
    if (DrDbSymbolTable* table = Table()) table->SetCurrentRecord(record);
}

void DrTableManager::ApplyDeletions() {
    DrDbSymbolTable* table = Table();
    if (!table) return;
    for (DrDbTableRecord* r = table->GetFirstRecord(); r;) {
        // Fetched before the removal, after which r can no longer be used to walk on.
        DrDbTableRecord* next = DrDbSymbolTable::NextRecord(r);
        if (r->IsDeleted()) table->RemoveCurrentFirst(r);
        r = next;
    }
    // Rebuilt once after the loop, so that the index holds no removed records.
    table->BuildSortedIndex();
}

// Without a drawing nothing counts as blocked, so callers still have to cope with a null table.
bool DrTableManager::Blocked() const { return m_drawing && m_drawing->IsReadOnly(); }

void DrTableManager::FormatCaption(char16_t* out, size_t capacity, int count) const {
    FormatText(out, capacity, u"%s  (%d)", DlgText(m_keys.caption), count);
}

// ---- runner -----------------------------------------------------------------------

void DrTableManager::Begin(DrWindow* window, std::span<const DrManagerColumn> columns, int32_t* widths,
                           std::span<const DrManagerButton> buttons) {
    m_window = window;
    m_drawing = DrCommandContext(window).GetDrawing();
    // Copied, because the span merely refers to the caller's array while the buttons are needed
    // until End.
    m_buttons.assign(buttons.begin(), buttons.end());
    m_widths = widths;
    // CanDelete relies on these counts, so they have to be fresh before the dialog can mark
    // anything.
    if (m_drawing) m_drawing->CountRecordUses();
    DeclareGridColumns(m_grid, columns, widths);
    ForgetClicks();
}

// The order matters: deletions need m_drawing, the widths have to be read before the grid is
// cleared, and the focus goes back while m_window is still set. The widths are saved after Cancel
// too, so columns the user dragged keep their size for the next run.
void DrTableManager::End(bool ok) {
    if (ok) ApplyDeletions();
    if (m_widths)
        for (int32_t i = 0; i < m_grid.m_columnCount; ++i) m_widths[i] = m_grid.GetColumn(i)->m_width;
    m_grid.Clear();
    ForgetClicks();
    m_buttons.clear();
    if (m_window) DrCommandContext(*m_window).TakeFocus();
    m_window = nullptr;
    m_drawing = nullptr;
    m_dialog = nullptr;
    m_tooltip = nullptr;
    m_widths = nullptr;
    m_settingsPlace = nullptr;
}

// The window must not be null, as it is dereferenced for the dialog's owner. prepare runs with
// drawing and columns in place; after runs whatever the result, before End applies deletions and
// clears the state. The previous events setting is put back rather than simply switched on, so a
// caller that had events off keeps them off.
bool DrTableManager::Run(DrWindow* window, std::span<const DrManagerColumn> columns, int32_t* widths,
                         std::span<const DrManagerButton> buttons, int templateId, DLGPROC proc,
                         const std::function<void()>& prepare, const std::function<void()>& after) {
    const bool eventsWere = SetEventsEnabled(false);
    Begin(window, columns, widths, buttons);
    if (prepare) prepare();
    const INT_PTR result = DialogBoxParam(nullptr, templateId, DrCommandContext(*window).Hwnd(), proc, 0);
    // Finish has done this already when the dialog closed through it; the call here covers a
    // dialog that ended or failed in another way.
    ClosePreview();
    if (after) after();
    End(result == 1);
    SetEventsEnabled(eventsWere);
    return result == 1;
}

// ---- dialog -----------------------------------------------------------------------

Rect DrTableManager::OpenDialog(HWND dialog, DrDialogPlace& settings) {
    PlaceFromSettings(dialog, settings);
    SetDialogIcons(dialog);
    Rect client;
    // Measured after the placement, so it reflects the remembered size rather than the template's.
    GetClientRect(dialog, &client);
    return client;
}

// The last step of opening: the controls must exist by now. The layout comes before Fill so that
// the grid has its final size when the rows arrive, and the null argument makes Fill select the
// table's current record.
void DrTableManager::ShowDialog(const DrManagerDialog& shape, HWND dialog, const Rect& client,
                                std::initializer_list<DrDialogText> texts) {
    shape.layout(dialog, client.right, client.bottom);
    Fill(nullptr);
    SetDialogTexts(dialog, nullptr, texts);
    SetDialogTexts(dialog, nullptr, {{kDlgManagerOk, u"DG_OK"}, {kDlgCancel, u"DG_CANCEL"}, {kDlgHelp, u"DG_HELP"}});
    m_grid.Focus();
}

// The result tells the dialog manager whether a message was handled. WM_SIZING must answer 1,
// since its rectangle may have been changed; WM_SIZE and WM_MOVE answer 0 and still get default
// processing.
INT_PTR DrTableManager::AnswerDialog(const DrManagerDialog& shape, HWND dialog, UINT message, WPARAM wParam,
                                     LPARAM lParam) {
    switch (message) {
        case WM_SIZE:
        case WM_MOVE:
        case WM_SIZING:
            OnGeometry(message, wParam, lParam, shape.minWidth, shape.minHeight, shape.layout);
            return message == WM_SIZING;
        case WM_DRAWITEM: {
            const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
            // The paint request of the placeholder control is the cue to fit the preview window to
            // that control's rectangle, so the preview follows it when the layout changes.
            if (item && int(item->CtlID) == shape.previewPlace)
                FitPreviewWindow(m_preview, item->rcItem, shape.previewFill);
            return 1;
        }
        case WM_COMMAND: return OnButton(dialog, LOWORD(wParam), shape.helpTopic);
        case WM_CLOSE: Finish(dialog, 16); return 1;
        default: return 0;
    }
}

// Keeps the address of settings until End, so the object has to outlive the dialog. What
// PlaceRemembered settled on is written back at once, so the settings are right even if the dialog
// is never moved.
void DrTableManager::PlaceFromSettings(HWND dialog, DrDialogPlace& settings) {
    m_dialog = dialog;
    m_settingsPlace = &settings;
    m_place = {settings.x, settings.y, settings.width, settings.height};
    PlaceRemembered(dialog, m_place, true);
    settings = {m_place.x, m_place.y, m_place.width, m_place.height};
}

bool DrTableManager::OnGeometry(UINT message, WPARAM wParam, LPARAM lParam, int minWidth, int minHeight,
                                void (*layout)(HWND, int, int)) {
    if (message == WM_SIZING) {
        // Changes the drag rectangle in place through lParam; the system then uses the corrected
        // one.
        KeepMinimumSize(wParam, reinterpret_cast<Rect*>(lParam), minWidth, minHeight);
        return true;
    }
    if (message != WM_SIZE && message != WM_MOVE) return false;
    // Size and move messages can arrive while the dialog is still being created; until
    // PlaceFromSettings has run there is nothing to lay out or remember.
    if (!m_dialog || !m_settingsPlace) return true;
    if (message == WM_SIZE) {
        layout(m_dialog, LOWORD(lParam), HIWORD(lParam));
        RememberSize(m_dialog, m_place);
    } else {
        RememberPosition(m_dialog, m_place);
    }
    *m_settingsPlace = {m_place.x, m_place.y, m_place.width, m_place.height};
    return true;
}

void DrTableManager::CreateControls(HWND dialog, const Rect& gridRect) {
    m_dialog = dialog;
    m_tooltip = nullptr;
    if (!m_buttons.empty()) {
        m_tooltip = CreateWindowEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, TOOLTIPS_CLASS, nullptr,
                                   WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, CW_USEDEFAULT, CW_USEDEFAULT,
                                   CW_USEDEFAULT, CW_USEDEFAULT, dialog, nullptr, EngineModule(), nullptr);
        for (const DrManagerButton& b : m_buttons) {
            HWND button = GetDlgItem(dialog, b.id);
            // A button that the template lacks is skipped, and a failed tooltip window costs just
            // the tips, not the images.
            if (!button) continue;
            SendMessage(button, BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(DialogBitmap(b.bitmap)));
            if (!m_tooltip) continue;
            TOOLINFO tool;
            // Lets the tooltip watch the button's mouse messages by itself, so the dialog
            // procedure need not relay them.
            tool.uFlags = TTF_SUBCLASS;
            tool.hwnd = button;
            tool.uId = UINT_PTR(b.id);
            tool.hinst = EngineModule();
            // Room for 62 characters and the terminator. A local is enough because the tooltip
            // control copies the text during the call.
            char16_t text[63] = {};
            FormatText(text, std::size(text), u"%s", DlgText(b.tooltipKey));
            tool.lpszText = text;
            GetClientRect(button, &tool.rect);
            SendMessage(m_tooltip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
        }
        if (m_tooltip) {
            SendMessage(m_tooltip, TTM_SETDELAYTIME, TTDT_INITIAL, 500);
            SendMessage(m_tooltip, TTM_ACTIVATE, 1, 0);
        }
    }
    m_grid.Create(gridRect.left, gridRect.top, gridRect.Width(), gridRect.Height(), dialog, m_gridId,
                  EngineModule());
}

// Places buttons by their order in m_buttons, not by id, and no more than three. The text keeps a
// 6 pixel right margin: in a client area 400 wide it starts at 85, is 309 wide and ends at 394.
// The clamp stops a very narrow window from giving a negative width.
void DrTableManager::LayoutTop(int clientWidth) {
    static constexpr int kButtonX[3] = {6, 29, 52};
    for (size_t i = 0; i < m_buttons.size() && i < 3; ++i)
        MoveWindow(GetDlgItem(m_dialog, m_buttons[i].id), kButtonX[i], 6, kButtonSize, kButtonSize, 1);
    if (HWND text = GetDlgItem(m_dialog, m_currentTextId)) {
        Rect r;
        GetWindowRect(text, &r);
        MoveWindow(text, 85, 7, std::max(0, clientWidth - 91), r.Height(), 1);
    }
}

// Takes the size of all three buttons from Help. With a client width of 400 and buttons 75 wide,
// Help goes to x = 319, Cancel to 239 and OK to 159: 5 pixels between them and 6 at the right
// edge. The returned height tells the layout how much to leave free below.
int DrTableManager::LayoutButtonRow(HWND dialog, int clientWidth, int clientHeight) {
    HWND help = GetDlgItem(dialog, kDlgHelp);
    Rect r;
    GetWindowRect(help, &r);
    const int bw = r.Width(), bh = r.Height(), y = clientHeight - bh - 6;
    MoveWindow(help, clientWidth - bw - 6, y, bw, bh, 1);
    MoveWindow(GetDlgItem(dialog, kDlgCancel), clientWidth - 2 * bw - 11, y, bw, bh, 1);
    MoveWindow(GetDlgItem(dialog, kDlgManagerOk), clientWidth - 3 * bw - 16, y, bw, bh, 1);
    if (!HasHelpProcedure()) HideHelpButton(dialog, {kDlgManagerOk, kDlgCancel});
    return bh;
}

// Stacks the buttons upwards from the bottom right: with a client height of 300 and buttons 23
// high, Help is at 270, Cancel at 243 and OK at 215. A hidden Help button leaves its place empty.
// The returned left edge is the limit for controls beside the column.
int DrTableManager::LayoutButtonColumn(HWND dialog, int clientWidth, int clientHeight) {
    HWND help = GetDlgItem(dialog, kDlgHelp);
    Rect r;
    GetWindowRect(help, &r);
    const int bw = r.Width(), bh = r.Height(), x = clientWidth - bw - 6;
    const int helpTop = clientHeight - bh - 7, cancelTop = helpTop - bh - 4, okTop = cancelTop - bh - 5;
    MoveWindow(help, x, helpTop, bw, bh, 1);
    MoveWindow(GetDlgItem(dialog, kDlgCancel), x, cancelTop, bw, bh, 1);
    MoveWindow(GetDlgItem(dialog, kDlgManagerOk), x, okTop, bw, bh, 1);
    ShowWindow(help, HasHelpProcedure() ? SW_SHOW : SW_HIDE);
    return x;
}

bool DrTableManager::OnEndButton(HWND dialog, int id, int helpTopic) {
    switch (id) {
        // 1 is the sole result for which Run applies the deletions and returns true.
        case kDlgManagerOk: Finish(dialog, 1); return true;
        case kDlgCancel: Finish(dialog, 2); return true;
        case kDlgHelp: RaiseDialogHelpEvent(m_window, helpTopic); return true;
        default: return false;
    }
}

bool DrTableManager::OnButton(HWND dialog, int id, int helpTopic) {
    switch (id) {
        case 102: Delete(); return true;
        case 103: MakeCurrent(RecordOf(m_grid.m_currentRow)); return true;
        default: return OnEndButton(dialog, id, helpTopic);
    }
}

// The preview goes first, while the dialog window it belongs to still exists.
void DrTableManager::Finish(HWND dialog, INT_PTR result) {
    ClosePreview();
    EndDialog(dialog, result);
}

void DrTableManager::ClosePreview() {
    DeletePreviewWindow(m_preview);
    // Cleared because Run calls this again after the dialog, and must not pass on a window already
    // deleted.
    m_preview = nullptr;
}

void DrTableManager::Fill(DrDbTableRecord* select) {
    m_grid.Clear();
    // The remembered clicks point at rows of the old filling, and a new row could get the same
    // address and pass for a second click.
    ForgetClicks();
    DrDbSymbolTable* table = Table();
    if (!select && table) select = table->GetCurrentRecord();
    CWvTRow* chosen = nullptr;
    if (table)
        for (DrDbTableRecord* r = table->GetFirstRecord(); r; r = DrDbSymbolTable::NextRecord(r)) {
            // Records left out here are missing from the count in the caption too. If the record
            // to select is among them, no row is chosen.
            if (!Listed(*r)) continue;
            DrRecordRow* row = MakeRow(r);
            m_grid.AddRow(row);
            if (r == select) chosen = row;
        }
    if (m_grid.m_columnCount > m_nameColumn) {
        m_grid.SetCurrentColumn(m_nameColumn);
        m_grid.SetSortColumn(m_nameColumn);
    }
    m_grid.Refresh();
    // Selected by row pointer after sorting, so the row's final position does not matter.
    if (chosen) m_grid.SelectRow(chosen);
    UpdateCurrentText();
    char16_t caption[300];
    FormatCaption(caption, std::size(caption), m_grid.m_rowCount);
    SetWindowText(m_dialog, caption);
}

void DrTableManager::UpdateCurrentText() {
    DrDbSymbolTable* table = Table();
    const DrDbTableRecord* current = table ? table->GetCurrentRecord() : nullptr;
    char16_t text[1400];
    if (!current) {
        FormatText(text, std::size(text), u"%s : ", DlgText(m_keys.current));
    } else {
        const char16_t* description = current->GetDescription();
        if (description && description[0])
            FormatText(text, std::size(text), u"%s : %s : %s", DlgText(m_keys.current), current->GetDisplayName(),
                       description);
        else
            FormatText(text, std::size(text), u"%s : %s", DlgText(m_keys.current), current->GetDisplayName());
    }
    SetDlgItemText(m_dialog, m_currentTextId, text);
}

void DrTableManager::New() {
    if (Blocked()) return;
    DrDbTableRecord* record = AddRecord();
    if (!record) return;
    // The full rebuild puts the new row into sort order and makes it the selected one, which the
    // edit below relies on.
    Fill(record);
    // The new record's name takes what is typed next.
    if (m_grid.m_columnCount > m_nameColumn) m_grid.StartEditAtCurrent();
}

// Works as a toggle for each record on its own: a marked one is restored, another is marked if
// CanDelete allows. Refusals do not stop the rest; with five selected and two refused, three are
// still changed and the message reports 2 and 5. The rows stay in the grid and are just repainted.
void DrTableManager::Delete() {
    if (Blocked()) return;
    const std::vector<DrDbTableRecord*> selected = SelectedRecords();
    int refused = 0;
    for (DrDbTableRecord* r : selected) {
        if (r->IsDeleted()) r->SetDeleted(false);
        else if (!CanDelete(*r)) ++refused;
        else r->SetDeleted(true);
    }
    if (refused > 0) {
        char16_t text[1200];
        if (selected.size() == 1)
            FormatText(text, std::size(text), u"%s%s", DlgText(m_keys.noDelete), DlgText(m_keys.noDelete3));
        else {
            char16_t counts[400];
            // The translated text serves as the format string, so in each language it has to take
            // two integers: first the refused, then the selected.
            FormatText(counts, std::size(counts), DlgText(m_keys.noDelete2), refused, int(selected.size()));
            FormatText(text, std::size(text), u"%s%s", counts, DlgText(m_keys.noDelete3));
        }
        DialogMessageBox(m_dialog, text, MB_OK | MB_ICONEXCLAMATION);
    }
    m_grid.Invalidate();
    m_grid.Focus();
}

void DrTableManager::MakeCurrent(DrDbTableRecord* record) {
    if (Blocked() || !record) return;
    if (!CanMakeCurrent(*record)) {
        DialogMessageBox(m_dialog, DlgText(m_keys.noCurrent), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // Goes to the table at once, unlike a deletion, which waits for OK.
    SetCurrent(record);
    UpdateCurrentText();
    m_grid.Invalidate();
}

// The ids 2, 3 and 4 are those RunPopupEntry expects; 0 must stay unused, as it means no choice in
// TrackPopup. Entry 4 is worded after the record's mark because Delete toggles it. The menu is the
// caller's until TrackPopup destroys it.
HMENU DrTableManager::BuildPopup(const DrDbTableRecord* record) const {
    HMENU menu = CreatePopupMenu();
    AppendMenu(menu, MF_STRING, 2, DlgText(m_keys.menuCurrent));
    AppendMenu(menu, MF_STRING, 3, DlgText(m_keys.menuNew));
    const bool marked = record && record->IsDeleted();
    AppendMenu(menu, MF_STRING, 4, DlgText(marked ? m_keys.menuUndelete : m_keys.menuDelete));
    return menu;
}

bool DrTableManager::RunPopupEntry(UINT entry) {
    switch (entry) {
        case 2: MakeCurrent(RecordOf(m_grid.m_currentRow)); return true;
        case 3: New(); return true;
        case 4: Delete(); return true;
        default: return false;
    }
}

// Uses up the menu: the handle is invalid afterwards. Returns the chosen id instead of posting a
// command, or 0 when the menu is dismissed.
UINT DrTableManager::TrackPopup(HMENU menu) const {
    Point at;
    GetCursorPos(&at);
    const UINT chosen = UINT(TrackPopupMenu(menu, TPM_RIGHTBUTTON | TPM_RETURNCMD, at.x, at.y, 0, m_dialog, nullptr));
    DestroyMenu(menu);
    return chosen;
}

// True when the slot's previous click was on the same row. Clicks on A, A, B, A give false, true,
// false, false. The slot is not cleared on success, so a third click on A in a row is true again,
// and a null row empties the slot.
bool DrTableManager::SecondClick(int slot, CWvTRow* row) {
    if (slot < 0 || slot >= kMaxClickColumns) return false;
    const bool second = row && m_lastClicked[slot] == row;
    m_lastClicked[slot] = row;
    return second;
}

void DrTableManager::ForgetClicks() { std::fill(std::begin(m_lastClicked), std::end(m_lastClicked), nullptr); }

// The marked rows in grid order, or the current row when none is marked; empty when there is
// neither.
std::vector<DrDbTableRecord*> DrTableManager::SelectedRecords() const {
    std::vector<DrDbTableRecord*> records;
    for (int32_t i = 0; i < m_grid.m_rowCount; ++i)
        if (CWvTRow* row = m_grid.GetRowOfItem(i); row && row->m_marked) records.push_back(RecordOf(row));
    if (records.empty())
        if (DrDbTableRecord* current = RecordOf(m_grid.m_currentRow)) records.push_back(current);
    return records;
}

// The unchecked cast holds because Fill adds no rows but those from MakeRow, so a row of another
// type must not be put into this grid.
DrDbTableRecord* DrTableManager::RecordOf(CWvTRow* row) {
    return row ? static_cast<DrRecordRow*>(row)->m_record : nullptr;
}
