// The view's start-up hooks: the layer listener that refills the layer-order
// window whenever a layer or the layer table changes, the navigator's
// overview picture from the off-screen renderer, and the writer of PDF
// files (view/DrPrinter.h).
#pragma once

// Installs them (idempotent); a listener installed before it by
// another layer is still told after it.
void RegisterViewPanels();
