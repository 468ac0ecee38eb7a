// Fixture of the break, trim, extend and fillet tests: the intersection
// fixture's drawing and builders, plus the entities a call appended, the
// selection of edges, and the records and events of an edit.
#pragma once

#include <vector>

#include "database/undo/DrUndoList.h"
#include "edit/tests/intersect/IntersectTestSupport.h"
#include "geometry/GeAngle.h"


class CurveFixture : public IntersectFixture {
public:
    void SetUp() override {
        IntersectFixture::SetUp();
        Added().clear();
        GetEventRecord(kEventEntityAdded)->SetProc(RecordAdded, 0, nullptr);
    }

    void Select(DrDbEntity* e) { block.GetSelSet().SetSelected(e, true); }

    // The entities after mark in the block's list (all after the list's
    // head when mark is null).
    std::vector<DrDbEntity*> After(DrDbEntity* mark) {
        std::vector<DrDbEntity*> out;
        for (DrDbEntity* e = mark ? mark->Next() : block.GetFirstEntity(); e; e = e->Next()) out.push_back(e);
        return out;
    }
    template <class T>
    static T* As(DrDbEntity* e) {
        return dynamic_cast<T*>(e);
    }

    int CountRecords(int kind) {
        int n = 0;
        for (CWvObject* o = Undo().GetRecords().GetHead(); o; o = o->m_next) n += o->m_type == kind;
        return n;
    }
    int CountAllRecords() {
        int n = 0;
        for (CWvObject* o = Undo().GetRecords().GetHead(); o; o = o->m_next) ++n;
        return n;
    }

    // Entities reported by event 132, in order.
    static std::vector<DrDbEntity*>& Added() {
        static std::vector<DrDbEntity*> added;
        return added;
    }
    static int32_t RecordAdded(DrEventRecord* r) {
        Added().push_back(r->data.entity);
        return 0;
    }

    // Vertex points of a polyline.
    static std::vector<CGePoint> Vertices(const DrDbPolyline& p) {
        std::vector<CGePoint> out;
        for (DrVertex* v = p.GetFirstVertex(); v; v = v->Next()) out.push_back(v->GetPoint());
        return out;
    }
};

#define EXPECT_NEAR_POINT(p, px, py, tol) \
    do {                                  \
        EXPECT_NEAR((p).x, (px), (tol));  \
        EXPECT_NEAR((p).y, (py), (tol));  \
    } while (0)
