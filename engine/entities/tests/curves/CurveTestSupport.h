// Fixture of the curve entity tests: the entities fixture with a layer, a model space,
// a recorder of change reports and builders of common records by version.
#pragma once

#include <string>
#include <vector>

#include "entities/tests/EntitiesFixture.h"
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

class CurveFixture : public EntitiesFixture {
protected:
    void SetUp() override {
        layer = AddLayer(u"0", 7);
    }

    void BeginPreview() { block.SetEventsSuppressed(true); }
    void EndPreview() { block.SetEventsSuppressed(false); }

    DrDbBlock block{&drawing, kBlockModel};
    DrDbLayer* layer = nullptr;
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
