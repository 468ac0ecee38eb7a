// DrDbFace: the 3D face entity (type 126), a face of three or four corners
// with x, y and z, each of whose edges can be hidden. It is drawn in plan (z
// is kept, stored and shown, not drawn) and can be filled. A triangle keeps
// its third corner twice: corner 3 equals corner 2.
#pragma once

#include <cstddef>
#include <cstdint>

#include "database/entity/DrDbEntity.h"

template <class E>
struct DrRecordedFields;

struct DrFaceCorner {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

class DrDbFace : public DrDbBoundedEntity {
public:
    // Geometry snapshot: the twelve corner coordinates.
    static constexpr int kGeometrySize = 96;
    // Property ids: x, y, z of corner i are 6281 + 3i, 6282 + 3i, 6283 + 3i;
    // the visibility of edge i is 6293 + i; 6297 is the edge flag word.
    static constexpr int kIdFirstCoord = 6281;
    static constexpr int kIdFirstEdge = 6293;
    static constexpr int kIdEdgeFlags = 6297;
    // The x and y of the corners an operation records (DrRecordedChange);
    // then the face is marked for regeneration.
    static const DrRecordedFields<DrDbFace> kRecorded;

    DrDbFace(DrDbBlock* block, uint64_t id);
    // A face with all corners at the origin, all edges visible and no
    // corners counted yet; the caller adds it to the block.
    static DrDbFace* Create(DrDbBlock* block) { return new DrDbFace(block, 0); }
    static void Register();

    // ---- Fields ----
    int GetCornerCount() const { return int(m_count); }
    const DrFaceCorner& GetCorner(int i) const { return m_corners[i & 3]; }
    uint8_t GetEdgeFlags() const { return m_edges; }
    // The low four bits: bit i hides edge i.
    void SetEdgeFlags(int flags) { m_edges = uint8_t(flags & 0xF); }
    bool IsEdgeVisible(int i) const { return (m_edges & (1u << (i & 3))) == 0; }
    void SetEdgeVisible(int i, bool visible);
    // Three corners (corner 3 becomes a copy of corner 2) or four.
    void SetCorners(const DrFaceCorner* corners, int count);
    // Sets one coordinate (0 x, 1 y, 2 z) of a counted corner; on a triangle
    // corner 2 carries corner 3 along. False for a corner not counted.
    bool SetCoordinate(int corner, int axis, double value);

    // ---- Entity operations ----
    const char16_t* GetTypeName() const override { return u"3D Face"; }
    bool WriteToStream(CWvStream& stream) override;
    bool ReadFromStream(CWvStream& stream) override;
    DrDbEntity* CloneInto(const DrCreateContext& at) override;
    void ResolveRefs(const DrDbEntity*, DrDrawing*) override {}
    void Tessellate(CDispBuffer& buffer) override;
    double Regen() override;
    bool HitRect(const CGeRect& rect, bool crossing, bool insideFill) override;
    bool GetSnap(DrSnapRequest& request) override;
    int GetGeometrySize() const override { return kGeometrySize; }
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
    void MoveUnused(double dx, double dy) override { Move(dx, dy); }
    int GetPropCount() override { return m_count == 4 ? 17 : 13; }
    bool GetPropRow(int row, DrPropRowDef& def) override;
    bool GetPropText(int id, char16_t* out, size_t capacity) override;
    bool SetPropText(int id, const char16_t* text) override;
    bool GetPropValue(int id, DrPropValue& value) override;
    int SetPropValue(int id, const DrPropValue& value) override;
    bool RestoreUndoProp(int32_t propId, const DrUndoValue& value, int32_t index) override;

private:
    // The corners the outline uses: 3 or 4 (3 while none are counted).
    int OutlineCorners() const { return m_count == 4 ? 4 : 3; }

    uint8_t m_edges = 0;
    DrFaceCorner m_corners[4];
    int64_t m_count = 0;
};

// The block's face adders: edge flags and three or four corners, reported
// as added (an undo step inside an open group); null without a block.
DrDbFace* AddFace(DrDbBlock* block, int edgeFlags, const DrFaceCorner corners[3]);
DrDbFace* AddFace4(DrDbBlock* block, int edgeFlags, const DrFaceCorner corners[4]);
