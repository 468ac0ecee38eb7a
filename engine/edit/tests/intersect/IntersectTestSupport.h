// Fixture of the intersection and single-entity editing tests: the tests' real
// drawing, a model space, entity builders, the edit intersector installed and
// the host events reset around each test.
#pragma once

#include <initializer_list>
#include <vector>

#include <gtest/gtest.h>

#include "database/DrDatabaseHooks.h"
#include "database/entity/DrDbBlock.h"
#include "database/undo/DrEvents.h"
#include "database/tests/UndoTestSupport.h"
#include "edit/intersect/EntityIntersect.h"
#include "edit/tests/EditLayerSetUp.h"
#include "entities/basic/DrDbLine.h"
#include "entities/basic/DrDbPolyline.h"
#include "entities/curves/DrDbArc.h"
#include "entities/curves/DrDbCircle.h"
#include "entities/curves/DrDbEllipse.h"
#include "entities/curves/DrDbXline.h"
#include "entities/shapes/DrDbRect.h"
#include "geometry/IntersectBuffer.h"

// The builders follow one pattern: construct the entity on the block, add it, write its values,
// then call Regen. The tests keep the returned pointers for direct use and do not delete them.
class IntersectFixture : public DrawingFixture {
public:
    void SetUp() override {
        // New entities keep their own fill colour, so stamping records nothing.
        drawing.SetFillColor(kColorByBlock);
        ResetEventRecords();
        StartEditLayers();
        AddRecord(kTableLayer, u"0");
    }
    // The hook is global, so it is cleared here to keep the intersector from leaking into tests
    // that do not use this fixture.
    void TearDown() override {
        ResetEventRecords();
        DatabaseHooks().entityIntersector = nullptr;
    }

    // Returns the pointer with its own type, so a builder can go on setting fields and a test can
    // add a TestEntity inline.
    template <class E>
    E* Add(E* e) {
        block.AddEntity(e);
        return e;
    }
    DrDbLine* Line(double x1, double y1, double x2, double y2) {
        auto* l = Add(new DrDbLine(&block, 0));
        l->x1 = x1;
        l->y1 = y1;
        l->x2 = x2;
        l->y2 = y2;
        // Regen comes after the direct field writes so that it works from the final coordinates.
        l->Regen();
        return l;
    }
    // Lets tests write the vertices as a brace list. The explicit vector picks the other overload
    // instead of calling this one again.
    DrDbPolyline* Pline(std::initializer_list<CGePoint> pts, bool closed = false) {
        return Pline(std::vector<CGePoint>(pts), closed);
    }
    DrDbPolyline* Pline(const std::vector<CGePoint>& pts, bool closed = false) {
        auto* p = Add(new DrDbPolyline(&block, 0));
        for (const CGePoint& q : pts) p->AddVertex(q, 0.0, 0.0, 0.0);
        p->SetClosed(closed);
        p->Regen();
        return p;
    }
    DrDbCircle* Circle(double cx, double cy, double r) {
        auto* c = Add(new DrDbCircle(&block, 0));
        c->cx = cx;
        c->cy = cy;
        c->radius = r;
        c->Regen();
        return c;
    }
    // Angles are in radians, and the last argument is the sweep, not the end angle: start kGePi
    // with included kGePi covers the lower half, from 180 to 360 degrees.
    DrDbArc* Arc(double cx, double cy, double r, double start, double included) {
        auto* a = Add(new DrDbArc(&block, 0));
        a->cx = cx;
        a->cy = cy;
        a->radius = r;
        a->start = start;
        a->included = included;
        a->Regen();
        return a;
    }
    DrDbXline* Xline(double x, double y, double angle, bool ray = false) {
        auto* e = Add(new DrDbXline(&block, 0));
        e->x = x;
        e->y = y;
        e->angle = angle;
        e->ray = ray;
        e->Regen();
        return e;
    }
    DrDbEllipse* Ellipse(double cx, double cy, double a, double b, double rotation) {
        auto* e = Add(new DrDbEllipse(&block, 0));
        e->cx = cx;
        e->cy = cy;
        e->a = a;
        e->b = b;
        e->rotation = rotation;
        e->Regen();
        return e;
    }
    // The position is the centre: Rect(5, 5, 10, 10) spans 0 to 10 in both directions.
    DrDbRect* Rect(double cx, double cy, double w, double h, double radius = 0.0) {
        auto* r = Add(new DrDbRect(&block, 0));
        r->SetParams({cx, cy}, w, h, radius, 0.0, false, false);
        r->Regen();
        return r;
    }

    // The points the last intersection left.
    static std::vector<CGePoint> Points() {
        // The copy stays valid when a later intersection rewrites the buffer, and stops at count
        // so that older entries are not picked up.
        const CGeIntersectBuffer& b = IntersectBuffer();
        return std::vector<CGePoint>(b.points, b.points + b.count);
    }

    // Declared in the derived class, so it is built after the drawing it points to and destroyed
    // before it.
    DrDbBlock block{&drawing, kBlockModel};
};

// The do-while makes the two checks one statement, usable after an if or a for without braces. The
// point expression is evaluated twice, so it should have no side effects.
#define EXPECT_POINT(p, px, py)          \
    do {                                 \
        EXPECT_NEAR((p).x, (px), 1e-9);  \
        EXPECT_NEAR((p).y, (py), 1e-9);  \
    } while (0)
