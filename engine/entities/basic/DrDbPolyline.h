// DrDbPolyline: the chain-of-vertices entity (type 102). Its DrVertex list
// is drawn by the fit kind: straight segments and bulge arcs, B-splines,
// Bezier groups, a fit spline, rounded or chamfered corners, or a
// linear-quadratic curve; segments may carry widths, or the whole polyline
// one constant width.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/CWvList.h"
#include "base/CWvObject.h"
#include "database/entity/DrDbEntity.h"

class DrDbPolyline;
struct DrUndoVertex;

// Class tag of polyline and multiline vertices.
constexpr uint16_t kVertexTag = 13852;

// One vertex; its header's id field holds the owning entity.
class DrVertex : public CWvObject {
public:
    DrVertex() : CWvObject(0, 0, kVertexTag) {}
    DrVertex(const DrDbEntity* owner, const CGePoint& p, double arcValue, double startWidth, double endWidth);
    DrVertex(const DrVertex& other);
    DrVertex& operator=(const DrVertex&) = delete;

    DrVertex* Next() const { return static_cast<DrVertex*>(m_next); }
    DrVertex* Prev() const { return static_cast<DrVertex*>(m_prev); }
    const DrDbEntity* GetOwner() const { return reinterpret_cast<const DrDbEntity*>(uintptr_t(m_id)); }
    CGePoint GetPoint() const { return {x, y}; }
    // What the undo records keep of the vertex beside its position.
    DrUndoVertex GetUndoData() const;
    static bool IsVertex(const CWvObject* o) { return o && o->m_tag == kVertexTag; }
    // The owning polyline, or null.
    const DrDbPolyline* GetPolyline() const;
    // Index in the owning polyline, -1 when it has none.
    int32_t GetIndex() const;
    // The end of this vertex's segment: the next vertex, or the first one
    // for the last vertex of a closed polyline; null without a segment.
    DrVertex* GetSegmentEnd() const;

    // The vertex handle properties (10001-10025) as values; false for other
    // ids. SetProp reports nothing and sets no flag.
    bool GetProp(int id, DrPropValue& value) const;
    bool SetProp(int id, const DrPropValue& value);

    // The segment's arc (0 when straight or without a segment).
    double GetSegArcRadius() const;
    double GetSegArcLength() const;
    double GetSegArcAngle() const;
    double GetSegArcHeight() const;
    // New bulges from an included angle, a height, an arc length or a
    // radius; the last two answer false and keep the bulge when no arc fits.
    bool SetSegArcAngle(double angle);
    bool SetSegArcHeight(double height);
    bool SetSegArcLength(double length);
    bool SetSegArcRadius(double radius);

    double arc = 0.0;  // bulge, corner radius, free mark or weight by fit kind
    uint8_t flags = 0; // bit 0: vertex mark of old files
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    double startWidth = 0.0;
    double endWidth = 0.0;
};

enum DrPlineFitKind : int32_t {
    kPlineFitBulge = 0,
    kPlineFitQuad = 5,
    kPlineFitCubic = 6,
    kPlineFitBezier = 7,
    kPlineFitSpline = 99,
    kPlineFitRound = 101,
    kPlineFitLinQuad = 102,
};

// Polyline flag bits.
enum : uint32_t {
    kPlineClosed = 0x1,
    kPlineConstWidth = 0x4,
    kPlineCommonRadius = 0x8,
    kPlineChamfer = 0x10,
    kPlineStartVector = 0x20,
    kPlineEndVector = 0x40,
    kPlineArcValues = 0x80,
    kPlineVertexFlags = 0x100,
    kPlineWidths = 0x400,
};

// Vertex property ids.
enum : int {
    kPropVertexX = 10001,
    kPropVertexY = 10002,
    kPropVertexZ = 10003,
    kPropVertexBulge = 10021,
};

class DrDbPolyline : public DrDbBoundedEntity {
public:
    // A closed fit spline repeats its first vertex within this in x and y.
    static constexpr double kCloseTolerance = 1e-4;
    // Stored kind-0 and kind-101 arc values below this read as 0.
    static constexpr double kArcReadTolerance = 1e-4;
    // Bulges of this size or less draw straight.
    static constexpr double kStraightBulge = 0.001;
    static constexpr int32_t kVersionNoVertexFlags = 146;
    // Before 41 the record held three unused doubles; before 62 a closed
    // spline was stored with the entity's closed flag only.
    static constexpr int32_t kVersionNoSpareDoubles = 41;
    static constexpr int32_t kVersionSplineClosedFlag = 62;

    DrDbPolyline(DrDbBlock* block, uint64_t id);
    ~DrDbPolyline() override;
    static DrDbEntity* Create(DrDbBlock* block);
    static void Register();
    static bool IsFitKind(int32_t kind);

    // ---- Vertex list ----
    DrVertex* GetFirstVertex() const { return static_cast<DrVertex*>(m_vertices.GetHead()); }
    DrVertex* GetLastVertex() const { return static_cast<DrVertex*>(m_vertices.GetTail()); }
    uint32_t GetVertexCount() const { return m_count; }
    DrVertex* GetVertex(int32_t index) const;
    int32_t IndexOf(const DrVertex* v) const;
    DrVertex* GetCurrentVertex() const { return m_current; }
    void SetCurrentVertex(DrVertex* v) { if (IndexOf(v) >= 0) m_current = v; }

    DrVertex* AddVertex(const CGePoint& p, double arcValue, double startWidth, double endWidth);
    DrVertex* InsertVertex(DrVertex* before, const CGePoint& p, double arcValue, double startWidth, double endWidth);
    DrVertex* AppendVertexCopy(const DrVertex& v);
    bool DeleteVertex(DrVertex* v);
    void ClearVertices();
    bool CopyVerticesFrom(const DrDbPolyline& other);

    // ---- Fields and setters ----
    uint32_t GetPlineFlags() const { return m_plineFlags; }
    bool IsClosed() const { return (m_plineFlags & kPlineClosed) != 0; }
    int32_t GetFitKind() const { return m_fitKind; }
    double GetConstantWidth() const { return m_constWidth; }
    double GetStartVectorAngle() const { return m_startVector; }
    double GetEndVectorAngle() const { return m_endVector; }
    double GetCommonRadius() const { return m_commonRadius; }
    double GetLength() const { return m_length; }
    double GetArea() const { return m_area; }
    bool GetClockwiseByte() const { return m_clockwise != 0; }
    bool IsBuilding() const { return m_building != 0; }
    void SetBuilding(bool on) { m_building = on ? 1 : 0; }

    void SetClosed(bool closed);
    void SetFitType(int32_t kind);
    void SetStartVectorAngle(double angle);
    void SetEndVectorAngle(double angle);
    void SetHasStartVector(bool on) { SetPlineFlag(kPlineStartVector, on); }
    void SetHasEndVector(bool on) { SetPlineFlag(kPlineEndVector, on); }
    void SetChamfer(bool on) { SetPlineFlag(kPlineChamfer, on); }
    void SetHasCommonRadius(bool on) { SetPlineFlag(kPlineCommonRadius, on); }
    void SetConstantWidth(double width);
    void SetCommonRadius(double radius);
    // False when unchanged, and while nothing is recorded (then stored).
    bool SetVertexPoint(DrVertex* v, const CGePoint& p, int32_t index);
    bool SetVertexX(DrVertex* v, double x, int32_t index);
    bool SetVertexY(DrVertex* v, double y, int32_t index);
    bool SetVertexZ(DrVertex* v, double z, int32_t index);
    void SetMask(bool on);
    bool IsMask() const;
    bool IsClockwise() const;
    bool IsWideStraight() const;
    bool HasArcValues() const;

    // ---- Vertex editing ----
    // Reverses the vertex order; bulges and widths follow their segments.
    void Reverse();
    // Closed polylines: the vertex becomes the first; bulges stay with
    // their segments.
    bool SetStartVertex(DrVertex* v);
    bool MakeRegularPolygon(const CGePoint& centre, int sides, double radius, double startAngle, bool onCorners);
    // Removes vertices that repeat their predecessor within tolerance;
    // returns the marks made.
    int DeleteDuplicateVertices(double tolerance);
    // Keeps the vertices needed to stay within tolerance of the old chain;
    // returns the vertices now held.
    int ReduceVertices(double tolerance);
    // A vertex 50 units (times unit) beside v, before or after it.
    DrVertex* InsertVertexNear(DrVertex* v, double unit, bool after);
    bool SetFromPointArray(const CGePoint* points, int n, bool closed);
    // ClearVertices, one plain vertex per point of the list, then its closed
    // state; false, nothing changed, for an empty list.
    bool SetFromPointList(const CGePolyline& list);
    // One plain vertex per point appended; the number of points.
    int AppendPoints(const CGePolyline& list);
    // ClearVertices and AppendPoints, the closed state kept; inside an open
    // undo group the removals and additions are recorded, so one undo
    // brings the old vertex positions back. The number of points.
    int ReplaceVertices(const CGePolyline& list);
    // Unlinks the last vertex when there are at least 2 (one vertex left
    // opens the polyline); nothing recorded.
    bool DeleteLastVertex();
    // The first (last false) or last vertex moved to the point, or to the one
    // of two points nearer to the line of the end segment; then regenerated.
    void SetEndVertexPoint(bool last, const CGePoint& p);
    void MoveEndToNearer(bool last, const CGePoint& p1, const CGePoint& p2);
    // Kind 7: the handle line of a control point (from the anchor before a
    // first control point, to the anchor after a second one).
    bool GetBezierHandle(int32_t index, CGeLine& segment) const;
    // The largest radius the corner at v takes; false without two different
    // neighbours or when no arc fits.
    bool GetMaxFilletRadius(DrVertex* v, double& radius) const;
    // The point across the outline from the point at a distance along it,
    // probing inwards up to reach (0 or less: twice the diagonal); start is
    // the point on the outline. With hits, every crossing of the probe with
    // the outline, in outline order (a repeat within 1e-7 once, at most 1000).
    bool GetOppositePoint(double distance, double reach, CGePoint& point, CGePoint& start,
                          std::vector<CGePoint>* hits = nullptr) const;
    // Shortest distance to the finely tessellated outline, its nearest point
    // and the length along the outline up to it; -1 without an outline.
    double GetDistanceTo(const CGePoint& p, CGePoint* nearest, double* along) const;
    // The vertex beginning the segment that passes through the square of
    // half size around the point.
    bool FindSegment(const CGePoint& p, double halfSize, DrVertex*& vertex) const;
    // A 3-vertex straight polyline p, q, r becomes the closed outline of an
    // arrow with its tip at p.
    bool MakeArrow(double shaftWidth, double headWidth);
    // Whether the polyline is a closed rectangle, with its parameters.
    bool GetRectangle(CGePoint& centre, double& width, double& height, double& angle) const;
    // Rounds the straight corner at v with an arc of the radius.
    bool FilletVertex(DrVertex* v, double radius);
    // Point and direction at a distance along the finely tessellated
    // outline; false (first or last point) outside it.
    bool GetPointAtDistance(double distance, CGePoint& point, double& angle) const;
    // n (2 to 1000) open polylines of equal length along the outline, each
    // added to the block with the common properties and reported.
    bool Split(int n, int& count, DrDbEntity*& first) override;
    void SetZ(double z);
    bool HasUniformZ() const;
    bool IsStraight() const;

    // ---- Geometry ----
    // Outline of the fit kind into buffer with the given arc resolution.
    // True when the polyline went in pieces (TessellatePieces), whose
    // extents then go to pieceExtents.
    bool TessellateWith(CDispBuffer& buffer, int32_t resolution, CGeRect* pieceExtents = nullptr);
    // A bulge polyline whose points pass the tessellation buffer, tessellated
    // a run of vertices at a time into one part of the display buffer (grown
    // for it); the extents of all its points go to extents. False when the
    // polyline is not of that kind.
    bool TessellatePieces(CDispBuffer& buffer, int32_t resolution, CGeRect& extents);
    // 0 outside, 1 inside, 2 on the outline.
    int ContainsPoint(const CGePoint& p);
    // The drawn shape as a vertex list (cleared first), tessellated at the
    // drawing's resolutions; with repeatFirst a closed polyline's list ends
    // with its first point again and is left open.
    void GetVertexList(CGePolyline& list, bool repeatFirst) const;

    // ---- Entity operations ----
    const char16_t* GetTypeName() const override;
    bool WriteToStream(CWvStream& stream) override;
    bool ReadFromStream(CWvStream& stream) override;
    DrDbEntity* CloneInto(const DrCreateContext& at) override;
    void ResolveRefs(const DrDbEntity*, DrDrawing*) override {}
    void Tessellate(CDispBuffer& buffer) override;
    double Regen() override;
    double GetCurveLength() const override { return m_length; }
    double MeasureDistance(const CGePoint& p, CGePoint& nearest, double& along) const override {
        return GetDistanceTo(p, &nearest, &along);
    }
    bool PointAtLength(double s, CGePoint& point, double& angle) const override {
        return GetPointAtDistance(s, point, angle);
    }
    bool ReverseDirection() override {
        Reverse();
        return true;
    }
    bool HitRect(const CGeRect& rect, bool crossing, bool insideFill) override;
    bool GetSnap(DrSnapRequest& request) override;
    int GetGeometrySize() const override;
    void GetGeometry(uint8_t* buffer) const override;
    void SetGeometry(const uint8_t* buffer) override;
    bool GetGripPoint(int index, DrGrip& grip) override;
    bool MoveGrip(int index, const CGePoint& point, uint32_t keys) override;
    void Move(double dx, double dy) override;
    void Scale(const CGePoint* base, double sx, double sy) override;
    double Rotate(const CGePoint* base, double angle) override;
    void Mirror(const CGeLine& axis) override;
    bool Explode() override;
    bool Offset(double distance, int& count, DrDbEntity*& made) override;
    void MoveUnused(double, double) override {}
    int GetPropCount() override;
    bool GetPropRow(int row, DrPropRowDef& def) override;
    bool GetPropText(int id, char16_t* out, size_t capacity) override;
    bool SetPropText(int id, const char16_t* text) override;
    bool GetPropValue(int id, DrPropValue& value) override;
    int SetPropValue(int id, const DrPropValue& value) override;
    bool GetStraightVertices(std::vector<CGePoint>& points) const override;
    bool RestoreUndoProp(int32_t propId, const DrUndoValue& value, int32_t index) override;
    bool InsertVertexBefore(int32_t index, const CGePoint& position) override;
    bool DeleteVertexAt(int32_t index) override;
    bool ReverseVertices() override;

private:
    void SetPlineFlag(uint32_t bit, bool on);
    // Rebuilds the list in reverse order without recording.
    void ReverseList();
    // Records the removal of every vertex (last first), so that undo puts
    // them back after the additions of a rebuild are undone.
    void RecordRemovalOfAll();
    void RecordAdditionOfAll();
    DrVertex* Link(DrVertex* v, DrVertex* before);
    void RecordAdded(DrVertex* v);
    // A vertex width above 0 sets the widths flag; one that is not the
    // constant width clears the constant-width flag.
    void NoteVertexWidths(double startWidth, double endWidth);
    // Per-vertex snapshot of the transforms: positions and bulges.
    struct Snapshot;
    void ReportTransform(const Snapshot& before);
    // A derived piece takes the common properties, is regenerated and
    // reported; returns it.
    DrDbEntity* FinishPiece(DrDbEntity* piece) const;
    // Kind 101: lines between the corners, arcs (or chamfer lines) at them.
    int ExplodeRounded(DrDbBlock* block);
    // Lines and arcs for the kind-0 segments into block; returns how many.
    int ExplodeRange(DrDbBlock* block);
    // The outline at full precision, a closed one repeating its first point.
    std::vector<CGePoint> FineOutline() const;
    double ComputeLength() const;
    double ComputeArea();
    // Grows box by the extremes of the bulge arcs, which their points (a
    // chord run) fall short of.
    void IncludeArcBoxes(CGeRect& box) const;
    int BulgeGripVertex(int index) const;

    uint32_t m_plineFlags = 0;
    CWvList m_vertices;
    uint32_t m_count = 0;
    DrVertex* m_current = nullptr;
    double m_constWidth = 0.0;
    int32_t m_fitKind = kPlineFitBulge;
    double m_startVector = 0.0;
    double m_endVector = 0.0;
    double m_commonRadius = 0.0;
    double m_length = 0.0;
    double m_area = 0.0;
    uint8_t m_clockwise = 0;
    uint8_t m_building = 0;
};

// The foot of p on the line through a and b (on the segment when clamped).
CGePoint SegmentFoot(const CGePoint& p, const CGePoint& a, const CGePoint& b, bool clamp);
