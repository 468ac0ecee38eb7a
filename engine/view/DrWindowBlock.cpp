// DrWindow: the shown block, the settings the window takes from it and its
// drawing, the window extents, and block and shape editing.
#include <algorithm>

#include "base/CWvLangTable.h"
#include "core/os.h"
#include "database/entity/DrDbBlock.h"
#include "database/tables/DrDbBlockTable.h"
#include "database/tables/DrDbLayerTable.h"
#include "database/drawing/DrDrawing.h"
#include "database/undo/DrEvents.h"
#include "entities/ops/ShapeEdit.h"
#include "entities/refs/DrXrefDrw.h"
#include "entities/shapes/DrDbShape.h"
#include "ui/msgbox.h"
#include "view/DrViewOptions.h"
#include "view/DrWindowParts.h"
#include "view/panels/DrNavigator.h"

namespace {

constexpr CGeRect kDefaultExtents{0.0, 0.0, 100.0, 100.0};

// Zero extents are replaced by the square from 0,0 to 100,100, so a block with nothing to measure
// still gives the window an area to show.
CGeRect ExtentsOf(const DrDbBlock& block) {
    const CGeRect& e = block.GetExtents();
    return e.IsZero() ? kDefaultExtents : e;
}

CGeRect Union(const CGeRect& a, const CGeRect& b) {
    return {std::min(a.xmin, b.xmin), std::min(a.ymin, b.ymin), std::max(a.xmax, b.xmax), std::max(a.ymax, b.ymax)};
}

// Both the property window and the host's hook may be absent; the call then does nothing.
void UpdatePropWnd(void* propWnd, bool rebuild) {
    if (propWnd && WindowHostHooks().updatePropWnd) WindowHostHooks().updatePropWnd(propWnd, rebuild);
}

}  // namespace

// Null when no block is shown, so callers have to check the result.
DrDrawing* DrWindow::GetDrawing() const { return m_view.block ? m_view.block->GetDrawing() : nullptr; }

// The pointer leads into the drawing itself and must not be kept beyond it.
const DrDrawingSettings* DrWindow::GetDrawingSettings() const {
    const DrDrawing* drawing = GetDrawing();
    return drawing ? &drawing->GetSettings() : nullptr;
}

// Without a window handle there is nothing to attach a timer to. SetBlock calls this on both of
// its paths, so showing no block also stops the check.
void DrWindow::UpdateXrefTimer() {
    if (!m_frame.hwnd) return;
    if (!m_view.block)
        os::KillTimer(m_frame.hwnd, kTimerXrefCheck);
    else if (XrefCheckWanted())
        os::SetTimer(m_frame.hwnd, kTimerXrefCheck, DrXrefDrw::kCheckIntervalMs, nullptr);
}

// Showing the same block again only takes its settings anew: the view, the attach events and the
// tabs are left alone. A null block is allowed and detaches the window from its drawing.
bool DrWindow::SetBlock(DrDbBlock* block, bool rebuildTabs) {
    if (block == m_view.block) {
        if (block) ApplyBlockSettings();
        UpdateXrefTimer();
        return true;
    }
    // Stored before anything else, because ApplyBlockSettings and the extents event read the shown
    // block from here.
    m_view.block = block;
    if (block) {
        DrDrawing* drawing = block->GetDrawing();
        ApplyBlockSettings();
        SetExtents(ExtentsOf(*block), true);
        // A locked view stays where it is. Otherwise the block's own view rectangle is shown, or
        // the window extents when that rectangle is zero.
        if (!m_bViewLocked) ShowRect(block->GetViewRect().IsNonZero() ? block->GetViewRect() : m_rcExtents);
        if (drawing) drawing->UpdateWinFonts();
        {
            DrEventRaise raise(kEventDrawingAttached);
            if (raise.Active()) {
                raise.Data().window = this;
                raise.Data().block = block;
                raise.Data().drawing = drawing;
                raise.Call();
            }
        }
        void* layer = drawing && drawing->GetLayerTable() ? drawing->GetLayerTable()->GetCurrentLayer() : nullptr;
        {
            DrEventRaise raise(kEventLayer);
            if (raise.Active()) {
                raise.Data().window = nullptr;
                raise.Data().drawing = static_cast<DrDrawing*>(layer);
                raise.Call();
            }
        }
        if (DrNavigator* navigator = m_navigation.Navigator()) navigator->UpdatePicture();
    } else {
        // The aid pointers leave the drawing, which may go next.
        ApplyBlockSettings();
        DrEventRaise raise(kEventViewChanged);
        if (raise.Active()) {
            raise.Data().window = this;
            raise.Call();
        }
    }
    UpdatePropWnd(m_frame.propWnd, block != nullptr);
    if (rebuildTabs) m_tabs.RebuildTabs();
    UpdateXrefTimer();
    return true;
}

// With no block, the aids in use become the window's own records; with a drawing, they become the
// drawing's. SetBlock runs this at each change of block, and EndBlockEdit once more after the
// extents are updated.
void DrWindow::ApplyBlockSettings() {
    if (!m_view.block) {
        m_aids.polar = &m_aids.ownPolar;
        m_aids.osnap = &m_aids.ownOsnap;
        m_aids.grid = &m_aids.ownGrid;
        m_aids.limits = &m_aids.ownLimits;
        return;
    }
    DrDbBlock& block = *m_view.block;
    // Regeneration may change the extents, so it comes before they are read.
    block.RegenMarked();
    SetExtents(ExtentsOf(block), true);
    DrDrawing* drawing = block.GetDrawing();
    if (!drawing) return;
    const DrDrawingSettings& s = drawing->GetSettings();
    if (block.IsLayout()) {
        m_rcPaper = block.GetPaperRect();
        m_paintOptions.backgroundColor = os::COLORREF(s.paperBackgroundColor);
        m_paintOptions.cursorColor = os::COLORREF(s.paperCursorColor);
        m_paintOptions.foregroundColor = os::COLORREF(s.paperForegroundColor);
        m_paintOptions.paperColor = os::COLORREF(s.paperSheetColor);
        m_paintOptions.paperBorderColor = os::COLORREF(s.paperSheetColor);
    } else {
        // Cleared so that the paper of a layout shown before does not stay behind in model space
        // or an ordinary block.
        m_rcPaper = CGeRect{};
        m_paintOptions.backgroundColor = os::COLORREF(s.modelBackgroundColor);
        m_paintOptions.cursorColor = os::COLORREF(s.modelCursorColor);
        m_paintOptions.foregroundColor = os::COLORREF(s.modelForegroundColor);
    }
    const int32_t mode = drawing->GetWidthDisplayMode();
    // A mode outside 0 to 2 leaves the window's present one in force; the width scale and minimum
    // pixel size below are likewise taken only when usable.
    if (mode >= 0 && mode <= 2) m_paintOptions.penWidthMode = mode;
    if (drawing->GetWidthScale() > 0.0) m_paintOptions.penWidthUnit = drawing->GetWidthScale();
    // These point at the drawing's own records, so a change made through the window, such as
    // SetPolar, changes the drawing's settings.
    m_aids.grid = &drawing->GetGridSnap();
    m_aids.osnap = &drawing->GetOsnap();
    m_aids.polar = &drawing->GetPolarTrack();
    m_aids.limits = &drawing->GetRectSnap();
    m_paintOptions.rasterImageDib = block.HoldsAlphaFills();
    m_print.SetLayout(block.GetLayoutInfo());
    if (drawing->GetMinPixelSize() >= 1e-10) m_dMinScale = drawing->GetMinPixelSize();
    // The limits of the block shown before are dropped first; only model space with view limits
    // switched on sets new ones.
    m_rcLimit = CGeRect{};
    m_dLimitScale = 0.0;
    if (block.IsModelSpace() && drawing->AreViewLimitsOn()) SetLimitRect(&drawing->GetViewLimits());
}

// The rectangle is widened to take in a shown terrain model before it is stored. For example, 0,0
// to 100,100 with a terrain of 50,-20 to 300,80 gives 0,-20 to 300,100. The event, raised only if
// notify is set, reports the widened rectangle.
void DrWindow::SetExtents(const CGeRect& rect, bool notify) {
    CGeRect r = rect;
    if (m_aids.tinShown && m_aids.tin && m_aids.tin->GetTag() == DrTinModelLink::kTag)
        r = Union(r, m_aids.tin->GetExtents());
    CCoordSpace::SetExtents(r);
    if (!notify) return;
    DrEventRaise raise(kEventWindowExtents);
    if (!raise.Active()) return;
    raise.Data().window = this;
    raise.Data().block = m_view.block;
    raise.Data().drawing = GetDrawing();
    // The corners go in slots 1 to 4, minimum first; slot 0 is not written here.
    raise.Data().doubles[1] = r.xmin;
    raise.Data().doubles[2] = r.ymin;
    raise.Data().doubles[3] = r.xmax;
    raise.Data().doubles[4] = r.ymax;
    raise.Call();
}

// With entities and a shown terrain, the present extents are passed on and SetExtents joins the
// terrain to them. With entities alone the block's extents are used, with terrain alone the
// terrain's. With neither, the extents stay as they are.
void DrWindow::UpdateExtents() {
    if (!m_view.block) return;
    const bool tin = m_aids.tinShown && m_aids.tin && m_aids.tin->GetTag() == DrTinModelLink::kTag;
    CGeRect r;
    if (m_view.block->CountEntities() > 0)
        r = tin ? m_rcExtents : ExtentsOf(*m_view.block);
    else if (tin)
        r = m_aids.tin->GetExtents();
    else return;
    SetExtents(r, true);
}

// Does nothing while an ordinary block is shown, so a block edit is not left by this route. The
// first block of the table is taken as model space.
void DrWindow::ShowModelSpace() {
    if (!m_view.block || m_view.block->IsOrdinary()) return;
    DrDrawing* drawing = m_view.block->GetDrawing();
    DrDbBlock* model = drawing ? drawing->GetBlockTable()->FirstBlock() : nullptr;
    if (model && model != m_view.block) SetBlock(model, true);
}

// False when no block is shown, an ordinary block is shown, or there is no layout before this one;
// the window then stays as it is.
bool DrWindow::ShowPrevLayout() {
    if (!m_view.block || m_view.block->IsOrdinary()) return false;
    DrDbBlock* prev = DrDbBlockTable::PrevLayout(m_view.block);
    if (!prev) return false;
    SetBlock(prev, true);
    return true;
}

// Refuses in the same cases as ShowPrevLayout, looking the other way.
bool DrWindow::ShowNextLayout() {
    if (!m_view.block || m_view.block->IsOrdinary()) return false;
    DrDbBlock* next = DrDbBlockTable::NextLayout(m_view.block);
    if (!next) return false;
    SetBlock(next, true);
    return true;
}
