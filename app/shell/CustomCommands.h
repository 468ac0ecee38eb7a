// The application's own commands in every engine window: 30001 Sketch
// (freehand polylines), 30002 Explod (pick box until the right button),
// 30003 Calibrate and 30004 Calib_Class (two clicks; Calib_Class keeps the
// distance as `theApp`'s measured distance). The engine forwards each step of
// their command objects as event 155 to `CustomCommandProc`.
#pragma once

#include <cstdint>

#include "DraftelCore.h"

enum CustomCommandId : int32_t {
    kCmdSketch = 30001,
    kCmdExplod = 30002,
    kCmdCalibrate = 30003,
    kCmdCalibClass = 30004,
};

// Step codes of event 155 (event field 12010).
enum CustomCommandStep : int32_t {
    kStepCreated = 1,
    kStepDestroyed = 2,
    kStepStart = 3,
    kStepFinish = 4,
    kStepLeftDown = 5,
    kStepLeftUp = 6,
    kStepRightDown = 7,
    kStepRightUp = 8,
    kStepMouseMove = 9,
    kStepPaint = 10,
    kStepSnap = 11,
};

// A command object's state is held in its first handle slot
// (DR_PROP_CMD_HANDLE1); DR_PROP_CMD_CROSSHAIR hides (false) and restores
// (true) the cross-hair.

// One Sketch command object's state.
struct SketchState {
    DrHandle buffer = nullptr;
    int count = 0;
    DrHandle window = nullptr;
    DrHandle block = nullptr;
    int drawing = 0;
};

// One Calibrate or Calib_Class command object's state: the two clicks and
// the temporary marks of the current run.
struct CalibClassState {
    DrHandle command = nullptr;
    DrHandle buffer = nullptr;
    int count = 0;
    DrHandle window = nullptr;
    DrHandle block = nullptr;
    int active = 1;
    double xs[2] = {};
    double ys[2] = {};
    DrHandle firstMarker = nullptr;
    DrHandle secondMarker = nullptr;
    DrHandle line = nullptr;
};

// One Explod command object's state.
struct ExplodeState {
    DrHandle command = nullptr;
    DrHandle window = nullptr;
};

// Event 155; answers go through drEventReturnCode.
int32_t CustomCommandProc(DrHandle event);
