// XY charts: a plot area with x and y axes, data layers (line, spline,
// scatter, inter-line, contour), marks and a colour axis, and the coordinate
// queries of the chart as last laid out.
#pragma once

#include <string>
#include <vector>

#include "charts/Chart.h"

namespace charts {

class XYChart;
class Layer;

class PlotArea {
public:
    void setBackground(Color color, Color altColor = DefaultColor, Color edge = DefaultColor);
    void setGridColor(Color hGrid, Color vGrid = Transparent);
    void moveGridBefore(Layer* layer = nullptr) { gridOnTop_ = true, (void)layer; }
    int getLeftX() const { return x_; }
    int getTopY() const { return y_; }
    int getWidth() const { return w_; }
    int getHeight() const { return h_; }
    int getRightX() const { return x_ + w_; }
    int getBottomY() const { return y_ + h_; }

private:
    friend class XYChart;
    int x_ = 0, y_ = 0, w_ = 0, h_ = 0;
    Color bg_ = DefaultColor, alt_ = DefaultColor, edge_ = DefaultColor;
    Color hGrid_ = 0xC0C0C0, vGrid_ = Transparent;
    bool gridOnTop_ = false;
};

// A line across the plot area at a value of an axis, with a text.
class Mark : public TextBox {
public:
    void setLineWidth(int w) { lineWidth_ = w; }
    void setMarkColor(Color line, Color text = DefaultColor, Color tick = DefaultColor);
    double value() const { return value_; }

private:
    friend class Axis;
    friend class XYChart;
    double value_ = 0;
    Color line_ = LineColor;
    int lineWidth_ = 1;
};

class Axis {
public:
    TextBox* setTitle(const std::string& text, const std::string& font = "arialbd.ttf", double size = 8,
                      Color color = TextColor);
    void setLabelStyle(const std::string& font = "arial.ttf", double size = 8, Color color = TextColor,
                       double angle = 0);
    void setColors(Color axisColor, Color labelColor = TextColor, Color titleColor = DefaultColor,
                   Color tickColor = DefaultColor);
    void setWidth(int w) { width_ = w; }
    // Text labels at 0, 1, 2, ...: a label axis.
    void setLabels(const std::vector<std::string>& labels);
    void setLinearScale(double lower, double upper, double majorTick = 0);
    void setTickDensity(int majorPixels, int minorPixels = -1);
    void setLabelFormat(const std::string& format) { format_ = format; }
    // Date labels: the first label of each year in yearFormat, the others
    // (one per month) in monthFormat.
    void setDateLabels(const std::string& yearFormat, const std::string& monthFormat);
    Mark* addMark(double value, Color lineColor, const std::string& text = "", const std::string& font = "arial.ttf",
                  double size = 8);
    bool isLabelAxis() const { return !labels_.empty(); }
    double getMinValue() const { return lo_; }
    double getMaxValue() const { return hi_; }
    // The labels of the last layout, one per tick.
    const std::vector<std::string>& getTickLabels() const { return tickTexts_; }
    const std::string& id() const { return id_; }
    const std::string& getLabelFont() const { return labelFont_; }
    // Lays the scale out over the data range lo..hi for an axis `length`
    // pixels long (exact: no widening to whole steps); a fixed scale or
    // labels take precedence.
    void scale(double lo, double hi, int length, bool exact, const BaseChart& chart);

protected:
    friend class XYChart;
    friend class SurfaceChart;
    friend class ContourLayer;
    std::string id_;
    bool vertical_ = false;
    TextBox title_;
    std::string labelFont_ = "arial.ttf";
    double labelSize_ = 8;
    Color labelColor_ = TextColor;
    double labelAngle_ = 0;
    Color axisColor_ = LineColor;
    Color tickColor_ = DefaultColor;
    int width_ = 1;
    std::vector<std::string> labels_;
    bool fixed_ = false;
    double fixLo_ = 0, fixHi_ = 0, fixStep_ = 0;
    int density_ = -1;
    std::string format_;
    std::string yearFormat_, monthFormat_;
    std::vector<std::unique_ptr<Mark>> marks_;
    // Laid out: the scale and the labelled values.
    double lo_ = 0, hi_ = 1;
    std::vector<double> ticks_;
    std::vector<std::string> tickTexts_;
};

class DataSet {
public:
    void setDataSymbol(int symbol, int size = 5, Color fill = DefaultColor, Color edge = DefaultColor,
                       int lineWidth = 1);
    void setDataName(const std::string& name) { name_ = name; }
    void setDataColor(Color c) { color_ = c; }
    void setUseYAxis(Axis* axis) { axis_ = axis; }
    void setDataLabelFormat(const std::string& format) { labelFormat_ = format; }
    std::string getDataName() const { return name_; }
    Color getDataColor() const { return color_; }
    Axis* getUseYAxis() const { return axis_; }
    int getDataSymbol() const { return symbol_; }
    // The value at index i (NoValue beyond the data).
    double getValue(int i) const;
    // The y position at index i: the value, or for stacked layers the top.
    double getPosition(int i) const { return getValue(i); }
    int size() const { return int(values_.size()); }

private:
    friend class XYChart;
    friend class Layer;
    std::vector<double> values_;
    Color color_ = DefaultColor;
    std::string name_;
    Axis* axis_ = nullptr;
    int symbol_ = NoSymbol, symbolSize_ = 5, symbolLine_ = 1;
    Color symFill_ = DefaultColor, symEdge_ = DefaultColor;
    std::string labelFormat_;
};

inline constexpr double NoValue = 1.7e308;

// A line object of a layer or a mark, for inter-line layers.
struct LineRef {
    Layer* layer = nullptr;
    int dataSet = 0;
    Mark* mark = nullptr;
};

class Layer {
public:
    enum class Kind { Line, Spline, Scatter, InterLine, Contour };
    virtual ~Layer() = default;
    DataSet* addDataSet(const std::vector<double>& values, Color color = DefaultColor, const std::string& name = "");
    void setXData(const std::vector<double>& x) { x_ = x; }
    void setLineWidth(int w) { lineWidth_ = w; }
    void setUseYAxis(Axis* axis) { axis_ = axis; }
    void setDataLabelFormat(const std::string& format);
    void setDataLabelStyle(const std::string& font, double size = 8, Color color = TextColor);
    int getDataSetCount() const { return int(dataSets_.size()); }
    DataSet* getDataSetByZ(int i) { return i >= 0 && i < getDataSetCount() ? dataSets_[i].get() : nullptr; }
    DataSet* getDataSet(int i) { return getDataSetByZ(i); }
    // The index of the data point at x (within tolerance), -1 when none.
    int getXIndexOf(double x, double tolerance = 0) const;
    LineRef getLine(int dataSet = 0) { return LineRef{this, dataSet, nullptr}; }
    Kind kind() const { return kind_; }
    // The x value of point i: the x data, else the index.
    double xAt(int i) const;
    int pointCount() const;

protected:
    friend class XYChart;
    explicit Layer(Kind k) : kind_(k) {}
    Kind kind_;
    std::vector<double> x_;
    std::vector<std::unique_ptr<DataSet>> dataSets_;
    int lineWidth_ = 1;
    Axis* axis_ = nullptr;
    std::string labelFont_ = "arial.ttf";
    double labelSize_ = 8;
    Color labelColor_ = TextColor;
};

class LineLayer : public Layer {
public:
    LineLayer() : Layer(Kind::Line) {}
};
class SplineLayer : public Layer {
public:
    SplineLayer() : Layer(Kind::Spline) {}
};
class ScatterLayer : public Layer {
public:
    ScatterLayer() : Layer(Kind::Scatter) {}
};

// The band between two lines, in one colour where the first lies above and
// another where the second does.
class InterLineLayer : public Layer {
public:
    InterLineLayer(LineRef a, LineRef b, Color aAbove, Color bAbove)
        : Layer(Kind::InterLine), a_(a), b_(b), aAbove_(aAbove), bAbove_(bAbove) {}

private:
    friend class XYChart;
    LineRef a_, b_;
    Color aAbove_, bAbove_;
};

// The scale of colours of a contour layer or a surface, drawn as a bar with
// labels.
class ColorAxis : public Axis {
public:
    // Colour stops: value, colour pairs; the top value closes the scale.
    void setColorScale(const std::vector<double>& stops, Color underflow = DefaultColor, Color overflow = DefaultColor);
    // Evenly spread colours over the data range; stepped draws bands.
    void setColorGradient(bool smooth, const std::vector<Color>& colors, Color underflow = DefaultColor,
                          Color overflow = DefaultColor);
    void setBoundingBox(Color fill, Color edge = DefaultColor, int raised = 0);
    void setRoundedCorners(int r1 = 10, int r2 = -1, int r3 = -1, int r4 = -1) {
        radius_ = r1, (void)r2, (void)r3, (void)r4;
    }
    // The reference point given to setColorAxis.
    int getAnchorX() const { return x_; }
    int getAnchorY() const { return y_; }
    // The colour of a value under the scale as laid out.
    Color colorOf(double value) const;

private:
    friend class XYChart;
    friend class SurfaceChart;
    friend class ContourLayer;
    friend void PaintColorAxis(Canvas& canvas, ColorAxis& axis, ColorTable& colors);
    int x_ = 0, y_ = 0, align_ = TopLeft, length_ = 200, orient_ = Right;
    std::vector<double> stopValues_;
    std::vector<Color> stopColors_;
    bool scaleSet_ = false;
    bool smooth_ = true;
    std::vector<Color> gradient_;
    Color under_ = DefaultColor, over_ = DefaultColor;
    Color boxFill_ = Transparent, boxEdge_ = Transparent;
    int radius_ = 0;
    double dataLo_ = 0, dataHi_ = 1;
};

class ContourLayer : public Layer {
public:
    ContourLayer(std::vector<double> x, std::vector<double> y, std::vector<double> z);
    ColorAxis* setColorAxis(int x, int y, int alignment, int length, int orientation);
    ColorAxis* colorAxis() { return &colorAxis_; }
    // z on a grid of gx by gy cells covering the data's x and y range: the
    // grid data as given, scattered points by inverse distance weighting.
    double zAt(double x, double y) const;

private:
    friend class XYChart;
    std::vector<double> cx_, cy_, cz_;
    bool grid_ = false;
    ColorAxis colorAxis_;
    bool axisShown_ = false;
};

class XYChart : public BaseChart {
public:
    XYChart(int width, int height, Color bg = BackgroundColor, Color edge = Transparent, int raised = 0);
    ~XYChart() override;

    PlotArea* setPlotArea(int x, int y, int width, int height, Color bg = DefaultColor, Color altBg = DefaultColor,
                          Color edge = DefaultColor, Color hGrid = 0xC0C0C0, Color vGrid = Transparent);
    PlotArea* getPlotArea() { return &plot_; }
    Axis* xAxis() { return &xAxis_; }
    Axis* yAxis() { return &yAxis_; }
    void setClipping(int margin = 0) { clip_ = true, clipMargin_ = margin; }
    // Moves and resizes the plot area so that it and its axes fit the box;
    // the legend is laid out first by layoutLegend.
    void packPlotArea(int left, int top, int right, int bottom);
    LegendBox* layoutLegend();

    LineLayer* addLineLayer(const std::vector<double>& data = {}, Color color = DefaultColor,
                            const std::string& name = "");
    SplineLayer* addSplineLayer(const std::vector<double>& data = {}, Color color = DefaultColor,
                                const std::string& name = "");
    ScatterLayer* addScatterLayer(const std::vector<double>& x, const std::vector<double>& y,
                                  const std::string& name = "", int symbol = 1, int size = 5, Color fill = DefaultColor,
                                  Color edge = DefaultColor);
    InterLineLayer* addInterLineLayer(LineRef a, LineRef b, Color aAbove, Color bAbove = DefaultColor);
    ContourLayer* addContourLayer(const std::vector<double>& x, const std::vector<double>& y,
                                  const std::vector<double>& z);
    int getLayerCount() const { return int(layers_.size()); }
    Layer* getLayerByZ(int i) { return i >= 0 && i < getLayerCount() ? layers_[i].get() : nullptr; }

    // Coordinates of the chart as laid out.
    int getXCoor(double value);
    int getYCoor(double value, Axis* axis = nullptr);
    double getXValue(int px);
    double getYValue(int py, Axis* axis = nullptr);
    // The data x of any layer nearest to the pixel x.
    double getNearestXValue(double px);

protected:
    void layoutContent() override;
    void paintContent(Canvas& canvas) override;
    std::string contentMetrics() const override;

private:
    void scaleAxes();
    void layoutLegendKeys();
    double xPixel(double v) const;
    double yPixel(double v, const Axis* axis) const;
    void paintLayer(Canvas& canvas, Layer& layer);
    void paintContour(Canvas& canvas, ContourLayer& layer);
    void paintAxes(Canvas& canvas);
    void paintLegend(Canvas& canvas);
    std::vector<PointD> linePoints(Layer& layer, int dataSet) const;
    // The same points in runs between data without a value (NoValue, not
    // finite): a line has a gap there.
    std::vector<std::vector<PointD>> lineRuns(Layer& layer, int dataSet) const;

    PlotArea plot_;
    Axis xAxis_;
    Axis yAxis_;
    std::vector<std::unique_ptr<Layer>> layers_;
    bool clip_ = false;
    int clipMargin_ = 0;
    int autoColor_ = 0;
};

}  // namespace charts
