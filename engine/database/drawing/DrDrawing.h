// DrDrawing: the engine's drawing document. It owns the nine symbol tables
// (and through them every record, block and entity), the current values new
// entities take, the drawing-wide settings and drawing aids, the undo
// history, the host's user data and the name of the file it came from. Its
// virtual members are what tables, records and entities ask of their
// drawing; test doubles override them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "database/drawing/DrDrawingSettings.h"
#include "database/aids/DrGridSnap.h"
#include "database/aids/DrOsnap.h"
#include "database/aids/DrPolarTrack.h"
#include "database/aids/DrRectSnap.h"
#include "database/props/DrUsedColors.h"
#include "geometry/CGeRect.h"

class DrDbBlock;
class DrDbEntity;
class DrDbSymbolTable;
class DrDbTableRecord;
class DrProgressBox;
class DrUndoList;
struct DrImageSize;
struct DrPropValue;
struct DrDrawingSettings;
class CGePointSet;
class CWvStream;
class DrDbBlockTable;
class DrDbLayerTable;
class DrDbLinetypeTable;
class DrDbTextStyleTable;
class DrDbPntStyleTable;
class DrDbDimStyleTable;
class DrDbMlineStyleTable;
class DrDbImageTable;
class DrDbFillingTable;

class DrDrawing {
public:
    // The handle tag hosts check (IsValid).
    static constexpr int32_t kHandleTag = 20090213;
    static constexpr size_t kFileNameCapacity = 256;
    // SetFileName keeps room for "." and a three-letter extension.
    static constexpr size_t kFileNameMax = 250;
    static constexpr int kUserValueCount = 10;
    static constexpr int32_t kMaxBlobSize = 255999999;
    static constexpr int kEditContextCount = 5;
    static constexpr int32_t kMaxCurrentWidth = 300;
    static constexpr int32_t kMaxDefaultWidth = 32500;
    static constexpr int kMaxRegenPasses = 1500;
    // Capacity of the reader's error text.
    static constexpr size_t kErrorTextCapacity = 256;

    // A drawing with its tables created empty; creators call Reset next.
    DrDrawing();
    virtual ~DrDrawing();
    DrDrawing(const DrDrawing&) = delete;
    DrDrawing& operator=(const DrDrawing&) = delete;

    // Increments the drawing's next-object-id counter and returns it; ids
    // handed out are never reused while the drawing lives.
    virtual uint64_t NewId();

    // Recounts the usage counter of every layer, linetype, text style, point
    // style, image, block and dimension style.
    virtual void CountRecordUses();

    virtual const DrDrawingSettings& GetSettings() const;

    // The colour of the drawing's current layer; false when it has none.
    virtual bool GetCurrentLayerColor(int32_t& color) const;

    // The drawing's table of a DrTableType, or null while it has none.
    virtual DrDbSymbolTable* GetTable(int32_t tableType);

    // A read-only drawing refuses edits of its entities.
    virtual bool IsReadOnly() const;

    // Readers report every entity and record id they read; the loader makes
    // the highest one the next object id so that new ids stay unique.
    virtual void RaiseMaxIdRead(uint64_t id);

    // The line width of a layer record and the drawing's default width, in
    // thousandths of a millimetre (width texts of entities).
    virtual int32_t GetLayerLineWidth(const DrDbTableRecord* layer) const;
    virtual int32_t GetDefaultLineWidth() const;

    // The record of this drawing's table of the source's type that bears the
    // source's name (ignoring case), imported from the source's drawing when
    // missing (blocks are copied as a whole); null when it cannot be had.
    virtual DrDbTableRecord* ImportRecord(const DrDbTableRecord* source);

    // A layer changed (propId 4002 renamed, 4115 switched on or off) or the
    // layer table changed (propId 0): the drawing raises host event 303 and
    // tells its layer listener.
    virtual void OnLayerEvent(int32_t propId);

    // True while the drawing is being read from a file by name; linetype
    // strokes are then rebuilt by the after-load pass.
    virtual bool IsLoadingFile() const;

    // The drawing's list of used colours offered by the colour rows of the
    // property window; null while the drawing keeps none.
    virtual DrUsedColors* GetUsedColors();

    // ---- Change recording and creation ----

    // The drawing's undo history; null while it keeps none. A drawing
    // destroys its blocks before its history (entities that go tell the
    // history, which must still be there or already answered as null).
    virtual DrUndoList* GetUndoList();

    // Sets the modified flag (drawing property 3005).
    virtual void MarkModified();

    // Drawing values undo restores: width display mode (3063, 0 to 2), width
    // scale (3064) and default line width (3066, 0 to 32500).
    // The setters take values in range only and report a change.
    virtual int32_t GetWidthDisplayMode() const;
    virtual void SetWidthDisplayMode(int32_t mode);
    virtual double GetWidthScale() const;
    virtual void SetWidthScale(double scale);
    virtual void SetDefaultLineWidth(int32_t width);

    // The current values every new entity is stamped with.
    virtual int32_t GetCurrentColor() const;
    virtual int32_t GetCurrentFillColor() const;
    virtual double GetCurrentLinetypeScale() const;
    virtual int32_t GetCurrentLineWidth() const;

    // Change reporting: each raises its host event, appends its undo record
    // when a group is open and recording is on, then marks the drawing
    // modified. Callers report only real changes.
    void EntPropChangedRef(DrDbEntity* e, int32_t propId, uint64_t oldId, uint64_t newId);
    void EntPropChangedText(DrDbEntity* e, int32_t propId, const char16_t* oldText, const char16_t* newText);
    void EntPropChangedDouble(DrDbEntity* e, int32_t propId, double oldValue, double newValue, int32_t index);
    void EntPropChangedInt(DrDbEntity* e, int32_t propId, int32_t oldValue, int32_t newValue);
    void EntPropChangedBool(DrDbEntity* e, int32_t propId, uint8_t oldValue, uint8_t newValue);
    // Event 132 (unless not hostEvent), the undo record inside an open group
    // (with ownGroup and no group open, an undo step of its own), the
    // modified mark. Called through ReportEntityAdded (undo/DrEntReport.h).
    void EntityAdded(DrDbEntity* e, bool ownGroup, bool hostEvent = true);
    void DrwPropChangedInt(int32_t propId, int32_t oldValue, int32_t newValue);
    // Property 3064.
    void DrwPropChangedDouble(double oldValue, double newValue);
    void ImageResized(DrDbEntity* image, const DrImageSize& oldSize);

    // The progress window open for this drawing, or null.
    virtual DrProgressBox* GetProgressBox();
    // While a plug-in imports a file: 0 or 1 title (the text shortened to
    // 64 characters), 2 range (value 1 or more: 0 to value at position 0;
    // 0: counting mode; negative: value to 0), 3 one step. Nothing without
    // a progress window or for a negative type.
    void ReportProgress(int32_t type, int64_t value, const char16_t* text);
    // ---- Life cycle ----

    // The tag holds kHandleTag from construction to destruction.
    bool IsValid() const { return m_tag == kHandleTag; }
    // Makes the drawing a new empty drawing: model space, the standard
    // linetypes, layer "0", text style "Standard", the standard point,
    // dimension and multiline styles and the default filling. No event is
    // raised meanwhile; the undo history is emptied and modified cleared.
    void Reset();
    // With flag set: detaches the external references, empties all nine
    // tables and returns the id counters to 0. Without it nothing happens.
    void ClearAll(bool flag);

    // ---- Identity and host data ----
    uint64_t GetUid() const { return m_uid; }
    void SetUidValue(uint64_t uid) { m_uid = uid; }
    // Empty or null makes a new unique id; otherwise the hexadecimal text.
    void SetUid(const char16_t* text);
    std::u16string GetUidText() const;
    const char16_t* GetFileName() const { return m_fileName; }
    // At most 250 characters; a name without extension gets ".drd".
    void SetFileName(const char16_t* path);
    bool HasFileName() const { return m_fileName[0] != 0; }
    bool IsLoading() const { return m_loading != 0; }
    uint8_t GetRecentFilesFlag() const { return m_recentFilesFlag; }
    const char16_t* GetDescription() const;
    void SetDescription(const char16_t* text);
    int32_t GetUserInt(int i) const { return ValidUserIndex(i) ? m_userInts[i] : 0; }
    void SetUserInt(int i, int32_t v) { if (ValidUserIndex(i)) m_userInts[i] = v; }
    double GetUserDouble(int i) const { return ValidUserIndex(i) ? m_userDoubles[i] : 0.0; }
    void SetUserDouble(int i, double v) { if (ValidUserIndex(i)) m_userDoubles[i] = v; }
    // Indexes 0-9; others give the empty text or change nothing.
    const char16_t* GetUserString(int i) const;
    void SetUserString(int i, const char16_t* text);
    // 1 to kMaxBlobSize allocates that many zero bytes (true); any other
    // size frees the blob (false).
    bool SetBlobSize(int64_t n);
    // Copies GetBlobSize() bytes; false without a blob.
    bool SetBlobData(const void* bytes);
    uint32_t GetBlobSize() const { return uint32_t(m_blob.size()); }
    const uint8_t* GetBlobData() const { return m_blob.empty() ? nullptr : m_blob.data(); }
    uint8_t* GetBlobData() { return m_blob.empty() ? nullptr : m_blob.data(); }
    // User ints, doubles, strings and blob cleared.
    void ClearXData();

    // ---- Tables ----
    DrDbBlockTable* GetBlockTable() const { return m_blocks.get(); }
    DrDbLayerTable* GetLayerTable() const { return m_layers.get(); }
    DrDbLinetypeTable* GetLinetypeTable() const { return m_linetypes.get(); }
    DrDbTextStyleTable* GetTextStyleTable() const { return m_textStyles.get(); }
    DrDbPntStyleTable* GetPntStyleTable() const { return m_pntStyles.get(); }
    DrDbDimStyleTable* GetDimStyleTable() const { return m_dimStyles.get(); }
    DrDbMlineStyleTable* GetMlineStyleTable() const { return m_mlineStyles.get(); }
    DrDbImageTable* GetImageTable() const { return m_images.get(); }
    DrDbFillingTable* GetFillingTable() const { return m_fillings.get(); }
    DrDbBlock* GetModelSpace() const;

    // ---- Current values and drawing settings ----
    DrDrawingSettings& Settings() { return m_settings; }
    void SetColor(int32_t color) { m_color = color; }
    void SetFillColor(int32_t color) { m_fillColor = color; }
    // A colour text (by block as the start value); false when it does not parse.
    bool SetColorText(const char16_t* text);
    bool SetFillColorText(const char16_t* text);
    // Mode 0: value is RGB; else an index (0 by block, 1-255, 256 by layer,
    // 259 background); any other index changes nothing.
    void SetColorIndex(int32_t mode, int32_t value);
    void SetFillColorIndex(int32_t mode, int32_t value);
    // 0.001 to 1000.
    void SetLinetypeScale(double scale);
    // -3, -2, -1 or 0 to 300.
    void SetCurrentWidth(int32_t width);
    // 0 to 32500, reported.
    void SetDefaultWidth(int32_t width) { SetDefaultLineWidth(width); }
    int32_t GetBarcodeType() const { return m_barcodeType; }
    bool SetBarcodeType(int32_t kind);
    bool GetSolidBarcodes() const { return m_solidBarcodes != 0; }
    // A change regenerates every barcode entity.
    void SetSolidBarcodes(bool solid);
    int32_t GetGripsMode() const { return m_gripsMode; }
    bool SetGripsMode(int32_t mode);
    void SetReadOnly(bool on) { m_readOnly = on ? 1 : 0; }
    bool IsModified() const { return m_modified != 0; }
    void SetModified(bool on) { m_modified = on ? 1 : 0; }
    uint64_t GetNextId() const { return m_nextId; }
    uint64_t GetMaxIdRead() const { return m_maxIdRead; }
    uint64_t GetEditContext(int i) const { return i >= 0 && i < kEditContextCount ? m_editContext[i] : 0; }
    void SetEditContext(int i, uint64_t v) { if (i >= 0 && i < kEditContextCount) m_editContext[i] = v; }
    double GetMinPixelSize() const { return m_minPixelSize; }
    // Taken above 1e-10.
    bool SetMinPixelSize(double size);
    const CGeRect& GetViewLimits() const { return m_viewLimits; }
    // Stored normalised.
    void SetViewLimits(double x1, double y1, double x2, double y2);
    bool AreViewLimitsOn() const { return m_viewLimitsOn != 0; }
    void SetViewLimitsOn(bool on) { m_viewLimitsOn = on ? 1 : 0; }
    bool GetPickOnLockedLayers() const { return m_pickLocked != 0; }
    void SetPickOnLockedLayers(bool on) { m_pickLocked = on ? 1 : 0; }
    bool GetExtentsWithHiddenLayers() const { return m_extentsWithHidden != 0; }
    void SetExtentsWithHiddenLayers(bool on) { m_extentsWithHidden = on ? 1 : 0; }
    DrUsedColors& UsedColors() { return m_usedColors; }
    DrGridSnap& GetGridSnap() { return m_grid; }
    DrOsnap& GetOsnap() { return m_osnap; }
    DrPolarTrack& GetPolarTrack() { return m_polar; }
    DrRectSnap& GetRectSnap() { return m_rectSnap; }
    CGePointSet& GetPointSet() { return *m_pointSet; }
    void SetProgressBox(DrProgressBox* box) { m_progress = box; }

    // ---- Layouts and the current block ----
    // With flag clear only clears it; with a layout its view goes to every
    // paper layout.
    void SetLinkedLayoutViews(bool flag, DrDbBlock* layout);
    void ApplyLayoutView(const CGeRect& rect);
    DrDbBlock* GetCurrentLayout() const { return m_currentLayout; }
    // With check: the block must be model space or a layout of this drawing.
    bool SetCurrentLayout(DrDbBlock* block, bool check);
    DrDbBlock* GetCurrentBlock() const;
    // An ordinary block of the table, not marked deleted.
    bool SetCurrentBlock(DrDbBlock* block);

    // ---- Whole-drawing services ----
    // Regenerates every block until nested block references settle, at
    // most kMaxRegenPasses passes.
    void RegenAllBlocks();
    // 0: the counter becomes the largest id in use; else the id when it is
    // larger (false otherwise).
    bool RecomputeNextId(uint64_t id);
    uint64_t ReleaseLastId();
    // Marks the ordinary blocks nothing uses as deleted; returns how many.
    int PurgeEmptyBlocks();
    void UpdateWinFonts();
    bool HasTransparentFills() const;
    DrDbEntity* FindEntityById(uint64_t id) const;
    int MoveBlockRefsOf(const DrDbBlock* block, double dx, double dy);
    // Without a block: the references whose block carries the changed flag.
    void RegenBlockRefsOf(const DrDbBlock* block);
    void ClearBlockChangedFlags();
    void RegenTexts();
    // External references of one cached drawing (null: all of them).
    void RegenXrefs(const void* cacheEntry);
    void ReleaseXrefs();
    int ReleaseXrefDrawing(const void* cacheEntry);
    void RefreshImageRefs();
    bool DeleteImage(DrDbTableRecord* image);
    // Replaces the entities of model space by simple entities.
    bool ExplodeAll(int32_t mode);

    // ---- Drawing properties 3001-3289 (DrDrawingPropId.h) ----

    // Clears the value and fills the fields of the id; false for an id
    // without a property.
    bool GetPropValue(int id, DrPropValue& value);
    // Takes the value of the kind it names: 1 when handled (also when an
    // out-of-range value was ignored where the property says so), 0 when
    // refused.
    int SetPropValue(int id, const DrPropValue& value);

    // ---- The native drawing file (DrDrawingFile.cpp, DrDrawingLoad.cpp) ----

    // Writes the whole file; false once the stream failed.
    bool WriteNative(CWvStream& stream, const void* preview, int32_t previewSize);
    static bool WriteNativeTag(CWvStream& stream);
    // Writes the drawing without preview into buffer (null: counts) and
    // answers the byte count plus 8, the size a memory image needs.
    uint64_t GetNativeSize(void* buffer, uint64_t capacity);
    // Reads a whole file into this drawing, whose tables must be empty.
    // text (kErrorTextCapacity units, or null) receives the error text.
    bool ReadNative(CWvStream& stream, char16_t* text, bool userDataOnly);
    static bool ReadNativeTag(CWvStream& stream);
    bool AfterLoad(DrProgressBox* progress);
    bool SaveFile(const char16_t* fileName, const void* preview, int32_t previewSize, char16_t* message,
                  DrProgressBox* progress);
    // A failed load leaves the drawing as it was.
    bool LoadFile(const char16_t* fileName, char16_t* text, DrProgressBox* progress, bool userDataOnly);
    // Reads a memory image of size bytes; a failed load leaves the drawing
    // as it was.
    bool LoadMem(const void* buffer, uint64_t size);
    bool InsertFile(const char16_t* fileName, char16_t* text, int32_t reloadMode, void* window,
                    DrProgressBox* progress);
    bool InsertDrawing(DrDrawing& other, int32_t reloadMode, void* window);

private:
    static bool ValidUserIndex(int i) { return i >= 0 && i < kUserValueCount; }
    // Moves the content read into other (tables, header fields) into this
    // drawing, whose old content is cleared first.
    void TakeContentFrom(DrDrawing& other);
    void TakeUserDataFrom(const DrDrawing& other);
    bool ReadHeader(CWvStream& stream, bool userDataOnly, bool& stop);
    bool ReadTables(CWvStream& stream);
    bool ReadBlocksAndTail(CWvStream& stream);
    bool ReadLegacyLayouts(CWvStream& stream);
    void WriteHeader(CWvStream& stream);
    bool WriteTables(CWvStream& stream);

    uint64_t m_uid = 0;
    int32_t m_tag = 0;
    char16_t m_fileName[kFileNameCapacity] = {};
    uint8_t m_loading = 0;
    uint8_t m_recentFilesFlag = 1;
    std::u16string m_description;
    int32_t m_userInts[kUserValueCount] = {};
    double m_userDoubles[kUserValueCount] = {};
    std::u16string m_userStrings[kUserValueCount];
    std::vector<uint8_t> m_blob;
    std::unique_ptr<DrDbBlockTable> m_blocks;
    std::unique_ptr<DrDbLayerTable> m_layers;
    std::unique_ptr<DrDbLinetypeTable> m_linetypes;
    std::unique_ptr<DrDbTextStyleTable> m_textStyles;
    std::unique_ptr<DrDbPntStyleTable> m_pntStyles;
    std::unique_ptr<DrDbDimStyleTable> m_dimStyles;
    std::unique_ptr<DrDbMlineStyleTable> m_mlineStyles;
    std::unique_ptr<DrDbImageTable> m_images;
    std::unique_ptr<DrDbFillingTable> m_fillings;
    DrDbBlock* m_currentLayout = nullptr;
    int32_t m_color;
    int32_t m_fillColor;
    double m_linetypeScale = 1.0;
    int32_t m_currentWidth = -1;
    int32_t m_defaultWidth = 250;
    double m_widthScale = 0.2;
    int32_t m_widthDisplayMode = 2;
    int32_t m_barcodeType = 0;
    uint8_t m_solidBarcodes = 1;
    uint64_t m_editContext[kEditContextCount] = {};
    uint8_t m_readOnly = 0;
    uint8_t m_modified = 0;
    uint64_t m_nextId = 0;
    int32_t m_gripsMode = 0;
    DrDrawingSettings m_settings;
    double m_minPixelSize = 0.0001;
    CGeRect m_viewLimits;
    uint8_t m_viewLimitsOn = 0;
    DrUsedColors m_usedColors;
    DrGridSnap m_grid;
    DrOsnap m_osnap;
    DrPolarTrack m_polar;
    std::unique_ptr<CGePointSet> m_pointSet;
    DrRectSnap m_rectSnap;
    uint64_t m_maxIdRead = 0;
    DrProgressBox* m_progress = nullptr;
    std::unique_ptr<DrUndoList> m_undo;
    uint8_t m_pickLocked = 0;
    uint8_t m_extentsWithHidden = 1;
    uint64_t m_scratch[3] = {};
};

// Destroys a drawing made for the host (null does nothing).
inline void DeleteDrawingObject(DrDrawing* drawing) { delete drawing; }
