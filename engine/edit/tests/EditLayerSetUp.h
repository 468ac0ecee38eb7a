// What the edit tests install: the entity layer's classes and hooks, then the
// edit layer's, through the registrations the engine's start-up calls.
#pragma once

#include "edit/EditLayer.h"
#include "entities/EntityClasses.h"

inline void StartEditLayers() {
    RegisterEntityClasses();
    RegisterEditLayer();
}
