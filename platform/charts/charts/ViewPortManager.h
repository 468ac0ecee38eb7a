// The view-port state of an interactive chart: the visible part of the full
// data range as a rectangle in the unit square (left, top, width, height),
// zoom limits, drag state, and the plot-area geometry of the chart last
// shown (from its metrics text). Directions: 0 horizontal, 1 vertical, any
// other value both.
#pragma once

#include <map>
#include <string>

namespace charts {

class BaseChart;
class Axis;

class ViewPortManager {
public:
    ViewPortManager();

    double getViewPortLeft() const { return left_; }
    double getViewPortTop() const { return top_; }
    double getViewPortWidth() const { return width_; }
    double getViewPortHeight() const { return height_; }
    void setViewPortLeft(double v) { left_ = v; }
    void setViewPortTop(double v) { top_ = v; }
    void setViewPortWidth(double v) { width_ = v; }
    void setViewPortHeight(double v) { height_ = v; }

    double getZoomInWidthLimit() const { return zoomInWidth_; }
    double getZoomOutWidthLimit() const { return zoomOutWidth_; }
    double getZoomInHeightLimit() const { return zoomInHeight_; }
    double getZoomOutHeightLimit() const { return zoomOutHeight_; }
    void setZoomInWidthLimit(double v);
    void setZoomOutWidthLimit(double v);
    void setZoomInHeightLimit(double v);
    void setZoomOutHeightLimit(double v);

    // Keeps the view port inside the unit square and within the limits.
    void validateViewPort();

    // The plot area of the chart whose metrics these are; none forgets it.
    void setChartMetrics(const char* metrics);
    int getPlotAreaLeft() const { return plotLeft_; }
    int getPlotAreaTop() const { return plotTop_; }
    int getPlotAreaWidth() const { return plotWidth_; }
    int getPlotAreaHeight() const { return plotHeight_; }
    // Inside the plot area: left and top edges included, right and bottom not.
    bool inPlotArea(int x, int y) const;
    // The plot area with its right and bottom edges (where the mouse stands
    // when it is dragged or clamped to the plot area's far side).
    bool inExtendedPlotArea(int x, int y) const;

    void startDrag();
    // Moves the view port by the pixels dragged since startDrag; true when it moved.
    bool dragTo(int direction, int dx, int dy);
    bool canZoomIn(int direction) const;
    bool canZoomOut(int direction) const;
    // Zooms to the rectangle dragged on the plot area.
    bool zoomTo(int direction, int x1, int y1, int x2, int y2);
    // Zooms about a point: ratio above 1 shows less, below 1 more.
    bool zoomAt(int direction, int x, int y, double ratio);
    bool zoomAround(int x, int y, double xRatio, double yRatio);

    // Axis synchronisation: the full range of an id ("x", "y") and the
    // axis that shows the view port's part of it.
    void setFullRange(const std::string& id, double lo, double hi);
    void syncLinearAxisWithViewPort(const std::string& id, Axis* axis);
    // Takes pending full ranges from the chart's axes as laid out (ids synced
    // before their full range was known) and clears the pending axes.
    void commitPendingSyncAxis(BaseChart* chart);

private:
    bool setRect(double l, double t, double w, double h);
    double left_ = 0, top_ = 0, width_ = 1, height_ = 1;
    double zoomInWidth_ = 0.01, zoomOutWidth_ = 1, zoomInHeight_ = 0.01, zoomOutHeight_ = 1;
    int plotLeft_ = 0, plotTop_ = 0, plotWidth_ = 0, plotHeight_ = 0;
    bool hasPlot_ = false;
    double dragLeft_ = 0, dragTop_ = 0;
    struct Range {
        double lo = 0, hi = 0;
        bool set = false;
    };
    std::map<std::string, Range> ranges_;
    std::map<std::string, Axis*> pending_;
};

}  // namespace charts
