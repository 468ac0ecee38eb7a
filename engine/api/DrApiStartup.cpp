#include "api/DrApiStartup.h"

#include "api/paint/CMpgon.h"
#include "api/paint/CPtsBuffer.h"
#include "api/transforms/GridTransforms.h"
#include "view/DrWindow.h"

namespace {

void WindowDeleted(DrWindow& window) { ForgetGridWindow(&window); }

}  // namespace

void RegisterApiHooks() {
    DrWindowHostHooks hooks = WindowHostHooks();
    hooks.windowDeleted = &WindowDeleted;
    SetWindowHostHooks(hooks);
}

void ReleaseApiObjects() {
    DeleteAllGridTransforms();
    DeleteAllMpgons();
    DeleteAllPtbufs();
}
