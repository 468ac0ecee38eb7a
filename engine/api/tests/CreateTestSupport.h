// The fixture of the creator and vertex tests: a fresh drawing with every
// entity class registered, and the creators' shared state emptied around
// each test.
#pragma once

#include <memory>

#include "ApiTestSupport.h"
#include "api/create/ApiCreateState.h"
#include "database/drawing/DrDrawing.h"
#include "database/entity/DrDbBlock.h"
#include "entities/EntityClasses.h"

class CreateApiTest : public ApiTest {
protected:
    void SetUp() override {
        ApiTest::SetUp();
        RegisterEntityClasses();
        drawing = std::make_unique<DrDrawing>();
        drawing->Reset();
        model = drawing->GetModelSpace();
        ClearPendingVertices();
        ClearShapeMark();
    }
    void TearDown() override {
        ClearPendingVertices();
        ClearShapeMark();
        ApiTest::TearDown();
    }

    std::unique_ptr<DrDrawing> drawing;
    DrDbBlock* model = nullptr;
};

// A headless host with one CAD window, and a fresh drawing with every
// entity class registered.
class DrawingWindowTest : public ApiWindowTest {
protected:
    void SetUp() override {
        ApiWindowTest::SetUp();
        RegisterEntityClasses();
        drawing = std::make_unique<DrDrawing>();
        drawing->Reset();
        model = drawing->GetModelSpace();
    }
    void TearDown() override {
        drawing.reset();
        ApiWindowTest::TearDown();
    }

    std::unique_ptr<DrDrawing> drawing;
    DrDbBlock* model = nullptr;
};
