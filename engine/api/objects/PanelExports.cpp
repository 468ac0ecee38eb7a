// The property window and command-line window functions, and their
// properties 11001-11003. None of them touches the error code.
#include <memory>

#include "DrApiFrame.h"
#include "DraftelCore.h"
#include "api/DrApiHooks.h"
#include "api/objects/ObjectProps.h"
#include "core/os.h"
#include "database/props/DrPropSlots.h"
#include "environment/panels/DrCmdwin.h"
#include "environment/panels/DrPropWnd.h"

namespace {

// A valid handle for the refresh and resize functions: the magic matches and
// the native window still exists.
DrPropWnd* LivePropWnd(void* h) {
    DrPropWnd* p = DrPropWnd::FromHandle(h);
    // The object can outlive its native window, so matching the handle alone is not enough before
    // the window is updated or resized.
    return p && os::IsWindow(p->m_hWnd) ? p : nullptr;
}

DrCmdwin* LiveCmdwin(void* h) {
    DrCmdwin* c = DrCmdwin::FromHandle(h);
    return c && c->m_hFrame && os::IsWindow(c->m_hFrame) ? c : nullptr;
}

// A bool put through the bool or the int slot.
bool PutBool(int kind, bool& value) {
    // The output stays unchanged when the kind is neither bool nor int, and the callers then
    // refuse the put.
    const DrPropSlots& s = PropSlots();
    if (kind == kPropBool) value = s.boolValue;
    else if (kind == kPropInt) value = s.intValue != 0;
    else return false;
    return true;
}

// The command-line window behind a handle as the CAD window writes it.
DrCommandLineLink* CommandLineOf(void* handle) {
    DrCmdwin* c = DrCmdwin::FromHandle(handle);
    return c ? &c->Link() : nullptr;
}

}  // namespace

void RegisterPanelHooks() { ApiHooks().commandLine = &CommandLineOf; }

// One handler serves both panels. The handle is tried as a command-line window first and then as a
// property window, and each answers just its own ids: 11001 for the former, 11002 and 11003 for
// the latter.
bool PanelPropGet(void* handle, int id, int) {
    DrPropSlots& s = PropSlots();
    if (DrCmdwin* c = DrCmdwin::FromHandle(handle)) {
        if (id != 11001) return false;
        s.boolValue = c->IsShown();
        s.intValue = s.boolValue ? 1 : 0;
        return true;
    }
    DrPropWnd* p = DrPropWnd::FromHandle(handle);
    if (!p) return false;
    if (id == 11002) {
        s.boolValue = p->IsVisible();
        s.intValue = s.boolValue ? 1 : 0;
        return true;
    }
    if (id == 11003) {
        s.doubleValue = p->GetDivider();
        return true;
    }
    return false;
}

bool PanelPropPut(void* handle, int id, int kind) {
    bool on = false;
    if (DrCmdwin* c = DrCmdwin::FromHandle(handle)) {
        if (id != 11001 || !PutBool(kind, on)) return false;
        c->Show(on);
        return true;
    }
    DrPropWnd* p = DrPropWnd::FromHandle(handle);
    if (!p) return false;
    if (id == 11002) {
        if (!PutBool(kind, on)) return false;
        // Acts on a change of state alone. Putting true on a window already visible does not
        // rebuild it; drPropsUpdate does that.
        if (on != p->IsVisible()) {
            p->Show(on);
            // The list is rebuilt as the window appears, with the same flag that drPropsUpdate
            // passes for a nonzero rebuild.
            if (on) p->Update(true);
        }
        return true;
    }
    if (id == 11003) {
        // The divider takes a double and nothing else; an int put is refused, not converted.
        if (kind != kPropDouble) return false;
        p->SetDivider(PropSlots().doubleValue);
        return true;
    }
    return false;
}

extern "C" {

DRAPI DrHandle drCreateProps(DrNativeWindow parent) {
    return ApiCall<DrHandle>(nullptr, [&]() -> DrHandle {
        // The unique_ptr frees the window object if Create throws. After release the caller owns
        // it and gives it back through drDeleteProps.
        auto p = std::make_unique<DrPropWnd>();
        p->Create(static_cast<os::HWND>(parent));
        return p.release();
    });
}

DRAPI int32_t drDeleteProps(DrHandle propWnd) {
    return ApiCall<int32_t>(0, [&]() -> int32_t {
        // Uses FromHandle and not LivePropWnd, so the object can still be freed after its native
        // window is gone. The handle must not be used afterwards.
        DrPropWnd* p = DrPropWnd::FromHandle(propWnd);
        if (!p) return 0;
        delete p;
        return 1;
    });
}

DRAPI int32_t drPropsUpdate(DrHandle propWnd, int32_t rebuild) {
    return ApiCall<int32_t>(0, [&]() -> int32_t {
        DrPropWnd* p = LivePropWnd(propWnd);
        if (!p) return 0;
        p->Update(rebuild != 0);
        return 1;
    });
}

DRAPI int32_t drPropsResize(DrHandle propWnd, int32_t x, int32_t y, int32_t width, int32_t height) {
    return ApiCall<int32_t>(0, [&]() -> int32_t {
        DrPropWnd* p = LivePropWnd(propWnd);
        if (!p) return 0;
        // A hidden window ignores the new rectangle, yet the call returns 1. A host that resizes
        // while the window is hidden has to send the size again after showing it.
        if (p->IsVisible()) p->Resize(x, y, width, height);
        return 1;
    });
}

DRAPI DrHandle drCreateCmdwin(DrNativeWindow parent, int32_t x, int32_t y, int32_t width, int32_t height) {
    return ApiCall<DrHandle>(nullptr, [&]() -> DrHandle {
        // Same ownership as in drCreateProps: held locally during Create, then handed to the
        // caller as a raw handle.
        auto c = std::make_unique<DrCmdwin>();
        c->Create(x, y, width, height, static_cast<os::HWND>(parent));
        return c.release();
    });
}

DRAPI int32_t drCmdwinUpdate(DrHandle cmdwin) {
    return ApiCall<int32_t>(0, [&]() -> int32_t {
        DrCmdwin* c = LiveCmdwin(cmdwin);
        if (!c) return 0;
        c->SetPrompt(nullptr);
        return 1;
    });
}

DRAPI int32_t drCmdwinResize(DrHandle cmdwin, int32_t x, int32_t y, int32_t width, int32_t height) {
    return ApiCall<int32_t>(0, [&]() -> int32_t {
        DrCmdwin* c = LiveCmdwin(cmdwin);
        if (!c) return 0;
        // Applied whether or not the window is shown, in contrast to drPropsResize.
        c->Move(x, y, width, height);
        return 1;
    });
}

}  // extern "C"
