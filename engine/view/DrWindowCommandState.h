// The commands a CAD window runs, as the window itself sees them: its
// command objects, the running command and the resident distance and area
// commands, the prompt and the typed input, the pick mode and step, and the
// selection switches. A value held by the window (DrWindow::Commands()); the
// commands layer keeps the rest of its input state itself
// (engine/commands/input/DrWindowInput.h).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "view/DrWindowView.h"

class DrWindowCommand;

struct DrWindowCommandState {
    std::vector<std::unique_ptr<DrWindowCommand>> list;
    DrWindowCommand* current = nullptr;
    DrWindowCommand* distance = nullptr;
    DrWindowCommand* area = nullptr;
    char16_t prompt[kDrWindowTextCapacity] = {};
    char16_t input[kDrWindowTextCapacity] = {};
    bool selectMode = true;
    int32_t pickMode = 1;
    uint8_t step = 0;
    int32_t inputState = 0;  // 2: input disabled
    bool twoPassSelection = true;
};
