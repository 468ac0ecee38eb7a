// Surface charts: z over an x-y grid (or scattered points, gridded first)
// in a 3D plot region seen from a view angle with perspective, drawn back to
// front with shading or as a wireframe, over walls with grid lines, with x, y
// and z axes and a colour axis.
#pragma once

#include <string>
#include <vector>

#include "charts/XYChart.h"

namespace charts {

class SurfaceChart : public BaseChart {
public:
    SurfaceChart(int width, int height, Color bg = BackgroundColor, Color edge = Transparent, int raised = 0);
    ~SurfaceChart() override;

    // Centre (x, y) of the region and its width (x), depth (y) and height (z).
    void setPlotRegion(int cx, int cy, int width, int depth, int height);
    // Degrees: elevation above the floor, rotation about the vertical, twist.
    void setViewAngle(double elevation, double rotation = 0, double twist = 0);
    // 0 parallel projection; larger values bring the eye closer.
    void setPerspective(double perspective);
    void setWallThickness(int x, int y = -1, int z = -1);
    void setWallColor(Color x, Color y = DefaultColor, Color z = DefaultColor, Color border = DefaultColor);
    void setWallGrid(Color majorX, Color majorY = DefaultColor, Color majorZ = DefaultColor,
                     Color minorX = DefaultColor, Color minorY = DefaultColor, Color minorZ = DefaultColor);
    void setWallVisibility(bool x, bool y, bool z);

    // z row by row for each y, x fastest. With no y values the rows are 0, 1,
    // ... (a label axis); x, y, z of equal length are scattered points.
    void setData(const std::vector<double>& x, const std::vector<double>& y, const std::vector<double>& z);
    // Resamples the surface on xSteps by ySteps points, smoothly (a spline
    // through the data) or linearly.
    void setInterpolation(int xSteps, int ySteps, bool smooth = true);
    // Shading modes: 0-2 shaded surface, 3 triangular and 4 rectangular wireframe.
    void setShadingMode(int mode, int wireWidth = 1);
    void setContourColor(Color major, Color minor = DefaultColor);
    void setSurfaceAxisGrid(Color majorX, Color majorY = DefaultColor, Color minorX = DefaultColor,
                            Color minorY = DefaultColor);
    ColorAxis* setColorAxis(int x, int y, int alignment, int length, int orientation);
    ColorAxis* colorAxis() { return &colorAxis_; }
    Axis* xAxis() { return &xAxis_; }
    Axis* yAxis() { return &yAxis_; }
    Axis* zAxis() { return &zAxis_; }

    // The chart pixel of a data point (as laid out).
    PointD project(double x, double y, double z);
    // The surface's z at (x, y) after gridding and interpolation.
    double surfaceZ(double x, double y);
    // The axes' tick labels the last paint drew: axis (0 x, 1 y, 2 z), text
    // and box in chart pixels. A label that would have covered one drawn
    // before it is left out.
    struct TickLabel {
        int axis;
        std::string text;
        double left, top, right, bottom;
    };
    const std::vector<TickLabel>& tickLabels() const { return tickLabels_; }

protected:
    void layoutContent() override;
    void paintContent(Canvas& canvas) override;
    std::string contentMetrics() const override;

private:
    struct Point3 {
        double x, y, z;  // screen x, screen y, depth (larger is farther)
    };
    Point3 toScreen(double u, double v, double w) const;
    void grid();
    void paintWalls(Canvas& canvas);
    void paintSurface(Canvas& canvas);
    void paintAxes(Canvas& canvas);

    int cx_ = 0, cy_ = 0, w_ = 0, d_ = 0, h_ = 0;
    double elevation_ = 30, rotation_ = 45, twist_ = 0, perspective_ = 0;
    int wallThickness_ = 5;
    Color wallColor_[3] = {DefaultColor, DefaultColor, DefaultColor};
    Color wallGrid_[3] = {DefaultColor, DefaultColor, DefaultColor};
    bool wallVisible_[3] = {true, true, true};
    std::vector<double> x_, y_, z_;
    int xSteps_ = 0, ySteps_ = 0;
    bool smooth_ = true;
    int shading_ = 1, wireWidth_ = 1;
    Color contourMajor_ = DefaultColor;
    Color surfaceGrid_ = DefaultColor;
    ColorAxis colorAxis_;
    bool colorAxisShown_ = false;
    std::vector<TickLabel> tickLabels_;
    Axis xAxis_, yAxis_, zAxis_;
    // The laid-out grid: gx by gy values over the axes' ranges.
    std::vector<double> gxv_, gyv_, gz_;
    bool labelRows_ = false;
};

}  // namespace charts
