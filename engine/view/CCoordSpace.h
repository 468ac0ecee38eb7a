// CCoordSpace: the mapping between drawing units (y up) and the pixels of a
// drawing area (y down), and everything that decides what part of a drawing
// a window shows: the requested view, the fitted scale, the visible
// rectangle, zoom limits, a limit rectangle, a view history, a quick zoom and
// a view lock. It is the first base of DrWindow; its draw primitives turn
// drawing-unit geometry into device calls through the shared point buffer.
#pragma once

#include <cmath>
#include <cstdint>
#include <memory>

#include "core/types.h"
#include "geometry/CGeRect.h"

class CGeArc;
class CGeCircle;
class CGePolyline;
class CWvList;

// Device coordinates are kept within +-2^30 before a double becomes a pixel,
// so far-away points at high zoom stay defined.
constexpr double kPixelLimit = 1073741824.0;

// trunc(v) toward zero after clamping to +-kPixelLimit (NaN gives 0).
inline int32_t PixelFromDouble(double v) {
    if (!(v == v)) return 0;
    if (v > kPixelLimit) v = kPixelLimit;
    if (v < -kPixelLimit) v = -kPixelLimit;
    return int32_t(v);
}

// What a history push comes from: a run of pushes with the same non-zero
// tag keeps only the view before the first of them.
enum ViewHistoryTag : int32_t {
    kHistoryViewCommand = 0,
    kHistoryWheel = 1,
    kHistoryHScroll = 2,
    kHistoryVScroll = 3,
    kHistoryDrag = 5,
};

class CCoordSpace {
public:
    static constexpr int kHistorySize = 50;
    static constexpr uint32_t kMinPixelSide = 10;
    static constexpr int64_t kMaxPixelSide = 1000000000;
    // Points one polyline call carries at most.
    static constexpr int kPointBufferSize = 64000;
    static constexpr int kCirclePointsMax = 512;
    static constexpr int kArcSteps = 64;
    static constexpr int kDotStep = 7;

    CCoordSpace();
    virtual ~CCoordSpace();
    CCoordSpace(const CCoordSpace&) = delete;
    CCoordSpace& operator=(const CCoordSpace&) = delete;

    // Called at the end of every Recalc.
    virtual void OnViewChanged() {}

    // ---- Transforms ----
    // Multiplying by the reciprocal of the scale keeps pixel centres exact
    // where a quotient would fall just short (49.9 at 0.2 is pixel 249.5).
    os::Point ToPixel(double x, double y) const { return GetPixelMap()(x, y); }
    // ToPixel with the view's factors taken once, for loops over many points.
    struct PixelMap {
        double left, top, perX, perY;
        int32_t originX, originY;
        os::Point operator()(double x, double y) const {
            return {PixelFromDouble((x - left) * perX + 0.5) + originX,
                    PixelFromDouble((top - y) * perY + 0.5) + originY};
        }
        bool operator==(const PixelMap&) const = default;
    };
    PixelMap GetPixelMap() const { return {m_dLeft, m_dTop, 1.0 / m_dScaleX, 1.0 / m_dScaleY, m_nOriginX, m_nOriginY}; }
    void ToWorld(int px, int py, double& x, double& y) const {
        x = (px - m_nOriginX) * m_dScaleX + m_dLeft;
        y = m_dTop - (py - m_nOriginY) * m_dScaleY;
    }

    // ---- Set-up ----
    bool SetPixelSize(int64_t width, int64_t height, bool recalc);
    void SetExtents(const CGeRect& rect);
    bool SetMinScale(double s);
    void SetLimitRect(const CGeRect* rect);
    bool SetView(const CGeRect& rect, bool recalc);
    void SetViewLock(bool on) { m_bViewLocked = on; }
    void SetOrigin(int32_t x, int32_t y) { m_nOriginX = x; m_nOriginY = y; }

    // ---- View changes (refused while locked) ----
    void Pan(double dx, double dy);
    void PanThird(int direction);
    void CentreOn(double x, double y);
    void ZoomAt(double k, bool hasPoint, double px, double py);
    bool SetScale(double s);
    bool SetViewWidth(double w);
    bool SetViewHeight(double h);
    void ZoomToScaleAt(double x, double y, double s);
    void ZoomExtents();
    void ZoomPaper();
    void ZoomLimits();
    void Recalc();

    // ---- History and quick zoom ----
    void PushViewHistory(int32_t tag);
    void ViewPrevious();
    void ClearViewHistory();
    bool BeginQuickZoom(double k, const double* point);
    bool EndQuickZoom();
    void CancelQuickZoom();

    // ---- Scroll steps (Windows scroll codes 0-5) ----
    void ScrollStep(bool vertical, int code, int delta);

    // ---- Queries and state ----
    bool ContainsPixel(int px, int py) const;
    os::Rect GetPixelRect() const;
    bool SaveState();
    bool RestoreState();

    // ---- Draw primitives (pixels into the shared point buffer) ----
    void DrawVertexList(os::HDC dc, const CGePolyline& list) const;
    void DrawPolyline(os::HDC dc, const CGePoint* points, int count, bool closed) const;
    void DrawPtbuf(os::HDC dc, const CGePolyline& list, bool close) const;
    void DrawPolylineSet(os::HDC dc, const CWvList& items) const;
    void DrawCircle(os::HDC dc, const CGeCircle& circle, int pointCount) const;
    void DrawArc(os::HDC dc, const CGeArc& arc) const;
    void DrawLine(os::HDC dc, const CGePoint& a, const CGePoint& b) const;
    void DrawSegment(os::HDC dc, double x1, double y1, double x2, double y2) const;
    void DrawRect(os::HDC dc, double x1, double y1, double x2, double y2) const;
    void DrawCross(os::HDC dc, const CGePoint& p, int halfSize) const;
    void DrawCrossAt(os::HDC dc, double x, double y, int halfSize) const;
    void DrawDottedLinePx(os::HDC dc, os::Point p1, os::Point p2, os::COLORREF color) const;
    void DrawDottedLine(os::HDC dc, const CGePoint& a, const CGePoint& b, os::COLORREF color) const;
    bool DrawXline(os::HDC dc, const CGePoint& base, double angle, bool ray) const;

    // ---- State ----
    // The pixel origin and size of the drawing area.
    int32_t OriginX() const { return m_nOriginX; }
    int32_t OriginY() const { return m_nOriginY; }
    uint32_t PixelWidth() const { return m_nWidth; }
    uint32_t PixelHeight() const { return m_nHeight; }
    // The view asked for, the extents and the paper; the visible rectangle
    // the view gives at the window's aspect, its upper left corner and
    // drawing units per pixel.
    const CGeRect& ViewRect() const { return m_rcView; }
    const CGeRect& ExtentsRect() const { return m_rcExtents; }
    const CGeRect& PaperRect() const { return m_rcPaper; }
    const CGeRect& VisibleRect() const { return m_rcVisible; }
    double Left() const { return m_dLeft; }
    double Top() const { return m_dTop; }
    double ScaleX() const { return m_dScaleX; }
    double ScaleY() const { return m_dScaleY; }
    double MinScale() const { return m_dMinScale; }
    double MaxScale() const { return m_dMaxScale; }
    double LimitScale() const { return m_dLimitScale; }
    int32_t ViewHistoryCount() const { return m_nViewHistory; }
    const CGeRect& ViewHistoryAt(int i) const { return m_aViewHistory[i]; }
    bool IsViewLocked() const { return m_bViewLocked; }
    // The pixel size as given, below the lower bound too, with the origin at
    // 0 (off-screen pictures of a few pixels); no recalculation.
    // The view asked for, as given, lock or not; no recalculation.
    void SetViewRect(const CGeRect& rect) { m_rcView = rect; }
    void SetPixelSizeUnchecked(uint32_t width, uint32_t height) {
        m_nWidth = width;
        m_nHeight = height;
        m_nOriginX = m_nOriginY = 0;
    }

protected:
    // The state above; the window, derived from the space, works on it directly.
    int32_t m_nOriginX = 0;
    int32_t m_nOriginY = 0;
    uint32_t m_nWidth = 500;
    uint32_t m_nHeight = 500;
    CGeRect m_rcView{0.0, 0.0, 100.0, 100.0};
    CGeRect m_rcExtents{0.0, 0.0, 100.0, 100.0};
    CGeRect m_rcPaper;
    double m_dMinScale = 0.0001;
    double m_dMaxScale = 6.0;
    double m_dLimitScale = 0.0;
    CGeRect m_rcLimit;
    double m_dScaleX = 0.2;
    double m_dScaleY = 0.2;
    double m_dLeft = 0.0;
    double m_dTop = 100.0;
    CGeRect m_rcVisible{0.0, 0.0, 100.0, 100.0};
    CGeRect m_aViewHistory[kHistorySize];
    int32_t m_nViewHistory = 0;
    CGeRect m_rcQuickZoom;
    bool m_bQuickZoom = false;
    bool m_bViewLocked = false;

    // The show step of every view change: R, else the extents, else nothing.
    void ShowRect(const CGeRect& r);

private:
    friend struct CCoordSpaceTestAccess;  // tests set the transform directly
    struct Saved;
    std::unique_ptr<Saved> m_pSaved;
};

// The engine-wide point buffer of the polyline primitives (kPointBufferSize
// points and one closing point), made once.
os::Point* SharedPointBuffer();
