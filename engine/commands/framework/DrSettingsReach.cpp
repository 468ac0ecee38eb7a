#include "commands/framework/DrSettingsReach.h"

namespace {

DrSettingsReach& Reach() {
    static DrSettingsReach reach;
    return reach;
}

// The linked field, or this layer's own one.
template <class T>
T& Linked(T* linked, T& own) {
    return linked ? *linked : own;
}

}  // namespace

void SetSettingsReach(const DrSettingsReach& reach) { Reach() = reach; }

std::u16string& LastFolder() {
    static std::u16string own;
    return Linked(Reach().lastDir, own);
}

std::u16string& PointsFolder() {
    static std::u16string own;
    return Linked(Reach().pointsDir, own);
}

std::u16string& ClipPictureBase() {
    static std::u16string own;
    return Linked(Reach().clipPictureBase, own);
}

std::u16string& ClipPictureExt() {
    static std::u16string own;
    return Linked(Reach().clipPictureExt, own);
}

int32_t& ClipPictureNumber() {
    static int32_t own = 0;
    return Linked(Reach().clipPictureNumber, own);
}
