// XY charts: axis scaling, layout of the plot area, axes, legend and colour
// axes, the data layers, and the coordinate queries over the last layout.
#include "charts/XYChart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "ColorBar.h"
#include "Grid.h"
#include "Text.h"
#include "support/CNumbers.h"

namespace charts {

namespace {

// Bounds the tick loop in Axis::scale when a caller's fixed step is tiny against the range. The
// loop runs from 0 to 200 inclusive, so at most 201 ticks come out.
constexpr int kMaxTicks = 200;
constexpr std::size_t kMaxGridSide = 4096;
// ContourLayer::zAt visits the scattered points one by one for each pixel of the plot area, so
// this cap bounds the cost of painting.
constexpr std::size_t kMaxScatterPoints = 20000;

// NoValue marks a gap in the data. It has to be kept out of minima and maxima just like NaN and
// infinity, or one gap would stretch the axis.
bool Valid(double v) { return std::isfinite(v) && v != NoValue; }

// A step of 1, 2 or 5 times a power of ten near span / count.
double NiceStep(double span, int count) {
    // The step is rounded up, so it does not fall below span / count. A span of 37 over 5
    // intervals gives raw 7.4, p 1 and f 7.4, hence a step of 10.
    const double raw = span / std::max(count, 1);
    // The negated comparison catches NaN as well as zero and negative spans; log10 below needs a
    // positive finite number.
    if (!(raw > 0) || !std::isfinite(raw)) return 1;
    const double p = std::pow(10.0, std::floor(std::log10(raw)));
    const double f = raw / p;
    return (f <= 1 ? 1 : f <= 2 ? 2 : f <= 5 ? 5 : 10) * p;
}

// Fixed labels while they stay short; beyond that the e form with the digits
// that tell neighbouring ticks apart ("2e+299", "1.5e-07").
std::string TickText(double v, double step, const std::string& format, const BaseChart& chart) {
    if (!format.empty()) return chart.formatValue(v, format);
    // A tick computed as start + k * step may miss zero by a rounding error. Anything tiny against
    // the step is shown as 0 instead of something like 1e-17.
    const double shown = std::fabs(v) < step * 1e-9 ? 0.0 : v;
    // The small addition keeps a step that is an exact power of ten from slipping to the next
    // lower power when log10 comes out a hair too small. A step of 0.05 gives -2 and so two
    // decimals.
    const int stepPower = int(std::floor(std::log10(step) + 1e-9));
    const int decimals = std::clamp(-stepPower, 0, 10);
    char buf[64];
    if (std::max(std::fabs(shown), step) < 1e7 && decimals <= 5) {
        CFormat(buf, sizeof buf, "%.*f", decimals, shown);
        return buf;
    }
    if (shown == 0) return "0";
    // Enough significant digits to reach down to the step's own decimal place. For 1.5e-07 with a
    // step of 5e-08 the powers are -7 and -8, which gives 2 digits.
    const int digits = std::clamp(int(std::floor(std::log10(std::fabs(shown)))) - stepPower + 1, 1, 15);
    CFormat(buf, sizeof buf, "%.*e", digits - 1, shown);
    std::string text = buf;
    const std::size_t e = text.find('e');
    // Trailing zeros of the mantissa go, then a separator left bare, so "2.0e+299" becomes
    // "2e+299". The exponent is appended again unchanged.
    std::size_t end = e;
    while (end > 0 && text[end - 1] == '0') --end;
    if (end > 0 && (text[end - 1] == '.' || text[end - 1] == ',')) --end;
    return text.substr(0, end) + text.substr(e);
}

// The index advances only for data sets without a colour of their own, so explicit colours use up
// no entry of the palette.
Color ResolveData(Color c, int& autoIndex) { return c == DefaultColor ? ColorTable::dataColor(autoIndex++) : c; }

}  // namespace

// ---- small parts ----------------------------------------------------------

void PlotArea::setBackground(Color color, Color altColor, Color edge) { bg_ = color, alt_ = altColor, edge_ = edge; }
void PlotArea::setGridColor(Color hGrid, Color vGrid) { hGrid_ = hGrid, vGrid_ = vGrid; }

// The third colour is ignored. A text colour of DefaultColor leaves the font colour as it was.
void Mark::setMarkColor(Color line, Color text, Color) {
    line_ = line;
    if (text != DefaultColor) setFontColor(text);
}

// The axis keeps ownership of the returned box. The angle comes from vertical_, so that flag has
// to be set before the title is.
TextBox* Axis::setTitle(const std::string& text, const std::string& font, double size, Color color) {
    title_.setText(text);
    title_.setFontStyle(font);
    title_.setFontSize(size);
    title_.setFontColor(color);
    title_.setFontAngle(vertical_ ? 90 : 0);
    return &title_;
}

void Axis::setLabelStyle(const std::string& font, double size, Color color, double angle) {
    labelFont_ = font, labelSize_ = size, labelColor_ = color, labelAngle_ = angle;
}

// DefaultColor for the title means "leave it alone", whereas the tick colour is stored as given
// and resolved in paintAxes, where DefaultColor falls back to the axis colour.
void Axis::setColors(Color axisColor, Color labelColor, Color titleColor, Color tickColor) {
    axisColor_ = axisColor;
    labelColor_ = labelColor;
    if (titleColor != DefaultColor) title_.setFontColor(titleColor);
    tickColor_ = tickColor;
}

// A list that is not empty turns this into a label axis: scale() then ignores the fixed limits,
// the date formats and the data range.
void Axis::setLabels(const std::vector<std::string>& labels) { labels_ = labels; }

// Unusable or equal limits leave the previous scaling in force. A majorTick of zero or less is
// stored as 0, which tells scale() to choose the step itself.
void Axis::setLinearScale(double lower, double upper, double majorTick) {
    if (!Valid(lower) || !Valid(upper) || lower == upper) return;
    fixed_ = true, fixLo_ = lower, fixHi_ = upper, fixStep_ = majorTick > 0 ? majorTick : 0;
}

// -1 stands for the default spacing that scale() picks: 30 pixels a tick on a vertical axis, 60 on
// a horizontal one.
void Axis::setTickDensity(int majorPixels, int) { density_ = majorPixels > 0 ? majorPixels : -1; }

// A year format that is not empty switches scale() to month ticks, where axis values are counted
// in seconds, 86400 to a day.
void Axis::setDateLabels(const std::string& yearFormat, const std::string& monthFormat) {
    yearFormat_ = yearFormat, monthFormat_ = monthFormat;
}

// The axis owns the mark. Marks are held by unique_ptr, so the returned pointer stays good when
// marks_ grows. On the y axis a mark's value also widens the automatic range, see scaleAxes.
Mark* Axis::addMark(double value, Color lineColor, const std::string& text, const std::string& font, double size) {
    auto m = std::make_unique<Mark>();
    m->value_ = value;
    m->line_ = lineColor;
    m->setText(text);
    m->setFontStyle(font);
    m->setFontSize(size);
    m->setAlignment(Left);
    m->setMargin(2);
    marks_.push_back(std::move(m));
    return marks_.back().get();
}

// Sets lo_, hi_, the ticks and their texts. Labels come first, then a fixed scale, then the data
// range passed in as lo and hi. The length in pixels decides how many ticks fit; exact keeps the
// ends at the data instead of rounding them outwards.
void Axis::scale(double lo, double hi, int length, bool exact, const BaseChart& chart) {
    Axis& a = *this;
    a.ticks_.clear();
    a.tickTexts_.clear();
    if (!a.labels_.empty()) {
        // Half a unit is added at both ends so that each label sits in the middle of its slot:
        // three labels span -0.5 to 2.5 with ticks at 0, 1 and 2.
        a.lo_ = -0.5, a.hi_ = double(a.labels_.size()) - 0.5;
        for (std::size_t i = 0; i < a.labels_.size() && i < 10000; ++i) {
            a.ticks_.push_back(double(i));
            a.tickTexts_.push_back(a.labels_[i]);
        }
        return;
    }
    double step = 0;
    if (a.fixed_) {
        lo = a.fixLo_, hi = a.fixHi_, step = a.fixStep_;
    } else if (!(lo <= hi)) {
        // Without valid data scaleAxes passes +infinity and -infinity, which fails the comparison
        // above, as NaN does. The axis then shows 0 to 10.
        lo = 0, hi = 10;
    } else if (lo == hi) {
        // A single value needs a range around it, since a span of zero cannot be scaled: 8 becomes
        // 4 to 12, -8 becomes -12 to -4, and 0 becomes 0 to 10.
        lo -= lo == 0 ? 0 : std::fabs(lo) * 0.5, hi += hi == 0 ? 10 : std::fabs(hi) * 0.5;
    }
    const int density = a.density_ > 0 ? a.density_ : (a.vertical_ ? 30 : 60);
    // The limit of 200000 days bounds the day-by-day loop below. A longer range falls through to
    // plain numeric ticks.
    if (!a.yearFormat_.empty() && (hi - lo) / 86400 < 200000) {
        // Dates: a label at the start of each month, the year's format at
        // the first label and at each January.
        a.lo_ = lo, a.hi_ = hi;
        const double day = 86400;
        // Counting whole days and asking the formatter for the day of the month avoids any
        // calendar arithmetic here. The first k may lie before lo, which the test in the loop
        // skips.
        for (long long k = (long long)std::floor(lo / day); double(k) * day <= hi; ++k) {
            const double t = double(k) * day;
            if (t < lo || chart.formatValue(t, "{value|dd}") != "01") continue;
            const bool year = a.ticks_.empty() || chart.formatValue(t, "{value|mm}") == "01";
            a.ticks_.push_back(t);
            a.tickTexts_.push_back(chart.formatValue(t, "{value|" + (year ? a.yearFormat_ : a.monthFormat_) + "}"));
        }
        return;
    }
    // A step given with the fixed scale wins. Otherwise 300 pixels at a density of 30 allow 10
    // intervals; the max keeps a plot area without size at one.
    if (!(step > 0)) step = NiceStep(hi - lo, std::max(1, length / density));
    // Widens the range to whole steps: 3 to 97 with a step of 10 becomes 0 to 100. The 1e-9 keeps
    // a limit that already lies on a multiple, give or take rounding, from gaining a further step.
    if (!a.fixed_ && !exact) {
        lo = std::floor(lo / step + 1e-9) * step;
        hi = std::ceil(hi / step - 1e-9) * step;
    }
    a.lo_ = lo, a.hi_ = hi;
    // The first multiple of the step at or above lo, which matters for limits that were not
    // rounded: 3 to 20 with a step of 5 starts at 5.
    const double start = std::ceil(lo / step - 1e-9) * step;
    for (int k = 0; k <= kMaxTicks; ++k) {
        // Multiplied afresh for each tick rather than summed up, so rounding errors do not pile up
        // along the axis. The tolerance in the next test keeps the tick that should fall right on
        // hi.
        const double t = start + k * step;
        if (t > hi + step * 1e-9) break;
        a.ticks_.push_back(t);
        a.tickTexts_.push_back(TickText(t, step, a.format_, chart));
    }
}

void DataSet::setDataSymbol(int symbol, int size, Color fill, Color edge, int lineWidth) {
    symbol_ = symbol, symbolSize_ = std::clamp(size, 0, 500), symFill_ = fill, symEdge_ = edge, symbolLine_ = lineWidth;
}

double DataSet::getValue(int i) const { return i >= 0 && i < size() ? values_[std::size_t(i)] : NoValue; }

// The layer owns the data set, and the pointer survives later additions because the vector holds
// unique_ptrs. A colour of DefaultColor is replaced in layoutContent.
DataSet* Layer::addDataSet(const std::vector<double>& values, Color color, const std::string& name) {
    auto d = std::make_unique<DataSet>();
    d->values_ = values;
    d->color_ = color;
    d->name_ = name;
    dataSets_.push_back(std::move(d));
    return dataSets_.back().get();
}

// Reaches only the data sets added so far, so call it after the last addDataSet.
void Layer::setDataLabelFormat(const std::string& format) {
    for (auto& d : dataSets_) d->labelFormat_ = format;
}

void Layer::setDataLabelStyle(const std::string& font, double size, Color color) {
    labelFont_ = font, labelSize_ = size, labelColor_ = color;
}

// The longest list counts, be it the x values or one of the data sets; shorter data sets simply
// end early.
int Layer::pointCount() const {
    std::size_t n = x_.size();
    for (const auto& d : dataSets_) n = std::max(n, d->values_.size());
    return int(std::min<std::size_t>(n, std::numeric_limits<int>::max()));
}

// Points without an x value sit at their index, which is also where a label axis puts its ticks. A
// negative i turns into a huge unsigned number and so takes the index branch too.
double Layer::xAt(int i) const { return std::size_t(i) < x_.size() ? x_[std::size_t(i)] : double(i); }

// The first match in storage order wins, not the closest one; -1 means that no point lies within
// the tolerance.
int Layer::getXIndexOf(double x, double tolerance) const {
    const int n = pointCount();
    for (int i = 0; i < n; ++i)
        if (std::fabs(xAt(i) - x) <= tolerance) return i;
    return -1;
}

// Chooses once between two readings of the same three lists, and zAt follows grid_ from then on. 3
// x, 4 y and 12 z values make a grid, while 12, 12 and 12 are scattered points.
ContourLayer::ContourLayer(std::vector<double> x, std::vector<double> y, std::vector<double> z) : Layer(Kind::Contour) {
    // A grid when z holds one value per (x, y) pair of the two lists.
    if (x.size() * y.size() == z.size() && x.size() >= 2 && y.size() >= 2 && x.size() <= kMaxGridSide &&
        y.size() <= kMaxGridSide && x.size() != z.size()) {
        grid_ = true;
    } else {
        // Cutting the lists to the shortest one lets zAt use a single index for all three.
        const std::size_t n = std::min({x.size(), y.size(), z.size(), kMaxScatterPoints});
        x.resize(n), y.resize(n), z.resize(n);
    }
    cx_ = std::move(x), cy_ = std::move(y), cz_ = std::move(z);
    // Makes scale() use the vertical tick spacing and setTitle turn the title.
    colorAxis_.vertical_ = true;
}

// Placing the axis is also what makes paintContent draw it. Without this call the colour axis is
// still scaled, because the contour colours and lines are taken from it.
ColorAxis* ContourLayer::setColorAxis(int x, int y, int alignment, int length, int orientation) {
    colorAxis_.x_ = x, colorAxis_.y_ = y, colorAxis_.align_ = alignment;
    colorAxis_.length_ = std::clamp(length, 0, 16384), colorAxis_.orient_ = orientation;
    axisShown_ = true;
    return &colorAxis_;
}

// Grids are interpolated between their nodes; scattered points all contribute, with weight 1 /
// distance^4. A value of 10 at distance 1 and 27 at distance 2 weigh 1 and 1/16, which gives
// 11.6875 / 1.0625 = 11.
double ContourLayer::zAt(double x, double y) const {
    if (cz_.empty()) return NoValue;
    if (grid_) return GridBilinear(cx_, cy_, cz_, x, y);
    // Scattered points: inverse distance weighting, exact at the points.
    double sw = 0, sz = 0;
    for (std::size_t k = 0; k < cz_.size(); ++k) {
        const double dx = x - cx_[k], dy = y - cy_[k];
        const double d2 = dx * dx + dy * dy;
        // On a point the weight would be a division by zero, so the point's own value is returned.
        if (d2 < 1e-18) return cz_[k];
        const double w = 1 / (d2 * d2);
        sw += w;
        sz += w * cz_[k];
    }
    return sz / sw;
}

// ---- XYChart --------------------------------------------------------------

XYChart::XYChart(int width, int height, Color bg, Color edge, int raised) : BaseChart(width, height, bg, edge, raised) {
    xAxis_.id_ = "x";
    yAxis_.id_ = "y";
    // Drives the default tick spacing and the title angle, and has to be in place before either is
    // used.
    yAxis_.vertical_ = true;
    yAxis_.title_.setFontAngle(90);
}

XYChart::~XYChart() = default;

// The chart keeps the area as a member and hands out its address. With a width or height of 0,
// paintContent draws nothing but the legend.
PlotArea* XYChart::setPlotArea(int x, int y, int width, int height, Color bg, Color altBg, Color edge, Color hGrid,
                               Color vGrid) {
    plot_.x_ = x, plot_.y_ = y, plot_.w_ = std::clamp(width, 0, 16384), plot_.h_ = std::clamp(height, 0, 16384);
    plot_.bg_ = bg, plot_.alt_ = altBg, plot_.edge_ = edge, plot_.hGrid_ = hGrid, plot_.vGrid_ = vGrid;
    invalidate();
    return &plot_;
}

// Empty data still adds the layer, just without a data set, so that the caller can fill it through
// addDataSet. The chart owns the layer.
LineLayer* XYChart::addLineLayer(const std::vector<double>& data, Color color, const std::string& name) {
    auto l = std::make_unique<LineLayer>();
    if (!data.empty()) l->addDataSet(data, color, name);
    layers_.push_back(std::move(l));
    invalidate();
    return static_cast<LineLayer*>(layers_.back().get());
}

SplineLayer* XYChart::addSplineLayer(const std::vector<double>& data, Color color, const std::string& name) {
    auto l = std::make_unique<SplineLayer>();
    if (!data.empty()) l->addDataSet(data, color, name);
    layers_.push_back(std::move(l));
    invalidate();
    return static_cast<SplineLayer*>(layers_.back().get());
}

// Unlike the line layers, this one gets its data set even when y is empty. The fill serves as both
// data colour and symbol fill; if it is DefaultColor, the symbol takes the palette colour that
// layoutContent assigns.
ScatterLayer* XYChart::addScatterLayer(const std::vector<double>& x, const std::vector<double>& y,
                                       const std::string& name, int symbol, int size, Color fill, Color edge) {
    auto l = std::make_unique<ScatterLayer>();
    l->setXData(x);
    DataSet* d = l->addDataSet(y, fill, name);
    d->setDataSymbol(symbol, size, fill, edge);
    layers_.push_back(std::move(l));
    invalidate();
    return static_cast<ScatterLayer*>(layers_.back().get());
}

// The two references are followed when the layer is painted, so the layers and marks they point to
// must still exist then. Without a second colour the band has one colour on both sides of a
// crossing.
InterLineLayer* XYChart::addInterLineLayer(LineRef a, LineRef b, Color aAbove, Color bAbove) {
    layers_.push_back(std::make_unique<InterLineLayer>(a, b, aAbove, bAbove == DefaultColor ? aAbove : bAbove));
    invalidate();
    return static_cast<InterLineLayer*>(layers_.back().get());
}

ContourLayer* XYChart::addContourLayer(const std::vector<double>& x, const std::vector<double>& y,
                                       const std::vector<double>& z) {
    layers_.push_back(std::make_unique<ContourLayer>(x, y, z));
    invalidate();
    return static_cast<ContourLayer*>(layers_.back().get());
}

// Fits the plot area into the given rectangle by subtracting the room for labels and titles. With
// left at 10, labels 32 pixels wide and a title of 16, the area starts at 10 + 40 + 16 = 66.
void XYChart::packPlotArea(int left, int top, int right, int bottom) {
    // The axes' labels and titles need the scale: lay the axes out at the
    // current size, then fit.
    scaleAxes();
    // The largest extent of the labels away from the axis: width for the y axis, height for the x
    // axis, swapped when the labels are turned by a quarter. Other angles, such as 45, count as
    // not turned.
    auto labelsExtent = [&](Axis& a, bool across) {
        int ext = 0;
        for (const std::string& t : a.tickTexts_) {
            LaidOutText lt(t, TextStyle{a.labelFont_, a.labelSize_, a.labelColor_});
            const bool turned = std::fmod(std::fabs(a.labelAngle_), 180.0) == 90.0;
            ext = std::max(ext, (turned != across) ? lt.width() : lt.height());
        }
        return ext;
    };
    ColorTable& c = colors();
    xAxis_.title_.measure(c);
    yAxis_.title_.measure(c);
    // The 8 pixels match paintAxes, which sets the titles 8 pixels plus the label extent away from
    // the plot area. Change both together.
    const int yLabels = labelsExtent(yAxis_, true) + 8;
    const int xLabels = labelsExtent(xAxis_, false) + 8;
    plot_.x_ = left + yLabels + yAxis_.title_.getWidth();
    plot_.y_ = top + 6;
    plot_.w_ = std::max(0, right - plot_.x_);
    plot_.h_ = std::max(0, bottom - xLabels - xAxis_.title_.getHeight() - plot_.y_);
    invalidate();
}

// Lays out the legend alone, without scaling the axes, so its size can be read while the plot area
// is still undecided. Returns null if the chart has no legend.
LegendBox* XYChart::layoutLegend() {
    if (legend_) layoutLegendKeys();
    return legend_.get();
}

// Gathers the data range over the layers, then scales x and y, then each contour layer's colour
// axis. It reads the plot area's size for the tick count, so the area should be set beforehand.
void XYChart::scaleAxes() {
    bool contour = false;
    // Inverted infinities let the first valid value set both ends; if none comes, they stay
    // inverted and Axis::scale falls back to its default range.
    double xlo = INFINITY, xhi = -INFINITY, ylo = INFINITY, yhi = -INFINITY;
    for (auto& l : layers_) {
        if (l->kind_ == Layer::Kind::Contour) {
            auto& c = static_cast<ContourLayer&>(*l);
            contour = true;
            for (double v : c.cx_) xlo = std::min(xlo, v), xhi = std::max(xhi, v);
            for (double v : c.cy_) ylo = std::min(ylo, v), yhi = std::max(yhi, v);
            continue;
        }
        const int n = l->pointCount();
        // Takes in the index positions of points without x data, so a line of five values spans 0
        // to 4.
        for (int i = 0; i < n; ++i) {
            const double x = l->xAt(i);
            if (Valid(x)) xlo = std::min(xlo, x), xhi = std::max(xhi, x);
        }
        for (auto& d : l->dataSets_)
            for (double v : d->values_)
                if (Valid(v)) ylo = std::min(ylo, v), yhi = std::max(yhi, v);
    }
    // Lets an automatic scale reach a mark that lies beyond the data, such as a limit line above
    // all the values.
    for (auto& m : yAxis_.marks_)
        if (Valid(m->value_)) ylo = std::min(ylo, m->value_), yhi = std::max(yhi, m->value_);

    // One contour layer is enough to make both axes exact, so that the coloured field fills the
    // plot area up to its edges.
    xAxis_.scale(xlo, xhi, plot_.w_, contour, *this);
    yAxis_.scale(ylo, yhi, plot_.h_, contour, *this);
    for (auto& l : layers_) {
        if (l->kind_ != Layer::Kind::Contour) continue;
        auto& c = static_cast<ContourLayer&>(*l);
        double zlo = INFINITY, zhi = -INFINITY;
        for (double v : c.cz_)
            if (Valid(v)) zlo = std::min(zlo, v), zhi = std::max(zhi, v);
        // The unrounded range is kept next to the scaled one, because scale() widens lo_ and hi_
        // to whole steps.
        c.colorAxis_.dataLo_ = zlo, c.colorAxis_.dataHi_ = zhi;
        c.colorAxis_.scale(zlo, zhi, c.colorAxis_.length_, false, *this);
    }
}

// Measures the legend and places it around its anchor. paintLegend walks the layers with the same
// skips, key size and gaps (4, 10 and 2 pixels), so a change here has to be made there too or the
// entries will not fit the box.
void XYChart::layoutLegendKeys() {
    LegendBox& lg = *legend_;
    // A font size of 9 gives a key of 12 pixels; very small fonts still get 6.
    const int key = std::max(6, int(lg.size_ * 4 / 3));
    int w = 0, h = 0, rowW = 0;
    for (auto& l : layers_) {
        if (l->kind_ == Layer::Kind::InterLine || l->kind_ == Layer::Kind::Contour) continue;
        for (auto& d : l->dataSets_) {
            if (d->name_.empty()) continue;
            LaidOutText t(d->name_, TextStyle{lg.font_, lg.size_, lg.color_});
            const int entryW = key + 4 + t.width() + 10;
            const int entryH = std::max(key, t.height());
            // A vertical legend takes the widest entry and adds up the heights; a horizontal one
            // adds up the widths and takes the tallest.
            if (lg.vertical_) {
                w = std::max(w, entryW);
                h += entryH + 2;
            } else {
                rowW += entryW;
                h = std::max(h, entryH);
            }
        }
    }
    if (!lg.vertical_) w = rowW;
    lg.w_ = w + lg.ml_ + lg.mr_;
    lg.h_ = h + lg.mt_ + lg.mb_;
    double dx, dy;
    // The offset moves the box so that the anchor point falls on the part of the box that the
    // alignment names.
    AlignOffset(lg.align_, lg.w_, lg.h_, &dx, &dy);
    lg.x_ = lg.anchorX_ - int(dx);
    lg.y_ = lg.anchorY_ - int(dy);
}

// Palette colours are written back into the data sets, so the plot and the legend read the same
// colour and the painting code need not resolve it again.
void XYChart::layoutContent() {
    int autoIndex = 0;
    for (auto& l : layers_)
        for (auto& d : l->dataSets_)
            if (d->color_ == DefaultColor) d->color_ = ResolveData(d->color_, autoIndex);
    scaleAxes();
    if (legend_) layoutLegendKeys();
}

// Not clamped: values outside the scale give pixels outside the plot area. With a scale of 0 to
// 10, the area at 50 and a width of 200, 2.5 lands on 100. It does not trigger a layout, so the
// caller must have one.
double XYChart::xPixel(double v) const {
    const double span = xAxis_.hi_ - xAxis_.lo_;
    return plot_.x_ + (span != 0 ? (v - xAxis_.lo_) / span : 0) * plot_.w_;
}

// Pixel rows grow downwards, hence the subtraction from the bottom edge: for an area at 20 with
// height 100 and a scale of 0 to 10, 2.5 lands on 95. A null axis means the main y axis.
double XYChart::yPixel(double v, const Axis* axis) const {
    const Axis& a = axis ? *axis : yAxis_;
    const double span = a.hi_ - a.lo_;
    return plot_.y_ + plot_.h_ - (span != 0 ? (v - a.lo_) / span : 0) * plot_.h_;
}

int XYChart::getXCoor(double value) {
    ensureLayout();
    return int(std::lround(xPixel(value)));
}

// The result is held within a million pixels either way so that it fits an int; a value without a
// finite position gives -1000000.
int XYChart::getYCoor(double value, Axis* axis) {
    ensureLayout();
    const double p = yPixel(value, axis);
    return std::isfinite(p) ? int(std::clamp(std::lround(p), -1000000L, 1000000L)) : -1000000;
}

// The inverse of xPixel: with the area at 50, width 200 and a scale of 0 to 10, pixel 100 gives
// back 2.5. The guard avoids dividing by a width of zero.
double XYChart::getXValue(int px) {
    ensureLayout();
    if (plot_.w_ <= 0) return xAxis_.lo_;
    return xAxis_.lo_ + double(px - plot_.x_) / plot_.w_ * (xAxis_.hi_ - xAxis_.lo_);
}

double XYChart::getYValue(int py, Axis* axis) {
    ensureLayout();
    const Axis& a = axis ? *axis : yAxis_;
    if (plot_.h_ <= 0) return a.lo_;
    return a.lo_ + double(plot_.y_ + plot_.h_ - py) / plot_.h_ * (a.hi_ - a.lo_);
}

// Distance is measured in pixels, and on a tie the point met first wins. Only x counts: a position
// whose y value is a gap can still be returned.
double XYChart::getNearestXValue(double px) {
    ensureLayout();
    // Stays the answer when no layer offers a valid x: the value right under the pixel.
    double best = getXValue(int(std::lround(px)));
    double bestDist = INFINITY;
    for (auto& l : layers_) {
        if (l->kind_ == Layer::Kind::InterLine || l->kind_ == Layer::Kind::Contour) continue;
        const int n = l->pointCount();
        for (int i = 0; i < n; ++i) {
            const double x = l->xAt(i);
            const double d = std::fabs(xPixel(x) - px);
            if (Valid(x) && d < bestDist) bestDist = d, best = x;
        }
    }
    return best;
}

// Joins the runs and so bridges the gaps. Bands and symbols use this form; the strokes of a line
// use lineRuns.
std::vector<PointD> XYChart::linePoints(Layer& layer, int dataSet) const {
    std::vector<PointD> pts;
    for (const std::vector<PointD>& run : lineRuns(layer, dataSet)) pts.insert(pts.end(), run.begin(), run.end());
    return pts;
}

// Splits a data set at its gaps, in pixel coordinates. The values 1, 2, NoValue, NoValue, 5 give
// one run of two points and one of a single point, as a new run is opened only if the last one
// holds something.
std::vector<std::vector<PointD>> XYChart::lineRuns(Layer& layer, int dataSet) const {
    std::vector<std::vector<PointD>> runs(1);
    if (dataSet < 0 || dataSet >= layer.getDataSetCount()) return {};
    const DataSet& d = *layer.dataSets_[std::size_t(dataSet)];
    // The data set's own axis goes before the layer's; if both are null, yPixel takes the main y
    // axis.
    const Axis* axis = d.axis_ ? d.axis_ : layer.axis_;
    for (int i = 0; i < d.size(); ++i) {
        const double v = d.values_[std::size_t(i)], x = layer.xAt(i);
        if (Valid(v) && Valid(x))
            runs.back().push_back({xPixel(x), yPixel(v, axis)});
        else if (!runs.back().empty())
            runs.emplace_back();
    }
    // A gap at the end, or data without a valid value, leaves an empty run behind; callers get
    // none of those.
    if (runs.back().empty()) runs.pop_back();
    return runs;
}

namespace {

// Catmull-Rom curve through the points, ten steps a segment.
std::vector<PointD> Spline(const std::vector<PointD>& p) {
    // Two points make a straight line and need no curve.
    if (p.size() < 3) return p;
    std::vector<PointD> out;
    // Each segment runs from p1 to p2, with the outer neighbours shaping the tangents. At both
    // ends the missing neighbour is replaced by the end point itself. Three points give 2 * 10 + 1
    // = 21 points.
    for (std::size_t i = 0; i + 1 < p.size(); ++i) {
        const PointD& p0 = p[i ? i - 1 : 0];
        const PointD& p1 = p[i];
        const PointD& p2 = p[i + 1];
        const PointD& p3 = p[std::min(i + 2, p.size() - 1)];
        for (int s = 0; s < 10; ++s) {
            // At t = 0 the formula yields p1 itself, so the curve passes through the data. t = 1
            // is left out because the next segment starts there; the last point is appended after
            // the loop.
            const double t = s / 10.0, t2 = t * t, t3 = t2 * t;
            auto f = [&](double a, double b, double c, double d) {
                return 0.5 * (2 * b + (-a + c) * t + (2 * a - 5 * b + 4 * c - d) * t2 + (-a + 3 * b - 3 * c + d) * t3);
            };
            out.push_back({f(p0.x, p1.x, p2.x, p3.x), f(p0.y, p1.y, p2.y, p3.y)});
        }
    }
    out.push_back(p.back());
    return out;
}

}  // namespace

// Contours and bands have painting paths of their own; the other kinds share the one at the end,
// with strokes, symbols and data labels for each data set.
void XYChart::paintLayer(Canvas& canvas, Layer& layer) {
    if (layer.kind_ == Layer::Kind::Contour) {
        paintContour(canvas, static_cast<ContourLayer&>(layer));
        return;
    }
    if (layer.kind_ == Layer::Kind::InterLine) {
        auto& il = static_cast<InterLineLayer&>(layer);
        // Both lines as drawn (a spline's curve, a mark across the plot
        // area), compared pixel column by pixel column.
        auto drawn = [&](const LineRef& r) -> std::vector<PointD> {
            if (r.mark) {
                const double y = yPixel(r.mark->value_, nullptr);
                return {{double(plot_.x_), y}, {double(plot_.x_ + plot_.w_), y}};
            }
            // A reference that leads nowhere gives no points, and the band is then left out.
            if (!r.layer || r.dataSet < 0 || r.dataSet >= r.layer->getDataSetCount()) return {};
            std::vector<PointD> pts = linePoints(*r.layer, r.dataSet);
            if (r.layer->kind_ == Layer::Kind::Spline) pts = Spline(pts);
            // yAt below walks from left to right, so data stored from right to left is turned
            // round first.
            if (pts.size() >= 2 && pts.front().x > pts.back().x) std::reverse(pts.begin(), pts.end());
            return pts;
        };
        const std::vector<PointD> a = drawn(il.a_), b = drawn(il.b_);
        if (a.size() < 2 || b.size() < 2) return;
        auto yAt = [](const std::vector<PointD>& line, double x) {
            // Needs at least two points, which the size check above ensures. The search stops at
            // the last segment, and the clamp holds the end value instead of extrapolating beyond
            // it.
            std::size_t k = 0;
            while (k + 2 < line.size() && line[k + 1].x < x) ++k;
            const double dx = line[k + 1].x - line[k].x;
            return dx != 0 ? line[k].y + (line[k + 1].y - line[k].y) * std::clamp((x - line[k].x) / dx, 0.0, 1.0)
                           : line[k].y;
        };
        // The band covers only the x range that both lines and the plot area share. If there is
        // none, from exceeds to, the loop adds a single column, and flush drops it.
        const double from = std::max({a.front().x, b.front().x, double(plot_.x_)});
        const double to = std::min({a.back().x, b.back().x, double(plot_.x_ + plot_.w_)});
        // Pixel y grows downwards: the first line is above where its y is
        // smaller. Each stretch between crossings is one polygon, so a
        // half-transparent band shows no seams.
        std::vector<PointD> upper, lower;
        // Positive while the first line is above, negative while the second is, and 0 until the
        // lines first differ.
        double sign = 0;
        // The upper list runs forwards and the lower one backwards, which closes the outline. It
        // picks the colour from sign, so it must run before sign changes to the next stretch.
        auto flush = [&] {
            if (upper.size() >= 2) {
                std::vector<PointD> poly = upper;
                poly.insert(poly.end(), lower.rbegin(), lower.rend());
                canvas.fillPolygon(poly, sign > 0 ? il.aAbove_ : il.bAbove_);
            }
            upper.clear(), lower.clear();
        };
        // Moves on by one pixel, with the last step shortened so that the band ends exactly at the
        // shared edge.
        for (double x = from;; x = std::min(x + 1, to)) {
            const double ya = yAt(a, x), yb = yAt(b, x), d = yb - ya;
            if (sign != 0 && d * sign < 0) {
                // The lines cross between the last column and this one.
                const double px = upper.back().x, pd = lower.back().y - upper.back().y;
                // The crossing as a fraction of the way between the columns: gaps of 3 and then -1
                // give 3 / 4. The signs differ, so the divisor is not zero. If the lines already
                // met in the last column, pd is 0 and the crossing falls there.
                const double t = pd / (pd - d);
                const PointD cross{px + (x - px) * t, upper.back().y + (ya - upper.back().y) * t};
                upper.push_back(cross), lower.push_back(cross);
                flush();
                // The crossing also opens the next polygon, so the two stretches meet in one
                // point.
                upper.push_back(cross), lower.push_back(cross);
            }
            // A gap of zero keeps the old sign, so lines that touch without crossing do not split
            // the band.
            if (d != 0) sign = d;
            upper.push_back({x, ya}), lower.push_back({x, yb});
            if (x >= to) break;
        }
        flush();
        return;
    }
    for (int k = 0; k < layer.getDataSetCount(); ++k) {
        DataSet& d = *layer.dataSets_[std::size_t(k)];
        const std::vector<PointD> pts = linePoints(layer, k);
        if (layer.kind_ != Layer::Kind::Scatter) {
            // Stroked run by run, so a gap stays open and a spline is not bent by points on its
            // far side.
            for (const std::vector<PointD>& run : lineRuns(layer, k))
                canvas.strokePolyline(layer.kind_ == Layer::Kind::Spline ? Spline(run) : run, false, d.color_,
                                      layer.lineWidth_);
        }
        // Symbols are drawn for all valid points, including a lone one between two gaps that has
        // no line to show it.
        if (d.symbol_ != NoSymbol) {
            const Color fill = d.symFill_ == DefaultColor ? d.color_ : d.symFill_;
            const Color edge = d.symEdge_ == DefaultColor ? fill : d.symEdge_;
            for (const PointD& p : pts)
                DrawSymbol(canvas, d.symbol_, p.x, p.y, d.symbolSize_, fill, edge, d.symbolLine_);
        }
        if (!d.labelFormat_.empty()) {
            // The same choice as in lineRuns, so that a label sits at its point.
            const Axis* axis = d.axis_ ? d.axis_ : layer.axis_;
            for (int i = 0; i < d.size(); ++i) {
                const double v = d.values_[std::size_t(i)];
                if (!Valid(v)) continue;
                // The lower edge of the text goes 2 pixels above the symbol: for a size of 8, that
                // is 6 pixels above the point.
                LaidOutText(formatValue(v, d.labelFormat_),
                            TextStyle{layer.labelFont_, layer.labelSize_, layer.labelColor_})
                    .draw(canvas, xPixel(layer.xAt(i)), yPixel(v, axis) - d.symbolSize_ / 2.0 - 2, BottomCenter);
            }
        }
    }
}

// Colours the plot area pixel by pixel, then darkens the pixels where a level is crossed. It
// writes straight into the canvas' pixels, past the clip rectangle, so both passes check the
// canvas bounds themselves.
void XYChart::paintContour(Canvas& canvas, ContourLayer& layer) {
    if (plot_.w_ <= 0 || plot_.h_ <= 0 || layer.cz_.empty()) return;
    ColorAxis& ca = layer.colorAxis_;
    std::vector<std::uint32_t>& px = canvas.pixels();
    // Values at pixel centres, kept for the contour lines.
    std::vector<double> z(std::size_t(plot_.w_) * std::size_t(plot_.h_));
    for (int j = 0; j < plot_.h_; ++j) {
        // getYValue gives the value at the row's upper edge; half a pixel's worth is taken off to
        // reach the centre. With a height of 100 and a scale of 0 to 10, the first row is 9.95.
        const double yv = getYValue(plot_.y_ + j) - (yAxis_.hi_ - yAxis_.lo_) * 0.5 / plot_.h_;
        for (int i = 0; i < plot_.w_; ++i) {
            const double xv = xAxis_.lo_ + (i + 0.5) / plot_.w_ * (xAxis_.hi_ - xAxis_.lo_);
            const double v = layer.zAt(xv, yv);
            // Stored before the bounds check, so the second pass has values for pixels off the
            // canvas as well.
            z[std::size_t(j) * std::size_t(plot_.w_) + std::size_t(i)] = v;
            const int X = plot_.x_ + i, Y = plot_.y_ + j;
            if (X < 0 || Y < 0 || X >= canvas.width() || Y >= canvas.height()) continue;
            const Color c = colors().resolve(ca.colorOf(v), Transparent);
            // A colour with 0xFF in its top byte leaves the pixel as it was; other colours replace
            // it and are not blended.
            if ((c >> 24) == 0xFF) continue;
            px[std::size_t(Y) * std::size_t(canvas.width()) + std::size_t(X)] = ToPixel(c) | 0xFF000000;
        }
    }
    // Contour lines at the colour axis' ticks: where neighbouring pixels lie on
    // both sides of a tick value.
    std::vector<double> levels = ca.scaleSet_ ? ca.stopValues_ : ca.ticks_;
    for (int j = 0; j + 1 < plot_.h_; ++j)
        for (int i = 0; i + 1 < plot_.w_; ++i) {
            // Each pixel is compared with its right and lower neighbours, which is why the loops
            // stop one short of the last row and column.
            const double a = z[std::size_t(j) * std::size_t(plot_.w_) + std::size_t(i)];
            const double r = z[std::size_t(j) * std::size_t(plot_.w_) + std::size_t(i + 1)];
            const double b = z[std::size_t(j + 1) * std::size_t(plot_.w_) + std::size_t(i)];
            for (double lv : levels) {
                // The level is crossed if one of the two values is below it and the other is not:
                // 4.9 next to 5.1 for level 5.
                if ((a < lv) != (r < lv) || (a < lv) != (b < lv)) {
                    const int X = plot_.x_ + i, Y = plot_.y_ + j;
                    if (X < 0 || Y < 0 || X >= canvas.width() || Y >= canvas.height()) break;
                    std::uint32_t& p = px[std::size_t(Y) * std::size_t(canvas.width()) + std::size_t(X)];
                    // Halves the three colour channels at once. The mask clears each channel's
                    // lowest bit, which the shift would otherwise push into the channel below. The
                    // break after it keeps a pixel from being darkened twice when several levels
                    // pass through.
                    p = 0xFF000000 | (((p & 0xFEFEFE) >> 1) & 0xFFFFFF);
                    break;
                }
            }
        }
}

// Draws outside the plot area, so it has to run after the clip is reset. The label extents are
// collected along the way because the titles go beyond the largest label.
void XYChart::paintAxes(Canvas& canvas) {
    const int left = plot_.x_, top = plot_.y_, right = plot_.x_ + plot_.w_, bottom = plot_.y_ + plot_.h_;
    // Ticks follow the axis colour, except that a transparent axis still gets visible ticks in
    // LineColor.
    auto tickColor = [](const Axis& a) {
        return a.tickColor_ != DefaultColor ? a.tickColor_ : (a.axisColor_ == Transparent ? LineColor : a.axisColor_);
    };
    // x axis.
    canvas.line(left, bottom + xAxis_.width_ / 2.0, right, bottom + xAxis_.width_ / 2.0, xAxis_.axisColor_,
                xAxis_.width_);
    int xLabelExt = 0;
    for (std::size_t i = 0; i < xAxis_.ticks_.size(); ++i) {
        const double x = xPixel(xAxis_.ticks_[i]);
        canvas.line(x, bottom, x, bottom + 4, tickColor(xAxis_));
        LaidOutText t(xAxis_.tickTexts_[i], TextStyle{xAxis_.labelFont_, xAxis_.labelSize_, xAxis_.labelColor_});
        const bool turned = std::fmod(std::fabs(xAxis_.labelAngle_), 180.0) == 90.0;
        // Labels turned by a quarter are anchored at their Right end, the others at the middle of
        // their top edge.
        if (turned)
            t.draw(canvas, x, bottom + 6, Right, xAxis_.labelAngle_);
        else
            t.draw(canvas, x, bottom + 6, TopCenter, xAxis_.labelAngle_);
        xLabelExt = std::max(xLabelExt, turned ? t.width() : t.height());
    }
    // y axis.
    canvas.line(left - yAxis_.width_ / 2.0, top, left - yAxis_.width_ / 2.0, bottom, yAxis_.axisColor_, yAxis_.width_);
    int yLabelExt = 0;
    for (std::size_t i = 0; i < yAxis_.ticks_.size(); ++i) {
        const double y = yPixel(yAxis_.ticks_[i], nullptr);
        canvas.line(left - 4, y, left, y, tickColor(yAxis_));
        LaidOutText t(yAxis_.tickTexts_[i], TextStyle{yAxis_.labelFont_, yAxis_.labelSize_, yAxis_.labelColor_});
        t.draw(canvas, left - 6, y, Right, yAxis_.labelAngle_);
        yLabelExt = std::max(yLabelExt, t.width());
    }
    if (!xAxis_.title_.text().empty()) {
        LaidOutText t(xAxis_.title_.text(), TextStyle{xAxis_.title_.font_, xAxis_.title_.size_, xAxis_.title_.color_});
        t.draw(canvas, (left + right) / 2.0, bottom + 8 + xLabelExt, TopCenter);
    }
    if (!yAxis_.title_.text().empty()) {
        LaidOutText t(yAxis_.title_.text(), TextStyle{yAxis_.title_.font_, yAxis_.title_.size_, yAxis_.title_.color_});
        t.draw(canvas, left - 8 - yLabelExt, (top + bottom) / 2.0, BottomCenter, 90);
    }
}

// Relies on the box that layoutLegendKeys computed and on legend_ being set, which the callers
// check.
void XYChart::paintLegend(Canvas& canvas) {
    LegendBox& lg = *legend_;
    canvas.box(lg.x_, lg.y_, lg.x_ + lg.w_, lg.y_ + lg.h_, lg.bg_, lg.edge_, lg.raised_, lg.radius_);
    const int key = std::max(6, int(lg.size_ * 4 / 3));
    int x = lg.x_ + lg.ml_, y = lg.y_ + lg.mt_;
    // Entries of a horizontal legend are centred in the full inner height, so texts of different
    // height line up.
    const int rowH = lg.h_ - lg.mt_ - lg.mb_;
    for (auto& l : layers_) {
        if (l->kind_ == Layer::Kind::InterLine || l->kind_ == Layer::Kind::Contour) continue;
        for (auto& d : l->dataSets_) {
            if (d->name_.empty()) continue;
            LaidOutText t(d->name_, TextStyle{lg.font_, lg.size_, lg.color_});
            const int entryH = lg.vertical_ ? std::max(key, t.height()) : rowH;
            const double cy = y + entryH / 2.0;
            const Color fill = d->symFill_ == DefaultColor ? d->color_ : d->symFill_;
            if (l->kind_ != Layer::Kind::Scatter)
                canvas.line(x, cy, x + key, cy, lg.lineStyleKey_ ? d->color_ : colors().resolve(d->color_, LineColor),
                            std::max(1, l->lineWidth_));
            // A symbol is shrunk to the key if it is larger. Scatter data without a symbol has no
            // line either, so it gets a filled square.
            if (d->symbol_ != NoSymbol)
                DrawSymbol(canvas, d->symbol_, x + key / 2.0, cy, std::min(d->symbolSize_, key), fill,
                           d->symEdge_ == DefaultColor ? fill : d->symEdge_, 1);
            else if (l->kind_ == Layer::Kind::Scatter)
                canvas.fillRect(x, cy - key / 2.0, x + key, cy + key / 2.0, fill);
            t.draw(canvas, x + key + 4, cy, Left);
            if (lg.vertical_)
                y += entryH + 2;
            else
                x += key + 4 + t.width() + 10;
        }
    }
}

// Paints from back to front: background and bands, grid, clipped layers, edge, marks, axes, colour
// axes and the legend last. With gridOnTop_ the grid moves from below the layers to just above
// them.
void XYChart::paintContent(Canvas& canvas) {
    if (plot_.w_ <= 0 || plot_.h_ <= 0) {
        // No plot area set: a chart of texts, tables and drawings only.
        if (legend_) paintLegend(canvas);
        return;
    }
    const int left = plot_.x_, top = plot_.y_, right = plot_.x_ + plot_.w_, bottom = plot_.y_ + plot_.h_;
    // For the plot area's colours DefaultColor means "off", not a palette entry.
    auto resolveOff = [](Color c) { return c == DefaultColor ? Transparent : c; };
    canvas.fillRect(left, top, right, bottom, resolveOff(plot_.bg_));
    // Fills every other interval between y ticks, starting at the lowest: five ticks give bands
    // between the first and second and between the third and fourth.
    if (resolveOff(plot_.alt_) != Transparent)
        for (std::size_t i = 0; i + 1 < yAxis_.ticks_.size(); i += 2)
            canvas.fillRect(left, yPixel(yAxis_.ticks_[i + 1], nullptr), right, yPixel(yAxis_.ticks_[i], nullptr),
                            plot_.alt_);
    auto grid = [&] {
        for (double t : yAxis_.ticks_) {
            // The half pixel puts the line on the centre of a pixel row, so a line one pixel wide
            // is not spread over two rows.
            const double y = std::round(yPixel(t, nullptr)) + 0.5;
            canvas.line(left, y, right, y, resolveOff(plot_.hGrid_));
        }
        for (double t : xAxis_.ticks_) {
            const double x = std::round(xPixel(t)) + 0.5;
            canvas.line(x, top, x, bottom, resolveOff(plot_.vGrid_));
        }
    };
    if (!plot_.gridOnTop_) grid();
    // The margin lets lines and symbols at the edge reach a little past the plot area instead of
    // being cut in half.
    if (clip_) canvas.setClip(left - clipMargin_, top - clipMargin_, right + clipMargin_ - 1, bottom + clipMargin_ - 1);
    for (auto& l : layers_) paintLayer(canvas, *l);
    canvas.resetClip();
    if (plot_.gridOnTop_) grid();
    canvas.strokeRect(left, top, right, bottom, resolveOff(plot_.edge_));
    for (auto& m : yAxis_.marks_) {
        // On the pixel row that getYCoor gives for the value.
        const double y = std::round(yPixel(m->value_, nullptr)) + (m->lineWidth_ % 2 ? 0.5 : 0);
        // Marks come after the clip is reset and the layers are drawn, so they lie on top of the
        // data.
        canvas.line(left, y, right, y, m->line_, m->lineWidth_);
        if (m->text().empty()) continue;
        // Measuring comes first because the alignment and the position below need the text's width
        // and height.
        m->measure(colors());
        double dx, dy;
        AlignOffset(m->align_, m->getWidth(), m->getHeight(), &dx, &dy);
        // Only the horizontal part of the alignment is used; vertically the text is always centred
        // on the line.
        m->setPos(left + 2 - int(dx), int(y) - m->getHeight() / 2);
        m->paint(canvas);
    }
    paintAxes(canvas);
    for (auto& l : layers_)
        if (l->kind_ == Layer::Kind::Contour && static_cast<ContourLayer&>(*l).axisShown_)
            PaintColorAxis(canvas, static_cast<ContourLayer&>(*l).colorAxis_, colors());
    if (legend_) paintLegend(canvas);
}

// Reports the values of the last layout and does not start one. 17 significant digits are enough
// to read a double back unchanged.
std::string XYChart::contentMetrics() const {
    char buf[256];
    CFormat(buf, sizeof buf, "plot %d %d %d %d\naxis x %.17g %.17g\naxis y %.17g %.17g\n", plot_.x_, plot_.y_, plot_.w_,
            plot_.h_, xAxis_.lo_, xAxis_.hi_, yAxis_.lo_, yAxis_.hi_);
    return buf;
}

}  // namespace charts
