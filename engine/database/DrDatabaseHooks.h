// DrDatabaseHooks: every slot through which the database reaches code of the
// layers above it. The engine's start-up (engine/startup/EngineStartup.cpp)
// fills them through the layers' registrations; each slot names the source
// that fills it. While a slot is empty the database does without it. The
// per-type registries (RegisterEntityClass, RegisterEntityLinks) stay beside
// the records they serve.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "database/styles/DrFontLink.h"

class CWvList;
class DrDbBlock;
class DrDbDimStyle;
class DrDbEntity;
class DrDrawing;
class DrEntityIntersector;
class DrImageRecordFactory;
class DrPlugFileRegistry;
class DrProgressBox;
class DrTerrainSection;
class DrXrefCache;
struct DrPreviewSample;

// A fix-up of every entity the block reader has read: the entity layer turns
// a polyline of several parts into a shape and a nearly circular ellipse into
// a circle or an arc. It answers the entity that replaces the one read
// (appended to the block), or null when the entity stays as read.
using DrEntityReadFixup = DrDbEntity* (*)(DrDbBlock& block, DrDbEntity& entity);
// Whether the existing block of that name is refilled from another drawing
// (window: the window the question belongs to); without a hook, no.
using DrAskReloadBlock = bool (*)(void* window, const char16_t* blockName);
// Told after a copy replaced a block's entities (DrDbBlock::CopyEntitiesFrom
// with clear first): the references of the block's drawing that use it
// relink what they took from its old entities, since their attribute values
// linked definitions now destroyed.
using DrRefilledBlockHook = void (*)(DrDbBlock& refilled);
// Told after a drawing was loaded or saved by file name, with the drawing's
// recent-files flag; the environment adds the file to its recent-files list.
using DrRecentFileHook = void (*)(const char16_t* fileName, uint8_t flag);
// The engine's layer listener, told after every layer event.
using DrLayerListener = void (*)(DrDrawing* drawing, int32_t propId);
// A progress box over owner (null: the desktop), width by height, or null
// when the box cannot be shown; the box closes when it is deleted.
using DrProgressBoxFactory = std::unique_ptr<DrProgressBox> (*)(void* owner, int32_t width, int32_t height,
                                                                const char16_t* caption);
// Makes the sample entity of a dimension style preview in block, with the
// colour, width, style and switched-off properties of the sample applied,
// and the entity reported as added unless the block suppresses it.
using DrPreviewSampleMaker = DrDbEntity* (*)(DrDbBlock* block, const DrPreviewSample& sample, DrDbDimStyle* style);

// The block a block reference uses, and the linking of a copied reference to
// a block of the target drawing.
struct DrBlockRefAccess {
    DrDbBlock* (*getBlock)(const DrDbEntity* reference) = nullptr;
    void (*setBlock)(DrDbEntity* reference, DrDbBlock* block) = nullptr;
};

// Turns entities into simple ones for DrDrawing::ExplodeAll.
struct DrExplodeServices {
    // The entity's geometry as a list of CItemPline items: user value 335
    // an arc, 336 a full circle, anything else a point chain.
    bool (*toPolylines)(const DrDbEntity& entity, CWvList& out) = nullptr;
    // Makes one new entity in block from item (mode 0: a polyline of the
    // chain; else lines, arcs or circles); returns the entities made (the
    // caller copies the common properties onto them).
    int (*makeEntities)(DrDbBlock& block, const CWvList& items, int32_t mode, DrDbEntity** out, int capacity) = nullptr;
};

// Runs task(0) ... task(count - 1) on the process's worker threads and the
// calling thread, returning when all have run: for reads of the entities of
// a block while the thread that owns them waits.
using DrParallelFor = void (*)(size_t count, const std::function<void(size_t)>& task);

// parallelFor(count, task); where the workers cannot be asked (it throws),
// the tasks it did not finish run on the calling thread.
template <class Task>
void RunOnWorkers(DrParallelFor parallelFor, size_t count, const Task& task) {
    std::vector<char> done(count, 0);
    const auto run = [&](size_t k) {
        task(k);
        done[k] = 1;
    };
    try {
        parallelFor(count, run);
    } catch (...) {
        for (size_t k = 0; k < count; ++k)
            if (!done[k]) run(k);
    }
}

struct DrDatabaseHooks {
    // ---- Blocks and entities ----
    // The workers a walk of a large block's extents is split over (DrDbBlock::
    // ExtentsWalk); without them it runs on the calling thread alone.
    // Filled by: startup/EngineStartup.cpp
    DrParallelFor parallelFor = nullptr;
    // Filled by: entities/ops/BlockReadFixup.cpp (RegisterBlockReadFixups)
    DrEntityReadFixup entityReadFixup = nullptr;
    // Filled by: entities/ops/BlockShapes.cpp (the block reference class)
    DrBlockRefAccess blockRefAccess;
    // Filled by: entities/ops/BlockShapes.cpp (the block reference class)
    DrRefilledBlockHook refilledBlock = nullptr;
    // Filled by: dialogs/DrEngineDialogs.cpp (RegisterEngineDialogs)
    DrAskReloadBlock askReloadBlock = nullptr;
    // The engine-wide intersector; without one no pair intersects.
    // Filled by: edit/intersect/EntityIntersect.cpp (RegisterEditIntersector)
    DrEntityIntersector* entityIntersector = nullptr;
    // Filled by: entities/ops/ExplodeAll.cpp (RegisterExplodeServices)
    DrExplodeServices explode;
    // Barcode kinds the barcode registry lists; without a check only 0 is
    // taken. Filled by: entities/barcode/DrDbBarcode.cpp
    bool (*isBarcodeKind)(int32_t kind) = nullptr;

    // ---- Styles and tables ----
    // Until they are in, fonts open nothing and faces have no metrics.
    // Filled by: entities/fonts/CWvStyleFont.cpp
    DrFontServices fonts;
    // Filled by: entities/dims/DrDbDimLin.cpp
    DrPreviewSampleMaker previewSample = nullptr;
    // The image table's record maker.
    // Filled by: entities/raster/DrImageRecordMaker.cpp
    DrImageRecordFactory* imageRecords = nullptr;

    // ---- The drawing document ----
    // The engine-wide cache of drawings loaded for external references.
    // Filled by: entities/refs/RefLinks.cpp
    DrXrefCache* xrefCache = nullptr;
    // The engine's terrain model as drawing files see it.
    // Filled by: tin/TinFiles.cpp
    DrTerrainSection* terrainSection = nullptr;
    // The plug-in list of load and save by name.
    // Filled by: environment/DrPlugHost.cpp
    DrPlugFileRegistry* plugFiles = nullptr;
    // Filled by: environment/DrEnvHooks.cpp
    DrRecentFileHook recentFile = nullptr;
    // Filled by: view/panels/ViewPanels.cpp (it passes events on to a
    // listener it found)
    DrLayerListener layerListener = nullptr;
    // Filled by: environment/ProgressBox.cpp
    DrProgressBoxFactory progressBoxes = nullptr;
};

// The one table; the layers' registrations fill it at start-up.
DrDatabaseHooks& DatabaseHooks();
