// The ferrolux program: starts the platform layer's Qt back-end on the
// display and runs the application shell. Without a display it says so and
// ends; the headless back-end serves the tests and the engine's hosts.
#include <clocale>
#include <cstdio>
#include <string>

#include "AppStartup.h"
#include "core/os.h"
#include "core/screen.h"
#include "sys/library.h"

int main() {
    const std::string problem = os::DisplayProblem();
    if (!problem.empty()) {
        std::fprintf(stderr, "ferrolux needs a display to show its windows: %s\n", problem.c_str());
        return 1;
    }
    if (!os::Initialize(os::BackendKind::Qt)) {
        std::fprintf(stderr, "ferrolux needs a display to show its windows: the display could not be opened\n");
        return 1;
    }
    // Qt's application object has taken the user's locale for the C library.
    // The system's own numbers never follow it (support/CNumbers.h); the
    // outside libraries the program loads read and write with a point too.
    std::setlocale(LC_NUMERIC, "C");
    return WinMain(os::GetModuleHandle(nullptr), nullptr, u"", os::SW_SHOWDEFAULT);
}
