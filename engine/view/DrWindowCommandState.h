// The commands a CAD window runs, as the window itself sees them: its
// command objects, the running command and the resident distance and area
// commands, the prompt and the typed input, the pick mode and step, and the
// selection switches. A value held by the window (DrWindow::Commands()); the
// commands layer keeps the rest of its input state itself
// (engine/commands/input/DrWindowInput.h).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "view/DrWindowView.h"

class DrWindowCommand;

// The ids of the resident distance and area commands, which the window keeps
// at hand (`distance`, `area`).
inline constexpr int32_t kDrDistanceCommandId = 111;
inline constexpr int32_t kDrAreaCommandId = 112;

struct DrWindowCommandState {
    std::vector<std::unique_ptr<DrWindowCommand>> list;
    DrWindowCommand* current = nullptr;
    DrWindowCommand* distance = nullptr;
    DrWindowCommand* area = nullptr;
    char16_t prompt[kDrWindowTextCapacity] = {};
    char16_t input[kDrWindowTextCapacity] = {};
    // The answer to the last typed line that named no command, shown in the
    // prompt box while no command runs and nothing is typed.
    std::u16string notice;
    bool selectMode = true;
    int32_t pickMode = 1;
    uint8_t step = 0;
    int32_t inputState = 0;  // 2: input disabled
    bool twoPassSelection = true;

    void SetCurrent(DrWindowCommand* command) { current = command; }
    // 0 pointing, 1 picking, 2 selection window.
    void SetPickMode(int32_t mode) { pickMode = mode; }
    // The pick mode of no command: picking while the selection mode is on.
    void ResetPickMode() { pickMode = selectMode ? 1 : 0; }
    // The selection mode; without a running command the pick mode follows.
    void SetSelectMode(bool on) {
        selectMode = on;
        if (!current) ResetPickMode();
    }
    void ClearPrompt() { prompt[0] = 0; }
    // The prompt of a command's title: " title ", the title cut to 254 units.
    void SetPromptTitle(const char16_t* title);
    void ClearInput() { input[0] = 0; }
    // c after the typed input; false, nothing added, when the input holds
    // limit units.
    bool AppendInput(char16_t c, size_t limit) {
        const size_t n = std::char_traits<char16_t>::length(input);
        if (n >= limit || n + 1 >= kDrWindowTextCapacity) return false;
        input[n] = c;
        input[n + 1] = 0;
        return true;
    }
    bool RemoveLastInput() {
        const size_t n = std::char_traits<char16_t>::length(input);
        if (n == 0) return false;
        input[n - 1] = 0;
        return true;
    }
};
