// The point-buffer, multipolygon, grid and quad functions given a handle that
// is not one of theirs in every handle position: a deleted object of every
// family, a live object of another family and a random address. Each call
// fails, changes none of the live buffers and reads nothing it should not.
#include <string>
#include <vector>

#include "ApiTestSupport.h"
#include "api/DrApiStartup.h"
#include "entities/EntityClasses.h"

namespace {

// The name goes into the trace, so a failure tells which kind of bad handle was let through. The
// test only passes the pointer on and never follows it.
struct Handle {
    std::string name;
    void* handle;
};

class DeadHandleBuffers : public ApiWindowTest {
protected:
    void SetUp() override {
        ApiWindowTest::SetUp();
        RegisterEntityClasses();
        ptbuf = drPaint_CreatePtbuf();
        // One line gives the buffer two points, (0, 0) and (4, 2), the size the test expects
        // before and after.
        drPaint_PtbufAddLine(ptbuf, 0, 0, 4, 2);
        mpgon = drPaint_CreateMpgon();
        void* square = drPaint_CreatePtbuf();
        // Gives the multipolygon an xmax of 10. The square is deleted right after it is added, so
        // that value has to come from the multipolygon's own data.
        drPaint_PtbufAddRect2(square, 0, 0, 10, 10, 0, 0);
        drPaint_MpgonAddPgon(mpgon, square);
        drPaint_DeletePtbuf(square);
        drawing = drCreateDrawing();
        pline = drBlockAddPolyline(drDrwGetFirstObject(drawing, DR_TABLE_BLOCK), 0, 0, 0);
    }
    void TearDown() override {
        drDeleteDrawing(drawing);
        ReleaseApiObjects();
        ApiWindowTest::TearDown();
    }

    // One handle of every family, deleted again (the entity and the records
    // go with their drawing), then live objects of other families.
    std::vector<Handle> BadHandles() {
        std::vector<Handle> out;
        void* d = drCreateDrawing();
        void* model = drDrwGetFirstObject(d, DR_TABLE_BLOCK);
        void* layer = drDrwGetFirstObject(d, DR_TABLE_LAYER);
        void* line = drBlockAddLine(model, 0, 0, 1, 1);
        // Deleting the drawing kills four handles at once: its own and those of the block, layer
        // and line taken from it above.
        drDeleteDrawing(d);
        out.push_back({"dead drawing", d});
        out.push_back({"dead block", model});
        out.push_back({"dead layer", layer});
        out.push_back({"dead entity", line});
        // Deletes the object and keeps the address it had. The remover is a template parameter so
        // that each family can pass its own delete function.
        const auto dead = [&out](const char* name, void* h, auto remove) {
            remove(h);
            out.push_back({name, h});
        };
        dead("dead point buffer", drPaint_CreatePtbuf(), drPaint_DeletePtbuf);
        dead("dead multipolygon", drPaint_CreateMpgon(), drPaint_DeleteMpgon);
        dead("dead grid", drGridCreate(), drGridDelete);
        dead("dead quad", drQuadCreate(), drQuadDelete);
        dead("dead window", drCreateWindow(host, 0, 0, 0, 100, 100, 0, 0), drDeleteWindow);
        dead("dead status bar", drCreateStatbar(host), drDeleteStatbar);
        dead("dead property window", drCreateProps(host), drDeleteProps);
        dead("dead paint image", drPaint_ImageAdd(77), drPaint_ImageDelete);
        // These are alive but belong to other families, so checking only that a handle is known
        // would not be enough to refuse them.
        out.push_back({"live drawing", drawing});
        out.push_back({"live entity", pline});
        out.push_back({"live window", window});
        // An address the API never handed out, which a function must reject without reading from
        // it.
        out.push_back({"random", reinterpret_cast<void*>(uintptr_t(0x5a5a5a5a5a50))});
        return out;
    }

    // Counts by walking: 0 asks for the first point, 1 for each one after it, until the call
    // fails. For two points the calls are 0, 1, 1 and the last one ends the loop.
    size_t PtbufSize() {
        size_t n = 0;
        double x, y;
        for (int which = 0; drPaint_PtbufGetPoint(ptbuf, which, &x, &y); which = 1) ++n;
        return n;
    }

    void* ptbuf = nullptr;
    void* mpgon = nullptr;
    void* drawing = nullptr;
    void* pline = nullptr;
};

}  // namespace

TEST_F(DeadHandleBuffers, EveryBufferFunctionRefusesThem) {
    // Created before BadHandles() runs, as the fixture's own objects are. Made afterwards, a live
    // grid or quad could be given the address of a deleted one, and a supposedly dead handle would
    // then be valid.
    void* grid = drGridCreate();
    void* quad = drQuadCreate();
    const double mpgonXmax = drPropGetFloat(mpgon, 633);
    ASSERT_EQ(mpgonXmax, 10.0);
    ASSERT_EQ(PtbufSize(), 2u);
    double x = 0, y = 0, v = 0;
    intptr_t user = 0;
    int32_t kind = 0, i = 0, j = 0;
    for (const Handle& bad : BadHandles()) {
        SCOPED_TRACE(bad.name);
        void* h = bad.handle;
        // Point buffers.
        EXPECT_EQ(drPaint_PtbufClear(h), 0);
        EXPECT_EQ(drPaint_PtbufAddPoint2(h, 1, 1), 0);
        EXPECT_EQ(drPaint_PtbufAddLine(h, 0, 0, 1, 1), 0);
        EXPECT_EQ(drPaint_PtbufAddCircle(h, 0, 0, 1, 8), 0);
        EXPECT_EQ(drPaint_PtbufMove(h, 1, 1), 0);
        EXPECT_EQ(drPaint_PtbufGetPoint(h, 0, &x, &y), 0);
        EXPECT_EQ(drPaint_PtbufGetPoint2(h, 0, &x, &y, &v, &user, &kind), 0);
        // Functions with two handles are tried both ways round, with a live object in the other
        // place, so the refusal can only come from the bad one. A copy from a bad source must not
        // empty its target first, which the size check at the end would reveal.
        EXPECT_EQ(drPaint_PtbufCopy(h, ptbuf), 0);
        EXPECT_EQ(drPaint_PtbufCopy(ptbuf, h), 0);
        EXPECT_EQ(drPaint_PtbufAddPtbuf(h, ptbuf), 0);
        EXPECT_EQ(drPaint_PtbufAddPtbuf(ptbuf, h), 0);
        EXPECT_EQ(drPaint_PtbufInterpolate(h, 0, ptbuf, 99, 8), 0);
        EXPECT_EQ(drPaint_PtbufInterpolate(ptbuf, 0, h, 99, 8), 0);
        EXPECT_EQ(drPlineFromPtbuf(pline, h), 0);
        // For the dead point buffer this is a second deletion. For the live handles it must not
        // destroy an object of another family, since later rounds and TearDown still use them.
        EXPECT_EQ(drPaint_DeletePtbuf(h), 0);
        // Multipolygons and hatch generation.
        EXPECT_EQ(drPaint_MpgonClear(h), 0);
        EXPECT_EQ(drPaint_MpgonAddPgon(h, ptbuf), 0);
        EXPECT_EQ(drPaint_MpgonAddPgon(mpgon, h), 0);
        EXPECT_EQ(drPaint_MpgonCopy(h, mpgon), 0);
        EXPECT_EQ(drPaint_MpgonCopy(mpgon, h), 0);
        EXPECT_EQ(drPaint_MpgonScale(h, 0, 0, 2, 2), 0);
        EXPECT_EQ(drPaint_HatchGen(h, mpgon, 1, 0, 0), 0);
        EXPECT_EQ(drPaint_HatchGen(mpgon, h, 1, 0, 0), 0);
        EXPECT_EQ(drPlineFromMpgon(pline, h), 0);
        EXPECT_EQ(drPaint_DeleteMpgon(h), 0);
        // Grid and quadrilateral transforms.
        EXPECT_EQ(drGridSet(h, 0, 0, 10, 10, 2, 2), 0);
        EXPECT_EQ(drGridTrans(h, 1, 1, &x, &y), 0);
        EXPECT_EQ(drGridGetCell(h, 1, 1, &i, &j), 0);
        EXPECT_EQ(drGridDelete(h), 0);
        EXPECT_EQ(drQuadSet(h, 0, 0, 1, 0, 1, 1, 0, 1), 0);
        EXPECT_EQ(drQuadContains(h, 0.5, 0.5), 0);
        EXPECT_EQ(drQuadDelete(h), 0);
    }
    // The live objects are as they were.
    EXPECT_EQ(PtbufSize(), 2u);
    EXPECT_EQ(drPropGetFloat(mpgon, 633), mpgonXmax);
    // An answer of 1 shows that both were still there, so none of the deletions in the loop hit
    // them.
    EXPECT_EQ(drGridDelete(grid), 1);
    EXPECT_EQ(drQuadDelete(quad), 1);
}
