// CCoordSpace: view control. Every view change ends in the show step, which
// stores the request and recalculates the fitted scale and visible
// rectangle.
#include "view/CCoordSpace.h"

#include <algorithm>
#include <cstring>

namespace {

// The one remembered history tag, shared by every window of the process.
int32_t g_lastHistoryTag = 0;

// The comparison is exact, without a tolerance, so a view that moved by the smallest amount still
// counts as a new one for the history.
bool SameRect(const CGeRect& a, const CGeRect& b) {
    return a.xmin == b.xmin && a.ymin == b.ymin && a.xmax == b.xmax && a.ymax == b.ymax;
}

CGeRect CentredRect(const CGePoint& c, double w, double h) {
    return {c.x - w / 2.0, c.y - h / 2.0, c.x + w / 2.0, c.y + h / 2.0};
}

}  // namespace

// The snapshot behind SaveState and RestoreState. A new member of the view state has to be added
// here and in both methods, or it would keep its changed value through a restore.
struct CCoordSpace::Saved {
    int32_t originX, originY;
    uint32_t width, height;
    CGeRect view, extents, paper;
    double minScale, maxScale, limitScale;
    CGeRect limit;
    double scaleX, scaleY, left, top;
    CGeRect visible;
    CGeRect history[kHistorySize];
    int32_t historyCount;
    CGeRect quickZoom;
    bool quick, locked;
};

// Passing the initial view as the extents also derives m_dMaxScale, so the zoom methods have an
// upper bound before the first real extents arrive.
CCoordSpace::CCoordSpace() { SetExtents(m_rcView); }

// The destructor is defined here because Saved is complete only in this file, and the unique_ptr
// needs the full type to delete it.
CCoordSpace::~CCoordSpace() = default;

bool CCoordSpace::SetPixelSize(int64_t width, int64_t height, bool recalc) {
    // The arguments are 64-bit, so a negative or huge size is refused before it is narrowed to the
    // unsigned 32-bit members. A refused size changes nothing.
    if (width < kMinPixelSide || width > kMaxPixelSide || height < kMinPixelSide || height > kMaxPixelSide)
        return false;
    m_nWidth = uint32_t(width);
    m_nHeight = uint32_t(height);
    m_nOriginX = 0;
    m_nOriginY = 0;
    // The limit scale is in units per pixel and goes stale with the old size, so it is derived
    // again before Recalc uses it.
    if (m_rcLimit.IsNonZero())
        m_dLimitScale = std::max(m_rcLimit.GetWidth() / m_nWidth, m_rcLimit.GetHeight() / m_nHeight);
    if (recalc) Recalc();
    return true;
}

void CCoordSpace::SetExtents(const CGeRect& rect) {
    m_rcExtents = rect;
    // The largest scale is 30 times the one that fits the extents. For 800 by 600 units on 400 by
    // 300 pixels the fit is 2 units per pixel, and the bound is 60.
    m_dMaxScale = 30.0 * std::max((rect.xmax - rect.xmin) / m_nWidth, (rect.ymax - rect.ymin) / m_nHeight);
}

bool CCoordSpace::SetMinScale(double s) {
    // Written as a negated comparison so that NaN is refused too.
    if (!(s >= 1e-10)) return false;
    m_dMinScale = s;
    return true;
}

// A null pointer, a rectangle without width or height, or a window without pixels removes the
// limit. Removing it does not recalculate, so the current view stays until the next change.
void CCoordSpace::SetLimitRect(const CGeRect* rect) {
    if (m_nWidth && m_nHeight && rect) {
        m_rcLimit = *rect;
        double w = rect->GetWidth(), h = rect->GetHeight();
        if (w > 0.0 && h > 0.0) {
            m_dLimitScale = std::max(w / m_nWidth, h / m_nHeight);
            Recalc();
            return;
        }
    }
    m_rcLimit = CGeRect{};
    m_dLimitScale = 0.0;
}

// A zero rectangle stands for the extents. With recalc false just the request is stored, and scale
// and visible rectangle keep their old values until Recalc runs.
bool CCoordSpace::SetView(const CGeRect& rect, bool recalc) {
    if (m_bViewLocked) return false;
    CGeRect r = rect.IsNonZero() ? rect : m_rcExtents;
    if (r.IsZero()) return false;
    m_rcView = r;
    if (recalc) Recalc();
    return true;
}

// The view lock is not tested here, so callers must do that first. A zero rectangle shows the
// extents, and if those are zero as well the view is left alone.
void CCoordSpace::ShowRect(const CGeRect& r) {
    const CGeRect& shown = r.IsZero() ? m_rcExtents : r;
    if (shown.IsZero()) return;
    m_rcView = shown;
    Recalc();
}

void CCoordSpace::Recalc() {
    // The larger ratio wins, so the whole request fits. A request of 400 by 100 on 400 by 300
    // pixels gives max(1, 0.333) = 1, and the visible rectangle becomes 400 by 300 around the same
    // centre.
    double s = std::max((m_rcView.xmax - m_rcView.xmin) / double(m_nWidth),
                        (m_rcView.ymax - m_rcView.ymin) / double(m_nHeight));
    m_dScaleX = s;
    CGePoint c = m_rcView.GetCenter();
    bool clamped = false;
    // The slack of 1e-7 keeps a scale that differs from a bound by rounding alone from being
    // clamped, which would rewrite the request. The minimum is tested first and so wins over the
    // limit.
    if (m_dMinScale > s + 1e-7) {
        s = m_dMinScale;
        clamped = true;
    } else if (m_dLimitScale > 0.0 && s - 1e-7 > m_dLimitScale) {
        s = m_dLimitScale;
        clamped = true;
    }
    if (clamped) {
        m_dScaleX = s;
        // A clamped request is replaced by the rectangle really shown, around the centre taken
        // earlier, so that later pans and zooms start from it.
        m_rcView = CentredRect(c, m_nWidth * s, m_nHeight * s);
    }
    double left = c.x - m_nWidth * s / 2.0, right = c.x + m_nWidth * s / 2.0;
    double top = c.y + m_nHeight * s / 2.0, bottom = c.y - m_nHeight * s / 2.0;
    m_dLeft = left;
    m_dTop = top;
    m_rcVisible.SetFromCorners(left, bottom, right, top);
    if (m_dLimitScale > 0.0) {
        const CGeRect& v = m_rcVisible;
        const CGeRect& l = m_rcLimit;
        // A view at least as large as the limit is moved until it covers the limit: 10..210 over
        // 0..120 shifts by -10. A smaller view is moved inside it: 50..150 shifts by -30 to
        // 20..120. Each axis is handled by itself.
        auto shift = [](double vmin, double vmax, double lmin, double lmax) {
            if (vmax - vmin >= lmax - lmin) {
                if (vmin > lmin) return lmin - vmin;
                if (lmax > vmax) return lmax - vmax;
            } else {
                if (vmax > lmax) return lmax - vmax;
                if (lmin > vmin) return lmin - vmin;
            }
            return 0.0;
        };
        double dx = shift(v.xmin, v.xmax, l.xmin, l.xmax);
        double dy = shift(v.ymin, v.ymax, l.ymin, l.ymax);
        // The request, the left and top values and the visible rectangle move by the same amounts,
        // or pixels and world coordinates would no longer agree.
        m_rcView = {m_rcView.xmin + dx, m_rcView.ymin + dy, m_rcView.xmax + dx, m_rcView.ymax + dy};
        m_dLeft += dx;
        m_dTop += dy;
        m_rcVisible = {v.xmin + dx, v.ymin + dy, v.xmax + dx, v.ymax + dy};
    }
    m_dScaleY = m_dScaleX;
    // Called last, when scale, origin and visible rectangle match each other.
    OnViewChanged();
}

void CCoordSpace::Pan(double dx, double dy) {
    if (m_bViewLocked) return;
    // The request is moved, not the visible rectangle, so its proportions survive. Recalc may pull
    // the result back to the limit.
    ShowRect({m_rcView.xmin + dx, m_rcView.ymin + dy, m_rcView.xmax + dx, m_rcView.ymax + dy});
}

void CCoordSpace::PanThird(int direction) {
    const double w = m_rcVisible.GetWidth() * 0.333, h = m_rcVisible.GetHeight() * 0.333;
    switch (direction) {
    case 0: Pan(-w, 0.0); break;
    case 1: Pan(0.0, h); break;
    case 2: Pan(w, 0.0); break;
    case 3: Pan(0.0, -h); break;
    default: break;
    }
}

void CCoordSpace::CentreOn(double x, double y) {
    // After Recalc the request and the visible rectangle share their centre, so an offset measured
    // on one is right for the other.
    CGePoint c = m_rcVisible.GetCenter();
    Pan(x - c.x, y - c.y);
}

// A factor above 1 zooms in, because the scale is divided by it. The factor is first cut so that
// the new scale stops at a bound, and a limit scale takes the place of m_dMaxScale when there is
// one.
void CCoordSpace::ZoomAt(double k, bool hasPoint, double px, double py) {
    if (!(k > 0.0)) return;
    if (m_dScaleX / k < m_dMinScale) {
        k = m_dScaleX / m_dMinScale;
    } else {
        double top = m_dLimitScale > 0.0 ? m_dLimitScale : m_dMaxScale;
        if (m_dScaleX / k > top) k = m_dScaleX / top;
    }
    if (!hasPoint) {
        CGePoint c = m_rcView.GetCenter();
        px = c.x;
        py = c.y;
    }
    const CGeRect& v = m_rcVisible;
    // The fixed point keeps its relative place. With 0..400 visible, px = 100 and k = 2 the range
    // becomes 50..250, and the point is still a quarter of the way in.
    double ax = px - (px - v.xmin) / k, bx = px + (v.xmax - px) / k;
    double ay = py - (py - v.ymin) / k, by = py + (v.ymax - py) / k;
    if (m_bViewLocked) return;
    CGePoint nc{(ax + bx) / 2.0, (ay + by) / 2.0};
    ShowRect(CentredRect(nc, m_rcView.GetWidth() / k, m_rcView.GetHeight() / k));
}

// True means that the value was valid, not that the scale was reached: ZoomAt may cut the factor
// or do nothing in a locked view. Going from scale 2 to 0.5 gives a factor of 4.
bool CCoordSpace::SetScale(double s) {
    if (!(s > 0.0)) return false;
    ZoomAt(m_dScaleX / s, false, 0.0, 0.0);
    return true;
}

bool CCoordSpace::SetViewWidth(double w) {
    if (!(w > 0.0)) return false;
    ZoomAt(m_rcVisible.GetWidth() / w, false, 0.0, 0.0);
    return true;
}

bool CCoordSpace::SetViewHeight(double h) {
    if (!(h > 0.0)) return false;
    ZoomAt(m_rcVisible.GetHeight() / h, false, 0.0, 0.0);
    return true;
}

void CCoordSpace::ZoomToScaleAt(double x, double y, double s) {
    if (m_bViewLocked) return;
    // A scale out of range is not clamped. The view keeps its size and is just centred on the
    // point.
    if (s < m_dMinScale || s > m_dMaxScale)
        ShowRect(CentredRect({x, y}, m_rcView.GetWidth(), m_rcView.GetHeight()));
    else
        ShowRect(CentredRect({x, y}, m_nWidth * s, m_nHeight * s));
}

void CCoordSpace::ZoomExtents() {
    if (m_bViewLocked || m_rcExtents.IsZero()) return;
    CGeRect r = m_rcExtents;
    r.Scale(1.01);
    double limit = m_dLimitScale;
    // With the limit scale at 0, Recalc neither clamps to the limit nor shifts the view into it,
    // so the full extents can be seen. The value is put back afterwards and applies again at the
    // next recalculation.
    m_dLimitScale = 0.0;
    ShowRect(r);
    m_dLimitScale = limit;
}

void CCoordSpace::ZoomPaper() {
    if (m_bViewLocked || m_rcPaper.IsZero()) return;
    CGeRect r = m_rcPaper;
    r.Scale(1.01);
    ShowRect(r);
}

void CCoordSpace::ZoomLimits() {
    if (m_bViewLocked || m_rcLimit.IsZero()) return;
    ShowRect(m_rcLimit);
}

void CCoordSpace::PushViewHistory(int32_t tag) {
    if (m_bQuickZoom) return;
    if (m_nViewHistory > 0) {
        // Pushes that repeat the last nonzero tag are skipped, so a run of steps under one tag
        // goes back as one. The tag is compared and remembered only while the history holds an
        // entry.
        if (tag != 0 && tag == g_lastHistoryTag) return;
        if (tag != 0) g_lastHistoryTag = tag;
        if (SameRect(m_rcVisible, m_aViewHistory[m_nViewHistory - 1])) return;
    }
    if (m_nViewHistory < kHistorySize) {
        m_aViewHistory[m_nViewHistory++] = m_rcVisible;
    } else {
        // When the history is full the oldest view drops out and the others move down one place,
        // which leaves the last slot for the newest.
        std::memmove(&m_aViewHistory[0], &m_aViewHistory[1], sizeof(CGeRect) * (kHistorySize - 1));
        m_aViewHistory[kHistorySize - 1] = m_rcVisible;
    }
    // An untagged entry ends the run, so the next tagged push is not taken for a repeat.
    if (tag == 0) g_lastHistoryTag = 0;
}

void CCoordSpace::ViewPrevious() {
    if (m_nViewHistory == 0) return;
    // The entry is used up even when the view is locked and nothing is shown.
    CGeRect r = m_aViewHistory[--m_nViewHistory];
    m_aViewHistory[m_nViewHistory] = CGeRect{};
    if (!m_bViewLocked) ShowRect(r);
}

void CCoordSpace::ClearViewHistory() {
    for (CGeRect& r : m_aViewHistory) r = CGeRect{};
    m_nViewHistory = 0;
}

bool CCoordSpace::BeginQuickZoom(double k, const double* point) {
    // A second quick zoom is refused while one is active, since it would overwrite the rectangle
    // to return to. The negated range test also refuses NaN.
    if (!(k >= 2.0 && k <= 100.0) || m_bQuickZoom) return false;
    m_bQuickZoom = true;
    m_rcQuickZoom = m_rcVisible;
    CGePoint c = point ? CGePoint{point[0], point[1]} : m_rcQuickZoom.GetCenter();
    if (!m_bViewLocked) ShowRect(CentredRect(c, m_rcQuickZoom.GetWidth() / k, m_rcQuickZoom.GetHeight() / k));
    return true;
}

bool CCoordSpace::EndQuickZoom() {
    if (!m_bQuickZoom) return false;
    // The view is restored before CancelQuickZoom clears the rectangle. SetView tests the lock
    // itself, so in a locked view the quick zoom ends without a change of view.
    SetView(m_rcQuickZoom, true);
    CancelQuickZoom();
    return true;
}

void CCoordSpace::CancelQuickZoom() {
    m_rcQuickZoom = CGeRect{};
    m_bQuickZoom = false;
}

void CCoordSpace::ScrollStep(bool vertical, int code, int delta) {
    // Steps are given in pixels and turned into units: at scale 0.5 a line is 8 units and a page
    // 32. A positive vertical delta lowers the view, because y grows upwards.
    const double line = 16.0 * m_dScaleX, page = 64.0 * m_dScaleX, d = delta * m_dScaleX;
    if (vertical) {
        switch (code) {
        case 0: Pan(0.0, line); break;
        case 1: Pan(0.0, -line); break;
        case 2: Pan(0.0, page); break;
        case 3: Pan(0.0, -page); break;
        case 4:
        case 5: Pan(0.0, -d); break;
        default: break;
        }
    } else {
        switch (code) {
        case 0: Pan(-line, 0.0); break;
        case 1: Pan(line, 0.0); break;
        case 2: Pan(-page, 0.0); break;
        case 3: Pan(page, 0.0); break;
        case 4:
        case 5: Pan(d, 0.0); break;
        default: break;
        }
    }
}

bool CCoordSpace::ContainsPixel(int px, int py) const {
    // The sums are made in 64 bits, so adding the unsigned size to a signed origin can neither
    // wrap nor turn a negative origin into a large number. With origin 0 and width 400, pixel 399
    // is in and 400 is out.
    return px >= m_nOriginX && int64_t(px) <= int64_t(m_nOriginX) + m_nWidth - 1 && py >= m_nOriginY &&
           int64_t(py) <= int64_t(m_nOriginY) + m_nHeight - 1;
}

os::Rect CCoordSpace::GetPixelRect() const {
    // Right and bottom are one past the last pixel that ContainsPixel accepts.
    return {m_nOriginX, m_nOriginY, m_nOriginX + int32_t(m_nWidth), m_nOriginY + int32_t(m_nHeight)};
}

bool CCoordSpace::SaveState() {
    // There is room for one snapshot. A second save fails and leaves the first intact until
    // RestoreState has used it.
    if (m_pSaved) return false;
    m_pSaved = std::make_unique<Saved>();
    Saved& s = *m_pSaved;
    s.originX = m_nOriginX;
    s.originY = m_nOriginY;
    s.width = m_nWidth;
    s.height = m_nHeight;
    s.view = m_rcView;
    s.extents = m_rcExtents;
    s.paper = m_rcPaper;
    s.minScale = m_dMinScale;
    s.maxScale = m_dMaxScale;
    s.limitScale = m_dLimitScale;
    s.limit = m_rcLimit;
    s.scaleX = m_dScaleX;
    s.scaleY = m_dScaleY;
    s.left = m_dLeft;
    s.top = m_dTop;
    s.visible = m_rcVisible;
    std::copy(std::begin(m_aViewHistory), std::end(m_aViewHistory), s.history);
    s.historyCount = m_nViewHistory;
    s.quickZoom = m_rcQuickZoom;
    s.quick = m_bQuickZoom;
    s.locked = m_bViewLocked;
    return true;
}

bool CCoordSpace::RestoreState() {
    if (!m_pSaved) return false;
    // The values were consistent when saved and are copied back as they were, without Recalc or a
    // call of OnViewChanged. The reference points into the snapshot, so the reset has to stay
    // after the last copy.
    const Saved& s = *m_pSaved;
    m_nOriginX = s.originX;
    m_nOriginY = s.originY;
    m_nWidth = s.width;
    m_nHeight = s.height;
    m_rcView = s.view;
    m_rcExtents = s.extents;
    m_rcPaper = s.paper;
    m_dMinScale = s.minScale;
    m_dMaxScale = s.maxScale;
    m_dLimitScale = s.limitScale;
    m_rcLimit = s.limit;
    m_dScaleX = s.scaleX;
    m_dScaleY = s.scaleY;
    m_dLeft = s.left;
    m_dTop = s.top;
    m_rcVisible = s.visible;
    std::copy(std::begin(s.history), std::end(s.history), m_aViewHistory);
    m_nViewHistory = s.historyCount;
    m_rcQuickZoom = s.quickZoom;
    m_bQuickZoom = s.quick;
    m_bViewLocked = s.locked;
    m_pSaved.reset();
    return true;
}
