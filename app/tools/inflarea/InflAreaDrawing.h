// The influence-area solver on a CAD window: reading the columns, walls and
// boundary of the block shown, and drawing sites, cells and areas into it
// (on the drawing's current layer). Engine calls go through DraftelCore.h.
#pragma once

#include "DraftelCore.h"
#include "inflarea/InflAreaSolver.h"

// Layers of the input, and the layer of the results.
inline constexpr char16_t kNodeLayer[] = u"NodeLayer";
inline constexpr char16_t kLineLayer[] = u"LineLayer";
inline constexpr char16_t kBoundLayer[] = u"BoundLayer";
inline constexpr char16_t kInflAreaLayer[] = u"InflAreaLayer";
// The layer names the DXF help asks for, read as the same input.
inline constexpr char16_t kDxfNodeLayer[] = u"NODES";
inline constexpr char16_t kDxfLineLayer[] = u"LINES";
inline constexpr char16_t kDxfBoundLayer[] = u"BOUNDARY";

inline constexpr char16_t kInflAreaErrorTitle[] = u"Influence Area By Quorvant";

// The first half of a run: label sizes from the block shown, the reset, the
// input entities into the solver's record (with the two count messages), the
// sites and the input check (with its message), and the diagram. The
// solver's inputMissing tells whether the run goes on.
void BuildInflAreaVoronoi(InflAreaSolver& solver, DrHandle window);

// The rest of a run after BuildInflAreaVoronoi: edge samples, cells,
// clipping, and every result entity in the block shown; the listing on
// standard output. Nothing when the input was missing.
void DrawInflAreaResults(InflAreaSolver& solver, DrHandle window);

// Shows every entity of the block, columns included: the engine's extents
// leave out entities without size, so a plan of columns alone would keep
// the empty drawing's view.
void ZoomToPlan(DrHandle window);
