// DrEntitiesHooks: every slot through which the entity classes reach code
// of the layers above them. The engine's start-up (engine/startup/
// EngineStartup.cpp) fills them through the layers' registrations; each slot
// names the source that fills it. While a slot is empty the entities do
// without it.
#pragma once

#include <cstdint>
#include <vector>

#include "geometry/CGePoint.h"

class CWvList;
class DrDbEntity;
class DrDbPolyline;

// One chained run: the vertices from its first to its last point.
using DrChainRun = std::vector<CGePoint>;

// Chains the lines and arcs of curves (DrEntPtr items) whose ends meet
// within tolerance into runs; closed is set when every run's ends meet
// another run. False when nothing can be chained.
using DrChainCurvesFn = bool (*)(const CWvList& curves, std::vector<DrChainRun>& runs, bool& closed, double tolerance,
                                 int flag);
// The offset of a polyline (DrDbPolyline::Offset): count and made are the
// entities it added.
using DrPolylineOffsetter = bool (*)(DrDbPolyline& polyline, double distance, int& count, DrDbEntity*& made);
// Shows an engine message (the environment puts up a message box captioned
// with the application name).
using EcwMessageHandler = void (*)(const char16_t* text);

struct DrEntitiesHooks {
    // Without it a polyline offsets to nothing (false).
    // Filled by: edit/join/PolylineOffset.cpp (RegisterPolylineOffset)
    DrPolylineOffsetter polylineOffset = nullptr;
    // The chaining of a hatch's boundary curves; without it nothing chains.
    // Filled by: edit/join/DrJoin.cpp (RegisterHatchChaining)
    DrChainCurvesFn chainCurves = nullptr;
    // The ECW binding's messages; without it nothing is shown.
    // Filled by: environment/DrEnvStartup.cpp (the environment's load stage)
    EcwMessageHandler ecwMessage = nullptr;
};

// The one table; the layers' registrations fill it at start-up.
DrEntitiesHooks& EntitiesHooks();
