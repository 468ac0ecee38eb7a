// Start hooks: what every start of the layer runs once its back-end is up
// (Initialize, headless::Reset, and the first call into a layer that nothing
// started), in the order they were added. A library that registers window
// classes when it is loaded adds one, because every start forgets the
// classes. Adding runs the hook at once when the layer is running; adding it
// again changes nothing. A library removes its hook before it is unloaded.
#pragma once

namespace os {

using StartHook = void (*)();
void AddStartHook(StartHook hook);
void RemoveStartHook(StartHook hook);

}  // namespace os
