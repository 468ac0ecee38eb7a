// DrDrawing: what the symbol tables, records and colour services need of the
// drawing that owns them. The drawing document implements it.
#pragma once

#include <cstdint>

class DrDbBlock;
class DrDbEntity;
class DrDbSymbolTable;
class DrDbTableRecord;
class DrProgressBox;
class DrUndoList;
struct DrImageSize;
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

    // ---- Change recording and creation ----

    // The drawing's undo history; null while it keeps none. A drawing
    // destroys its blocks before its history (entities that go tell the
    // history, which must still be there or already answered as null).
    virtual DrUndoList* GetUndoList() { return nullptr; }

    // Sets the modified flag (drawing property 3005).
    virtual void MarkModified() {}

    // Drawing values undo restores: width display mode (3063, 0 to 2), width
    // scale (3064) and default line width (3066, 0 to 32500).
    virtual int32_t GetWidthDisplayMode() const { return 0; }
    virtual void SetWidthDisplayMode(int32_t mode) { (void)mode; }
    virtual double GetWidthScale() const { return 1.0; }
    virtual void SetWidthScale(double scale) { (void)scale; }
    virtual void SetDefaultLineWidth(int32_t width) { (void)width; }

    // The current values every new entity is stamped with.
    virtual int32_t GetCurrentColor() const;
    virtual int32_t GetCurrentFillColor() const;
    virtual double GetCurrentLinetypeScale() const { return 1.0; }
    virtual int32_t GetCurrentLineWidth() const { return -1; }

    // Change reporting: each raises its host event, appends its undo record
    // when a group is open and recording is on, then marks the drawing
    // modified. Callers report only real changes.
    void EntPropChangedRef(DrDbEntity* e, int32_t propId, uint64_t oldId, uint64_t newId);
    void EntPropChangedText(DrDbEntity* e, int32_t propId, const char16_t* oldText, const char16_t* newText);
    void EntPropChangedDouble(DrDbEntity* e, int32_t propId, double oldValue, double newValue, int32_t index);
    void EntPropChangedInt(DrDbEntity* e, int32_t propId, int32_t oldValue, int32_t newValue);
    void EntPropChangedBool(DrDbEntity* e, int32_t propId, uint8_t oldValue, uint8_t newValue);
    // Event 132; with ownGroup and no group open, the addition becomes an
    // undo step of its own.
    void EntityAdded(DrDbEntity* e, bool ownGroup);
    void DrwPropChangedInt(int32_t propId, int32_t oldValue, int32_t newValue);
    // Property 3064.
    void DrwPropChangedDouble(double oldValue, double newValue);
    void ImageResized(DrDbEntity* image, const DrImageSize& oldSize);

    // The progress window open for this drawing, or null.
    virtual DrProgressBox* GetProgressBox() { return nullptr; }
    // While a plug-in imports a file: 0 or 1 title (the text shortened to
    // 64 characters), 2 range (value 1 or more: 0 to value at position 0;
    // 0: counting mode; negative: value to 0), 3 one step. Nothing without
    // a progress window or for a negative type.
    void ReportProgress(int32_t type, int64_t value, const char16_t* text);
};
