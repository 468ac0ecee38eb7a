// DrDbShape: private copies of lines, polylines, circles, arcs, ellipses and
// rectangles grouped into one entity with a base and a direction point. It
// draws its members as one set of outlines, joining open members whose ends
// meet into paths, and can be filled as one region with holes.
#pragma once

#include <cstdint>

#include "base/CWvList.h"
#include "database/entity/DrDbEntity.h"

class CWvList;

class DrDbShape : public DrDbBoundedEntity {
public:
    // Ends within this distance on both axes join into one path.
    static constexpr double kJoinTolerance = 0.001;
    // First file version with the base point and direction.
    static constexpr int32_t kVersionBaseDirection = 128;

    DrDbShape(DrDbBlock* block, uint64_t id);
    ~DrDbShape() override;
    static DrDbShape* Create(DrDbBlock* block) { return new DrDbShape(block, 0); }

    // Lines, polylines, circles, arcs, ellipses and rectangles.
    static bool IsMemberType(int type);

    // A copy of entity with its common properties joins the members; null
    // for an entity of another type.
    DrDbEntity* AddEntityCopy(DrDbEntity* entity);
    // Base point at the centre of the extents, direction point 100 to its
    // right.
    void InitBasePoint();
    // Applies an affine transform chain to lines, polyline vertices, arcs
    // (through three points) and the base and direction points.
    void Transform(const CWvList& chain);

    CWvList& GetMembers() { return m_members; }
    int GetMemberCount() const { return m_members.GetCount(); }
    int32_t GetPathCount() const { return m_pathCount; }
    bool GetAllClosed() const { return m_allClosed != 0; }
    CGePoint GetBasePoint() const { return m_base; }
    // Moves the base point, and the direction point with it.
    void SetBasePoint(const CGePoint& p);
    CGePoint GetDirectionPoint() const { return m_direction; }

    // ---- Entity operations ----
    const char16_t* GetTypeName() const override { return u"Shape"; }
    bool WriteToStream(CWvStream& stream) override;
    bool ReadFromStream(CWvStream& stream) override;
    DrDbEntity* CloneInto(const DrCreateContext& at) override;
    void ResolveRefs(const DrDbEntity* source, DrDrawing* target) override;
    void Tessellate(CDispBuffer& buffer) override;
    double Regen() override;
    bool HitRect(const CGeRect& rect, bool crossing, bool insideFill) override;
    bool GetSnap(DrSnapRequest&) override { return false; }
    int GetGeometrySize() const override { return 0; }
    // Members' snapshots with their extents, then the two points.
    // GetSnapshotSize gives the bytes this needs.
    void GetGeometry(uint8_t* buffer) const override;
    void SetGeometry(const uint8_t* buffer) override;
    int GetSnapshotSize() const;
    bool GetGripPoint(int index, DrGrip& grip) override;
    bool MoveGrip(int index, const CGePoint& point, uint32_t keys) override;
    void Move(double dx, double dy) override;
    void Scale(const CGePoint* base, double sx, double sy) override;
    double Rotate(const CGePoint* base, double angle) override;
    void Mirror(const CGeLine& line) override;
    bool Explode() override;
    bool Offset(double, int& count, DrDbEntity*& made) override {
        count = 0;
        made = nullptr;
        return false;
    }
    void MoveUnused(double, double) override {}
    int GetPropCount() override { return 4; }
    bool GetPropRow(int row, DrPropRowDef& def) override;
    bool GetPropText(int id, char16_t* out, size_t capacity) override;
    bool SetPropText(int, const char16_t*) override { return false; }
    bool GetPropValue(int id, DrPropValue& value) override;
    int SetPropValue(int id, const DrPropValue& value) override;

    // The paths of the last Tessellate (Regen stores them).
    int32_t m_lastPaths = 0;
    bool m_lastAllClosed = true;

private:
    // Copies source with its common properties into members (or, with
    // members null, into block).
    DrDbEntity* CopyMember(DrDbEntity* source, DrDbBlock* block, CWvList* members);

    CWvList m_members;
    int32_t m_pathCount = 0;
    uint8_t m_allClosed = 0;
    CGePoint m_base;
    CGePoint m_direction;
};

void RegisterShapeClass();
