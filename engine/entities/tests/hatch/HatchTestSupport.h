// Fixture of the hatch and dimension tests: the entities fixture's drawing
// with its model space, a recorder of the change reports and the record
// builders of the entity tests.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "entities/tests/EntitiesFixture.h"
#include "database/entity/CDispBuffer.h"
#include "database/entity/DrDbBlock.h"
#include "database/tables/DrDbBlockTable.h"
#include "database/styles/DrDbDimStyle.h"
#include "database/styles/DrDbDimStyleTable.h"
#include "database/styles/DrDbTextStyle.h"
#include "database/styles/DrDbTextStyleTable.h"
#include "database/drawing/DrDrawingSettings.h"
#include "database/props/DrPropValue.h"
#include "database/tables/DrTableType.h"
#include "database/undo/DrUndoList.h"
#include "database/tests/EntityTestSupport.h"
#include "entities/tests/curves/CurveTestSupport.h"

class HatchFixture : public EntitiesFixture {
protected:
    template <class E>
    std::vector<uint8_t> RecordBytes(E& e) {
        return WriteToMemory([&](CWvStream& s) { e.WriteToStream(s); });
    }

    DrDbBlock& block = *drawing.GetBlockTable()->CreateModelSpace();
    RecordingReporter reporter;
};
