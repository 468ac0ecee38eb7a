// The commands as the CAD window drives them: the command object's
// interface, the command table every new window builds its commands from,
// and the state a layer above keeps for each window.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/types.h"
#include "geometry/CGePoint.h"

class DrWindow;

// State a layer above keeps for each window (the commands layer's input
// state): the window owns it and deletes it with itself.
class DrWindowLayerState {
public:
    virtual ~DrWindowLayerState() = default;
};

// A command object of a window, as the window drives it.
class DrWindowCommand {
public:
    virtual ~DrWindowCommand() = default;
    virtual int32_t GetCommandId() const = 0;
    // Set while the window ends the command.
    virtual void SetFinishing(bool on) = 0;
    // Whether the command takes object snaps.
    virtual bool TakesSnap() const = 0;
    // Ends the command from outside its own steps (Escape, another command,
    // the window going), with a code the command reads.
    virtual void CutShort(int32_t code) = 0;
    // The rubber band at the cursor.
    virtual void OnMouseMove(os::HDC dc, const CGePoint& point, os::Point pixel, bool shift, bool ctrl,
                             os::COLORREF color) = 0;
    // True with an adjusted point; false declines.
    virtual bool AdjustPoint(const CGePoint& point, CGePoint& out, int32_t mode) = 0;
};

// One row of the command table: the window creates a command object of
// each row, in table order, skipping ids it already holds.
struct DrCommandTableEntry {
    int32_t id = 0;
    const char16_t* name = nullptr;       // typed or run by name; may be empty
    const char16_t* promptKey = nullptr;  // UI string key; may be empty
    DrWindowCommand* (*create)(DrWindow& window, const DrCommandTableEntry& entry) = nullptr;
};

// The table every new window builds its commands from is
// ViewHooks().commandTable (DrWindowHooks.h).
