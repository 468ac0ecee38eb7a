#include "commands/framework/DrSettingsReach.h"

#include "commands/framework/DrCommandsHooks.h"

namespace {

// The linked field, or this layer's own one.
template <class T>
T& Linked(T* linked, T& own) {
    return linked ? *linked : own;
}

}  // namespace

std::u16string& LastFolder() {
    static std::u16string own;
    return Linked(CommandsHooks().settingsReach.lastDir, own);
}

std::u16string& PointsFolder() {
    static std::u16string own;
    return Linked(CommandsHooks().settingsReach.pointsDir, own);
}

std::u16string& ClipPictureBase() {
    static std::u16string own;
    return Linked(CommandsHooks().settingsReach.clipPictureBase, own);
}

std::u16string& ClipPictureExt() {
    static std::u16string own;
    return Linked(CommandsHooks().settingsReach.clipPictureExt, own);
}

int32_t& ClipPictureNumber() {
    static int32_t own = 0;
    return Linked(CommandsHooks().settingsReach.clipPictureNumber, own);
}
