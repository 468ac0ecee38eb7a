// Host commands and host grips: drCreateCommand adds a host command to a
// window, the drCmd* functions steer a running command (checked by the
// command tag alone, the error code left alone) and the drGrip* functions
// keep the window's list of host grips.
#include <cmath>
#include <numbers>

#include "DraftelCore.h"
#include "api/DrApiFrame.h"
#include "api/window/WindowArgs.h"
#include "base/CWvLangTable.h"
#include "commands/framework/CCmd_CUSTOM.h"
#include "commands/framework/DrCommandRun.h"
#include "commands/input/DrGrips.h"
#include "view/DrWindow.h"
#include "view/DrWindowChanges.h"
#include "view/DrWindowHostOptions.h"

namespace {

constexpr uint16_t kCommandTag = CBaseCmd::kTag;
constexpr int kGripKindMax = 6;
constexpr size_t kCursorTextMax = 255;

CBaseCmd* CommandArg(void* handle) {
    // The tag is checked first and the class after it. An object that carries the tag but is no
    // CBaseCmd gives null from the dynamic_cast, not a wrong pointer.
    auto* object = ApiClassObject(handle, kCommandTag);
    return object ? dynamic_cast<CBaseCmd*>(object) : nullptr;
}

// For these two kinds a grip's angle follows from its base and point, and the caller's angle is
// ignored. Both drGripAdd and drGripSet decide by this test.
bool IsDirectional(uint8_t kind) { return kind == 2 || kind == 6; }

// The direction from base to point in 0 .. 2 pi; exact on the axes and 0
// when the two coincide.
double DirectionAngle(const CGePoint& base, const CGePoint& point) {
    const double dx = point.x - base.x, dy = point.y - base.y;
    if (dx == 0.0 && dy == 0.0) return 0.0;
    if (dy == 0.0) return dx > 0.0 ? 0.0 : std::numbers::pi;
    if (dx == 0.0) return dy > 0.0 ? std::numbers::pi / 2.0 : 3.0 * std::numbers::pi / 2.0;
    const double a = std::atan2(dy, dx);
    // atan2 gives -pi .. pi, so the lower half is shifted by a full turn: from (0, 0) to (1, -1)
    // it gives -pi/4, which becomes 7 pi/4.
    return a < 0.0 ? a + 2.0 * std::numbers::pi : a;
}

}  // namespace

extern "C" {

DRAPI DrHandle drCreateCommand(DrHandle hWnd, int32_t id, const char16_t* promptKey) {
    return ApiCall<DrHandle>(nullptr, [&]() -> DrHandle {
        DrWindow* w = CheckedWindow(hWnd);
        // Checked before the command is created, so a refused id leaves nothing to free.
        if (!w || id < CCmd_CUSTOM::kFirstId) return nullptr;
        auto* command = new CCmd_CUSTOM(w, id, promptKey);
        // A duplicate id: the window destroys the new object (step 2).
        if (!w->AddCommand(command)) return nullptr;
        // The cast fixes the handle to the address of the CWvObject base, whatever other bases the
        // class has.
        return static_cast<CWvObject*>(command);
    });
}

DRAPI int32_t drCmdExit(DrHandle hCmd) {
    return ApiCall(0, [&] {
        CBaseCmd* c = CommandArg(hCmd);
        if (!c) return 0;
        c->Exit();
        return 1;
    });
}

DRAPI int32_t drCmdCursorText(DrHandle hCmd, const char16_t* text) {
    return ApiCall(0, [&] {
        CBaseCmd* c = CommandArg(hCmd);
        if (!c) return 0;
        // A command without a window has nowhere to show the text, yet the call counts as done.
        // drCmdMessage gives 0 in the same case, because its result is the answer from Message.
        if (!c->Window()) return 1;
        // The text is looked up in the language table first. Null skips the lookup and is passed
        // on as null, not as empty text.
        c->Window()->Change().SetCursorText(text ? LangTable().GetText(text) : nullptr, kCursorTextMax);
        return 1;
    });
}

DRAPI int32_t drCmdMessage(DrHandle hCmd, const char16_t* text, uint32_t type) {
    return ApiCall(0, [&] {
        CBaseCmd* c = CommandArg(hCmd);
        if (!c || !c->Window()) return 0;
        return int32_t(c->Message(text ? text : u"", type));
    });
}

DRAPI int32_t drCmdResetLastPt(DrHandle hCmd) {
    return ApiCall(0, [&] {
        CBaseCmd* c = CommandArg(hCmd);
        if (!c) return 0;
        if (c->Window()) ResetLastClick(*c->Window());
        return 1;
    });
}

DRAPI int32_t drGripAdd(DrHandle hWnd, void* owner, int32_t key, int32_t kind, double x, double y, double angle,
                        double baseX, double baseY) {
    return ApiCall(0, [&] {
        DrWindow* w = CheckedWindow(hWnd);
        // The range is tested on the full integer, before the cast to uint8_t below, which would
        // turn 256 into the valid kind 0.
        if (!w || kind < 0 || kind > kGripKindMax) return 0;
        DrHostGrip g;
        // The owner's address is kept as a number and not followed here; together with the key it
        // is what drGripSet searches by.
        g.userValue = reinterpret_cast<intptr_t>(owner);
        g.key = key;
        g.kind = uint8_t(kind);
        g.point = {x, y};
        if (IsDirectional(g.kind)) {
            g.base = {baseX, baseY};
            // Base (0, 0) and point (0, 5) give pi/2 here. For the other kinds baseX and baseY are
            // ignored and the base is the point itself.
            g.angle = DirectionAngle(g.base, g.point);
        } else {
            g.base = g.point;
            g.angle = angle;
        }
        w->Change().AddHostGrip(g);
        return 1;
    });
}

DRAPI int32_t drGripSet(DrHandle hWnd, void* owner, int32_t key, double x, double y, double angle, double baseX,
                        double baseY) {
    return WithWindow(hWnd, [&](DrWindow* w) {
        // The grip found is edited in place and its kind stays as drGripAdd set it. If none
        // matches, the result is 0 and no grip is added.
        DrHostGrip* g = FindHostGrip(*w, reinterpret_cast<intptr_t>(owner), key);
        if (!g) return 0;
        g->point = {x, y};
        if (IsDirectional(g->kind)) {
            g->base = {baseX, baseY};
            g->angle = DirectionAngle(g->base, g->point);
            return 1;
        }
        // For kind 1 the base moves along with the point; kinds 0, 3, 4 and 5 keep the base they
        // had.
        if (g->kind == 1) g->base = g->point;
        g->angle = angle;
        return 1;
    });
}

DRAPI int32_t drGripClear(DrHandle hWnd) {
    return WithWindow(hWnd, [&](DrWindow* w) { w->Change().ClearHostGrips(); });
}

}  // extern "C"
