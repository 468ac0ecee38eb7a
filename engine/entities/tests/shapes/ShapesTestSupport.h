// A model-space block on the shared drawing and a sink that records the changes
// the rectangle, Bezier, point, shape and multiline classes report.
#pragma once

#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/CWvStream.h"
#include "database/entity/DrDbBlock.h"
#include "database/tables/DrDbSymbolTable.h"
#include "database/drawing/DrDrawing.h"
#include "database/drawing/DrDrawingSettings.h"
#include "database/tests/ReportRecorder.h"
#include "entities/tests/EntitiesFixture.h"
#include "entities/shapes/ShapeEntityKit.h"

// Gives tests a block to add entities to, a flat list of reported changes to compare, and helpers
// that produce the bytes of a record. Reports reach RecordingSink through Heard, which copies them
// into plain structs in arrival order. ShapesWrite captures what a writer really emits, while
// AppendDouble and AppendLe build byte sequences by hand, low byte first.
struct ShapesReport {
    char kind;  // 'd' double, 'b' bool, 'i' int, 'a' added, 'r' record, 't' text
    int32_t id;
    double oldValue;
    double newValue;
    int32_t index;
};

class RecordingSink : public ReportRecorder {
public:
    std::vector<int32_t> Ids() const {
        std::vector<int32_t> ids;
        for (const auto& r : reports) ids.push_back(r.id);
        return ids;
    }
    std::vector<ShapesReport> reports;
    std::u16string lastText;

protected:
    // Added and text reports carry no numbers here, so their value fields are stored as 0. Just
    // the newest text is kept, in lastText.
    void Heard(const DrEntReported& r) override {
        if (r.kind == 'a' || r.kind == 't') {
            reports.push_back({r.kind, r.id, 0, 0, 0});
            if (r.kind == 't') lastText = r.newText;
        } else {
            reports.push_back({r.kind, r.id, r.oldValue, r.newValue, r.index});
        }
    }
};

class ShapesFixture : public EntitiesFixture {
protected:
    void SetUp() override {
        block = std::make_unique<DrDbBlock>(&drawing, kBlockModel);
    }
    void TearDown() override {
        block.reset();
    }

    std::unique_ptr<DrDbBlock> block;
    RecordingSink sink;
};

// Writes through a counting pass first, then into memory.
template <class WriteFn>
std::vector<uint8_t> ShapesWrite(WriteFn write) {
    // The writer runs twice, so it must emit the same bytes both times. The first pass has no
    // buffer and yields the size, the second gets 8 spare bytes, and the final resize trims the
    // buffer to the length really written.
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

inline void AppendDouble(std::vector<uint8_t>& v, double x) {
    // Copying the bits and shifting them makes the result independent of the host's byte order:
    // 1.0 ends in F0 3F.
    uint64_t bits;
    std::memcpy(&bits, &x, 8);
    for (int i = 0; i < 8; ++i) v.push_back(uint8_t(bits >> (8 * i)));
}
// Writes the n low bytes, so 0x1234 with n = 2 gives 34 12. n may not exceed 8, since a shift by
// 64 bits is undefined.
inline void AppendLe(std::vector<uint8_t>& v, uint64_t x, int n) {
    for (int i = 0; i < n; ++i) v.push_back(uint8_t(x >> (8 * i)));
}
