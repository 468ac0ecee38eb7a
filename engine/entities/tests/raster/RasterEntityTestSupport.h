// A drawing with a model-space block, an image table whose records are
// made by the raster layer, and a sink that records the reported changes.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "base/CWvStream.h"
#include "database/entity/DrDbBlock.h"
#include "database/tables/DrDbImageTable.h"
#include "database/drawing/DrDrawing.h"
#include "database/drawing/DrDrawingSettings.h"
#include "entities/raster/DrDbImage.h"
#include "entities/raster/DrImageRecordMaker.h"
#include "entities/raster/ImageLibrary.h"
#include "database/tests/ReportRecorder.h"
#include "entities/tests/EntitiesFixture.h"

struct RasterReport {
    char kind;
    int32_t id;
    double oldValue;
    double newValue;
};

class RasterSink : public ReportRecorder {
public:
    std::vector<int32_t> Ids() const {
        std::vector<int32_t> ids;
        for (const auto& r : reports) ids.push_back(r.id);
        return ids;
    }
    std::vector<RasterReport> reports;

protected:
    void Heard(const DrEntReported& r) override {
        const bool values = r.kind != 'a' && r.kind != 't';
        reports.push_back({r.kind, r.id, values ? r.oldValue : 0, values ? r.newValue : 0});
    }
};

class RasterEntityFixture : public EntitiesFixture {
protected:
    void SetUp() override {
        // Ids from 101, so that ids of images and entities differ from small counts.
        drawing.RecomputeNextId(100);
        UnloadImageLibrary();
        RegisterImageRecordMaker();
        block = std::make_unique<DrDbBlock>(&drawing, kBlockModel);
    }
    void TearDown() override {
        block.reset();
    }
    // An 8-bit grey picture (value (column + row) mod 256) as an image record.
    DrDbImage* AddPicture(const char16_t* name, int32_t w, int32_t h) {
        std::vector<uint8_t> pixels(size_t((w + 3) / 4 * 4) * size_t(h));
        for (int32_t r = 0; r < h; ++r)
            for (int32_t c = 0; c < w; ++c) pixels[size_t(r) * size_t((w + 3) / 4 * 4) + size_t(c)] = uint8_t(r + c);
        return dynamic_cast<DrDbImage*>(drawing.GetImageTable()->AddImageFromPixels(name, w, h, 8, pixels.data(), false));
    }

    std::unique_ptr<DrDbBlock> block;
    RasterSink sink;
};

template <class WriteFn>
std::vector<uint8_t> RasterWrite(WriteFn write) {
    std::vector<uint8_t> buffer(1 << 16);
    CWvStream stream;
    stream.OpenMemory(buffer.data(), buffer.size());
    write(stream);
    EXPECT_FALSE(stream.HasError());
    buffer.resize(stream.Close());
    return buffer;
}

inline void PutLeBytes(std::vector<uint8_t>& v, uint64_t x, int n) {
    for (int i = 0; i < n; ++i) v.push_back(uint8_t(x >> (8 * i)));
}
inline void PutDoubleBytes(std::vector<uint8_t>& v, double x) {
    uint64_t bits;
    std::memcpy(&bits, &x, 8);
    PutLeBytes(v, bits, 8);
}
