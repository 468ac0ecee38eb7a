// DrWindowTabs: the layout tab strip of windows made with tabs.
#include "base/CWvLangTable.h"
#include "core/os.h"
#include "database/entity/DrDbBlock.h"
#include "database/tables/DrDbBlockTable.h"
#include "database/drawing/DrDrawing.h"
#include "database/undo/DrEvents.h"
#include "tabstrip/CWvBaseTab.h"
#include "view/DrWindow.h"
#include "view/panels/CWndTabs.h"
#include "view/panels/DrNavigator.h"

namespace {

constexpr int32_t kLayoutsCommand = 516;

}  // namespace

void DrWindowTabs::CreateTabs(int x, int y, int width, int height) {
    m_w.m_frame.tabStrip->ApplyWindowLook();
    if (m_w.m_frame.tabStrip->Create(m_w.m_frame.instance, x, y + height - m_w.m_frame.tabStrip->StripHeight(), width,
                                     m_w.m_frame.parent)) {
        m_w.m_frame.tabStrip->Layout();
        m_w.m_frame.tabStrip->Invalidate();
    }
}

bool DrWindowTabs::OnTabSelect(CWvBaseTab* tab) {
    if (!tab) return false;
    if (m_w.m_view.block) {
        DrDrawing* drawing = m_w.GetDrawing();
        DrDbBlockTable* table = drawing ? drawing->GetBlockTable() : nullptr;
        auto* block = table ? static_cast<DrDbBlock*>(table->FindById(tab->m_id)) : nullptr;
        if (!block || block == m_w.m_view.block) return false;
        return m_w.SetBlock(block, false);
    }
    DrEventRaise raise(kEventTabSelect);
    if (!raise.Active()) return false;
    raise.Data().window = &m_w;
    raise.Data().ints[1] = int32_t(uint32_t(tab->m_id));
    raise.Call();
    return raise.Answer() != 0;
}

bool DrWindowTabs::OnTabMenu(CWvBaseTab*, os::Point) {
    if (!m_w.m_view.block) return false;
    if (WindowCommandHooks().executeCommand) WindowCommandHooks().executeCommand(m_w, kLayoutsCommand, 0);
    RebuildTabs();
    return false;
}

bool DrWindowTabs::RebuildTabs() {
    if (!m_w.m_frame.tabStrip || !m_w.m_view.block) return false;
    ClearTabs();
    if (!m_w.m_view.block->IsModelSpace() && !m_w.m_view.block->IsLayout()) return true;
    DrDrawing* drawing = m_w.GetDrawing();
    DrDbBlockTable* table = drawing ? drawing->GetBlockTable() : nullptr;
    DrDbBlock* first = table ? table->FirstBlock() : nullptr;
    for (DrDbBlock* b = first; b; b = DrDbBlockTable::Next(b)) {
        if (b != first && !b->IsModelSpace() && !b->IsLayout()) continue;
        if (b->GetFlags() & DrDbTableRecord::kFlagDeleted) continue;
        AddTab(int64_t(b->m_id), b->GetDisplayName(), b->GetDescription(), b);
    }
    SelectTabById(int64_t(m_w.m_view.block->m_id));
    return true;
}

bool DrWindowTabs::AddTab(int64_t id, const char16_t* caption, const char16_t* tooltip, void* user) {
    if (!m_w.m_frame.tabStrip || m_w.m_frame.tabStrip->FindTab(uint64_t(id))) return false;
    return m_w.m_frame.tabStrip->AddTab(new CWvBaseTab(uint64_t(id), caption, tooltip, user)) != nullptr;
}

bool DrWindowTabs::SelectTabById(int64_t id) {
    if (!m_w.m_frame.tabStrip) return false;
    CWvBaseTab* tab = m_w.m_frame.tabStrip->FindTab(uint64_t(id));
    if (!tab) return false;
    m_w.m_frame.tabStrip->Select(tab, false);
    m_w.m_frame.tabStrip->Invalidate();
    return true;
}

void DrWindowTabs::ClearTabs() {
    if (m_w.m_frame.tabStrip) m_w.m_frame.tabStrip->RemoveAllTabs();
}

void DrWindow::DestroyPanels() {
    if (m_frame.tabStrip) {
        m_tabs.ClearTabs();
        // The strip's window goes with its object.
        if (os::HWND strip = m_frame.tabStrip->GetWindow(); strip && os::IsWindow(strip)) {
            os::SetWindowLongPtr(strip, os::GWLP_USERDATA, 0);
            os::DestroyWindow(strip);
        }
        delete m_frame.tabStrip;
        m_frame.tabStrip = nullptr;
    }
    // The navigator is freed and its window destroyed with the CAD window.
    delete m_frame.navigator;
    m_frame.navigator = nullptr;
    if (m_frame.magnifierBitmap) os::DeleteObject(m_frame.magnifierBitmap);
    m_frame.magnifierBitmap = nullptr;
}
