// The gallery: one drawing with every entity kind, each in a labelled cell
// of a grid, built through the C interface and pictured through the raster
// export and the SVG export (rendered by QtSvg). The pictures are compared
// with the reference files in tests/data/gallery within a pixel tolerance,
// and a few things a CAD user looks at first are checked by their pixels
// and elements: bulge arcs, wide bands, dimension texts read back, text
// colours after a filled entity, the degree sign, SVG fills and stroke
// widths.
//
// After looking at new pictures, write them as the references by running
// the GalleryPicture tests with FERRO_GALLERY_UPDATE=1 (docs/view.md has
// the command).
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "CreateTestSupport.h"
#include "PictureTestSupport.h"
#include "database/entity/DrEntPropIds.h"
#include "database/styles/DrDbDimStyle.h"
#include "database/styles/DrDbDimStyleTable.h"
#include "entities/fonts/DrFontCatalogue.h"
#include "sys/tests/temp_folder.h"

namespace {

constexpr double kCellW = 50, kCellH = 40;  // drawing units
constexpr int kColumns = 6, kRows = 7;
constexpr double kScale = 3;  // pixels per unit
constexpr Rect kView{-5, -5, kColumns * kCellW + 5, kRows * kCellH + 5};
constexpr int kWidth = int((kView.x2 - kView.x1) * kScale), kHeight = int((kView.y2 - kView.y1) * kScale);

const char* const kReferenceFolder = API_GALLERY_FOLDER;
// The share of a cell's pixels that may differ from the reference (45 of a
// cell's 18,000): room for anti-aliasing and glyph rendering, not for a
// lost mark or a line drawn solid instead of dotted.
constexpr double kTolerance = 0.0025;

// 0x00BBGGRR of a 0xRRGGBB.
int32_t Bgr(uint32_t rgb) { return int32_t((rgb & 0xFF) << 16 | (rgb & 0xFF00) | rgb >> 16); }

class GalleryPicture : public DrawingWindowTest {
protected:
    void SetUp() override {
        DrawingWindowTest::SetUp();
        DrFontCatalogue::Get().Init();
        ASSERT_TRUE(LoadBuiltInFonts());
        BuildFontCatalogue();
        ClearPendingVertices();
        Build();
    }
    void TearDown() override {
        ClearPendingVertices();
        DrawingWindowTest::TearDown();
        DrFontCatalogue::Get().Init();
    }

    DrHandle Drw() { return drawing.get(); }
    // The lower-left corner of cell (column, row), row 0 at the top.
    static double X(int c) { return c * kCellW; }
    static double Y(int r) { return (kRows - 1 - r) * kCellH; }

    static void Colour(DrHandle e, uint32_t rgb) { drPropPutInt(e, kEntPropColorRgb, Bgr(rgb)); }
    static void FillColour(DrHandle e, uint32_t rgb) {
        drPropPutInt(e, kEntPropFillColorRgb, Bgr(rgb));
        drPropPutBool(e, kEntPropFilled, 1);
    }
    void UseStyle(DrHandle style) { drPropPutHandle(Drw(), DR_PROP_DRW_TEXT_STYLE, style); }
    // The cell's label under its entities, in the stroke font.
    void Label(int c, int r, const char16_t* text) {
        UseStyle(simplex);
        DrHandle t = drBlockAddText2(model, text, X(c) + 2, Y(r) + 2, 0, 3.5, 1, 0, 0);
        Colour(t, 0xC0C0C0);
    }
    static void Vertices(std::initializer_list<std::array<double, 4>> v) {
        for (const auto& p : v) drPlineAddVer2(nullptr, nullptr, p[0], p[1], p[2], p[3], p[3]);
    }

    void Build() {
        simplex = drDrwAddTextStyle(Drw(), u"Simplex", u"simplex", 0);
        sans = drDrwAddTextStyle(Drw(), u"Sans", u"DejaVu Sans", 1);
        ASSERT_NE(simplex, nullptr);
        ASSERT_NE(sans, nullptr);
        DrDbDimStyle* dims = drawing->GetDimStyleTable()->GetCurrentStyle();
        dims->SetTextStyle(static_cast<DrDbTableRecord*>(simplex));
        dims->SetTextHeight(4.0);
        dims->SetTextOffset(1.5);
        dims->SetArrowSize(3.0);
        BuildCurves();
        BuildTexts();
        BuildDimensions();
        BuildAreas();
        BuildReferences();
    }

    void BuildCurves() {
        // Row 0: lines with weights and linetypes, polylines, shapes, circles, arcs.
        int r = 0;
        const int32_t weights[] = {0, 250, 500, 1000};
        for (int i = 0; i < 4; ++i) {
            DrHandle l = drBlockAddLine(model, X(0) + 5, Y(r) + 34 - 6 * i, X(0) + 45, Y(r) + 34 - 6 * i);
            Colour(l, 0xFFFFFF);
            drPropPutInt(l, kEntPropWidth, weights[i]);
            weighted[i] = l;
        }
        Label(0, r, u"line weights");
        bulge = {X(1) + 13, Y(r) + 26, X(1) + 37};  // a half circle below the chord
        Vertices({{X(1) + 5, Y(r) + 26, 0, 0}, {bulge[0], bulge[1], 1, 0}, {bulge[2], bulge[1], 0, 0},
                  {X(1) + 45, Y(r) + 26, 0, 0}, {X(1) + 45, Y(r) + 34, 0.25, 0}, {X(1) + 5, Y(r) + 34, 0, 0}});
        DrHandle p = drBlockAddPolyline(model, 0, 0, 0);
        Colour(p, 0x00FF00);
        Label(1, r, u"bulges");
        Vertices({{X(2) + 5, Y(r) + 32, 0, 4}, {X(2) + 45, Y(r) + 32, 0, 4}});
        wide = drBlockAddPolyline(model, 0, 0, 0);
        Colour(wide, 0xFFFF00);
        // Per-vertex widths are drawn only on a polyline without bulges: a taper out and back.
        drPlineAddVer2(nullptr, nullptr, X(2) + 5, Y(r) + 14, 0, 1, 8);
        drPlineAddVer2(nullptr, nullptr, X(2) + 25, Y(r) + 22, 0, 8, 1);
        drPlineAddVer2(nullptr, nullptr, X(2) + 45, Y(r) + 14, 0, 0, 0);
        Colour(drBlockAddPolyline(model, 0, 0, 0), 0xFF8000);
        Label(2, r, u"widths");
        Colour(drBlockAddRect(model, X(3) + 14, Y(r) + 24, 20, 18, 0.2, 0), 0x00FFFF);
        DrHandle rounded = drBlockAddRect2(model, X(3) + 28, Y(r) + 12, 18, 14, 3, 1);
        Colour(rounded, 0xFF00FF);
        FillColour(rounded, 0xFF00FF);
        Label(3, r, u"rectangles");
        Colour(drBlockAddCircle(model, X(4) + 15, Y(r) + 24, 10, 0), 0xFF0000);
        filledCircle = drBlockAddCircle(model, X(4) + 36, Y(r) + 24, 9, 1);
        Colour(filledCircle, 0x0080FF);
        FillColour(filledCircle, 0x0080FF);
        Label(4, r, u"circles");
        Colour(drBlockAddArc(model, X(5) + 25, Y(r) + 14, 18, 0.3, 2.5), 0xFFFFFF);
        Colour(drBlockAddArc3P(model, X(5) + 10, Y(r) + 20, X(5) + 25, Y(r) + 34, X(5) + 40, Y(r) + 20), 0x00FF00);
        Label(5, r, u"arcs");

        // Row 1: ellipses, spiral, Bezier, spline, construction lines, multiline and arrow.
        r = 1;
        Colour(drBlockAddEllipse(model, X(0) + 25, Y(r) + 22, 18, 9, 0.3, 0, 2 * M_PI), 0xFFFFFF);
        Colour(drBlockAddEllipse(model, X(0) + 25, Y(r) + 22, 10, 5, 0, 0, M_PI), 0xFF0000);
        Label(0, r, u"ellipses");
        Colour(drBlockAddSpiral(model, X(1) + 25, Y(r) + 22, 14, 3, 0, 1), 0x00FFFF);
        Label(1, r, u"spiral");
        DrHandle bezier = drBlockAddBezier(model);
        for (const auto& [x, y] : {std::pair{5.0, 12.0}, {20.0, 36.0}, {30.0, 10.0}, {45.0, 32.0}})
            drBezierAddVer(bezier, nullptr, X(2) + x, Y(r) + y);
        drBezierEnd(bezier);
        Colour(bezier, 0xFF00FF);
        Label(2, r, u"Bezier");
        for (const auto& [x, y] : {std::pair{5.0, 14.0}, {15.0, 34.0}, {28.0, 12.0}, {38.0, 34.0}, {45.0, 20.0}})
            drPlineAddVer(nullptr, nullptr, X(3) + x, Y(r) + y);
        Colour(drBlockAddSpline(model, 0, 0), 0xFFFF00);
        Label(3, r, u"spline");
        // An infinite line along the top margin and a ray leaving the picture.
        Colour(drBlockAddXline(model, 0, Y(0) + kCellH + 2.5, 0, 0), 0x808080);
        Colour(drBlockAddXline(model, X(5) + 8, Y(r) + 14, 0.3, 1), 0x808080);
        Colour(drBlockAddXline2P(model, X(5) + 8, Y(r) + 14, X(5) + 45, Y(r) + 30, 1), 0x808080);
        Label(5, r, u"rays, xline (top)");
        DrHandle mline = drBlockAddMline(model, 0, 0);
        for (const auto& [x, y] : {std::pair{5.0, 30.0}, {25.0, 30.0}, {25.0, 12.0}})
            drMlineAddVer(mline, nullptr, X(4) + x, Y(r) + y);
        Colour(mline, 0xFFFFFF);
        Colour(drBlockAddArrow(model, X(4) + 30, Y(r) + 14, X(4) + 46, Y(r) + 34), 0xFF8000);
        Label(4, r, u"multiline, arrow");
    }

    void BuildTexts() {
        // Row 2: points and texts.
        int r = 2;
        const int32_t modes[] = {0, 2, 3, 4, 34, 35, 66, 99};
        for (int i = 0; i < 8; ++i)
            Colour(drBlockAddPoint2(model, X(0) + 6 + 11 * (i % 4), Y(r) + 32 - 14 * (i / 4), modes[i], 4), 0xFFFFFF);
        Label(0, r, u"points");
        UseStyle(simplex);
        Colour(drBlockAddText2(model, u"Stroke Ag", X(1) + 3, Y(r) + 26, 0, 6, 1, 0, 0), 0xFFFFFF);
        Colour(drBlockAddText2(model, u"slanted", X(1) + 3, Y(r) + 14, 0, 5, 1, 0.15, 0.3), 0x00FF00);
        Label(1, r, u"stroke text");
        UseStyle(sans);
        Colour(drBlockAddTextWin2(model, u"TrueType", X(2) + 3, Y(r) + 26, 0, 6, 1, 0), 0xFFFFFF);
        Colour(drBlockAddTextWin2(model, u"Window", X(2) + 3, Y(r) + 14, 0, 5, 1, 0.2), 0xFFFF00);
        Label(2, r, u"TrueType text");
        UseStyle(simplex);
        Colour(drBlockAddArcText(model, u"ARC TEXT", X(3) + 25, Y(r) + 10, 18, M_PI / 2, 1, 4, 1, 0), 0x00FFFF);
        Label(3, r, u"arc text");
        Colour(drBlockAddMText(model, u"Multiline text wraps in its width", X(4) + 3, Y(r) + 14, 44, 0, 0, 4, 1),
               0xFF00FF);
        Label(4, r, u"multiline text");
        degree = drBlockAddText2(model, u"56%%d %%p0.5 %%c30", X(5) + 2, Y(r) + 28, 0, 5, 1, 0, 0);
        Colour(degree, 0xFFFFFF);
        Colour(drBlockAddText2(model, u"\u00C4\u00D6\u00DC\u00E4\u00F6\u00FC\u00DF", X(5) + 2, Y(r) + 16, 0, 5, 1,
                               0, 0),
               0xFFFFFF);
        Label(5, r, u"%%d %%p %%c, Latin-1");
    }

    void BuildDimensions() {
        // Rows 3 and 4: the dimensions and the leader, red over a magenta
        // filled rectangle painted before them.
        int r = 3;
        DrHandle under = drBlockAddRect(model, X(0) + 25, Y(r) + 8, 40, 4, 0, 1);
        Colour(under, 0xFF00FF);
        FillColour(under, 0xFF00FF);
        dimHor = drBlockAddDimHor(model, X(0) + 5, Y(r) + 12, X(0) + 45, Y(r) + 12, Y(r) + 24, u"61,03");
        Colour(dimHor, 0xFF0000);
        Label(0, r, u"horizontal");
        Colour(drBlockAddDimVer(model, X(1) + 30, Y(r) + 8, X(1) + 30, Y(r) + 36, X(1) + 20, nullptr), 0x00FF00);
        Label(1, r, u"vertical");
        Colour(drBlockAddDimAli(model, X(2) + 8, Y(r) + 10, X(2) + 40, Y(r) + 28, X(2) + 18, Y(r) + 30, nullptr),
               0xFFFF00);
        Label(2, r, u"aligned");
        Colour(drBlockAddCircle(model, X(3) + 25, Y(r) + 22, 12, 0), 0x808080);
        Colour(drBlockAddDimRad(model, X(3) + 25, Y(r) + 22, X(3) + 25 + 12 * M_SQRT1_2, Y(r) + 22 + 12 * M_SQRT1_2, X(3) + 40, Y(r) + 36, nullptr),
               0x00FFFF);
        Label(3, r, u"radius");
        Colour(drBlockAddCircle(model, X(4) + 25, Y(r) + 22, 12, 0), 0x808080);
        Colour(drBlockAddDimDia(model, X(4) + 25, Y(r) + 22, X(4) + 37, Y(r) + 22, X(4) + 30, Y(r) + 30, nullptr),
               0xFF8000);
        Label(4, r, u"diameter");
        Colour(drBlockAddLine(model, X(5) + 8, Y(r) + 10, X(5) + 45, Y(r) + 10), 0x808080);
        Colour(drBlockAddLine(model, X(5) + 8, Y(r) + 10, X(5) + 30, Y(r) + 36), 0x808080);
        Colour(drBlockAddDimAng(model, X(5) + 8, Y(r) + 10, X(5) + 45, Y(r) + 10, X(5) + 30, Y(r) + 36, X(5) + 34,
                                Y(r) + 24, 0, nullptr),
               0xFF00FF);
        Label(5, r, u"angular");
        r = 4;
        Colour(drBlockAddDimOrd(model, X(0) + 20, Y(r) + 14, X(0) + 36, Y(r) + 30, 1, nullptr), 0xFFFFFF);
        Label(0, r, u"ordinate");
        leader = drBlockAddLeader(model, u"Leader note", X(1) + 26, Y(r) + 30, 4, X(1) + 6, Y(r) + 12, 0, 1);
        Colour(leader, 0x00FF00);
        Label(1, r, u"leader");
    }

    void BuildAreas() {
        int r = 4;
        // Hatches: solid, a pattern, a pattern with a hole.
        auto square = [](DrHandle hatch, double x, double y, double size) {
            for (const auto& [dx, dy] : {std::pair{0.0, 0.0}, {size, 0.0}, {size, size}, {0.0, size}})
                drHatchBoundPoint(hatch, x + dx, y + dy);
            drHatchBoundEndLoop(hatch);
        };
        DrHandle solid = drBlockAddHatch(model, nullptr, u"SOLID", 1, 0);
        drHatchBoundStart(solid);
        square(solid, X(2) + 5, Y(r) + 10, 18);
        drHatchBoundEnd(solid);
        Colour(solid, 0x0000FF);
        FillColour(solid, 0x0000FF);
        DrHandle lines = drBlockAddHatch(model, nullptr, u"45, 0,0, 0,2", 1, 0);
        drHatchBoundStart(lines);
        square(lines, X(2) + 27, Y(r) + 10, 18);
        drHatchBoundEnd(lines);
        Colour(lines, 0xFFFFFF);
        Label(2, r, u"hatches");
        DrHandle holed = drBlockAddHatch(model, nullptr, u"0, 0,0, 0,1.5\n90, 0,0, 0,1.5", 1, 0);
        drHatchBoundStart(holed);
        square(holed, X(3) + 8, Y(r) + 8, 30);
        square(holed, X(3) + 16, Y(r) + 16, 14);
        drHatchBoundEnd(holed);
        Colour(holed, 0x00FFFF);
        Label(3, r, u"hatch, hole");
        DrHandle three = drBlockAddFace(model, 0, X(4) + 4, Y(r) + 10, 0, X(4) + 22, Y(r) + 10, 0, X(4) + 12,
                                        Y(r) + 34, 0);
        Colour(three, 0xFF0000);
        DrHandle four = drBlockAddFace4(model, 0, X(4) + 26, Y(r) + 10, 0, X(4) + 46, Y(r) + 12, 0, X(4) + 44,
                                        Y(r) + 34, 0, X(4) + 28, Y(r) + 30, 0);
        Colour(four, 0x00FF00);
        FillColour(four, 0x00FF00);
        drEntUpdate(four);
        Label(4, r, u"faces");
        std::vector<uint8_t> pixels;  // 8 x 8 quarters: red, green, blue, white
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                const uint32_t c = y < 4 ? (x < 4 ? 0x0000FF : 0x00FF00) : (x < 4 ? 0xFF0000 : 0xFFFFFF);  // BGR
                pixels.insert(pixels.end(), {uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c)});
            }
        DrHandle image = drDrwAddImage2(Drw(), u"Quarters", 8, 8, 24, pixels.data(), 0);
        ASSERT_NE(image, nullptr);
        ASSERT_NE(drBlockAddImageRef(model, image, X(5) + 10, Y(r) + 8, 30, 30, 1), nullptr);
        Label(5, r, u"picture");

        r = 5;
        DrHandle code = drBlockAddBarcode(model, 0, X(0) + 25, Y(r) + 22, 40, 24, u"12345678");
        ASSERT_NE(code, nullptr);
        Colour(code, 0xFFFFFF);
        Label(0, r, u"barcode");
        DrHandle qr = drBlockAddBarcode(model, 21, X(1) + 25, Y(r) + 23, 26, 26, u"Ferrolux");
        ASSERT_NE(qr, nullptr);
        Colour(qr, 0xFFFFFF);
        Label(1, r, u"QR code");
    }

    void BuildReferences() {
        int r = 5;
        // A block with an attribute, and one drawn ByBlock.
        DrHandle tag = drDrwAddBlock(Drw(), u"Tag", 0, 0);
        ASSERT_NE(tag, nullptr);
        Colour(drBlockAddCircle(tag, 0, 0, 8, 0), 0xFFFFFF);
        Colour(drBlockAddLine(tag, -8, 0, 8, 0), 0xFFFFFF);
        UseStyle(simplex);
        Colour(drBlockAddAttDef(tag, 0, u"NO", u"Number", u"A1", 0, 2, 0, 4, 1, 0, 0), 0xFFFF00);
        ASSERT_NE(drBlockAddBlockRef(model, tag, X(2) + 14, Y(r) + 22, 1, 0), nullptr);
        ASSERT_NE(drBlockAddBlockRef(model, tag, X(2) + 36, Y(r) + 22, 0.8, 0.4), nullptr);
        Label(2, r, u"blocks, attributes");
        DrHandle byBlock = drDrwAddBlock(Drw(), u"ByBlock", 0, 0);
        DrHandle square = drBlockAddRect(byBlock, 0, 0, 14, 14, 0, 0);
        drPropPutBool(square, kEntPropColorByBlock, 1);
        DrHandle red = drBlockAddBlockRef(model, byBlock, X(3) + 13, Y(r) + 22, 1, 0);
        Colour(red, 0xFF0000);
        DrHandle green = drBlockAddBlockRef(model, byBlock, X(3) + 35, Y(r) + 22, 1, 0);
        Colour(green, 0x00FF00);
        Label(3, r, u"ByBlock");
        DrHandle blue = drDrwAddLayer(Drw(), u"Blue", u"blue", nullptr, 0);
        ASSERT_NE(blue, nullptr);
        for (int i = 0; i < 3; ++i) {
            DrHandle c = drBlockAddCircle(model, X(4) + 12 + 13 * i, Y(r) + 22, 5, 0);
            drPropPutHandle(c, kEntPropLayer, blue);
            drPropPutBool(c, kEntPropColorByLayer, 1);
        }
        Label(4, r, u"ByLayer");
        const char16_t* types[][2] = {{u"Dashed", u"A,4,-2"}, {u"Dashdot", u"A,6,-2,0,-2"}, {u"Dots", u"A,0,-4"}};
        for (int i = 0; i < 3; ++i) {
            DrHandle lt = drDrwAddLinetype(Drw(), types[i][0], types[i][1]);
            ASSERT_NE(lt, nullptr) << i;
            DrHandle l = drBlockAddLine(model, X(5) + 5, Y(r) + 32 - 8 * i, X(5) + 45, Y(r) + 32 - 8 * i);
            drPropPutHandle(l, kEntPropLinetype, lt);
            Colour(l, 0xFFFFFF);
        }
        Label(5, r, u"linetypes");

        // Row 6: a dimension text next to the same string as a text, large.
        r = 6;
        DrHandle dim = drBlockAddDimHor(model, X(0) + 5, Y(r) + 12, X(0) + 95, Y(r) + 12, Y(r) + 18, u"61,03");
        Colour(dim, 0xFFFFFF);
        UseStyle(simplex);
        Colour(drBlockAddText2(model, u"61,03", X(2) + 5, Y(r) + 19.5, 0, 4, 1, 0, 0), 0xFFFFFF);
        Label(0, r, u"dimension text");
        Label(2, r, u"the same as a text");
        Colour(drBlockAddText2(model, u"Ferrolux gallery", X(3) + 5, Y(r) + 18, 0, 8, 1, 0, 0), 0x808080);
    }

    Picture Raster() { return Rasterize(model, kView, kScale); }
    QImage Svg() { return RenderSvg(SvgText(model, kView, kWidth, kHeight, 0), kWidth, kHeight); }

    DrHandle simplex = nullptr, sans = nullptr;
    DrHandle weighted[4] = {};
    std::array<double, 3> bulge{};  // x1, y, x2 of the half circle below the chord
    DrHandle wide = nullptr, filledCircle = nullptr, degree = nullptr, dimHor = nullptr, leader = nullptr;
};

// The picture's pixel of a drawing point.
QPoint PixelOf(double x, double y) {
    return {int((x - kView.x1) * kScale), int((kView.y2 - y) * kScale)};
}

// Pixels of `drawn` with no pixel of `reference` within one pixel and 24
// levels of their colour, counted per gallery cell; the largest share of a
// cell is returned and the difference picture kept.
double WorstCell(const QImage& drawn, const QImage& reference, QImage* difference) {
    *difference = QImage(drawn.size(), QImage::Format_RGB32);
    difference->fill(Qt::black);
    std::vector<int> off(size_t(kColumns + 2) * size_t(kRows + 2));
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x) {
            bool near = false;
            for (int dy = -1; dy <= 1 && !near; ++dy)
                for (int dx = -1; dx <= 1 && !near; ++dx) {
                    const QPoint at(x + dx, y + dy);
                    near = reference.rect().contains(at) && Distance(reference.pixel(at), drawn.pixel(x, y)) <= 24;
                }
            if (near) continue;
            difference->setPixel(x, y, qRgb(255, 255, 255));
            const int c = int(x / kScale / kCellW) + 1, r = int(y / kScale / kCellH) + 1;
            ++off[size_t(std::min(r, kRows + 1)) * size_t(kColumns + 2) + size_t(std::min(c, kColumns + 1))];
        }
    const double cell = kCellW * kCellH * kScale * kScale;
    return *std::max_element(off.begin(), off.end()) / cell;
}

// The picture against its reference file, or the reference written when
// FERRO_GALLERY_UPDATE is set.
void CompareWithReference(const QImage& picture, const std::string& name) {
    SCOPED_TRACE(name);
    const std::string path = std::string(kReferenceFolder) + "/" + name;
    KeepPicture(picture, "FERRO_GALLERY_PICTURES", name);
    if (std::getenv("FERRO_GALLERY_UPDATE")) {
        std::filesystem::create_directories(kReferenceFolder);
        ASSERT_TRUE(picture.save(QString::fromStdString(path), "PNG", 9));
        return;
    }
    QImage reference(QString::fromStdString(path));
    ASSERT_FALSE(reference.isNull()) << "no reference " << path;
    reference = reference.convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(reference.size(), picture.size());
    QImage difference;
    // Both ways, so that a missing entity counts as well as an added one.
    const double worst = std::max(WorstCell(picture, reference, &difference), WorstCell(reference, picture, &difference));
    EXPECT_LT(worst, kTolerance) << "see FERRO_GALLERY_PICTURES";
    if (worst >= kTolerance) KeepPicture(difference, "FERRO_GALLERY_PICTURES", "diff-" + name);
}

}  // namespace

TEST_F(GalleryPicture, RasterAndSvgPicturesMatchTheirReferences) {
    const Picture raster = Raster();
    ASSERT_EQ(raster.width, kWidth);
    ASSERT_EQ(raster.height, kHeight);
    // The file export draws the same picture as the memory export.
    const os::testing::TempFolder temp;
    const std::filesystem::path file = temp / "ferro_gallery.bmp";
    ASSERT_EQ(drBlockRasterize(model, file.u16string().c_str(), kView.x1, kView.y1, kView.x2, kView.y2, kWidth,
                               kHeight),
              1);
    QImage fromFile(QString::fromStdString(file.string()));
    std::filesystem::remove(file);
    ASSERT_FALSE(fromFile.isNull());
    const QImage image = ToImage(raster);
    EXPECT_EQ(fromFile.convertToFormat(QImage::Format_RGB32), image);
    CompareWithReference(image, "raster.png");
    CompareWithReference(Svg(), "svg.png");
}

TEST_F(GalleryPicture, BulgesWidthsAndTextColoursAsDrawn) {
    const QImage raster = ToImage(Raster()), svg = Svg();
    for (const QImage* picture : {&raster, &svg}) {
        SCOPED_TRACE(picture == &raster ? "raster" : "svg");
        // A pixel within one of the point in the colour's hue: the SVG's
        // thin strokes are anti-aliased into darker shades of it.
        auto colourNear = [&](double x, double y, uint32_t rgb) {
            const QPoint at = PixelOf(x, y);
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const QRgb c = picture->pixel(at + QPoint(dx, dy));
                    const int top = std::max({qRed(c), qGreen(c), qBlue(c)});
                    if (top < 60) continue;
                    const QRgb full = qRgb(qRed(c) * 255 / top, qGreen(c) * 255 / top, qBlue(c) * 255 / top);
                    if (Distance(full, 0xFF000000u | rgb) <= 60) return true;
                }
            return false;
        };
        // The half circle's lowest point lies a radius below its chord; the
        // chord's middle stays empty.
        const double middle = (bulge[0] + bulge[2]) / 2, radius = (bulge[2] - bulge[0]) / 2;
        EXPECT_TRUE(colourNear(middle, bulge[1] - radius, 0x00FF00));
        EXPECT_FALSE(colourNear(middle, bulge[1], 0x00FF00));
        // Inside the 4-unit band, 1.5 off its centre line.
        EXPECT_TRUE(colourNear(X(2) + 25, Y(0) + 33.5, 0xFFFF00));
        EXPECT_TRUE(colourNear(X(2) + 25, Y(0) + 30.5, 0xFFFF00));
        EXPECT_FALSE(colourNear(X(2) + 25, Y(0) + 35, 0xFFFF00));
        // The filled circle's middle.
        EXPECT_TRUE(colourNear(X(4) + 36, Y(0) + 24, 0x0080FF));
    }
    // The red dimension and the green leader keep their colours after the
    // magenta rectangle: no magenta in their texts' boxes.
    for (const auto& [box, colour] : {std::pair{Rect{X(0) + 12, Y(3) + 25, X(0) + 38, Y(3) + 32}, 0xFF0000u},
                                      std::pair{Rect{X(1) + 30, Y(4) + 27, X(1) + 50, Y(4) + 33}, 0x00FF00u}}) {
        const Picture p = Rasterize(model, box, 8);
        size_t own = 0, ink = 0, magenta = 0;
        for (uint32_t c : p.rgb) {
            if (c == p.At(0, 0)) continue;
            ++ink;
            own += Distance(0xFF000000u | c, 0xFF000000u | colour) <= 40;
            magenta += c == 0xFF00FF;
        }
        EXPECT_GT(ink, 200u) << std::hex << colour;
        EXPECT_EQ(magenta, 0u) << std::hex << colour;
        EXPECT_GT(double(own), 0.8 * double(ink)) << std::hex << colour;
    }
}

TEST_F(GalleryPicture, DimensionTextReadsAsTheSameText) {
    // Large: 12 pixels per unit, the 4-unit texts 48 pixels high.
    const Picture dim = Rasterize(model, {X(0) + 35, Y(6) + 18.4, X(0) + 65, Y(6) + 25.5}, 12);
    const Picture text = Rasterize(model, {X(2) + 3, Y(6) + 18.4, X(2) + 33, Y(6) + 25.5}, 12);
    KeepPicture(ToImage(dim), "FERRO_GALLERY_PICTURES", "dim-text.png");
    KeepPicture(ToImage(text), "FERRO_GALLERY_PICTURES", "dim-text-as-text.png");
    const Ink a = InkOf(dim), b = InkOf(text);
    ASSERT_GT(b.Count(), 300u);
    EXPECT_NEAR(a.width, b.width, 2);
    EXPECT_NEAR(a.height, b.height, 2);
    EXPECT_GT(Agreement(a, b), 0.95);
}

TEST_F(GalleryPicture, TheDegreeSignIsAGlyphNotABox) {
    // "56%%d": the ring right of the "6", in the top half of the text.
    const Picture p = Rasterize(model, {X(5) + 2, Y(2) + 27, X(5) + 14, Y(2) + 34}, 12);
    KeepPicture(ToImage(p), "FERRO_GALLERY_PICTURES", "degree.png");
    const Ink ink = InkOf(p);
    ASSERT_GT(ink.Count(), 100u);
    // A box fills the full text height: the sign is above the baseline half.
    int lowest = -1;
    for (int y = 0; y < p.height; ++y)
        for (int x = int(p.width * 0.75); x < p.width; ++x)
            if (p.At(x, y) != p.At(0, 0)) lowest = y;
    ASSERT_GE(lowest, 0);
    const int baseline = int((Y(2) + 34 - (Y(2) + 28)) * 12);
    EXPECT_LT(lowest, baseline - 2 * 12);
}

TEST_F(GalleryPicture, SvgHasTheFilledShapesAndWeightedStrokes) {
    const std::string svg = SvgText(model, kView, kWidth, kHeight, 0);
    ASSERT_FALSE(svg.empty());
    for (const char* fill : {"rgb(255,0,255)", "rgb(0,128,255)", "rgb(0,0,255)", "rgb(0,255,0)", "rgb(255,255,0)"})
        EXPECT_GE(Occurrences(svg, std::string("fill=\"") + fill + "\""), 1) << fill;
    EXPECT_GE(Occurrences(svg, "<image "), 1);
    // Construction lines are dash-dotted, as the raster draws their pen:
    // the xline along the top margin, the two rays.
    EXPECT_EQ(Occurrences(svg, "stroke=\"rgb(128,128,128)\" stroke-dasharray=\"9 6 3 6\""), 3);
    // The weighted lines' strokes, proportional to their weights.
    std::vector<double> widths;
    for (int i = 0; i < 4; ++i) {
        const QPoint a = PixelOf(X(0) + 5, Y(0) + 34 - 6 * i), b = PixelOf(X(0) + 45, Y(0) + 34 - 6 * i);
        const std::regex line("points=\"" + std::to_string(a.x()) + "," + std::to_string(a.y()) + " " +
                              std::to_string(b.x()) + "," + std::to_string(b.y()) +
                              " \" fill=\"none\" stroke-width=\"([0-9.]+)\"");
        std::smatch m;
        ASSERT_TRUE(std::regex_search(svg, m, line)) << i;
        widths.push_back(std::stod(m[1]));
    }
    // 0.25 mm at 0.2 mm a pixel is a one-pixel pen, drawn as thin as the
    // hairline; 0.5 and 1 mm are 2.5 and 5 pixels.
    EXPECT_LE(widths[0], 1.0);
    EXPECT_LE(widths[1], 1.0);
    EXPECT_NEAR(widths[2], 2.5, 0.5);
    EXPECT_NEAR(widths[3], 5.0, 0.5);
}
