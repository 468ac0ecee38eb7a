// The view's start-up hooks: the layer listener that refills the layer-order
// window whenever a layer or the layer table changes, and the navigator's
// overview picture from the off-screen renderer.
#pragma once

// Installs both (idempotent); a listener installed before it by
// another layer is still told after it.
void RegisterViewPanels();
