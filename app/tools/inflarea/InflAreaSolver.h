// InflAreaSolver: the influence-area solver's core. It turns the columns and
// walls of an InflAreaInput into integer Voronoi sites, builds their Voronoi
// diagram, samples its edges, closes every cell into a polygon inside the
// working box, intersects the cells with the first boundary polyline and
// measures them. It knows neither the engine nor a window: the tool reads the
// input from the drawing and draws what this leaves in its fields.
//
// The diagram and the clipping work on whole numbers, so the stages work in a
// frame of their own: the plan centred on its extents and scaled until its
// larger half extent spans 2^26 units, whatever the plan's unit. The last
// stage (ClipCellsToBoundary) turns every field back into the plan's units;
// before it the fields hold frame units.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "inflarea/InflAreaInput.h"

class InflAreaSolver {
public:
    using Point = InflAreaInput::Point;
    using Polygon = InflAreaInput::Polygon;

    // What made a cell.
    enum class CellSource : uint8_t { Column, WallStart, WallEnd, Wall };

    // Outcome of the site check that precedes the diagram.
    enum class SiteCheck : uint8_t {
        Ok,
        InputMissing,        // no boundary, or neither columns nor walls
        CoordinateTooLarge,  // a site or boundary vertex outside 32-bit integers
        WallsUnresolved,     // crossing walls still cross after splitting
    };

    InflAreaSolver();
    ~InflAreaSolver();
    InflAreaSolver(const InflAreaSolver&) = delete;
    InflAreaSolver& operator=(const InflAreaSolver&) = delete;

    void SetInput(InflAreaInput* input) { input_ = input; }
    InflAreaInput* Input() const { return input_; }

    // The label-size tables from the extents of the block shown.
    void SetupLabelSizes(double blockWidth, double blockHeight);
    // Empties the sites, the diagram and every per-edge and per-cell list.
    void Reset();
    // Integer sites from the input record, the working centre and box, and
    // the input check; on Ok the diagram can be built.
    SiteCheck BuildSites();
    // The Voronoi diagram of the sites (absolute coordinates).
    void BuildDiagram();
    // sitesRel, segmentsRel and verticesRel: sites and vertices minus the centre.
    void CentreSites();
    // Every half-edge as sample points; parabolas discretised, infinite
    // edges cut at their far points.
    void SampleEdges();
    // One closed polygon per cell, walking each cell's edge ring.
    void AssembleCellPolygons();
    // Intersects every cell with the first boundary polyline into the input
    // record, measures the pieces and leaves every field in plan units.
    void ClipCellsToBoundary();
    // The run after the reset: sites through clipping. Stops at a failed check.
    SiteCheck Run();

    // "A=" and the cell's area with at most two decimals.
    std::string AreaText(size_t cell) const;
    // The listing of the cells, one line each.
    std::string CellListing() const;
    // The listing on standard output.
    void PrintCellSites() const;

    // Label sizes.
    double sizeUnit = 0;
    std::vector<int32_t> pointModes;
    std::vector<double> markerSizes;
    std::vector<double> lineWidths;
    std::vector<double> labelHeights;

    // Sites and the working box (absolute).
    double centreX = 0, centreY = 0;
    std::vector<Point> sitePoints;
    std::vector<std::array<double, 4>> siteSegments;  // walls, split where they meet
    std::array<double, 4> workBox{};                  // xMin, xMax, yMin, yMax
    bool boxInitialised = false;
    bool inputMissing = false;
    int32_t m_numPoints = 0, m_numSegments = 0;
    int32_t numVertices = 0, numEdges = 0, numCells = 0;
    int32_t iCentreX = 0, iCentreY = 0;

    // Everything below is relative to the integer centre (iCentreX, iCentreY).
    std::vector<Point> sitesRel;
    std::vector<std::array<Point, 2>> segmentsRel;
    std::vector<Point> verticesRel;
    std::vector<int32_t> edgeSampleCounts;
    std::vector<std::vector<Point>> edgeSamples;
    std::vector<int32_t> cellSourceIndex;
    std::vector<CellSource> cellSource;
    std::vector<Point> cellSitePoint;  // where the cell's source lies (a wall's middle)
    std::vector<std::vector<int32_t>> cellEdges;
    std::vector<Polygon> cellPolygons;
    std::vector<double> cellAreas;       // summed over the cell's pieces
    std::vector<Point> cellLabelPoints;  // perimeter centroid of the largest piece

    // Limits of the site preparation and the sampling.
    static constexpr int kMaxSplitRounds = 16;
    static constexpr size_t kMaxParabolaPoints = 4096;
    // How far a chord of a parabolic edge may lie from the curve, as a part
    // of the working box's width.
    static constexpr double kCurveTolerance = 1e-5;

private:
    struct Diagram;
    Point CellPoint(size_t cell) const;
    void DiscretizeCurvedEdge(size_t edge, std::vector<Point>& samples) const;
    void ClipInfiniteEdge(size_t edge, std::vector<Point>& samples) const;
    void WidenWorkBox();
    void SetFrame(const std::array<double, 4>& extents);
    Point ToFrame(const Point& p) const;
    void ToPlanUnits();

    InflAreaInput* input_ = nullptr;
    std::unique_ptr<Diagram> diagram_;
    double closeHalf_ = 0;  // half side of the square that closes outer cells
    // The working frame: frame = (plan - (frameX_, frameY_)) * frameScale_.
    double frameX_ = 0, frameY_ = 0, frameScale_ = 1;
};
