// Exported drawing functions: life cycle, table adders, look-ups, iteration,
// table maintenance, undo, limits and the functions on single records.
#include <algorithm>
#include <string>
#include <vector>

#include "DraftelCore.h"
#include "api/DrApiFrame.h"
#include "api/drawing/DrawingArgs.h"
#include "api/image/ApiCamera.h"
#include "commands/framework/DrCommandContext.h"
#include "base/CWvLangTable.h"
#include "dialogs/blocks/DrBlocksDialog.h"
#include "base/DrLiveHandleWalk.h"
#include "base/ObjectId.h"
#include "database/drawing/DrDrawing.h"
#include "database/entity/DrDbBlock.h"
#include "database/entity/DrDbEntity.h"
#include "database/props/Color.h"
#include "database/props/DrPropValue.h"
#include "database/styles/DrDbDimStyleTable.h"
#include "database/styles/DrDbFilling.h"
#include "database/styles/DrDbFillingTable.h"
#include "database/styles/DrDbLinetype.h"
#include "database/styles/DrDbLinetypeTable.h"
#include "database/styles/DrDbMlineStyle.h"
#include "database/styles/DrDbMlineStyleTable.h"
#include "database/styles/DrDbPntStyle.h"
#include "database/styles/DrDbPntStyleTable.h"
#include "database/styles/DrDbTextStyle.h"
#include "database/styles/DrDbTextStyleTable.h"
#include "database/tables/DrDbBlockTable.h"
#include "database/tables/DrDbImageTable.h"
#include "database/tables/DrDbLayer.h"
#include "database/tables/DrDbLayerTable.h"
#include "database/tables/DrDbSymbolTable.h"
#include "database/tables/DrRecordHandle.h"
#include "database/tables/DrTableType.h"
#include "database/undo/DrUndoList.h"

namespace {

// No table has this id. TableOf turns it into the block table, so a function that wants layouts
// alone must filter for itself: drDrwCountObjects does, while drDrwSortObjects and drDrwClearXData
// work on the whole block table.
constexpr int32_t kLayoutsId = 11;
// Records whose fifth user integer holds this id keep their ids while the
// rest of their table is renumbered; the id itself is never looked up.
constexpr int32_t kRenumberId = 349000349;
constexpr int32_t kNewFillingKind = 101;
// Given to a new layer whose colour text is present but cannot be parsed. It keeps that case apart
// from missing text, which gives kColorForeground.
constexpr int32_t kColorUnparsed = int32_t(0x80000000);

// Drawing-wide state the functions share between calls: blocks iterate
// over paper layouts after drDrwGetFirstObject(11), over all blocks after
// drDrwGetFirstObject(10).
bool g_layoutIteration = false;

// Hosts may pass null for a text. Building a std::u16string from null is undefined, and this keeps
// null from reaching the table methods that get their texts through it.
const char16_t* OrEmpty(const char16_t* text) { return text ? text : u""; }

// The tables a table id names for iteration, look-ups and sorting: 1-6, 9
// and the blocks (10, and 11 where the function takes it as blocks).
DrDbSymbolTable* TableOf(DrDrawing& drawing, int32_t id) {
    // Multiline styles are not in this list, so iteration, look-ups, counting and sorting answer
    // null or 0 for them. A table added here becomes reachable in those functions at once, but
    // drDrwGetNextObject, drDrwDeleteObject and drDrwClearXData keep their own type tests and need
    // the same change.
    switch (id) {
    case kTableLayer:
    case kTableLinetype:
    case kTableTextStyle:
    case kTableDimStyle:
    case kTablePntStyle:
    case kTableImage:
    case kTableFilling:
    case kTableBlock: return drawing.GetTable(id);
    case kLayoutsId: return drawing.GetTable(kTableBlock);
    default: return nullptr;
    }
}

// Model space counts as well as the layouts, so in a drawing with model space and two layouts
// drDrwCountObjects(11) gives 3.
bool IsLayoutKind(const DrDbBlock* block) { return block->IsModelSpace() || block->IsLayout(); }

// The next block after from (exclusive) that is model space or a layout.
DrDbBlock* NextLayoutBlock(const DrDbBlock* from) {
    // The test begins with the block behind from, so a caller that passes a layout moves on
    // instead of getting the same layout again.
    for (DrDbBlock* b = DrDbBlockTable::Next(from); b; b = DrDbBlockTable::Next(b))
        if (IsLayoutKind(b)) return b;
    return nullptr;
}

// Walks the table in record order and returns the first match, so the cost grows with the table.
// Callers reject id 0 before they come here.
DrDbTableRecord* FindById(DrDbSymbolTable& table, uint64_t id) {
    for (DrDbTableRecord* r = table.GetFirstRecord(); r; r = DrDbSymbolTable::NextRecord(r))
        if (r->m_id == id) return r;
    return nullptr;
}

// The callback cannot stop the walk. Searches therefore keep a flag outside and test it in their
// inner loop, which makes the remaining blocks cost next to nothing. The next block is read after
// f returns, so f must not free the block it is given.
template <class F>
void ForEachBlock(DrDrawing& drawing, F f) {
    // A drawing without a block table simply gives no calls, so searches built on this end with
    // nothing found.
    DrDbBlockTable* blocks = drawing.GetBlockTable();
    for (DrDbBlock* b = blocks ? blocks->FirstBlock() : nullptr; b; b = DrDbBlockTable::Next(b)) f(*b);
}

DrDbEntity* FindEntity(DrDrawing& drawing, uint64_t id) {
    // Zero stands for no id. drDrwGetEntByIDH relies on this test, because its id starts at 0 and
    // goes on to this function without a check of its own.
    if (id == 0) return nullptr;
    DrDbEntity* found = nullptr;
    // Erased entities are found here too, unlike in drDrwGetEntByKey, which skips them.
    ForEachBlock(drawing, [&](DrDbBlock& b) {
        for (DrDbEntity* e = b.GetFirstEntity(); e && !found; e = e->Next())
            if (e->GetId() == id) found = e;
    });
    return found;
}

// Whether an entity of the drawing (erased ones included: undo may bring
// them back), a layer, a point style or a CAD window still uses the record.
bool IsRecordInUse(DrDrawing& drawing, DrDbTableRecord* record) {
    // Brings the usage counts up to date before the next line reads one. The entity walk below
    // still has to follow, since it also sees erased entities.
    drawing.CountRecordUses();
    if (record->GetUsageCount() > 0) return true;
    bool used = false;
    ForEachBlock(drawing, [&](DrDbBlock& b) {
        // The !used test protects the result as well as saving time: without it the next entity
        // would overwrite a true with its own false. It also keeps the loop from starting in later
        // blocks once a user is found.
        for (DrDbEntity* e = b.GetFirstEntity(); e && !used; e = e->Next())
            used = e->GetLayer() == record || e->GetLinetype() == record || e->GetFilling() == record;
    });
    if (used) return true;
    // A window refers to a block, so this loop can only hold back block records; for other tables
    // it finds no match.
    for (const void* w : CollectLiveHandles(DrLiveKind::Window)) {
        DrWindow* window = ApiWindow(const_cast<void*>(w));
        if (window && DrCommandContext(*window).GetBlock() == record) return true;
    }
    return false;
}

// Layers were reordered or removed: the host's event 303 and the engine's
// layer listener.
void LayersChanged(DrDrawing& drawing) { drawing.GetLayerTable()->RaiseTableEvent(); }

// A null handle, or one that is not a live linetype, falls back to the drawing's continuous
// linetype instead of failing. Callers thus cannot tell a wrong handle from an omitted one.
DrDbTableRecord* Linetype(DrDrawing& drawing, void* handle) {
    DrDbTableRecord* linetype = RecordFromHandle(handle, kTableLinetype);
    return linetype ? linetype : drawing.GetLinetypeTable()->FindContinuous();
}

DrDbLayer* AddLayer(DrDrawing& drawing, const char16_t* name, int32_t color, DrDbTableRecord* linetype,
                    int32_t weight) {
    DrDbLayerTable* layers = drawing.GetLayerTable();
    DrDbLayer* layer = layers->AddLayer(OrEmpty(name), color, linetype, weight);
    // The layer table keeps a sorted index beside its records, which has to be rebuilt once a
    // layer is added; drDrwDeleteObject does the same after a removal. A refused layer leaves the
    // table as it was, so nothing is rebuilt.
    if (layer) layers->BuildSortedIndex();
    return layer;
}

DrDbTableRecord* AddBlock(DrDrawing& drawing, const char16_t* name, double x, double y) {
    bool existed = false;
    // A name already taken is refused, not reused. An empty name skips this look-up and is left to
    // the table's AddBlock.
    if (name && name[0] && drawing.GetBlockTable()->FindBlock(name)) return nullptr;
    DrDbBlock* block = drawing.GetBlockTable()->AddBlock(OrEmpty(name), &existed);
    // The second guard against a block that was there before: without it SetBasePoint would move
    // the base point of an existing block and shift its inserts.
    if (!block || existed) return nullptr;
    block->SetBasePoint({x, y});
    return block;
}

// The failing block importers' message: the UI text of key, the file name
// and the loader's error text, as the custom error text.
void SetImportError(const char16_t* key, const char16_t* fileName, const char16_t* loaderText) {
    std::u16string text = LangTable().GetText(key);
    text += u"\n";
    text += OrEmpty(fileName);
    // The third line is added only when the loader left a text, so the message has two or three
    // lines and does not end in an empty one.
    if (loaderText && loaderText[0]) text += std::u16string(u"\n") + loaderText;
    DrApiError::SetCustomText(text.c_str());
}

// Reads a file for the block importers; a failure leaves the importer's
// text (errorKey) as the custom error text.
bool ReadBlockFile(DrDrawing& file, const char16_t* fileName, const char16_t* errorKey) {
    file.Reset();
    // Zero-filled so that a loader that fails without writing a text leaves an empty string, which
    // SetImportError then omits.
    char16_t text[DrDrawing::kErrorTextCapacity] = {};
    if (file.LoadFile(fileName, text, nullptr, false)) return true;
    SetImportError(errorKey, fileName, text);
    return false;
}

// The file's name without folder and extension.
std::u16string FileStem(const char16_t* fileName) {
    std::u16string name = OrEmpty(fileName);
    // The folder has to go before the extension is looked for; otherwise "a.b\plan" would be cut
    // at the dot of its folder. Both kinds of slash count. For "C:\parts\bolt.v2.dwg" this leaves
    // "bolt.v2.dwg", and the cut at the last dot then gives "bolt.v2".
    const size_t slash = name.find_last_of(u"\\/");
    if (slash != std::u16string::npos) name.erase(0, slash + 1);
    const size_t dot = name.find_last_of(u'.');
    // A dot in first place is kept, so a file called ".dwg" yields the name ".dwg" and not an
    // empty one.
    if (dot != std::u16string::npos && dot > 0) name.erase(dot);
    return name;
}

// Copies the ordinary blocks of source (only the one named blockName when
// given) into target; the last copy, or with firstFound the first.
DrDbBlock* CopyBlocks(DrDrawing& target, DrDrawing& source, const char16_t* blockName, int32_t mode, void* window,
                      bool firstFound) {
    // Each call asks the reload question afresh (mode 2).
    dlg::BeginBlockCopyBatch();
    DrDbBlockTable* into = target.GetBlockTable();
    // With a name at most one block is copied and firstFound has no effect. The result is null
    // when the name is missing from source or belongs to a block that is not ordinary.
    if (blockName && blockName[0]) {
        auto* block = static_cast<DrDbBlock*>(source.GetBlockTable()->FindByName(blockName));
        return block && block->IsOrdinary() ? into->CopyBlockFrom(block, mode, window) : nullptr;
    }
    DrDbBlock* result = nullptr;
    for (DrDbBlock* b = source.GetBlockTable()->FirstBlock(); b; b = DrDbBlockTable::Next(b)) {
        if (!b->IsOrdinary()) continue;
        DrDbBlock* copy = into->CopyBlockFrom(b, mode, window);
        // firstFound chooses only the returned block; the loop still copies every ordinary block.
        // If three copies give A, null and C, the result is A with firstFound and C without it,
        // because a failed copy does not replace an earlier result.
        if (!firstFound || !result) result = copy ? copy : result;
    }
    return result;
}

}  // namespace

// The layout iteration mode (tests).
void ResetDrawingIteration() { g_layoutIteration = false; }

DrWindow* WindowArg(void* handle) { return ApiWindow(handle); }

extern "C" {

// ---- Life cycle ----

DRAPI DrHandle drCreateDrawing(void) {
    // There is no handle to check here, so DrawingArg does not run and the function sets the error
    // code to 0 itself. The caller owns the new drawing and gives it back through drDeleteDrawing.
    return ApiCall<DrHandle>(nullptr, [] {
        auto* drawing = new DrDrawing();
        DrApiError::SetCode(0);
        DrApiError::ClearCustomText();
        drawing->Reset();
        // The styles are read only after Reset, which sets up the new drawing's tables. Each style
        // loads its font first, then the Windows fonts are updated for the whole drawing.
        DrDbSymbolTable* styles = drawing->GetTable(kTableTextStyle);
        for (DrDbTableRecord* r = styles->GetFirstRecord(); r; r = DrDbSymbolTable::NextRecord(r))
            static_cast<DrDbTextStyle*>(r)->UpdateFont();
        drawing->UpdateWinFonts();
        return static_cast<DrHandle>(drawing);
    });
}

DRAPI int32_t drDeleteDrawing(DrHandle hDrw) {
    return ApiCall(0, [&] {
        DrDrawing* drawing = DrawingArg(hDrw);
        if (!drawing) return 0;
        // Windows that show one of its blocks let go of it first.
        for (const void* w : CollectLiveHandles(DrLiveKind::Window)) {
            // The handles were collected before the loop, so each one is resolved again and
            // skipped if it no longer gives a window.
            DrWindow* window = ApiWindow(const_cast<void*>(w));
            if (!window) continue;
            const DrCommandContext c(*window);
            // Only windows showing a block of this drawing are detached; those that show other
            // drawings, or nothing, keep their state.
            if (c.GetBlock() && c.GetBlock()->GetDrawing() == drawing) c.SetBlock(nullptr, true);
        }
        // Has to come after the loop, which still reads the drawing's blocks through the windows.
        DeleteDrawingObject(drawing);
        return 1;
    });
}

DRAPI int32_t drDrwNew(DrHandle hDrw, const char16_t* fileName, DrHandle hWnd) {
    return ApiCall(0, [&] {
        DrDrawing* drawing = DrawingArg(hDrw);
        if (!drawing) return 0;
        DrApiError::ClearCustomText();
        // The window is optional: without a live one the drawing is still reset and the call
        // returns 1.
        const DrCommandContext window(WindowArg(hWnd));
        // The window lets go of its block before Reset, since the blocks from before the reset
        // must not stay on display. The block shown afterwards is fetched anew from the table, not
        // kept from before.
        if (window.HasWindow()) window.SetBlock(nullptr, true);
        drawing->Reset();
        if (fileName && fileName[0]) drawing->SetFileName(fileName);
        if (window.HasWindow()) {
            window.SetBlock(drawing->GetBlockTable()->FirstBlock(), true);
            window.TakeFocus();
        }
        return 1;
    });
}

// ---- Table adders ----

DRAPI DrHandle drDrwAddLayer(DrHandle hDrw, const char16_t* name, const char16_t* color, DrHandle hLinetype,
                             int32_t lineWeight) {
    return ApiCall<DrHandle>(nullptr, [&]() -> DrHandle {
        DrDrawing* drawing = DrawingArg(hDrw);
        if (!drawing) return nullptr;
        int32_t value = kColorForeground;
        // There are three outcomes: null or empty text keeps the foreground colour, readable text
        // gives its own colour, and other text gives kColorUnparsed. The layer is added in each
        // case.
        if (color && color[0] && !ParseColor(color, false, value)) value = kColorUnparsed;
        return AddLayer(*drawing, name, value, Linetype(*drawing, hLinetype), lineWeight);
    });
}

DRAPI DrHandle drDrwAddLayer2(DrHandle hDrw, const char16_t* name, DrHandle hLayer) {
    return ApiCall<DrHandle>(nullptr, [&]() -> DrHandle {
        DrDrawing* drawing = DrawingArg(hDrw);
        if (!drawing) return nullptr;
        // The model layer may come from another drawing, as its owner is not compared with hDrw.
        // Only its colour, linetype and line weight are taken over.
        auto* model = static_cast<DrDbLayer*>(RecordFromHandle(hLayer, kTableLayer));
        if (!model) return nullptr;
        DrDbTableRecord* linetype = model->GetLinetype();
        // A linetype owned by another drawing must not be referenced from this one, as it could be
        // deleted with its owner. The new layer then gets this drawing's continuous linetype, even
        // if a linetype of the same name exists here.
        if (!linetype || linetype->GetDrawing() != drawing) linetype = Linetype(*drawing, nullptr);
        return AddLayer(*drawing, name, model->GetColor(), linetype, model->GetLineWeight());
    });
}

DRAPI DrHandle drDrwAddLinetype(DrHandle hDrw, const char16_t* name, const char16_t* definition) {
    return ApiCall<DrHandle>(nullptr, [&]() -> DrHandle {
        DrDrawing* drawing = DrawingArg(hDrw);
        if (!drawing) return nullptr;
        return drawing->GetLinetypeTable()->AddLinetype(OrEmpty(name), OrEmpty(definition), u"");
    });
}

DRAPI DrHandle drDrwAddLinetypeF(DrHandle hDrw, const char16_t* name, const char16_t* fileName,
                                 const char16_t* nameInFile) {
    return ApiCall<DrHandle>(nullptr, [&]() -> DrHandle {
        DrDrawing* drawing = DrawingArg(hDrw);
        // The file and the name within it are required, while a missing name for the new record is
        // passed on as empty text.
        if (!drawing || !fileName || !nameInFile) return nullptr;
        return drawing->GetLinetypeTable()->LoadFromFile(OrEmpty(name), fileName, nameInFile);
    });
}

DRAPI DrHandle drDrwAddTextStyle(DrHandle hDrw, const char16_t* name, const char16_t* fontName,
                                 int32_t windowsFont) {
    return ApiCall<DrHandle>(nullptr, [&]() -> DrHandle {
        DrDrawing* drawing = DrawingArg(hDrw);
        if (!drawing) return nullptr;
        DrDbTextStyle* style = drawing->GetTextStyleTable()->AddStyle(OrEmpty(name), OrEmpty(fontName), windowsFont != 0);
        if (!style) return nullptr;
        style->UpdateFont();
        // The metrics step is for Windows fonts only and follows UpdateFont, the same order as in
        // drCreateDrawing.
        if (windowsFont) style->UpdateWinFontMetrics();
        return style;
    });
}

DRAPI DrHandle drDrwAddDimStyle(DrHandle hDrw, const char16_t* name) {
    return ApiCall<DrHandle>(nullptr, [&]() -> DrHandle {
        DrDrawing* drawing = DrawingArg(hDrw);
        return drawing ? drawing->GetDimStyleTable()->AddStyle(OrEmpty(name)) : nullptr;
    });
}

DRAPI DrHandle drDrwAddMlineStyle(DrHandle hDrw, const char16_t* name) {
    return ApiCall<DrHandle>(nullptr, [&]() -> DrHandle {
        DrDrawing* drawing = DrawingArg(hDrw);
        return drawing ? drawing->GetMlineStyleTable()->AddStyle(OrEmpty(name)) : nullptr;
    });
}

DRAPI DrHandle drDrwAddPntStyle(DrHandle hDrw, const char16_t* name, DrHandle hBlock, double size,
                                DrHandle hTextStyle, double value1, double value2) {
    return ApiCall<DrHandle>(nullptr, [&]() -> DrHandle {
        DrDrawing* drawing = DrawingArg(hDrw);
        if (!drawing) return nullptr;
        DrDbTableRecord* block = RecordFromHandle(hBlock, kTableBlock);
        DrDbTableRecord* textStyle = RecordFromHandle(hTextStyle, kTableTextStyle);
        // A null handle means no block or no text style and is accepted. A handle that is given
        // but does not resolve to the right kind of record is refused before anything is added, so
        // no half-defined style is left in the table.
        if ((hBlock && !block) || (hTextStyle && !textStyle)) return nullptr;
        // value1 and value2 are not passed here, where fixed 0.0 and 1.0 stand. They follow as
        // properties 4269 and 4270, once it is known that the style was created.
        DrDbPntStyle* style = drawing->GetPntStyleTable()->AddStyle(OrEmpty(name), block, size, textStyle, 0.0, 1.0);
        if (!style) return nullptr;
        style->SetPropValue(4269, DrPropValue::Double(value1));
        style->SetPropValue(4270, DrPropValue::Double(value2));
        return style;
    });
}

DRAPI DrHandle drDrwAddFilling(DrHandle hDrw, const char16_t* name) {
    return ApiCall<DrHandle>(nullptr, [&]() -> DrHandle {
        DrDrawing* drawing = DrawingArg(hDrw);
        if (!drawing) return nullptr;
        DrDbFilling* filling = drawing->GetFillingTable()->AddFilling(OrEmpty(name), kNewFillingKind);
        if (!filling) return nullptr;
        // The line the current hatch-line index selects (drFillSetLine).
        filling->SetLine(1.0, 0.0, 0.0, 0.0, 0.0);
        return filling;
    });
}

DRAPI DrHandle drDrwAddImage(DrHandle hDrw, const char16_t* name, const char16_t* fileName) {
    return ApiCall<DrHandle>(nullptr, [&]() -> DrHandle {
        DrDrawing* drawing = DrawingArg(hDrw);
        return drawing ? drawing->GetImageTable()->AddImage(OrEmpty(name), OrEmpty(fileName)) : nullptr;
    });
}

DRAPI DrHandle drDrwAddImage2(DrHandle hDrw, const char16_t* name, int32_t width, int32_t height, int32_t bitCount,
                              const void* pixels, uint8_t topDown) {
    return ApiCall<DrHandle>(nullptr, [&]() -> DrHandle {
        DrDrawing* drawing = DrawingArg(hDrw);
        if (!drawing) return nullptr;
        return drawing->GetImageTable()->AddImageFromPixels(OrEmpty(name), width, height, bitCount, pixels,
                                                           topDown != 0);
    });
}

DRAPI DrHandle drDrwAddImage3(DrHandle hDrw, const char16_t* name, const void* bmp, uint64_t size) {
    return ApiCall<DrHandle>(nullptr, [&]() -> DrHandle {
        DrDrawing* drawing = DrawingArg(hDrw);
        // Missing or empty data is turned away here, so no image record is tried for it. The error
        // code remains that of the drawing handle.
        if (!drawing || !bmp || size == 0) return nullptr;
        return drawing->GetImageTable()->AddImageFromBmp(OrEmpty(name), bmp, size_t(size));
    });
}

DRAPI DrHandle drDrwAddImageCam(DrHandle hDrw, const char16_t* name) {
    return ApiCall<DrHandle>(nullptr, [&]() -> DrHandle {
        DrDrawing* drawing = DrawingArg(hDrw);
        const CWvDib* picture = CameraPicture();
        // Without a camera picture no image record is made. The host then sees a null result with
        // error code 0, as the code covers the drawing handle.
        if (!drawing || !picture) return nullptr;
        return drawing->GetImageTable()->AddCameraImage(OrEmpty(name), picture);
    });
}

DRAPI DrHandle drDrwAddBlock(DrHandle hDrw, const char16_t* name, double x, double y) {
    return ApiCall<DrHandle>(nullptr, [&]() -> DrHandle {
        DrDrawing* drawing = DrawingArg(hDrw);
        return drawing ? AddBlock(*drawing, name, x, y) : nullptr;
    });
}

DRAPI DrHandle drDrwAddBlockPaper(DrHandle hDrw, const char16_t* name, int32_t paperId, int32_t orientation,
                                  double width, double height) {
    return ApiCall<DrHandle>(nullptr, [&]() -> DrHandle {
        DrDrawing* drawing = DrawingArg(hDrw);
        if (!drawing) return nullptr;
        DrDbBlock* layout = drawing->GetBlockTable()->AddLayout(OrEmpty(name));
        if (!layout) return nullptr;
        // A layout without layout information is still returned, only without paper and view
        // settings.
        if (DrLayoutInfo* info = layout->GetLayoutInfo()) {
            // The paper has to be set first, because the view rectangle on the next line is taken
            // from it. Any orientation other than 0 counts as true.
            info->paper.Set(paperId, orientation != 0, width, height);
            layout->SetViewRect(layout->GetPaperRect());
        }
        return layout;
    });
}

DRAPI DrHandle drDrwAddBlockCopy(DrHandle hDrw, const char16_t* name, DrHandle hBlock) {
    return ApiCall<DrHandle>(nullptr, [&]() -> DrHandle {
        DrDrawing* drawing = DrawingArg(hDrw);
        auto* source = static_cast<DrDbBlock*>(RecordFromHandle(hBlock, kTableBlock));
        if (!drawing || !source) return nullptr;
        // Goes through AddBlock, so a name already in use ends the call with null before anything
        // is copied.
        auto* block = static_cast<DrDbBlock*>(AddBlock(*drawing, name, 0, 0));
        if (!block) return nullptr;
        block->CopyFrom(source);
        return block;
    });
}

DRAPI DrHandle drDrwAddBlockFile(DrHandle hDrw, const char16_t* name, const char16_t* fileName, int32_t mode,
                                 DrHandle hWnd) {
    return ApiCall<DrHandle>(nullptr, [&]() -> DrHandle {
        DrDrawing* drawing = DrawingArg(hDrw);
        if (!drawing) return nullptr;
        // This drawing lives only for the duration of the call. The returned block must therefore
        // come from the target's own table and may not be one of the file's blocks.
        DrDrawing file;
        if (!ReadBlockFile(file, fileName, u"BLK_ERR_LOAD")) return nullptr;
        // Without a name the block is called after its file: "C:\parts\bolt.dwg" gives "bolt".
        const std::u16string blockName = name && name[0] ? std::u16string(name) : FileStem(fileName);
        // Needed here because this path does not pass through CopyBlocks, which starts its own
        // batch.
        dlg::BeginBlockCopyBatch();
        return drawing->GetBlockTable()->AddDrawingAsBlock(file, blockName.c_str(), mode, WindowArg(hWnd));
    });
}

DRAPI DrHandle drDrwAddBlockFromFile(DrHandle hDrw, const char16_t* blockName, const char16_t* fileName,
                                     int32_t mode, DrHandle hWnd) {
    return ApiCall<DrHandle>(nullptr, [&]() -> DrHandle {
        DrDrawing* drawing = DrawingArg(hDrw);
        if (!drawing) return nullptr;
        DrDrawing file;
        if (!ReadBlockFile(file, fileName, u"BLK_ERR_OPENFILE")) return nullptr;
        // With no block name the host gets the last copy, whereas drDrwAddBlockFromDrw returns the
        // first one. Hosts may depend on either, so the flag should not be unified lightly.
        return CopyBlocks(*drawing, file, blockName, mode, WindowArg(hWnd), false);
    });
}

DRAPI DrHandle drDrwAddBlockFromDrw(DrHandle hDrw, const char16_t* blockName, DrHandle hSource, int32_t mode,
                                    DrHandle hWnd) {
    return ApiCall<DrHandle>(nullptr, [&]() -> DrHandle {
        // The error code tells of the source handle only.
        DrDrawing* source = DrawingArg(hSource);
        DrDrawing* drawing = ApiDrawing(hDrw);
        // A drawing cannot be its own source: CopyBlocks walks the source table while it adds to
        // the target, and with a single table it would do both to the same list.
        if (!source || !drawing || source == drawing) return nullptr;
        return CopyBlocks(*drawing, *source, blockName, mode, WindowArg(hWnd), true);
    });
}

// ---- Look-ups and iteration ----

DRAPI DrHandle drDrwGetFirstObject(DrHandle hDrw, int32_t tableId) {
    return ApiCall<DrHandle>(nullptr, [&]() -> DrHandle {
        DrDrawing* drawing = DrawingArg(hDrw);
        if (!drawing) return nullptr;
        DrDbSymbolTable* table = TableOf(*drawing, tableId);
        if (!table) return nullptr;
        // Only ids 10 and 11 change the mode. A host may thus run through the layers in the middle
        // of a layout loop and still get layouts from drDrwGetNextObject. Starting a loop over 10
        // inside one over 11 does switch the outer loop to all blocks, in whichever drawing it
        // runs.
        if (tableId == kTableBlock) g_layoutIteration = false;
        if (tableId != kLayoutsId) return table->GetFirstRecord();
        g_layoutIteration = true;
        // The walk starts behind the first block, so that block is not handed out itself.
        return NextLayoutBlock(drawing->GetBlockTable()->FirstBlock());
    });
}

DRAPI DrHandle drDrwGetNextObject(DrHandle hDrw, DrHandle hRecord) {
    return ApiCall<DrHandle>(nullptr, [&]() -> DrHandle {
        // The drawing handle is only checked and sets the error code. Which record comes next
        // follows from hRecord alone.
        if (!DrawingArg(hDrw)) return nullptr;
        DrDbTableRecord* record = RecordFromHandle(hRecord);
        if (!record) return nullptr;
        const int32_t type = record->GetTableType();
        if (type == kTableBlock) {
            auto* block = static_cast<DrDbBlock*>(record);
            if (!g_layoutIteration) return DrDbBlockTable::Next(block);
            // In layout mode a block that is neither model space nor a layout ends the iteration,
            // as it cannot have come from that walk.
            return IsLayoutKind(block) ? NextLayoutBlock(block) : nullptr;
        }
        // Relies on the ids from kTableLayer to kTableImage being consecutive (1 to 6). Fillings
        // lie outside that range and are tested separately; multiline styles give null, in line
        // with TableOf.
        if ((type >= kTableLayer && type <= kTableImage) || type == kTableFilling)
            return DrDbSymbolTable::NextRecord(record);
        return nullptr;
    });
}

DRAPI DrHandle drDrwGetObjectByName(DrHandle hDrw, int32_t tableId, const char16_t* name) {
    return ApiCall<DrHandle>(nullptr, [&]() -> DrHandle {
        DrDrawing* drawing = DrawingArg(hDrw);
        if (!drawing || !name) return nullptr;
        // Must come before TableOf, which would turn 11 into the block table and compare block
        // names instead of layout names.
        if (tableId == kLayoutsId) {
            // Layout names compare exactly.
            for (DrDbBlock* b = drawing->GetBlockTable()->FirstBlock(); b; b = DrDbBlockTable::Next(b))
                if (b->IsLayout() && std::u16string_view(b->GetLayoutName()) == name) return b;
            return nullptr;
        }
        DrDbSymbolTable* table = TableOf(*drawing, tableId);
        return table ? table->FindByName(name) : nullptr;
    });
}

DRAPI DrHandle drDrwGetObjectByID(DrHandle hDrw, int32_t tableId, int32_t id) {
    return ApiCall<DrHandle>(nullptr, [&]() -> DrHandle {
        DrDrawing* drawing = DrawingArg(hDrw);
        if (!drawing || id == 0) return nullptr;
        // This id is a command, not a look-up: it returns null even when tables were renumbered. A
        // tableId of -1 takes in the four tables listed below, another value only the one it
        // names.
        if (id == kRenumberId) {
            // Renumbers the tables that hold a record marked to keep its id.
            for (int32_t t : {kTableLayer, kTableLinetype, kTableTextStyle, kTableDimStyle})
                if (tableId == t || tableId == -1) drawing->GetTable(t)->RenumberUnmarked();
            return nullptr;
        }
        DrDbSymbolTable* table = TableOf(*drawing, tableId);
        // The id is sign-extended to 64 bits, so 5 stays 5 while -1 becomes 0xFFFFFFFFFFFFFFFF.
        // Ids from 0x80000000 up to 0xFFFFFFFF7FFFFFFF cannot be expressed this way and need
        // drDrwGetObjectByIDH.
        return table ? FindById(*table, uint64_t(int64_t(id))) : nullptr;
    });
}

DRAPI DrHandle drDrwGetObjectByIDH(DrHandle hDrw, int32_t tableId, const char16_t* hexId) {
    return ApiCall<DrHandle>(nullptr, [&]() -> DrHandle {
        DrDrawing* drawing = DrawingArg(hDrw);
        if (!drawing || !hexId || !hexId[0]) return nullptr;
        DrDbSymbolTable* table = TableOf(*drawing, tableId);
        uint64_t id = 0;
        if (!table) return nullptr;
        ParseHexId(hexId, &id);
        // The id starts at 0, so text that yields no number ends here with null instead of
        // matching a record whose id is 0. The text "1F" looks for id 31.
        return id ? FindById(*table, id) : nullptr;
    });
}

DRAPI int32_t drDrwCountObjects(DrHandle hDrw, int32_t tableId) {
    return ApiCall(0, [&] {
        DrDrawing* drawing = DrawingArg(hDrw);
        if (!drawing) return 0;
        DrDbSymbolTable* table = TableOf(*drawing, tableId);
        if (!table) return 0;
        int32_t n = 0;
        // The cast to a block is reached only for id 11, where TableOf has supplied the block
        // table. For the other ids each record counts.
        for (DrDbTableRecord* r = table->GetFirstRecord(); r; r = DrDbSymbolTable::NextRecord(r))
            if (tableId != kLayoutsId || IsLayoutKind(static_cast<DrDbBlock*>(r))) ++n;
        return n;
    });
}

DRAPI int32_t drDrwSortObjects(DrHandle hDrw, int32_t tableId) {
    return ApiCall(0, [&] {
        DrDrawing* drawing = DrawingArg(hDrw);
        if (!drawing) return 0;
        DrDbSymbolTable* table = TableOf(*drawing, tableId);
        if (!table) return 0;
        table->SortByStatus();
        // Only a new layer order is announced; the other tables are sorted silently.
        if (tableId == kTableLayer) LayersChanged(*drawing);
        return 1;
    });
}

DRAPI int32_t drDrwDeleteObject(DrHandle hDrw, DrHandle hRecord) {
    return ApiCall(0, [&] {
        DrDrawing* drawing = DrawingArg(hDrw);
        if (!drawing) return 0;
        DrDbTableRecord* record = RecordFromHandle(hRecord);
        // The handle is resolved without a table type, so this check is what keeps a record of
        // another drawing from being removed through this one.
        if (!record || record->GetDrawing() != drawing) return 0;
        const int32_t type = record->GetTableType();
        // Multiline styles are left out, so they cannot be deleted with this function.
        if (!((type >= kTableLayer && type <= kTableImage) || type == kTableFilling || type == kTableBlock))
            return 0;
        // Standard records and records still in use stay: their users would
        // keep a freed record.
        if (record->IsStandard() || IsRecordInUse(*drawing, record)) return 0;
        DrDbSymbolTable* table = drawing->GetTable(type);
        if (type == kTableBlock) {
            auto* block = static_cast<DrDbBlock*>(record);
            // IsRecordInUse does not look at the current layout, so a block can get this far while
            // it is still the current one. The pointer is cleared first, as it would otherwise
            // refer to a removed block.
            if (drawing->GetCurrentLayout() == block) drawing->SetCurrentLayout(nullptr, false);
            return drawing->GetBlockTable()->RemoveBlock(block) ? 1 : 0;
        }
        if (!table->RemoveCurrentFirst(record)) return 0;
        if (type == kTableLayer) {
            // The index is rebuilt before the change is announced, so that listeners do not meet
            // an index that still holds the removed layer.
            table->BuildSortedIndex();
            LayersChanged(*drawing);
        }
        return 1;
    });
}

DRAPI int32_t drDrwDeleteUnused() { return 0; }

DRAPI int32_t drDrwClearXData(DrHandle hDrw, int32_t tableId) {
    return ApiCall(0, [&] {
        DrDrawing* drawing = DrawingArg(hDrw);
        if (!drawing) return 0;
        // Table id 0 means the drawing's own extended data; the other accepted ids clear the user
        // values in one table.
        if (tableId == 0) {
            drawing->ClearXData();
            return 1;
        }
        // The accepted ids differ from those of TableOf: multiline styles are allowed and fillings
        // are not, which is why the test is written out here.
        const bool accepted = (tableId >= kTableLayer && tableId <= kTableImage) || tableId == kTableMlineStyle ||
                              tableId == kTableBlock || tableId == kLayoutsId;
        if (!accepted) return 0;
        // There is no table 11, so it is mapped to the block table. This clears ordinary blocks
        // too, not just the layouts.
        drawing->GetTable(tableId == kLayoutsId ? kTableBlock : tableId)->ClearUserValues();
        return 1;
    });
}

DRAPI DrHandle drDrwGetEntByID(DrHandle hDrw, int32_t id) {
    return ApiCall<DrHandle>(nullptr, [&]() -> DrHandle {
        DrDrawing* drawing = DrawingArg(hDrw);
        return drawing ? FindEntity(*drawing, uint64_t(int64_t(id))) : nullptr;
    });
}

DRAPI DrHandle drDrwGetEntByIDH(DrHandle hDrw, const char16_t* hexId) {
    return ApiCall<DrHandle>(nullptr, [&]() -> DrHandle {
        DrDrawing* drawing = DrawingArg(hDrw);
        uint64_t id = 0;
        if (!drawing || !hexId || !hexId[0]) return nullptr;
        ParseHexId(hexId, &id);
        return FindEntity(*drawing, id);
    });
}

DRAPI DrHandle drDrwGetEntByKey(DrHandle hDrw, int32_t key) {
    return ApiCall<DrHandle>(nullptr, [&]() -> DrHandle {
        DrDrawing* drawing = DrawingArg(hDrw);
        if (!drawing) return nullptr;
        DrDbEntity* found = nullptr;
        ForEachBlock(*drawing, [&](DrDbBlock& b) {
            // Keys need not be unique: the first match in block order, then entity order, wins.
            // Key 0 is not treated specially and finds the first entity that carries it.
            for (DrDbEntity* e = b.GetFirstEntity(); e && !found; e = e->Next())
                if (!e->IsErased() && e->GetKey() == key) found = e;
        });
        return found;
    });
}

// ---- Drawing-wide operations ----

DRAPI int32_t drDrwUndo(DrHandle hDrw, int32_t redo) {
    return ApiCall(0, [&] {
        DrDrawing* drawing = DrawingArg(hDrw);
        // A drawing may have no undo list; undo and drDrwUndoRecord then return 0 with the error
        // code still at 0, as the handle itself was good.
        if (!drawing || !drawing->GetUndoList()) return 0;
        return UndoFromHost(*drawing->GetUndoList(), drawing->GetCurrentLayout(), redo != 0) ? 1 : 0;
    });
}

DRAPI int32_t drDrwUndoRecord(DrHandle hDrw, int32_t action) {
    return ApiCall(0, [&] {
        DrDrawing* drawing = DrawingArg(hDrw);
        if (!drawing || !drawing->GetUndoList()) return 0;
        return RecordFromHost(*drawing->GetUndoList(), action) ? 1 : 0;
    });
}

DRAPI int32_t drDrwSetLimits(DrHandle hDrw, double x1, double y1, double x2, double y2) {
    return ApiCall(0, [&] {
        DrDrawing* drawing = DrawingArg(hDrw);
        if (!drawing) return 0;
        // The corners may come in any order: (10, 5) and (0, 0) become the area from (0, 0) to
        // (10, 5).
        if (x1 > x2) std::swap(x1, x2);
        if (y1 > y2) std::swap(y1, y2);
        // An area without width or height switches the limits off. With x1 = x2 = 3 the width is
        // 0, so the limits are zeroed and disabled, and the call still returns 1. That is how a
        // host removes limits.
        const bool on = x2 - x1 > 0.0 && y2 - y1 > 0.0;
        if (on)
            drawing->SetViewLimits(x1, y1, x2, y2);
        else
            drawing->SetViewLimits(0, 0, 0, 0);
        drawing->SetViewLimitsOn(on);
        return 1;
    });
}

DRAPI int32_t drDrwExplode(DrHandle hDrw, int32_t flag) {
    return ApiCall(0, [&] {
        DrDrawing* drawing = DrawingArg(hDrw);
        if (!drawing) return 0;
        drawing->ExplodeAll(flag);
        return 1;
    });
}

DRAPI int32_t drDrwPurge(DrHandle hDrw) {
    return ApiCall(0, [&] { return DrawingArg(hDrw) ? 1 : 0; });
}

DRAPI int32_t drDrwUpdateWinFonts(DrHandle hDrw, DrHandle hTextStyle) {
    return ApiCall(0, [&] {
        DrDrawing* drawing = DrawingArg(hDrw);
        if (!drawing) return 0;
        // No handle means the whole drawing. A handle that is given but is not a live text style
        // returns 0 and does not fall back to updating everything.
        if (!hTextStyle) {
            drawing->UpdateWinFonts();
            return 1;
        }
        DrDbTableRecord* style = RecordFromHandle(hTextStyle, kTableTextStyle);
        if (!style) return 0;
        static_cast<DrDbTextStyle*>(style)->UpdateWinFontMetrics();
        return 1;
    });
}

// ---- Functions on single records (no drawing handle, no error code) ----

DRAPI int32_t drLayerCopyProps(DrHandle hTarget, DrHandle hSource) {
    return ApiCall(0, [&] {
        auto* target = static_cast<DrDbLayer*>(RecordFromHandle(hTarget, kTableLayer));
        auto* source = static_cast<DrDbLayer*>(RecordFromHandle(hSource, kTableLayer));
        // Copying a layer onto itself is refused, so CopyProps can count on two distinct layers.
        if (!target || !source || target == source) return 0;
        target->CopyProps(*source);
        return 1;
    });
}

DRAPI int32_t drLayerClear(DrHandle hLayer, DrHandle hBlock) {
    return ApiCall(0, [&] {
        DrDbTableRecord* layer = RecordFromHandle(hLayer, kTableLayer);
        // No drawing handle is passed, so the layer's own drawing supplies the blocks to walk; a
        // layer that belongs to none has nothing to clear.
        if (!layer || !layer->GetDrawing()) return 0;
        // Deleting an entity makes the undo records that name it inert.
        auto clear = [&](DrDbBlock& block) { block.DeleteEntities(layer); };
        auto* block = static_cast<DrDbBlock*>(RecordFromHandle(hBlock, kTableBlock));
        if (block)
            clear(*block);
        else
            ForEachBlock(*layer->GetDrawing(), clear);
        return 1;
    });
}

DRAPI int32_t drMLStyleAddLine(DrHandle hStyle, double offset, const char16_t* color, DrHandle hLinetype) {
    return ApiCall(0, [&] {
        auto* style = static_cast<DrDbMlineStyle*>(RecordFromHandle(hStyle, kTableMlineStyle));
        // The style's drawing is needed for the continuous linetype that Linetype falls back on.
        if (!style || !style->GetDrawing()) return 0;
        int32_t value = kColorByLayer;
        // The value is set again after a failure because ParseColor receives it by reference.
        // Unreadable text thus ends as ByLayer, unlike in drDrwAddLayer, where it is marked as
        // unparsed.
        if (color && color[0] && !ParseColor(color, true, value)) value = kColorByLayer;
        if (!style->AddLine(offset, value, Linetype(*style->GetDrawing(), hLinetype))) return 0;
        // The new line may move when the lines are sorted, so line indexes a host noted before
        // this call may no longer fit, for instance in drMLStyleDelLine.
        style->SortLines();
        return 1;
    });
}

DRAPI int32_t drMLStyleDelLine(DrHandle hStyle, int32_t index) {
    return ApiCall(0, [&] {
        auto* style = static_cast<DrDbMlineStyle*>(RecordFromHandle(hStyle, kTableMlineStyle));
        if (!style) return 0;
        // Any negative index means the style's selected line. No sorting follows, since taking a
        // line out does not disturb the order of the rest.
        return style->DelLine(index < 0 ? DrDbMlineStyle::kSelectedIndex : index) ? 1 : 0;
    });
}

DRAPI int32_t drMLStyleSortLines(DrHandle hStyle) {
    return ApiCall(0, [&] {
        auto* style = static_cast<DrDbMlineStyle*>(RecordFromHandle(hStyle, kTableMlineStyle));
        if (!style) return 0;
        style->SortLines();
        return 1;
    });
}

DRAPI int32_t drFillSetLine(DrHandle hFilling, int32_t index, double spacing, double angle, double offset) {
    return ApiCall(0, [&] {
        auto* filling = static_cast<DrDbFilling*>(RecordFromHandle(hFilling, kTableFilling));
        // SelectLine both checks the index and makes it current. SetLine has no index parameter
        // and writes to the current line, so this has to come first. The selection belongs to no
        // single filling and outlasts the call, which is why it also decides where drDrwAddFilling
        // puts its first line.
        if (!filling || !DrDbFilling::SelectLine(index)) return 0;
        if (spacing > 0.0) {
            filling->SetEnabled(index, true);
            filling->SetLine(spacing, angle, offset, 0.0, 0.0);
        } else {
            // A spacing of 0 or less only disables the line. SetLine is not called, so the given
            // angle and offset are ignored; a later call with a positive spacing enables the line
            // again with new values.
            filling->SetEnabled(index, false);
        }
        return 1;
    });
}

// ---- Placeholders: they take any arguments and do nothing ----

DRAPI int32_t drCRectsActive(void) { return 0; }
DRAPI int32_t drCRectsAdd(void) { return 0; }
DRAPI int32_t drCRectsBitmap(void) { return 0; }
DRAPI int32_t drCRectsClear(void) { return 0; }
DRAPI int32_t drCRectsDelete(void) { return 0; }
DRAPI int32_t drCRectsDivide(void) { return 0; }
DRAPI int32_t drCRectsGetActive(void) { return 0; }
DRAPI int32_t drCRectsGetFirst(void) { return 0; }
DRAPI int32_t drCRectsGetNext(void) { return 0; }
DRAPI int32_t drCRectsGetWithID(void) { return 0; }
DRAPI int32_t drCRectsSave(void) { return 0; }

}  // extern "C"
