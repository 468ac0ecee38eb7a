// The CAD window's terrain operations: the plain commands 251-273 and the
// window variants of the exported terrain functions. They wrap the model
// operations with questions, file dialogs, progress, cancelling, result
// messages, renumbering, zooming and redrawing. Like the commands layer's
// window operations they are free functions taking the window first.
#pragma once

#include <cstdint>
#include <string>

#include "core/types.h"

class CTinModel;
class CTinTileSet;
class CTinTriangulator;
class DrWindow;

// Settings kept for the life of the engine (no file holds them).
struct TinWindowSettings {
    double duplicateDelta = 0.1;
    double boundaryDistance = 100.0;
};
TinWindowSettings& TinSettings();
// The fill tiles the windows show (one engine-wide model, one set).
CTinTileSet& TinFillTiles();

bool TinLoadFile(DrWindow& window, const char16_t* name);
bool TinSaveFile(DrWindow& window, const char16_t* name, bool boundaryOnly);
int64_t TinLoadPoints(DrWindow& window, const char16_t* name);
bool TinAutoBoundary(DrWindow& window, double distance);
void TinTriangulate(DrWindow& window);
int64_t TinDeleteDuplicates(DrWindow& window);
void TinDeleteTrianglesByBoundary(DrWindow& window);
void TinDeletePointsByBoundary(DrWindow& window);
void TinDeleteBoundary(DrWindow& window);
void TinIsolinesToDrawing(DrWindow& window);
// Generates the model's isolines with the progress window shown; the count.
int64_t TinGenerateIsolines(DrWindow& window);
// The fill tiles file of a model file: its extension replaced by "bri";
// false when there is no name or the result passes 256 characters.
bool TinTilesPath(const std::u16string& modelPath, std::u16string& out);
// Zooms to the model's extents (not while the view is kept).
void TinZoom(DrWindow& window);
// Step mode's keys: true (the key is consumed) while the model steps.
bool TinStepKey(DrWindow& window, os::UINT key, bool shift, bool ctrl);
// Plain commands 251-273; false for another id.
bool RunTinCommand(DrWindow& window, int32_t id);

// The progress callbacks; user is the run's record of the window.
int TinTriangulationProgress(CTinTriangulator* triangulator, uint64_t user);
int TinIsoProgress(double level, int64_t count, CTinModel* model, uint64_t user);

// Fills TinWindowHooks(), the plain-command and key hooks.
void RegisterTinWindowOps();
