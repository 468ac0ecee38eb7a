#include <string>
#include <vector>

#include "UndoTestSupport.h"
#include "database/undo/DrNotify.h"
#include "database/drawing/DrProgress.h"

namespace {

struct GripSeen {
    int32_t eventId = 0;
    int32_t ints[5] = {};
    double doubles[5] = {};
    int32_t answer = 0;
} g_grip;

int32_t GripProc(DrEventRecord* r) {
    g_grip.eventId = r->eventId;
    for (int i = 0; i < 5; ++i) {
        g_grip.ints[i] = r->data.ints[i];
        g_grip.doubles[i] = r->data.doubles[i];
    }
    if (g_grip.answer == 2) {
        r->data.doubles[1] = 7.0;
        r->data.doubles[2] = 8.0;
        r->data.doubles[3] = 0.5;
    }
    SetEventAnswer(g_grip.answer);
    return 33;
}

class Notify : public EventsFixture {
protected:
    DrDrawing drawing;
    DrDbBlock block{&drawing, kBlockModel};
};

struct Box : DrProgressBox {
    std::vector<std::string> log;
    void SetTitle(const char16_t* t) override { log.push_back("title " + std::to_string(std::u16string(t).size())); }
    void SetRange(int64_t a, int64_t b) override { log.push_back("range " + std::to_string(a) + " " + std::to_string(b)); }
    void SetPosition(int64_t p) override { log.push_back("pos " + std::to_string(p)); }
    void SetCountingMode(bool on) override { log.push_back(on ? "count on" : "count off"); }
    void Paint() override { log.push_back("paint"); }
    bool Step() override { log.push_back("step"); return true; }
};

}  // namespace

TEST_F(Notify, TransformsAndGrips) {
    auto* e = AddSegment(block, 0, 0, 1, 1);
    for (int32_t id : {136, 137, 138, 139, 163, 164}) GetEventRecord(id)->SetProc(GripProc, 0, nullptr);
    RaiseSelMirrored(&block, e, {1, 2}, {3, 4});
    EXPECT_EQ(g_grip.eventId, kEventSelMirrored);
    EXPECT_EQ(g_grip.doubles[4], 4.0);
    RaiseSelScaled(&block, e, {1, 2}, 3.0);
    EXPECT_EQ(g_grip.doubles[3], 3.0);
    EXPECT_EQ(g_grip.doubles[4], 0.0);

    CGePoint p{1, 1};
    double dir = 0.25;
    struct Case { int32_t answer; int32_t result; double x; };
    for (const Case& c : {Case{1, kGripAnswerSkip, 1.0}, Case{2, kGripAnswerReplace, 7.0},
                          Case{5, kGripAnswerMove, 7.0}}) {
        g_grip.answer = c.answer;
        EXPECT_EQ(RaiseGripMoving(&block, e, 4, 2, 1, 0, p, dir), c.result);
        EXPECT_EQ(p.x, c.x);
    }
    EXPECT_EQ(dir, 0.5);
    EXPECT_EQ(g_grip.ints[1], 4);
    EXPECT_EQ(g_grip.ints[2], 2);
    EXPECT_EQ(g_grip.ints[3], 1);
    EXPECT_EQ(RaiseGripMoved(&block, e, 4, 2, 1, 0, p, dir), 33);
    EXPECT_EQ(g_grip.eventId, kEventGripMoved);
    SetEventsEnabled(false);
    EXPECT_EQ(RaiseGripMoved(&block, e, 4, 2, 1, 0, p, dir), 0);
    SetEventsEnabled(true);
}

TEST(Progress, ReportsToTheOpenBox) {
    DrDrawing d;
    d.ReportProgress(3, 0, nullptr);  // no box: nothing
    Box box;
    d.SetProgressBox(&box);
    d.ReportProgress(-1, 0, nullptr);
    EXPECT_TRUE(box.log.empty());
    std::u16string longPath = u"C:";
    for (int i = 0; i < 20; ++i) longPath += u"\\folder";
    longPath += u"\\file.dwg";
    d.ReportProgress(0, 0, longPath.c_str());
    const std::u16string unbroken = u"C:\\" + std::u16string(100, u'a') + u"\\file.dwg";
    d.ReportProgress(1, 0, unbroken.c_str());
    d.ReportProgress(2, 10, nullptr);
    d.ReportProgress(2, 0, nullptr);
    d.ReportProgress(2, -5, nullptr);
    d.ReportProgress(3, 0, nullptr);
    d.ReportProgress(4, 0, nullptr);
    EXPECT_EQ(box.log, (std::vector<std::string>{"title 64", "paint", "title 80", "paint", "range 0 10", "pos 0", "count off", "paint",
                                                 "range 0 1", "count on", "paint", "range -5 0", "count off",
                                                 "paint", "step"}));
}
