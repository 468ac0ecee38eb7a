// DrDbRPlan: the road-plan entity (type 141), the horizontal alignment of a
// road as a chain of vertices (points of intersection of straight tangents).
// Every interior vertex may carry a transition curve (entry clothoid, arc,
// exit clothoid). Regeneration fits the curves, checks that no two curves
// overlap on a tangent and computes the stationing; the plan draws its centre
// line with optional curve markers and answers points at stations.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/CWvList.h"
#include "base/CWvObject.h"
#include "database/entity/DrDbEntity.h"
#include "entities/civil/DrTransitionCurve.h"

class CGePolyline;
class DrDbRPlan;

// Class tag of road-plan vertex records.
constexpr uint16_t kRPlanRecTag = 1411;

// One vertex of a road plan.
class DrRPlanRec : public CWvObject {
public:
    DrRPlanRec(DrDbRPlan* plan, const CGePoint& point, double radius, double entryLength, double exitLength);
    // Copies point, radius, lengths, curve and stations of source (not bad).
    DrRPlanRec(DrDbRPlan* plan, const DrRPlanRec& source);

    DrRPlanRec* Next() const { return static_cast<DrRPlanRec*>(m_next); }
    DrRPlanRec* Prev() const { return static_cast<DrRPlanRec*>(m_prev); }

    // Gives the vertex a curve (radius 0 removes it). False, and nothing
    // changes, without a predecessor and a successor, when the clothoids do
    // not fit the deflection, or when the curve's tangents would reach the
    // neighbours' curves. Otherwise the values are stored and the plan is
    // regenerated.
    bool SetCurve(double radius, double entryLength, double exitLength);

    DrDbRPlan* plan = nullptr;
    CGePoint point;
    double radius = 0.0;
    double entryLength = 0.0;
    double exitLength = 0.0;
    double startStation = 0.0;  // TS, or the vertex itself without a curve
    double endStation = 0.0;    // ST
    DrTransitionCurve curve;
    uint8_t bad = 0;            // the curve does not fit or overlaps a neighbour's
};

class DrDbRPlan : public DrDbBoundedEntity {
public:
    // Bytes of one vertex in a geometry snapshot: point, radius, lengths,
    // stations (7 doubles) and the curve record (a byte and 27 doubles).
    static constexpr int kSnapshotRecordSize = 7 * 8 + 1 + 27 * 8;
    // The snapshot starts with its vertex count (int64).
    static constexpr int kSnapshotHeaderSize = 8;
    static constexpr double kDefaultMarkerSize = 15.0;

    DrDbRPlan(DrDbBlock* block, uint64_t id);
    ~DrDbRPlan() override;
    // A new empty plan for block; the caller adds it to the block.
    static DrDbRPlan* Create(DrDbBlock* block) { return new DrDbRPlan(block, 0); }
    static void Register();

    // ---- The chain ----
    int64_t GetVertexCount() const { return m_count; }
    DrRPlanRec* GetFirstVertex() const { return static_cast<DrRPlanRec*>(m_vertices.GetHead()); }
    DrRPlanRec* GetLastVertex() const { return static_cast<DrRPlanRec*>(m_vertices.GetTail()); }
    DrRPlanRec* GetVertex(int64_t index) const;
    // 0-based index, -1 for null or a vertex of another plan.
    int64_t IndexOf(const DrRPlanRec* vertex) const;
    DrRPlanRec* GetCurrentVertex() const { return m_current; }
    // False when there is no vertex of that index.
    bool SetCurrentVertex(int64_t index);

    // Appends a vertex, which becomes current; the plan needs regeneration.
    DrRPlanRec* AddVertex(const CGePoint& point, double radius = 0.0, double entryLength = 0.0,
                          double exitLength = 0.0);
    // A new vertex without curve before the given one (appended for null).
    DrRPlanRec* InsertVertex(DrRPlanRec* before, const CGePoint& point);
    // Inserts a vertex at the foot of the tangent found by FindTangentAt,
    // before that tangent's end vertex; null when no tangent is near.
    DrRPlanRec* InsertVertexAt(const CGePoint& pick, double tolerance);
    // False when the vertex is current and has no neighbour. Curves that no
    // longer fit afterwards are removed.
    bool DeleteVertex(DrRPlanRec* vertex);
    void DeleteAllVertices();
    // Moves the vertex; when the plan is then not valid the move is undone
    // and the answer is false.
    bool MoveVertex(DrRPlanRec* vertex, const CGePoint& point);

    // ---- Plan values ----
    bool IsValid() const { return m_valid != 0; }
    double GetTotalLength() const { return m_totalLength; }
    int32_t GetSpareValue() const { return m_spare; }
    void SetSpareValue(int32_t v) { m_spare = v; }
    bool GetShowMarkers() const { return m_showMarkers != 0; }
    void SetShowMarkers(bool on) { m_showMarkers = on ? 1 : 0; }
    double GetMarkerSize() const { return m_markerSize; }
    void SetMarkerSize(double size) { m_markerSize = size; }

    // Signed deflection at an interior vertex (positive turns left); 0 for
    // the ends.
    double GetDeflection(const DrRPlanRec* vertex) const;
    // True for an interior vertex whose curve has a radius.
    bool HasCurve(const DrRPlanRec* vertex) const;

    // ---- Queries ----
    // The point, forward direction and side (0 tangent, 1 left curve, -1
    // right curve) at a station; false without vertices or outside the
    // alignment.
    bool GetPointAtStation(double station, CGePoint& point, double& direction, int& side) const;
    // The first straight piece (between the curves) that passes within
    // tolerance of the point, with the point's projection more than 0.01
    // inside it: its start vertex and the foot point; null and foot (0, 0)
    // when there is none.
    DrRPlanRec* FindTangentAt(const CGePoint& point, double tolerance, CGePoint& foot) const;
    // The station of the centre-line point nearest to the point; false
    // while the centre line has fewer than two points.
    bool GetStationOfPoint(const CGePoint& point, double& station) const;
    // The centre line as drawn (curves as points), without markers.
    void GetCentreLine(CGePolyline& list) const;
    // One line per vertex "x, y, R, L1, L2" with three decimals; false when
    // the file cannot be written whole (an old file then stays as it was).
    bool WriteCSV(const char16_t* path) const;

    // ---- Entity operations ----
    const char16_t* GetTypeName() const override { return u"Road Plan"; }
    bool WriteToStream(CWvStream& stream) override;
    bool ReadFromStream(CWvStream& stream) override;
    DrDbEntity* CloneInto(const DrCreateContext& at) override;
    void ResolveRefs(const DrDbEntity*, DrDrawing*) override {}
    void Tessellate(CDispBuffer& buffer) override;
    double Regen() override;
    bool HitRect(const CGeRect& rect, bool crossing, bool insideFill) override;
    bool GetSnap(DrSnapRequest&) override { return false; }
    int GetGeometrySize() const override;
    void GetGeometry(uint8_t* buffer) const override;
    void SetGeometry(const uint8_t* buffer) override;
    bool GetGripPoint(int index, DrGrip& grip) override;
    bool MoveGrip(int index, const CGePoint& point, uint32_t keys) override;
    // The plan does not follow selection transforms.
    void Move(double, double) override {}
    void Scale(const CGePoint*, double, double) override {}
    double Rotate(const CGePoint*, double) override { return 0.0; }
    void Mirror(const CGeLine&) override {}
    bool Explode() override { return false; }
    bool Offset(double, int& count, DrDbEntity*& made) override {
        count = 0;
        made = nullptr;
        return false;
    }
    void MoveUnused(double, double) override {}
    int GetPropCount() override { return 26; }
    bool GetPropRow(int row, DrPropRowDef& def) override;
    bool GetPropText(int id, char16_t* out, size_t capacity) override;
    bool SetPropText(int id, const char16_t* text) override;
    bool GetPropValue(int id, DrPropValue& value) override;
    int SetPropValue(int id, const DrPropValue& value) override;
    // Undo and redo: a vertex without curve before the one at index
    // (appended without one), the vertex at index deleted.
    bool InsertVertexBefore(int32_t index, const CGePoint& position) override {
        return InsertVertex(GetVertex(index), position) != nullptr;
    }
    bool DeleteVertexAt(int32_t index) override { return DeleteVertex(GetVertex(index)); }

private:
    void ChainChanged();
    void AddMarkers(CDispBuffer& buffer, const DrRPlanRec* v) const;

    int32_t m_spare = 0;
    CWvList m_vertices;
    int64_t m_count = 0;
    DrRPlanRec* m_current = nullptr;
    uint8_t m_valid = 0;
    double m_totalLength = 0.0;
    uint8_t m_showMarkers = 1;
    double m_markerSize = kDefaultMarkerSize;
};

// The block's road-plan adder: a new empty plan added to block and reported
// as added; null without a block.
DrDbRPlan* AddRPlan(DrDbBlock* block);

// The values of a vertex as properties 10041-10060 (position, curve and
// stations); false for another id.
bool RPlanVertexValue(const DrDbRPlan& plan, const DrRPlanRec& vertex, int id, double& out);
