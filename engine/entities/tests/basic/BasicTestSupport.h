// The basic entity tests' fixture (a model-space block on the shared real
// drawing) and a spy on the change reports of entities.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "database/entity/CDispBuffer.h"
#include "database/entity/DrDbBlock.h"
#include "database/styles/DrDbDimStyle.h"
#include "database/entity/DrDbEntity.h"
#include "database/tables/DrDbSymbolTable.h"
#include "database/drawing/DrDrawing.h"
#include "database/drawing/DrDrawingSettings.h"
#include "database/tables/DrTableType.h"
#include "database/undo/DrUndoList.h"
#include "database/tests/DatabaseTestSupport.h"
#include "database/tests/ReportRecorder.h"
#include "entities/tests/EntitiesFixture.h"

// Records every change report while it lives.
class ChangeSpy : public ReportRecorder {
public:
    // One property change as heard: the property id, both values as doubles, and the index sent
    // with the report.
    struct Report {
        int id;
        double oldValue;
        double newValue;
        int index;
    };

    // Ids in the order the reports arrived, so a test can check order as well as content.
    std::vector<int> Ids() const {
        std::vector<int> ids;
        for (const Report& r : reports) ids.push_back(r.id);
        return ids;
    }

    // Grows until a test clears it.
    std::vector<Report> reports;
    int added = 0;

protected:
    // Kind 'a' is counted, kind 't' is ignored, and other kinds are stored as property changes.
    void Heard(const DrEntReported& r) override {
        if (r.kind == 'a') ++added;
        else if (r.kind != 't') reports.push_back({r.id, r.oldValue, r.newValue, r.index});
    }
};

// A model-space block on the shared drawing.
struct BasicFixture : public EntitiesFixture {
    // Allocated on first use and then reused. Each call resets the same buffer and drops its
    // transform chain, so parts from an earlier call must be read before the next one.
    CDispBuffer& Buffer() {
        if (!buffer) {
            buffer = std::make_unique<CDispBuffer>();
            buffer->Alloc(64000, 100);
        }
        buffer->Reset();
        buffer->m_chain = nullptr;
        return *buffer;
    }
    // Points of the parts lie back to back, so the start is the sum of the earlier sizes: with
    // sizes 3 and 4, part 1 starts at point 3.
    static std::vector<CGePoint> Part(const CDispBuffer& b, int64_t part) {
        int64_t first = 0;
        for (int64_t i = 0; i < part; ++i) first += int64_t(b.m_partSizes[i]);
        return std::vector<CGePoint>(b.m_points.get() + first,
                                     b.m_points.get() + first + int64_t(b.m_partSizes[part]));
    }

    // Built on the drawing of the base fixture, which therefore exists first.
    DrDbBlock block{&drawing, kBlockModel};
    ChangeSpy spy;
    std::unique_ptr<CDispBuffer> buffer;
};
