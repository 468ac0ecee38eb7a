// The view-port state: a rectangle in the unit square moved by drags and
// zooms within the zoom limits, the plot area read from a chart's metrics,
// and axes synchronised with the view port.
#include "charts/ViewPortManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "charts/XYChart.h"
#include "support/CNumbers.h"

namespace charts {

namespace {
constexpr double kSmallest = 1e-9;
// Metrics texts are ours, but a caller may hand anything: read at most this much.
constexpr std::size_t kMaxMetrics = 1 << 16;
double Limit(double v) { return std::isfinite(v) ? std::clamp(v, kSmallest, 1.0) : 1.0; }
}  // namespace

ViewPortManager::ViewPortManager() = default;

void ViewPortManager::setZoomInWidthLimit(double v) { zoomInWidth_ = Limit(v); }
void ViewPortManager::setZoomOutWidthLimit(double v) { zoomOutWidth_ = Limit(v); }
void ViewPortManager::setZoomInHeightLimit(double v) { zoomInHeight_ = Limit(v); }
void ViewPortManager::setZoomOutHeightLimit(double v) { zoomOutHeight_ = Limit(v); }

bool ViewPortManager::setRect(double l, double t, double w, double h) {
    w = std::clamp(w, std::min(zoomInWidth_, zoomOutWidth_), zoomOutWidth_);
    h = std::clamp(h, std::min(zoomInHeight_, zoomOutHeight_), zoomOutHeight_);
    l = std::clamp(l, 0.0, std::max(0.0, 1 - w));
    t = std::clamp(t, 0.0, std::max(0.0, 1 - h));
    const bool changed = l != left_ || t != top_ || w != width_ || h != height_;
    left_ = l, top_ = t, width_ = w, height_ = h;
    return changed;
}

void ViewPortManager::validateViewPort() {
    auto finite = [](double v, double d) { return std::isfinite(v) ? v : d; };
    setRect(finite(left_, 0), finite(top_, 0), finite(width_, 1), finite(height_, 1));
}

void ViewPortManager::setChartMetrics(const char* metrics) {
    hasPlot_ = false;
    plotLeft_ = plotTop_ = plotWidth_ = plotHeight_ = 0;
    if (!metrics) return;
    const std::string text(metrics, strnlen(metrics, kMaxMetrics));
    const std::size_t at = text.find("plot ");
    int l, t, w, h;
    if (at != std::string::npos && CScan(text.c_str() + at, "plot %d %d %d %d", &l, &t, &w, &h) == 4 && w >= 0 &&
        h >= 0) {
        plotLeft_ = l, plotTop_ = t, plotWidth_ = w, plotHeight_ = h;
        hasPlot_ = true;
    }
}

bool ViewPortManager::inPlotArea(int x, int y) const {
    return hasPlot_ && x >= plotLeft_ && x < plotLeft_ + plotWidth_ && y >= plotTop_ && y < plotTop_ + plotHeight_;
}

bool ViewPortManager::inExtendedPlotArea(int x, int y) const {
    return hasPlot_ && x >= plotLeft_ && x <= plotLeft_ + plotWidth_ && y >= plotTop_ && y <= plotTop_ + plotHeight_;
}

void ViewPortManager::startDrag() { dragLeft_ = left_, dragTop_ = top_; }

bool ViewPortManager::dragTo(int direction, int dx, int dy) {
    if (plotWidth_ <= 0 || plotHeight_ <= 0) return false;
    const double l = direction != 1 ? dragLeft_ - double(dx) / plotWidth_ * width_ : left_;
    const double t = direction != 0 ? dragTop_ - double(dy) / plotHeight_ * height_ : top_;
    return setRect(l, t, width_, height_);
}

bool ViewPortManager::canZoomIn(int direction) const {
    const bool x = width_ > zoomInWidth_ + kSmallest, y = height_ > zoomInHeight_ + kSmallest;
    return direction == 0 ? x : direction == 1 ? y : (x || y);
}

bool ViewPortManager::canZoomOut(int direction) const {
    const bool x = width_ < zoomOutWidth_ - kSmallest, y = height_ < zoomOutHeight_ - kSmallest;
    return direction == 0 ? x : direction == 1 ? y : (x || y);
}

bool ViewPortManager::zoomAround(int x, int y, double xRatio, double yRatio) {
    if (plotWidth_ <= 0 || plotHeight_ <= 0 || !(xRatio > 0) || !(yRatio > 0)) return false;
    const double fx = std::clamp(double(x - plotLeft_) / plotWidth_, 0.0, 1.0);
    const double fy = std::clamp(double(y - plotTop_) / plotHeight_, 0.0, 1.0);
    const double w = std::clamp(width_ / xRatio, zoomInWidth_, zoomOutWidth_);
    const double h = std::clamp(height_ / yRatio, zoomInHeight_, zoomOutHeight_);
    return setRect(left_ + fx * width_ - fx * w, top_ + fy * height_ - fy * h, w, h);
}

bool ViewPortManager::zoomAt(int direction, int x, int y, double ratio) {
    return zoomAround(x, y, direction == 1 ? 1 : ratio, direction == 0 ? 1 : ratio);
}

bool ViewPortManager::zoomTo(int direction, int x1, int y1, int x2, int y2) {
    if (plotWidth_ <= 0 || plotHeight_ <= 0) return false;
    auto fraction = [](int v, int from, int len) { return std::clamp(double(v - from) / len, 0.0, 1.0); };
    double l = left_, t = top_, w = width_, h = height_;
    if (direction != 1) {
        const double a = fraction(std::min(x1, x2), plotLeft_, plotWidth_);
        const double b = fraction(std::max(x1, x2), plotLeft_, plotWidth_);
        w = std::max((b - a) * width_, zoomInWidth_);
        l = left_ + (a + b) / 2 * width_ - w / 2;
    }
    if (direction != 0) {
        const double a = fraction(std::min(y1, y2), plotTop_, plotHeight_);
        const double b = fraction(std::max(y1, y2), plotTop_, plotHeight_);
        h = std::max((b - a) * height_, zoomInHeight_);
        t = top_ + (a + b) / 2 * height_ - h / 2;
    }
    return setRect(l, t, w, h);
}

void ViewPortManager::setFullRange(const std::string& id, double lo, double hi) {
    if (std::isfinite(lo) && std::isfinite(hi)) ranges_[id] = Range{lo, hi, true};
}

void ViewPortManager::syncLinearAxisWithViewPort(const std::string& id, Axis* axis) {
    if (!axis) return;
    const auto it = ranges_.find(id);
    if (it == ranges_.end() || !it->second.set) {
        pending_[id] = axis;
        return;
    }
    const Range& r = it->second;
    const bool vertical = !id.empty() && id[0] == 'y';
    const double from = vertical ? 1 - top_ - height_ : left_;
    const double span = vertical ? height_ : width_;
    axis->setLinearScale(r.lo + from * (r.hi - r.lo), r.lo + (from + span) * (r.hi - r.lo));
}

void ViewPortManager::commitPendingSyncAxis(BaseChart* chart) {
    auto* xy = dynamic_cast<XYChart*>(chart);
    if (xy) {
        for (const auto& [id, axis] : pending_) {
            // Only an axis of this chart is read: another chart may be gone.
            if (axis != xy->xAxis() && axis != xy->yAxis()) continue;
            xy->makeChart();
            ranges_[id] = Range{axis->getMinValue(), axis->getMaxValue(), true};
        }
    }
    pending_.clear();
}

}  // namespace charts
