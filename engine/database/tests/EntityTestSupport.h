// A test entity (a segment with three grips) on the real drawing of the tests.
#pragma once

#include "DatabaseTestSupport.h"
#include "DrawingFixture.h"
#include "database/entity/DrDbBlock.h"
#include "database/entity/DrDbEntity.h"
#include "database/tables/DrDbSymbolTable.h"
#include "database/props/DrPropRowDef.h"
#include "database/entity/DrSelSet.h"
#include "database/tables/DrTableType.h"
#include "database/props/DrUsedColors.h"
#include "geometry/CGePolyline.h"

// A segment: extents from its ends; grips start, end, middle; polyline
// type code optional, with a vertex list for the plain-grip path.
class TestEntity : public DrDbBoundedEntity {
public:
    TestEntity(DrDbBlock* block, int16_t type = kEntLine) : DrDbBoundedEntity(block, 0, type) {}

    const char16_t* GetTypeName() const override { return u"Test"; }
    bool WriteToStream(CWvStream& s) override {
        WriteBase(s);
        s.WriteDouble(a.x);
        s.WriteDouble(a.y);
        s.WriteDouble(b.x);
        s.WriteDouble(b.y);
        return !s.HasError();
    }
    bool ReadFromStream(CWvStream& s) override {
        if (!ReadBase(s)) return false;
        a.x = s.ReadDouble();
        a.y = s.ReadDouble();
        b.x = s.ReadDouble();
        b.y = s.ReadDouble();
        return !s.HasError();
    }
    DrDbEntity* CloneInto(const DrCreateContext& at) override {
        auto* e = new TestEntity(at.block, GetType());
        e->a = a;
        e->b = b;
        at.block->AppendEntity(e);
        return e;
    }
    void ResolveRefs(const DrDbEntity*, DrDrawing*) override {}
    void Tessellate(CDispBuffer&) override {}
    double Regen() override {
        CGeRect r;
        r.SetFromCorners(a.x, a.y, b.x, b.y);
        ClearRegenMark();
        return SetExtents(r);
    }
    bool HitRect(const CGeRect& r, bool crossing, bool) override {
        const CGeRect& e = GetExtents();
        if (e.xmin >= r.xmin && e.xmax <= r.xmax && e.ymin >= r.ymin && e.ymax <= r.ymax) return true;
        return crossing && e.Overlaps(r);
    }
    bool GetSnap(DrSnapRequest&) override { return false; }
    int GetGeometrySize() const override { return 32; }
    void GetGeometry(uint8_t*) const override {}
    void SetGeometry(const uint8_t*) override {}
    bool GetGripPoint(int i, DrGrip& g) override {
        if (i > 2) return false;
        g.point = i == 0 ? a : (i == 1 ? b : CGePoint{(a.x + b.x) / 2, (a.y + b.y) / 2});
        g.refPoint = g.point;
        return true;
    }
    bool MoveGrip(int, const CGePoint&, uint32_t) override { return false; }
    void Move(double dx, double dy) override {
        a.x += dx; a.y += dy; b.x += dx; b.y += dy;
    }
    void Scale(const CGePoint* base, double sx, double sy) override {
        const CGePoint o = base ? *base : CGePoint{};
        a = {o.x + (a.x - o.x) * sx, o.y + (a.y - o.y) * sy};
        b = {o.x + (b.x - o.x) * sx, o.y + (b.y - o.y) * sy};
    }
    double Rotate(const CGePoint*, double) override { return 0.0; }
    void Mirror(const CGeLine&) override {}
    bool Explode() override { return false; }
    bool Offset(double, int&, DrDbEntity*&) override { return false; }
    void MoveUnused(double, double) override {}
    int GetPropCount() override { return 1; }
    bool GetPropRow(int row, DrPropRowDef& def) override {
        if (row != 0) return false;
        def.id = 5101;
        return true;
    }
    bool GetPropText(int, char16_t*, size_t) override { return false; }
    bool SetPropText(int, const char16_t*) override { return false; }
    bool GetPropValue(int id, DrPropValue& v) override { return id < 5100 && GetBaseProp(id, v); }
    int SetPropValue(int id, const DrPropValue& v) override { return id < 5100 ? SetBaseProp(id, v) : 0; }
    bool GetSegment(CGeLine& out) const override {
        if (GetType() != kEntLine) return false;
        out = {a.x, a.y, b.x, b.y};
        return true;
    }
    bool SetSegment(const CGeLine& l) override {
        a = l.Start();
        b = l.End();
        MarkRegen();
        return true;
    }
    bool GetStraightVertices(std::vector<CGePoint>& points) const override {
        points.clear();
        for (const CGeVertex* v = vertices.GetFirst(); v; v = v->Next()) points.push_back(v->GetPoint());
        return !points.empty();
    }

    CGePoint a, b;
    CGePolyline vertices;
};

inline TestEntity* AddSegment(DrDbBlock& block, double x1, double y1, double x2, double y2) {
    auto* e = new TestEntity(&block);
    e->SetId(block.GetDrawing() ? block.GetDrawing()->NewId() : 0);
    e->a = {x1, y1};
    e->b = {x2, y2};
    block.AppendEntity(e);
    e->Regen();
    return e;
}
