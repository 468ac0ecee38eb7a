// The chart viewer control, window class "ChartViewWnd": a child window that
// shows one chart of our chart library as a bitmap and turns mouse input into
// view-port changes (drag to scroll, zoom in and out, wheel zoom) and into
// calls of the handlers its owner registers (mouse moved over the plot area,
// view port changed, timer).
//
// Rendering is deferred inside one mouse-move processing or one outermost
// UpdateViewPort, so any number of UpdateDisplay calls there render once;
// mouse moves are processed at most every 10 ms (the rest coalesce into
// timer 2) and view-port updates are held for the update interval (timer 1).
// The control sends WM_COMMAND notices to its own window: 1001 mouse moved,
// 1002 mouse left the window, 1004 mouse left the extended plot area, 0 click.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "core/types.h"

namespace charts {
class BaseChart;
class ImageMapHandler;
class ViewPortManager;
}  // namespace charts

class CChartViewer;

// A control that shows and moves a viewer's view port (none exists in this
// program; the viewer only attaches one and asks it to redraw).
class ViewPortControl {
public:
    virtual ~ViewPortControl() = default;
    virtual void SetViewer(CChartViewer* viewer) = 0;
    virtual void UpdateDisplay() = 0;
};

class CChartViewer {
public:
    using PlotAreaHandler = std::function<int(int, int)>;
    using TimerHandler = std::function<int(int, int, std::uint64_t)>;
    using ViewPortHandler = std::function<int(int, int)>;

    // Notice codes sent to the control's own window.
    static constexpr int kNoticeClick = 0;
    static constexpr int kNoticeMouseMove = 1001;
    static constexpr int kNoticeMouseLeave = 1002;
    static constexpr int kNoticeLeavePlotArea = 1004;
    static constexpr os::UINT_PTR kHoldTimer = 1;
    static constexpr os::UINT_PTR kDelayedMoveTimer = 2;

    CChartViewer();
    virtual ~CChartViewer();
    CChartViewer(const CChartViewer&) = delete;
    CChartViewer& operator=(const CChartViewer&) = delete;

    void Create(os::HINSTANCE instance, os::HWND parent, int x, int y, int width, int height);
    void Move(int x, int y, int width, int height);
    void Repaint();
    static os::LRESULT StaticWndProc(os::HWND hwnd, os::UINT msg, os::WPARAM wParam, os::LPARAM lParam);
    void SetMouseMovePlotAreaHandler(PlotAreaHandler handler);
    void SetTimerHandler(TimerHandler handler);
    void SetViewPortChangedHandler(ViewPortHandler handler);

    os::HWND GetWindow() const { return hwnd_; }
    int GetWidth() const { return width_; }
    int GetHeight() const { return height_; }
    charts::ViewPortManager* GetViewPortManager() const { return manager_.get(); }
    // The chart bitmap (a device-dependent bitmap of the last rendering), or null.
    os::HBITMAP GetChartBitmap() const { return bitmap_; }

    // The operations, in their slot order.
    virtual void SetChart(charts::BaseChart* chart);
    virtual charts::BaseChart* GetChart();
    virtual void SetViewPortControl(ViewPortControl* control);
    virtual ViewPortControl* GetViewPortControl();
    virtual void SetImageMap(const char* imageMap);
    virtual charts::ImageMapHandler* GetImageMapHandler();
    virtual void NoOperation();
    virtual void SetSpareIntB(int v);
    virtual int GetSpareIntB();
    virtual void SetSpareIntA(int v);
    virtual int GetSpareIntA();
    virtual void SetMouseUsage(int usage);
    virtual int GetMouseUsage();
    virtual void SetZoomDirection(int direction);
    virtual int GetZoomDirection();
    virtual void SetScrollDirection(int direction);
    virtual int GetScrollDirection();
    virtual void SetZoomInRatio(double ratio);
    virtual double GetZoomInRatio();
    virtual void SetZoomOutRatio(double ratio);
    virtual double GetZoomOutRatio();
    virtual void SetMouseWheelZoomRatio(double ratio);
    virtual double GetMouseWheelZoomRatio();
    virtual void SetMinimumDrag(int pixels);
    virtual int GetMinimumDrag();
    virtual void SetUpdateInterval(int ms);
    virtual int GetUpdateInterval();
    virtual bool NeedUpdateChart();
    virtual bool NeedUpdateImageMap();
    virtual bool IsMouseOnPlotArea();
    virtual bool IsInMouseMoveEvent();
    virtual bool IsMouseDragging();
    virtual void UpdateViewPort(bool needUpdateChart, bool needUpdateImageMap);
    virtual void UpdateDisplay();
    virtual bool WheelZoomAround(int x, int y, int delta);
    virtual void RemoveDynamicLayer(int eventCode);
    virtual int GetChartMouseX();
    virtual int GetChartMouseY();
    virtual int GetPlotAreaMouseX();
    virtual int GetPlotAreaMouseY();
    virtual int ReservedAccessor();

private:
    os::LRESULT WndProc(os::UINT msg, os::WPARAM wParam, os::LPARAM lParam);
    void Flush();
    void OnMouseMove(os::WPARAM keyFlags, int x, int y);
    void ProcessMouseMove(int keyFlags, int x, int y);
    void OnButtonRelease(int x, int y);
    void WheelZoom(int delta);
    bool DragTestPasses(int direction, int x, int y) const;
    void SendNotice(int code);
    void FinishDeferral();
    void Render(charts::BaseChart* chart);
    void ShowBitmap();
    void Paint();
    void DeleteBitmap();
    void SetScrollCursor();

    std::unique_ptr<charts::ViewPortManager> manager_;
    int controlId_ = 0;
    PlotAreaHandler mouseMoveHandler_;
    TimerHandler timerHandler_;
    ViewPortHandler viewPortHandler_;
    charts::BaseChart* chart_ = nullptr;
    std::unique_ptr<charts::ImageMapHandler> imageMap_;
    int spareA_ = 0, spareB_ = 2;
    int mouseUsage_ = 0, zoomDirection_ = 0, scrollDirection_ = 0;
    double zoomInRatio_ = 2.0, zoomOutRatio_ = 0.5, wheelZoomRatio_ = 1.0;
    int minimumDrag_ = 5, updateInterval_ = 20;
    bool needUpdateChart_ = false, needUpdateImageMap_ = false;
    int hotSpot_ = -1;
    bool clickable_ = false;
    bool dragging_ = false, dragScrolling_ = false, leaveTracking_ = false, inMouseMove_ = false;
    int dragStartX_ = 0, dragStartY_ = 0;
    bool holdTimerActive_ = false;
    int deferral_ = 0;
    std::shared_ptr<charts::BaseChart> delayedChart_;
    std::uint32_t lastMoveTime_ = 0;
    bool delayedMovePending_ = false;
    int delayedMoveFlags_ = 0, delayedMoveX_ = 0, delayedMoveY_ = 0;
    bool wheelImageMapPending_ = false;
    int chartMouseX_ = -1, chartMouseY_ = -1;
    int extendedPlotState_ = 0;
    int removeLayerEvent_ = 0;
    ViewPortControl* viewPortControl_ = nullptr;
    bool attachingControl_ = false;
    os::HINSTANCE instance_ = nullptr;
    os::HWND parent_ = nullptr;
    os::HWND hwnd_ = nullptr;
    int width_ = 0, height_ = 0;
    os::HBITMAP bitmap_ = nullptr;
};

// The scroll cursor of a scroll direction (0 horizontal, 1 vertical, other
// both): 32 x 32, hot spot (15, 15), made on first use and kept.
os::HCURSOR ScrollCursor(int direction);

// A BMP file image checked against its own block: "BM", a 40-byte (or
// larger) info header at byte 14, a width and height the block's pixel data
// covers from bfOffBits. False when any of it does not hold.
bool CheckBmpImage(const std::uint8_t* data, std::size_t size);
// A device-dependent bitmap of a BMP file image that passes CheckBmpImage,
// made on that device context; null for any other block.
os::HBITMAP BitmapFromBmpImage(os::HDC dc, const std::uint8_t* data, std::size_t size);
