// What the tests of the style records and tables share: the real drawing and
// its record builders and the bytes of a record.
#pragma once

#include <vector>

#include "DatabaseTestSupport.h"
#include "DrawingFixture.h"
#include "base/ObjectId.h"
#include "database/tables/DrDbSymbolTable.h"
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

