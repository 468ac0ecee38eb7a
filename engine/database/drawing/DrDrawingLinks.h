// DrDrawingLinks: what the drawing document needs of the layers above the
// database: the per-type entity links and the interfaces whose slots are in
// database/DrDatabaseHooks.h, which the entity classes, the terrain model,
// the plug-in host and the environment fill in at start-up; while one is
// missing the drawing does without it.
#pragma once

#include <cstdint>

class CWvList;
class CWvStream;
class DrDbBlock;
class DrDbEntity;
class DrDbTableRecord;
class DrDrawing;
struct DrDrawingSettings;

// ---- Entity classes ----

// Per entity type: the records an entity uses beyond its layer and
// linetype, and its fix-up after loading.
struct DrEntityLinks {
    // Fills out (capacity entries) with the records the entity refers to
    // (the block of a reference, the text or dimension style, the point
    // style, the image, the arrowhead blocks of a line, each once); returns
    // the count.
    int (*usedRecords)(const DrDbEntity& entity, DrDbTableRecord** out, int capacity) = nullptr;
    // The block a block reference inserts, or null.
    DrDbTableRecord* (*insertedBlock)(const DrDbEntity& entity) = nullptr;
    // The after-load link of the entity (block references to their blocks,
    // hatches to their boundaries, point arrays to their points); false
    // when the entity cannot stand and is to be erased.
    bool (*afterLoad)(DrDbEntity& entity) = nullptr;
};
void RegisterEntityLinks(int16_t type, const DrEntityLinks& links);
// Null for a type without links.
const DrEntityLinks* FindEntityLinks(int16_t type);

// Barcode kinds the barcode registry lists (DatabaseHooks().isBarcodeKind);
// without a check only 0 is taken.
bool IsBarcodeKind(int32_t kind);

// ---- External references ----

// The engine-wide cache of drawings loaded for external references.
class DrXrefCache {
public:
    virtual ~DrXrefCache() = default;
    // The cache entry an external reference shows, or null.
    virtual const void* GetShownEntry(const DrDbEntity& xref) = 0;
    // Decrements the entry's use count (when above 0) and detaches the
    // reference from it.
    virtual void Detach(DrDbEntity& xref) = 0;
    // Destroys the drawings of entries nobody uses and deletes the entries;
    // the cache drops its current entry when that went.
    virtual void PurgeUnused() = 0;
};

// ---- Terrain model ----

// The engine's one terrain model, as far as drawing files need it.
class DrTerrainSection {
public:
    virtual ~DrTerrainSection() = default;
    virtual bool HasPoints() const = 0;
    virtual void Write(CWvStream& stream) = 0;
    // Reads the section and rebuilds the model's extents; false on failure.
    virtual bool Read(CWvStream& stream) = 0;
};

// ---- Plug-ins ----

// The progress callback plug-ins get: 2 sets the range (0 counting), 3 one
// step; codes 0 and 1 bring no text, other codes do nothing.
int32_t PlugProgressCallback(int32_t code, int64_t value, DrDrawing* drawing);
using DrPlugProgressFn = int32_t (*)(int32_t code, int64_t value, DrDrawing* drawing);
using DrPlugImportFn = int32_t (*)(int32_t iface, DrDrawing* drawing, const char16_t* fileName,
                                   DrPlugProgressFn progress, char16_t* text);
using DrPlugExportFn = int32_t (*)(int32_t iface, DrDrawing* drawing, const char16_t* fileName,
                                   const void* preview, int32_t previewSize, DrPlugProgressFn progress,
                                   char16_t* message);

enum DrPlugKind : int32_t {
    kPlugImport = 2,
    kPlugExport = 3,
    kPlugPicture = 4,
};

// One file interface of a plug-in library, with its entry point bound.
struct DrPlugFileInterface {
    int32_t index = 0;
    DrPlugImportFn importFn = nullptr;
    DrPlugExportFn exportFn = nullptr;
};

// The engine's plug-in list as load and save by name see it.
class DrPlugFileRegistry {
public:
    virtual ~DrPlugFileRegistry() = default;
    // The first enabled interface of kind whose extension list holds ext
    // (ignoring case), with its entry point bound when the library exports
    // it; false when there is none.
    virtual bool Find(int32_t kind, const char16_t* ext, DrPlugFileInterface& out) = 0;
};

// ---- Environment ----

// The engine-wide drawing settings record.
DrDrawingSettings& EngineDrawingSettings();
