// A drawing with an undo history, a modified counter and the drawing values
// undo restores, and a fixture that resets the host events around a test.
#pragma once

#include <vector>

#include "EntityTestSupport.h"
#include "database/undo/DrEvents.h"
#include "database/undo/DrUndoList.h"

class UndoDrawing : public TablesDrawing {
public:
    DrUndoList* GetUndoList() override { return &undo; }
    void MarkModified() override { ++modified; }
    int32_t GetWidthDisplayMode() const override { return widthMode; }
    void SetWidthDisplayMode(int32_t m) override { widthMode = m; }
    double GetWidthScale() const override { return widthScale; }
    void SetWidthScale(double s) override { widthScale = s; }
    int32_t GetDefaultLineWidth() const override { return defaultWidth; }
    void SetDefaultLineWidth(int32_t w) override { defaultWidth = w; }
    int32_t GetCurrentColor() const override { return currentColor; }
    int32_t GetCurrentFillColor() const override { return currentFill; }
    double GetCurrentLinetypeScale() const override { return currentLtScale; }
    int32_t GetCurrentLineWidth() const override { return currentWidth; }

    int modified = 0;
    int32_t widthMode = 0;
    double widthScale = 1.0;
    int32_t defaultWidth = 250;
    int32_t currentColor = int32_t(0x80000100u);
    int32_t currentFill = int32_t(0x80000000u);
    double currentLtScale = 1.0;
    int32_t currentWidth = -1;
    // Declared last: destroyed first, after the blocks of a test are gone.
    DrUndoList undo;
};

// The kinds of the history, oldest first.
inline std::vector<int> Kinds(DrUndoList& undo) {
    std::vector<int> k;
    for (CWvObject* o = undo.GetRecords().GetHead(); o; o = o->m_next) k.push_back(o->m_type);
    return k;
}

// Resets every event record before and after the test.
class EventsFixture : public ::testing::Test {
protected:
    void SetUp() override { ResetEventRecords(); }
    void TearDown() override { ResetEventRecords(); }
};
