// DrDbBezier: a piecewise Bezier curve through a list of vertices, each with
// an incoming and an outgoing handle (length and direction). A span is
// straight, quadratic or cubic by how many of its two handles are present.
#pragma once

#include <cstdint>

#include "base/CWvList.h"
#include "database/entity/DrDbEntity.h"
#include "entities/basic/DrTableEntity.h"

struct CGeInsXform;
template <class E>
struct DrPropEntry;

class DrBezVertex : public CWvObject {
public:
    static constexpr uint16_t kTag = 15087;
    DrBezVertex() : CWvObject(0, 0, kTag) {}
    DrBezVertex* Next() const { return static_cast<DrBezVertex*>(m_next); }
    DrBezVertex* Prev() const { return static_cast<DrBezVertex*>(m_prev); }

    // which 0: incoming handle, 1: outgoing; other values do nothing.
    void SetHandle(int which, double length, double angle);
    // The control point of a handle: point + length * (cos, sin).
    CGePoint InControl() const;
    CGePoint OutControl() const;

    CGePoint point;
    double inLength = 0.0;
    double inAngle = 0.0;
    double outLength = 0.0;
    double outAngle = 0.0;
};

class DrDbBezier : public DrTableEntity<DrDbBezier> {
public:
    // Snapshot bytes per vertex: x, y, inLength, inAngle, outLength, outAngle.
    static constexpr int kVertexSnapshotSize = 48;

    DrDbBezier(DrDbBlock* block, uint64_t id);
    ~DrDbBezier() override;
    static DrDbBezier* Create(DrDbBlock* block) { return new DrDbBezier(block, 0); }

    // ---- Vertices (no reports; regen mark, cached values cleared) ----
    DrBezVertex* AddVertex(const CGePoint& p, double inLength, double inAngle, double outLength, double outAngle);
    DrBezVertex* InsertVertex(DrBezVertex* before, const CGePoint& p, double inLength, double inAngle,
                              double outLength, double outAngle);
    // Refused for the only vertex and for a vertex of another curve.
    bool DeleteVertex(DrBezVertex* v);
    void SetClosed(bool on);
    bool IsClosed() const { return (m_curveFlags & 1) != 0; }
    DrBezVertex* GetFirstVertex() const { return static_cast<DrBezVertex*>(m_vertices.GetHead()); }
    DrBezVertex* GetLastVertex() const { return static_cast<DrBezVertex*>(m_vertices.GetTail()); }
    DrBezVertex* GetVertex(int32_t index) const;
    DrBezVertex* GetCurrent() const { return m_current; }
    uint32_t GetVertexCount() const { return m_count; }
    int32_t GetCurveFlags() const { return m_curveFlags; }
    double GetLength() const { return m_length; }
    double GetCurveArea() const { return m_area; }
    bool IsClockwise() const { return m_clockwise != 0; }

    // Evaluates the curve into the tessellation buffer (TessBuffer) and
    // answers the point count. countRequest > 0 fixes the segments per
    // curved span.
    uint64_t GetPoints(const CGeInsXform* chain, int32_t countRequest, double step) const;

    // ---- Entity operations ----
    const char16_t* GetTypeName() const override { return u"Bezier"; }
    bool WriteToStream(CWvStream& stream) override;
    bool ReadFromStream(CWvStream& stream) override;
    DrDbEntity* CloneInto(const DrCreateContext& at) override;
    void ResolveRefs(const DrDbEntity*, DrDrawing*) override {}
    void Tessellate(CDispBuffer& buffer) override;
    double Regen() override;
    bool HitRect(const CGeRect& rect, bool crossing, bool insideFill) override;
    bool GetSnap(DrSnapRequest&) override { return false; }
    int GetGeometrySize() const override { return int(kVertexSnapshotSize * m_count); }
    void GetGeometry(uint8_t* buffer) const override;
    void SetGeometry(const uint8_t* buffer) override;
    bool GetGripPoint(int index, DrGrip& grip) override;
    bool MoveGrip(int index, const CGePoint& point, uint32_t keys) override;
    void Move(double dx, double dy) override;
    void Scale(const CGePoint* base, double sx, double sy) override;
    double Rotate(const CGePoint* base, double angle) override;
    void Mirror(const CGeLine& line) override;
    bool Explode() override { return false; }
    bool Offset(double, int& count, DrDbEntity*& made) override {
        count = 0;
        made = nullptr;
        return false;
    }
    void MoveUnused(double, double) override {}
    int GetPropCount() override { return 0; }
    bool GetPropRow(int row, DrPropRowDef& def) override;
    bool RestoreUndoProp(int32_t propId, const DrUndoValue& value, int32_t index) override;
    // Vertex undo: a plain vertex (no handles) back at the index, or the one
    // at the index taken off.
    bool InsertVertexBefore(int32_t index, const CGePoint& position) override;
    bool DeleteVertexAt(int32_t index) override;

private:
    friend class DrTableEntity<DrDbBezier>;
    // The curve's one class property: whether it is closed (a value, no text).
    static const DrPropEntry<DrDbBezier> kProps[];

    void VerticesChanged(DrBezVertex* v);
    void TessellateWith(CDispBuffer& buffer, int32_t countRequest, double step, const CGeInsXform* chain);

    int32_t m_curveFlags = 0;
    CWvList m_vertices;
    uint32_t m_count = 0;
    DrBezVertex* m_current = nullptr;
    double m_length = 0.0;
    double m_area = 0.0;
    uint8_t m_clockwise = 0;
};

extern template class DrTableEntity<DrDbBezier>;

void RegisterBezierClass();
