// DrDbMline: the multiline, an open or closed chain of vertices drawn as the
// parallel element lines of its multiline style, with the multiline's own
// justification and offset scale, joint lines at the vertices and line or
// half-circle caps at the ends of an open chain.
#pragma once

#include <cstdint>
#include <vector>

#include "base/CWvList.h"
#include "database/entity/DrDbEntity.h"
#include "entities/basic/DrDbPolyline.h"

struct CGeArc;
class DrDbMlineStyle;
template <class E>
struct DrPropEntry;

class DrDbMline : public DrDbBoundedEntity {
public:
    static constexpr uint32_t kFlagClosed = 0x1;
    // Centreline points of fit kind 0 stop here.
    static constexpr uint64_t kMaxCentrePoints = 64000;
    // File versions: 64-bit style ids from 49, the reserved value and the
    // vertices' arcs from 58.
    static constexpr int32_t kVersionWideStyleId = 49;
    static constexpr int32_t kVersionArcs = 58;

    DrDbMline(DrDbBlock* block, uint64_t id);
    ~DrDbMline() override;
    static DrDbMline* Create(DrDbBlock* block) { return new DrDbMline(block, 0); }

    // ---- Fields ----
    DrDbMlineStyle* GetStyle() const { return m_style; }
    void SetStyle(DrDbMlineStyle* style) { m_style = style; MarkRegen(); }
    int32_t GetJustification() const { return m_just; }
    double GetScale() const { return m_scale; }
    // Stored as given (new multilines take the drawing's settings).
    void SetJustificationRaw(int32_t j) { m_just = j; MarkRegen(); }
    void SetScaleRaw(double scale) { m_scale = scale; MarkRegen(); }
    int32_t GetFitType() const { return m_fit; }
    bool IsClosed() const { return (m_flags & kFlagClosed) != 0; }
    uint32_t GetMlineFlags() const { return m_flags; }
    uint32_t GetVertexCount() const { return m_count; }
    DrVertex* GetFirstVertex() const { return static_cast<DrVertex*>(m_vertices.GetHead()); }
    DrVertex* GetLastVertex() const { return static_cast<DrVertex*>(m_vertices.GetTail()); }
    DrVertex* GetCurrent() const { return m_current; }
    DrVertex* GetVertex(int32_t index) const;

    // ---- Vertices (regen mark, no reports) ----
    DrVertex* AddVertex(const CGePoint& p, double arc);
    DrVertex* InsertVertexBefore(DrVertex* before, const CGePoint& p, double arc);
    bool DeleteVertex(DrVertex* v);
    // 0, 5, 6 or 101, and only a different one; 0 and 101 zero the arc values.
    bool SetFitType(int32_t kind);
    void SetClosed(bool on);
    // The grip menu's insert: a vertex 50 pixels from v towards its next
    // (after) or previous neighbour, at most half way; the new vertex.
    DrVertex* InsertVertexNear(DrVertex* v, double pixelSize, bool after);
    // The chain in reverse order with its bulges carried to the segments
    // that now leave each vertex.
    void Reverse();

    // The centreline of fit kind 0 into the tessellation buffer; its count.
    uint64_t GetCentreline(const CDispBuffer& buffer) const;

    // ---- Entity operations ----
    const char16_t* GetTypeName() const override { return u"MLine"; }
    bool WriteToStream(CWvStream& stream) override;
    bool ReadFromStream(CWvStream& stream) override;
    DrDbEntity* CloneInto(const DrCreateContext& at) override;
    void ResolveRefs(const DrDbEntity* source, DrDrawing* target) override;
    void Tessellate(CDispBuffer& buffer) override;
    double Regen() override;
    bool HitRect(const CGeRect& rect, bool crossing, bool insideFill) override;
    bool GetSnap(DrSnapRequest&) override { return false; }
    int GetGeometrySize() const override { return int(24 * m_count); }
    void GetGeometry(uint8_t* buffer) const override;
    void SetGeometry(const uint8_t* buffer) override;
    bool GetGripPoint(int index, DrGrip& grip) override;
    bool MoveGrip(int index, const CGePoint& point, uint32_t keys) override;
    void Move(double dx, double dy) override;
    void Scale(const CGePoint* base, double sx, double sy) override;
    double Rotate(const CGePoint* base, double angle) override;
    void Mirror(const CGeLine& line) override;
    bool Explode() override { return false; }
    // A multiline has no offset copy: false, nothing made.
    bool Offset(double, int& count, DrDbEntity*& made) override {
        count = 0;
        made = nullptr;
        return false;
    }
    void MoveUnused(double, double) override {}
    int GetPropCount() override;
    bool GetPropRow(int row, DrPropRowDef& def) override;
    bool GetPropText(int id, char16_t* out, size_t capacity) override;
    bool SetPropText(int id, const char16_t* text) override;
    bool GetPropValue(int id, DrPropValue& value) override;
    int SetPropValue(int id, const DrPropValue& value) override;
    // Vertex undo: a plain vertex back at the index, or the one at the index
    // taken off.
    bool InsertVertexBefore(int32_t index, const CGePoint& position) override;
    bool DeleteVertexAt(int32_t index) override;

    double GetCachedLength() const { return m_length; }
    double GetCachedArea() const { return m_area; }

private:
    static const DrPropEntry<DrDbMline> kProps[];

    void ChainChanged();
    bool ArcOfSegment(const DrVertex* v, CGeArc& arc) const;
    // The rows of the current vertex and of the segment that leaves it.
    bool GetVertexPropText(int id, char16_t* out, size_t capacity);
    bool SetVertexPropText(int id, const char16_t* text);

    uint32_t m_flags = 0;
    DrDbMlineStyle* m_style = nullptr;
    int32_t m_just = 1;
    double m_scale = 1.0;
    CWvList m_vertices;
    uint32_t m_count = 0;
    DrVertex* m_current = nullptr;
    int32_t m_fit = 0;
    double m_reserved = 0.0;
    double m_length = 0.0;
    double m_area = 0.0;
};

void RegisterMlineClass();
