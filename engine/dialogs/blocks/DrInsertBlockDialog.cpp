// The insert block dialog: the name box of ordinary blocks, the switches
// and their enabling rule, the block manager opened from it, and the
// restore on Cancel.
#include "dialogs/blocks/DrInsertBlockDialog.h"

#include "base/TextHelpers.h"
#include "commands/framework/DrCommandContext.h"
#include "core/constants.h"
#include "core/os.h"
#include "database/drawing/DrDrawing.h"
#include "database/entity/DrDbBlock.h"
#include "database/tables/DrDbBlockTable.h"
#include "dialogs/blocks/DrBlocksDialog.h"
#include "dialogs/frame/DrDialogFrame.h"
#include "entities/refs/DrDbBlockRef.h"
#include "ui/controls.h"
#include "ui/dialog.h"

using namespace os;

namespace {

// Runs a modal dialog that edits a caller's block reference and the shared insert switches.
// Opening it copies the reference's values into the controls. Choosing a name and toggling a
// switch take effect at once, while the numbers are read from the boxes only on OK. The table's
// current block follows the chosen name. Because changes land early, the entry function saves the
// old values first and puts them back for any result other than OK. The file-level state ties the
// dialog procedure to that call, so it is filled before the dialog opens and cleared afterwards.
enum : int {
    kName = 101, kBrowse, kPointOnScreen, kX, kY, kScaleOnScreen = 107, kScaleX, kScaleY, kUniform = 111,
    kRotationOnScreen, kAngle, kExplode
};
constexpr int kHelpTopic = 45;
// Passed as the limit for reading the number boxes and used as the angle buffer size, where it
// leaves 12 characters plus the terminator.
constexpr int kNumberLimit = 13;

// Holds borrowed pointers that are set for one run of the dialog. The handlers use the reference
// without a null test, relying on the entry function to have rejected null.
struct InsertState {
    DrWindow* window = nullptr;
    DrDrawing* drawing = nullptr;
    DrDbBlockRef* reference = nullptr;
    // While this is set, the dialog procedure ignores WM_COMMAND, so messages caused by filling
    // the controls are not taken for user input.
    bool filling = false;
    int count = 0;
    // The one member carried over from one run to the next, so the dialog can reopen where it was
    // left.
    DrDialogGeometry place;
} g_insert;

DrDbBlockTable* Blocks() { return g_insert.drawing ? g_insert.drawing->GetBlockTable() : nullptr; }
// Accepts null and answers false, so callers can pass a missing current block without a test of
// their own.
bool Insertable(const DrDbBlock* b) { return b && b->IsOrdinary() && !b->IsDeleted(); }

// The table's current block follows a chosen block: an ordinary one that is
// listed becomes current; one that left the table leaves none.
void FollowCurrent(DrDbBlock* block) {
    DrDbBlockTable* table = Blocks();
    if (!table || !block) return;
    // Membership is tested first, so a block that has left the table is never handed to
    // Insertable. A listed block that is not insertable leaves the current record as it was.
    if (!table->Contains(block)) table->SetCurrentRecord(nullptr);
    else if (Insertable(block)) table->SetCurrent(block);
}

// A value is locked when it will be picked on screen. Uniform scale locks only Y: with scale on
// screen off and uniform on, the X box and the uniform check box stay usable.
void Enable(HWND dialog) {
    const DrInsertSwitches& s = InsertSwitches();
    EnableWindow(GetDlgItem(dialog, kX), !s.pointOnScreen);
    EnableWindow(GetDlgItem(dialog, kY), !s.pointOnScreen);
    EnableWindow(GetDlgItem(dialog, kAngle), !s.rotationOnScreen);
    EnableWindow(GetDlgItem(dialog, kScaleX), !s.scaleOnScreen);
    EnableWindow(GetDlgItem(dialog, kUniform), !s.scaleOnScreen);
    EnableWindow(GetDlgItem(dialog, kScaleY), !s.scaleOnScreen && !s.uniformScale);
}

void Check(HWND dialog, int id, bool on) { CheckDlgButton(dialog, id, on ? BST_CHECKED : BST_UNCHECKED); }

void ShowValues(HWND dialog) {
    const DrDbBlockRef& r = *g_insert.reference;
    SetDlgItemNumber(dialog, kX, r.GetInsPoint().x);
    SetDlgItemNumber(dialog, kY, r.GetInsPoint().y);
    SetDlgItemNumber(dialog, kScaleX, r.GetScaleX());
    SetDlgItemNumber(dialog, kScaleY, r.GetScaleY());
    char16_t angle[64];
    FormatAngleText(r.GetAngle(), g_insert.drawing, angle, std::size(angle));
    SetDlgItemText(dialog, kAngle, angle);
    const DrInsertSwitches& s = InsertSwitches();
    Check(dialog, kPointOnScreen, s.pointOnScreen);
    Check(dialog, kScaleOnScreen, s.scaleOnScreen);
    Check(dialog, kUniform, s.uniformScale);
    Check(dialog, kRotationOnScreen, s.rotationOnScreen);
    Check(dialog, kExplode, s.explode);
    Enable(dialog);
}

// Looks the selected text up in the table and points the reference at the block found. With no
// selection or no match it returns early, and the reference keeps its block.
void ApplyName(HWND dialog) {
    const LRESULT at = SendDlgItemMessage(dialog, kName, CB_GETCURSEL, 0, 0);
    if (at < 0) return;
    char16_t name[256] = {};
    SendDlgItemMessage(dialog, kName, CB_GETLBTEXT, WPARAM(at), reinterpret_cast<LPARAM>(name));
    DrDbBlockTable* table = Blocks();
    auto* block = table ? static_cast<DrDbBlock*>(table->FindByName(name)) : nullptr;
    if (!block) return;
    g_insert.reference->SetRefBlock(block);
    FollowCurrent(block);
}

void Fill(HWND dialog) {
    {
        // The inner braces limit the filling state to the list and value updates; ApplyName runs
        // after it has ended.
        DrFillingScope filling(g_insert.filling);
        SendDlgItemMessage(dialog, kName, CB_RESETCONTENT, 0, 0);
        g_insert.count = 0;
        DrDbBlockTable* table = Blocks();
        // Without a table the loop starts at null, the list stays empty, and the reference's
        // values are still shown.
        for (DrDbTableRecord* r = table ? table->GetFirstRecord() : nullptr; r; r = DrDbSymbolTable::NextRecord(r)) {
            auto* b = static_cast<DrDbBlock*>(r);
            if (!Insertable(b)) continue;
            const LRESULT at = SendDlgItemMessage(dialog, kName, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(b->GetName()));
            SendDlgItemMessage(dialog, kName, CB_SETITEMDATA, WPARAM(at), LPARAM(b->m_id));
            ++g_insert.count;
        }
        SendDlgItemMessage(dialog, kName, CB_SETCURSEL, 0, 0);
        const DrDbBlock* current = g_insert.reference->GetRefBlock();
        LRESULT found = current ? SendDlgItemMessage(dialog, kName, CB_FINDSTRING, WPARAM(-1),
                                                     reinterpret_cast<LPARAM>(current->GetName()))
                                : -1;
        // Falls back to the first entry when the reference has no block or its name is not listed,
        // so -1 becomes index 0.
        SendDlgItemMessage(dialog, kName, CB_SETCURSEL, WPARAM(found >= 0 ? found : 0), 0);
        ShowValues(dialog);
    }
    // Setting the selection from code sends no CBN_SELCHANGE, so the choice is applied by hand.
    // After a fallback this moves the reference to the first listed block.
    ApplyName(dialog);
}

// Reads the disabled boxes as well; they still hold the text that was last put there.
void ReadBack(HWND dialog) {
    DrDbBlockRef& r = *g_insert.reference;
    double x = 0, y = 0;
    GetDlgItemDouble(dialog, kX, kNumberLimit, &x);
    GetDlgItemDouble(dialog, kY, kNumberLimit, &y);
    r.SetInsPoint({x, y});
    // The layout has no elevation field: the reference keeps its own.
    double sx = 0, sy = 0;
    GetDlgItemDouble(dialog, kScaleX, kNumberLimit, &sx);
    GetDlgItemDouble(dialog, kScaleY, kNumberLimit, &sy);
    // With uniform scale on, the Y text is read but not used: X 2 and Y 5 give SetScaleUniform(2).
    if (InsertSwitches().uniformScale) r.SetScaleUniform(sx);
    else r.SetScale(sx, sy);
    char16_t angle[kNumberLimit] = {};
    GetDlgItemText(dialog, kAngle, angle, kNumberLimit);
    r.SetAngle(ParseAngleText(angle, g_insert.drawing));
}

// The flag is a reference into the shared switches, so the change is immediate and only the copy
// saved by the entry function can undo it.
void Toggle(HWND dialog, bool& flag) {
    flag = !flag;
    Enable(dialog);
}

INT_PTR InsertDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        case WM_INITDIALOG:
            PlaceRemembered(dialog, g_insert.place, false);
            SetDialogIcons(dialog);
            Fill(dialog);
            SetDialogTexts(dialog, u"DG_INSBLOCK",
                           {{136, u"DG_INS_NAME"}, {kBrowse, u"DG_INS_BROWSE"}, {137, u"DG_INS_INSPNT"},
                            {kPointOnScreen, u"DG_INS_ONSCR"}, {138, u"DG_INS_SCALE"}, {kScaleOnScreen, u"DG_INS_ONSCR"},
                            {kUniform, u"DG_INS_UNISCALE"}, {139, u"DG_INS_ROT"}, {kRotationOnScreen, u"DG_INS_ONSCR"},
                            {140, u"DG_INS_ANGLE"}, {kExplode, u"DG_INS_EXPLODE"}, {kDlgOk, u"DG_OK"},
                            {kDlgCancel, u"DG_CANCEL"}, {kDlgHelp, u"DG_HELP"}});
            return 1;
        case WM_MOVE: RememberPosition(dialog, g_insert.place); return 0;
        case WM_COMMAND: {
            if (g_insert.filling) return 0;
            DrInsertSwitches& s = InsertSwitches();
            switch (LOWORD(wParam)) {
                case kName:
                    if (HIWORD(wParam) == CBN_SELCHANGE) ApplyName(dialog);
                    return 1;
                case kBrowse:
                    // The return value is not needed: the chosen block is read back from the
                    // table's current record. With no current record the reference keeps its
                    // block.
                    dlg::RunBlocksDialog(g_insert.window, dialog);
                    if (DrDbBlockTable* table = Blocks())
                        if (auto* current = static_cast<DrDbBlock*>(table->GetCurrentRecord()))
                            g_insert.reference->SetRefBlock(current);
                    // Rebuilds the list because the block manager may have changed the table while
                    // it was open.
                    Fill(dialog);
                    return 1;
                case kPointOnScreen: Toggle(dialog, s.pointOnScreen); return 1;
                case kScaleOnScreen: Toggle(dialog, s.scaleOnScreen); return 1;
                case kRotationOnScreen: Toggle(dialog, s.rotationOnScreen); return 1;
                case kExplode: Toggle(dialog, s.explode); return 1;
                case kUniform:
                    s.uniformScale = !s.uniformScale;
                    // Switching on takes the X scale stored in the reference, not the text in the
                    // box, then shows the resulting Y. Switching off leaves both scales alone.
                    if (s.uniformScale) {
                        g_insert.reference->SetScaleUniform(g_insert.reference->GetScaleX());
                        SetDlgItemNumber(dialog, kScaleY, g_insert.reference->GetScaleY());
                    }
                    Enable(dialog);
                    return 1;
                // Result 1 is the only one that keeps the changes; Cancel and WM_CLOSE both end
                // with 0.
                case kDlgOk: ReadBack(dialog); EndDialog(dialog, 1); return 1;
                case kDlgCancel: EndDialog(dialog, 0); return 1;
                case kDlgHelp: RaiseDialogHelpEvent(g_insert.window, kHelpTopic); return 1;
                default: return 0;
            }
        }
        case WM_CLOSE: EndDialog(dialog, 0); return 1;
        default: return 0;
    }
}

}  // namespace

// Returns a reference into the insert defaults, so the switches outlive the dialog and can be
// restored by plain assignment.
DrInsertSwitches& InsertSwitches() { return InsertDefaults().switches; }

namespace dlg {

int32_t RunInsertBlockDialog(DrWindow* window, DrDbBlockRef* reference) {
    const DrCommandContext c(window);
    if (!window || !reference || !c.GetDrawing()) return 0;
    // These copies must be taken before the dialog opens, since filling the name list can already
    // change the reference's block.
    DrDbBlock* block = reference->GetRefBlock();
    const CGePoint point = reference->GetInsPoint();
    const double sx = reference->GetScaleX(), sy = reference->GetScaleY(), angle = reference->GetAngle();
    const DrInsertSwitches switches = InsertSwitches();
    g_insert.window = window;
    g_insert.drawing = c.GetDrawing();
    g_insert.reference = reference;
    DrDbBlockTable* table = Blocks();
    auto* current = static_cast<DrDbBlock*>(table->GetCurrentRecord());
    const INT_PTR result = DialogBoxParam(nullptr, kInsertBlockTemplate, c.Hwnd(), InsertDlgProc, 0);
    // Tests for anything but 1, so a dialog that could not be created is handled like Cancel.
    if (result != 1) {
        reference->SetRefBlock(block);
        reference->SetInsPoint(point);
        reference->SetScale(sx, sy);
        reference->SetAngle(angle);
        InsertSwitches() = switches;
        // The table's current block is restored separately from the reference. If it was removed
        // during the dialog, the table is left with no current block.
        if (current && !table->Contains(current)) table->SetCurrentRecord(nullptr);
        else if (Insertable(current)) table->SetCurrent(current);
    }
    // Clears the borrowed pointers so none outlasts the call, but carries the window position
    // across.
    const DrDialogGeometry place = g_insert.place;
    g_insert = InsertState{};
    g_insert.place = place;
    return result == 1 ? 1 : 0;
}

// Goes further than the cleanup after a run: the remembered position is dropped and the switches
// return to their initial values.
void ResetInsertBlockDialogState() {
    g_insert = InsertState{};
    InsertSwitches() = DrInsertSwitches{};
}

void RegisterInsertBlockTemplate() {
    DialogTemplate t;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
    t.cx = 300;
    t.cy = 170;
    t.caption = u"Insert Block";
    constexpr DWORD edit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
    constexpr DWORD check = BS_CHECKBOX | WS_TABSTOP;
    constexpr DWORD push = BS_PUSHBUTTON | WS_TABSTOP;
    // The three group boxes are 92 wide with gaps of 5: 7 to 99, 104 to 196 and 201 to 293, which
    // leaves a margin of 7 in the width of 300. Labels with id -1 are not addressed by code and
    // keep the text given here, while ids 136 to 140 must match the list used in WM_INITDIALOG.
    // The order of the items is also the tab order.
    t.items = {
        {136, u"STATIC", SS_LEFT, 7, 9, 30, 8, u"Name:"},
        {kName, u"COMBOBOX", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 40, 7, 180, 120, u""},
        {kBrowse, u"BUTTON", push, 226, 6, 67, 14, u"Blocks..."},
        {137, u"BUTTON", BS_GROUPBOX, 7, 28, 92, 92, u"Insertion point"},
        {kPointOnScreen, u"BUTTON", check, 13, 40, 80, 10, u"Specify on-screen"},
        {-1, u"STATIC", SS_LEFT, 13, 58, 10, 8, u"X:"},
        {kX, u"EDIT", edit, 26, 56, 66, 12, u""},
        {-1, u"STATIC", SS_LEFT, 13, 76, 10, 8, u"Y:"},
        {kY, u"EDIT", edit, 26, 74, 66, 12, u""},
        {138, u"BUTTON", BS_GROUPBOX, 104, 28, 92, 92, u"Scale"},
        {kScaleOnScreen, u"BUTTON", check, 110, 40, 80, 10, u"Specify on-screen"},
        {-1, u"STATIC", SS_LEFT, 110, 58, 10, 8, u"X:"},
        {kScaleX, u"EDIT", edit, 123, 56, 66, 12, u""},
        {-1, u"STATIC", SS_LEFT, 110, 76, 10, 8, u"Y:"},
        {kScaleY, u"EDIT", edit, 123, 74, 66, 12, u""},
        {kUniform, u"BUTTON", check, 110, 94, 80, 10, u"Uniform scale"},
        {139, u"BUTTON", BS_GROUPBOX, 201, 28, 92, 92, u"Rotation"},
        {kRotationOnScreen, u"BUTTON", check, 207, 40, 80, 10, u"Specify on-screen"},
        {140, u"STATIC", SS_LEFT, 207, 58, 30, 8, u"Angle:"},
        {kAngle, u"EDIT", edit, 207, 70, 80, 12, u""},
        {kExplode, u"BUTTON", check, 7, 130, 80, 10, u"Explode"},
        {kDlgOk, u"BUTTON", BS_DEFPUSHBUTTON | WS_TABSTOP, 133, 150, 50, 14, u"OK"},
        {kDlgCancel, u"BUTTON", push, 188, 150, 50, 14, u"Cancel"},
        {kDlgHelp, u"BUTTON", push, 243, 150, 50, 14, u"Help"},
    };
    RegisterDialogTemplate(kInsertBlockTemplate, std::move(t));
}

}  // namespace dlg
