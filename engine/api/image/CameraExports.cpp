// Exported camera functions. The capture library is bound by name at run
// time; without it (always so on a machine without the camera maker's
// library) every function answers 0. None touches the last-error code.
#include "DraftelCore.h"

#include <memory>
#include <string>

#include "api/DrApiFrame.h"
#include "api/image/ApiCamera.h"
#include "entities/raster/CWvDib.h"
#include "entities/raster/CameraFrame.h"
#include "environment/DrEnvFolders.h"
#include "sys/library.h"

namespace {

using InitFn = int (*)(const char*);
using CloseFn = void (*)();

struct CameraBinding {
    os::HMODULE module = nullptr;
    CloseFn close = nullptr;
    std::u16string path;
};

CameraBinding& Binding() {
    static CameraBinding binding;
    return binding;
}

// The camera object: the open device (none here: the device calls are the
// capture library's, reached only once a device is opened) and its picture.
struct CameraObject {
    void* grabber = nullptr;
    CWvDib picture;
};

std::unique_ptr<CameraObject>& Camera() {
    static std::unique_ptr<CameraObject> camera;
    return camera;
}

bool Bind(const char16_t* text) {
    CameraBinding& b = Binding();
    if (b.module) return true;
    std::string narrow;
    if (text) {
        for (const char16_t* p = text; *p; ++p) {
            if (narrow.size() >= 254) return false;
            narrow += char(uint8_t(*p));
        }
    }
    const std::u16string path = b.path.empty() ? EnvFolders().engine + u"/tisgrabber_x64.so" : b.path;
    os::HMODULE module = os::LoadLibrary(path.c_str());
    if (!module) return false;
    auto init = os::GetProcAddressAs<InitFn>(module, "IC_InitLibrary");
    auto close = os::GetProcAddressAs<CloseFn>(module, "IC_CloseLibrary");
    if (!init || !close || init(narrow.empty() ? nullptr : narrow.c_str()) != 1) {
        os::FreeLibrary(module);
        return false;
    }
    b.module = module;
    b.close = close;
    return true;
}

// The built-in picture, else a 320 x 240 test picture whose byte i is i x 37 mod 256.
void FillDefaultFrame() {
    const std::span<const uint8_t> packed = BuiltInCameraPicture();
    if (!packed.empty() && LoadCameraFrameFromPackedBmp(packed.data(), packed.size())) return;
    std::unique_ptr<uint8_t[]> bytes(new uint8_t[230400]);
    for (size_t i = 0; i < 230400; ++i) bytes[i] = uint8_t(i * 37 % 256);
    DefaultCameraFrame().Create(320, 240, 24, bytes.get(), false);
}

}  // namespace

const CWvDib* CameraPicture() { return Camera() ? &Camera()->picture : nullptr; }

void SetCameraLibraryPath(const std::u16string& path) { Binding().path = path; }

extern "C" {

int32_t drTIS_InitLibrary(const char16_t* text, int32_t /*showMessages*/) {
    return ApiCall(0, [&] {
        const bool bound = Bind(text);
        if (!bound || Camera()) return bound ? 1 : 0;
        Camera() = std::make_unique<CameraObject>();
        FillDefaultFrame();
        return 1;
    });
}

int32_t drTIS_CloseLibrary(void) {
    return ApiCall(0, [&] {
        CameraBinding& b = Binding();
        if (!b.module) return 0;
        Camera().reset();
        if (b.close) b.close();
        os::FreeLibrary(b.module);
        b.module = nullptr;
        b.close = nullptr;
        return 1;
    });
}

int32_t drCameraConnect(const char16_t* /*deviceName*/) {
    // Opening a device needs the capture library's device calls.
    return 0;
}

int32_t drCameraShot(void) {
    return ApiCall(0, [&] { return Camera() && Camera()->grabber && Binding().module ? 1 : 0; });
}

int32_t drCameraDisconnect(void) {
    return ApiCall(0, [&] {
        if (!Camera() || !Camera()->grabber) return 0;
        Camera()->grabber = nullptr;
        return 1;
    });
}

}  // extern "C"
