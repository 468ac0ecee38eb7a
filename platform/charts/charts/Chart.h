// Our chart library: charts built in code, laid out and drawn at the size they
// were created with. A chart holds titles, legends, texts, tables, a draw area
// of its own and a dynamic layer drawn over the finished picture; XYChart adds
// a plot area, axes and data layers, and the coordinate queries answer for the
// chart as last laid out.
//
// Colours are 0xAARRGGBB with the alpha byte counting transparency (0x00
// opaque, 0xFF invisible). Special values: Transparent, the palette colours
// BackgroundColor, LineColor, TextColor (and further palette entries up to
// 0xFFFF00FF), DefaultColor (-1) for "the library's choice here", and colours
// a chart makes (dash, gradient, pattern and metal colours), valid in the chart
// that made them.
//
// Fonts are file names ("arialbd.ttf", "timesi.ttf"): the Arial names draw with
// DejaVu Sans, the Times names with DejaVu Serif, the style (bd, i, bi) taken
// from the name. Texts may carry mark-up (Text.h).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace charts {

using Color = std::uint32_t;

inline constexpr Color Transparent = 0xFF000000;
inline constexpr Color BackgroundColor = 0xFFFF0000;
inline constexpr Color LineColor = 0xFFFF0001;
inline constexpr Color TextColor = 0xFFFF0002;
inline constexpr Color DefaultColor = 0xFFFFFFFF;

// Alignments: the keypad layout (7 top left, 8 top centre, 9 top right, 4
// left, 5 centre, 6 right, 1 bottom left, 2 bottom centre, 3 bottom right).
enum Alignment { BottomLeft = 1, BottomCenter, BottomRight, Left, Center, Right, TopLeft, TopCenter, TopRight };

// Symbol codes of data sets: 1 square, 2 diamond, 3 triangle, 4 right
// triangle, 5 left triangle, 6 inverted triangle, 7 circle, 8 cross, 9 cross
// turned 45 degrees, 11 and 12 pentagons, 13 star, 18 arrow; other codes up to
// 18 draw a circle. A cross (8, 9) may carry its stroke width as a fraction of
// the size: code + round(width * 4095) * 4096.
inline constexpr int NoSymbol = 0;

// Output formats of BaseChart::makeChart.
inline constexpr int BMP = 4;

class Canvas;
class ColorTable;
class BaseChart;

struct PointD {
    double x = 0;
    double y = 0;
};

// A text laid out once (DrawArea::text3): its size and a draw operation.
class TTFText {
public:
    ~TTFText();
    int getWidth() const;
    int getHeight() const;
    void draw(int x, int y, Color color, int alignment = TopLeft);

private:
    friend class DrawArea;
    TTFText(class DrawArea* owner, std::string text, std::string font, double size, double angle);
    class DrawArea* owner_;
    std::string text_;
    std::string font_;
    double size_;
    double angle_;
    int width_ = 0;
    int height_ = 0;
};

// Free drawing in chart pixels. Operations are recorded and drawn when the
// picture is made: the chart's own draw area over the chart, the dynamic
// layer over the finished picture.
class DrawArea {
public:
    explicit DrawArea(ColorTable* colors);
    ~DrawArea();
    DrawArea(const DrawArea&) = delete;
    DrawArea& operator=(const DrawArea&) = delete;

    void line(double x1, double y1, double x2, double y2, Color color, int width = 1);
    void hline(int x1, int x2, int y, Color color);
    void vline(int y1, int y2, int x, Color color);
    void rect(int x1, int y1, int x2, int y2, Color edge, Color fill, int raised = 0);
    void circle(int cx, int cy, int rx, int ry, Color edge, Color fill);
    void polygon(const std::vector<PointD>& points, Color edge, Color fill);
    // A text, its reference point at (x, y) by alignment, turned by angle
    // degrees counter-clockwise. The font index and width are accepted for the
    // callers' sake; the height gives the size.
    void text2(const std::string& text, const std::string& font, int fontIndex, double height, double width,
               double angle, bool vertical, int x, int y, Color color, int alignment);
    void text(const std::string& text, const std::string& font, double size, int x, int y, Color color,
              int alignment = TopLeft);
    std::unique_ptr<TTFText> text3(const std::string& text, const std::string& font, double size);

    Color dashLineColor(Color color, std::uint32_t pattern);
    void clear();
    bool empty() const;

    // Draws the recorded operations (used by the chart when it makes its picture).
    void paint(Canvas& canvas) const;

private:
    friend class TTFText;
    struct Op;
    ColorTable* colors_;
    std::vector<Op> ops_;
};

// A box: position, size, background and edge.
class Box {
public:
    virtual ~Box() = default;
    void setPos(int x, int y);
    void setSize(int w, int h);
    void setBackground(Color color, Color edge = DefaultColor, int raised = 0);
    void setRoundedCorners(int r1 = 10, int r2 = -1, int r3 = -1, int r4 = -1);
    int getLeftX() const;
    int getTopY() const;
    int getWidth() const;
    int getHeight() const;

protected:
    friend class BaseChart;
    friend class XYChart;
    friend class SurfaceChart;
    friend class CDMLTable;
    // Which settings were made, for tables merging row, column and cell styles.
    enum : unsigned {
        kTouchedFont = 1,
        kTouchedSize = 2,
        kTouchedColor = 4,
        kTouchedBackground = 8,
        kTouchedMargin = 16
    };
    unsigned touched_ = 0;
    int x_ = 0, y_ = 0, w_ = 0, h_ = 0;
    Color bg_ = Transparent;
    Color edge_ = Transparent;
    int raised_ = 0;
    int radius_ = 0;
};

// A text in a box: titles, axis titles, free texts, marks' texts.
class TextBox : public Box {
public:
    void setText(const std::string& text);
    void setFontStyle(const std::string& font);
    void setFontSize(double size);
    void setFontColor(Color color);
    void setFontAngle(double angle);
    void setAlignment(int alignment);
    void setMargin(int m);
    void setMargin2(int left, int right, int top, int bottom);
    const std::string& text() const { return text_; }
    const std::string& font() const { return font_; }
    double fontSize() const { return size_; }
    Color fontColor() const { return color_; }

    // Measures the text and sets the box size (margins included).
    void measure(ColorTable& colors);
    // Draws the box and the text at the box's position.
    void paint(Canvas& canvas) const;
    // Takes the settings that were made on the other box.
    void mergeFrom(const TextBox& other);

private:
    friend class BaseChart;
    friend class CDMLTable;
    friend class XYChart;
    friend class Axis;
    friend class SurfaceChart;
    std::string text_;
    std::string font_ = "arial.ttf";
    double size_ = 10;
    Color color_ = TextColor;
    double angle_ = 0;
    int align_ = Center;
    int ml_ = 3, mr_ = 3, mt_ = 3, mb_ = 3;
};

// A legend: one key per named data set (and per named inter-line or contour
// layer that asks for one), laid out horizontally or vertically; (x, y) is
// the reference point of the alignment.
class LegendBox : public TextBox {
public:
    void setLineStyleKey(bool on = true) { lineStyleKey_ = on; }

private:
    friend class BaseChart;
    friend class XYChart;
    friend class MultiChart;
    bool vertical_ = false;
    bool lineStyleKey_ = false;
    int anchorX_ = 0, anchorY_ = 0;
};

// A table of texts (cells in rows and columns).
class CDMLTable {
public:
    CDMLTable(int x, int y, int alignment, int cols, int rows);
    TextBox* setText(int col, int row, const std::string& text);
    TextBox* getCell(int col, int row);
    // Styles a whole row or column; the returned box is a template whose later
    // settings apply to every cell of it.
    TextBox* getStyle();
    TextBox* getRowStyle(int row);
    TextBox* getColStyle(int col);
    int getColCount() const { return cols_; }
    int getRowCount() const { return rows_; }
    void layout(ColorTable& colors);
    void paint(Canvas& canvas) const;

private:
    int x_, y_, align_, cols_, rows_;
    std::vector<TextBox> cells_;
    std::vector<bool> set_;
    std::vector<int> colW_, rowH_;
    int left_ = 0, top_ = 0;
};

class ChartBody;

// What every chart has. Charts are made with make_shared when a second owner
// (a viewer keeping it until its display is done) may need to hold them.
class BaseChart : public std::enable_shared_from_this<BaseChart> {
public:
    BaseChart(int width, int height, Color bg, Color edge, int raised);
    virtual ~BaseChart();
    BaseChart(const BaseChart&) = delete;
    BaseChart& operator=(const BaseChart&) = delete;

    int getWidth() const { return width_; }
    int getHeight() const { return height_; }

    void setBackground(Color color, Color edge = Transparent, int raised = 0);
    void setRoundedFrame(Color outside = 0xFFFFFF, int r1 = 10, int r2 = -1, int r3 = -1, int r4 = -1);
    void setWallpaper(const std::string& imagePath);

    TextBox* addTitle(const std::string& text, const std::string& font = "arialbd.ttf", double size = 12,
                      Color color = TextColor, Color bg = Transparent, Color edge = Transparent);
    TextBox* addTitle2(int alignment, const std::string& text, const std::string& font = "arialbd.ttf",
                       double size = 12, Color color = TextColor, Color bg = Transparent, Color edge = Transparent);
    LegendBox* addLegend(int x, int y, bool vertical = true, const std::string& font = "arial.ttf", double size = 10);
    LegendBox* getLegend() { return legend_.get(); }
    TextBox* addText(int x, int y, const std::string& text, const std::string& font = "arial.ttf", double size = 8,
                     Color color = TextColor, int alignment = TopLeft, double angle = 0);
    void addLine(int x1, int y1, int x2, int y2, Color color = LineColor, int width = 1);
    CDMLTable* addTable(int x, int y, int alignment, int cols, int rows);

    // The chart's own draw area, drawn over the chart when its picture is made.
    DrawArea* getDrawArea();

    Color dashLineColor(Color color, std::uint32_t pattern);
    Color linearGradientColor(int x0, int y0, int x1, int y1, Color c0, Color c1, bool periodic = false);
    // A pattern of colours, `height` pixels high and colours.size() / height wide.
    Color patternColor(const std::vector<Color>& colors, int height);
    Color patternColor(const std::string& imagePath);
    // A metallic shade of the colour; `angle` turns the shading.
    static Color metalColor(Color color, int angle = 90);

    // Lays the chart out now (axis scales, plot area, layers) and returns
    // the draw area; making a picture lays it out when needed.
    DrawArea* makeChart();
    // Lays the chart out now: titles and the legend moved after it (setPos)
    // keep their places in the picture until a setting changes the layout.
    void layout() { ensureLayout(); }
    // A complete file image in memory: BMP (a 24-bit BITMAPFILEHEADER,
    // BITMAPINFOHEADER and bottom-up rows). Other formats give nothing.
    std::vector<std::uint8_t> makeChart(int format);
    // The pixels of the finished picture (dynamic layer included), 0x00RRGGBB,
    // top row first.
    std::vector<std::uint32_t> makePixels();
    // The layout as text: "chart W H", "plot L T W H" and, per axis, "axis ID
    // MIN MAX" lines; read by ViewPortManager::setChartMetrics.
    std::string getChartMetrics();

    DrawArea* initDynamicLayer();
    void removeDynamicLayer();
    bool hasDynamicLayer() const { return dynamic_ != nullptr; }

    // Number and date templates: "{value}", "{value|P4}" (four significant
    // digits), "{value|2}" (two decimals), "{value|mm/yyyy}" (date parts).
    std::string formatValue(double value, const std::string& format) const;

    ColorTable& colors() { return *colors_; }

protected:
    // Subclasses compute their layout and draw their content.
    virtual void layoutContent() {}
    virtual void paintContent(Canvas&) {}
    virtual std::string contentMetrics() const { return {}; }
    void invalidate() { laidOut_ = false; }
    void ensureLayout();
    // The finished picture (0xAARRGGBB as drawn): the kept chart, or the
    // chart with its dynamic layer over it.
    const std::vector<std::uint32_t>& finishedPicture();
    void paintFrame(Canvas& canvas);
    void paintOverlays(Canvas& canvas);
    void paintChart(Canvas& canvas);
    friend class MultiChart;

    int width_;
    int height_;
    std::unique_ptr<ColorTable> colors_;
    Color bg_;
    Color edge_;
    int raised_;
    Color frameOutside_ = 0xFFFFFF;
    int frameRadius_[4] = {0, 0, 0, 0};
    std::string wallpaper_;
    std::vector<std::unique_ptr<TextBox>> titles_;
    std::vector<int> titleAlign_;
    std::unique_ptr<LegendBox> legend_;
    std::vector<std::unique_ptr<TextBox>> texts_;
    struct LineItem {
        int x1, y1, x2, y2;
        Color color;
        int width;
    };
    std::vector<LineItem> lines_;
    std::vector<std::unique_ptr<CDMLTable>> tables_;
    std::unique_ptr<DrawArea> drawArea_;
    std::unique_ptr<DrawArea> dynamic_;
    bool laidOut_ = false;
    std::vector<std::uint32_t> picture_;    // the chart without its dynamic layer
    std::vector<std::uint32_t> composite_;  // with it
    bool pictureValid_ = false;
};

// Several charts placed on one picture.
class MultiChart : public BaseChart {
public:
    MultiChart(int width, int height, Color bg = BackgroundColor, Color edge = Transparent, int raised = 0);
    void addChart(int x, int y, BaseChart* chart);

protected:
    void layoutContent() override;
    void paintContent(Canvas& canvas) override;

private:
    struct Placed {
        int x, y;
        BaseChart* chart;
    };
    std::vector<Placed> charts_;
};

// Milliseconds-free calendar seconds counted from 1 January of year 1 (the
// library's date values), for dates of years 1 to 9999.
double chartTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

}  // namespace charts
