/*
 * Hands out a window's input state, creating it when a writable window first asks and lending a
 * const window shared defaults until then.
 */
#include "commands/input/DrWindowInput.h"

#include <memory>

#include "view/DrWindow.h"

DrWindowInput& InputOf(DrWindow& window) {
    if (!window.GetInputState()) window.SetInputState(std::make_unique<DrWindowInput>());
    return static_cast<DrWindowInput&>(*window.GetInputState());
}

const DrWindowInput& InputOf(const DrWindow& window) {
    static const DrWindowInput defaults;
    const DrWindowLayerState* state = window.GetInputState();
    return state ? static_cast<const DrWindowInput&>(*state) : defaults;
}
