#include "base/win32/EngineClasses.h"

#include "core/window.h"

namespace {

// A class name has at most 255 units (the platform refuses longer ones).
struct Registered {
    char16_t name[256];
    os::HINSTANCE instance;
};

// Constant initialised and trivially destroyed, so it is still there when
// the library's last destructors run at unload.
constexpr int kCapacity = 32;
Registered g_classes[kCapacity];
int g_count = 0;

void Remember(const char16_t* name, os::HINSTANCE instance) {
    if (g_count == kCapacity) return;
    Registered& r = g_classes[g_count++];
    int n = 0;
    for (; name[n] && n < 255; ++n) r.name[n] = name[n];
    r.name[n] = 0;
    r.instance = instance;
}

}  // namespace

os::ATOM RegisterEngineClass(const os::WNDCLASSEX& wc) {
    const os::ATOM atom = os::RegisterClassEx(&wc);
    if (atom == 0) return 0;
    Remember(wc.lpszClassName, wc.hInstance);
    return atom;
}

os::ATOM RegisterEngineClass(const os::WNDCLASS& wc) {
    const os::ATOM atom = os::RegisterClass(&wc);
    if (atom == 0) return 0;
    Remember(wc.lpszClassName, wc.hInstance);
    return atom;
}

int UnregisterEngineClasses() {
    int done = 0, kept = 0;
    for (int i = 0; i < g_count; ++i) {
        if (os::UnregisterClass(g_classes[i].name, g_classes[i].instance)) ++done;
        else g_classes[kept++] = g_classes[i];
    }
    g_count = kept;
    return done;
}
