// Fixture of the selection tests: the tests' real drawing with its model
// space, builders of real lines, polylines and circles, and a recorder of the
// host events the selection operations raise.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "database/entity/DrDbBlock.h"
#include "database/tables/DrDbBlockTable.h"
#include "database/undo/DrEvents.h"
#include "database/entity/DrSelSet.h"
#include "database/undo/DrUndoList.h"
#include "database/tests/UndoTestSupport.h"
#include "edit/selection/DrSelection.h"
#include "entities/basic/DrDbLine.h"
#include "entities/basic/DrDbPolyline.h"
#include "entities/curves/DrDbCircle.h"

// One raised event as the host would read it.
struct SeenEvent {
    int32_t id;
    DrDbEntity* entity;
    // Slot 0 is stored as 0 by RecordEvent; slots 1 to 3 carry the record's own values. The same
    // holds for doubles, where slots 1 to 4 are taken over.
    int32_t ints[4];
    double doubles[5];
};

// A function-local static lets the plain callback RecordEvent reach the list. It outlives the
// single test, so SetUp and TearDown both clear it.
inline std::vector<SeenEvent>& SeenEvents() {
    static std::vector<SeenEvent> events;
    return events;
}

// Copies the numbers at the time of the call, so a later change to the record does not alter what
// a test reads. The entity stays a plain pointer and is not kept alive by the list.
inline int32_t RecordEvent(DrEventRecord* r) {
    SeenEvent e{r->eventId, r->data.entity, {0, r->data.ints[1], r->data.ints[2], r->data.ints[3]},
                {0, r->data.doubles[1], r->data.doubles[2], r->data.doubles[3], r->data.doubles[4]}};
    SeenEvents().push_back(e);
    return 0;
}

class SelectionFixture : public DrawingFixture {
protected:
    void SetUp() override {
        // New entities keep their own fill colour, so stamping records nothing.
        drawing.SetFillColor(kColorByBlock);
        ResetEventRecords();
        SeenEvents().clear();
        // The recorder goes in after the reset and for these ids only; a test that looks for
        // another id has to add it here, or Events() returns nothing for it.
        for (int32_t id : {132, 136, 137, 138, 139, 140, 151, 163, 164})
            GetEventRecord(id)->SetProc(RecordEvent, 0, nullptr);
        layer = AddRecord(kTableLayer, u"0");
        locked = AddRecord(kTableLayer, u"Locked", 0x2);
    }
    void TearDown() override {
        ResetEventRecords();
        SeenEvents().clear();
    }

    // The ends are written straight into the fields after the line has joined the block, so Regen
    // comes last, when ends and layer are final. A test that edits the fields later has to
    // regenerate again.
    DrDbLine* Line(double ax, double ay, double bx, double by) {
        auto* l = static_cast<DrDbLine*>(model.AddEntity(new DrDbLine(&model, 0)));
        l->x1 = ax;
        l->y1 = ay;
        l->x2 = bx;
        l->y2 = by;
        l->SetLayer(layer);
        l->Regen();
        return l;
    }
    DrDbPolyline* Pline(std::initializer_list<CGePoint> points) {
        auto* p = static_cast<DrDbPolyline*>(model.AddEntity(new DrDbPolyline(&model, 0)));
        for (const CGePoint& q : points) p->AddVertex(q, 0.0, 0.0, 0.0);
        p->SetLayer(layer);
        p->Regen();
        return p;
    }
    DrDbCircle* Circle(double cx, double cy, double r) {
        auto* c = static_cast<DrDbCircle*>(model.AddEntity(new DrDbCircle(&model, 0)));
        c->SetCenter({cx, cy});
        c->SetRadius(r);
        c->SetLayer(layer);
        c->Regen();
        return c;
    }
    void Select(std::initializer_list<DrDbEntity*> entities) {
        for (DrDbEntity* e : entities) model.GetSelSet().SetSelected(e, true);
    }
    // Copies the matching events in the order they were raised.
    std::vector<SeenEvent> Events(int32_t id) const {
        std::vector<SeenEvent> out;
        for (const SeenEvent& e : SeenEvents())
            if (e.id == id) out.push_back(e);
        return out;
    }
    // The entities of model space in list order.
    std::vector<DrDbEntity*> Entities() {
        std::vector<DrDbEntity*> out;
        for (DrDbEntity* e = model.GetFirstEntity(); e; e = e->Next()) out.push_back(e);
        return out;
    }
    // Walks the selection set's own list, so the order is that of the set and may differ from
    // Entities().
    std::vector<DrDbEntity*> Selected() {
        std::vector<DrDbEntity*> out;
        for (DrEntPtr* p = model.GetSelSet().GetFirst(); p; p = p->Next()) out.push_back(p->entity);
        return out;
    }
    // The records of the newest group, without its markers.
    std::vector<CUndoRecord*> LastGroup() {
        // Walks back from the newest record. An end marker at the tail is stepped over, so a group
        // that is still open works too, and the begin marker stops the walk. Inserting at the
        // front restores recording order: begin, A, B, end gives A, B.
        std::vector<CUndoRecord*> out;
        CWvObject* o = Undo().GetRecords().GetTail();
        if (o && o->m_type == kUndoEnd) o = o->m_prev;
        for (; o && o->m_type != kUndoBegin; o = o->m_prev) out.insert(out.begin(), static_cast<CUndoRecord*>(o));
        return out;
    }

    // Bound while the fixture is constructed, before SetUp runs; the drawing belongs to the base
    // class and therefore exists by then.
    DrDbBlock& model = *drawing.GetBlockTable()->CreateModelSpace();
    DrDbTableRecord* layer = nullptr;
    DrDbTableRecord* locked = nullptr;
};

// Checks each coordinate on its own, and a miss does not end the test, so both deviations are
// reported.
inline void ExpectNear(const CGePoint& p, double x, double y, double tol = 1e-9) {
    EXPECT_NEAR(p.x, x, tol);
    EXPECT_NEAR(p.y, y, tol);
}
