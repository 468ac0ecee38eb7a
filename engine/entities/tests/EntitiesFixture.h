// What the entity tests share: the one real drawing of the database tests
// with the records a test adds to it, and the record bytes every class test
// reads and writes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "base/CWvStream.h"
#include "database/entity/DrDbEntity.h"
#include "database/tests/DatabaseTestSupport.h"
#include "database/tests/DrawingFixture.h"

// The bytes an entity writes after its common record.
template <class E>
std::vector<uint8_t> ClassBytes(E& e) {
    auto all = WriteToMemory([&](CWvStream& s) { e.WriteToStream(s); });
    auto base = WriteToMemory([&](CWvStream& s) { e.WriteBase(s); });
    return std::vector<uint8_t>(all.begin() + std::ptrdiff_t(base.size()), all.end());
}

// A common record as a reader of the version expects it, with the given
// common elevation where the version carries one.
inline Bytes BaseRecord(int32_t version, double elevation = 0.0) {
    Bytes b;
    b.U64(5).U64(0).U64(0).I32(1).Le(0x3F800000, 4);
    if (version < 41) b.I16(0); else b.I32(0);
    b.I16(-1);
    if (version >= 54) b.F64(elevation);
    if (version >= 104) b.I16(-1);
    if (version >= 106) b.U64(0).I32(1).U8(255);
    if (version >= 63 && version <= 99) b.U8(0);
    b.I32(0);
    if (version >= 41 && version <= 53) b.F64(0).F64(0).F64(0);
    if (version >= 100) b.I32(kEntityEndMarker);
    return b;
}

// Reads a whole record (common part first) into e as the file version.
template <class E>
bool ReadBytes(E& e, Bytes& b, int32_t version) {
    CWvStream s;
    OpenForReading(s, b.v, version);
    return e.ReadFromStream(s);
}

template <class E>
bool ReadBytes(E& e, const std::vector<uint8_t>& bytes, int32_t version) {
    std::vector<uint8_t> copy = bytes;
    CWvStream s;
    OpenForReading(s, copy, version);
    return e.ReadFromStream(s);
}

class EntitiesFixture : public DrawingFixture {};
