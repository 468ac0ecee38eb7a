// Exported camera functions over the engine's camera binding (CLibTIS): the
// capture library is bound by name at run time from the engine folder;
// without it every function answers 0. None touches the last-error code.
#include "DraftelCore.h"

#include <string>

#include "api/DrApiFrame.h"
#include "api/image/ApiCamera.h"
#include "commands/tools/CLibTIS.h"
#include "entities/raster/CWvDib.h"
#include "environment/DrEnvFolders.h"

namespace {

std::u16string& TestPath() {
    static std::u16string path;
    return path;
}

}  // namespace

const CWvDib* CameraPicture() {
    CLibTIS& tis = TisLibrary();
    if (!tis.IsLoaded() || !tis.IsConnected()) return nullptr;
    const CWvDib* picture = tis.CurrentFrame();
    return picture && picture->HasPixels() ? picture : nullptr;
}

void SetCameraLibraryPath(const std::u16string& path) { TestPath() = path; }

extern "C" {

int32_t drTIS_InitLibrary(const char16_t* text, int32_t showMessages) {
    return ApiCall(0, [&] {
        CLibTIS& tis = TisLibrary();
        if (!tis.IsLoaded())
            tis.SetLibraryPath(TestPath().empty() ? EnvFolders().engine + u"\\tisgrabber_x64.dll" : TestPath());
        const bool existed = tis.GetDevice() != nullptr;
        if (!tis.Load(text, showMessages != 0)) return 0;
        // A new camera object comes with the default frame.
        if (!existed) FillDefaultCameraFrame();
        return 1;
    });
}

int32_t drTIS_CloseLibrary(void) {
    return ApiCall(0, [&] { return TisLibrary().Close() ? 1 : 0; });
}

int32_t drCameraConnect(const char16_t* deviceName) {
    return ApiCall(0, [&] { return TisLibrary().OpenDevice(deviceName ? deviceName : u"") ? 1 : 0; });
}

int32_t drCameraShot(void) {
    return ApiCall(0, [&] { return TisLibrary().Snap() ? 1 : 0; });
}

int32_t drCameraDisconnect(void) {
    return ApiCall(0, [&] { return TisLibrary().CloseDevice() ? 1 : 0; });
}

}  // extern "C"
