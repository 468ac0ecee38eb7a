// What the tests of the style records and tables share: the real drawing and
// its record builders, the bytes of a record, and clean value slots.
#pragma once

#include <vector>

#include "DatabaseTestSupport.h"
#include "DrawingFixture.h"
#include "base/ObjectId.h"
#include "database/tables/DrDbSymbolTable.h"
#include "database/props/DrPropSlots.h"
#include "database/tables/RecordCompare.h"

// Bytes written by one call, sized by a counting pass first.
template <class Record>
std::vector<uint8_t> RecordBytes(Record& record) {
    return WriteToMemory([&](CWvStream& s) { record.WriteToStream(s); });
}
template <class Record>
std::vector<uint8_t> BaseBytes(const Record& record) {
    return WriteToMemory([&](CWvStream& s) { record.WriteBase(s); });
}

// Clears the engine-wide value slots around each test.
class SlotsFixture : public ::testing::Test {
protected:
    void SetUp() override { PropSlots().Clear(); }
    void TearDown() override { PropSlots().Clear(); }
};
