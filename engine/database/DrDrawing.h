// DrDrawing: what the symbol tables, records and colour services need of the
// drawing that owns them. The drawing document implements it.
#pragma once

#include <cstdint>

class DrDbSymbolTable;
class DrDbTableRecord;
struct DrDrawingSettings;
class DrUsedColors;

class DrDrawing {
public:
    virtual ~DrDrawing() = default;

    // Increments the drawing's next-object-id counter and returns it; ids
    // handed out are never reused while the drawing lives.
    virtual uint64_t NewId() = 0;

    // Recounts the usage counter of every layer, linetype, text style, point
    // style, image, block and dimension style.
    virtual void CountRecordUses() = 0;

    virtual const DrDrawingSettings& GetSettings() const = 0;

    // The colour of the drawing's current layer; false when it has none.
    virtual bool GetCurrentLayerColor(int32_t& color) const = 0;

    // The drawing's table of a DrTableType, or null while it has none.
    virtual DrDbSymbolTable* GetTable(int32_t tableType) { (void)tableType; return nullptr; }

    // A read-only drawing refuses edits of its entities.
    virtual bool IsReadOnly() const { return false; }

    // Readers report every entity and record id they read; the loader makes
    // the highest one the next object id so that new ids stay unique.
    virtual void RaiseMaxIdRead(uint64_t id) { (void)id; }

    // The line width of a layer record and the drawing's default width, in
    // thousandths of a millimetre (width texts of entities).
    virtual int32_t GetLayerLineWidth(const DrDbTableRecord* layer) const { (void)layer; return -3; }
    virtual int32_t GetDefaultLineWidth() const { return 0; }

    // The record of this drawing's table of the source's type that bears the
    // source's name (ignoring case), imported from the source's drawing when
    // missing (blocks are copied as a whole); null when it cannot be had.
    virtual DrDbTableRecord* ImportRecord(const DrDbTableRecord* source) { (void)source; return nullptr; }

    // A layer changed (propId 4002 renamed, 4115 switched on or off) or the
    // layer table changed (propId 0): the drawing raises host event 303 and
    // tells its layer listener.
    virtual void OnLayerEvent(int32_t propId) { (void)propId; }

    // True while the drawing is being read from a file by name; linetype
    // strokes are then rebuilt by the after-load pass.
    virtual bool IsLoadingFile() const { return false; }

    // The drawing's list of used colours offered by the colour rows of the
    // property window; null while the drawing keeps none.
    virtual DrUsedColors* GetUsedColors() { return nullptr; }
};
