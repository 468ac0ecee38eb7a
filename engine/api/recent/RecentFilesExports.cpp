// The recent-files functions: thin calls into the engine's recent-files list
// and its dialog. None of them touches the error code.
#include "DraftelCore.h"
#include "api/DrApiFrame.h"
#include "environment/DrMruList.h"
#include "environment/DrRecentFilesDialog.h"

extern "C" {

// Passes recent-files requests from C callers to the list that MruList() returns and turns its
// bool answers into 1 or 0. The functions keep no state of their own, so what one call adds or
// enables is there for the next through that shared list. The dialog function goes to
// RunRecentFilesDialog instead and hands it the caller's buffer.
DRAPI int32_t drMru_AddFile(const char16_t* fileName, int32_t flag) {
    return ApiCall<int32_t>(0, [&]() -> int32_t { return MruList().AddFile(fileName, flag != 0) ? 1 : 0; });
}

// The file name parameter is unnamed and ignored: Save takes no argument, so a caller cannot pick
// another target here.
DRAPI int32_t drMru_Save(const char16_t*) {
    return ApiCall<int32_t>(0, [&]() -> int32_t { return MruList().Save() ? 1 : 0; });
}

DRAPI int32_t drMru_Load(const char16_t* fileName) {
    return ApiCall<int32_t>(0, [&]() -> int32_t { return MruList().Load(fileName) ? 1 : 0; });
}

DRAPI int32_t drMru_EnableFileExt(const char16_t* ext) {
    return ApiCall<int32_t>(0, [&]() -> int32_t { return MruList().EnableFileExt(ext) ? 1 : 0; });
}

DRAPI int32_t drMru_SetViewRect(const char16_t* fileName, double x1, double y1, double x2, double y2) {
    return ApiCall<int32_t>(0, [&]() -> int32_t { return MruList().SetViewRect(fileName, x1, y1, x2, y2) ? 1 : 0; });
}

DRAPI int32_t drMru_GetViewRect(const char16_t* fileName, double* x1, double* y1, double* x2, double* y2) {
    return ApiCall<int32_t>(0, [&]() -> int32_t {
        double r[4];
        const bool has = MruList().GetViewRect(fileName, r);
        double* out[4] = {x1, y1, x2, y2};
        // A null output pointer is skipped, so a caller may ask for just some of the four values.
        for (int i = 0; i < 4; ++i)
            if (out[i]) *out[i] = r[i];
        return has ? 1 : 0;
    });
}

DRAPI int32_t drMru_HasImage(const char16_t* fileName) {
    return ApiCall<int32_t>(0, [&]() -> int32_t { return MruList().HasImage(fileName) ? 1 : 0; });
}

DRAPI int32_t drMru_SetImage(const char16_t* fileName, const void* bytes, int32_t size) {
    return ApiCall<int32_t>(0, [&]() -> int32_t { return MruList().SetImage(fileName, bytes, size) ? 1 : 0; });
}

DRAPI int32_t drMru_Dialog(DrNativeWindow parent, int32_t unused, char16_t* buffer, int32_t capacity) {
    return ApiCall<int32_t>(0, [&]() -> int32_t {
        // A negative capacity becomes 0 before the cast, because size_t(-1) would announce a huge
        // buffer.
        return RunRecentFilesDialog(static_cast<os::HWND>(parent), unused, buffer,
                                    capacity < 0 ? 0 : size_t(capacity))
                   ? 1
                   : 0;
    });
}

}  // extern "C"
