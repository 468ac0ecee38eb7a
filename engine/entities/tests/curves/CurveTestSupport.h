// Fixture of the curve entity tests: a drawing with tables, its model space,
// a recorder of change reports and builders of common records by version.
#pragma once

#include <string>
#include <vector>

#include "database/entity/CDispBuffer.h"
#include "database/tests/EntityTestSupport.h"
#include "database/tests/ReportRecorder.h"
#include "entities/curves/CurveSupport.h"
#include "geometry/GeAngle.h"


struct Report {
    char kind;  // 'd' double, 'i' int, 'b' bool, 'r' record, 'a' added
    int32_t id;
    double oldValue;
    double newValue;
    DrDbEntity* entity;
    bool operator==(const Report&) const = default;
};

class RecordingReporter : public ReportRecorder {
public:
    std::vector<int32_t> Ids() const {
        std::vector<int32_t> ids;
        for (const Report& r : log) ids.push_back(r.id);
        return ids;
    }
    std::vector<Report> log;

protected:
    void Heard(const DrEntReported& r) override {
        if (r.kind != 't') log.push_back({r.kind, r.id, r.kind == 'a' ? 0 : r.oldValue, r.kind == 'a' ? 0 : r.newValue, r.entity});
    }
};

class CurveFixture : public ::testing::Test {
protected:
    void SetUp() override {
        layer = drawing.AddRecord(kTableLayer, u"0");
    }

    // Writes the entity and returns the bytes after its common record.
    template <class E>
    std::vector<uint8_t> ClassBytes(E& e) {
        auto all = WriteToMemory([&](CWvStream& s) { e.WriteToStream(s); });
        auto base = WriteToMemory([&](CWvStream& s) { e.WriteBase(s); });
        return std::vector<uint8_t>(all.begin() + std::ptrdiff_t(base.size()), all.end());
    }
    // A common record as a reader of the version expects it.
    static Bytes BaseRecord(int32_t version, uint32_t flags = 0) {
        Bytes b;
        b.U64(5).U64(0).U64(0).I32(1).Le(0x3F800000, 4);
        if (version < 41) b.I16(int16_t(flags)); else b.I32(int32_t(flags));
        b.I16(-1);
        if (version >= 54) b.F64(0.0);
        if (version >= 104) b.I16(-1);
        if (version >= 106) b.U64(0).I32(1).U8(255);
        if (version >= 63 && version <= 99) b.U8(0);
        b.I32(0);
        if (version >= 41 && version <= 53) b.F64(0).F64(0).F64(0);
        if (version >= 100) b.I32(kEntityEndMarker);
        return b;
    }
    template <class E>
    bool ReadBytes(E& e, Bytes& b, int32_t version) {
        CWvStream s;
        OpenForReading(s, b.v, version);
        return e.ReadFromStream(s);
    }
    void BeginPreview() { block.SetEventsSuppressed(true); }
    void EndPreview() { block.SetEventsSuppressed(false); }

    TablesDrawing drawing;
    DrDbBlock block{&drawing, kBlockModel};
    TestRecord* layer = nullptr;
    RecordingReporter reporter;
};

inline CDispBuffer& TestBuffer() {
    static CDispBuffer* b = [] {
        auto* buf = new CDispBuffer;
        buf->Alloc(64000, 100);
        return buf;
    }();
    b->Reset();
    b->m_chain = nullptr;
    b->m_curveResolution = -1;
    b->m_viewScale = 0.0;
    b->m_resolutionMode = 0;
    return *b;
}
