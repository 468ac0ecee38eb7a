// What the managers of a drawing's tables share: a grid of one row per
// record, three tool buttons (New, Delete, Current) with tooltips, the
// current-record text, the caption "%s  (%d)", deletion marks applied on OK,
// making a record current, the popup menu's first entries and the rows last
// clicked per column (a second click on the same row edits in place).
//
// A manager derives from DrTableManager and gives its table, its rows, its
// keys and its refusals; its dialog procedure calls the steps below. Edits
// act on the records at once; Cancel takes nothing back and leaves the
// deletion marks, which the next run shows again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <span>
#include <vector>

#include "base/win32/CWvCtrlGrid.h"
#include "base/win32/CWvTRow.h"
#include "commands/framework/DrCommandContext.h"
#include "core/types.h"
#include "dialogs/frame/DrDialogFrame.h"

class DrDbSymbolTable;
class DrDbTableRecord;
class DrDrawing;
class DrWindow;
struct DrDialogPlace;
namespace os {
struct DialogTemplate;
}

// A grid row of one record.
class DrRecordRow : public CWvTRow {
public:
    explicit DrRecordRow(DrDbTableRecord* record) : m_record(record) {}
    DrDbTableRecord* m_record;
};

struct DrManagerColumn {
    int32_t id;
    const char16_t* headingKey;
    int32_t width;  // the default width in pixels
    uint32_t kind;
};

struct DrManagerButton {
    int id;
    int bitmap;
    const char16_t* tooltipKey;
};

// The manager's text keys.
struct DrManagerKeys {
    const char16_t* caption;
    const char16_t* current;      // the current-record text's label
    const char16_t* noDelete;     // one selected record refused
    const char16_t* noDelete2;    // "%d of the %d ..."
    const char16_t* noDelete3;    // what cannot be deleted
    const char16_t* noCurrent;
    const char16_t* menuCurrent;  // popup entries 2 to 4
    const char16_t* menuNew;
    const char16_t* menuDelete;
    const char16_t* menuUndelete;
};

// What the shared part of a manager's dialog procedure needs: the help
// topic, the least size and the layout, and the owner-drawn item its
// preview window fills (with the share of the item it takes).
struct DrManagerDialog {
    int helpTopic;
    int minWidth;
    int minHeight;
    void (*layout)(os::HWND dialog, int width, int height);
    int previewPlace;
    double previewFill;
};

// The sign of a sort difference, negated for a descending sort.
int SortOrder(int64_t difference, bool ascending);
// The click slot of `column`: its place among the `editable` columns (those
// that edit on a second click), -1 for any other.
int ClickSlot(std::initializer_list<int32_t> editable, int32_t column);
// Empties the grid, replaces zero widths by the columns' defaults (widths
// may be null) and declares the columns, every one sortable.
void DeclareGridColumns(CWvCtrlGrid& grid, std::span<const DrManagerColumn> columns, int32_t* widths);
// A manager's resizable template of cx x cy dialog units with its first
// items: the tool buttons 101 New, 102 Delete and 103 Current and the
// sunken current-record text (textWidth units wide, showing label). The
// manager's own items follow.
os::DialogTemplate ManagerTemplate(int cx, int cy, const char16_t* caption, int currentTextId, int textWidth,
                                   const char16_t* label);

// A preview's own drawing: reset, white on black.
std::unique_ptr<DrDrawing> MakePreviewDrawing();

// The status picture of a record's row, of four pictures in a row from
// first: used, current, marked for deletion, unused.
template <class Record>
int RecordStatusBitmap(const Record& record, int first) {
    if (record.IsCurrent()) return first + 1;
    if (record.IsDeleted()) return first + 2;
    return record.GetUsageCount() > 0 ? first : first + 3;
}

class DrTableManager {
public:
    static constexpr int kButtonSize = 22;
    static constexpr int kMaxClickColumns = 16;

    DrTableManager(const DrManagerKeys& keys, int currentTextId, int gridId, uint32_t protectedFlags = 0);
    virtual ~DrTableManager();

    // ---- what each manager gives ----
    virtual DrDbSymbolTable* Table() const = 0;
    virtual DrRecordRow* MakeRow(DrDbTableRecord* record) = 0;
    virtual DrDbTableRecord* AddRecord() = 0;
    // Whether the record gets a row.
    virtual bool Listed(const DrDbTableRecord&) const { return true; }
    // Standard, current, used and protected records are refused.
    virtual bool CanDelete(const DrDbTableRecord& record) const;
    // Records marked for deletion and protected records are refused.
    virtual bool CanMakeCurrent(const DrDbTableRecord& record) const;
    virtual void SetCurrent(DrDbTableRecord* record);
    // Removes every marked record from the table (OK).
    virtual void ApplyDeletions();
    // Whether New, Delete and Current do nothing (a read-only drawing).
    virtual bool Blocked() const;
    virtual void FormatCaption(char16_t* out, size_t capacity, int count) const;

    // The drawing's table of `tableType`; null without a drawing.
    DrDbSymbolTable* DrawingTable(int32_t tableType) const;

    // ---- the runner ----
    // Replaces zero widths by the defaults, recounts the record uses,
    // declares the columns, clears the last clicked rows and stores the
    // window and its drawing.
    void Begin(DrWindow* window, std::span<const DrManagerColumn> columns, int32_t* widths,
               std::span<const DrManagerButton> buttons);
    // After the dialog: the deletions on OK, the widths back, the grid
    // emptied, the module pointers cleared and the focus to the window.
    void End(bool ok);
    // Runs the dialog `templateId` over the window with the drawing's events
    // off: Begin, `prepare` (the manager's grid callbacks and preview), the
    // dialog, the preview window closed, `after` (the rest of the preview
    // undone), End. True on OK.
    bool Run(DrWindow* window, std::span<const DrManagerColumn> columns, int32_t* widths,
             std::span<const DrManagerButton> buttons, int templateId,
             os::INT_PTR (*proc)(os::HWND, os::UINT, os::WPARAM, os::LPARAM),
             const std::function<void()>& prepare, const std::function<void()>& after);

    // ---- the dialog ----
    // Geometry remembered in a settings record: WM_INITDIALOG places the
    // dialog (centred on the first run); OnGeometry lays it out on WM_SIZE
    // and stores its size and corner, and keeps WM_SIZING above the minimum.
    void PlaceFromSettings(os::HWND dialog, DrDialogPlace& settings);
    bool OnGeometry(os::UINT message, os::WPARAM wParam, os::LPARAM lParam, int minWidth, int minHeight,
                    void (*layout)(os::HWND dialog, int width, int height));
    // WM_INITDIALOG's first steps: the dialog placed from `settings` and
    // given its icons; its client rectangle.
    os::Rect OpenDialog(os::HWND dialog, DrDialogPlace& settings);
    // WM_INITDIALOG: the tooltip, the buttons' pictures and the grid.
    void CreateControls(os::HWND dialog, const os::Rect& gridRect);
    // WM_INITDIALOG's last steps: the layout for the client size, the rows,
    // the `texts` and the end buttons' texts, the grid focused.
    void ShowDialog(const DrManagerDialog& shape, os::HWND dialog, const os::Rect& client,
                    std::initializer_list<DrDialogText> texts = {});
    // The messages every manager's dialog answers alike: the geometry, the
    // preview item's drawing, the buttons of OnButton and the close box. 0
    // for any other message.
    os::INT_PTR AnswerDialog(const DrManagerDialog& shape, os::HWND dialog, os::UINT message, os::WPARAM wParam,
                             os::LPARAM lParam);
    // The tool buttons at x = 6, 29, 52 and the current-record text from
    // x = 85 to 6 pixels before the right edge.
    void LayoutTop(int clientWidth);
    // OK, Cancel and Help in a row at the bottom right corner, 6 pixels in
    // and 5 apart; without a help procedure Help is hidden and the others
    // move right. Returns the buttons' height.
    static int LayoutButtonRow(os::HWND dialog, int clientWidth, int clientHeight);
    // OK, Cancel and Help stacked at the bottom right corner (Help lowest);
    // Help shown only with a help procedure. Returns the column's left edge.
    static int LayoutButtonColumn(os::HWND dialog, int clientWidth, int clientHeight);
    // The dialog's end buttons: OK ends it with 1, Cancel with 2, Help raises
    // the help topic. False for any other control.
    bool OnEndButton(os::HWND dialog, int id, int helpTopic);
    // The tool buttons Delete (102) and Current (103: the current row's
    // record), then the end buttons as OnEndButton. False for any other
    // control: New (101) and the manager's own controls are its own.
    bool OnButton(os::HWND dialog, int id, int helpTopic);
    // The preview window closed, then the dialog ends with result (16: the
    // close box).
    void Finish(os::HWND dialog, os::INT_PTR result);
    // Deletes the preview window, if any.
    void ClosePreview();
    // The rows again; the row of select (or of the current record) chosen,
    // the grid sorted by the name column.
    void Fill(DrDbTableRecord* select);
    // The current-record text: "label : name : description".
    virtual void UpdateCurrentText();
    void New();
    void Delete();
    void MakeCurrent(DrDbTableRecord* record);
    // The popup's first entries for a row: 2 current, 3 new, 4 delete or
    // undelete.
    os::HMENU BuildPopup(const DrDbTableRecord* record) const;
    // Runs entries 2 to 4; false for any other entry.
    bool RunPopupEntry(os::UINT entry);
    // Shows the menu at the cursor and answers the chosen entry (0 none).
    os::UINT TrackPopup(os::HMENU menu) const;

    // True when the row was the one last clicked in the column slot (a
    // second click); remembers it.
    bool SecondClick(int slot, CWvTRow* row);
    void ForgetClicks();

    // The records of the marked rows (the current row when none is marked),
    // in grid order.
    std::vector<DrDbTableRecord*> SelectedRecords() const;
    static DrDbTableRecord* RecordOf(CWvTRow* row);
    int RowCount() const { return m_grid.m_rowCount; }
    // The window the manager runs for (none between runs).
    DrCommandContext Context() const { return DrCommandContext(m_window); }

    CWvCtrlGrid m_grid;
    DrWindow* m_window = nullptr;
    DrDrawing* m_drawing = nullptr;
    os::HWND m_dialog = nullptr;
    os::HWND m_tooltip = nullptr;
    DrWindow* m_preview = nullptr;  // a manager's preview window, when it has one

protected:
    const DrManagerKeys m_keys;
    const int m_currentTextId;
    const int m_gridId;
    int32_t m_nameColumn = 1;  // the column the grid starts sorted by
    uint32_t m_protectedFlags = 0;  // record flags that refuse deleting and making current
    std::vector<DrManagerButton> m_buttons;
    int32_t* m_widths = nullptr;
    DrDialogGeometry m_place;
    DrDialogPlace* m_settingsPlace = nullptr;
    CWvTRow* m_lastClicked[kMaxClickColumns] = {};
};
