// The sample drawings. Every coordinate, colour, text and name is fixed; the
// results of the engine's calls are not examined, so a call that fails (a
// missing pattern or picture file, a colour text the engine cannot read)
// leaves its entity with the engine's defaults and the sample goes on.
#include "graphics/samples/EngineSamples.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <memory>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "graphics/samples/SampleFolders.h"
#include "graphics/svg/PictureImport.h"
#include "graphics/window/WindowText.h"
#include "support/OutlineCentroid.h"
#include "support/TextForms.h"

namespace {

constexpr double kPi = std::numbers::pi;

// Red sits in the low byte: Rgb(255, 255, 0) gives 0x00FFFF and Rgb(0, 0, 255) gives 0xFF0000.
// Nothing is masked or clamped, so each argument must stay within 0 to 255 or it spills into the
// next channel.
constexpr uint32_t Rgb(int r, int g, int b) { return uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16; }

struct Pt {
    double x, y;
};

// Hands back the handle it was given, so a drBlockAdd call can be wrapped in place and its result
// still stored, selected or edited. The colour is put on the entity after creation, and the
// drawing's current colour is left as it was.
DrHandle Coloured(DrHandle ent, const char16_t* colour) {
    drPropPutStr(ent, DR_PROP_COLOR, colour);
    return ent;
}

// The selection builds up in the block until drBlockUnselect, and the hatch calls below take their
// boundary from it.
void Select(DrHandle block, DrHandle ent) { drBlockSelectEnt(block, ent, 1); }

// The vertices go in the order of the list. drPlineEnd is not called here; a caller that wants it,
// such as Fillings, calls it on the returned handle.
DrHandle Polyline(DrHandle block, int fit, bool closed, bool filled, std::initializer_list<Pt> points) {
    DrHandle p = drBlockAddPolyline(block, fit, closed, filled);
    for (const Pt& v : points) drPlineAddVer(p, nullptr, v.x, v.y);
    return p;
}

// A named record of the table, made by `make` when the drawing has none.
template <typename Make>
DrHandle FindOrAdd(DrHandle drawing, int32_t table, const char16_t* name, Make make) {
    // A record that already exists is returned untouched and `make` does not run, so a second run
    // over the same drawing keeps whatever settings the record has by then.
    DrHandle record = drDrwGetObjectByName(drawing, table, name);
    return record ? record : make();
}

// Adds the layer without looking the name up first, unlike LayerWhenMissing.
DrHandle MagentaLayer(DrHandle drawing, const char16_t* name) {
    return drDrwAddLayer(drawing, name, u"magenta", nullptr, -3);
}

DrHandle LayerWhenMissing(DrHandle drawing, const char16_t* name, const char16_t* colour) {
    return FindOrAdd(drawing, DR_TABLE_LAYER, name, [&] { return drDrwAddLayer(drawing, name, colour, nullptr, -3); });
}

// A filling of one or two hatch lines, made when the drawing has none.
DrHandle Filling(DrHandle drawing, const char16_t* name, double spacing, double angle0, bool second, double angle1) {
    // The hatch lines are set inside the callback, so a filling already in the drawing keeps its
    // own spacing and angles. Both lines share one spacing, and angle1 is read only when `second`
    // is true.
    return FindOrAdd(drawing, DR_TABLE_FILLING, name, [&] {
        DrHandle f = drDrwAddFilling(drawing, name);
        drFillSetLine(f, 0, spacing, angle0, 0.5);
        if (second) drFillSetLine(f, 1, spacing, angle1, 0.5);
        return f;
    });
}

// Returned by value: callers keep the string in a local so that the c_str() pointer stays valid
// through their drBlockAddHatch calls.
std::u16string PatternFile() { return Utf8ToWide(ProgramFile("Hatches\\hatches.pat")); }

// ---- Labelled areas ----

void DrawAreaSample(DrHandle window, const std::vector<std::vector<Pt>>& outlines, int paletteEntry) {
    // The first outline is the outer one and the rest are holes. Label, area and text position
    // come from the outer outline alone: for the 80 by 80 square of DrawSampleShapeWithHoles the
    // area is 6400, with its two holes not subtracted.
    DrHandle block = drPropGetHandle(window, DR_PROP_WND_BLOCK);
    drBlockClear(block, nullptr);
    drBlockPurge(block);
    // The polylines added between drBlockBeginShape and drBlockAddShape become the contours of one
    // shape, so each must be finished with drPlineEnd before the shape is made.
    drBlockBeginShape(block);
    std::vector<double> xs, ys;
    for (size_t k = 0; k < outlines.size(); ++k) {
        DrHandle p = drBlockAddPolyline(block, 0, 1, 0);
        for (const Pt& v : outlines[k]) {
            drPlineAddVer(p, nullptr, v.x, v.y);
            // Only the outer outline is copied into the two parallel arrays, which OutlineArea and
            // OutlineCentroid read as x and y of the same vertex.
            if (k == 0) {
                xs.push_back(v.x);
                ys.push_back(v.y);
            }
        }
        drPlineEnd(p);
    }
    DrHandle shape = drBlockAddShape(block);
    drPropPutBool(shape, DR_PROP_FILLED, 1);
    drPropPutStr(shape, DR_PROP_FCOLOR, u"0,255,255");

    const std::u16string label = AreaLabel(OutlineArea(xs.data(), ys.data(), int(xs.size())));
    std::uint8_t r, g, b;
    std::string name;
    const std::uint32_t colour = PaletteColourToRgb(paletteEntry, &r, &g, &b, &name);
    double cx = 0.0, cy = 0.0;
    // The label is anchored at the centroid of the outer outline, which may well lie inside a
    // hole.
    OutlineCentroid(xs.data(), ys.data(), xs.size(), cx, cy);
    DrHandle text = drBlockAddText2(block, label.c_str(), cx, cy, 4, 9.0, 1.0, 0, 0);
    // This property takes the packed integer, whereas DR_PROP_COLOR, as used by Coloured, takes a
    // colour text.
    drPropPutInt(text, DR_PROP_COLOR_RGB, int32_t(colour));
    drBlockUpdate(block, 0, nullptr);
    drWndExeCommand(window, DR_CMD_ZOOM_EXTENTS, 0);
}

// ---- The composite sample's parts ----

void StylesAndDimensions(DrHandle drawing, DrHandle window) {
    // Besides drawing, this leaves state in the drawing that later parts build on: FXLayer as the
    // current layer, a current text style that Texts edits, and a current dimension style.
    DrHandle block = drPropGetHandle(window, DR_PROP_WND_BLOCK);
    drPropPutHandle(drawing, DR_PROP_DRW_LAYER, LayerWhenMissing(drawing, u"FXLayer", u"magenta"));
    // The three name lists run in parallel: entry i gives a text style, its font and the dimension
    // style that uses it. A new entry has to go into all three lists, and the size of `styles` and
    // both loop limits must follow.
    const char16_t* textStyles[] = {u"DimenTxtRZT", u"ItalicTxtRZT",  u"ScriptTxtRZT", u"TimesTxtRZT",
                                    u"GothicRZT",   u"TimesNRTxtRZT", u"ArialTxtRZT",  u"CourierNewTxtRZT"};
    const char16_t* fonts[] = {u"dim",     u"italic",          u"scripts", u"timesou",
                               u"gothicg", u"Times New Roman", u"Arial",   u"Courier New"};
    const char16_t* dimStyles[] = {u"DimDimenRZT",    u"ItalicDimenRZT",  u"ScriptDimenRZT", u"TimesDimenRZT",
                                   u"GothicDimenRZT", u"TimesNRDimenRZT", u"ArialDimenRZT",  u"CourierNewDimenRZT"};
    DrHandle styles[8];
    for (int i = 0; i < 8; ++i) styles[i] = drDrwAddTextStyle(drawing, textStyles[i], fonts[i], 0);
    drPropPutHandle(drawing, DR_PROP_DRW_TEXT_STYLE, styles[0]);
    drPropPutHandle(drawing, DR_PROP_DRW_TEXT_STYLE, styles[2]);
    DrHandle dimStyle = nullptr;
    for (int i = 0; i < 8; ++i) {
        // After the loop dimStyle holds the last style made, CourierNewDimenRZT, and that one
        // becomes the drawing's current style.
        dimStyle = drDrwAddDimStyle(drawing, dimStyles[i]);
        drPropPutHandle(dimStyle, DR_PROP_DIMSTYLE_TEXT_STYLE, styles[i]);
    }
    drPropPutHandle(drawing, DR_PROP_DRW_DIM_STYLE, dimStyle);

    // A closed outline whose last vertex, (0, 8.9394), has bulge 0.4, so the closing edge back to
    // (8.9394, 0) is curved while the others are straight. The circles below are centred on
    // (8.9394, 8.9394), level with both ends of that curve.
    DrHandle outline = drBlockAddPolyline(block, 0, 1, 0);
    const struct {
        double x, y, bulge;
    } vertices[] = {{8.9394, 0, 0},
                    {32, 0, 0},
                    {20.7694504, 19.4422064, 0},
                    {11.287776, 19.4422064, 0},
                    {11.287776, 22.222736, 0},
                    {0, 22.222736, 0},
                    {0, 8.9394, 0.4}};
    for (const auto& v : vertices) drPlineAddVer2(outline, nullptr, v.x, v.y, v.bulge, 0, 0);
    Coloured(outline, u"255, 0, 255");

    Coloured(drBlockAddCircle(block, 8.9394, 8.9394, 4.88, 0), u"255,0,0");
    // The fill colour belongs to the drawing and is taken up by filled entities made afterwards,
    // so it has to be set before the circle whose last argument is 1.
    drPropPutInt(drawing, DR_PROP_DRW_FCOLOR_RGB, Rgb(0, 255, 0));
    Coloured(drBlockAddCircle(block, 8.9394, 8.9394, 3.172, 1), u"0,0,255");
    drPropPutInt(drawing, DR_PROP_DRW_FCOLOR_RGB, Rgb(255, 255, 0));

    // This is CourierNewDimenRZT again. Its text style is now replaced by ArialTxtRZT, so the
    // dimensions below use Arial; the other seven dimension styles keep the text style given in
    // the loop.
    DrHandle current = drPropGetHandle(drawing, DR_PROP_DRW_DIM_STYLE);
    drPropPutStr(current, DR_PROP_DIMSTYLE_TEXT_STYLE, u"ArialTxtRZT");
    drPropPutFloat(current, DR_PROP_DIMSTYLE_TEXT_HEIGHT, 1.0);
    drPropPutFloat(current, DR_PROP_DIMSTYLE_ARROW_SIZE, 1.0);
    drPropPutInt(current, DR_PROP_DIMSTYLE_ANG_PREC, 2);
    drPropPutInt(current, DR_PROP_DIMSTYLE_LIN_PREC, 2);
    drPropPutInt(current, DR_PROP_DIMSTYLE_DEC_SEP, 46);
    drPropPutInt(current, DR_PROP_DIMSTYLE_ARROW1, 0);
    drPropPutInt(current, DR_PROP_DIMSTYLE_ARROW2, 0);
    drPropPutInt(current, DR_PROP_DIMSTYLE_LEADER_ARROW, 10);

    // The sloped edge from (32, 0) to (20.7694504, 19.4422064).
    const double edge = std::atan(-1.7311892198045236) + kPi;
    const Pt mid{26.3847252, 9.7211032};
    // Turning the edge direction back by 90 degrees gives its outward normal, about 30 degrees.
    // Going 5.6 along it from the midpoint puts the dimension line near (31.23, 12.52).
    const Pt dimPoint{mid.x + 5.6 * std::cos(edge - kPi / 2), mid.y + 5.6 * std::sin(edge - kPi / 2)};
    Coloured(drBlockAddDimAli(block, 32, 0, 20.7694504, 19.4422064, dimPoint.x, dimPoint.y, u"Ali0:<>"), u"255,0,0");
    // 22.45272 is the length of the sloped edge, so g is about 15.72. Both p, on the sloped edge,
    // and q, on the bottom edge, lie that far from the corner (32, 0): p is about (24.14, 13.61)
    // and q about (16.28, 0).
    const double g = 0.7 * 22.4527200;
    const Pt p{32 + g * std::cos(edge), g * std::sin(edge)}, q{32 - g, 0};
    Coloured(drBlockAddDimAng(block, 32, 0, p.x, p.y, q.x, q.y, p.x, p.y, 0.5, u"Ang0:<>"), u"0,255,0");
    // The point on the 4.88 circle at 135 degrees, about (5.49, 12.39). The next point lies two
    // units further out on the same ray, so the dimension runs straight away from the centre.
    const Pt a{8.9394 + 4.88 * std::cos(3 * kPi / 4), 8.9394 + 4.88 * std::sin(3 * kPi / 4)};
    const Pt at{a.x + 2 * std::cos(3 * kPi / 4), a.y + 2 * std::sin(3 * kPi / 4)};
    Coloured(drBlockAddDimRad(block, 8.9394, 8.9394, a.x, a.y, at.x, at.y, u"Rad0:R=<>"), u"0,0,255");
    // The same construction at 225 degrees on a radius of 8.9394, with the text point 0.9394
    // beyond the circle.
    const Pt c{8.9394 + 8.9394 * std::cos(5 * kPi / 4), 8.9394 + 8.9394 * std::sin(5 * kPi / 4)};
    const Pt ct{c.x + 0.9394 * std::cos(5 * kPi / 4), c.y + 0.9394 * std::sin(5 * kPi / 4)};
    Coloured(drBlockAddDimDia(block, 8.9394, 8.9394, c.x, c.y, ct.x, ct.y, u"Dia0:D=<>"), u"255,0,255");
    drPropPutInt(drawing, DR_PROP_DRW_FCOLOR_RGB, Rgb(0, 255, 100));

    DrHandle wide = drBlockAddPolyline(block, 0, 1, 0);
    for (const Pt& v : {Pt{18, 28}, Pt{19, 28}, Pt{19, 32}, Pt{38, 32}, Pt{42, 40}, Pt{18, 40}})
        drPlineAddVer2(wide, nullptr, v.x, v.y, 0, 0.2, 0.2);
    Coloured(wide, u"200, 10, 20");
    Coloured(drBlockAddDimVer(block, 18, 32, 18, 40, 12, u"Ver0:<>"), u"0,255,255");
    // The arc starts at -30 degrees and sweeps 90, ending at 60 degrees. The property set next
    // turns it into a sector.
    DrHandle sector = Coloured(drBlockAddArc(block, 4, 55, 8, -kPi / 6, kPi / 2), u"0, 100, 20");
    drPropPutBool(sector, DR_PROP_ARC_SECTOR, 1);
    Coloured(drBlockAddArc(block, 4, 55, 11, -1.9198621771937625, 3.490658503988659), u"10, 10, 200");
    Coloured(drBlockAddCircle(block, 35, 55, 7, 0), u"0, 0, 255");
    drPropPutInt(drawing, DR_PROP_DRW_FCOLOR_RGB, Rgb(100, 255, 0));
    Coloured(drBlockAddDimAli2(block, 38, 32, 42, 40, -8, u"Ali20:<>"), u"100, 10, 255");
    Coloured(drBlockAddDimOrd(block, 19, 32, 24, 36, 1, u"Ord0:X=<>"), u"10, 0, 255");
    Coloured(drBlockAddDimOrd(block, 19, 32, 23, 28, 0, u"Ord1:Y=<>"), u"100, 0, 10");
    Coloured(drBlockAddDimRad2(block, 4, 55, 11, 1.3089969389957472, 5, u"R20:R=<>"), u"50, 20, 25");
    Coloured(drBlockAddDimRad2(block, 35, 55, 7, -kPi / 6, 6, u"R21:R=<>"), u"100, 0, 55");
    Coloured(drBlockAddDimDia2(block, 35, 55, 7, kPi / 6, 8, u"D20:D=<>"), u"100, 10, 255");
    Coloured(drBlockAddDimAng2(block, 4, 55, 9, 52, 4, 57, 10, 59, 8, 57, 0.5, u"Ang20:<>"), u"100, 200, 10");
    // r is half the length of the ray from (18, 46) to (26, 49) and t is its angle, since 3 / 8 =
    // 0.375. The point passed below is therefore the middle of that ray: r * cos(t) = 4 and r *
    // sin(t) = 1.5 give (22, 47.5).
    const double r = 0.5 * std::hypot(8.0, 3.0), t = std::atan(0.375);
    Coloured(
        drBlockAddDimAng(block, 18, 46, 26, 49, 26, 51, 18 + r * std::cos(t), 46 + r * std::sin(t), -0.8, u"Ang1:<>"),
        u"150, 10, 10");
    Coloured(drBlockAddLeader(block, u"Leader Testing RZT May 03, 2020", 15, 42, 10, 4, 55, 2, 1), u"10, 0, 150");
}

void BasicEntities(DrHandle block, DrHandle drawing) {
    Coloured(drBlockAddPoint(block, 0, 68), u"255, 0, 0");
    Coloured(drBlockAddPoint2(block, 0, 73, 32, -0.5), u"0, 255, 0");
    Coloured(drBlockAddPoint2(block, 0, 78, 32, -0.5), u"magenta");
    Coloured(drBlockAddLine(block, 3, 68, 13, 70), u"255, 0, 0");
    Coloured(drBlockAddLine(block, 3, 73, 13, 75), u"0, 255, 0");
    Coloured(drBlockAddLine(block, 3, 78, 13, 80), u"0, 0, 255");
    drPropPutInt(drawing, DR_PROP_DRW_FCOLOR_RGB, Rgb(100, 0, 45));
    // drBlockAddRect places the rectangle by its centre and drBlockAddRect2 by its lower left
    // corner, so this pair with equal numbers comes out shifted by half the width and height, 5
    // and 2.5.
    Coloured(drBlockAddRect(block, 20, 68, 10, 5, 0, 1), u"100, 100, 0");
    Coloured(drBlockAddRect2(block, 20, 68, 10, 5, 1, 0), u"0, 100, 100");
    // Set ahead of the next rectangle, which is filled; the unfilled one after it lies on the same
    // place and shows only a different outline colour.
    drPropPutInt(drawing, DR_PROP_DRW_FCOLOR_RGB, Rgb(200, 100, 10));
    Coloured(drBlockAddRect(block, 20, 78, 10, 5, kPi / 6, 1), u"100, 0, 100");
    Coloured(drBlockAddRect(block, 20, 78, 10, 5, kPi / 6, 0), u"255, 0, 10");
    Coloured(drBlockAddCircle(block, 32, 78, 2, 0), u"150, 155, 0");
    Coloured(drBlockAddCircle(block, 32, 78, 3, 0), u"0, 155, 155");
    Coloured(drBlockAddCircle(block, 32, 78, 4, 0), u"155, 0, 155");
    // Start angle and sweep, not start and end: this arc runs from 30 to 120 degrees, while the
    // next, with a negative sweep, runs the other way from 30 to -60 degrees.
    Coloured(drBlockAddArc(block, 32, 78, 5, kPi / 6, kPi / 2), u"200, 0, 0");
    Coloured(drBlockAddArc(block, 32, 78, 6, kPi / 6, -kPi / 2), u"0, 200, 0");
    drPropPutInt(drawing, DR_PROP_DRW_COLOR, Rgb(0, 255, 255));
    Coloured(drBlockAddEllipse(block, 37, 68, 4, 2, 0, 0, 0), u"50, 50, 0");
    Coloured(drBlockAddEllipse(block, 44, 75, 4, 2, kPi / 4, 0, 0), u"0, 50, 50");
    Coloured(drBlockAddEllipse(block, 44, 75, 5, 2.5, kPi / 4, kPi / 6, kPi), u"255, 0, 0");
    Coloured(drBlockAddEllipse(block, 44, 75, 6, 3, kPi / 4, kPi / 6, -kPi), u"0, 255, 0");
    Coloured(drBlockAddXline2P(block, 15, 10, 1, 0.5, 0), u"255, 0, 0");
    Coloured(drBlockAddXline2P(block, 15, 20, 1, 0.5, 1), u"0, 255, 0");
    Coloured(drBlockAddXline(block, 50, 25, kPi / 3, 0), u"0, 0, 255");
    Coloured(drBlockAddXline(block, 30, 45, 1.3089969389957472, 1), u"0, 255, 0");
    Coloured(drBlockAddXline2P(block, 15, 30, 65, 90, 0), u"255, 10, 0");
    Coloured(drBlockAddXline2P(block, 50, 30, 65, 90, 1), u"255, 0, 100");
}

void Hatches(DrHandle block) {
    const std::u16string file = PatternFile();
    // drBlockAddHatch is given no boundary; it works on the block's current selection. The
    // selection is emptied first so that nothing left over joins the boundary, and again after the
    // hatch so that the next one starts afresh.
    drBlockUnselect(block);
    Select(block, Coloured(drBlockAddCircle(block, 77, 2, 4, 0), u"red"));
    Select(block, Coloured(drBlockAddCircle(block, 90, 4, 5, 0), u"green"));
    Select(block, Coloured(drBlockAddRect2(block, 70, -4, 30, 20, 4, 0), u"blue"));
    DrHandle angle = Coloured(drBlockAddHatch(block, file.c_str(), u"ANGLE", 8, kPi / 4), u"magenta");
    drPropPutBool(angle, DR_PROP_HATCH_SOLID, 0);
    drBlockUnselect(block);

    DrHandle open = Coloured(drBlockAddPolyline(block, 0, 0, 0), u"red");
    // The last two numbers are the widths at the start and end of the segment that follows the
    // vertex. The result is an arrow: a shaft 6 wide from x = 68 to 88, then a head narrowing from
    // 16 to 0 at x = 98.
    drPlineAddVer2(open, nullptr, 68, 58, 0, 6, 6);
    drPlineAddVer2(open, nullptr, 88, 58, 0, 16, 0);
    drPlineAddVer2(open, nullptr, 98, 58, 0, 6, 6);
    DrHandle fitted = drBlockAddPolyline(block, 5, 1, 1);
    drPropPutFloat(fitted, DR_PROP_PLINE_WIDTH, 2.0);
    Coloured(fitted, u"0,0,255");
    for (const Pt& v : {Pt{66, 45}, Pt{99, 45}, Pt{99, 72}, Pt{66, 72}}) drPlineAddVer(fitted, nullptr, v.x, v.y);
    // Three outlines, the triangle and the square lying within the first, are selected together so
    // that the single STEEL hatch takes them all as its boundary.
    Select(block, Coloured(Polyline(block, 0, true, false, {{65, 75}, {100, 68}, {100, 105}, {70, 103}}), u"magenta"));
    Select(block, Coloured(Polyline(block, 0, true, false, {{75, 80}, {93, 80}, {75, 98}}), u"blue"));
    Select(block, Coloured(Polyline(block, 0, true, false, {{85, 90}, {95, 90}, {95, 100}, {85, 100}}), u"red"));
    DrHandle steel = Coloured(drBlockAddHatch(block, file.c_str(), u"STEEL", 8, 0), u"cyan");
    drPropPutBool(steel, DR_PROP_HATCH_SOLID, 0);
    drBlockUnselect(block);
}

void ArcTexts(DrHandle block) {
    // Two rows of three equal figures; the rows differ in height and in the flag passed on to
    // drBlockAddArcText, 1 for the row at y = 34 and 0 for the row at y = 22.
    for (const auto& row : {std::pair{34.0, 1}, std::pair{22.0, 0}})
        for (double x : {72.0, 84.0, 96.0}) {
            const double y = row.first;
            Coloured(drBlockAddCircle(block, x, y, 4, 0), u"red");
            // The line points straight up from the centre, at the same angle, kPi / 2, that is
            // given to the arc text. The text radius of 4.2 keeps it just outside the circle of
            // radius 4.
            Coloured(drBlockAddLine(block, x, y, x, y + 4), u"blue");
            Coloured(drBlockAddArcText(block, u"THIS IS THE ARC TEXT", x, y, 4.2, kPi / 2, row.second, 0.8, 1.0, 1),
                     u"green");
        }
}

void Texts(DrHandle block, DrHandle drawing) {
    // The current style here is ScriptTxtRZT, left by StylesAndDimensions. It is edited in place,
    // not copied, so the height and font set here and again further down change that shared
    // record.
    DrHandle style = drPropGetHandle(drawing, DR_PROP_DRW_TEXT_STYLE);
    drPropPutFloat(style, DR_PROP_TSTYLE_HEIGHT, 2.0);
    drPropPutStr(style, DR_PROP_TSTYLE_FONT, u"GothicE_RegRZT");
    // In CAD text %%p, %%d and %%c stand for the plus-minus, degree and diameter signs. Braces
    // group formatting, so literal ones need a backslash, doubled here for the C++ string.
    Coloured(drBlockAddMText(block, u"Braces \\{ and \\} with %%p0.05, 90%%d and %%c20", 43, 112, 100, 0, 0, 2, 1),
             u"0, 255, 0");
    // \\S stacks a fraction, superscript or subscript, and \\H with an x multiplies the current
    // height. Each reduction is undone after its stack: 0.5 * 2 = 1 and 0.6 * 1.6667 is about 1.
    // Changing one factor without its partner would alter the size of all text after it.
    Coloured(
        drBlockAddMText(
            block, u"\\A1;H\\H0.5x;\\S^2;\\H2x;O 1\\H0.6x;\\S2/3;\\H1.6667x;+4\\H0.6x;\\S0.5^;\\H1.6667x;=3.66666...",
            0, 112, 100, 6, 0, 2, 1),
        u"0, 0, 255");
    drPropPutFloat(style, DR_PROP_TSTYLE_HEIGHT, 3.0);
    drPropPutStr(style, DR_PROP_TSTYLE_FONT, u"SansSerif_RegRZT");
    DrHandle tnr = drDrwAddTextStyle(drawing, u"New Style TNR", u"Times New Roman", 0);
    // From here the new style is current, so its alignment, height, slant of 15 degrees and width
    // apply to it alone and the edited ScriptTxtRZT stays as it is.
    drPropPutHandle(drawing, DR_PROP_DRW_TEXT_STYLE, tnr);
    drPropPutInt(tnr, DR_PROP_TSTYLE_ALIGN, 7);
    drPropPutFloat(tnr, DR_PROP_TSTYLE_HEIGHT, 3.0);
    drPropPutFloat(tnr, DR_PROP_TSTYLE_OBLIQUE, 0.2617993877991494);
    drPropPutFloat(tnr, DR_PROP_TSTYLE_WIDTH, 1.5);

    Coloured(drBlockAddText(block, u"drBlockAddText(... ) Simple", 0, -10), u"100, 0, 255");
    Coloured(drBlockAddText2(block, u"drBlockAddText2(... ) RZT22062018", 44, 11, 0, 2.5, 0, 0.6108652381980153, 0),
             u"100, 100, 20");
    const char16_t* text3 = u"drBlockAddText3(... ) RZT29062020";
    Coloured(drBlockAddText3(block, text3, 55, -28, 110, -7, 11, 1.5, 0.2617993877991494), u"150, 10, 100");
    Coloured(drBlockAddText3(block, text3, 60, -32, 120, -10, 12, 2.0, -0.2617993877991494), u"150, 10, 10");
    // The literal pieces join into one string. \\P is the paragraph break, so the second paragraph
    // begins with "Also".
    Coloured(drBlockAddMText(block,
                             u"Move cursor inside a viewport and click right button, the popup menu will appear. You "
                             u"can activate the viewport and set desired view by moving the viewport rectangle on "
                             u"Model Space.\\PAlso you can activate / deactivate a viewport by left button double "
                             u"click.",
                             0, 90, 70, 0, 0, 1.5, 1),
             u"128,0,128");
    Coloured(drBlockAddTextWin(block, u"drBlockAddTextWin(... )", 70, -10), u"255, 100, 0");
    // The engine's call takes one angle.
    Coloured(drBlockAddTextWin2(block, u"drBlockAddTextWin2(... )", 35, -5, 0, 3, 1, 0.3490658503988659),
             u"0, 100, 255");
}

void Faces(DrHandle block) {
    // Each row holds the x, y and z of three corners, one after another; the yellow face is (10,
    // 60, 50), (70, 60, 50), (70, 60, 110).
    const struct {
        double v[9];
        const char16_t* colour;
    } faces[] = {{{10, 60, 50, 70, 60, 50, 70, 60, 110}, u"yellow"},
                 {{70, 60, 50, 70, 20, 50, 70, 20, 110}, u"blue"},
                 {{70, 60, 50, 70, 20, 50, 10, 20, 110}, u"green"},
                 {{20, 150, 80, 90, 150, 80, 90, 150, 170}, u"100, 0, 255"},
                 {{90, 150, 80, 90, 100, 80, 90, 100, 120}, u"0, 10, 255"},
                 {{60, 100, 80, 90, 100, 80, 90, 100, 170}, u"30, 0, 255"}};
    std::vector<DrHandle> made;
    for (const auto& f : faces)
        made.push_back(
            Coloured(drBlockAddFace(block, 0, f.v[0], f.v[1], f.v[2], f.v[3], f.v[4], f.v[5], f.v[6], f.v[7], f.v[8]),
                     f.colour));
    // The two loops walk the block's selection, so just these six faces are turned and scaled.
    // That relies on the selection being empty on entry, which Hatches ensures by unselecting at
    // its end.
    for (DrHandle f : made) Select(block, f);
    for (DrHandle e = drBlockGetFirstSel(block); e; e = drBlockGetNextSel(block)) drEntRotate(e, 100, 35, 35);
    drBlockUnselect(block);
    // Selected anew for the second walk: every face is rotated before any is scaled, both about
    // the point (100, 35).
    for (DrHandle f : made) Select(block, f);
    for (DrHandle e = drBlockGetFirstSel(block); e; e = drBlockGetNextSel(block)) drEntScale(e, 100, 35, 0.3);
    drBlockUnselect(block);
}

void Editing(DrHandle block, DrHandle drawing) {
    // What this method adds lands on the Isolines layer, and Intersections later finds its
    // candidates by that layer. Intersections also looks up the Labels text style by name, so
    // renaming either here makes it return early.
    drPropPutHandle(drawing, DR_PROP_DRW_LAYER, MagentaLayer(drawing, u"Isolines"));
    drPropPutHandle(drawing, DR_PROP_DRW_TEXT_STYLE, drDrwAddTextStyle(drawing, u"Labels", u"Times New Roman", 0));
    DrHandle keyed = Coloured(drBlockAddLine(block, 0, 120, 140, 140), u"20, 100, 100");
    drPropPutInt(keyed, DR_PROP_ENT_KEY, 133);
    Coloured(drBlockAddLine(block, 40, 110, 40, 146), u"100, 0, 50");
    Coloured(drBlockAddText2(block, u"Original_Text", 17, 132, 4, 3, 0, 0.6108652381980153, 0), u"cyan");
    // The mirror axis is given by two points and is the vertical line at x = 40 drawn just above.
    // The text's anchor moves from (17, 132) to (63, 132), while Original_Text stays for
    // comparison.
    drEntMirror(Coloured(drBlockAddText2(block, u"Mirror_Text", 17, 132, 4, 3, 0, 0.6108652381980153, 0), u"magenta"),
                40, 110, 40, 146);

    // Makes a new polyline on each call, shifted by dx and dy, so that every operation below
    // changes its own copy and the cyan one remains as the reference.
    const auto outline = [&](double dx, double dy, const char16_t* colour) {
        return Coloured(Polyline(block, 5, true, false,
                                 {{5 + dx, 142 + dy},
                                  {15 + dx, 152 + dy},
                                  {35 + dx, 132 + dy},
                                  {18 + dx, 125 + dy},
                                  {5 + dx, 112 + dy}}),
                        colour);
    };
    outline(0, 0, u"cyan");
    drEntMirror(outline(0, 0, u"magenta5"), 40, 110, 40, 146);
    // Scaling pulls points towards (16, 133): the first vertex, (6, 143) after the shift by 1,
    // ends at (8.5, 140.5).
    drEntScale(outline(1, 1, u"blue"), 16, 133, 0.75);
    drEntMove(outline(-1, 4, u"red"), 10, -5);
    drEntRotate(outline(3, 1, u"green"), 28, 123, 0.4363323129985824);
    DrHandle last = outline(13, 8, u"green");
    // This copy is scaled and then erased, so it exercises both calls on one entity; the handle is
    // not used after that.
    drEntScale(last, 38, 130, 1.25);
    drEntErase(last, 1);
}

void Transforms(DrHandle block, DrHandle drawing, Pt axis, Pt offset, Pt centre, double angle) {
    // Finds the FXLayer made by StylesAndDimensions and makes it current again, in place of the
    // first layer that DrawEngineSample has just set.
    drPropPutHandle(drawing, DR_PROP_DRW_LAYER, LayerWhenMissing(drawing, u"FXLayer", u"magenta"));
    // Collects the entities that will be transformed. The dimensions and the axis line further
    // down are left out of the list on purpose of position: they stay where they are drawn.
    std::vector<DrHandle> shapes = {
        Coloured(drBlockAddLine(block, 6, 73, 16, 75), u"255, 0, 0"),
        Coloured(drBlockAddLine(block, 6, 78, 16, 80), u"0, 255, 0"),
        Coloured(drBlockAddLine(block, 6, 83, 16, 85), u"0, 0, 255"),
        Coloured(drBlockAddRect(block, 23, 68, 10, 5, 0, 0), u"255, 0, 0"),
        Coloured(drBlockAddRect2(block, 23, 68, 10, 5, 1, 0), u"0, 255, 0"),
        Coloured(drBlockAddRect(block, 23, 78, 10, 5, kPi / 6, 0), u"0, 0, 255"),
        Coloured(drBlockAddRect(block, 23, 78, 10, 5, kPi / 6, 0), u"0,255, 255"),
        Coloured(drBlockAddCircle(block, 35, 78, 2, 0), u"150, 155, 0"),
        Coloured(drBlockAddCircle(block, 35, 78, 3, 0), u"0, 155, 155"),
        Coloured(drBlockAddCircle(block, 35, 78, 4, 0), u"155, 0, 155"),
        Coloured(drBlockAddArc(block, 35, 78, 5, kPi / 6, kPi / 2), u"200, 0, 0"),
        Coloured(drBlockAddArc(block, 35, 78, 6, kPi / 6, -kPi / 2), u"0, 200, 0"),
    };
    drPropPutInt(drawing, DR_PROP_DRW_COLOR, Rgb(0, 255, 255));
    shapes.push_back(Coloured(drBlockAddEllipse(block, 40, 68, 4, 2, 0, 0, 0), u"50, 50, 0"));
    shapes.push_back(Coloured(drBlockAddEllipse(block, 47, 75, 4, 2, kPi / 4, 0, 0), u"0, 50, 50"));
    shapes.push_back(Coloured(drBlockAddEllipse(block, 47, 75, 5, 2.5, kPi / 4, kPi / 6, kPi), u"255, 0, 0"));
    shapes.push_back(Coloured(drBlockAddEllipse(block, 47, 75, 6, 3, kPi / 4, kPi / 6, -kPi), u"0, 255, 0"));

    Coloured(drBlockAddDimHor(block, 15, 65.5, 25, 65.5, 64, u"Hor:L=<>"), u"255,255,0");
    Coloured(drBlockAddDimVer(block, 25, 65.5, 25, 70.5, 26, u"Ver0:<>"), u"0,255,255");
    Coloured(drBlockAddDimAli2(block, 16.92, 73.335, 25.58, 78.335, -2, u"Ali2:<>"), u"100, 10, 255");
    Coloured(drBlockAddDimRad2(block, 32, 78, 3, kPi / 4, 6, u"R2:R=<>"), u"50, 20, 25");
    Coloured(drBlockAddDimDia2(block, 32, 78, 4, 1.3089969389957472, 7, u"D2:D=<>"), u"100, 10, 255");
    Coloured(drBlockAddDimAng(block, 32, 78, 35, 72.804, 37.196, 81, 37, 76.5, 0.5, u"Ang:<>"), u"100, 200, 10");
    Coloured(drBlockAddLine(block, axis.x, axis.y, axis.x + 50, axis.y), u"0, 100, 100");

    // The order matters: the turn and the scaling use a fixed centre, so they must follow the
    // move. With the caller's axis at y = 100 and offset (72, 0), the point (6, 73) is mirrored to
    // (6, 127) and moved to (78, 127), then turned by -35 degrees and scaled by 1.4 about (101,
    // 120).
    for (DrHandle s : shapes) drEntMirror(s, axis.x, axis.y, axis.x + 50, axis.y);
    for (DrHandle s : shapes) drEntMove(s, offset.x, offset.y);
    for (DrHandle s : shapes) drEntRotate(s, centre.x, centre.y, angle);
    for (DrHandle s : shapes) drEntScale(s, centre.x, centre.y, 1.4);
}

void TangentLines(DrHandle block, DrHandle drawing) {
    DrHandle circles = LayerWhenMissing(drawing, u"Circles", u"magenta");
    DrHandle tangents = LayerWhenMissing(drawing, u"Tangent Lines", u"green");
    // Entities take the layer that is current when they are made, so the layer is switched between
    // circles and tangents. Tangent Lines stays current when this returns, which the loop in
    // Intersections depends on.
    drPropPutHandle(drawing, DR_PROP_DRW_LAYER, circles);
    DrHandle first = Coloured(drBlockAddCircle(block, 110, 68, 10, 0), u"green");
    DrHandle second = Coloured(drBlockAddCircle(block, 130, 88, 15, 0), u"blue");
    DrHandle third = Coloured(drBlockAddCircle(block, 138, 58, 7, 0), u"red");
    drPropPutHandle(drawing, DR_PROP_DRW_LAYER, tangents);
    // The tangents are built from the circles' handles, so the circles must exist first. The last
    // argument tells the possible tangents of a pair apart: the same two circles are used with 0
    // and with 1.
    Coloured(drBlockAddLineTan(block, first, second, 0), u"green");
    Coloured(drBlockAddLineTan(block, first, second, 1), u"blue");
    Coloured(drBlockAddLineTan(block, first, third, 2), u"red");
    Coloured(drBlockAddLineTan(block, second, third, 3), u"cyan");
}

void Intersections(DrHandle window) {
    DrHandle drawing = drPropGetHandle(window, DR_PROP_WND_DRAWING), block = drPropGetHandle(window, DR_PROP_WND_BLOCK);
    // Both records are looked up, not created; they exist once Editing has run on this drawing. If
    // either is missing the method returns with the line already added but with no points or
    // labels.
    DrHandle layer = drDrwGetObjectByName(drawing, DR_TABLE_LAYER, u"Isolines");
    DrHandle labels = drDrwGetObjectByName(drawing, DR_TABLE_TEXT_STYLE, u"Labels");
    DrHandle line = Coloured(drBlockAddLine(block, 0, 130, 140, 150), u"150, 0 150");
    if (!layer || !line || !labels) return;
    DrHandle pointStyle = drPropGetHandle(drawing, DR_PROP_DRW_PNT_STYLE);
    drPropPutInt(pointStyle, DR_PROP_PNTSTYLE_KIND, 288);
    drPropPutFloat(pointStyle, DR_PROP_PNTSTYLE_SIZE, -5.0);
    // No object is passed, so this is a setting of the engine as a whole and not of this drawing.
    drPropPutBool(nullptr, DR_PROP_POINT_SIZE_PIXELS, 1);
    drPropPutHandle(drawing, DR_PROP_DRW_TEXT_STYLE, labels);
    int label = 0;
    // Points and texts are added to the block while it is being walked. They, like the crossing
    // line itself, are on the current layer, Tangent Lines, so the layer test skips them and the
    // walk comes to an end without crossing its own output.
    for (DrHandle e = drBlockGetFirstEnt(block); e; e = drBlockGetNextEnt(block, e)) {
        if (drPropGetHandle(e, DR_PROP_LAYER) != layer) continue;
        // drInterGetPoint takes only an index, so it reads the result of the latest
        // drIntersection. The points of one entity must be fetched before the next entity is
        // tested.
        const int n = drIntersection(line, e, 0);
        for (int i = 0; i < n; ++i) {
            double x = 0, y = 0;
            drInterGetPoint(i, &x, &y);
            DrHandle point = Coloured(drBlockAddPoint(block, x, y), u"255,0,0");
            drPropPutStr(point, DR_PROP_FCOLOR, u"255,0,0");
            // The counter runs on across entities, so labels are 1, 2, 3 and so on over the whole
            // drawing. The local string keeps the characters alive for the call below.
            const std::u16string number = Utf8ToWide(std::to_string(++label));
            DrHandle text = drBlockAddText2(block, number.c_str(), x, y, 1, -1.0, 0, 0, 0);
            drPropPutInt(text, DR_PROP_TEXT_PIXEL_X, 0);
            drPropPutInt(text, DR_PROP_TEXT_PIXEL_Y, 5);
            Coloured(text, u"cyan");
        }
    }
    drBlockUpdate(block, 1, nullptr);
    drWndRedraw(window);
}

void HatchBoundaries(DrHandle window) {
    DrHandle block = drPropGetHandle(window, DR_PROP_WND_BLOCK);
    const std::u16string file = PatternFile();
    // Shows two ways to bound a hatch. BRICK takes the selected entities, here a rounded rectangle
    // from (90, 155) to (130, 175) around two circles; STEEL, below, is given its loops one entity
    // at a time.
    drBlockUnselect(block);
    Select(block, drBlockAddCircle(block, 100, 165, 5, 0));
    Select(block, drBlockAddCircle(block, 120, 165, 5, 0));
    Select(block, drBlockAddRect2(block, 90, 155, 40, 20, 5, 0));
    drBlockAddHatch(block, file.c_str(), u"BRICK", 8, kPi / 4);
    drBlockUnselect(block);
    drBlockUpdate(block, 1, nullptr);
    drWndZoomRect(window, 0, 0, 0, 0);

    // The selection is empty at this point, so the hatch gets its boundary solely from the calls
    // between drHatchBoundStart and drHatchBoundEnd.
    DrHandle hatch = drBlockAddHatch(block, file.c_str(), u"STEEL", 5, kPi / 6);
    drHatchBoundStart(hatch);
    // Each entity is both added to the open loop and selected; the selection is what
    // drBlockSelScale acts on later.
    const auto bound = [&](DrHandle e) {
        drHatchBoundEntity(hatch, e);
        Select(block, e);
    };
    // The entities of a loop are given end to end. This arc starts at 90 degrees, (210, 350), and
    // sweeps 180 to (210, 170), where the next line begins; the last line returns to (210, 350).
    bound(drBlockAddArc(block, 210, 260, 90, kPi / 2, kPi));
    bound(drBlockAddLine(block, 210, 170, 380, 170));
    bound(drBlockAddArc(block, 380, 260, 90, 3 * kPi / 2, kPi));
    bound(drBlockAddLine(block, 380, 350, 210, 350));
    drHatchBoundEndLoop(hatch);
    // Two inner loops, each an arc of radius 60 closed by three lines; x and end go in pairs, 215
    // with 250 and 370 with 390. The exact comparison holds because x is copied from the same
    // literal.
    for (double x : {215.0, 370.0}) {
        const double end = x == 215.0 ? 250 : 390;
        bound(drBlockAddArc(block, x, 260, 60, kPi / 2, kPi));
        bound(drBlockAddLine(block, x, 200, end, 200));
        bound(drBlockAddLine(block, x, 320, end, 320));
        bound(drBlockAddLine(block, end, 200, end, 320));
        drHatchBoundEndLoop(hatch);
    }
    // Shrinks the boundary entities, which are still selected. The hatch is scaled separately with
    // the same centre and factor, so the two must be changed together or the fill parts from its
    // outline. For example, (380, 350) goes to (213.6, 234.8).
    drBlockSelScale(block, 120, 170, 0.36, 0, 0);
    drHatchBoundEnd(hatch);
    drEntScale(hatch, 120, 170, 0.36);
    drBlockUnselect(block);
    drBlockUpdate(block, 1, nullptr);
    drWndZoomRect(window, 0, 0, 0, 0);
}

void Shapes(DrHandle window) {
    DrHandle drawing = drPropGetHandle(window, DR_PROP_WND_DRAWING), block = drPropGetHandle(window, DR_PROP_WND_BLOCK);
    // The entities below are not given colours of their own, so they take the drawing's current
    // ones.
    drPropPutInt(drawing, DR_PROP_DRW_COLOR_RGB, Rgb(255, 0, 0));
    drPropPutInt(drawing, DR_PROP_DRW_FCOLOR_RGB, Rgb(0, 255, 0));
    drBlockBeginShape(block);
    // The eight small circles lie midway between the two outlines made next: with radii 45 and 90
    // the middle is 67.5, and 90 - 67.5 = 22.5.
    for (const Pt& c : {Pt{22.5, 90}, Pt{327.5, 90}, Pt{90, 22.5}, Pt{175, 22.5}, Pt{260, 22.5}, Pt{90, 157.5},
                        Pt{175, 157.5}, Pt{260, 157.5}})
        drBlockAddCircle(block, c.x, c.y, 9, 0);
    // Each pass draws one closed outline of two half circles joined by straight lines. The radius
    // 90 outline spans 350 by 180 from the origin, and the radius 45 one is the opening inside it.
    for (double r : {45.0, 90.0}) {
        drBlockAddArc(block, 90, 90, r, kPi / 2, kPi);
        drBlockAddLine(block, 90, 90 - r, 260, 90 - r);
        drBlockAddArc(block, 260, 90, r, 3 * kPi / 2, kPi);
        drBlockAddLine(block, 260, 90 + r, 90, 90 + r);
    }
    DrHandle shape = drBlockAddShape(block);
    drPropPutStr(shape, DR_PROP_FCOLOR, u"200,0,0");
    Coloured(shape, u"0,100,200");
    drPropPutHandle(shape, DR_PROP_FILLING, Filling(drawing, u"Hatch 1", 0.5, kPi / 4, true, -kPi / 4));
    // The move brings the lower left corner to (0, 190), and scaling about that same point keeps
    // it there while the 350 by 180 plate shrinks to 87.5 by 45.
    drEntMove(shape, 0, 190);
    drEntScale(shape, 0, 190, 0.25);
    drBlockUpdate(block, 1, nullptr);
    drWndZoomRect(window, 0, 0, 0, 0);

    // A new shape has to be begun for each group; `shape` is then reused, and the earlier shape
    // stays in the block.
    drBlockBeginShape(block);
    drBlockAddRect(block, 62, 160, 20, 20, 0, 0);
    drBlockAddCircle(block, 62, 160, 5, 0);
    shape = drBlockAddShape(block);
    drPropPutHandle(shape, DR_PROP_FILLING, Filling(drawing, u"Hatch 100", 1.0, kPi / 4, true, -kPi / 4));
    drBlockUpdate(block, 1, nullptr);
    drWndZoomRect(window, 0, 0, 0, 0);

    drBlockBeginShape(block);
    drBlockAddCircle(block, 60, 182, 5, 0);
    drBlockAddCircle(block, 80, 182, 5, 0);
    drBlockAddRect2(block, 50, 172, 40, 20, 5, 0);
    shape = drBlockAddShape(block);
    // A solid fill with its own colour, where the two shapes before it use a hatch-line filling.
    // The scaling that follows keeps the corner (50, 172) fixed and makes the shape 30 by 15.
    drPropPutBool(shape, DR_PROP_FILLED, 1);
    drPropPutStr(shape, DR_PROP_FCOLOR, u"200,255,0");
    Coloured(shape, u"255,0,0");
    drEntScale(shape, 50, 172, 0.75);
    drBlockUpdate(block, 1, nullptr);
    drWndZoomRect(window, -10, -10, 50, 30);
}

void Fillings(DrHandle window) {
    DrHandle drawing = drPropGetHandle(window, DR_PROP_WND_DRAWING), block = drPropGetHandle(window, DR_PROP_WND_BLOCK);
    DrHandle outline = Polyline(block, 0, true, true, {{26, -55}, {24, -30}, {46, -15}, {61, -47}});
    // The outline is finished before it is cloned, so the clones start from a complete polyline.
    drPlineEnd(outline);
    drPropPutInt(outline, DR_PROP_FCOLOR_RGB, Rgb(255, 0, 0));
    const struct {
        Pt move;
        uint32_t colour;
        // The fillings are found or made while this table is being built, before the first clone.
        // Hatch 10 has a single line, Hatch 20 two crossing ones.
        DrHandle filling;
    } clones[] = {{{40, -5}, Rgb(0, 255, 0), Filling(drawing, u"Hatch 10", 1.0, 0, false, 0)},
                  {{80, 5}, Rgb(0, 255, 255), Filling(drawing, u"Hatch 20", 1.8, kPi / 4, true, -kPi / 4)}};
    for (const auto& c : clones) {
        DrHandle clone = drBlockAddClone(block, outline);
        // Each clone is taken from the unmoved outline, so the offsets do not add up: the vertex
        // (26, -55) goes to (66, -60) and to (106, -50).
        drEntMove(clone, c.move.x, c.move.y);
        drPropPutInt(clone, DR_PROP_COLOR_RGB, c.colour);
        // The source outline is solid filled, so that is switched off on the clone to leave the
        // hatch lines as its only filling.
        drPropPutBool(clone, DR_PROP_FILLED, 0);
        drPropPutHandle(clone, DR_PROP_FILLING, c.filling);
    }
    drBlockUpdate(block, 1, nullptr);
}

void FillTransparency(DrHandle window) {
    DrHandle drawing = drPropGetHandle(window, DR_PROP_WND_DRAWING), block = drPropGetHandle(window, DR_PROP_WND_BLOCK);
    // The current style is Labels, which the numbers made by Intersections also use, so the font
    // and solid setting are changed for that shared record.
    DrHandle style = drPropGetHandle(drawing, DR_PROP_DRW_TEXT_STYLE);
    drPropPutStr(style, DR_PROP_TSTYLE_FONT, u"Arial");
    drPropPutBool(style, DR_PROP_TSTYLE_SOLID, 1);
    Coloured(drBlockAddText2(block, u"0123456789", 23.8, 166.9, 4, 5, 1, kPi / 4, 0), u"255,255,0");
    // Sets only the fill colour and the fill's alpha; the outline keeps its colour. The text is
    // added ahead of the three fills, which overlap it and one another.
    const auto see_through = [](DrHandle e, const char16_t* fill) {
        drPropPutStr(e, DR_PROP_FCOLOR, fill);
        drPropPutInt(e, DR_PROP_FALPHA, 120);
    };
    see_through(drBlockAddRect(block, 15, 168, 30, 20, 0, 1), u"255,0,0");
    see_through(drBlockAddCircle(block, 28, 163, 10, 1), u"0,255,0");
    DrHandle outline = Polyline(block, 0, true, true, {{8, 164}, {16, 184}, {28, 186}, {47, 170}});
    drPlineEnd(outline);
    see_through(outline, u"0,0,255");
    drBlockUpdate(block, 1, nullptr);
}

void RegularPolygons(DrHandle window, DrHandle drawing) {
    DrHandle block = drPropGetHandle(window, DR_PROP_WND_BLOCK);
    // None of the figures here gets a colour of its own, so the drawing's colour has to be set
    // before each one is added. All three share the centre (10, -30) and the size 10.
    drPropPutInt(drawing, DR_PROP_DRW_COLOR_RGB, Rgb(0, 100, 200));
    drBlockAddCircle(block, 10, -30, 10, 0);
    drPropPutInt(drawing, DR_PROP_DRW_COLOR_RGB, Rgb(0, 0, 255));
    drBlockAddRPolygon(block, 6, 10, -30, 10, kPi / 2, 0, 0);
    drPropPutInt(drawing, DR_PROP_DRW_COLOR_RGB, Rgb(255, 0, 0));
    drPropPutInt(drawing, DR_PROP_DRW_FCOLOR_RGB, Rgb(0, 255, 0));
    drBlockAddRPolygon(block, 3, 10, -30, 10, kPi / 2, 1, 1);
    drBlockUpdate(block, 1, nullptr);
}

void Images(DrHandle drawing, DrHandle window) {
    DrHandle block = drPropGetHandle(window, DR_PROP_WND_BLOCK);
    const std::u16string bmp = Utf8ToWide(ProgramFile("Images_Paint_Demo/Image01_BmpExBits_Stck.bmp"));
    const std::u16string png = Utf8ToWide(ProgramFile("Images_Paint_Demo/Image03.png"));
    DrHandle first = drDrwAddImage(drawing, u"", bmp.c_str());
    // Pixel sizes of the first picture, kept for the resize of the third reference below.
    const int w = drPropGetInt(first, DR_PROP_IMAGE_WIDTH), h = drPropGetInt(first, DR_PROP_IMAGE_HEIGHT);
    DrHandle second = drDrwAddImage(drawing, u"", png.c_str());

    DrHandle r1 = drBlockAddImageRef(block, first, 150, 50, 100, 0, 1);
    // The reference was made with width 100 and height 0, so the actual height is read back and
    // used to stack the others. With a height of 75, d is 125, the third reference is at 25, e is
    // -50 and the fifth is at 12.5.
    const double height = drPropGetFloat(r1, DR_PROP_IMGREF_HEIGHT);
    const double d = height + 50;
    DrHandle r2 = drBlockAddImageRef(block, first, 150, d, 100, 0, 0);
    drPropPutBool(r2, DR_PROP_IMGREF_FLIP_VER, 1);
    drPropPutBool(r2, DR_PROP_IMGREF_GREY, 1);
    DrHandle r3 = drBlockAddImageRef(block, first, 150, d - 100, 100, 0, 1);
    // Integer division drops the remainder: a width of 1030 gives 128.
    drImgRefResize(r3, w / 8, h / 8, 3);
    // The height cancels out, leaving e at -50 whatever the picture's proportions.
    const double e = d - 100 - height;
    DrHandle r4 = drBlockAddImageRef(block, first, 150, e, 100, 0, 0);
    // The reference's own position is read back and used as the centre of both calls, so that
    // point stays in place while the picture shrinks and turns.
    const double px = drPropGetFloat(r4, DR_PROP_IMGREF_X), py = drPropGetFloat(r4, DR_PROP_IMGREF_Y);
    drEntScale(r4, px, py, 0.8);
    drEntRotate(r4, px, py, kPi / 6);
    // The 12.5 offsets are half the width of 25, which centres the small picture on (150, height +
    // e), the upper left corner the fourth reference had before it was scaled and turned.
    DrHandle r5 = drBlockAddImageRef(block, second, 137.5, height + e - 12.5, 25, 0, 0);
    drPropPutInt(r5, DR_PROP_IMGREF_TRANSPARENT, 1);
    drPropPutInt(r5, DR_PROP_IMGREF_TRANS_COLOR, Rgb(255, 255, 255));
    drBlockUpdate(block, 1, nullptr);
}

void GridTransform(DrHandle window) {
    DrHandle grid = drGridCreate();
    drGridSet(grid, 105, -50, 100, 100, 3, 3);
    // Three cells each way have four nodes each way, hence the inclusive limits. Node (i, j) is
    // sent to the point (i, j), so the 100 by 100 source square maps onto one of 3 by 3.
    // drGridUpdate comes after all sixteen nodes have their targets.
    for (int j = 0; j <= 3; ++j)
        for (int i = 0; i <= 3; ++i) drGridSetDest(grid, i, j, i, j);
    drGridUpdate(grid);
    drGridSetView(grid, 1, window, Rgb(245, 222, 179), Rgb(0, 0, 255));
}

}  // namespace

// Sums the trapezoids between each edge and the x axis, with p one vertex behind i and starting at
// the last, so the outline closes itself. The result is signed: (10,10), (10,90), (90,90), (90,10)
// gives -800 + 0 + 7200 + 0 = 6400, and the reverse order gives -6400. Fewer than three points
// return 0 before the arrays are read.
double OutlineArea(const double* x, const double* y, int count) {
    if (count < 3) return 0;
    double area = 0;
    for (int i = 0, p = count - 1; i < count; p = i++) area += (y[p] + y[i]) * (x[i] - x[p]) * 0.5;
    return area;
}

// The area is divided by 1000 before formatting, so 6400 is shown as 6.4 in the form FormatNumber
// gives it. The sign of OutlineArea is kept, so the direction of the outline matters to the label.
std::u16string AreaLabel(double area) {
    char16_t number[64];
    FormatNumber(area / 1000.0, number, std::size(number), 2, true);
    return u"A=" + std::u16string(number);
}

void DrawSamplePolygonArea(DrHandle window) {
    // xs[i] and ys[i] are one vertex, so the arrays must keep the same length and order; the third
    // vertex, for example, is (160, 94.093). The loop limit repeats their size of 18.
    static const double xs[18] = {0,    0,    160,  160,      198,  198,  696.144, 0, -160,
                                  -160, -198, -198, -696.144, -0.1, -0.1, -815,    0, 815};
    static const double ys[18] = {0,      40.105,  94.093,  455.907, 443.085, 106.915, 275, 509.895, 455.907,
                                  94.093, 106.915, 443.085, 275,     40.105,  0,       275, 550,     275};
    std::vector<Pt> outline;
    for (int i = 0; i < 18; ++i) outline.push_back({xs[i], ys[i]});
    DrawAreaSample(window, {outline}, 81);
}

void DrawSampleShapeWithHoles(DrHandle window) {
    // The outer square has to come first, since DrawAreaSample measures and labels only the first
    // outline; the triangle and the rectangle after it are holes.
    DrawAreaSample(window,
                   {{{10, 10}, {10, 90}, {90, 90}, {90, 10}},
                    {{20, 20}, {20, 80}, {80, 20}},
                    {{50, 80}, {80, 80}, {80, 60}, {50, 60}}},
                   67);
}

// The parts run in a fixed order because they hand state on through the drawing: current layer,
// text style, colours and named records. StylesAndDimensions must come before Texts, Editing
// before Intersections, and TangentLines between those two. Existing content of the block is
// cleared first, so a caller loses what was there.
void DrawEngineSample(DrHandle window) {
    DrHandle drawing = drPropGetHandle(window, DR_PROP_WND_DRAWING), block = drPropGetHandle(window, DR_PROP_WND_BLOCK);
    drBlockClear(block, nullptr);
    drBlockPurge(block);
    StylesAndDimensions(drawing, window);
    BasicEntities(block, drawing);
    Hatches(block);
    ArcTexts(block);
    Texts(block, drawing);
    Faces(block);
    Editing(block, drawing);
    // Moves the current layer off Isolines, so that nothing added later is taken for an Isolines
    // entity by Intersections.
    drPropPutHandle(drawing, DR_PROP_DRW_LAYER, drDrwGetFirstObject(drawing, DR_TABLE_LAYER));
    Transforms(block, drawing, {50, 100}, {72, 0}, {101, 120}, -0.6108652381980153);
    TangentLines(block, drawing);
    Intersections(window);
    HatchBoundaries(window);
    Shapes(window);
    Fillings(window);
    FillTransparency(window);
    RegularPolygons(window, drawing);
    Images(drawing, window);
    GridTransform(window);
    drBlockUpdate(block, 1, nullptr);
    drWndZoomRect(window, 0, 0, 0, 0);
}

void ExportEngineSampleSvg(DrHandle window) {
    // Redraws the sample first, which replaces the content of the window's block.
    DrawEngineSample(window);
    DrHandle drawing = drPropGetHandle(window, DR_PROP_WND_DRAWING);
    drPropPutInt(drawing, DR_PROP_DRW_MODEL_BACKGROUND, Rgb(255, 255, 255));
    drPropPutInt(drawing, DR_PROP_DRW_MODEL_FOREGROUND, Rgb(0, 0, 0));
    DrHandle layout = drPropGetHandle(drawing, DR_PROP_DRW_MODEL_SPACE);
    // The extents are read after the sample is complete, as they set the region to be rendered.
    const double x0 = drPropGetFloat(layout, DR_PROP_BLOCK_XMIN), y0 = drPropGetFloat(layout, DR_PROP_BLOCK_YMIN);
    const double x1 = drPropGetFloat(layout, DR_PROP_BLOCK_XMAX), y1 = drPropGetFloat(layout, DR_PROP_BLOCK_YMAX);
    // Written as a negated comparison so that a NaN width is turned away along with zero and
    // negative ones; nothing is exported then.
    if (!(x1 - x0 > 0)) return;
    // One thirtieth of the width, used on all four sides: a drawing 300 wide gets a margin of 10.
    const double m = (x1 - x0) / 30;
    drBlockUpdate(layout, 1, nullptr);
    drPropPutHandle(drawing, DR_PROP_DRW_LAYOUT, layout);

    // The SVG file goes beside the PNG, in the data folder's "SVG_Saved".
    const std::string svgFile = DataFile("SVG_Saved\\Do3161_Sample_RZT19012021_SVG_V0.svg");
    // An empty path means there is no folder to create. The error code overload does not throw for
    // file system errors, and the result is not examined; rendering goes ahead either way.
    if (!svgFile.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(std::filesystem::path(svgFile).parent_path(), ec);
    }
    drBlockRasterizeKWRenM(layout, svgFile.c_str(), x0 - m, y0 - m, x1 + m, y1 + m, 2000, 0, 10, 1, 1.0);
    // drBlockGetSVGText takes no block, so the text must be fetched right after the rendering that
    // produced it. The buffer is owned by `text` and freed at the end of this statement; a null
    // result means no PNG is made.
    if (auto text = TakeSvgText(kMaxSampleSvgBytes)) SvgFileToPngDemo(text.get());
}

std::unique_ptr<char[]> TakeSvgText(std::size_t maxBytes) {
    // Asked for its size first, then copied whole into a buffer of that size.
    const int32_t bytes = drBlockGetSVGText(nullptr);
    // The first test also catches negative results, so the cast to an unsigned size is reached
    // only with a positive number. The limit is checked before the buffer is allocated.
    if (bytes <= 1 || std::size_t(bytes) > maxBytes) {
        std::fputs("Could not open SVG image.\n", stdout);
        return nullptr;
    }
    auto text = std::make_unique<char[]>(std::size_t(bytes));
    drBlockGetSVGText(text.get());
    // Sets the terminator in the last byte whatever the second call wrote, so readers of the text
    // stop within the buffer.
    text[std::size_t(bytes) - 1] = '\0';
    return text;
}
