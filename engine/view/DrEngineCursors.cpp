#include "view/DrEngineCursors.h"

#include "core/constants.h"
#include "core/message.h"
#include "sys/library.h"

namespace {

const int g_moduleAnchor = 0;

struct CursorLook {
    os::UINT id;
    os::UINT standard;
};
constexpr CursorLook kLooks[] = {
    {kCursorPan, os::IDC_SIZEALL}, {102, os::IDC_CROSS},           {103, os::IDC_CROSS},
    {kCursorOpenHand, os::IDC_HAND}, {kCursorGrabHand, os::IDC_SIZEALL},
};

os::HMODULE Module() { return os::GetModuleHandleFromAddress(&g_moduleAnchor); }

}  // namespace

void DefineEngineCursors() {
    for (const CursorLook& look : kLooks) os::DefineCursor(os::LoadCursor(Module(), look.id), look.standard);
}

os::HCURSOR EngineCursor(os::UINT id) {
    for (const CursorLook& look : kLooks) {
        if (look.id != id) continue;
        // Defined again at every use: a platform session started since (as
        // every test starts one) forgets the looks.
        const os::HCURSOR cursor = os::LoadCursor(Module(), id);
        os::DefineCursor(cursor, look.standard);
        return cursor;
    }
    return nullptr;
}
