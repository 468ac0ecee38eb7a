// The shared drawing with a model space and a paper layout in its block
// table, for the viewport and camera tests.
#pragma once

#include <map>
#include <memory>

#include <gtest/gtest.h>

#include "database/entity/DrDbBlock.h"
#include "database/tables/DrDbLayer.h"
#include "database/styles/DrDbLinetype.h"
#include "database/tables/DrDbSymbolTable.h"
#include "database/drawing/DrDrawing.h"
#include "database/drawing/DrDrawingSettings.h"
#include "database/tables/DrTableType.h"
#include "database/undo/DrUndoList.h"
#include "entities/tests/basic/BasicTestSupport.h"
#include "entities/viewport/DrDbViewport.h"
#include "entities/viewport/DrVportCmd.h"

struct VportFixture : public EntitiesFixture {
    void TearDown() override { EndLayerRedirect(); }

    // A viewport in the layout with the paper rectangle and view given.
    DrDbViewport* AddViewport(double l, double b, double r, double t, CGePoint centre = {}, double scale = 1.0,
                              double angle = 0.0) {
        auto* v = static_cast<DrDbViewport*>(layout->AddEntity(DrDbViewport::Create(layout)));
        v->SetRect({l, b}, {r, t});
        v->SetView(centre, scale, angle);
        v->Regen();
        return v;
    }
    DrDbBlock* model = AddBlock(kBlockModel);
    DrDbBlock* layout = AddBlock(kBlockLayout);
    ChangeSpy spy;
};

inline void ExpectPoint(const CGePoint& p, double x, double y, double tol = 1e-9) {
    EXPECT_NEAR(p.x, x, tol);
    EXPECT_NEAR(p.y, y, tol);
}
