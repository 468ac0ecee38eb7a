// Running commands in a CAD window: ExecuteCommand is the one entry by which
// anything runs a command or a view action by id. It carries out the view
// and magnifier ids itself, cuts a running command short, starts the new one
// and, when its Start asks for it, runs the command loop (a nested message
// loop) until the command is finished. Also the window's command list
// helpers, the recent-commands list and the last point of typed input.
#pragma once

#include <cstdint>
#include <string>

#include "commands/framework/DrPlainCommandTable.h"
#include "geometry/CGePoint.h"

class CBaseCmd;
class DrWindow;

// Ids ExecuteCommand treats itself (with kCmdSelectOn and kCmdSelectOff of
// the plain commands, which keep the pick mode they set).
enum DrCommandRunId : int32_t {
    kCmdPrint = 3,
    kCmdZoomIn = 401,
    kCmdZoomOut = 402,
    kCmdZoomExtents = 403,
    kCmdZoomPage = 404,
    kCmdZoomPrevious = 405,
    kCmdZoomLimits = 406,
    kCmdPanLeft = 407,
    kCmdPanRight = 408,
    kCmdPanUp = 409,
    kCmdPanDown = 410,
    kCmdMagnifierOn = 431,
    kCmdMagnifierZoomLast = 439,
    kCmdCancel = 1003,
};

// Runs a command or view action; see the notes in the source for the steps.
// False for a passive window, during print preview for any id but 3 and
// 1003, for an id without a command, and when the command loop found its
// command ended from inside (or its window destroyed).
bool ExecuteCommand(DrWindow& window, int32_t id, uint32_t param);

// Ends the running command from Escape handling (the Escape key passes 1);
// a non-zero code gives the window the keyboard focus.
void AbortCommand(DrWindow& window, int32_t escapeCode, bool flag);

// The tail of every command run and magnifier action.
void AfterCommand(DrWindow& window, int32_t id);

// The running command (null when none).
CBaseCmd* GetRunningCommand(const DrWindow& window);
// Appends a plain command; null (nothing made) when the id is present.
CBaseCmd* AddPlainCommand(DrWindow& window, int32_t id, const char16_t* name, const char16_t* promptKey);

// The recent-commands list: id in front, once; the older ids behind.
void PushRecentCommand(DrWindow& window, int32_t id);
// Id of an entry, with the command's name and localised title (either out
// may be null); 0 and empty outs beyond the list or for a gone command.
int32_t GetRecentCommand(const DrWindow& window, int index, std::u16string* nameOut, std::u16string* promptOut);

// The last point of typed input: with a point, a valid last point becomes
// the previous one; null clears both.
void SetLastPoint(DrWindow& window, const CGePoint* point);
bool GetLastPoint(const DrWindow& window, CGePoint& out);
bool HasLastPoint(const DrWindow& window);
// The last click becomes "none", so the next press is never a repeat.
void ResetLastClick(DrWindow& window);
