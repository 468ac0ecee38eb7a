// The ferrolux program: starts the platform layer (Qt on a display, headless
// otherwise) and runs the application shell.
#include "AppStartup.h"
#include "core/os.h"
#include "sys/library.h"

int main() {
    os::Initialize(os::BackendKind::Auto);
    return WinMain(os::GetModuleHandle(nullptr), nullptr, u"", os::SW_SHOWDEFAULT);
}
