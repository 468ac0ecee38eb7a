/*
 * Tests how host procedures are registered for event ids, raised and silenced. Registration gives
 * back the record of an id, a raise calls its procedure, and a global switch turns calls off.
 * Count gets only a handle, so it reports through the global g_seen, which the fixture resets
 * before each test.
 */
#include "ApiTestSupport.h"
#include "database/DrDatabaseHooks.h"
#include "database/drawing/DrDrawing.h"
#include "database/drawing/DrDrawingLinks.h"

namespace {

struct Seen {
    int calls = 0;
    bool enabledDuringCall = false;
};
Seen g_seen;

int32_t Count(DrHandle) {
    ++g_seen.calls;
    g_seen.enabledDuringCall = EventsEnabled();
    // The raise answers with this code and not with the returned 0, which is why the tests expect
    // 9.
    drEventReturnCode(9);
    return 0;
}

int32_t RaiseOnce(int32_t id) {
    DrEventRaise raise(id);
    if (raise.Active()) raise.Call();
    return raise.Answer();
}

class Events : public ApiTest {
protected:
    void SetUp() override {
        ApiTest::SetUp();
        g_seen = Seen{};
    }
};

TEST_F(Events, RegistrationGivesTheRecordOfTheId) {
    DrPropValue pv;
    int host = 0;
    EXPECT_EQ(drEventSetProc(104, Count, 1, &host), nullptr);
    DrHandle h = drEventSetProc(132, Count, 5, &host);
    ASSERT_EQ(h, GetEventRecord(132));
    ASSERT_TRUE(GetEventRecord(132)->GetPropValue(12001, pv));
    EXPECT_EQ(pv.intValue, 132);
    GetEventRecord(132)->GetPropValue(12002, pv);
    EXPECT_EQ(pv.intValue, 5);
    GetEventRecord(132)->GetPropValue(12003, pv);
    EXPECT_EQ(pv.handleValue, &host);
    // Records nothing raises can still be registered.
    for (int32_t id : {122, 129, 130, 134, 159, 170}) EXPECT_NE(drEventSetProc(id, Count, 0, nullptr), nullptr) << id;

    EXPECT_EQ(RaiseOnce(132), 9);
    EXPECT_EQ(g_seen.calls, 1);
    // A null procedure detaches the host.
    drEventSetProc(132, nullptr, 0, nullptr);
    EXPECT_EQ(RaiseOnce(132), 0);
    EXPECT_EQ(g_seen.calls, 1);
}

TEST_F(Events, DisabledEventsStopAllButHelp) {
    drEventSetProc(132, Count, 0, nullptr);
    drEventSetProc(101, Count, 0, nullptr);
    EXPECT_EQ(drEventsEnable(0), 1);
    EXPECT_EQ(RaiseOnce(132), 0);
    EXPECT_EQ(g_seen.calls, 0);

    EXPECT_EQ(RaiseOnce(101), 9);
    EXPECT_EQ(g_seen.calls, 1);
    // Id 101 gets through while events are off: they read as enabled inside the call and as off
    // again after it.
    EXPECT_TRUE(g_seen.enabledDuringCall);
    EXPECT_FALSE(EventsEnabled());

    // The return value is the state before the call, so turning events on twice gives 0 and then
    // 1.
    EXPECT_EQ(drEventsEnable(1), 0);
    EXPECT_EQ(drEventsEnable(1), 1);
    EXPECT_EQ(RaiseOnce(132), 9);
}

int g_listened = 0;
void Listen(DrDrawing*, int32_t propId) { g_listened = propId; }

TEST_F(Events, LayerListenerHearsTableChangesWhileEventsAreOff) {
    drEventSetProc(303, Count, 0, nullptr);
    DatabaseHooks().layerListener = Listen;
    drEventsEnable(0);
    DrDrawing drawing;
    drawing.OnLayerEvent(4115);
    // The host procedure for 303 stays silent, yet the listener hook still gets 4115.
    EXPECT_EQ(g_seen.calls, 0);
    EXPECT_EQ(g_listened, 4115);
    DatabaseHooks().layerListener = nullptr;
}

}  // namespace
