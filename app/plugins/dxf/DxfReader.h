// DxfReader: our reader of ASCII DXF drawings: the group-code pairs, the
// header's units and point style, the layers of TABLES, the entities of
// ENTITIES and BLOCKS with block references flattened into plain entities,
// and the layouts of OBJECTS that paper space goes into. Every count and length is bounded by the named limits below;
// a binary, damaged or cut file gives a message and no document.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace dxf {

// Limits of one file.
inline constexpr size_t kMaxFileBytes = size_t(512) << 20;
inline constexpr size_t kMaxLineBytes = 4096;
inline constexpr size_t kMaxPolylineVertices = 1000000;
inline constexpr size_t kMaxEntities = 1000000;       // after flattening, references counted
inline constexpr size_t kMaxTotalVertices = 8000000;  // of every polyline, after flattening
inline constexpr int kMaxInsertDepth = 16;
inline constexpr size_t kMaxLayers = 65536;
inline constexpr size_t kMaxLayouts = 4096;
// What the reader may build (entities with their vertices and texts, layers,
// blocks), references flattened; reckoned before the references are copied.
// A drawing at the entity and vertex limits above fits.
inline constexpr uint64_t kMaxBuildBytes = uint64_t(512) << 20;

inline constexpr int32_t kByBlock = 0;
inline constexpr int32_t kByLayer = 256;

// Fit kinds of a polyline, the engine's numbers.
inline constexpr int32_t kFitLines = 0;
inline constexpr int32_t kFitBezier = 7;
inline constexpr int32_t kFitSpline = 99;

struct Layer {
    std::string name;    // UTF-8
    int32_t colour = 7;  // colour index 1-255
    int32_t rgb = -1;    // true colour 0xRRGGBB, or -1
    bool off = false;
    bool frozen = false;
};

enum class Kind : uint8_t { Point, Line, Polyline, Circle, Arc, Text, Face, Ellipse, MText, Hatch, Viewport };

struct Vertex {
    double x = 0, y = 0, bulge = 0;
    double z = 0;  // points, lines and faces
};

struct Entity {
    Kind kind = Kind::Point;
    std::string layer = "0";
    int32_t colour = kByLayer;  // 0 by block, 1-255, 256 by layer
    int32_t rgb = -1;           // true colour 0xRRGGBB, or -1
    // Point: vertex 0. Line: vertices 0 and 1. Polyline: all, with bulges.
    // Face (3DFACE): its four corners, the fourth the third again for a
    // triangle. Text, MText: vertex 0 the insertion point, for an aligned or
    // fitted text vertex 1 the end of its baseline. Hatch: the points of
    // its boundary loops one after the other.
    std::vector<Vertex> vertices;
    // Polyline: kFitLines (lines and bulge arcs), kFitBezier (cubic pieces:
    // anchor, two control points, anchor, ...) or kFitSpline (a spline
    // through its vertices).
    int32_t fit = 0;
    bool closed = false;
    bool filled = false;  // polyline (solids and traces), hatch (solid)
    // Circle, arc, ellipse: the centre; radius, for an ellipse the major
    // semi-axis, whose direction is rotationDeg and whose minor semi-axis is
    // height.
    double cx = 0, cy = 0, radius = 0;
    double startDeg = 0, endDeg = 360;  // arc, counter-clockwise; ellipse: its parameters
    // Text, mtext: height, rotation and width factor; hatch: the pattern's
    // angle and scale (in widthFactor). Viewport: vertex 0 its centre on the
    // paper, wrapWidth and height its size, (cx, cy) the model point at its
    // centre, radius the model height it shows, rotationDeg its twist.
    double height = 0, rotationDeg = 0, widthFactor = 1;
    double wrapWidth = 0;  // mtext, 0 for no wrapping
    // Text: 0-8, bottom (the baseline), middle, top by left, centre, right,
    // or 11 aligned and 12 fit between vertices 0 and 1. MText: the same
    // nine. Polyline of kFitSpline: bit 1 a start tangent given, its
    // direction in startDeg, bit 2 an end tangent, in endDeg.
    int32_t alignment = 0;
    std::string text;  // UTF-8; hatch: the pattern's name
    // Polyline: start and end width of each vertex, empty for a thin one.
    std::vector<double> widths;
    // Hatch: the point count of each boundary loop; the pattern's lines,
    // seven numbers each (angle in degrees, base x y, offset x y, dash count)
    // and then the dashes.
    std::vector<uint32_t> loops;
    std::vector<double> pattern;
};

// A paper layout: its name, its paper and the entities of its paper space,
// references flattened.
struct Layout {
    std::string name;                        // UTF-8
    double paperWidth = 0, paperHeight = 0;  // millimetres, as printed; 0 when the file gives none
    std::vector<Entity> entities;
};

struct Document {
    int32_t insUnits = 0;  // $INSUNITS, 0 when absent
    // $PDMODE and $PDSIZE, how points are drawn; pointMode -1 when the
    // header sets neither.
    int32_t pointMode = -1;
    double pointSize = 0;
    std::vector<Layer> layers;
    std::vector<Entity> entities;  // of model space
    std::vector<Layout> layouts;   // in the order of their tabs
};

// Reads a whole DXF file image, which must end with its EOF group. On
// failure error holds a message for the user and doc is left empty.
bool ReadDxf(const char* data, size_t size, Document& doc, std::string& error);

// Appends the UTF-8 bytes of one character.
void AppendUtf8(std::string& out, uint32_t c);

// Reads the DXF in a file (at most kMaxFileBytes) a piece at a time.
bool ReadDxfFile(const std::string& path, Document& doc, std::string& error);

}  // namespace dxf
