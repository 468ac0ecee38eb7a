// Reading the plan from the block shown and drawing the results into it.
#include "inflarea/InflAreaDrawing.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "core/constants.h"
#include "core/message.h"
#include "graphics/window/WindowText.h"
#include "ui/msgbox.h"

namespace {

constexpr int32_t kTypeLine = 101, kTypePolyline = 102, kTypePoint = 107;
constexpr int32_t kFitLinear = 101;
constexpr double kLabelAngle = 0.6108652381980153;  // 35 degrees

std::u16string Label(const char* prefix, int n) { return Utf8ToWide(prefix + std::to_string(n)); }

// The layer of an input kind: its own name or the DXF help's.
bool OnLayer(DrHandle layer, DrHandle own, DrHandle dxf) { return layer && (layer == own || layer == dxf); }

// The tool's boxes are modal to the program's window: while one is up no key
// or click reaches the drawing the tool is working on.
void Message(const std::u16string& text, const char16_t* title, os::UINT icon) {
    os::MessageBox(os::GetActiveWindow(), text.c_str(), title, os::MB_OK | icon);
}

// Reads the input entities into the solver's record (count, then read).
void ReadInput(InflAreaSolver& solver, DrHandle drawing, DrHandle block) {
    InflAreaInput& in = *solver.Input();
    DrHandle nodes = drDrwGetObjectByName(drawing, DR_TABLE_LAYER, kNodeLayer);
    DrHandle lines = drDrwGetObjectByName(drawing, DR_TABLE_LAYER, kLineLayer);
    DrHandle bounds = drDrwGetObjectByName(drawing, DR_TABLE_LAYER, kBoundLayer);
    DrHandle dxfNodes = drDrwGetObjectByName(drawing, DR_TABLE_LAYER, kDxfNodeLayer);
    DrHandle dxfLines = drDrwGetObjectByName(drawing, DR_TABLE_LAYER, kDxfLineLayer);
    DrHandle dxfBounds = drDrwGetObjectByName(drawing, DR_TABLE_LAYER, kDxfBoundLayer);
    in = InflAreaInput{};
    for (int pass = 0; pass < 2; ++pass) {
        for (DrHandle e = drBlockGetFirstEnt(block); e; e = drBlockGetNextEnt(block, e)) {
            const int32_t type = drPropGetInt(e, DR_PROP_ENT_TYPE);
            DrHandle layer = drPropGetHandle(e, DR_PROP_LAYER);
            if (type == kTypePoint && OnLayer(layer, nodes, dxfNodes)) {
                if (pass == 0)
                    ++in.numCol;
                else
                    in.columns.push_back({drPropGetFloat(e, DR_PROP_POINT_X), drPropGetFloat(e, DR_PROP_POINT_Y)});
            } else if (type == kTypeLine && OnLayer(layer, lines, dxfLines)) {
                if (pass == 0)
                    ++in.numWall;
                else
                    in.walls.push_back({drPropGetFloat(e, DR_PROP_LINE_X1), drPropGetFloat(e, DR_PROP_LINE_Y1),
                                        drPropGetFloat(e, DR_PROP_LINE_X2), drPropGetFloat(e, DR_PROP_LINE_Y2)});
            } else if (type == kTypePolyline && OnLayer(layer, bounds, dxfBounds)) {
                if (pass == 0) {
                    ++in.numBound;
                    continue;
                }
                const int32_t count = drPropGetInt(e, DR_PROP_PLINE_NVER);
                InflAreaInput::Polygon vertices;
                for (DrHandle v = drPlineGetFirstVer(e); v && int32_t(vertices.size()) < count;
                     v = drPlineGetNextVer(e, v))
                    vertices.push_back({drPropGetFloat(v, DR_PROP_VER_X), drPropGetFloat(v, DR_PROP_VER_Y)});
                in.boundaryVertexCounts.push_back(int32_t(vertices.size()));
                in.boundaryVertices.push_back(std::move(vertices));
            }
        }
        if (pass == 0) {
            in.columns.reserve(in.numCol);
            in.walls.reserve(in.numWall);
            in.boundaryVertices.reserve(in.numBound);
        }
    }
}

DrHandle Marker(DrHandle block, const InflAreaSolver& s, double x, double y, int32_t rgb) {
    DrHandle p = drBlockAddPoint2(block, x, y, s.pointModes[0], s.markerSizes[1]);
    drPropPutInt(p, DR_PROP_COLOR_RGB, rgb);
    return p;
}

DrHandle Text(DrHandle block, const std::u16string& text, double x, double y, int32_t align, double h) {
    return drBlockAddText2(block, text.c_str(), x, y, align, h, 0, kLabelAngle, 0);
}

DrHandle ColouredText(DrHandle block, const std::u16string& text, double x, double y, double h, int32_t rgb) {
    DrHandle t = Text(block, text, x, y, 6, h);
    drPropPutInt(t, DR_PROP_COLOR_RGB, rgb);
    return t;
}

DrHandle Polyline(DrHandle block, const InflAreaInput::Polygon& points) {
    drPlineAddVer(nullptr, DR_VERTEX_CLEAR, 0, 0);
    for (const auto& p : points) drPlineAddVer(nullptr, nullptr, p[0], p[1]);
    DrHandle pl = drBlockAddPolyline(block, kFitLinear, 1, 0);
    if (points.size() < 2) drPlineEnd(pl);
    return pl;
}

// Sites, wall ends and lines, Voronoi vertices, cell numbers.
void DrawSiteLabels(const InflAreaSolver& s, DrHandle drawing, DrHandle block) {
    const double h = s.labelHeights[0];
    for (size_t i = 0; i < s.sitesRel.size(); ++i) {
        const auto& p = s.sitesRel[i];
        Marker(block, s, p[0], p[1], 0x0000FF);
        ColouredText(block, Label("St", int(i)), p[0] + h, p[1], h, 0x00FF00);
    }
    if (s.Input()->numWall > 0)
        for (size_t j = 0; j < s.segmentsRel.size(); ++j) {
            const auto& [a, b] = s.segmentsRel[j];
            Marker(block, s, a[0], a[1], 0xFF0000);
            ColouredText(block, Label("SgS", int(j)), a[0], a[1] + h, h, 0x0000FF);
            Marker(block, s, b[0], b[1], 0xFF0000);
            ColouredText(block, Label("SgE", int(j)), b[0], b[1] - h, h, 0x00FF00);
            drPropPutStr(drawing, DR_PROP_DRW_COLOR, u"blue");
            DrHandle line = drBlockAddLine(block, a[0], a[1], b[0], b[1]);
            drPropPutInt(line, DR_PROP_COLOR_RGB, 0x0014FF);
        }
    for (const auto& v : s.verticesRel) Marker(block, s, v[0], v[1], 0xFFFF00);
    // Every cell's labels stand at its own source (a wall's cells at its
    // ends and middle).
    for (int c = 0; c < s.numCells; ++c) {
        const auto& at = s.cellSitePoint[size_t(c)];
        ColouredText(block, Label("iC", c), at[0], at[1] - h, h, 0xFFFF00);
    }
}

// Cell numbers and the unclipped cells.
void DrawCellOutlines(const InflAreaSolver& s, DrHandle block) {
    const double h = s.labelHeights[0];
    for (int c = 0; c < s.numCells; ++c) {
        const auto& at = s.cellSitePoint[size_t(c)];
        Text(block, Label("sC", c), at[0], at[1] + h, 6, h);
        DrHandle outline = Polyline(block, s.cellPolygons[size_t(c)]);
        drPropPutStr(outline, DR_PROP_COLOR, u"100,255,0");
    }
}

// The clipped pieces with random fills, the areas, and the two frames.
void DrawCellAreas(const InflAreaSolver& s, DrHandle block) {
    const double h = s.labelHeights[0];
    const InflAreaInput& in = *s.Input();
    for (size_t c = 0; c < in.clippedCells.size(); ++c) {
        const int r = std::rand() % 256, g = std::rand() % 256, b = std::rand() % 256;
        const int32_t fill = r + 256 * g + 65536 * b;
        const auto& pieces = in.clippedCells[c];
        const size_t count = pieces.empty() ? 1 : pieces.size();
        for (size_t k = 0; k < count; ++k) {
            DrHandle pl = Polyline(block, pieces.empty() ? InflAreaInput::Polygon{} : pieces[k]);
            drPropPutInt(pl, DR_PROP_FCOLOR_RGB, fill);
            drPropPutInt(pl, DR_PROP_FALPHA, 50);
            drPropPutFloat(pl, DR_PROP_LWIDTH, s.lineWidths[12]);
            drPropPutInt(pl, DR_PROP_COLOR_RGB, 0xFF0000);
        }
        if (s.cellAreas[c] > 0.01) {
            const auto& at = s.cellLabelPoints[c];
            const std::string text = s.AreaText(c);
            DrHandle t = Text(block, Utf8ToWide(text), at[0] + h / 2, at[1] + h / 2, 4, h);
            drPropPutInt(t, DR_PROP_COLOR_RGB, 0xFF0000);
            drPropPutInt(t, DR_PROP_FCOLOR_RGB, 0xFFFFFF);
            drPropPutFloat(t, DR_PROP_LWIDTH, s.lineWidths[12]);
        }
    }
    const double w = s.workBox[1] - s.workBox[0], ht = s.workBox[3] - s.workBox[2];
    drPropPutInt(drBlockAddRect(block, 0, 0, w, ht, 0, 0), DR_PROP_COLOR_RGB, 0x0000FF);
    drPropPutInt(drBlockAddRect(block, s.iCentreX, s.iCentreY, w, ht, 0, 0), DR_PROP_COLOR_RGB, 0xFF0000);
}

}  // namespace

void BuildInflAreaVoronoi(InflAreaSolver& solver, DrHandle window) {
    DrHandle drawing = drPropGetHandle(window, DR_PROP_WND_DRAWING);
    DrHandle block = drPropGetHandle(window, DR_PROP_WND_BLOCK);
    solver.SetupLabelSizes(drPropGetFloat(block, DR_PROP_BLOCK_XMAX) - drPropGetFloat(block, DR_PROP_BLOCK_XMIN),
                           drPropGetFloat(block, DR_PROP_BLOCK_YMAX) - drPropGetFloat(block, DR_PROP_BLOCK_YMIN));
    solver.Reset();
    if (!solver.Input()) {
        solver.inputMissing = true;
        return;
    }
    ReadInput(solver, drawing, block);
    const InflAreaInput& in = *solver.Input();
    const int nVers = in.boundaryVertexCounts.empty() ? 0 : in.boundaryVertexCounts.back();
    Message(Utf8ToWide("numCol = " + std::to_string(in.numCol) + "  numWall = " + std::to_string(in.numWall) +
                       "numBound = " + std::to_string(in.numBound) + "  nVers = " + std::to_string(nVers)),
            u"Extract_Col_Point_Wall_Line_for_Voronoi_V0(...)", os::MB_ICONERROR);
    Message(
        Utf8ToWide(" m_numPoints = " + std::to_string(in.numCol) + "   m_numSegments = " + std::to_string(in.numWall)),
        u"load_File_Extract_Col_Point_Wall_Line_Show_Voronoi_V0(...)", os::MB_ICONERROR);
    switch (solver.BuildSites()) {
    case InflAreaSolver::SiteCheck::Ok: solver.BuildDiagram(); return;
    case InflAreaSolver::SiteCheck::InputMissing:
        Message(u"Error: Add Nodes, Lines & Boundary elements in Appropriate Layers", kInflAreaErrorTitle, 0);
        return;
    case InflAreaSolver::SiteCheck::CoordinateTooLarge:
        Message(u"Error: Coordinates must lie between -2147483648 and 2147483647", kInflAreaErrorTitle, 0);
        return;
    case InflAreaSolver::SiteCheck::WallsUnresolved:
        Message(u"Error: The walls cross too often to be split", kInflAreaErrorTitle, 0);
        return;
    }
}

void ZoomToPlan(DrHandle window) {
    DrHandle block = drPropGetHandle(window, DR_PROP_WND_BLOCK);
    double box[4] = {INFINITY, INFINITY, -INFINITY, -INFINITY};
    for (DrHandle e = drBlockGetFirstEnt(block); e; e = drBlockGetNextEnt(block, e)) {
        if (drPropGetBool(e, DR_PROP_ENT_ERASED)) continue;
        box[0] = std::min(box[0], drPropGetFloat(e, DR_PROP_XMIN));
        box[1] = std::min(box[1], drPropGetFloat(e, DR_PROP_YMIN));
        box[2] = std::max(box[2], drPropGetFloat(e, DR_PROP_XMAX));
        box[3] = std::max(box[3], drPropGetFloat(e, DR_PROP_YMAX));
    }
    const double margin = 0.05 * std::max(box[2] - box[0], box[3] - box[1]);
    if (!(margin > 0) || !std::isfinite(margin)) {
        drWndExeCommand(window, DR_CMD_ZOOM_EXTENTS, 0);
        return;
    }
    drWndZoomRect(window, box[0] - margin, box[1] - margin, box[2] + margin, box[3] + margin);
}

void DrawInflAreaResults(InflAreaSolver& solver, DrHandle window) {
    if (solver.inputMissing || !solver.Input()) return;
    DrHandle drawing = drPropGetHandle(window, DR_PROP_WND_DRAWING);
    DrHandle block = drPropGetHandle(window, DR_PROP_WND_BLOCK);
    solver.CentreSites();
    solver.SampleEdges();
    solver.AssembleCellPolygons();
    solver.ClipCellsToBoundary();
    DrawSiteLabels(solver, drawing, block);
    DrawCellOutlines(solver, block);
    DrawCellAreas(solver, block);
    solver.PrintCellSites();
}
