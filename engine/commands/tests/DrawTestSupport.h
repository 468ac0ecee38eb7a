// The fixture of the drawing commands' tests: the command harness with undo
// of the model space.
#pragma once

#include "commands/tests/CommandTestSupport.h"
#include "database/undo/DrUndoList.h"

class DrawCommandsTest : public CommandTest {
public:
    bool Undo() { return drawing.GetUndoList()->Undo(model); }
};
