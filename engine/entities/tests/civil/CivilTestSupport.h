// A model-space block on the shared drawing for the road-plan, face and points-array
// tests, and stream helpers.
#pragma once

#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "base/CWvStream.h"
#include "database/entity/DrDbBlock.h"
#include "database/tables/DrDbSymbolTable.h"
#include "database/drawing/DrDrawing.h"
#include "database/drawing/DrDrawingSettings.h"
#include "database/undo/DrEvents.h"
#include "entities/tests/EntitiesFixture.h"
#include "geometry/GeAngle.h"
#include "sys/tests/temp_folder.h"

class CivilFixture : public EntitiesFixture {
protected:
    void SetUp() override {
        ResetSinCosCache();
        block = std::make_unique<DrDbBlock>(&drawing, kBlockModel);
    }
    void TearDown() override { block.reset(); }

    std::unique_ptr<DrDbBlock> block;
};

// Writes through a counting pass first, then into memory.
template <class WriteFn>
std::vector<uint8_t> CivilWrite(WriteFn write) {
    CWvStream counter;
    counter.OpenMemory(nullptr, 1);
    write(counter);
    const uint64_t size = counter.Close();
    std::vector<uint8_t> buffer(size + 8);
    CWvStream stream;
    stream.OpenMemory(buffer.data(), buffer.size());
    write(stream);
    EXPECT_FALSE(stream.HasError());
    buffer.resize(stream.Close());
    return buffer;
}

inline void CivilAppendDouble(std::vector<uint8_t>& v, double x) {
    uint64_t bits;
    std::memcpy(&bits, &x, 8);
    for (int i = 0; i < 8; ++i) v.push_back(uint8_t(bits >> (8 * i)));
}
inline void CivilAppendLe(std::vector<uint8_t>& v, uint64_t x, int n) {
    for (int i = 0; i < n; ++i) v.push_back(uint8_t(x >> (8 * i)));
}

// The bytes the entity's common record takes (written by a plain entity of
// the same state), so tests can look at the class fields behind it.
template <class Entity>
size_t CivilBaseSize(Entity& e) {
    return CivilWrite([&](CWvStream& s) { e.WriteBase(s); }).size();
}

// A unique temporary file name for this process.
inline std::string CivilTempPath(const char* tag) {
    static const os::testing::TempFolder folder;
    return (folder / ("civil_" + std::string(tag))).string();
}
inline std::u16string CivilWide(const std::string& s) { return std::u16string(s.begin(), s.end()); }

// The native file version the tests read records as.
constexpr int32_t kCivilFileVersion = 157;

// Opens a memory stream over bytes for reading as the current file version.
inline void CivilOpenRead(CWvStream& in, std::vector<uint8_t>& bytes) {
    in.OpenMemory(bytes.data(), bytes.size());
    in.m_fileVersion = kCivilFileVersion;
}
