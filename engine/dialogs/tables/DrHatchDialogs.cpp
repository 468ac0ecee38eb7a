// The hatch pattern dialogs: the pattern list reader, the preview block with
// its hatch, applying an entry, the density text and the two templates.
#include "dialogs/tables/DrHatchDialogs.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <vector>

#include "base/TextFormat.h"
#include "base/TextHelpers.h"
#include "base/win32/Win32Helpers.h"
#include "commands/framework/DrCommandContext.h"
#include "commands/framework/DrHatchParams.h"
#include "core/os.h"
#include "database/drawing/DrDrawing.h"
#include "database/entity/DrDbBlock.h"
#include "database/tables/RecordCompare.h"
#include "database/undo/DrEvents.h"
#include "dialogs/frame/DrDialogFrame.h"
#include "dialogs/frame/DrPreviewBlock.h"
#include "entities/hatch/DrDbHatch.h"
#include "entities/hatch/DrHatchPattern.h"
#include "geometry/GeAngle.h"
#include "ui/controls.h"
#include "ui/dialog.h"

using namespace os;

namespace {

// Both dialogs share these ids, so BuildPreview and ChoosePatternFile serve either one. The list
// 120 is in the select-pattern dialog; the combo box 105, angle, scale and density are in the
// hatch dialog.
constexpr int kFileEdit = 101, kFileLabel = 102, kFileButton = 103, kPatternLabel = 104, kPatternCombo = 105,
              kPreviewLabel = 106, kPreviewPlace = 107, kAngleLabel = 108, kAngleEdit = 109, kScaleLabel = 110,
              kScaleEdit = 111, kDensity = 112, kPatternList = 120;
constexpr int kHelpTopic = 54;
// The longest entry taken from a list item, in characters without the terminating zero.
constexpr size_t kEntryMax = 63;
// How many pattern repeats fit across the preview's width; ApplyEntry derives the hatch scale from
// it.
constexpr double kPreviewRepeats = 5.123;
constexpr char16_t kPatternFilter[] = u"Hatch pattern file  (*.pat)|*.pat|";

// What both dialogs share while one of them runs.
struct HatchState {
    // PrepareBlock sets the window, drawing, block and hatch, BuildPreview adds the preview window
    // and its extents, and CloseAll clears the pointers. The chosen entry and the two places
    // survive CloseAll.
    DrWindow* window = nullptr;
    DrDrawing* drawing = nullptr;
    DrPreviewBlock block;
    // Points to an entity inside the preview block, so it must be cleared when the block is
    // removed. Null when the block or the hatch could not be made.
    DrDbHatch* hatch = nullptr;
    DrWindow* preview = nullptr;
    // The hatch boundary's box, one unit for a pixel of the preview frame. BuildPreview sets it
    // and ApplyEntry needs it for the scale.
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    // Set while code fills the controls; both dialog procedures then ignore WM_COMMAND.
    bool filling = false;
    // The select-pattern dialog's chosen entry.
    std::u16string chosen;
    DrDialogGeometry selectPlace;
    // The hatch dialog's record.
    DrHatchParams* params = nullptr;
    DrDialogGeometry hatchPlace;
};
// The state is made at the first call and not at program start, so it doesn't depend on the order
// in which other files' statics are built.
HatchState& State() {
    static HatchState state;
    return state;
}

// Opens the current pattern file; the caller closes it. Null when it can't be opened.
FILE* OpenPatternFile() { return OpenInputFile(GetCurrentHatchPatternFile()); }

// Tests by opening, so a file that is there but can't be read counts as missing.
bool PatternFileExists() {
    FILE* f = OpenPatternFile();
    if (f) std::fclose(f);
    return f != nullptr;
}

// The item's text of a list box or a combo box.
std::u16string ItemText(HWND control, bool combo, int index) {
    const LRESULT n = SendMessage(control, combo ? CB_GETLBTEXTLEN : LB_GETTEXTLEN, WPARAM(index), 0);
    // LB_ERR and CB_ERR are negative, so a bad index such as -1 gives an empty text and no buffer
    // is allocated. The extra character below is for the terminating zero.
    if (n < 0) return {};
    std::vector<char16_t> text(size_t(n) + 1);
    SendMessage(control, combo ? CB_GETLBTEXT : LB_GETTEXT, WPARAM(index), reinterpret_cast<LPARAM>(text.data()));
    return text.data();
}

// The list again: the solid entry, then the file's entries; the count.
int FillPatterns(HWND control, bool combo) {
    // The solid entry is item 0 and the file's first entry item 1; EnableValues and the resets to
    // item 0 rely on this. If the file can't be opened, the solid entry stands alone and the count
    // is 1.
    SendMessage(control, combo ? CB_RESETCONTENT : LB_RESETCONTENT, 0, 0);
    const UINT add = combo ? CB_ADDSTRING : LB_ADDSTRING;
    SendMessage(control, add, 0, reinterpret_cast<LPARAM>(dlg::kSolidEntry));
    if (FILE* f = OpenPatternFile()) {
        for (const std::u16string& entry : ReadHatchPatternEntries(f))
            SendMessage(control, add, 0, reinterpret_cast<LPARAM>(entry.c_str()));
        std::fclose(f);
    }
    return int(SendMessage(control, combo ? CB_GETCOUNT : LB_GETCOUNT, 0, 0));
}

// Puts an entry on the preview hatch: read the pattern, set the scale for the preview, make the
// lines and fit the view. BuildPreview must have run first, as the scale comes from the extents it
// sets. Without a hatch it does nothing.
void ApplyEntry(const std::u16string& entry) {
    HatchState& s = State();
    if (!s.hatch) return;
    std::vector<char16_t> text(kHatchPatternTextCapacity);
    const std::u16string& file = GetCurrentHatchPatternFile();
    // The tests run from left to right, so the file is read only with both names present and the
    // text parsed only after a successful read. A failure at any of these steps ends in a solid
    // hatch. The solid entry has no test of its own and goes the same way when the file yields no
    // pattern for it.
    if (entry.empty() || file.empty() || !ReadHatchPattern(file.c_str(), entry.c_str(), text.data(), text.size()) ||
        !s.hatch->ParsePattern(text.data())) {
        s.hatch->SetSolid();
    } else {
        s.hatch->SetPatternName(entry.c_str());
    }
    const double p = s.hatch->GetPatternSize();
    if (p > 0.0) {
        // Chosen so that the width shows 5.123 repeats whatever the pattern's size. For a frame
        // 228 wide and a pattern size of 10: 228.01 / 10 / 5.123 gives a scale of about 4.45. This
        // scale is for the preview; the user's scale stays in the record.
        const double scale = (s.maxX - s.minX) / p / kPreviewRepeats;
        // A frame without width would give no usable scale, so the hatch keeps the one it has.
        if (scale > 0.0) s.hatch->SetScale(scale);
    } else {
        s.hatch->SetScale(1.0);
    }
    // Comes after the pattern and the scale, since the lines are made from both.
    s.hatch->GenerateLines();
    SetPreviewExtents(s.preview, s.block.Get());
}

// The preview window in frame 107 and the hatch's boundary over its client
// rectangle.
void BuildPreview(HWND dialog) {
    // Needs the block from PrepareBlock and must run before ApplyEntry. Without the frame or the
    // block there is no preview window and the dialog goes on without it.
    HatchState& s = State();
    HWND frame = GetDlgItem(dialog, kPreviewPlace);
    DrDbBlock* block = s.block.Get();
    if (!frame || !block) return;
    s.preview = CreatePreviewWindow(frame, block);
    Rect client;
    GetClientRect(frame, &client);
    // A client rectangle starts at 0, 0, so right and bottom are the width and height.
    const double w = client.right, h = client.bottom;
    // Has to match the left edge of the boundary passed below, as maxX - minX is taken as the
    // hatch's width.
    s.minX = -0.01;
    s.minY = 0;
    s.maxX = w;
    s.maxY = h;
    if (s.hatch) s.hatch->SetPreviewHatchBoundary({{-0.01, 0.0}, {-0.01, h}, {w, h}, {w, 0.0}});
    block->UpdateExtents(nullptr);
}

// Makes the preview block with its hatch; false when there is none.
bool PrepareBlock(DrWindow* window) {
    // The callers go on even when this returns false: BuildPreview stops without a block and
    // ApplyEntry without a hatch, so the dialog still works without a picture.
    HatchState& s = State();
    s.window = window;
    s.drawing = DrCommandContext(window).GetDrawing();
    DrDbBlock* block = s.block.Make(s.drawing, u"Hatch preview");
    s.hatch = block ? static_cast<DrDbHatch*>(block->AddEntity(DrDbHatch::Create(block))) : nullptr;
    return block != nullptr;
}

// The preview window goes first because it shows the block, and the hatch pointer is cleared
// before its block is removed. The chosen entry is left, as RunSelectHatchPatternDialog reads it
// after this call.
void CloseAll() {
    HatchState& s = State();
    DeletePreviewWindow(s.preview);
    s.preview = nullptr;
    s.hatch = nullptr;
    s.block.Remove();
    s.window = nullptr;
    s.drawing = nullptr;
    s.params = nullptr;
}

// Button 103: another pattern file; true when one was chosen.
bool ChoosePatternFile(HWND dialog) {
    // The file dialog opens with the folder and name of the current pattern file. Cancelling it
    // changes nothing. A chosen file becomes current at once and stays so even if the hatch dialog
    // is then cancelled. The caller has to refill its list.
    char16_t folder[kFileDialogFolderCapacity] = {};
    char16_t file[kFileDialogFileCapacity] = {};
    const std::u16string& current = GetCurrentHatchPatternFile();
    FormatText(folder, std::size(folder), u"%s", GetDirPart(current.c_str(), false));
    FormatText(file, std::size(file), u"%s", current.c_str());
    int index = 1;
    if (!AskOpenFileName(dialog, kPatternFilter, u"pat", folder, file, &index)) return false;
    SetCurrentHatchPatternFile(file);
    SetDlgItemText(dialog, kFileEdit, file);
    return true;
}

// Five decimals, used for both the scale edit and the density.
void FormatScale(double value, char16_t* out, size_t capacity) { FormatNumber(value, out, capacity, 5, true); }

// ---- select-pattern dialog --------------------------------------------------------

INT_PTR SelectDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    HatchState& s = State();
    switch (message) {
        case WM_INITDIALOG: {
            PlaceRemembered(dialog, s.selectPlace, false);
            SetDialogIcons(dialog);
            DrFillingScope guard(s.filling);
            HWND list = GetDlgItem(dialog, kPatternList);
            const int count = FillPatterns(list, false);
            // The solid entry stays selected when no item matches the caller's text, as with an
            // empty pattern. The match ignores case.
            int chosen = 0;
            for (int i = 0; i < count; ++i)
                if (NamesEqualNoCase(ItemText(list, false, i).c_str(), s.chosen.c_str())) {
                    chosen = i;
                    break;
                }
            SendMessage(list, LB_SETCURSEL, WPARAM(chosen), 0);
            // Takes the spelling of the list item in place of the caller's, cut to 63 characters.
            s.chosen = ItemText(list, false, chosen).substr(0, kEntryMax);
            SetDlgItemText(dialog, kFileEdit, GetCurrentHatchPatternFile().c_str());
            // Must come before ApplyEntry, which divides the width set here by the pattern's size.
            BuildPreview(dialog);
            ApplyEntry(s.chosen);
            SetDialogTexts(dialog, u"DG_HATCH2",
                           {{kFileLabel, u"DG_HAT_FILE"}, {kPatternLabel, u"DG_HAT_PATTERN"}, {kPreviewLabel, u"DG_HAT_VIEW"},
                            {kDlgOk, u"DG_OK"}, {kDlgCancel, u"DG_CANCEL"}, {kDlgHelp, u"DG_HELP"}});
            return 1;
        }
        case WM_MOVE: RememberPosition(dialog, s.selectPlace); return 1;
        case WM_DRAWITEM: {
            const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
            // The frame is owner-drawn, so its repaint request is the moment to fit the preview
            // window into it. The handlers invalidate the frame after a change to get here.
            if (item && item->CtlID == kPreviewPlace) FitPreviewWindow(s.preview, item->rcItem);
            return 1;
        }
        case WM_COMMAND: {
            if (s.filling) return 0;
            const int id = LOWORD(wParam);
            if (id == kPatternList && HIWORD(wParam) == LBN_SELCHANGE) {
                HWND list = GetDlgItem(dialog, kPatternList);
                const int index = int(SendMessage(list, LB_GETCURSEL, 0, 0));
                // LB_ERR, when nothing is selected: the earlier choice stays.
                if (index < 0) return 1;
                s.chosen = ItemText(list, false, index).substr(0, kEntryMax);
                ApplyEntry(s.chosen);
                InvalidateRect(GetDlgItem(dialog, kPreviewPlace), nullptr, true);
                return 1;
            }
            switch (id) {
                case kFileButton:
                    if (ChoosePatternFile(dialog)) {
                        // The old entry may not exist in the new file, so the choice goes back to
                        // solid. LB_SETCURSEL sends no LBN_SELCHANGE, which is why the choice and
                        // the preview are set here directly.
                        DrFillingScope guard(s.filling);
                        HWND list = GetDlgItem(dialog, kPatternList);
                        FillPatterns(list, false);
                        SendMessage(list, LB_SETCURSEL, 0, 0);
                        s.chosen = dlg::kSolidEntry;
                        ApplyEntry(s.chosen);
                        InvalidateRect(GetDlgItem(dialog, kPreviewPlace), nullptr, true);
                    }
                    return 1;
                // The end values are 1 for OK, 2 for Cancel and 16 for closing the window; the
                // callers accept 1 and treat the others alike.
                case kDlgOk: EndDialog(dialog, 1); return 1;
                case kDlgCancel: EndDialog(dialog, 2); return 1;
                case kDlgHelp: RaiseDialogHelpEvent(s.window, kHelpTopic); return 1;
                default: return 0;
            }
        }
        case WM_CLOSE: EndDialog(dialog, 16); return 1;
        default: return 0;
    }
}

// ---- hatch dialog -----------------------------------------------------------------

void UpdateDensity(HWND dialog) {
    // Shows how many pattern repeats fit along the longer side of the area to be hatched, worked
    // out from the scale in the edit and not the one in the record. A solid hatch or a pattern
    // without a size gets a blank text.
    HatchState& s = State();
    const double p = s.hatch && !s.hatch->IsSolid() ? s.hatch->GetPatternSize() : 0.0;
    // Written as a negation so that a NaN size is caught as well.
    if (!(p > 0.0) || !s.params) {
        SetDlgItemText(dialog, kDensity, u" ");
        return;
    }
    double scale = 0.0;
    GetDlgItemDouble(dialog, kScaleEdit, 13, &scale);
    // With corners that span 100 by 40, a pattern size of 10 and a scale of 2, the result is 100 /
    // 10 / 2 = 5.
    const double d = std::max(s.params->maxCorner.x - s.params->minCorner.x, s.params->maxCorner.y - s.params->minCorner.y);
    // Remains as the text when the scale is zero or negative, which also avoids the division by
    // zero.
    char16_t number[64] = u"***";
    if (scale > 0.0) FormatScale(d / p / scale, number, std::size(number));
    char16_t text[160];
    FormatText(text, std::size(text), u"%s = %s", DlgText(u"DG_HAT_DENSITY"), number);
    SetDlgItemText(dialog, kDensity, text);
}

void EnableValues(HWND dialog) {
    // Item 0 is the solid entry, which uses neither angle nor scale; no selection (-1) disables
    // the edits too.
    const bool pattern = SendDlgItemMessage(dialog, kPatternCombo, CB_GETCURSEL, 0, 0) > 0;
    EnableWindow(GetDlgItem(dialog, kAngleEdit), pattern);
    EnableWindow(GetDlgItem(dialog, kScaleEdit), pattern);
}

// The combo box's chosen entry into the record and the preview.
void TakeEntry(HWND dialog) {
    HatchState& s = State();
    HWND combo = GetDlgItem(dialog, kPatternCombo);
    const int index = int(SendMessage(combo, CB_GETCURSEL, 0, 0));
    if (index < 0) return;
    const std::u16string entry = ItemText(combo, true, index).substr(0, kEntryMax);
    // The pattern goes into the caller's record with each choice, while angle and scale wait for
    // OK. The item's index is kept as well, for the next time the dialog opens.
    FormatText(s.params->pattern, DrHatchParams::kPatternCapacity, u"%s", entry.c_str());
    dlg::HatchDialogEntryIndex() = index;
    ApplyEntry(entry);
    EnableValues(dialog);
    UpdateDensity(dialog);
    InvalidateRect(GetDlgItem(dialog, kPreviewPlace), nullptr, true);
}

void FillHatchCombo(HWND dialog, int index) {
    HWND combo = GetDlgItem(dialog, kPatternCombo);
    const int count = FillPatterns(combo, true);
    // The index may come from an earlier run with a longer file: index 12 with 5 items becomes 0,
    // the solid entry.
    if (index < 0 || index >= count) index = 0;
    SendMessage(combo, CB_SETCURSEL, WPARAM(index), 0);
}

INT_PTR HatchDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    HatchState& s = State();
    switch (message) {
        case WM_INITDIALOG: {
            PlaceRemembered(dialog, s.hatchPlace, false);
            SetDialogIcons(dialog);
            DrFillingScope guard(s.filling);
            FillHatchCombo(dialog, dlg::HatchDialogEntryIndex());
            SetDlgItemText(dialog, kFileEdit, GetCurrentHatchPatternFile().c_str());
            char16_t text[64];
            FormatAngleText(s.params->angle, s.drawing, text, std::size(text));
            SetDlgItemText(dialog, kAngleEdit, text);
            FormatScale(s.params->scale, text, std::size(text));
            SetDlgItemText(dialog, kScaleEdit, text);
            // The edits are filled before this and the preview made before ApplyEntry;
            // UpdateDensity comes last, as it reads the scale edit and the hatch's pattern size.
            BuildPreview(dialog);
            HWND combo = GetDlgItem(dialog, kPatternCombo);
            const int index = int(SendMessage(combo, CB_GETCURSEL, 0, 0));
            ApplyEntry(ItemText(combo, true, index).substr(0, kEntryMax));
            EnableValues(dialog);
            UpdateDensity(dialog);
            SetDialogTexts(dialog, u"DG_HATCH",
                           {{kFileLabel, u"DG_HAT_FILE"}, {kPatternLabel, u"DG_HAT_PATTERN"}, {kPreviewLabel, u"DG_HAT_VIEW"},
                            {kAngleLabel, u"DG_HAT_ANGLE"}, {kScaleLabel, u"DG_HAT_SCALE"}, {kDlgOk, u"DG_OK"},
                            {kDlgCancel, u"DG_CANCEL"}, {kDlgHelp, u"DG_HELP"}});
            return 1;
        }
        case WM_MOVE: RememberPosition(dialog, s.hatchPlace); return 1;
        case WM_DRAWITEM: {
            const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
            if (item && item->CtlID == kPreviewPlace) FitPreviewWindow(s.preview, item->rcItem);
            return 1;
        }
        case WM_COMMAND: {
            if (s.filling) return 0;
            const int id = LOWORD(wParam);
            switch (id) {
                case kPatternCombo:
                    if (HIWORD(wParam) == CBN_SELCHANGE) TakeEntry(dialog);
                    return 1;
                // Runs for whatever notification the edit sends, so the density follows the
                // typing.
                case kScaleEdit: UpdateDensity(dialog); return 1;
                case kFileButton:
                    if (ChoosePatternFile(dialog)) {
                        {
                            // The guard ends before TakeEntry, so it covers just the refill.
                            // CB_SETCURSEL sends no CBN_SELCHANGE, so TakeEntry is called by hand
                            // to bring the record and the preview to the solid entry.
                            DrFillingScope guard(s.filling);
                            FillHatchCombo(dialog, 0);
                        }
                        TakeEntry(dialog);
                    }
                    return 1;
                case kDlgOk: {
                    double scale = 0.0;
                    GetDlgItemDouble(dialog, kScaleEdit, 13, &scale);
                    char16_t angle[13] = {};
                    GetDlgItemText(dialog, kAngleEdit, angle, int(std::size(angle)));
                    // The angle is brought into the normal range before it is stored. A negative
                    // scale, such as -2, keeps the record's old one; zero is stored.
                    s.params->angle = NormalizeAngle(ParseAngleText(angle, s.drawing));
                    if (scale >= 0.0) s.params->scale = scale;
                    EndDialog(dialog, 1);
                    return 1;
                }
                case kDlgCancel: EndDialog(dialog, 2); return 1;
                case kDlgHelp: RaiseDialogHelpEvent(s.window, kHelpTopic); return 1;
                default: return 0;
            }
        }
        case WM_CLOSE: EndDialog(dialog, 16); return 1;
        default: return 0;
    }
}

constexpr DWORD kDialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
constexpr DWORD kPush = BS_PUSHBUTTON | WS_TABSTOP;

}  // namespace

// Collects the header lines of a pattern file, those that begin with a star, in file order and
// without the star: "*NAME, text" gives "NAME, text". It reads from the file's present position
// and leaves it open for the caller to close. A null file gives an empty list.
std::vector<std::u16string> ReadHatchPatternEntries(FILE* file) {
    std::vector<std::u16string> entries;
    if (!file) return entries;
    // Room for the longest line, its line feed and the terminating zero.
    char bytes[kHatchListLineMax + 2];
    bool continuation = false;
    // Stops at the end of the file or when the list has kHatchListMaxEntries entries; further
    // entries are not read.
    while (entries.size() < kHatchListMaxEntries && std::fgets(bytes, int(sizeof bytes), file)) {
        size_t n = std::strlen(bytes);
        // fgets stops early when the buffer is full, so a missing line feed means the next read
        // brings the rest of this line. A star at the start of that rest must not count as a
        // header.
        const bool ended = n > 0 && bytes[n - 1] == '\n';
        const bool rest = continuation;
        continuation = !ended;
        // The rest of an over-long line is not a line of its own.
        if (rest) continue;
        if (ended) bytes[--n] = 0;
        // Handles CR LF line ends. A line of exactly kHatchListLineMax characters fills the buffer
        // with its CR; the CR is removed here, and the lone LF of the next read is skipped as the
        // rest of the line.
        if (n > 0 && bytes[n - 1] == '\r') bytes[--n] = 0;
        // An over-long line keeps its first kHatchListLineMax characters, so a long header is
        // shortened and not lost.
        if (n > kHatchListLineMax) bytes[kHatchListLineMax] = 0;
        if (bytes[0] != '*') continue;
        char16_t text[kHatchListLineMax + 1];
        MultiByteToWideCodePage(bytes + 1, text, std::size(text), 0);
        entries.emplace_back(text);
    }
    return entries;
}

namespace dlg {

// Null while neither dialog is running, since CloseAll clears it.
DrDbHatch* HatchPreviewHatch() { return State().hatch; }

// Returned by reference so that the caller can set it too. It lasts for the process and counts the
// solid entry as 0.
int& HatchDialogEntryIndex() {
    static int index = 0;
    return index;
}

// The pattern is both input and output: its text selects the first entry, and OK replaces it.
// After another result it is left as it was. Returns false at once without a buffer.
bool RunSelectHatchPatternDialog(HWND owner, DrWindow* window, char16_t* pattern, size_t capacity) {
    if (!pattern || capacity == 0) return false;
    HatchState& s = State();
    PrepareBlock(window);
    s.chosen = std::u16string(pattern).substr(0, kEntryMax);
    const INT_PTR result = DialogBoxParam(nullptr, kSelectHatchPatternTemplate, owner, SelectDlgProc, 0);
    CloseAll();
    if (result != 1) return false;
    // The solid entry is handed back as an empty text; other entries are written within the
    // caller's capacity.
    FormatText(pattern, capacity, u"%s", s.chosen == kSolidEntry ? u"" : s.chosen.c_str());
    return true;
}

// Edits the caller's record, which must live until the call returns. If the current pattern file
// can't be opened, the user picks one first, and cancelling that ends the command before a preview
// block is made. Events are off throughout and the earlier setting is put back on both ways out.
bool RunHatchDialog(DrWindow* window, DrHatchParams* params) {
    if (!window || !params) return false;
    const DrCommandContext c(*window);
    HatchState& s = State();
    const bool eventsWere = SetEventsEnabled(false);
    if (!PatternFileExists()) {
        char16_t folder[kFileDialogFolderCapacity] = {};
        char16_t file[kFileDialogFileCapacity] = {};
        FormatText(folder, std::size(folder), u"%s", GetHatchPatternFolder().c_str());
        int index = 1;
        if (!AskOpenFileName(c.Hwnd(), kPatternFilter, u"pat", folder, file, &index)) {
            // This early return needs its own restore, or events would stay off after the command.
            SetEventsEnabled(eventsWere);
            return false;
        }
        SetHatchPatternFolder(folder);
        SetCurrentHatchPatternFile(file);
    }
    PrepareBlock(window);
    // Set before the dialog starts, because HatchDlgProc reads the record while it fills the
    // edits, without a null test.
    s.params = params;
    const INT_PTR result = DialogBoxParam(nullptr, kHatchTemplate, c.Hwnd(), HatchDlgProc, 0);
    CloseAll();
    // Written whatever the result, as the file may have been changed in the dialog before Cancel.
    params->patternFile = GetCurrentHatchPatternFile();
    c.Invalidate();
    c.TakeFocus();
    SetEventsEnabled(eventsWere);
    return result == 1;
}

// Registers both templates; it must run before one of the dialogs is opened.
void RegisterHatchTemplates() {
    DialogTemplate select;
    select.style = kDialogStyle;
    select.cx = 252;
    select.cy = 168;
    select.caption = u"Select Hatch Patten";
    // The list has no LBS_SORT, so the solid entry stays first. SS_OWNERDRAW on the preview place
    // brings the WM_DRAWITEM that fits the preview window. The file edit is read-only, so the file
    // changes through its button.
    select.items = {
        {kFileLabel, u"STATIC", SS_LEFT, 6, 8, 30, 8, u"File :"},
        {kFileEdit, u"EDIT", ES_AUTOHSCROLL | ES_READONLY | WS_BORDER | WS_TABSTOP, 38, 6, 188, 12, u""},
        {kFileButton, u"BUTTON", kPush, 230, 6, 16, 12, u"..."},
        {kPatternLabel, u"STATIC", SS_LEFT, 6, 24, 100, 8, u"Pattern :"},
        {kPatternList, u"LISTBOX", LBS_NOTIFY | LBS_HASSTRINGS | WS_VSCROLL | WS_BORDER | WS_TABSTOP, 6, 34, 110, 108, u""},
        {kPreviewLabel, u"STATIC", SS_LEFT, 122, 24, 100, 8, u"Preview"},
        {kPreviewPlace, u"STATIC", SS_OWNERDRAW | SS_SUNKEN, 122, 34, 124, 108, u""},
        {kDlgOk, u"BUTTON", BS_DEFPUSHBUTTON | WS_TABSTOP, 84, 148, 50, 14, u"OK"},
        {kDlgCancel, u"BUTTON", kPush, 140, 148, 50, 14, u"Cancel"},
        {kDlgHelp, u"BUTTON", kPush, 196, 148, 50, 14, u"Help"},
    };
    RegisterDialogTemplate(kSelectHatchPatternTemplate, std::move(select));

    DialogTemplate hatch;
    hatch.style = kDialogStyle;
    hatch.cx = 252;
    hatch.cy = 184;
    hatch.caption = u"Hatch";
    // Here the preview label is a group box and the preview place lies inside it. The combo box is
    // unsorted because item 0 must stay the solid entry, and its height of 120 includes the
    // dropped list.
    hatch.items = {
        {kFileLabel, u"STATIC", SS_LEFT, 6, 8, 30, 8, u"File :"},
        {kFileEdit, u"EDIT", ES_AUTOHSCROLL | ES_READONLY | WS_BORDER | WS_TABSTOP, 38, 6, 188, 12, u""},
        {kFileButton, u"BUTTON", kPush, 230, 6, 16, 12, u"..."},
        {kPatternLabel, u"STATIC", SS_LEFT, 6, 25, 30, 8, u"Pattern :"},
        {kPatternCombo, u"COMBOBOX", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 38, 23, 208, 120, u""},
        {kPreviewLabel, u"BUTTON", BS_GROUPBOX, 6, 42, 240, 72, u"Preview"},
        {kPreviewPlace, u"STATIC", SS_OWNERDRAW | SS_SUNKEN, 12, 54, 228, 54, u""},
        {kAngleLabel, u"STATIC", SS_LEFT, 6, 122, 40, 8, u"Angle :"},
        {kAngleEdit, u"EDIT", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 48, 120, 60, 12, u""},
        {kScaleLabel, u"STATIC", SS_LEFT, 6, 138, 40, 8, u"Scale :"},
        {kScaleEdit, u"EDIT", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 48, 136, 60, 12, u""},
        {kDensity, u"STATIC", SS_LEFT, 118, 138, 128, 8, u"Density"},
        {kDlgOk, u"BUTTON", BS_DEFPUSHBUTTON | WS_TABSTOP, 84, 164, 50, 14, u"OK"},
        {kDlgCancel, u"BUTTON", kPush, 140, 164, 50, 14, u"Cancel"},
        {kDlgHelp, u"BUTTON", kPush, 196, 164, 50, 14, u"Help"},
    };
    RegisterDialogTemplate(kHatchTemplate, std::move(hatch));
}

}  // namespace dlg
