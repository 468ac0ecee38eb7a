// The view's hooks into lower layers: the layer listener that refills the
// layer-order window whenever a layer or the layer table changes.
#pragma once

// Installs the listener (idempotent); a listener installed before it by
// another layer is still told after it.
void RegisterViewPanels();
