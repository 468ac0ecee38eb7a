#include "commands/framework/DrPlainCommands.h"

#include "commands/framework/DrCommandContext.h"
#include "commands/framework/DrCommandsHooks.h"

#include <charconv>
#include <functional>
#include <string>

#include "base/CWvLangTable.h"
#include "base/TextFormat.h"
#include "commands/framework/DrUndoGroup.h"
#include "commands/framework/DrCurrentColor.h"
#include "commands/framework/DrDialogEntries.h"
#include "commands/framework/DrPlainCommandTable.h"
#include "commands/framework/DrPointArrayFile.h"
#include "commands/input/DrWindowInput.h"
#include "commands/tools/DrClipboard.h"
#include "commands/tools/DrEcwPlacement.h"
#include "commands/tools/DrEditTools.h"
#include "core/os.h"
#include "database/aids/DrPolarTrack.h"
#include "database/drawing/DrDrawing.h"
#include "database/entity/DrDbBlock.h"
#include "database/entity/DrDbEntity.h"
#include "database/tables/DrDbBlockTable.h"
#include "database/undo/DrEvents.h"
#include "database/undo/DrUndoList.h"
#include "edit/selection/DrSelection.h"
#include "entities/refs/DrDbBlockRef.h"
#include "ui/menu.h"
#include "ui/msgbox.h"
#include "view/DrViewOptions.h"
#include "view/DrWindowAids.h"
#include "view/DrWindowBlockEdit.h"
#include "view/DrWindowChanges.h"
#include "view/DrWindowView.h"
#include "view/DrWindowViewports.h"
#include "view/DrWindowGuard.h"
#include "database/entity/DrEntityTraits.h"

namespace {

constexpr int32_t kFirstTerrainCommand = 251;
constexpr int32_t kLastTerrainCommand = 273;

// The find menu's items and the one-value input's limit.
constexpr os::UINT kFindById = 1;
constexpr os::UINT kFindBlockRefs = 2;
constexpr size_t kFindTextCapacity = 16;  // 15 characters

// The keyboard-move limits of the dialog's values.
constexpr double kMaxKeyRotateStep = 0.7853981633974483;
constexpr double kMaxKeyScaleStep = 2.0;

constexpr char16_t kOriginalStrings[] = u"DR_original.lng";

DrUndoList* UndoListOf(DrWindow& w) {
    const DrCommandContext c(w);
    DrDrawing* drawing = c.GetDrawing();
    return drawing ? drawing->GetUndoList() : nullptr;
}

void RaisePlainCommand(DrWindow& w, int32_t id, uint32_t mode) {
    DrEventRaise raise(kEventPlainCommand);
    if (!raise.Active()) return;
    raise.Data().window = &w;
    raise.Data().ints[1] = id;
    raise.Data().ints[2] = int32_t(mode);
    raise.Call();
}

// A message box of the window with the focus saved and restored around it.
void Tell(DrWindow& w, const char16_t* text, os::UINT icon) {
    const DrCommandContext c(w);
    const os::HWND focus = os::GetFocus();
    c.MessageBox(text, os::MB_OK | icon);
    if (focus) os::SetFocus(focus);
}

uint8_t Confirmed(DrWindow& w, bool confirmed) {
    const DrCommandContext c(w);
    c.TakeFocus();
    return confirmed ? 1 : 0;
}

uint8_t PolarTracking(DrWindow& w) {
    const DrCommandContext c(w);
    if (!c.Aids().polar) return 0;
    DrPolarTrack copy = *c.Aids().polar;
    if (!RunPolarTrackingDialog(&w, &copy)) return Confirmed(w, false);
    c.Change().SetPolar(copy);
    c.Change().BuildPolarAngles();
    return Confirmed(w, true);
}

// The dialog edits the window's values; a value outside its range keeps the
// one before.
void KeyboardMove(DrWindow& w) {
    const DrCommandContext c(w);
    const double step = InputOf(w).keyMoveStep, angle = InputOf(w).keyRotateStep, factor = InputOf(w).keyScaleStep;
    if (RunKeyboardMoveDialog(&w)) {
        const DrWindowInput& typed = InputOf(w);
        const double rotate = typed.keyRotateStep, scale = typed.keyScaleStep;
        InputOf(w).SetKeySteps(typed.keyMoveStep > 0.0 ? typed.keyMoveStep : step,
                               rotate > 0.0 && rotate <= kMaxKeyRotateStep ? rotate : angle,
                               scale > 1.0 && scale <= kMaxKeyScaleStep ? scale : factor);
    }
    c.TakeFocus();
}

// The block scale dialog scales the block's entities itself; the group
// makes that one undo step.
void ScaleBlock(DrWindow& w) {
    const DrCommandContext c(w);
    if (!c.GetBlock()) return;
    {
        DrUndoGroup group(c.GetDrawing());
        RunScaleBlockDialog(&w);
    }
    c.Invalidate();
}

void ChooseColor(DrWindow& w) {
    const DrCommandContext c(w);
    {
        DrUndoGroup group(c.GetDrawing());
        EditCurrentColor(w, kPropCurrentColor);
    }
    c.Invalidate();
    c.TakeFocus();
}

bool HasLiveEntity(const DrDbBlock* block) {
    for (DrDbEntity* e = block ? block->GetFirstEntity() : nullptr; e; e = e->Next())
        if (!e->IsErased()) return true;
    return false;
}

// The text of the one-value input at the mouse cursor; false when cancelled.
bool AskFindText(DrWindow& w, const char16_t* titleKey, const char16_t* prompt, char16_t* text) {
    const DrCommandContext c(w);
    const os::Point at{c.View().cursorPx, c.View().cursorPy};
    return RunInputDialog(c.Hwnd(), at, LangTable().GetText(titleKey), prompt, text, kFindTextCapacity);
}

uint8_t FindById(DrWindow& w, DrDrawing& drawing) {
    const DrCommandContext c(w);
    char16_t text[kFindTextCapacity] = {};
    if (!AskFindText(w, u"FIND_BY_ID", LangTable().GetText(u"PROMPT_ID"), text)) return 0;
    std::string digits;
    for (const char16_t* c = text; *c && *c < 0x80; ++c) digits.push_back(char(*c));
    size_t start = digits.find_first_not_of(" \t");
    uint64_t id = 0;
    if (start != std::string::npos) std::from_chars(digits.data() + start, digits.data() + digits.size(), id);
    for (DrDbBlock* b = drawing.GetBlockTable()->FirstBlock(); b; b = DrDbBlockTable::Next(b)) {
        DrDbEntity* e = id ? b->FindEntityById(id) : nullptr;
        if (!e) continue;
        if (e->IsErased()) {
            Tell(w, u"Entity is deleted", os::MB_ICONSTOP);
            return 0;
        }
        if (b != c.GetBlock()) c.SetBlock(b, true);
        UnselectAll(*b);
        SelectEntity(*b, e, true);
        c.ZoomToSelection();
        return 1;
    }
    Tell(w, u"Not Found", os::MB_ICONSTOP);
    return 0;
}

uint8_t FindBlockRefs(DrWindow& w, DrDrawing& drawing) {
    const DrCommandContext c(w);
    char16_t text[kFindTextCapacity] = {};
    if (!AskFindText(w, u"FIND_BLOCKREFS", u"Block name", text)) return 0;
    DrDbBlock* target = drawing.GetBlockTable()->FindBlock(text);
    DrDbBlock* block = c.GetBlock();
    UnselectAll(*block);
    int found = 0;
    for (DrDbEntity* e = target ? block->GetFirstEntity() : nullptr; e; e = e->Next()) {
        if (e->IsErased() || !EntityTypeHas(e->GetType(), kTraitBlockRef)) continue;
        auto* ref = dynamic_cast<DrDbBlockRef*>(e);
        if (!ref || ref->GetRefBlock() != target) continue;
        SelectEntity(*block, e, true);
        ++found;
    }
    if (found == 0) {
        Tell(w, u"Not Found", os::MB_ICONSTOP);
        return 0;
    }
    char16_t message[64];
    FormatText(message, 64, u"%d entities have been found", found);
    Tell(w, message, os::MB_ICONSTOP);
    c.ZoomToSelection();
    return 1;
}

uint8_t Find(DrWindow& w) {
    const DrCommandContext c(w);
    DrDbBlock* block = c.GetBlock();
    DrDrawing* drawing = c.GetDrawing();
    if (!block || !drawing || !HasLiveEntity(block)) {
        c.MessageBox(LangTable().GetText(u"DG_QS_NOENTS"), os::MB_OK | os::MB_ICONEXCLAMATION);
        return 0;
    }
    os::HMENU menu = os::CreatePopupMenu();
    if (!menu) return 0;
    os::AppendMenu(menu, os::MF_STRING, kFindById, LangTable().GetText(u"FIND_BY_ID"));
    os::AppendMenu(menu, os::MF_STRING, kFindBlockRefs, LangTable().GetText(u"FIND_BLOCKREFS"));
    os::Point at{c.View().cursorPx, c.View().cursorPy};
    os::ClientToScreen(c.Hwnd(), &at);
    const os::UINT choice =
        os::UINT(os::TrackPopupMenu(menu, os::TPM_RETURNCMD | os::TPM_NONOTIFY, at.x, at.y, 0, c.Hwnd(), nullptr));
    os::DestroyMenu(menu);
    uint8_t result = 0;
    if (choice == kFindById) result = FindById(w, *drawing);
    else if (choice == kFindBlockRefs) result = FindBlockRefs(w, *drawing);
    c.TakeFocus();
    return result;
}

void UndoRedo(DrWindow& w, bool redo) {
    const DrCommandContext c(w);
    DrUndoList* undo = UndoListOf(w);
    DrDbBlock* block = c.GetBlock();
    if (!undo || !block) return;
    if (redo ? undo->Redo(block) : undo->Undo(block)) {
        if (!redo) c.ApplyBlockSettings();
        c.Invalidate();
        return;
    }
    if (!CommandsHooks().plainEnvironment.undoMessages || CommandsHooks().plainEnvironment.undoMessages())
        c.MessageBox(LangTable().GetText(redo ? u"REDO_EMPTY" : u"UNDO_EMPTY"), os::MB_OK | os::MB_ICONEXCLAMATION);
}

// The layouts act only while a layout (model space or paper) is shown.
void ShowLayout(DrWindow& w, int32_t id) {
    const DrCommandContext c(w);
    DrDbBlock* block = c.GetBlock();
    if (!block || block->IsOrdinary()) return;
    if (id == 423)
        c.ShowNextLayout();
    else if (id == 424)
        c.ShowPrevLayout();
    else
        c.ShowModelSpace();
}

// The default strings into "DR_original.lng" of the engine folder.
void SaveOriginalStrings(DrWindow& w) {
    const DrCommandContext c(w);
    CWvLangTable& table = LangTable();
    table.SetName(u"English");
    std::u16string path =
        CommandsHooks().plainEnvironment.engineFolder ? CommandsHooks().plainEnvironment.engineFolder() : u".";
    if (!path.empty() && path.back() != u'/' && path.back() != u'\\') path += u'/';
    path += kOriginalStrings;
    const bool saved = table.SaveFile(path.c_str());
    char16_t message[CWvLangTable::kFileNameCapacity + 64];
    FormatText(message, std::size(message),
               saved ? u"Original strings have been saved into the file\n%s" : u"Can not write the file\n%s",
               saved ? table.GetFileName() : path.c_str());
    Tell(w, message, saved ? os::MB_ICONINFORMATION : os::MB_ICONSTOP);
    c.TakeFocus();
}

void ToggleEntityExtents(DrWindow& w) {
    const DrCommandContext c(w);
    ViewOptions().extentsOutlines = !ViewOptions().extentsOutlines;
    c.Invalidate();
}

// The adaptors of the plain command list's actions.
template <auto F>
uint8_t Run(DrWindow& w, int32_t) {
    std::invoke(F, w);
    return 0;
}
template <auto F>
uint8_t Answer(DrWindow& w, int32_t) {
    return F(w);
}
template <auto Dialog>
uint8_t Settings(DrWindow& w, int32_t) {
    return Confirmed(w, Dialog(&w));
}
// The window repaints with what the table dialog changed and takes the
// focus back.
template <auto Dialog>
uint8_t TableDialog(DrWindow& w, int32_t) {
    const DrCommandContext c(w);
    Dialog(&w);
    c.Invalidate();
    c.TakeFocus();
    return 0;
}

// The actions that are more than a call.
uint8_t ReportOnly(DrWindow&, int32_t) { return 0; }
uint8_t ToggleOrtho(DrWindow& w, int32_t) {
    const DrCommandContext c(w);
    c.SetOrtho(!c.IsOrtho());
    return 0;
}
uint8_t ZoomSelection(DrWindow& w, int32_t) {
    const DrCommandContext c(w);
    c.ZoomToSelection();
    return 0;
}
uint8_t ShowLayoutCommand(DrWindow& w, int32_t id) {
    ShowLayout(w, id);
    return 0;
}
uint8_t ActivateViewport(DrWindow& w, int32_t) {
    const DrCommandContext c(w);
    c.Viewports().SetViewportActiveAtCursor(true);
    return 0;
}
uint8_t DeactivateViewport(DrWindow& w, int32_t) {
    const DrCommandContext c(w);
    c.Viewports().SetViewportActiveAtCursor(false);
    return 0;
}
uint8_t SwitchViewport(DrWindow& w, int32_t) {
    const DrCommandContext c(w);
    c.Viewports().SwitchViewportAtCursor();
    return 0;
}
uint8_t EndBlockEditing(DrWindow& w, int32_t) {
    const DrCommandContext c(w);
    c.BlockEdit().EndBlockEdit();
    return 0;
}
uint8_t Layers(DrWindow& w, int32_t) {
    const DrCommandContext c(w);
    RunLayersDialog(&w, static_cast<DrDbViewport*>(InputOf(w).menuViewport));
    c.TakeFocus();
    return 0;
}
uint8_t FillColor(DrWindow& w, int32_t) {
    EditCurrentColor(w, kPropCurrentFillColor);
    return 0;
}
uint8_t BlocksDialog(DrWindow& w, int32_t) {
    const DrCommandContext c(w);
    RunBlocksDialog(&w, nullptr);
    c.Invalidate();
    c.TakeFocus();
    return 0;
}
uint8_t ClipboardCut(DrWindow& w, int32_t) {
    CopyToClipboard(w, true);
    return 0;
}
uint8_t ClipboardCopy(DrWindow& w, int32_t) {
    CopyToClipboard(w, false);
    return 0;
}
uint8_t ClearUndo(DrWindow& w, int32_t) {
    if (DrUndoList* undo = UndoListOf(w)) undo->Clear();
    return 0;
}
uint8_t Undo(DrWindow& w, int32_t) {
    UndoRedo(w, false);
    return 0;
}
uint8_t Redo(DrWindow& w, int32_t) {
    UndoRedo(w, true);
    return 0;
}
uint8_t PointsArray(DrWindow& w, int32_t) {
    ImportPointsArray(w, nullptr);
    return 0;
}
uint8_t SelectOn(DrWindow& w, int32_t) {
    const DrCommandContext c(w);
    c.CancelCommand(true);
    return 0;
}
uint8_t SelectOff(DrWindow& w, int32_t) {
    const DrCommandContext c(w);
    c.CancelCommand(false);
    return 0;
}
uint8_t Terrain(DrWindow& w, int32_t id) {
    RunTerrainCommand(w, id);
    return 0;
}
uint8_t Plugins(DrWindow& w, int32_t) {
    if (CommandsHooks().pluginsDialog) CommandsHooks().pluginsDialog(w);
    return 0;
}
uint8_t HatchSelected(DrWindow& w, int32_t) {
    HatchSelectedShapes(w, 1);
    return 0;
}
uint8_t HatchSelectedWithPattern(DrWindow& w, int32_t) {
    HatchSelectedShapes(w, 2);
    return 0;
}
uint8_t Jumps(DrWindow& w, int32_t) {
    const DrCommandContext c(w);
    c.Change().ToggleJumps();
    c.Invalidate();
    return 0;
}
uint8_t LineArray(DrWindow& w, int32_t) {
    const DrCommandContext c(w);
    RunLineArrayDialog(&w);
    c.TakeFocus();
    return 0;
}

// clang-format off
#define DR_PLAIN_COMMAND_CASE(constant, number, name, promptKey, action) case constant: return action(w, id);
#define DR_PLAIN_ACTION_CASE(constant, number, action) case constant: return action(w, id);
// clang-format on

uint8_t Dispatch(DrWindow& w, int32_t id) {
    switch (id) {
        DR_PLAIN_COMMAND_ROWS(DR_PLAIN_COMMAND_CASE)
        DR_PLAIN_COMMAND_ACTIONS(DR_PLAIN_ACTION_CASE)
    default:
        if (id >= kFirstTerrainCommand && id <= kLastTerrainCommand) RunTerrainCommand(w, id);
        return 0;
    }
}

#undef DR_PLAIN_COMMAND_CASE
#undef DR_PLAIN_ACTION_CASE

}  // namespace


bool TerrainKey(DrWindow& window, os::UINT key) {
    return CommandsHooks().terrainKey && CommandsHooks().terrainKey(window, key, os::GetKeyState(os::VK_SHIFT) < 0,
                                                                    os::GetKeyState(os::VK_CONTROL) < 0);
}

bool RunTerrainCommand(DrWindow& window, int32_t id) {
    return CommandsHooks().terrainCommand && CommandsHooks().terrainCommand(window, id);
}

uint8_t DispatchPlainCommand(DrWindow& window, int32_t id, uint32_t mode) {
    const DrWindowGuard guard(window);
    const uint8_t result = Dispatch(window, id);
    if (guard.Alive()) RaisePlainCommand(window, id, mode);
    return result;
}
