// Test records and byte builders shared by the database tests.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/CWvLangTable.h"
#include "base/CWvStream.h"
#include "database/props/DrPropValue.h"
#include "database/tables/DrDbTableRecord.h"
#include "database/drawing/DrDrawing.h"

// The smallest record class: base bytes only, base properties only.
class TestRecord : public DrDbTableRecord {
public:
    explicit TestRecord(DrDrawing* drawing, int32_t type = 1) : DrDbTableRecord(drawing, type) {}

    void OnRename(const char16_t* name) override {
        renamedTo = name;
        ++renameCalls;
    }
    bool WriteToStream(CWvStream& stream) override {
        WriteBase(stream);
        return !stream.HasError();
    }
    bool ReadFromStream(CWvStream& stream) override { return ReadBase(stream); }
    bool IsStandard() const override { return false; }
    bool GetPropValue(int id, DrPropValue& value) override { return id <= 4099 && GetBaseProp(id, value); }
    bool SetPropValue(int id, const DrPropValue& value) override { return id <= 4099 && SetBaseProp(id, value); }

    std::u16string renamedTo;
    int renameCalls = 0;
};

// A record that stands for model space or a paper layout.
class TestLayoutRecord : public TestRecord {
public:
    explicit TestLayoutRecord(DrDrawing* drawing) : TestRecord(drawing, 10) {}

protected:
    const char16_t* GetLayoutDisplayName() const override { return u"Layout 1"; }
};

// Little-endian bytes, built field by field.
struct Bytes {
    std::vector<uint8_t> v;

    Bytes& U8(uint8_t x) {
        v.push_back(x);
        return *this;
    }
    Bytes& Le(uint64_t x, int n) {
        for (int i = 0; i < n; ++i) v.push_back(uint8_t(x >> (8 * i)));
        return *this;
    }
    Bytes& I16(int16_t x) { return Le(uint16_t(x), 2); }
    Bytes& I32(int32_t x) { return Le(uint32_t(x), 4); }
    Bytes& U64(uint64_t x) { return Le(x, 8); }
    Bytes& F64(double x) {
        uint64_t bits;
        std::memcpy(&bits, &x, 8);
        return Le(bits, 8);
    }
    Bytes& Str(const std::u16string& s) {
        Le(s.size(), 2);
        for (char16_t c : s) Le(c, 2);
        return *this;
    }
    Bytes& Raw(std::initializer_list<uint8_t> bytes) {
        v.insert(v.end(), bytes);
        return *this;
    }
};

// Writes with a counting pass first, as the engine sizes memory images.
template <class WriteFn>
std::vector<uint8_t> WriteToMemory(WriteFn write) {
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

// A reading stream over bytes with the file version set.
inline void OpenForReading(CWvStream& stream, std::vector<uint8_t>& bytes, int32_t version) {
    stream.OpenMemory(bytes.data(), bytes.size());
    stream.m_fileVersion = version;
}

// Empties the UI string table after a test that filled it.
class LangTableFixture : public ::testing::Test {
protected:
    void TearDown() override { LangTable().Clear(); }
    void AddText(const char16_t* key, const char16_t* text) { LangTable().Add(key, text); }
};

// The fields of v as a put of the kind.
inline DrPropValue AsPut(DrPropValue v, int kind) {
    v.kind = kind;
    return v;
}
