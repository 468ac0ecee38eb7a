// The start-up of the edit layer: installs the hooks through which the entity
// layer reaches editing code (the intersector, the polyline offset, the
// chaining of hatch boundaries). The engine's start-up calls it after the
// entity layer's; tests of this layer call the same two.
#pragma once

void RegisterEditLayer();
