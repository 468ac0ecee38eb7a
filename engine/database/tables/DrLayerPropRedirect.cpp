#include "database/tables/DrLayerPropRedirect.h"

namespace {
DrLayerPropRedirect*& Slot() {
    static DrLayerPropRedirect* redirect = nullptr;
    return redirect;
}
}  // namespace

void SetLayerPropRedirect(DrLayerPropRedirect* redirect) { Slot() = redirect; }
DrLayerPropRedirect* GetLayerPropRedirect() { return Slot(); }
