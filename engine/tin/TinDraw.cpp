// The terrain model painted into a CAD window with GDI: fill tiles,
// triangles with indices and downhill vectors, the triangle grid, isolines
// with their height labels, points with their texts, the boundary, and in
// step mode the triangles made so far, the front and a counter.
#include "tin/TinDraw.h"

#include <cmath>
#include <string>
#include <vector>

#include "base/TextHelpers.h"
#include "commands/framework/DrCommandContext.h"
#include "core/os.h"
#include "entities/raster/CWvDib.h"
#include "gdi/dc.h"
#include "geometry/CGeLine.h"
#include "geometry/CItemPline.h"
#include "geometry/GeAngle.h"
#include "tin/CTinModel.h"
#include "tin/CTinTileSet.h"
#include "tin/TinIsolines.h"
#include "view/CCoordSpace.h"
#include "view/DrWindowDraw.h"
#include "view/DrWindowOverlays.h"
#include "view/DrWindowPaintOptions.h"

namespace {

// DrawTin outlines triangles only while fewer than this many are visible. At 5000 or more it skips
// the whole step, so indices and downhill vectors disappear too.
constexpr int64_t kMaxOutlinedTriangles = 5000;
// With more visible points than this, each point becomes a single pixel without texts; exactly 500
// still get squares and labels.
constexpr int64_t kMaxMarkedPoints = 500;
constexpr double kLabelSize = 30.0;  // pixels a triangle needs for its index and vector
// Arrowhead length in pixels on a front edge. The head's half width and the shortest edge that
// gets a head are both derived from it.
constexpr double kFrontHead = 15.0;
// COLORREF holds blue, green and red from the high byte down, so 0x00FFFF is yellow, 0xFF00FF
// magenta and 0x0000FF red.
constexpr os::COLORREF kStepFill = 0x646464;
constexpr os::COLORREF kBoundaryLine = 0x00FFFF;
constexpr os::COLORREF kBoundaryMarks = 0x32C8C8;
constexpr os::COLORREF kFrontCurrent = 0xFF00FF;
constexpr os::COLORREF kFront = 0x0000FF;

// One GDI object selected for a scope and deleted after it.
class Selected {
public:
    // Takes ownership of the object, so pass only freshly created pens, brushes and fonts, not
    // stock or shared ones. SelectObject returns the object it displaces, which is kept for the
    // destructor.
    Selected(os::HDC dc, os::HGDIOBJ object) : m_dc(dc), m_object(object), m_old(dc->SelectObject(object)) {}
    ~Selected() {
        // The old object must go back first, because GDI does not properly delete an object that
        // is still selected in a device context. Several of these in one scope unwind in reverse
        // order, which restores each selection correctly.
        m_dc->SelectObject(m_old);
        os::DeleteObject(m_object);
    }
    // A copy would delete the same GDI object twice.
    Selected(const Selected&) = delete;
    Selected& operator=(const Selected&) = delete;

private:
    os::HDC m_dc;
    os::HGDIOBJ m_object;
    os::HGDIOBJ m_old;
};

os::HPEN Pen(int width, os::COLORREF colour) { return os::CreatePen(os::PS_SOLID, width, colour); }

os::Point Px(const CCoordSpace& space, double x, double y) { return space.ToPixel(x, y); }

// The alignment stays set on the device context afterwards, so each text sets its own here rather
// than relying on what was left behind.
void Text(os::HDC dc, os::Point p, const std::u16string& text, os::UINT align) {
    dc->SetTextAlign(align);
    dc->TextOut(p.x, p.y, text.c_str(), int(text.size()));
}

// The digits and minus sign are ASCII, so widening char by char gives valid UTF-16.
std::u16string Decimal(int64_t n) {
    const std::string s = std::to_string(n);
    return std::u16string(s.begin(), s.end());
}

// The comparisons are strict: a point exactly on the view's edge counts as outside.
bool Inside(const CGeRect& view, double x, double y) {
    return x > view.xmin && x < view.xmax && y > view.ymin && y < view.ymax;
}

// Visibility marks and the counts of the last drawing.
TinDrawCounts g_counts;

// Must run before the other drawing steps, which read m_visible, gridMark and g_counts instead of
// testing again. Points come first because the triangle loop uses their marks.
void MarkVisible(CTinModel& m, const CGeRect& view) {
    g_counts = {};
    for (CTinPoint* p = m.FirstPoint(); p; p = p->Next()) {
        p->m_visible = Inside(view, p->x, p->y) ? 1 : 0;
        g_counts.points += p->m_visible;
    }
    for (TinTriangle& t : m.Trians()) {
        bool visible = t.p[0]->m_visible || t.p[1]->m_visible || t.p[2]->m_visible;
        // Catches triangles with no corner in view, such as one so large that the whole view lies
        // within it.
        visible = visible || t.BoxMeets(view.xmin, view.ymin, view.xmax, view.ymax);
        // gridMark serves here as the triangle's visibility mark and holds 0 or 1, so it can be
        // added straight to the count.
        t.gridMark = visible ? 1 : 0;
        g_counts.triangles += t.gridMark;
    }
}

// px is the world size of one pixel, which keeps the arrow the same size on screen at any zoom: a
// 24 pixel shaft and a 12 pixel head, 6 pixels wide. With c = (100, 100), angle 0 and px = 0.5 the
// shaft ends at (112, 100), the head's base runs from y 98.5 to 101.5 and the tip is at (118,
// 100).
void Arrow(os::HDC dc, const CCoordSpace& space, const CGePoint& c, double angle, double px) {
    const double cs = std::cos(angle), sn = std::sin(angle);
    const CGePoint e{c.x + 24 * px * cs, c.y + 24 * px * sn};
    const os::Point shaft[2] = {Px(space, c.x, c.y), Px(space, e.x, e.y)};
    dc->Polyline(shaft, 2);
    const os::Point head[3] = {Px(space, e.x + 3 * px * sn, e.y - 3 * px * cs),
                               Px(space, e.x + 12 * px * cs, e.y + 12 * px * sn),
                               Px(space, e.x - 3 * px * sn, e.y + 3 * px * cs)};
    dc->Polygon(head, 3);
}

void DrawTiles(const DrPaintContext& pc, os::HDC dc, DrWindow& w, CTinModel& m, const CTinTileSet& tiles) {
    Selected pen(dc, Pen(1, 0x0000FF));
    // The callback captures nothing, so all it needs travels through the user pointer. The context
    // lives on this stack frame and is meant for use during the Draw call only.
    struct Context {
        const DrPaintContext& pc;
        os::HDC dc;
        DrWindow* window;
        const CTinTileSet* tiles;
        bool frames;
    } context{pc, dc, &w, &tiles, m.m_switches[kTinShowTiles] != 0};
    tiles.Draw(
        DrCommandContext(w).Space().VisibleRect(),
        [](const CWvDib& tile, const CGeRect& world, int, void* user) {
            auto& c = *static_cast<Context*>(user);
            DrawTinTile(c.pc, c.dc, tile, world, c.frames, *c.window, c.tiles->m_pixelSize);
        },
        &context);
}

// Frames each grid cell that holds triangles and writes their number in its middle. It shares the
// kTinShowTiles switch with the tile frames.
void DrawGridCells(os::HDC dc, DrWindow& window, CTinModel& m) {
    const CCoordSpace& space = DrCommandContext(window).Space();
    const os::COLORREF colour = m.m_colours[kTinColTrianVector];
    Selected pen(dc, Pen(1, colour));
    dc->SetTextColor(colour);
    // The number of cells is not asked for; the first null cell ends the loop.
    for (int64_t i = 0;; ++i) {
        const CTinGridCell* cell = m.GetGridCell(i);
        if (!cell) break;
        if (cell->trians.empty()) continue;
        space.DrawRect(dc, cell->xmin, cell->ymin, cell->xmax, cell->ymax);
        Text(dc, Px(space, (cell->xmin + cell->xmax) / 2, (cell->ymin + cell->ymax) / 2),
             Decimal(int64_t(cell->trians.size())), os::TA_CENTER | os::TA_BASELINE);
    }
}

}  // namespace

// The reference stays valid, but its contents change with the next drawing. A drawing refused by
// the magic check in DrawTin leaves the previous counts in place.
const TinDrawCounts& LastTinDrawCounts() { return g_counts; }

// Works in two passes. The first draws outlines and indices and notes in drawFlags which triangles
// have room for a vector; the second draws the arrows with their own pen and brush, so no later
// outline runs over an arrow.
void DrawTinTriangles(os::HDC dc, DrWindow& window, CTinModel& m) {
    const CCoordSpace& space = DrCommandContext(window).Space();
    const bool indices = m.m_switches[kTinShowTrianIndices] != 0;
    const bool vectors = m.m_switches[kTinShowWaterflow] != 0;
    const os::COLORREF vector = m.m_colours[kTinColTrianVector];
    Selected outline(dc, Pen(1, m.m_colours[kTinColTrian]));
    if (indices) dc->SetTextColor(m.m_colours[kTinColTrianIndex]);
    const double px = space.ScaleX();
    for (TinTriangle& t : m.Trians()) {
        uint8_t flags = 0;
        if (t.gridMark) {
            flags = 1;
            const os::Point pts[3] = {Px(space, t.p[0]->x, t.p[0]->y), Px(space, t.p[1]->x, t.p[1]->y),
                                      Px(space, t.p[2]->x, t.p[2]->y)};
            const os::Point closed[4] = {pts[0], pts[1], pts[2], pts[0]};
            dc->Polyline(closed, 4);
            double xmin, ymin, xmax, ymax;
            t.Box(xmin, ymin, xmax, ymax);
            // The shorter side of the bounding box in pixels decides whether there is room. A box
            // of 40 by 12 units at 0.5 units per pixel gives 24 and gets no label; at 0.25 it
            // gives 48 and does.
            const double s = std::min(xmax - xmin, ymax - ymin) / px;
            if (s > kLabelSize) {
                if (vectors) flags |= 2;
                if (indices) {
                    const TinTriGeometry g = t.Geometry();
                    Text(dc, Px(space, g.cx, g.cy), Decimal(t.index), os::TA_LEFT | os::TA_TOP);
                }
            }
        }
        // Written for hidden triangles too, which clears flags left from an earlier drawing before
        // the second pass reads them.
        t.drawFlags = flags;
    }
    if (indices) dc->SetTextColor(0);
    if (!vectors) return;
    Selected pen(dc, Pen(1, vector));
    Selected brush(dc, os::CreateSolidBrush(vector));
    for (const TinTriangle& t : m.Trians()) {
        if (!(t.drawFlags & 2)) continue;
        const TinTriGeometry g = t.Geometry();
        const CGePoint c{g.cx, g.cy};
        // Only the direction against (nx, ny) matters here. The factor 30 does not change the
        // arrow's length, which Arrow fixes in pixels.
        Arrow(dc, space, c, GetAngle(c, {c.x - 30 * g.nx, c.y - 30 * g.ny}), px);
    }
}

void DrawTinIsolines(os::HDC dc, DrWindow& window, CTinModel& m) {
    const CCoordSpace& space = DrCommandContext(window).Space();
    const bool heights = m.m_switches[kTinShowIsoHeights] != 0;
    // Both pens live through the whole loop and are swapped per isoline, so they are handled by
    // hand instead of through Selected.
    os::HPEN usual = Pen(1, m.m_colours[kTinColIsoline]);
    os::HPEN bold = Pen(1, m.m_colours[kTinColBoldIsoline]);
    os::HPEN oldPen = dc->SelectObject(usual);
    if (heights) dc->SetBkMode(os::TRANSPARENT);
    std::vector<os::Point> pts;
    for (auto* iso = static_cast<const CItemPline*>(m.Isolines().GetHead()); iso;
         iso = static_cast<const CItemPline*>(iso->m_next)) {
        const bool isBold = TinIsoBold(*iso);
        dc->SelectObject(isBold ? bold : usual);
        pts.clear();
        for (const CGeVertex* v = iso->m_pline.GetFirst(); v; v = v->Next()) pts.push_back(Px(space, v->x, v->y));
        // Polyline does not close a figure by itself, so a closed isoline repeats its first point.
        if (iso->m_pline.m_closed && !pts.empty()) pts.push_back(pts.front());
        if (pts.size() > 1) dc->Polyline(pts.data(), int(pts.size()));
        dc->SetTextColor(isBold ? m.m_colours[kTinColBoldIsoline] : m.m_colours[kTinColIsoline]);
        if (!heights) continue;
        char16_t number[64];
        FormatNumber(TinIsoHeight(*iso), number, 64, 2, false);
        const std::u16string label = u" " + std::u16string(number) + u" ";
        // The labels are read back through the shared IsoLabels() list, so they are drawn before
        // the next isoline makes its own.
        const int64_t n = MakeIsoLabels(iso->m_pline);
        for (int64_t i = 0; i < n; ++i) {
            const TinIsoLabel& l = IsoLabels().labels[i];
            os::LOGFONT lf{};
            // A negative height asks GDI for a character height of 12 instead of a cell height.
            lf.lfHeight = -12;
            lf.lfWeight = 400;
            // GDI takes text angles in tenths of a degree, and the 0.5 rounds positive angles to
            // the nearest tenth: 0.7854 radians become 45 degrees and then 450. As the angle is
            // part of the font, each label needs a font of its own.
            lf.lfEscapement = lf.lfOrientation = int32_t(l.angle * kGeRadToDeg * 10 + 0.5);
            lf.lfPitchAndFamily = os::FF_SWISS;
            Selected font(dc, os::CreateFontIndirect(&lf));
            // A label at a start extends onward from its point and one at an end stops at it, both
            // on the baseline; other labels are centred with their bottom edge on the point.
            const os::UINT align = l.kind == kTinLabelStarts ? os::TA_LEFT | os::TA_BASELINE
                                   : l.kind == kTinLabelEnds ? os::TA_RIGHT | os::TA_BASELINE
                                                             : os::TA_CENTER | os::TA_BOTTOM;
            Text(dc, Px(space, l.x, l.y), label, align);
        }
    }
    // Neither pen may still be selected when it is deleted.
    dc->SelectObject(oldPen);
    os::DeleteObject(usual);
    os::DeleteObject(bold);
}

void DrawTinPoints(os::HDC dc, DrWindow& window, CTinModel& m) {
    const CCoordSpace& space = DrCommandContext(window).Space();
    // At least one entry, so that pens[0] and brushes[0] exist even when the model has no point
    // colours.
    const int64_t colours = std::max<int64_t>(1, m.m_colourCount);
    std::vector<os::HPEN> pens;
    std::vector<os::HBRUSH> brushes;
    // An index at or past the palette's end gives 255, which is pure red.
    auto colourOf = [&](int64_t i) -> os::COLORREF { return i < m.m_colourCount ? m.m_pointColours[i] : 255; };
    for (int64_t i = 0; i < colours; ++i) {
        pens.push_back(Pen(1, colourOf(i)));
        brushes.push_back(os::CreateSolidBrush(colourOf(i)));
    }
    os::HPEN oldPen = dc->SelectObject(pens[0]);
    os::HBRUSH oldBrush = dc->SelectObject(brushes[0]);
    const bool names = m.m_switches[kTinShowNames] != 0, indices = m.m_switches[kTinShowIndices] != 0,
               zs = m.m_switches[kTinShowZ] != 0;
    const bool single = g_counts.points > kMaxMarkedPoints;
    for (CTinPoint* p = m.FirstPoint(); p; p = p->Next()) {
        if (!p->m_visible) continue;
        // Keeps the index within the pens and brushes when a point's colour number exceeds the
        // palette.
        const int64_t c = std::min<int64_t>(p->m_colour, colours - 1);
        const os::Point q = Px(space, p->x, p->y);
        if (single) {
            dc->SetPixel(q.x, q.y, colourOf(p->m_colour));
            continue;
        }
        dc->SelectObject(pens[size_t(c)]);
        dc->SelectObject(brushes[size_t(c)]);
        if (names || indices || zs) dc->SetTextColor(colourOf(p->m_colour));
        // Rectangle leaves out its right and bottom edges, so this is a square of 3 by 3 pixels
        // centred on the point.
        dc->Rectangle(q.x - 1, q.y - 1, q.x + 2, q.y + 2);
        // The three texts keep clear of each other: the name to the upper left, the index to the
        // upper right and the height centred below.
        if (names) Text(dc, {q.x - 5, q.y + 1}, std::u16string(p->Name()), os::TA_RIGHT | os::TA_BOTTOM);
        if (indices) Text(dc, {q.x + 4, q.y - 1}, Decimal(p->m_index), os::TA_LEFT | os::TA_BOTTOM);
        if (zs) {
            char16_t z[64];
            FormatDouble(p->z, z, 64, 3, true, true, u'.', 'f');
            Text(dc, {q.x, q.y + 3}, z, os::TA_CENTER | os::TA_TOP);
        }
    }
    dc->SelectObject(oldPen);
    dc->SelectObject(oldBrush);
    for (os::HPEN pen : pens) os::DeleteObject(pen);
    for (os::HBRUSH brush : brushes) os::DeleteObject(brush);
}

void DrawTinBoundary(os::HDC dc, DrWindow& window, CTinModel& m) {
    const CCoordSpace& space = DrCommandContext(window).Space();
    CGePolyline polygon;
    // Without a polygon from the model nothing is drawn.
    if (!m.BuildBndPolygon(polygon)) return;
    std::vector<os::Point> pts;
    for (const CGeVertex* v = polygon.GetFirst(); v; v = v->Next()) pts.push_back(Px(space, v->x, v->y));
    if (pts.empty()) return;
    pts.push_back(pts.front());
    {
        Selected line(dc, Pen(2, kBoundaryLine));
        dc->Polyline(pts.data(), int(pts.size()));
    }
    Selected marks(dc, Pen(1, kBoundaryMarks));
    const bool indices = m.m_switches[kTinShowBndIndices] != 0;
    dc->SetTextColor(kBoundaryLine);
    int64_t i = 0;
    // The counter advances in the loop header, so vertices skipped as out of view still count and
    // the numbers shown match the positions in the polygon.
    for (const CGeVertex* v = polygon.GetFirst(); v; v = v->Next(), ++i) {
        if (!Inside(space.VisibleRect(), v->x, v->y)) continue;
        const os::Point q = Px(space, v->x, v->y);
        const os::Point box[5] = {
            {q.x - 2, q.y - 2}, {q.x + 2, q.y - 2}, {q.x + 2, q.y + 2}, {q.x - 2, q.y + 2}, {q.x - 2, q.y - 2}};
        dc->Polyline(box, 5);
        dc->SetPixel(q.x, q.y, 0);
        if (indices) Text(dc, {q.x + 3, q.y}, Decimal(i), os::TA_LEFT | os::TA_TOP);
    }
}

// Reads the triangulator's own triangles, which MarkVisible does not mark, and so tests each
// bounding box against the view itself. Polygon uses both selected objects: the pen for the
// outline, the brush for the grey fill.
void DrawTinStepTriangles(os::HDC dc, DrWindow& window, CTinModel& m) {
    const CCoordSpace& space = DrCommandContext(window).Space();
    const CTinTriangulator& tri = m.StepTriangulator();
    Selected pen(dc, Pen(1, m.m_colours[kTinColTrian]));
    Selected brush(dc, os::CreateSolidBrush(kStepFill));
    const CGeRect& view = space.VisibleRect();
    for (int64_t i = 0; i < tri.TriangleCount(); ++i) {
        const CTinTriangulator::Triangle& t = tri.GetTriangle(i);
        const CTinPoint* e[3] = {tri.GetPoint(t.a), tri.GetPoint(t.b), tri.GetPoint(t.c)};
        const double xmin = std::min({e[0]->x, e[1]->x, e[2]->x}), xmax = std::max({e[0]->x, e[1]->x, e[2]->x});
        const double ymin = std::min({e[0]->y, e[1]->y, e[2]->y}), ymax = std::max({e[0]->y, e[1]->y, e[2]->y});
        if (xmax < view.xmin || xmin > view.xmax || ymax < view.ymin || ymin > view.ymax) continue;
        const os::Point pts[3] = {Px(space, e[0]->x, e[0]->y), Px(space, e[1]->x, e[1]->y),
                                  Px(space, e[2]->x, e[2]->y)};
        dc->Polygon(pts, 3);
    }
}

void DrawTinFronts(os::HDC dc, DrWindow& window, CTinModel& m) {
    const CCoordSpace& space = DrCommandContext(window).Space();
    const CTinTriangulator& tri = m.StepTriangulator();
    const CGeRect& view = space.VisibleRect();
    const double px = space.ScaleX();
    bool first = true;
    // A negative edge number ends the front. Clearing first in the loop header also covers skipped
    // edges, so when the first edge is out of view no other edge takes its highlight.
    for (int64_t e = tri.FrontFirst(); e >= 0; e = tri.FrontNext(e), first = false) {
        const CTinPoint& a = *tri.GetPoint(tri.FrontFrom(e));
        const CTinPoint& b = *tri.GetPoint(tri.FrontTo(e));
        const bool shown =
            (Inside(view, a.x, a.y) && Inside(view, b.x, b.y)) || view.IntersectsSegment(CGeLine{a.x, a.y, b.x, b.y});
        if (!shown) continue;
        const os::COLORREF colour = first ? kFrontCurrent : kFront;
        Selected pen(dc, Pen(first ? 3 : 1, colour));
        Selected brush(dc, os::CreateSolidBrush(colour));
        const os::Point line[2] = {Px(space, a.x, a.y), Px(space, b.x, b.y)};
        dc->Polyline(line, 2);
        const double length = std::hypot(b.x - a.x, b.y - a.y) / px;
        // An arrowhead is drawn only on edges longer than 37.5 pixels, so it does not swamp short
        // ones.
        if (!(length > 2.5 * kFrontHead)) continue;
        const double t = GetAngle({a.x, a.y}, {b.x, b.y});
        const double cs = std::cos(t), sn = std::sin(t);
        // The tip sits on b and the base lies 15 pixels back along the edge. From (0, 0) to (100,
        // 0) at one unit per pixel the base is at (85, 0) and its corners at y 3.75 and -3.75.
        const CGePoint base{b.x - kFrontHead * px * cs, b.y - kFrontHead * px * sn};
        const double half = kFrontHead / 4.0 * px;
        const os::Point head[3] = {line[1], Px(space, base.x - half * sn, base.y + half * cs),
                                   Px(space, base.x + half * sn, base.y - half * cs)};
        dc->Polygon(head, 3);
    }
}

// A tile with bits is painted as an image, with a frame if asked for; one without bits shows only
// a frame with diagonals, or nothing when frames are off. The lines use whatever pen the caller
// has selected.
void DrawTinTile(const DrPaintContext& pc, os::HDC dc, const CWvDib& tile, const CGeRect& world, bool frames,
                 DrWindow& w, double pixelSize) {
    const DrCommandContext c(w);
    const double h = pixelSize / 2.0;
    // The frame is drawn half a tile pixel inside the tile on each side: a tile from 0 to 100 with
    // pixel size 2 is framed from 1 to 99.
    const CGeRect frame{world.xmin + h, world.ymin + h, world.xmax - h, world.ymax - h};
    if (tile.GetBits()) {
        // Render modes other than 0 and 10 paint no image, but the frame is still drawn.
        if (c.PaintOptions().renderMode == 0)
            c.Primitives().DrawImage(pc, dc, &tile, {world.xmin, world.ymin}, world.GetWidth(), world.GetHeight(),
                                     nullptr, nullptr);
        else if (c.PaintOptions().renderMode == 10)
            c.Primitives().DrawImageAA(dc, &tile, {world.xmin, world.ymin}, world.GetWidth(), world.GetHeight());
        if (frames) c.Space().DrawRect(dc, frame.xmin, frame.ymin, frame.xmax, frame.ymax);
        return;
    }
    if (!frames) return;
    c.Space().DrawRect(dc, frame.xmin, frame.ymin, frame.xmax, frame.ymax);
    c.Space().DrawSegment(dc, frame.xmin, frame.ymin, world.xmax, world.ymax);
    c.Space().DrawSegment(dc, frame.xmin, frame.ymax, world.xmax, world.ymin);
}

// Paints from back to front: fill, triangles, grid cells, isolines, points, then the boundary or
// the step view, so later layers cover earlier ones. The magic check comes before any change to
// the device context, so a refused model leaves it untouched.
void DrawTin(const DrPaintContext& pc, os::HDC dc, DrWindow& w, CTinModel& m, const CTinTileSet* tiles) {
    if (m.m_magic != kTinMagic) return;
    const DrCommandContext c(w);
    const int oldMode = dc->SetBkMode(os::TRANSPARENT);
    // A stock font belongs to the system, so it is selected by hand and not through Selected,
    // which would delete it.
    os::HGDIOBJ oldFont = dc->SelectObject(os::GetStockObject(os::DEFAULT_GUI_FONT));
    MarkVisible(m, c.Space().VisibleRect());
    // The tiles may be null; the fill is then left out even when its switch is on.
    if (m.m_switches[kTinShowFill] && tiles) DrawTiles(pc, dc, w, m, *tiles);
    if (m.m_switches[kTinShowTrians] && g_counts.triangles < kMaxOutlinedTriangles) DrawTinTriangles(dc, w, m);
    if (m.m_switches[kTinShowTiles]) DrawGridCells(dc, w, m);
    // A model without any height difference has no isolines to draw.
    if (m.m_switches[kTinShowIsolines] && m.m_zmax - m.m_zmin > 0.0) DrawTinIsolines(dc, w, m);
    if (m.m_switches[kTinShowPoints]) DrawTinPoints(dc, w, m);
    // Fewer than three boundary points enclose no area. The test also guards the step view, which
    // takes the place of the boundary while step mode is on.
    if (m.BndCount() >= 3) {
        if (m.InStepMode()) {
            DrawTinStepTriangles(dc, w, m);
            DrawTinFronts(dc, w, m);
            const CTinTriangulator& tri = m.StepTriangulator();
            const std::string s = "Generated Triangles: " + std::to_string(tri.TriangleCount()) +
                                  "   Fronts: " + std::to_string(tri.FrontCount());
            c.Overlays().DrawTextBox(dc, 3, 3, true, std::u16string(s.begin(), s.end()).c_str());
        } else if (m.m_switches[kTinShowBoundary]) {
            DrawTinBoundary(dc, w, m);
        }
    }
    dc->SelectObject(oldFont);
    dc->SetBkMode(oldMode);
}
