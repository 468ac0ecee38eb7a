// DxfReader: our reader of ASCII DXF drawings: the group-code pairs, the
// header's units and point style, the layers of TABLES, the entities of
// ENTITIES and BLOCKS with block references flattened into plain entities,
// and the layouts of OBJECTS that paper space goes into. Every count and length is bounded by the named limits below;
// a binary, damaged or cut file gives a message and no document.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace dxf {

// A letter of a name in upper case whatever the locale: DXF names compare
// without case, and a Turkish locale has no upper case of 'i' in one byte.
constexpr char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

// Limits of one file.
inline constexpr size_t kMaxFileBytes = size_t(512) << 20;
inline constexpr size_t kMaxLineBytes = 4096;
inline constexpr size_t kMaxPolylineVertices = 1000000;
inline constexpr size_t kMaxEntities = 1000000;       // after flattening, references counted
inline constexpr size_t kMaxTotalVertices = 8000000;  // of every polyline, after flattening
inline constexpr int kMaxInsertDepth = 16;
inline constexpr size_t kMaxLayers = 65536;
inline constexpr size_t kMaxLayouts = 4096;
// Linetypes (the LTYPE records and the names entities give), multiline
// styles and image files of one file; kinds of entities left out, past
// which they are counted together.
inline constexpr size_t kMaxLinetypes = 65536;
inline constexpr size_t kMaxMlineStyles = 4096;
inline constexpr size_t kMaxImageFiles = 65536;
inline constexpr size_t kMaxSkippedKinds = 256;
// Elements of a linetype's pattern and lines of a multiline style, as many
// as the engine's records hold; further ones are left out.
inline constexpr size_t kMaxLinetypeElements = 15;
inline constexpr size_t kMaxMlineElements = 16;
// What the reader may build (entities with their vertices and texts, layers,
// blocks), references flattened; reckoned before the references are copied.
// A drawing at the entity and vertex limits above fits.
inline constexpr uint64_t kMaxBuildBytes = uint64_t(512) << 20;

inline constexpr int32_t kByBlock = 0;
inline constexpr int32_t kByLayer = 256;
// Linetypes by index into Document::linetypes, or one of these.
inline constexpr int32_t kLinetypeByLayer = -1;
inline constexpr int32_t kLinetypeByBlock = -2;
// Lineweights in hundredths of a millimetre, or one of these.
inline constexpr int32_t kWeightByLayer = -1;
inline constexpr int32_t kWeightByBlock = -2;
inline constexpr int32_t kWeightDefault = -3;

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
    int32_t linetype = kLinetypeByLayer;  // none given: continuous
    int32_t lineweight = kWeightDefault;
};

// A linetype: its dashes (positive), gaps (negative) and dots (0) in
// drawing units; the shapes and texts of a complex one are left out, their
// room kept. defined: the file's LTYPE table has it (else only an entity
// names it).
struct Linetype {
    std::string name;  // UTF-8
    std::vector<double> pattern;
    bool defined = false;
};

// A multiline style: its lines, highest offset first as the file lists
// them, and its joints and caps (the DXF flags 2, 16, 64, 256, 1024, which
// are the engine's).
struct MlineStyle {
    struct Element {
        double offset = 0;
        int32_t colour = kByLayer;
        int32_t linetype = kLinetypeByLayer;
    };
    std::string name;  // UTF-8
    int32_t flags = 0;
    std::vector<Element> elements;
};

enum class Kind : uint8_t {
    Point,
    Line,
    Polyline,
    Circle,
    Arc,
    Text,
    Face,
    Ellipse,
    MText,
    Hatch,
    Viewport,
    Xline,
    Ray,
    Mline,
    Image
};

struct Vertex {
    double x = 0, y = 0, bulge = 0;
    double z = 0;  // points, lines and faces
};

struct Entity {
    Kind kind = Kind::Point;
    std::string layer = "0";
    int32_t colour = kByLayer;  // 0 by block, 1-255, 256 by layer
    int32_t rgb = -1;           // true colour 0xRRGGBB, or -1
    int32_t linetype = kLinetypeByLayer;
    int32_t lineweight = kWeightByLayer;
    double linetypeScale = 1;
    bool hidden = false;  // group 60 = 1, or of a hidden reference
    // Point: vertex 0. Line: vertices 0 and 1. Polyline, Mline: all, with
    // bulges. Face (3DFACE): its four corners, the fourth the third again
    // for a triangle. Text, MText: vertex 0 the insertion point, for an
    // aligned or fitted text vertex 1 the end of its baseline. Hatch: the
    // points of its boundary loops one after the other. Xline, Ray: vertex 0
    // its base point, vertex 1 its direction. Image: its corners at the
    // start, the end of its first row and the top of its first column.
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
    // Text: the slant of its letters from upright, degrees, where a map
    // shears it.
    double obliqueDeg = 0;
    double wrapWidth = 0;  // mtext, 0 for no wrapping
    // Text: 0-8, bottom (the baseline), middle, top by left, centre, right,
    // or 11 aligned and 12 fit between vertices 0 and 1. MText: the same
    // nine. Polyline of kFitSpline: bit 1 a start tangent given, its
    // direction in startDeg, bit 2 an end tangent, in endDeg. Face: its
    // invisible edges (bit k the edge from corner k). Mline: its
    // justification (0 top, 1 middle, 2 bottom), its scale in widthFactor.
    int32_t alignment = 0;
    // UTF-8; hatch: the pattern's name; mline: its style's; image: its
    // file's as the file gives it.
    std::string text;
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
    double ltScale = 1, celtScale = 1;  // $LTSCALE, $CELTSCALE
    std::vector<Layer> layers;
    std::vector<Linetype> linetypes;
    std::vector<MlineStyle> mlineStyles;
    std::vector<Entity> entities;  // of model space
    std::vector<Layout> layouts;   // in the order of their tabs
    // The kinds of entities left out and how many of each, references
    // counted, most first; "other" past kMaxSkippedKinds kinds.
    std::vector<std::pair<std::string, uint64_t>> skipped;
};

// Takes the entities of model space as the reader finishes each, for an
// import that builds them at once rather than after the whole file is held.
class EntitySink {
public:
    virtual ~EntitySink() = default;
    // The next entity that model space holds itself (those of block
    // references are made after the read), in file order, with what the file
    // gave before it in doc (header, layers, linetypes; no entities). False:
    // the sink takes no more, and this entity and every later one go into
    // doc.entities as without a sink; so they do from the first image on,
    // whose file OBJECTS names after the entities. An entity counts against
    // the file's limits either way, so a file gives the same error with a
    // sink as without. Take is called on the thread that called the read.
    virtual bool Take(const Document& doc, const Entity& e) = 0;
};

// How ReadDxfFile reads a large file for a sink: on a thread of its own
// (the file's lines and pairs on a third), which hands model space's
// entities to the calling thread in batches of batchEntities, at most
// queuedBatches of them waiting, while the sink takes them there. The sink sees what it would see were the file read on
// its thread: the entities in file order, doc as the reader had it when each was finished, the same refusal and the
// same errors. A file smaller than minFileBytes, or one read without a sink, is read on the calling thread.
struct ReadAhead {
    uint64_t minFileBytes = uint64_t(4) << 20;
    size_t batchEntities = 4096;
    size_t queuedBatches = 4;
};

// Reads a whole DXF file image, which must end with its EOF group. On
// failure error holds a message for the user and doc is left empty; what a
// sink took before the failure is the sink's to drop.
bool ReadDxf(const char* data, size_t size, Document& doc, std::string& error, EntitySink* sink = nullptr);

// Reads the DXF in a file (at most kMaxFileBytes) a piece at a time.
bool ReadDxfFile(const std::string& path, Document& doc, std::string& error, EntitySink* sink = nullptr);
bool ReadDxfFile(const std::string& path, Document& doc, std::string& error, EntitySink* sink, const ReadAhead& ahead);

}  // namespace dxf
