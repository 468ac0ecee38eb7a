/*
 * Gives the modify commands a shared layer over a window: each helper reaches the current block,
 * drawing or view through a short-lived DrCommandContext and passes the edit, pick or popup on to
 * the database and UI functions. The pick tolerance and the picking window are borrowed for one
 * call and put back. Helpers that run a menu or dialog hold a DrWindowGuard, because the window
 * may be gone when the call returns. DrGripsSetting spans a whole run instead, so its Save needs a
 * matching Restore.
 */
#include "commands/modify/DrModifyCommand.h"

#include "base/CWvLangTable.h"
#include "base/TextFormat.h"
#include "base/TextHelpers.h"
#include "commands/framework/CBaseCmd.h"
#include "commands/framework/DrDialogEntries.h"
#include "commands/input/DrSelTransform.h"
#include "commands/input/DrWindowInput.h"
#include "database/aids/DrSelSettings.h"
#include "database/drawing/DrDrawing.h"
#include "database/entity/DrDbBlock.h"
#include "database/entity/DrDbEntity.h"
#include "database/entity/DrSelSet.h"
#include "database/undo/DrUndoList.h"
#include "edit/selection/DrSelTransform.h"
#include "geometry/CGeLine.h"
#include "database/undo/DrEvents.h"
#include "core/constants.h"
#include "ui/menu.h"
#include "ui/msgbox.h"
#include "view/CCoordSpace.h"
#include "view/DrWindowPointer.h"
#include "view/DrWindowView.h"
#include "view/DrWindowGuard.h"

int64_t SelectionCount(DrWindow& w) {
    DrDbBlock* block = DrCommandContext(w).GetBlock();
    // A window without a current block counts as having nothing selected, so RequireSelection
    // refuses there as well.
    return block ? block->GetSelSet().GetCount() : 0;
}

bool RequireSelection(CBaseCmd& cmd) {
    if (SelectionCount(*cmd.Window()) > 0) return true;
    cmd.Message(u"NOSELENTS", os::MB_OK | os::MB_ICONSTOP);
    return false;
}

DrUndoList* WindowUndo(DrWindow& w) {
    DrDrawing* drawing = DrCommandContext(w).GetDrawing();
    return drawing ? drawing->GetUndoList() : nullptr;
}

void RebuildGrips(DrDbBlock& block) { block.GetSelSet().BuildGrips(false); }

void DrGripsSetting::Save() {
    // A second Save within one run keeps the value from before the run.
    if (!m_held) saved = SelSettings().enableGrips ? 1 : 0;
    SelSettings().enableGrips = false;
    m_held = true;
}

void DrGripsSetting::Restore() {
    // Without a held Save nothing is written, so a second Restore cannot undo a grips setting
    // changed since the first.
    if (!m_held) return;
    SelSettings().enableGrips = saved != 0;
    m_held = false;
}

bool HasTypeIn(const DrDbEntity& e, uint32_t mask) {
    // Bit 0 stands for kEntLine. A type 7 codes above it tests bit 7, which is set in
    // kCurveEdgeTypes (0x2018F) and clear in kBreakableTypes (0x2010F). The range check comes
    // first because shifting a 32-bit mask by a negative count or by 32 and more is undefined.
    const int bit = e.GetType() - kEntLine;
    return bit >= 0 && bit < 32 && (mask >> bit & 1u) != 0;
}

CGeRect PickSquare(DrWindow& w, const CGePoint& p) { return DrCommandContext(w).Pointer().GetPickRectAt(p); }

DrDbEntity* PickAt(DrWindow& w, const CGePoint& p) {
    const DrCommandContext c(w);
    DrDbBlock* block = c.GetBlock();
    if (!block) return nullptr;
    // The picking window and the tolerance are set only for the PickEntity call and are both reset
    // before the result is looked at, so a refused pick leaves nothing behind either.
    block->SetPickingWindow(&w);
    SetPickTolerance(c.Space().ScaleX());
    bool refused = false;
    DrDbEntity* hit = block->PickEntity(PickSquare(w, p), c.Pointer().GetPickBoxSize(), &refused);
    SetPickTolerance(0.0);
    block->SetPickingWindow(nullptr);
    return refused ? nullptr : hit;
}

uint32_t TrackMenuKeepingClick(DrWindow& w, std::initializer_list<DrMenuItem> items) {
    const bool swallow = InputOf(w).swallowClick;
    const DrWindowGuard guard(w);
    const uint32_t chosen = TrackCommandMenu(w, items);
    // The window can be destroyed while the menu is open. Then w must not be touched again, and
    // the choice is reported as dismissed.
    if (!guard.Alive()) return 0;
    InputOf(w).swallowClick = swallow;
    return chosen;
}

int TransformSelection(DrWindow& w, const DrSelTransform& t, bool copy) {
    const DrCommandContext c(w);
    DrDbBlock* block = c.GetBlock();
    if (!block) return 0;
    // The group opens before the first change and closes when the function returns, so the edits
    // of the whole selection fall inside it. An unknown kind changes nothing and returns 0.
    DrUndoGroupScope group(c.GetDrawing());
    int count = 0;
    switch (t.kind) {
    case DrSelTransform::kMove: count = SelMove(*block, t.offset.x, t.offset.y, copy, false); break;
    case DrSelTransform::kRotate: count = SelRotate(*block, t.first, t.angle, copy, false); break;
    case DrSelTransform::kScale: count = SelScale(*block, t.first, t.factor, copy, false); break;
    case DrSelTransform::kMirror:
        count = SelMirror(*block, CGeLine{t.first.x, t.first.y, t.second.x, t.second.y}, copy, false);
        break;
    default: break;
    }
    RebuildGrips(*block);
    return count;
}

DrSelTransform MovePreview(const CGePoint& offset) {
    DrSelTransform t;
    t.kind = DrSelTransform::kMove;
    t.offset = offset;
    return t;
}

DrSelTransform RotatePreview(const CGePoint& centre, double angle) {
    DrSelTransform t;
    t.kind = DrSelTransform::kRotate;
    t.first = centre;
    t.angle = angle;
    return t;
}

DrSelTransform ScalePreview(const CGePoint& base, double factor) {
    DrSelTransform t;
    t.kind = DrSelTransform::kScale;
    t.first = base;
    t.factor = factor;
    return t;
}

DrSelTransform MirrorPreview(const CGePoint& first, const CGePoint& second) {
    DrSelTransform t;
    t.kind = DrSelTransform::kMirror;
    t.first = first;
    t.second = second;
    return t;
}

void SetTitleWithMode(DrWindow& w, const char16_t* titleKey, const std::u16string& mode) {
    char16_t title[kDrWindowTextCapacity];
    FormatText(title, kDrWindowTextCapacity, u"%s (%s)", LangTable().GetText(titleKey), mode.c_str());
    DrCommandContext(w).SetPromptTitle(title);
}

uint32_t TrackPopupKeepingClick(DrWindow& w, const std::vector<DrPopupItem>& items) {
    os::HMENU menu = os::CreatePopupMenu();
    if (!menu) return 0;
    for (const DrPopupItem& item : items) {
        // Id 0 marks a separator and is also the result for a dismissed popup, so no selectable
        // item may use it.
        if (item.id == 0) {
            os::AppendMenu(menu, os::MF_SEPARATOR, 0, nullptr);
            continue;
        }
        const os::UINT flags = os::MF_STRING | (item.checked ? os::MF_CHECKED : 0) | (item.grayed ? os::MF_GRAYED : 0);
        os::AppendMenu(menu, flags, item.id, item.key ? LangTable().GetText(item.key) : item.text.c_str());
    }
    // The flag is read before the menu runs and written back afterwards, which discards any change
    // made to it while the menu was up.
    const bool swallow = InputOf(w).swallowClick;
    const DrWindowGuard guard(w);
    const uint32_t chosen = TrackMenu(w, menu);
    if (!guard.Alive()) return 0;
    InputOf(w).swallowClick = swallow;
    return chosen;
}

std::u16string ValueText(double value) {
    char16_t text[64];
    FormatNumber(value, text, 64, 5, true);
    return text;
}

bool AskValue(DrWindow& w, const char16_t* caption, const char16_t* promptKey, std::u16string& text, bool atCursor) {
    const DrCommandContext c(w);
    constexpr size_t kCapacity = 31;
    char16_t buffer[kCapacity] = {};
    // copy adds no terminator. The zeroed buffer and the limit of 30 characters leave the last
    // element as the end mark, so a text of 40 characters is offered as its first 30.
    text.copy(buffer, kCapacity - 1);
    // (-1, -1) asks for the centred position and stays when either cursor coordinate is negative.
    os::Point position{-1, -1};
    if (atCursor && c.View().cursorPx >= 0 && c.View().cursorPy >= 0) position = {c.View().cursorPx, c.View().cursorPy};
    const DrWindowGuard guard(w);
    const bool ok = RunInputDialog(c.Hwnd(), position, caption, LangTable().GetText(promptKey), buffer, kCapacity);
    if (!guard.Alive()) return false;
    c.Invalidate();
    c.TakeFocus();
    // A cancelled dialog leaves the caller's text as it was.
    if (ok) text = buffer;
    return ok;
}
