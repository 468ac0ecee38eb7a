// The block definition dialog: the preview block made from copies of the
// selection (kept by pointer under a name no user block can have), the name
// list of ordinary blocks, the read-back and the checks on OK.
#include "dialogs/blocks/DrBlockDefinitionDialog.h"

#include <string>

#include "base/TextFormat.h"
#include "base/win32/Win32Helpers.h"
#include "commands/framework/DrCommandContext.h"
#include "core/constants.h"
#include "core/os.h"
#include "database/drawing/DrDrawing.h"
#include "database/entity/DrDbBlock.h"
#include "database/entity/DrDbEntity.h"
#include "database/tables/DrDbBlockTable.h"
#include "database/undo/DrEvents.h"
#include "dialogs/frame/DrDialogFrame.h"
#include "edit/selection/DrSelTransform.h"
#include "ui/controls.h"
#include "ui/dialog.h"

using namespace os;

namespace {

// Control ids shared by the template and the dialog procedure. The values after kName count on
// from 101, so kPick is 102, kX 103 and kY 104, and kRetain, kConvert and kErase are 107, 108 and
// 109. Those three must stay consecutive and in this order, because CheckRadioButton is given the
// range from kRetain to kErase and unchecks whatever lies between.
enum : int {
    kName = 101, kPick, kX, kY, kRetain = 107, kConvert, kErase, kCount, kDescription = 112, kPreview = 211
};
constexpr int kHelpTopic = 33;
constexpr int kNumberLimit = 14;
// A control character: no typed name can hold it.
constexpr char16_t kPreviewName[] = u"\x01Block definition preview";

// What the running dialog works on, kept at file level because the dialog procedure is a plain
// callback. There is one instance, so two of these dialogs cannot be open together. The params
// belong to the caller and are written directly. The preview is null when nothing is selected or
// the copy could not be made, so its users test it. Only the place outlives a run.
struct DefinitionState {
    DrWindow* window = nullptr;
    DrDrawing* drawing = nullptr;
    DrDbBlock* block = nullptr;
    int selected = 0;
    DrMakeBlockParams* params = nullptr;
    DrDbBlock* preview = nullptr;
    DrWindow* previewWindow = nullptr;
    bool filling = false;
    DrDialogGeometry place;
} g_def;

// Gives null when no drawing is set, which is the case outside a run, so callers test the table
// before searching it.
DrDbBlockTable* Blocks() { return g_def.drawing ? g_def.drawing->GetBlockTable() : nullptr; }

// Shows four decimals, so 1.23456 appears as 1.2346, and ReadBack later parses these texts again.
// Setting the text of an edit field raises EN_CHANGE, so callers hold the filling flag to keep
// this from being handled as typing.
void ShowBasePoint(HWND dialog) {
    SetDlgItemTextF(dialog, kX, u"%.4f", g_def.params->basePoint.x);
    SetDlgItemTextF(dialog, kY, u"%.4f", g_def.params->basePoint.y);
}

// Moves the fields into the caller's params and looks the name up again, so that existing matches
// the name as it stands now and not an earlier choice from the list. An empty name gives a null
// existing without a search. OK and Pick both come through here.
void ReadBack(HWND dialog) {
    DrMakeBlockParams& p = *g_def.params;
    GetDlgItemDouble(dialog, kX, kNumberLimit, &p.basePoint.x);
    GetDlgItemDouble(dialog, kY, kNumberLimit, &p.basePoint.y);
    GetDlgItemText(dialog, kDescription, p.description, int(DrMakeBlockParams::kDescriptionCapacity));
    GetDlgItemText(dialog, kName, p.name, int(DrMakeBlockParams::kNameCapacity));
    DrDbBlockTable* table = Blocks();
    p.existing = table && p.name[0] ? static_cast<DrDbBlock*>(table->FindByName(p.name)) : nullptr;
}

// The preview's base-point mark follows the point being typed.
void OnBasePointTyped(HWND dialog) {
    if (!g_def.preview) return;
    // The edited point starts as the preview's own base point, and both fields are read into it on
    // a change to either one. The caller's params are left alone here; ReadBack sets them when the
    // dialog is about to close.
    CGePoint base = g_def.preview->GetBasePoint();
    GetDlgItemDouble(dialog, kX, kNumberLimit, &base.x);
    GetDlgItemDouble(dialog, kY, kNumberLimit, &base.y);
    g_def.preview->SetBasePoint(base);
    if (g_def.previewWindow) DrCommandContext(*g_def.previewWindow).Invalidate();
}

std::u16string Quoted(const char16_t* name) { return u"\"" + std::u16string(name) + u"\""; }

// Checks in a fixed order: a name, then at least one selected object, then a clash with an
// existing block. Each refusal returns without EndDialog, so the dialog stays open with the user's
// input. The fields are read first because the checks look at the params and not at the controls.
void Accept(HWND dialog) {
    ReadBack(dialog);
    const DrMakeBlockParams& p = *g_def.params;
    if (!p.name[0]) {
        DialogMessageBox(dialog, DlgText(u"BLK_NONAME"), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    char16_t text[600];
    if (g_def.selected < 1) {
        FormatText(text, std::size(text), DlgText(u"BLK_NOTHING"), Quoted(p.name).c_str());
        DialogMessageBox(dialog, text, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    if (p.existing) {
        // The model space and the paper layouts are never redefined.
        if (!p.existing->IsOrdinary()) {
            DialogMessageBox(dialog, DlgText(u"DG_BLKS_DUPNAME"), MB_OK | MB_ICONEXCLAMATION);
            return;
        }
        FormatText(text, std::size(text), DlgText(u"BLK_EXIST"), Quoted(p.name).c_str());
        // Any answer other than Yes, including a closed message box, returns to the dialog. On
        // Yes, existing stays set in the params, which tells the caller that a block is to be
        // redefined.
        if (DialogMessageBox(dialog, text, MB_YESNO | MB_ICONEXCLAMATION) != IDYES) return;
    }
    EndDialog(dialog, 1);
}

// Takes the name from the list entry, because at CBN_SELCHANGE the edit part of a combo box does
// not hold the new choice yet. A negative index means that no entry is chosen. The block is then
// found by name and its description is shown.
void OnNameChosen(HWND dialog) {
    const LRESULT at = SendDlgItemMessage(dialog, kName, CB_GETCURSEL, 0, 0);
    if (at < 0) return;
    char16_t name[DrMakeBlockParams::kNameCapacity] = {};
    SendDlgItemMessage(dialog, kName, CB_GETLBTEXT, WPARAM(at), reinterpret_cast<LPARAM>(name));
    DrDbBlockTable* table = Blocks();
    auto* block = table ? static_cast<DrDbBlock*>(table->FindByName(name)) : nullptr;
    if (!block) return;
    g_def.params->existing = block;
    // While this flag is set the dialog procedure drops WM_COMMAND, so the texts written below do
    // not come back as edits made by the user.
    DrFillingScope filling(g_def.filling);
    SetDlgItemText(dialog, kDescription, block->GetDescription());
    // With nothing selected there is no preview copy and no point of the user's own to protect, so
    // the chosen block's base point is taken over. With a selection the point already entered
    // stays, and only the description changes.
    if (g_def.selected < 1) {
        g_def.params->basePoint = block->GetBasePoint();
        ShowBasePoint(dialog);
        InvalidateRect(GetDlgItem(dialog, kPreview), nullptr, true);
    }
}

INT_PTR DefinitionDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG: {
            PlaceRemembered(dialog, g_def.place, false);
            SetDialogIcons(dialog);
            {
                // The flag covers the whole filling, as adding entries and setting texts would
                // otherwise send commands into handlers that expect a complete dialog. The inner
                // braces end it before the fixed texts are set.
                DrFillingScope filling(g_def.filling);
                g_def.previewWindow = CreateDialogWindow(GetDlgItem(dialog, kPreview), 100, 50, true);
                if (g_def.preview) DrCommandContext(*g_def.previewWindow).SetBlock(g_def.preview, true);
                DrDbBlockTable* table = Blocks();
                // The preview block lives in the same table as the user's blocks, so it is left
                // out by comparing pointers. Deleted blocks and blocks that are not ordinary are
                // left out too, as their names are no choice for a new definition.
                for (DrDbBlock* b = table ? table->FirstBlock() : nullptr; b; b = DrDbBlockTable::Next(b))
                    if (b->IsOrdinary() && !b->IsDeleted() && b != g_def.preview) {
                        const LRESULT at =
                            SendDlgItemMessage(dialog, kName, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(b->GetName()));
                        SendDlgItemMessage(dialog, kName, CB_SETITEMDATA, WPARAM(at), LPARAM(b->m_id));
                    }
                ShowBasePoint(dialog);
                SetDlgItemText(dialog, kDescription, g_def.params->description);
                if (g_def.selected < 1) SetDlgItemText(dialog, kCount, DlgText(u"DG_BLK_NSEL0"));
                else SetDlgItemTextF(dialog, kCount, DlgText(u"DG_BLK_NSEL"), g_def.selected);
                const int mode = g_def.params->mode;
                // Mode 1 checks Convert and mode 2 checks Delete. Any other value falls back to
                // Retain, so one button is checked even when the caller passes an unexpected mode.
                CheckRadioButton(dialog, kRetain, kErase, mode == 1 ? kConvert : mode == 2 ? kErase : kRetain);
                SetDlgItemText(dialog, kName, g_def.params->name);
            }
            SetDialogTexts(dialog, u"DG_CREBLOCK",
                           {{151, u"DG_BLK_NAME"}, {152, u"DG_BLK_BASEPNT"}, {kPick, u"DG_BLK_PICKBASE"},
                            {153, u"DG_BLK_OBJECTS"}, {kRetain, u"DG_BLK_RETAIN"}, {kConvert, u"DG_BLK_CONVERT"},
                            {kErase, u"DG_BLK_DELETE"}, {155, u"DG_BLK_DESCR"}, {kDlgOk, u"DG_OK"},
                            {kDlgCancel, u"DG_CANCEL"}, {kDlgHelp, u"DG_HELP"}});
            if (!HasHelpProcedure()) HideHelpButton(dialog, {kDlgOk, kDlgCancel});
            return 1;
        }
        case WM_MOVE: RememberPosition(dialog, g_def.place); return 0;
        case WM_DRAWITEM: {
            const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
            // The request to draw the owner-drawn control is used to fit the preview window to the
            // control's rectangle. Invalidating the control is therefore enough to bring the
            // preview up to date.
            if (item && item->CtlID == kPreview) FitPreviewWindow(g_def.previewWindow, item->rcItem);
            return 1;
        }
        case WM_COMMAND:
            if (g_def.filling) return 0;
            switch (LOWORD(wParam)) {
                case kDlgOk: Accept(dialog); return 1;
                case kDlgCancel: EndDialog(dialog, 0); return 1;
                // Picking closes the dialog with its own result, and the fields are read first so
                // that the name, description and point typed so far are in the params when the
                // caller opens the dialog again. None of the checks made on OK run here, so an
                // incomplete definition can pass this way.
                case kPick: ReadBack(dialog); EndDialog(dialog, kBlockDefinitionPick); return 1;
                case kName:
                    if (HIWORD(wParam) == CBN_SELCHANGE) OnNameChosen(dialog);
                    return 1;
                case kX:
                case kY:
                    if (HIWORD(wParam) == EN_CHANGE) OnBasePointTyped(dialog);
                    return 1;
                // The mode goes into the params at the click, while the text fields wait for
                // ReadBack. A caller that gets 0 back may therefore find a changed mode and should
                // not read the params as untouched.
                case kRetain: g_def.params->mode = kMakeBlockOnly; return 1;
                case kConvert: g_def.params->mode = kMakeBlockInsert; return 1;
                case kErase: g_def.params->mode = kMakeBlockErase; return 1;
                case kDlgHelp: RaiseDialogHelpEvent(g_def.window, kHelpTopic); return 1;
                default: return 0;
            }
        case WM_CLOSE: EndDialog(dialog, 0); return 1;
        default: return 0;
    }
}

// Walks the block's entities and counts the selected ones; a null block counts as 0.
int CountSelected(const DrDbBlock* block) {
    int n = 0;
    for (DrDbEntity* e = block ? block->GetFirstEntity() : nullptr; e; e = e->Next()) n += e->IsSelected() ? 1 : 0;
    return n;
}

}  // namespace

namespace dlg {

// Sets up the state, makes the preview, runs the modal dialog and takes everything down again. A
// missing window, params or drawing returns 0 before anything has changed. Past that check there
// is one way out, so the preview's removal and the restoring of events happen whatever the
// dialog's result.
int32_t RunBlockDefinitionDialog(DrWindow* window, DrMakeBlockParams* params) {
    const DrCommandContext c(window);
    if (!window || !params || !c.GetDrawing()) return 0;
    params->existing = nullptr;
    g_def.window = window;
    g_def.drawing = c.GetDrawing();
    g_def.block = c.GetBlock();
    g_def.selected = CountSelected(g_def.block);
    g_def.params = params;
    // Events stay off from here until the state is cleared, so that making and removing the
    // temporary preview block is not reported as a change to the drawing. The earlier setting is
    // put back at the end, which keeps them off if the caller had already disabled them.
    const bool eventsWere = SetEventsEnabled(false);
    if (g_def.block && g_def.selected > 0) {
        // The preview gets params of its own, so the reserved name does not overwrite the one the
        // user sees.
        DrMakeBlockParams temporary;
        FormatText(temporary.name, DrMakeBlockParams::kNameCapacity, u"%s", kPreviewName);
        g_def.preview = SelMakeBlock(*g_def.block, temporary, nullptr, false);
        if (g_def.preview) g_def.preview->SetBasePoint(params->basePoint);
    }
    const INT_PTR result = DialogBoxParam(nullptr, kBlockDefinitionTemplate, c.Hwnd(), DefinitionDlgProc, 0);
    // The preview was made in the drawing's block table and would stay there as a block of the
    // drawing if it were not removed on every result, Cancel included.
    if (g_def.preview) Blocks()->RemoveBlock(g_def.preview);
    DeletePreviewWindow(g_def.previewWindow);
    // Clearing the whole state drops pointers that are no longer valid, and the place is carried
    // across so the dialog opens next time where it was left.
    const DrDialogGeometry place = g_def.place;
    g_def = DefinitionState{};
    g_def.place = place;
    SetEventsEnabled(eventsWere);
    // Only the two accepting results pass through. Anything else becomes 0, including the -1 with
    // which DialogBoxParam reports that it could not create the dialog.
    return result == 1 || result == kBlockDefinitionPick ? int32_t(result) : 0;
}

void ResetBlockDefinitionDialogState() { g_def = DefinitionState{}; }

// The texts here are defaults. At WM_INITDIALOG SetDialogTexts replaces those of the controls it
// lists by id, while the "X:" and "Y:" labels have id -1 and keep what is written here. The item
// order is also the tab order, and WS_GROUP on kRetain starts the radio group that kConvert and
// kErase continue.
void RegisterBlockDefinitionTemplate() {
    DialogTemplate t;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
    t.cx = 300;
    t.cy = 188;
    t.caption = u"Block Definition";
    constexpr DWORD edit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
    constexpr DWORD push = BS_PUSHBUTTON | WS_TABSTOP;
    constexpr DWORD radio = BS_AUTORADIOBUTTON | WS_TABSTOP;
    t.items = {
        {151, u"STATIC", SS_LEFT, 7, 9, 30, 8, u"Name:"},
        {kName, u"COMBOBOX", CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP, 40, 7, 253, 120, u""},
        {152, u"BUTTON", BS_GROUPBOX, 7, 26, 120, 66, u"Base point"},
        {kPick, u"BUTTON", push, 13, 38, 60, 14, u"Pick point"},
        {-1, u"STATIC", SS_LEFT, 13, 58, 10, 8, u"X:"},
        {kX, u"EDIT", edit, 26, 56, 94, 12, u""},
        {-1, u"STATIC", SS_LEFT, 13, 74, 10, 8, u"Y:"},
        {kY, u"EDIT", edit, 26, 72, 94, 12, u""},
        {153, u"BUTTON", BS_GROUPBOX, 7, 96, 120, 58, u"Objects"},
        {kRetain, u"BUTTON", radio | WS_GROUP, 13, 108, 100, 10, u"Retain"},
        {kConvert, u"BUTTON", radio, 13, 120, 100, 10, u"Convert to block"},
        {kErase, u"BUTTON", radio, 13, 132, 100, 10, u"Delete"},
        {kCount, u"STATIC", SS_LEFT, 13, 143, 108, 8, u""},
        {kPreview, u"STATIC", SS_OWNERDRAW | SS_SUNKEN, 133, 28, 160, 126, u""},
        {155, u"STATIC", SS_LEFT, 7, 160, 50, 8, u"Description:"},
        {kDescription, u"EDIT", edit, 60, 158, 233, 12, u""},
        {kDlgOk, u"BUTTON", BS_DEFPUSHBUTTON | WS_TABSTOP, 133, 172, 50, 14, u"OK"},
        {kDlgCancel, u"BUTTON", push, 188, 172, 50, 14, u"Cancel"},
        {kDlgHelp, u"BUTTON", push, 243, 172, 50, 14, u"Help"},
    };
    RegisterDialogTemplate(kBlockDefinitionTemplate, std::move(t));
}

}  // namespace dlg
