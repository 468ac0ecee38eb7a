// The load linetypes dialog: the linetype file reader, the rows of the file's
// linetypes, the file choice and the adding and reloading on OK.
#include "dialogs/tables/DrLoadLinetypesDialog.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "base/TextFormat.h"
#include "base/TextHelpers.h"
#include "base/win32/CWvCtrlGrid.h"
#include "base/win32/Win32Helpers.h"
#include "commands/framework/DrCommandContext.h"
#include "commands/framework/DrDialogEntries.h"
#include "core/os.h"
#include "database/drawing/DrDrawing.h"
#include "database/styles/DrDbLinetype.h"
#include "database/styles/DrDbLinetypeTable.h"
#include "database/tables/DrTableType.h"
#include "dialogs/frame/DrDialogFrame.h"
#include "dialogs/frame/DrTableManager.h"
#include "environment/DrEnvFolders.h"
#include "ui/controls.h"
#include "ui/dialog.h"

using namespace os;

namespace {

// Reads linetypes from a text file into a grid and, when the dialog closes with OK, adds the
// marked ones to the drawing or reloads those it already has. RunLoadLinetypesDialog drives the
// run: it makes sure there is a file, declares the columns, runs LoadDlgProc and then hands the
// marked rows to LoadRow. ReadLinetypeFile fills the grid through ReadLinetypeEntries, on opening
// and after the File button. The grid, the current file and its folder are static objects that
// outlive the dialog window. InitLinetypeFile has to run earlier if a default file is to be
// offered.
constexpr int kFileButton = 111, kFileEdit = 112, kAvailable = 113, kGridId = 105;
constexpr int kHelpTopic = 14;
constexpr int kMinWidth = 400, kMinHeight = 200;
// A filter pairs a label with a pattern, split by bars. This one serves the question asked before
// the dialog opens, kButtonFilter the File button.
constexpr char16_t kFirstFilter[] = u"Linetype pattern file  (*.lin)|*.lin|";
constexpr char16_t kButtonFilter[] = u"Linetype  (*.lin)|*.lin|";

// The column numbers are those GetText and Compare test: 0 name, 1 description, 2 definition line.
// A new order here needs the same change there.
constexpr DrManagerColumn kColumns[3] = {
    {0, u"DG_LLT_H_NAME", 100, 0}, {1, u"DG_LLT_H_DESCR", 150, 0}, {2, u"DG_LLT_H_FORMAT", 150, 0}};

// State of the running dialog, global because the window procedure and the double-click handler
// read it from there. RunLoadLinetypesDialog clears the pointers at the end but carries place and
// widths over to the next run.
struct LoadState {
    DrWindow* window = nullptr;
    DrDrawing* drawing = nullptr;
    HWND dialog = nullptr;
    DrDialogGeometry place{-1, -1, 600, 400};
    int32_t widths[3] = {};
};
LoadState g_load;

// Cuts text to at most max characters.
std::u16string Cut(std::u16string_view text, size_t max) { return std::u16string(text.substr(0, max)); }

// One piece of the file: at most kLinPieceBytes bytes up to and including a
// line feed, "\r\n" taken as "\n", converted and cut to kLinPieceUnits.
bool ReadPiece(FILE* file, std::u16string& piece) {
    // fgets keeps one byte for the terminator, so these 510 bytes take at most 509 from the file.
    // A longer line comes in several pieces and the last one has the line feed: 600 bytes arrive
    // as 509 without it and 91 with it.
    char bytes[kLinPieceBytes + 1];
    if (!std::fgets(bytes, int(sizeof bytes), file)) return false;
    size_t n = std::strlen(bytes);
    if (n >= 2 && bytes[n - 1] == '\n' && bytes[n - 2] == '\r') {
        bytes[n - 2] = '\n';
        bytes[--n] = 0;
    }
    char16_t units[kLinPieceUnits + 1];
    // The target holds 499 characters and a terminator. A line feed beyond that is cut off, and
    // ReadLinetypeEntries then takes the piece neither as header nor as definition.
    MultiByteToWideCodePage(bytes, units, std::size(units), 0);
    piece = units;
    return true;
}

// Tests by opening for input, so a file that is there but cannot be opened counts as missing.
bool FileExists(const std::u16string& path) {
    FILE* f = OpenInputFile(path);
    if (f) std::fclose(f);
    return f != nullptr;
}

// One grid row with its own copy of the entry, so the vector from ReadLinetypeEntries can go once
// the rows are made. The inherited m_marked is what decides on OK whether the row is loaded.
class CLoadLtRow : public CWvTRow {
public:
    explicit CLoadLtRow(const DrLinetypeFileEntry& entry) : m_entry(entry) {}
    bool GetText(CWvCtrlGrid*, int32_t column, char16_t* buffer, int32_t capacity) override {
        const std::u16string& text = column == 0 ? m_entry.name : column == 1 ? m_entry.description : m_entry.definition;
        const size_t n = std::min(text.size(), size_t(std::max(capacity, 0)));
        std::copy_n(text.data(), n, buffer);
        buffer[n] = 0;
        return true;
    }
    bool SetText(CWvCtrlGrid*, int32_t, const char16_t*) override { return false; }
    // By name in code order for column 0; the direction is not applied.
    int32_t Compare(CWvTRow* other, int32_t column, bool) override {
        // The other columns compare as equal; RunLoadLinetypesDialog also turns their sorting off.
        if (column != 0) return 0;
        // The cast relies on ReadLinetypeFile putting no other row type into this grid.
        return SortOrder(m_entry.name.compare(static_cast<CLoadLtRow*>(other)->m_entry.name), true);
    }
    DrLinetypeFileEntry m_entry;
};

// Asks for a linetype file; on OK the folder and the path are stored.
bool AskLinetypeFile(HWND owner, const char16_t* filter) {
    char16_t folder[kFileDialogFolderCapacity] = {};
    char16_t file[kFileDialogFileCapacity] = {};
    FormatText(folder, std::size(folder), u"%s", dlg::LinetypeFileFolder().c_str());
    int index = 1;
    if (!AskOpenFileName(owner, filter, u"lin", folder, file, &index)) return false;
    // The folder comes from the chosen file, so the next question starts where this one ended. On
    // cancel the function has already returned and both stored values stay as they were.
    dlg::LinetypeFileFolder() = GetDirPart(file, true);
    dlg::CurrentLinetypeFile() = file;
    return true;
}

// Places the controls for a client area of w by h, buttons counted from the right edge with gaps
// of 5. With w 600, h 400 and buttons of 80 by 24, y is 370 and Help, Cancel and OK start at 514,
// 429 and 344. Sizes are read from the controls themselves, so a different font needs no change
// here.
void Layout(HWND dialog, int w, int h) {
    Rect help, file, label;
    GetWindowRect(GetDlgItem(dialog, kDlgHelp), &help);
    GetWindowRect(GetDlgItem(dialog, kFileButton), &file);
    GetWindowRect(GetDlgItem(dialog, kAvailable), &label);
    const int bw = help.Width(), bh = help.Height(), y = h - bh - 6;
    MoveWindow(GetDlgItem(dialog, kDlgHelp), w - bw - 6, y, bw, bh, 1);
    MoveWindow(GetDlgItem(dialog, kDlgCancel), w - 2 * bw - 11, y, bw, bh, 1);
    MoveWindow(GetDlgItem(dialog, kDlgOk), w - 3 * bw - 16, y, bw, bh, 1);
    const int fw = file.Width(), fh = file.Height(), sh = label.Height();
    MoveWindow(GetDlgItem(dialog, kFileButton), 6, 6, fw, fh, 1);
    HWND edit = GetDlgItem(dialog, kFileEdit);
    Rect er;
    GetWindowRect(edit, &er);
    MoveWindow(edit, fw + 17, 7, std::max(0, w - fw - 23), er.Height(), 1);
    MoveWindow(GetDlgItem(dialog, kAvailable), 6, fh + 16, std::max(0, w - 12), sh, 1);
    const int t = fh + sh + 21;
    // The grid starts 5 below the label and ends 8 above the buttons. In a low window the
    // difference would turn negative, hence the floor of 0.
    dlg::LoadLinetypesGrid().Move(6, t, std::max(0, w - 12), std::max(0, y - t - 8));
}

// Ends the dialog with the code of OK. The clicked row is not passed on: what gets loaded is
// decided by the marks at that moment.
void OnDoubleClick(CWvCtrlGrid*, CWvTRow*, int32_t, uint8_t*) {
    if (g_load.dialog) EndDialog(g_load.dialog, 1);
}

INT_PTR LoadDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG: {
            g_load.dialog = dialog;
            PlaceRemembered(dialog, g_load.place, true);
            SetDialogIcons(dialog);
            Rect client;
            GetClientRect(dialog, &client);
            // A provisional size of at least 1 by 1; the Layout call that follows works out the
            // final place from the real control sizes.
            dlg::LoadLinetypesGrid().Create(6, 40, std::max(1, client.right - 12),
                                            std::max(1, client.bottom - 80), dialog, kGridId, EngineModule());
            Layout(dialog, client.right, client.bottom);
            dlg::ReadLinetypeFile(dialog);
            SetDialogTexts(dialog, u"DG_LOADLTYPES",
                           {{kFileButton, u"DG_LLT_FILE"}, {kAvailable, u"DG_LLT_AVAILABLE"}, {kDlgOk, u"DG_OK"},
                            {kDlgCancel, u"DG_CANCEL"}, {kDlgHelp, u"DG_HELP"}});
            return 1;
        }
        case WM_SIZE:
            Layout(dialog, LOWORD(lParam), HIWORD(lParam));
            RememberSize(dialog, g_load.place);
            return 1;
        case WM_MOVE: RememberPosition(dialog, g_load.place); return 1;
        case WM_SIZING: KeepMinimumSize(wParam, reinterpret_cast<Rect*>(lParam), kMinWidth, kMinHeight); return 1;
        case WM_COMMAND:
            switch (LOWORD(wParam)) {
                // The end codes are 1 for OK, 2 for Cancel and 16 for closing the window;
                // RunLoadLinetypesDialog loads on 1 and treats the other two alike.
                case kDlgOk: EndDialog(dialog, 1); return 1;
                case kDlgCancel: EndDialog(dialog, 2); return 1;
                case kDlgHelp: RaiseDialogHelpEvent(g_load.window, kHelpTopic); return 1;
                case kFileButton: dlg::ChooseLinetypeFile(dialog); return 1;
                default: return 0;
            }
        case WM_CLOSE: EndDialog(dialog, 16); return 1;
        default: return 0;
    }
}

// None means the question is still put for a linetype that exists; Yes and No answer it for the
// rows that follow.
enum class AllAnswer { None, Yes, No };

// Adds or reloads the linetype of one selected row; true when it counts.
bool LoadRow(HWND owner, DrDbLinetypeTable& table, const DrLinetypeFileEntry& entry, AllAnswer& all,
             DrDbLinetype** last, bool* reloaded) {
    // The lookup comes before the test of the standing answer, so "no to all" holds back reloads
    // while new names are still added.
    auto* existing = static_cast<DrDbLinetype*>(table.FindByName(entry.name.c_str()));
    if (!existing) {
        DrDbLinetype* added =
            table.AddLinetype(entry.name.c_str(), entry.definition.c_str(), entry.description.c_str());
        if (!added) return false;
        if (last) *last = added;
        return true;
    }
    if (all == AllAnswer::No) return false;
    bool asked = false;
    if (all == AllAnswer::None) {
        // 63 name characters, two quotes and the terminator make 66, exactly this buffer.
        char16_t quoted[kLinNameMax + 3];
        FormatText(quoted, std::size(quoted), u"%c%s%c", u'"', entry.name.c_str(), u'"');
        char16_t question[400];
        FormatText(question, std::size(question), DlgText(u"DG_LLT_LOADED"), quoted);
        const int32_t answer = AskYesNoAll(owner, DlgText(u"DG_LLT_RELOAD"), question);
        if (answer == kAnswerYesToAll) all = AllAnswer::Yes;
        else if (answer == kAnswerNoToAll) all = AllAnswer::No;
        if (answer != kAnswerYes && answer != kAnswerYesToAll) return false;
        asked = true;
    }
    // The existing record is kept and parses the new definition in place; no second record of that
    // name is made.
    existing->ParseDefinition(entry.definition.c_str());
    if (reloaded) *reloaded = true;
    // Reloads without a question leave last alone. If DOT is confirmed with "yes to all" and
    // DASHED follows, both are reloaded but last stays on DOT.
    if (asked && last) *last = existing;
    return true;
}

}  // namespace

// Pairs a header with its definition through pending, which a header sets and the next piece that
// is not a header clears. A blank or comment line between the two therefore breaks the pair. A
// null file gives an empty list, and an open one is left for the caller to close.
std::vector<DrLinetypeFileEntry> ReadLinetypeEntries(FILE* file) {
    std::vector<DrLinetypeFileEntry> entries;
    if (!file) return entries;
    bool pending = false;
    DrLinetypeFileEntry header;
    std::u16string piece;
    while (entries.size() < kLinMaxRows && ReadPiece(file, piece)) {
        const size_t lf = piece.find(u'\n');
        if (!piece.empty() && piece[0] == u'*') {
            // For "*DASHED,Dashed __" the comma is at 7 and the line feed at 17: the name is the 6
            // characters from 1, the description the 9 from 8. Later commas belong to the
            // description.
            const size_t comma = piece.find(u',');
            if (lf == std::u16string::npos || comma == std::u16string::npos || comma > lf) continue;
            header.name = Cut(std::u16string_view(piece).substr(1, comma - 1), kLinNameMax);
            header.description = Cut(std::u16string_view(piece).substr(comma + 1, lf - comma - 1), kLinDescriptionMax);
            pending = true;
            continue;
        }
        // The index of the line feed is the length of the text: "A,12.7,-6.35" gives 12 and is
        // taken, "A," gives 2 and is not. A last line without a line feed is passed over.
        if (pending && lf != std::u16string::npos && lf > 2)
            entries.push_back({header.name, header.description, Cut(std::u16string_view(piece).substr(0, lf),
                                                                    kLinDefinitionMax)});
        pending = false;
    }
    return entries;
}

namespace dlg {

// Plain statics: the engine library sets them while it loads, and a host
// that unloads the library must not keep their text.
std::u16string& CurrentLinetypeFile() {
    static std::u16string path;
    return path;
}

std::u16string& LinetypeFileFolder() {
    static std::u16string folder;
    return folder;
}

// A separator is added when the folder lacks one: "C:/Eng" becomes "C:/Eng/acadiso.lin". If that
// file cannot be opened the path is left empty, while the folder is still kept as the starting
// point for the file question.
void InitLinetypeFile(const std::u16string& engineFolder) {
    LinetypeFileFolder() = engineFolder;
    std::u16string path = engineFolder;
    if (!path.empty() && !IsPathSeparator(path.back())) path += u'/';
    path += u"acadiso.lin";
    CurrentLinetypeFile() = FileExists(path) ? path : std::u16string();
}

CWvCtrlGrid& LoadLinetypesGrid() {
    static CWvCtrlGrid grid;
    return grid;
}

void ReadLinetypeFile(HWND dialog) {
    FILE* file = OpenInputFile(CurrentLinetypeFile());
    if (!file) return;
    CWvCtrlGrid& grid = LoadLinetypesGrid();
    grid.Clear();
    // The rows are allocated here and handed to the grid; no code in this dialog deletes them
    // itself.
    for (const DrLinetypeFileEntry& entry : ReadLinetypeEntries(file)) grid.AddRow(new CLoadLtRow(entry));
    std::fclose(file);
    // Every successful load goes back to sorting by name, ascending, whatever the user had clicked
    // before.
    grid.SetSortColumn(0);
    grid.m_sortAscending = 1;
    grid.Refresh();
    SetDlgItemText(dialog, kFileEdit, CurrentLinetypeFile().c_str());
}

void ChooseLinetypeFile(HWND dialog) {
    if (AskLinetypeFile(dialog, kButtonFilter)) ReadLinetypeFile(dialog);
}

bool RunLoadLinetypesDialog(HWND owner, DrWindow* window, DrDbLinetype** last, bool* reloaded) {
    // Both results are reset before the first return, so the caller can read them after a refusal
    // or a cancel too. Either pointer may be null.
    if (last) *last = nullptr;
    if (reloaded) *reloaded = false;
    DrDrawing* drawing = DrCommandContext(window).GetDrawing();
    auto* table = drawing ? static_cast<DrDbLinetypeTable*>(drawing->GetTable(kTableLinetype)) : nullptr;
    if (!table) return false;
    // Without a usable current file the user is asked for one before the dialog appears;
    // cancelling that question ends the run with nothing loaded.
    if (!FileExists(CurrentLinetypeFile()) && !AskLinetypeFile(owner, kFirstFilter)) return false;
    CWvCtrlGrid& grid = LoadLinetypesGrid();
    DeclareGridColumns(grid, kColumns, g_load.widths);
    if (grid.m_columnCount == 3) {
        grid.GetColumn(1)->SetSortable(false);
        grid.GetColumn(2)->SetSortable(false);
    }
    grid.SetCellDoubleClick(&OnDoubleClick);
    g_load.window = window;
    g_load.drawing = drawing;
    const INT_PTR result = DialogBoxParam(nullptr, kLoadLinetypesTemplate, owner, LoadDlgProc, 0);
    bool counted = false;
    // The window is gone by now, but the static grid still holds the rows and their marks until
    // Clear below.
    if (result == 1) {
        AllAnswer all = AllAnswer::None;
        // File order: the order the rows were added in.
        for (CWvObject* o = grid.m_rows.GetHead(); o; o = o->m_next) {
            auto* row = static_cast<CLoadLtRow*>(o);
            if (row->m_marked && LoadRow(owner, *table, row->m_entry, all, last, reloaded)) counted = true;
        }
    }
    // Widths are saved after a cancel as well, and before the state is rebuilt from them.
    for (int32_t i = 0; i < grid.m_columnCount && i < 3; ++i) g_load.widths[i] = grid.GetColumn(i)->m_width;
    grid.Clear();
    g_load = {nullptr, nullptr, nullptr, g_load.place, {g_load.widths[0], g_load.widths[1], g_load.widths[2]}};
    return counted;
}

void RegisterLoadLinetypesTemplate() {
    DialogTemplate t;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | DS_SETFONT;
    t.cx = 300;
    t.cy = 180;
    t.caption = u"Load Linetypes";
    constexpr DWORD push = BS_PUSHBUTTON | WS_TABSTOP;
    // The ids must match those used by Layout and LoadDlgProc. The path edit is read-only, so the
    // file changes through the button alone; SetDialogTexts supplies the captions by key on
    // opening.
    t.items = {
        {kFileButton, u"BUTTON", push, 4, 4, 50, 14, u"File..."},
        {kFileEdit, u"EDIT", ES_AUTOHSCROLL | ES_READONLY | WS_BORDER | WS_TABSTOP, 60, 5, 236, 12, u""},
        {kAvailable, u"STATIC", SS_LEFT, 4, 24, 292, 8, u"Available Linetypes"},
        {kDlgOk, u"BUTTON", BS_DEFPUSHBUTTON | WS_TABSTOP, 134, 162, 50, 14, u"OK"},
        {kDlgCancel, u"BUTTON", push, 190, 162, 50, 14, u"Cancel"},
        {kDlgHelp, u"BUTTON", push, 246, 162, 50, 14, u"Help"},
    };
    RegisterDialogTemplate(kLoadLinetypesTemplate, std::move(t));
}

}  // namespace dlg
