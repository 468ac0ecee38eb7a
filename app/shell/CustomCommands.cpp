// The custom commands' steps. Each command object keeps its own state in
// its property 2030 (made at creation, freed at destruction), so a second
// engine window has its own runs and its destruction frees only its own
// point buffers.
#include "CustomCommands.h"

#include <cmath>

#include "FerroluxApp.h"

namespace {

// The window property of the block a window shows.

template <class State>
State* StateOf(DrHandle command) {
    // The cast is unchecked, so the type must be the one that the same command stored at creation.
    // The result is null before creation and after FreeState.
    return static_cast<State*>(drPropGetHandle(command, DR_PROP_CMD_HANDLE1));
}

template <class State>
void FreeState(DrHandle command) {
    // The handle is cleared after the delete, so a step arriving later finds null and returns
    // instead of using freed memory.
    delete StateOf<State>(command);
    drPropPutHandle(command, DR_PROP_CMD_HANDLE1, nullptr);
}

// A run may hold several strokes: a press begins one, moves extend it, and the release turns it
// into a polyline. The state lives as long as the command object, not just for one run.
void SketchStep(int32_t step, DrHandle command, DrHandle window, double x, double y) {
    if (step == kStepCreated) {
        auto* state = new SketchState;
        state->buffer = drPaint_CreatePtbuf();
        drPropPutHandle(command, DR_PROP_CMD_HANDLE1, state);
        return;
    }
    // Creation is handled above because there is no state yet; all other steps need one and are
    // ignored without it.
    SketchState* state = StateOf<SketchState>(command);
    if (!state) return;
    switch (step) {
    case kStepDestroyed:
        // The state owns the point buffer, so the buffer goes first, while the state that holds
        // its handle still exists.
        drPaint_DeletePtbuf(state->buffer);
        FreeState<SketchState>(command);
        break;
    case kStepStart:
        // What an earlier run left behind is reset here, and the block is the one that the window
        // shows at the start of this run.
        state->drawing = 0;
        state->window = window;
        state->block = drPropGetHandle(window, DR_PROP_WND_BLOCK);
        drPaint_PtbufClear(state->buffer);
        state->count = 0;
        drEventReturnCode(1);
        break;
    case kStepLeftDown:
        if (drPaint_PtbufAddPoint2(state->buffer, x, y) == 1) ++state->count;
        state->drawing = 1;
        drCmdCursorText(command, u"Move cursor to draw");
        drWndRedraw(state->window);
        break;
    case kStepMouseMove:
        if (state->drawing == 1) {
            // Points are collected only between press and release; the buffer is drawn in the
            // window as a preview, and nothing enters the block yet.
            if (drPaint_PtbufAddPoint2(state->buffer, x, y) == 1) ++state->count;
            drPaint_DrawPtbuf(state->window, state->buffer, 0);
            drCmdCursorText(command, u"Release button to stop");
        } else {
            drCmdCursorText(command, u"Press left button");
        }
        break;
    case kStepLeftUp: {
        // A release without a press of this run (the click that started
        // the command) has no stroke to keep.
        if (state->drawing != 1 || !state->block) break;
        state->drawing = 0;
        // The polyline is added empty, then filled from the buffer, and the block is updated only
        // once the points are in.
        DrHandle polyline = drBlockAddPolyline(state->block, 0, 0, 0);
        drPlineFromPtbuf(polyline, state->buffer);
        drBlockUpdate(state->block, 0, polyline);
        drWndRedraw(window);
        // Without this the next stroke of the same run would begin with the points of this one.
        drPaint_PtbufClear(state->buffer);
        state->count = 0;
        break;
    }
    case kStepRightDown: drCmdExit(command); break;
    default: break;
    }
}

// The crosshair is switched off for the length of a run and a pick box is drawn at each mouse move
// instead. The finish step has to switch it on again.
void ExplodStep(int32_t step, DrHandle command, DrHandle window) {
    if (step == kStepCreated) {
        auto* state = new ExplodeState;
        state->command = command;
        drPropPutHandle(command, DR_PROP_CMD_HANDLE1, state);
        return;
    }
    ExplodeState* state = StateOf<ExplodeState>(command);
    if (!state) return;
    switch (step) {
    case kStepDestroyed: FreeState<ExplodeState>(command); break;
    case kStepStart:
        state->window = window;
        drPropPutBool(state->command, DR_PROP_CMD_CROSSHAIR, 0);
        drEventReturnCode(1);
        break;
    case kStepFinish: drPropPutBool(state->command, DR_PROP_CMD_CROSSHAIR, 1); break;
    case kStepMouseMove:
        drPaint_DrawPickBox(state->window);
        drCmdCursorText(state->command, u"Pick entity");
        break;
    case kStepRightDown: drCmdExit(state->command); break;
    default: break;
    }
}

// Takes the run's temporary marks out of the block again.
void EraseMarks(CalibClassState& s) {
    // The loop runs over the addresses of the handles so that it can null them. A second call then
    // finds no marks and does nothing, which lets both the second click and the finish step call
    // it.
    bool erased = false;
    for (DrHandle* mark : {&s.firstMarker, &s.secondMarker, &s.line}) {
        if (!*mark) continue;
        drEntErase(*mark, 1);
        *mark = nullptr;
        erased = true;
    }
    // One purge after the loop covers all marks erased in it, and none runs when there was nothing
    // to erase.
    if (erased && s.block) drBlockPurge(s.block);
}

// Serves both calibration commands, which differ only in `keepDistance`: with it the distance
// between the two clicks goes to the application, without it the clicks leave no result there.
void CalibrateStep(int32_t step, DrHandle command, DrHandle window, double x, double y, bool keepDistance,
                   FerroluxApp* app) {
    if (step == kStepCreated) {
        auto* s = new CalibClassState;
        s->command = command;
        s->buffer = drPaint_CreatePtbuf();
        drPropPutHandle(command, DR_PROP_CMD_HANDLE1, s);
        return;
    }
    CalibClassState* s = StateOf<CalibClassState>(command);
    if (!s) return;
    switch (step) {
    case kStepDestroyed:
        drPaint_DeletePtbuf(s->buffer);
        FreeState<CalibClassState>(command);
        break;
    case kStepStart:
        s->active = 0;
        s->window = window;
        s->block = drPropGetHandle(window, DR_PROP_WND_BLOCK);
        drPaint_PtbufClear(s->buffer);
        s->count = 0;
        drEventReturnCode(1);
        break;
    case kStepFinish:
        // A run cancelled after its first click still has its first marker.
        EraseMarks(*s);
        drWndRedraw(s->window);
        break;
    case kStepLeftDown: {
        // The old count is the index of this click: 0 for the first point, 1 for the second. The
        // test below lets only these two be stored, so a further click cannot write past them.
        const int i = s->count;
        s->count = i + 1;
        s->active = 1;
        if (s->count <= 2 && s->block) {
            s->xs[i] = x;
            s->ys[i] = y;
            if (s->count == 1) {
                s->firstMarker = drBlockAddPoint(s->block, x, y);
            } else {
                s->secondMarker = drBlockAddPoint(s->block, x, y);
                s->line = drBlockAddLine(s->block, s->xs[0], s->ys[0], s->xs[1], s->ys[1]);
                // The distance is the straight line between the points: clicks at (1, 2) and (4,
                // 6) give differences of 3 and 4 and a distance of 5.
                if (keepDistance && app) app->SetMeasuredDistance(std::hypot(s->xs[1] - s->xs[0], s->ys[1] - s->ys[0]));
                // The marks are gone before the command is asked to exit, so the finish step has
                // none left to remove.
                EraseMarks(*s);
                drCmdExit(s->command);
            }
        }
        drWndRedraw(s->window);
        break;
    }
    case kStepMouseMove: {
        const char16_t* text = nullptr;
        // The prompt follows the number of clicks so far. Above two no text is chosen, and the
        // cursor text stays as it was.
        if (s->active == 0 || s->count == 0)
            text = u"Click Left Mouse Button at First Point";
        else if (s->count == 1)
            text = u"Click Left Mouse Button at Secont Point";
        else if (s->count == 2)
            text = u"Distance Calculation & Calibration is Done ";
        if (text) drCmdCursorText(s->command, text);
        break;
    }
    default: break;
    }
}

}  // namespace

// One procedure serves the four commands in every window. The identifier selects the step
// function, and the command object from the event leads to the state of that one command.
int32_t CustomCommandProc(DrHandle event) {
    auto* app = static_cast<FerroluxApp*>(drPropGetHandle(event, DR_PROP_EVENT_POINTER));
    const int32_t step = drPropGetInt(event, DR_PROP_EVENT_STEP);
    const int32_t id = drPropGetInt(event, DR_PROP_EVENT_INT1);
    // The test takes the step numbers as one unbroken range from kStepCreated to kStepSnap; a step
    // outside it reaches no command.
    if (step < kStepCreated || step > kStepSnap) return 0;
    DrHandle command = drPropGetHandle(event, DR_PROP_EVENT_OBJECT2);
    DrHandle window = drPropGetHandle(event, DR_PROP_EVENT_WINDOW);
    const double x = drPropGetFloat(event, DR_PROP_EVENT_DOUBLE1);
    // The y coordinate is the property right after x.
    const double y = drPropGetFloat(event, DR_PROP_EVENT_DOUBLE1 + 1);
    switch (id) {
    case kCmdSketch: SketchStep(step, command, window, x, y); break;
    case kCmdExplod: ExplodStep(step, command, window); break;
    case kCmdCalibrate: CalibrateStep(step, command, window, x, y, false, app); break;
    case kCmdCalibClass: CalibrateStep(step, command, window, x, y, true, app); break;
    default: break;
    }
    return 0;
}
