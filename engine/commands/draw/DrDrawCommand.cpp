#include "commands/draw/DrDrawCommand.h"

#include "base/CWvLangTable.h"
#include "base/TextFormat.h"
#include "commands/framework/CBaseCmd.h"
#include "commands/framework/DrCommandText.h"
#include "commands/framework/DrTypedInput.h"
#include "core/window.h"
#include "database/drawing/DrDrawing.h"
#include "database/entity/DrDbBlock.h"
#include "database/entity/DrDbEntity.h"
#include "ui/menu.h"
#include "view/DrWindow.h"

DrDbEntity* HideTemp(DrDbEntity* entity) {
    if (entity) entity->SetFlag(kEntFlagHidden, true);
    return entity;
}

void CommitTempEntity(DrWindow& w, DrDbEntity* entity) {
    if (!entity) return;
    entity->SetFlag(kEntFlagHidden, false);
    entity->Regen();
    DrDbBlock* block = entity->GetBlock();
    if (block) block->UpdateExtents(entity);
    if (DrDrawing* drawing = block ? block->GetDrawing() : nullptr) drawing->EntityAdded(entity, true);
    w.ApplyBlockSettings();
    w.Invalidate();
}

void DropTempEntityOf(DrWindow& w, DrDbEntity* entity) {
    if (entity) DropTempEntity(entity->GetBlock() ? entity->GetBlock() : w.GetBlock(), entity);
}

void SetConstruction(DrWindow& w, bool on) {
    if (DrDbBlock* block = w.GetBlock()) block->SetEventsSuppressed(on);
}

void SetCommandTitle(DrWindow& w, const char16_t* titleKey, const char16_t* modeKey) {
    char16_t title[DrWindow::kTextCapacity];
    if (modeKey)
        FormatText(title, DrWindow::kTextCapacity, u"%s (%s)", LangTable().GetText(titleKey), LangTable().GetText(modeKey));
    else
        FormatText(title, DrWindow::kTextCapacity, u"%s", LangTable().GetText(titleKey));
    FormatText(w.m_szPrompt, DrWindow::kTextCapacity, u" %.254s ", title);
}

bool SingleEntity(const DrWindow& w) { return w.m_bSwitch359; }

void SetSegmentEnd(DrWindow& w, const CGePoint& end, double direction) {
    w.m_ptSegmentEnd = end;
    w.m_dSegmentAngle = direction;
}

uint32_t TrackCommandMenu(DrWindow& w, std::initializer_list<DrMenuItem> items) {
    os::HMENU menu = os::CreatePopupMenu();
    if (!menu) {
        w.m_bSwallowClick = false;
        return 0;
    }
    for (const DrMenuItem& item : items) {
        if (item.id == 0)
            os::AppendMenu(menu, os::MF_SEPARATOR, 0, nullptr);
        else
            os::AppendMenu(menu, os::MF_STRING | (item.checked ? os::MF_CHECKED : 0), item.id,
                           LangTable().GetText(item.key));
    }
    return TrackMenu(w, menu);
}

uint32_t TrackMenu(DrWindow& w, os::HMENU menu) {
    os::Point p{w.m_nCursorPx, w.m_nCursorPy};
    os::ClientToScreen(w.m_hWnd, &p);
    w.m_bSwallowClick = true;
    const auto chosen = uint32_t(
        os::TrackPopupMenu(menu, os::TPM_LEFTALIGN | os::TPM_RETURNCMD | os::TPM_NONOTIFY, p.x, p.y, 0, w.m_hWnd, nullptr));
    os::DestroyMenu(menu);
    if (DrWindow::IsValid(&w)) w.Invalidate();
    return chosen;
}

bool TypedPointAsClick(CBaseCmd& cmd, const char16_t* text) {
    CGePoint point;
    if (!ParseTypedPoint(*cmd.window, text, point, true, false)) return false;
    cmd.SimulatePoint(point);
    return true;
}
