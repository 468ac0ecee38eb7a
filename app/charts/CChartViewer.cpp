// The chart viewer's state machine: the accessors, the view-port updates with
// their hold timer, the display deferral, mouse-move rate limiting, drags,
// zooms and the wheel, and the notices to its own window.
#include "charts/CChartViewer.h"

#include <algorithm>
#include <cmath>

#include "charts/Chart.h"
#include "charts/ImageMapHandler.h"
#include "charts/ViewPortManager.h"
#include "core/os.h"

CChartViewer::CChartViewer() : manager_(std::make_unique<charts::ViewPortManager>()) {}

CChartViewer::~CChartViewer() {
    // The window lives on until its parent goes: it must not reach this
    // object any more, nor its timers fire for it.
    if (os::IsWindow(hwnd_)) {
        os::SetWindowLongPtr(hwnd_, os::GWLP_USERDATA, 0);
        os::KillTimer(hwnd_, kHoldTimer);
        os::KillTimer(hwnd_, kDelayedMoveTimer);
    }
    DeleteBitmap();
    SetViewPortControl(nullptr);
    imageMap_.reset();
    mouseMoveHandler_ = nullptr;
    timerHandler_ = nullptr;
    viewPortHandler_ = nullptr;
    manager_.reset();
}

void CChartViewer::SetMouseMovePlotAreaHandler(PlotAreaHandler handler) { mouseMoveHandler_ = std::move(handler); }
void CChartViewer::SetTimerHandler(TimerHandler handler) { timerHandler_ = std::move(handler); }
void CChartViewer::SetViewPortChangedHandler(ViewPortHandler handler) { viewPortHandler_ = std::move(handler); }

void CChartViewer::SetChart(charts::BaseChart* chart) {
    chart_ = chart;
    SetImageMap(nullptr);
    if (chart) {
        manager_->commitPendingSyncAxis(chart);
        if (deferral_ != 0) chart->makeChart();
    }
    UpdateDisplay();
}

charts::BaseChart* CChartViewer::GetChart() { return chart_; }

void CChartViewer::SetViewPortControl(ViewPortControl* control) {
    if (attachingControl_) return;
    attachingControl_ = true;
    if (viewPortControl_) viewPortControl_->SetViewer(nullptr);
    viewPortControl_ = control;
    if (control) control->SetViewer(this);
    attachingControl_ = false;
}

ViewPortControl* CChartViewer::GetViewPortControl() { return viewPortControl_; }

void CChartViewer::SetImageMap(const char* imageMap) {
    imageMap_.reset();
    hotSpot_ = -1;
    clickable_ = false;
    if (imageMap && *imageMap) imageMap_ = std::make_unique<charts::ImageMapHandler>(imageMap);
}

charts::ImageMapHandler* CChartViewer::GetImageMapHandler() { return imageMap_.get(); }
void CChartViewer::NoOperation() {}
void CChartViewer::SetSpareIntB(int v) { spareB_ = v; }
int CChartViewer::GetSpareIntB() { return spareB_; }
void CChartViewer::SetSpareIntA(int v) { spareA_ = v; }
int CChartViewer::GetSpareIntA() { return spareA_; }
void CChartViewer::SetMouseUsage(int usage) { mouseUsage_ = usage; }
int CChartViewer::GetMouseUsage() { return mouseUsage_; }
void CChartViewer::SetZoomDirection(int direction) { zoomDirection_ = direction; }
int CChartViewer::GetZoomDirection() { return zoomDirection_; }
void CChartViewer::SetScrollDirection(int direction) { scrollDirection_ = direction; }
int CChartViewer::GetScrollDirection() { return scrollDirection_; }
void CChartViewer::SetZoomInRatio(double ratio) { zoomInRatio_ = ratio; }
double CChartViewer::GetZoomInRatio() { return zoomInRatio_; }
void CChartViewer::SetZoomOutRatio(double ratio) { zoomOutRatio_ = ratio; }
double CChartViewer::GetZoomOutRatio() { return zoomOutRatio_; }
void CChartViewer::SetMouseWheelZoomRatio(double ratio) { wheelZoomRatio_ = ratio; }
double CChartViewer::GetMouseWheelZoomRatio() { return wheelZoomRatio_; }
void CChartViewer::SetMinimumDrag(int pixels) { minimumDrag_ = pixels; }
int CChartViewer::GetMinimumDrag() { return minimumDrag_; }
void CChartViewer::SetUpdateInterval(int ms) { updateInterval_ = ms; }
int CChartViewer::GetUpdateInterval() { return updateInterval_; }
bool CChartViewer::NeedUpdateChart() { return needUpdateChart_; }
bool CChartViewer::NeedUpdateImageMap() { return needUpdateImageMap_; }

bool CChartViewer::IsMouseOnPlotArea() {
    return leaveTracking_ && manager_->inExtendedPlotArea(GetChartMouseX(), GetChartMouseY());
}

bool CChartViewer::IsInMouseMoveEvent() { return inMouseMove_; }
bool CChartViewer::IsMouseDragging() { return dragging_; }

void CChartViewer::UpdateViewPort(bool needUpdateChart, bool needUpdateImageMap) {
    needUpdateChart_ = needUpdateChart_ || needUpdateChart;
    needUpdateImageMap_ = needUpdateImageMap;
    if (holdTimerActive_) return;
    const bool outermost = deferral_ == 0;
    if (outermost) deferral_ = 1;
    manager_->validateViewPort();
    if (viewPortHandler_) viewPortHandler_(controlId_, 0);
    if (needUpdateChart_ && viewPortControl_) viewPortControl_->UpdateDisplay();
    if (outermost) FinishDeferral();
    needUpdateChart_ = false;
    needUpdateImageMap_ = false;
    if (updateInterval_ > 0) {
        holdTimerActive_ = true;
        os::SetTimer(hwnd_, kHoldTimer, os::UINT(updateInterval_), nullptr);
    }
}

void CChartViewer::UpdateDisplay() {
    if (deferral_ == 0) {
        FinishDeferral();
        return;
    }
    deferral_ = 2;
    // A second owner keeps the chart for the rendering at the end of the
    // deferral, should its builder release it meanwhile.
    delayedChart_ = chart_ ? chart_->weak_from_this().lock() : nullptr;
}

void CChartViewer::FinishDeferral() {
    if (deferral_ == 1) {
        deferral_ = 0;
        return;
    }
    charts::BaseChart* chart = chart_;
    if (deferral_ == 2 && delayedChart_) chart = delayedChart_.get();
    Render(chart);
    deferral_ = 0;
    delayedChart_.reset();
}

bool CChartViewer::WheelZoomAround(int x, int y, int delta) {
    if (wheelZoomRatio_ == 1.0) return false;
    const double ratio = delta > 0 ? wheelZoomRatio_ : 1 / wheelZoomRatio_;
    const double xRatio = zoomDirection_ == 1 ? 1 : ratio;
    const double yRatio = zoomDirection_ == 0 ? 1 : ratio;
    if (manager_->zoomAround(x, y, xRatio, yRatio)) {
        UpdateViewPort(true, false);
        wheelImageMapPending_ = true;
    }
    return true;
}

void CChartViewer::RemoveDynamicLayer(int eventCode) {
    removeLayerEvent_ = eventCode;
    if (eventCode != -1) return;
    if (chart_) chart_->removeDynamicLayer();
    removeLayerEvent_ = 0;
    UpdateDisplay();
}

int CChartViewer::GetChartMouseX() {
    return chartMouseX_ < 0 ? manager_->getPlotAreaLeft() + manager_->getPlotAreaWidth() : chartMouseX_;
}

int CChartViewer::GetChartMouseY() {
    return chartMouseY_ < 0 ? manager_->getPlotAreaTop() + manager_->getPlotAreaHeight() : chartMouseY_;
}

int CChartViewer::GetPlotAreaMouseX() {
    const int left = manager_->getPlotAreaLeft();
    return std::clamp(GetChartMouseX(), left, left + std::max(0, manager_->getPlotAreaWidth()));
}

int CChartViewer::GetPlotAreaMouseY() {
    const int top = manager_->getPlotAreaTop();
    return std::clamp(GetChartMouseY(), top, top + std::max(0, manager_->getPlotAreaHeight()));
}

int CChartViewer::ReservedAccessor() { return 0; }

// ---- mouse ----------------------------------------------------------------

void CChartViewer::Flush() {
    if (delayedMovePending_) ProcessMouseMove(delayedMoveFlags_, delayedMoveX_, delayedMoveY_);
}

void CChartViewer::OnMouseMove(os::WPARAM keyFlags, int x, int y) {
    if (!leaveTracking_) {
        os::TRACKMOUSEEVENT tme;
        tme.dwFlags = os::TME_LEAVE;
        tme.hwndTrack = hwnd_;
        leaveTracking_ = os::TrackMouseEvent(&tme) != 0;
    }
    const std::uint32_t elapsed = std::uint32_t(os::GetTickCount()) - lastMoveTime_;
    if ((delayedMovePending_ && elapsed < 250) || elapsed < 10) {
        delayedMoveFlags_ = int(keyFlags);
        delayedMoveX_ = x;
        delayedMoveY_ = y;
        if (!delayedMovePending_) {
            delayedMovePending_ = true;
            os::SetTimer(hwnd_, kDelayedMoveTimer, 1, nullptr);
        }
        return;
    }
    ProcessMouseMove(int(keyFlags), x, y);
}

bool CChartViewer::DragTestPasses(int direction, int x, int y) const {
    return (direction != 1 && std::abs(x - dragStartX_) >= minimumDrag_) ||
           (direction != 0 && std::abs(y - dragStartY_) >= minimumDrag_);
}

void CChartViewer::ProcessMouseMove(int keyFlags, int x, int y) {
    if (delayedMovePending_) {
        os::KillTimer(hwnd_, kDelayedMoveTimer);
        delayedMovePending_ = false;
    }
    chartMouseX_ = x;
    chartMouseY_ = y;
    deferral_ = 1;
    inMouseMove_ = true;
    if (dragging_) {
        if (mouseUsage_ == 1) {
            if (dragScrolling_ || DragTestPasses(scrollDirection_, x, y)) {
                dragScrolling_ = true;
                SetScrollCursor();
                if (manager_->dragTo(scrollDirection_, x - dragStartX_, y - dragStartY_)) UpdateViewPort(true, false);
            }
        }
        // Zoom in: nothing is drawn while dragging; the zoom is applied at release.
    }
    SendNotice(kNoticeMouseMove);
    if (manager_->inExtendedPlotArea(x, y)) {
        if (wheelZoomRatio_ != 1.0 && os::IsWindow(hwnd_)) {
            os::SetFocus(hwnd_);
            Repaint();
        }
        extendedPlotState_ = 1;
        if (mouseMoveHandler_) mouseMoveHandler_(controlId_, 0);
    } else if (extendedPlotState_ == 1) {
        extendedPlotState_ = 0;
        SendNotice(kNoticeLeavePlotArea);
    }
    FinishDeferral();
    inMouseMove_ = false;
    if (wheelImageMapPending_) {
        wheelImageMapPending_ = false;
        if (!dragging_) UpdateViewPort(false, true);
    }
    if (keyFlags == 0) {
        const int hot = imageMap_ ? imageMap_->getHotSpot(x, y) : 0;
        if (hot != hotSpot_) {
            hotSpot_ = hot;
            clickable_ = hot != 0 && !imageMap_->getValue("path").empty();
        }
    }
    lastMoveTime_ = std::uint32_t(os::GetTickCount());
}

void CChartViewer::OnButtonRelease(int x, int y) {
    os::ReleaseCapture();
    dragging_ = false;
    bool changed = false;
    if (mouseUsage_ == 3) {
        if (manager_->canZoomIn(zoomDirection_)) {
            changed = DragTestPasses(zoomDirection_, x, y)
                          ? manager_->zoomTo(zoomDirection_, dragStartX_, dragStartY_, x, y)
                          : manager_->zoomAt(zoomDirection_, x, y, zoomInRatio_);
        }
    } else if (mouseUsage_ == 4) {
        changed = manager_->canZoomOut(zoomDirection_) && manager_->zoomAt(zoomDirection_, x, y, zoomOutRatio_);
    } else {
        if (dragScrolling_)
            UpdateViewPort(false, true);
        else
            SendNotice(kNoticeClick);
        dragScrolling_ = false;
        return;
    }
    dragScrolling_ = false;
    if (changed) UpdateViewPort(true, true);
}

void CChartViewer::WheelZoom(int delta) {
    if (!IsMouseOnPlotArea()) return;
    const double factor = delta > 0 ? 0.9 : 1.1111111111111112;
    charts::ViewPortManager& m = *manager_;
    const double oldW = m.getViewPortWidth(), oldH = m.getViewPortHeight();
    double w = std::min(oldW * factor, m.getZoomOutWidthLimit());
    if (m.getZoomInWidthLimit() > w) w = m.getZoomInWidthLimit();
    double h = std::min(oldH * factor, m.getZoomOutHeightLimit());
    if (m.getZoomInHeightLimit() > h) h = m.getZoomInHeightLimit();
    if (w == oldW && h == oldH) return;
    const int pw = std::max(1, m.getPlotAreaWidth()), ph = std::max(1, m.getPlotAreaHeight());
    m.setViewPortLeft(m.getViewPortLeft() + double(GetPlotAreaMouseX() - m.getPlotAreaLeft()) * (oldW - w) / pw);
    m.setViewPortWidth(w);
    m.setViewPortTop(m.getViewPortTop() + double(GetPlotAreaMouseY() - m.getPlotAreaTop()) * (oldH - h) / ph);
    m.setViewPortHeight(h);
    UpdateViewPort(true, false);
}

void CChartViewer::SendNotice(int code) {
    os::SendMessage(hwnd_, os::WM_COMMAND, os::WPARAM(code), 0);
    if (code != kNoticeLeavePlotArea && code != kNoticeMouseLeave) return;
    if (removeLayerEvent_ != code) return;
    if (chart_) chart_->removeDynamicLayer();
    removeLayerEvent_ = 0;
    UpdateDisplay();
}

// ---- messages -------------------------------------------------------------

os::LRESULT CChartViewer::WndProc(os::UINT msg, os::WPARAM wParam, os::LPARAM lParam) {
    // Client points are signed: a captured drag may leave the window to the
    // left or above.
    const int x = os::GET_X_LPARAM(lParam), y = os::GET_Y_LPARAM(lParam);
    switch (msg) {
    case os::WM_PAINT: Paint(); return 0;
    case os::WM_TIMER: {
        if (wParam == kDelayedMoveTimer) {
            Flush();
        } else {
            holdTimerActive_ = false;
            os::KillTimer(hwnd_, wParam);
            if (needUpdateChart_ || needUpdateImageMap_) UpdateViewPort(needUpdateChart_, needUpdateImageMap_);
        }
        if (timerHandler_) timerHandler_(controlId_, 0, std::uint64_t(wParam));
        break;
    }
    case os::WM_MOUSEMOVE: OnMouseMove(wParam, x, y); break;
    case os::WM_LBUTTONDOWN:
    case os::WM_LBUTTONDBLCLK:
        Flush();
        if (manager_->inPlotArea(x, y) && mouseUsage_ != 0) {
            os::SetCapture(hwnd_);
            dragging_ = true;
            dragStartX_ = x;
            dragStartY_ = y;
            manager_->startDrag();
        }
        break;
    case os::WM_LBUTTONUP:
        Flush();
        if (dragging_) OnButtonRelease(x, y);
        break;
    case os::WM_MOUSEWHEEL:
        if (IsMouseOnPlotArea()) WheelZoom(os::GET_WHEEL_DELTA_WPARAM(wParam));
        break;
    case os::WM_MOUSELEAVE:
        Flush();
        leaveTracking_ = false;
        if (extendedPlotState_ == 1) {
            extendedPlotState_ = 0;
            SendNotice(kNoticeLeavePlotArea);
        }
        SendNotice(kNoticeMouseLeave);
        break;
    default: break;
    }
    return os::DefWindowProc(hwnd_, msg, wParam, lParam);
}
