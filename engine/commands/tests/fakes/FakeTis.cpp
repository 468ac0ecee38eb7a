// A stand-in camera library for the camera binding tests: two devices
// ("Cam A" and "Cam B", unique names "uA" and "uB") giving 4 x 2 pictures of
// 24 bits whose bytes count the snapshots. Built complete, without
// IC_SnapImage (FAKE_TIS_NO_SNAP) and without the optional IC_QueryValue
// (FAKE_TIS_NO_QUERY).
#include <cstdio>
#include <cstring>

// C linkage keeps the names unmangled and default visibility exports them, so that a lookup by
// plain name finds them.
#define EXPORT extern "C" __attribute__((visibility("default")))

namespace {
// This state belongs to the loaded library, not to a grabber, so all handles share the open device
// and the counters.
int g_devices = 2;
int g_snaps = 0;
int g_grabbers = 0;
// Points into kNames while a device is open and is null otherwise.
const char* g_open = nullptr;
unsigned char g_pixels[4 * 2 * 3] = {};
const char* kNames[] = {"Cam A", "Cam B"};
const char* kUnique[] = {"uA", "uB"};

// Fails without an open device or a usable buffer. Otherwise it writes a terminated text cut to
// the buffer, such as "unique Cam A".
int NameInto(char* out, int size, const char* prefix) {
    if (!g_open || !out || size <= 0) return 0;
    std::snprintf(out, size_t(size), "%s %s", prefix, g_open);
    return 1;
}
}  // namespace

EXPORT void FakeTis_SetDevices(int count) { g_devices = count; }
EXPORT int FakeTis_Grabbers() { return g_grabbers; }
EXPORT int FakeTis_Snaps() { return g_snaps; }

// Only the text "refuse" fails; a null text initialises normally.
EXPORT int IC_InitLibrary(const char* text) { return text && std::strcmp(text, "refuse") == 0 ? 0 : 1; }
EXPORT void IC_CloseLibrary() {}
// Every handle is the same address, so the counter is what tells a test whether each grabber was
// released.
EXPORT void* IC_CreateGrabber() {
    ++g_grabbers;
    return &g_grabbers;
}
// Clearing the caller's pointer makes a second release through the same variable leave the count
// alone.
EXPORT void IC_ReleaseGrabber(void** grabber) {
    if (grabber && *grabber) --g_grabbers;
    if (grabber) *grabber = nullptr;
}
EXPORT int IC_OpenVideoCaptureDevice(void*, const char* name) {
    for (int i = 0; i < g_devices; ++i)
        if (name && std::strcmp(name, kNames[i]) == 0) return g_open = kNames[i], 1;
    return 0;
}
EXPORT void IC_CloseVideoCaptureDevice(void*) { g_open = nullptr; }
// The search uses the unique names but records the plain one, so after opening "uA" the device
// name reads "Cam A".
EXPORT int IC_OpenDevByUniqueName(void*, const char* name) {
    for (int i = 0; i < g_devices; ++i)
        if (name && std::strcmp(name, kUnique[i]) == 0) return g_open = kNames[i], 1;
    return 0;
}
EXPORT int IC_OpenDevByDisplayName(void*, const char*) { return 0; }
EXPORT int IC_GetDeviceCount() { return g_devices; }
EXPORT const char* IC_GetDevice(int i) { return i >= 0 && i < g_devices ? kNames[i] : nullptr; }
EXPORT const char* IC_GetDeviceName(void*) { return g_open ? g_open : ""; }
EXPORT const char* IC_GetUniqueNamefromList(int i) { return i >= 0 && i < g_devices ? kUnique[i] : nullptr; }
EXPORT int IC_GetUniqueName(void*, char* out, int size) { return NameInto(out, size, "unique"); }
EXPORT int IC_GetDisplayName(void*, char* out, int size) { return NameInto(out, size, "shown"); }
#ifndef FAKE_TIS_NO_QUERY
// Adding the kind to 100 shows the test which kind arrived: kind 3 gives 103.
EXPORT int IC_QueryValue(int what, int kind) { return what == 0 ? 100 + kind : -5; }
#endif
// Answers at once with the second device and counts as a new grabber, which the caller has to
// release like a created one.
EXPORT void* IC_ShowDeviceSelectionDialog(void*) {
    ++g_grabbers;
    g_open = kNames[1];
    return &g_grabbers;
}
EXPORT int IC_ShowPropertyDialog(void*) { return 1; }
EXPORT int IC_StartLive(void*, int) { return 1; }
EXPORT int IC_StopLive(void*) { return 1; }
#ifndef FAKE_TIS_NO_SNAP
// Every byte takes the low byte of the snapshot count, so the third picture is all 3s and a stale
// one is recognisable.
EXPORT int IC_SnapImage(void*, int) {
    ++g_snaps;
    std::memset(g_pixels, g_snaps, sizeof g_pixels);
    return 1;
}
#endif
EXPORT int IC_SaveImage(void*, const char*, int, long) { return 1; }
// The size must agree with g_pixels: 4 x 2 pixels of 3 bytes are its 24 bytes.
EXPORT int IC_GetImageDescription(void*, long* width, long* height, int* bits, int* format) {
    *width = 4;
    *height = 2;
    *bits = 24;
    *format = 1;
    return 1;
}
EXPORT int IC_SetFormat(void*, int) { return 1; }
EXPORT unsigned char* IC_GetImagePtr(void*) { return g_pixels; }
