// DrWindowTabs: the layout tab strip of windows made with tabs.
#include "base/CWvLangTable.h"
#include "core/os.h"
#include "database/entity/DrDbBlock.h"
#include "database/tables/DrDbBlockTable.h"
#include "database/drawing/DrDrawing.h"
#include "database/undo/DrEvents.h"
#include "tabstrip/CWvBaseTab.h"
#include "view/DrWindowParts.h"
#include "view/panels/CWndTabs.h"
#include "view/panels/DrNavigator.h"

namespace {

constexpr int32_t kLayoutsCommand = 516;

}  // namespace

void DrWindowTabs::MakeStrip() {
    // A second call keeps the strip already made. The other methods test m_strip, so a window for
    // which this was not called has no tabs and a strip height of 0.
    if (!m_strip) m_strip = new CWndTabs(m_w);
}

void DrWindowTabs::CreateTabs(int x, int y, int width, int height) {
    if (!m_strip) return;
    m_strip->ApplyWindowLook();
    // The strip sits on the bottom edge: with y 0, height 600 and a strip 20 high it starts at
    // 580. It is laid out only when Create answers true.
    if (m_strip->Create(m_w.Frame().instance, x, y + height - m_strip->StripHeight(), width, m_w.Frame().parent)) {
        m_strip->Layout();
        m_strip->Invalidate();
    }
}

int DrWindowTabs::StripHeight() const { return m_strip ? m_strip->StripHeight() : 0; }

void DrWindowTabs::ResizeStrip(int x, int y, int width) {
    if (m_strip) m_strip->Resize(x, y, width);
}

void DrWindowTabs::InvalidateStrip() {
    if (m_strip) m_strip->Invalidate();
}

bool DrWindowTabs::OnTabSelect(CWvBaseTab* tab) {
    if (!tab) return false;
    if (m_w.GetBlock()) {
        DrDrawing* drawing = m_w.GetDrawing();
        DrDbBlockTable* table = drawing ? drawing->GetBlockTable() : nullptr;
        auto* block = table ? static_cast<DrDbBlock*>(table->FindById(tab->m_id)) : nullptr;
        // A tab whose id is not in the block table, or whose block is already shown, answers false
        // and leaves the window as it is.
        if (!block || block == m_w.GetBlock()) return false;
        return m_w.SetBlock(block, false);
    }
    DrEventRaise raise(kEventTabSelect);
    // Without an active event nothing can answer, so the selection is refused; otherwise the
    // answer decides, 0 meaning no.
    if (!raise.Active()) return false;
    raise.Data().window = &m_w;
    raise.Data().ints[1] = int32_t(uint32_t(tab->m_id));
    raise.Call();
    return raise.Answer() != 0;
}

bool DrWindowTabs::OnTabMenu(CWvBaseTab*, os::Point) {
    if (!m_w.GetBlock()) return false;
    if (WindowCommandHooks().executeCommand) WindowCommandHooks().executeCommand(m_w, kLayoutsCommand, 0);
    // Rebuilt after the command returns, and also when no hook is set, since the command may have
    // changed the layouts the tabs stand for.
    RebuildTabs();
    return false;
}

bool DrWindowTabs::RebuildTabs() {
    DrDbBlock* shown = m_w.GetBlock();
    if (!m_strip || !shown) return false;
    ClearTabs();
    // A shown block of another kind leaves the strip empty, which still counts as success.
    if (!shown->IsModelSpace() && !shown->IsLayout()) return true;
    DrDrawing* drawing = m_w.GetDrawing();
    DrDbBlockTable* table = drawing ? drawing->GetBlockTable() : nullptr;
    DrDbBlock* first = table ? table->FirstBlock() : nullptr;
    for (DrDbBlock* b = first; b; b = DrDbBlockTable::Next(b)) {
        // The table's first block gets a tab whatever its kind; the later ones must be model space
        // or a layout.
        if (b != first && !b->IsModelSpace() && !b->IsLayout()) continue;
        if (b->GetFlags() & DrDbTableRecord::kFlagDeleted) continue;
        AddTab(int64_t(b->m_id), b->GetDisplayName(), b->GetDescription(), b);
    }
    SelectTabById(int64_t(shown->m_id));
    return true;
}

bool DrWindowTabs::AddTab(int64_t id, const char16_t* caption, const char16_t* tooltip, void* user) {
    // A second tab with the same id is refused before anything is allocated, so SelectTabById
    // cannot meet two candidates.
    if (!m_strip || m_strip->FindTab(uint64_t(id))) return false;
    return m_strip->AddTab(new CWvBaseTab(uint64_t(id), caption, tooltip, user)) != nullptr;
}

bool DrWindowTabs::SelectTabById(int64_t id) {
    if (!m_strip) return false;
    CWvBaseTab* tab = m_strip->FindTab(uint64_t(id));
    if (!tab) return false;
    m_strip->Select(tab, false);
    m_strip->Invalidate();
    return true;
}

void DrWindowTabs::ClearTabs() {
    if (m_strip) m_strip->RemoveAllTabs();
}

void DrWindowTabs::DestroyStrip() {
    if (!m_strip) return;
    ClearTabs();
    // The strip's window goes with its object.
    if (os::HWND strip = m_strip->GetWindow(); strip && os::IsWindow(strip)) {
        // DestroyWindow sends messages to the window before it returns. The user data is zero by
        // then, and the object is deleted only afterwards.
        os::SetWindowLongPtr(strip, os::GWLP_USERDATA, 0);
        os::DestroyWindow(strip);
    }
    delete m_strip;
    m_strip = nullptr;
}

void DrWindow::DestroyPanels() {
    m_tabs.DestroyStrip();
    m_navigation.Destroy();
}
