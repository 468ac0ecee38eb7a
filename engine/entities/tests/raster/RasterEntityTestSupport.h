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
#include "entities/shapes/ShapeEntityKit.h"

class RasterDrawing : public DrDrawing {
public:
    uint64_t NewId() override { return ++nextId; }
    void CountRecordUses() override {}
    const DrDrawingSettings& GetSettings() const override { return settings; }
    bool GetCurrentLayerColor(int32_t&) const override { return false; }
    uint64_t nextId = 100;
    DrDrawingSettings settings;
};

struct RasterReport {
    char kind;
    int32_t id;
    double oldValue;
    double newValue;
};

class RasterSink : public DrShapeChangeSink {
public:
    void PropDouble(DrDbEntity*, int32_t id, double o, double n, int32_t) override { reports.push_back({'d', id, o, n}); }
    void PropBool(DrDbEntity*, int32_t id, uint8_t o, uint8_t n) override { reports.push_back({'b', id, double(o), double(n)}); }
    void PropInt(DrDbEntity*, int32_t id, int32_t o, int32_t n) override { reports.push_back({'i', id, double(o), double(n)}); }
    void PropRef(DrDbEntity*, int32_t id, uint64_t o, uint64_t n) override { reports.push_back({'r', id, double(o), double(n)}); }
    void PropText(DrDbEntity*, int32_t id, const char16_t*, const char16_t*) override { reports.push_back({'t', id, 0, 0}); }
    void Added(DrDbEntity*) override { reports.push_back({'a', 0, 0, 0}); }
    std::vector<int32_t> Ids() const {
        std::vector<int32_t> ids;
        for (const auto& r : reports) ids.push_back(r.id);
        return ids;
    }
    std::vector<RasterReport> reports;
};

class RasterEntityFixture : public ::testing::Test {
protected:
    void SetUp() override {
        UnloadImageLibrary();
        RegisterImageRecordMaker();
        block = std::make_unique<DrDbBlock>(&drawing, kBlockModel);
        SetShapeChangeSink(&sink);
    }
    void TearDown() override {
        SetShapeChangeSink(nullptr);
        block.reset();
    }
    // An 8-bit grey picture (value (column + row) mod 256) as an image record.
    DrDbImage* AddPicture(const char16_t* name, int32_t w, int32_t h) {
        std::vector<uint8_t> pixels(size_t((w + 3) / 4 * 4) * size_t(h));
        for (int32_t r = 0; r < h; ++r)
            for (int32_t c = 0; c < w; ++c) pixels[size_t(r) * size_t((w + 3) / 4 * 4) + size_t(c)] = uint8_t(r + c);
        return dynamic_cast<DrDbImage*>(drawing.GetImageTable()->AddImageFromPixels(name, w, h, 8, pixels.data(), false));
    }

    RasterDrawing drawing;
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
