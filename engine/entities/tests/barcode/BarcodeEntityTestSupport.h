// Fixture of the barcode entity tests: the text fixture's drawing, block,
// square stroke font and report recorder, with the style made current and
// helpers that make barcodes and read display buffers part by part.
#pragma once

#include <vector>

#include "database/entity/CDispBuffer.h"
#include "entities/barcode/BarcodeCreate.h"
#include "entities/barcode/DrDbBarcode.h"
#include "entities/tests/text/TextTestSupport.h"
#include "geometry/CGeRect.h"

namespace barcodetest {

struct Part {
    std::vector<CGePoint> points;
    uint8_t kind = 0;

    CGeRect Box() const {
        CGeRect r{points[0].x, points[0].y, points[0].x, points[0].y};
        for (const CGePoint& p : points) {
            r.xmin = std::min(r.xmin, p.x);
            r.ymin = std::min(r.ymin, p.y);
            r.xmax = std::max(r.xmax, p.x);
            r.ymax = std::max(r.ymax, p.y);
        }
        return r;
    }
};

inline std::vector<Part> PartsOf(const CDispPartBuffer& b) {
    std::vector<Part> parts;
    int64_t at = 0;
    for (int64_t i = 0; i < b.m_partCount; ++i) {
        Part p;
        p.kind = b.m_partKinds[size_t(i)];
        const int64_t n = int64_t(b.m_partSizes[size_t(i)]);
        p.points.assign(b.m_points.get() + at, b.m_points.get() + at + n);
        at += n;
        parts.push_back(std::move(p));
    }
    return parts;
}

inline size_t ListCount(const CWvList& list) {
    size_t n = 0;
    for (const CWvObject* o = list.GetHead(); o; o = o->m_next) ++n;
    return n;
}

class BarcodeFixture : public texttest::TextFixture {
protected:
    void SetUp() override {
        TextFixture::SetUp();
        RegisterBarcodeEntities();
        drawing.GetTable(kTableTextStyle)->SetCurrentRecord(style);
        BarcodeDragActive() = false;
    }
    void TearDown() override {
        BarcodeDragActive() = false;
        TextFixture::TearDown();
    }
    DrDbBarcode* Make(int32_t type, const char16_t* text, double w, double h, CGePoint centre = {},
                      double rotation = 0.0) {
        DrDbBarcode* b = AddBarcode(&block, centre, w, h, rotation, type, text);
        recorder.log.clear();
        recorder.texts.clear();
        return b;
    }
    // The parts drawn at detail level 1, without a view.
    std::vector<Part> Draw(DrDbBarcode& b) {
        CDispBuffer& buffer = texttest::ItemBuffer();
        buffer.m_curveResolution = 1;
        b.Tessellate(buffer);
        return PartsOf(buffer);
    }
};

}  // namespace barcodetest
