// What the undo tests share: the kinds of a history and a fixture that resets
// the host events around a test.
#pragma once

#include <vector>

#include "EntityTestSupport.h"
#include "database/undo/DrEvents.h"
#include "database/undo/DrUndoList.h"

// The kinds of the history, oldest first.
inline std::vector<int> Kinds(DrUndoList& undo) {
    std::vector<int> k;
    for (CWvObject* o = undo.GetRecords().GetHead(); o; o = o->m_next) k.push_back(o->m_type);
    return k;
}

// Resets every event record before and after the test.
class EventsFixture : public ::testing::Test {
protected:
    void SetUp() override { ResetEventRecords(); }
    void TearDown() override { ResetEventRecords(); }
};
