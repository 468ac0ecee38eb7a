// The status bar functions (on the CAD window's DrStatbar) and the progress
// functions (on the API's one ProgressBox). None of the status bar functions
// touches the error code; drProgressCreate sets it only when it is handed a
// CAD window.
#include <memory>

#include "DrApiError.h"
#include "DrApiFrame.h"
#include "DrApiHandles.h"
#include "DraftelCore.h"
#include "core/os.h"
#include "environment/DrDefaultStrings.h"
#include "environment/DrEnvFolders.h"
#include "environment/ProgressBox.h"
#include "view/panels/DrStatbar.h"

namespace {

// Gives C callers status bars as separate objects and progress display as one shared box. A bar's
// handle comes from drCreateStatbar, is resolved by DrStatbar::FromHandle in the later calls and
// ends in drDeleteStatbar; a handle that does not resolve gives 0. The progress calls share this
// function's static box and g_progressOwner: drProgressCreate opens the window and stores its
// owner, the range, text and position calls act on the box, and drProgressDelete closes it and
// hands the focus back.
ProgressBox& ApiProgress() {
    static ProgressBox box;
    return box;
}

// The owner the box was made for; the focus goes to it when the box goes.
os::HWND g_progressOwner = nullptr;

}  // namespace

DrHandle drCreateStatbar(DrNativeWindow parent) {
    return ApiCall<DrHandle>(nullptr, [&]() -> DrHandle {
        auto bar = std::make_unique<DrStatbar>();
        os::HWND window = bar->Create(static_cast<os::HWND>(parent));
        // On this return the unique_ptr destroys the bar. Ownership passes to the caller by
        // release() once the window exists, and drDeleteStatbar ends it.
        if (!window || !os::IsWindow(window)) return nullptr;
        return bar.release();
    });
}

int32_t drDeleteStatbar(DrHandle bar) {
    return ApiCall<int32_t>(0, [&]() -> int32_t {
        DrStatbar* b = DrStatbar::FromHandle(bar);
        if (!b) return 0;
        delete b;
        return 1;
    });
}

int32_t drStatbarCell(DrHandle bar, int32_t id, int32_t left) {
    return ApiCall<int32_t>(0, [&]() -> int32_t {
        DrStatbar* b = DrStatbar::FromHandle(bar);
        if (!b) return 0;
        // Going through uint32_t zero-extends the id: -1 becomes 4294967295. drStatbarText widens
        // the same way, and the two must agree for a text to find its cell.
        b->AddCell(int64_t(uint32_t(id)), left);
        return 1;
    });
}

int32_t drStatbarText(DrHandle bar, int32_t id, const char16_t* text) {
    return ApiCall<int32_t>(0, [&]() -> int32_t {
        DrStatbar* b = DrStatbar::FromHandle(bar);
        return b && b->SetText(int64_t(uint32_t(id)), text) ? 1 : 0;
    });
}

int32_t drStatbarResize(DrHandle bar, int32_t x, int32_t y, int32_t width, int32_t height) {
    return ApiCall<int32_t>(0, [&]() -> int32_t {
        DrStatbar* b = DrStatbar::FromHandle(bar);
        if (!b) return 0;
        b->Resize(x, y, width, height);
        return 1;
    });
}

int32_t drStatbarRedraw(DrHandle bar) {
    return ApiCall<int32_t>(0, [&]() -> int32_t {
        DrStatbar* b = DrStatbar::FromHandle(bar);
        if (!b) return 0;
        b->Invalidate();
        return 1;
    });
}

int32_t drProgressCreate(DrHandle owner, int32_t width, int32_t height, const char16_t* caption) {
    return ApiCall<int32_t>(0, [&]() -> int32_t {
        ProgressBox& box = ApiProgress();
        // One progress window at a time. IsWindow is asked too, so a box whose window was
        // destroyed elsewhere does not block a new one.
        if (box.Window() && os::IsWindow(box.Window())) return 0;
        os::HWND parent = nullptr;
        // The order matters: null takes the active window, a native window is used as it is, and
        // what is left must resolve as a CAD window.
        if (!owner) {
            parent = os::GetActiveWindow();
        } else if (os::IsWindow(static_cast<os::HWND>(owner))) {
            parent = static_cast<os::HWND>(owner);
        } else {
            const os::HWND area = ApiWindowHwnd(owner);
            if (!area) {
                DrApiError::SetCode(DR_ERR_WRONG_OBJECT);
                return 0;
            }
            DrApiError::SetCode(DR_ERR_NONE);
            parent = area;
        }
        const char16_t* title = ResolveKeyReference(caption ? caption : u"");
        if (!box.Create(EngineModule(), parent, width, height, title)) return 0;
        // Stored after Create succeeded, so a failed call leaves the former owner in place.
        g_progressOwner = parent;
        return 1;
    });
}

int32_t drProgressStart(int32_t first, int32_t second) {
    return ApiCall<int32_t>(0, [&]() -> int32_t {
        ApiProgress().SetRange(first, second);
        return 1;
    });
}

int32_t drProgressSetText(const char16_t* text) {
    return ApiCall<int32_t>(0, [&]() -> int32_t {
        ApiProgress().SetText(ResolveKeyReference(text ? text : u""));
        return 1;
    });
}

int32_t drProgressSetPos(int32_t position) {
    return ApiCall<int32_t>(0, [&]() -> int32_t { return ApiProgress().SetPos(position) ? 1 : 0; });
}

int32_t drProgressInc(void) {
    return ApiCall<int32_t>(0, [&]() -> int32_t { return ApiProgress().Step() ? 1 : 0; });
}

int32_t drProgressDelete(void) {
    return ApiCall<int32_t>(0, [&]() -> int32_t {
        const os::HWND owner = g_progressOwner;
        // Cleared before Close and whatever its result, so a second delete does not move the focus
        // again.
        g_progressOwner = nullptr;
        if (!ApiProgress().Close()) return 0;
        if (owner && os::IsWindow(owner)) os::SetFocus(owner);
        return 1;
    });
}
