// The drawing document: construction, reset and clearing, identity and host
// data, the current values with their limits, and the whole-drawing services
// (usage counts, regeneration, object numbering, layouts, external
// references, image references, explode-all).
#include "database/drawing/DrDrawing.h"

#include <algorithm>
#include <vector>
#include <cstring>
#include <initializer_list>

#include "base/DrLiveHandles.h"
#include "base/ObjectId.h"
#include "base/TextHelpers.h"
#include "database/DrDatabaseHooks.h"
#include "database/props/Color.h"
#include "database/entity/DrDbBlock.h"
#include "database/tables/DrDbBlockTable.h"
#include "database/styles/DrDbDimStyle.h"
#include "database/styles/DrDbDimStyleTable.h"
#include "database/entity/DrDbEntity.h"
#include "database/styles/DrDbFilling.h"
#include "database/styles/DrDbFillingTable.h"
#include "database/tables/DrDbImageTable.h"
#include "database/tables/DrDbLayer.h"
#include "database/tables/DrDbLayerTable.h"
#include "database/styles/DrDbLinetype.h"
#include "database/styles/DrDbLinetypeTable.h"
#include "database/styles/DrDbMlineStyle.h"
#include "database/styles/DrDbMlineStyleTable.h"
#include "database/styles/DrDbPntStyle.h"
#include "database/styles/DrDbPntStyleTable.h"
#include "database/styles/DrDbTextStyle.h"
#include "database/styles/DrDbTextStyleTable.h"
#include "database/drawing/DrDrawingFileFormat.h"
#include "database/drawing/DrDrawingLinks.h"
#include "database/undo/DrEvents.h"
#include "database/tables/DrTableType.h"
#include "database/undo/DrUndoList.h"
#include "geometry/CGePointSet.h"
#include "database/entity/DrEntityTraits.h"

namespace {

// OnLayerEvent raises this host event with the property id in ints[1].
constexpr int32_t kEventLayer = 303;
constexpr uint32_t kImageFlagKeepAspect = 0x2;
constexpr uint32_t kImageFlagChanged = 0x80;
// Size of the arrays UsedRecords fills. A caller passing a smaller one would be overrun, since
// this constant is the capacity handed on to the entity type's function.
constexpr int kMaxUsedRecords = 16;

// Visits every block in table order, deleted ones included, so visitors test IsDeleted where it
// matters. The next block is fetched after the visit returns, so a visitor must not free the block
// it is given.
template <class Visit>
void ForEachBlock(const DrDbBlockTable* blocks, Visit visit) {
    if (!blocks) return;
    for (DrDbBlock* b = blocks->FirstBlock(); b; b = DrDbBlockTable::Next(b)) visit(b);
}

// Goes through the entities of all blocks, erased ones too; visitors that care test IsErased
// themselves. Next() is asked of the entity after its visit, so a visitor may mark it erased but
// must not delete it. DeleteImage collects its entities first for this reason.
template <class Visit>
void ForEachEntityOf(const DrDbBlockTable* blocks, Visit visit) {
    ForEachBlock(blocks, [&](DrDbBlock* b) {
        for (DrDbEntity* e = b->GetFirstEntity(); e; e = e->Next()) visit(b, e);
    });
}

void ClearCounts(DrDbSymbolTable* table) {
    for (DrDbTableRecord* r = table->GetFirstRecord(); r; r = DrDbSymbolTable::NextRecord(r)) r->SetUsageCount(0);
}

void AddUse(DrDbTableRecord* record) {
    if (record) record->SetUsageCount(record->GetUsageCount() + 1);
}

// Asks the type's link entry for the records an entity uses beyond layer, linetype and filling.
// The count is clamped to 0 to 16, so a negative or too large answer cannot send a caller's loop
// past the array. A type without an entry or function gives 0, and callers still check the single
// pointers for null.
int UsedRecords(const DrDbEntity& e, DrDbTableRecord** out) {
    const DrEntityLinks* links = FindEntityLinks(e.GetType());
    if (!links || !links->usedRecords) return 0;
    return std::clamp(links->usedRecords(e, out, kMaxUsedRecords), 0, kMaxUsedRecords);
}

// Null both for types that insert no block and for a reference whose function answers null, so a
// caller comparing with a real block needs no separate test.
const DrDbTableRecord* InsertedBlock(const DrDbEntity& e) {
    const DrEntityLinks* links = FindEntityLinks(e.GetType());
    return links && links->insertedBlock ? links->insertedBlock(e) : nullptr;
}

bool IsTextType(int16_t t) { return t == kEntText || t == kEntMText || t == kEntArcText || t == kEntLeader; }

}  // namespace

// ---- Life cycle ----

DrDrawing::DrDrawing()
    : m_uid(NewObjectId()),
      m_blocks(std::make_unique<DrDbBlockTable>(this)),
      m_layers(std::make_unique<DrDbLayerTable>(this)),
      m_linetypes(std::make_unique<DrDbLinetypeTable>(this)),
      m_textStyles(std::make_unique<DrDbTextStyleTable>(this)),
      m_pntStyles(std::make_unique<DrDbPntStyleTable>(this)),
      m_dimStyles(std::make_unique<DrDbDimStyleTable>(this)),
      m_mlineStyles(std::make_unique<DrDbMlineStyleTable>(this)),
      m_images(std::make_unique<DrDbImageTable>(this)),
      m_fillings(std::make_unique<DrDbFillingTable>(this)),
      m_color(kColorByLayer),
      m_fillColor(kColorByLayer),
      m_pointSet(std::make_unique<CGePointSet>()),
      m_undo(std::make_unique<DrUndoList>()) {
    m_grid.SetDrawing(this);
    m_osnap.SetDrawing(this);
    m_polar.SetDrawing(this);
    m_rectSnap.SetDrawing(this);
    // The tag and the live-handle entry come last, once tables, aids and undo list exist. Until
    // then IsValid answers false, because m_tag starts at 0.
    m_tag = kHandleTag;
    DrLiveHandles::Add(this, DrLiveKind::Drawing);
}

DrDrawing::~DrDrawing() {
    // Leaves the list of live handles before anything is torn down, so a lookup there no longer
    // finds a drawing that is half destroyed.
    DrLiveHandles::Remove(this, DrLiveKind::Drawing);
    // The history goes first, so the entities leave no record to forget;
    // the list itself stays until the blocks are gone.
    m_undo->Clear();
    // Blocks go before the other tables, because their entities refer to layers, linetypes,
    // styles, images and fillings held there.
    m_blocks.reset();
    m_layers.reset();
    m_linetypes.reset();
    m_textStyles.reset();
    m_pntStyles.reset();
    m_images.reset();
    m_fillings.reset();
    m_dimStyles.reset();
    m_mlineStyles.reset();
    // Drops whatever the history took in while the tables were destroyed, before the list itself
    // goes.
    m_undo->Clear();
    m_undo.reset();
    m_tag = 0;
}

// Works in three stages: empty everything, set the values back, then create the standard records
// the tables need. It must run on a drawing whose tables exist, which the constructor ensures.
void DrDrawing::Reset() {
    // The former state is kept and put back at the end, so a caller that had already switched
    // events off finds them still off.
    const bool events = SetEventsEnabled(false);
    m_uid = NewObjectId();
    SetFileName(u"");
    ClearXData();
    // The history is emptied before the tables, so no undo record outlives the entities and
    // records it refers to.
    m_undo->Clear();
    ClearAll(true);
    m_minPixelSize = 0.0001;
    m_viewLimits = {};
    m_viewLimitsOn = 0;
    m_gripsMode = 0;
    m_color = kColorByLayer;
    m_currentWidth = -1;
    m_barcodeType = 0;
    m_solidBarcodes = 1;
    std::fill(std::begin(m_editContext), std::end(m_editContext), 0);
    // Model space is created first in the emptied block table; GetModelSpace looks only at the
    // first block.
    m_blocks->CreateModelSpace();
    m_linetypes->CreateStandard();
    // A null answer is tolerated: the layer is then left alone and the rest of the reset goes on.
    if (DrDbLayer* layer = m_layers->CreateStandardLayer()) {
        layer->SetFlags(layer->GetFlags() & ~0x2u);
        layer->SetOn(true);
    }
    m_textStyles->CreateStandardStyle();
    m_pntStyles->CreateStandard();
    m_fillings->AddDefaultFilling();
    m_dimStyles->CreateStandardStyle();
    m_mlineStyles->CreateStandardStyle();
    m_usedColors.Reset();
    // Fonts are refreshed only now, since the text style they belong to was created a few lines
    // above.
    m_textStyles->UpdateAllFonts();
    UpdateWinFonts();
    SetEventsEnabled(events);
    // Creating the standard records may have left undo records and the modified mark, so both are
    // cleared as the last steps. Moving them up would let a new drawing start with a history or as
    // modified.
    m_undo->Clear();
    m_modified = 0;
}

void DrDrawing::ClearAll(bool flag) {
    if (!flag) return;
    // Must precede the clearing of the blocks: the references are found by walking the entities,
    // and each has to be detached from the shared cache while it still exists.
    ReleaseXrefs();
    m_blocks->Clear();
    m_layers->ClearAll();
    m_linetypes->Clear();
    m_textStyles->ClearAll();
    m_pntStyles->Clear();
    m_images->ClearAll();
    m_fillings->RemoveAll();
    // Without this the table could go on naming a filling that was just removed.
    m_fillings->SetCurrentRecord(nullptr);
    m_dimStyles->ClearAll();
    m_mlineStyles->ClearAll();
    m_layers->GetStates().RemoveAll();
    // Restarting at 0 is possible only because every table is empty by now; the next NewId gives
    // 1.
    m_nextId = 0;
    m_maxIdRead = 0;
    // The pointer is not owned and its block has just been destroyed with the table.
    m_currentLayout = nullptr;
    std::fill(std::begin(m_scratch), std::end(m_scratch), 0);
}

// ---- Identity and host data ----

void DrDrawing::SetUid(const char16_t* text) {
    m_uid = (!text || !text[0]) ? NewObjectId() : ParseIdText(text);
}

std::u16string DrDrawing::GetUidText() const {
    char16_t text[kIdTextCapacity];
    FormatIdText(m_uid, text);
    return text;
}

// Copies at most 250 units and then adds the extension if none is found. "plan" becomes
// "plan.drd", and "plan." also becomes "plan.drd" because the dot is not doubled. The longest case
// is 250 + 4 units plus the terminator, 255 in all, which fits the 256 of the buffer. Null or
// empty text leaves the name empty, without an extension.
void DrDrawing::SetFileName(const char16_t* path) {
    m_fileName[0] = 0;
    if (!path) return;
    size_t n = 0;
    while (n < kFileNameMax && path[n]) {
        m_fileName[n] = path[n];
        ++n;
    }
    m_fileName[n] = 0;
    if (n == 0) return;
    const char16_t* ext = GetFileExt(m_fileName);
    if (ext && ext[0]) return;
    if (m_fileName[n - 1] != u'.') m_fileName[n++] = u'.';
    for (const char16_t* p = u"drd"; *p; ++p) m_fileName[n++] = *p;
    m_fileName[n] = 0;
}

const char16_t* DrDrawing::GetDescription() const { return m_description.c_str(); }

namespace {

// Header texts keep what a file string can carry, so they read back whole.
std::u16string HeaderText(const char16_t* text) {
    std::u16string t = text ? text : u"";
    if (t.size() > kMaxHeaderTextUnits) t.resize(kMaxHeaderTextUnits);
    return t;
}

}  // namespace

void DrDrawing::SetDescription(const char16_t* text) { m_description = HeaderText(text); }

// The pointer leads into the stored string, so it holds only until that string is set or cleared.
const char16_t* DrDrawing::GetUserString(int i) const {
    return ValidUserIndex(i) ? m_userStrings[i].c_str() : u"";
}

void DrDrawing::SetUserString(int i, const char16_t* text) {
    if (ValidUserIndex(i)) m_userStrings[i] = HeaderText(text);
}

// The old blob is dropped before the size is checked, so a refused size also loses the former
// content. ClearXData relies on this by passing 0.
bool DrDrawing::SetBlobSize(int64_t n) {
    m_blob.clear();
    m_blob.shrink_to_fit();
    if (n < 1 || n > kMaxBlobSize) return false;
    m_blob.assign(size_t(n), 0);
    return true;
}

// The length is taken from the blob, not from the caller: SetBlobSize must come first, and bytes
// must point to at least that many bytes.
bool DrDrawing::SetBlobData(const void* bytes) {
    if (m_blob.empty() || !bytes) return false;
    std::memcpy(m_blob.data(), bytes, m_blob.size());
    return true;
}

void DrDrawing::ClearXData() {
    std::fill(std::begin(m_userInts), std::end(m_userInts), 0);
    std::fill(std::begin(m_userDoubles), std::end(m_userDoubles), 0.0);
    for (auto& s : m_userStrings) s.clear();
    SetBlobSize(0);
}

// ---- What tables, records and entities ask of their drawing ----

uint64_t DrDrawing::NewId() { return ++m_nextId; }

// Steps the counter back by one, from 7 to 6 for example, after which NewId hands out 7 again.
// Call it only when the newest id ended up on no object. At 0 it stays, since the unsigned counter
// would otherwise wrap to its largest value.
uint64_t DrDrawing::ReleaseLastId() {
    if (m_nextId > 0) --m_nextId;
    return m_nextId;
}

const DrDrawingSettings& DrDrawing::GetSettings() const { return m_settings; }

// Entities without a drawing, and a null entity, get one shared set of default settings, so
// callers can use the reference without a test.
const DrDrawingSettings& SettingsOf(const DrDbEntity* e) {
    static const DrDrawingSettings defaults{};
    const DrDrawing* drawing = e ? e->GetDrawing() : nullptr;
    return drawing ? drawing->GetSettings() : defaults;
}

bool DrDrawing::GetCurrentLayerColor(int32_t& color) const {
    const DrDbLayer* layer = m_layers->GetCurrentLayer();
    if (!layer) return false;
    color = layer->GetColor();
    return true;
}

DrDbSymbolTable* DrDrawing::GetTable(int32_t tableType) {
    switch (tableType) {
    case kTableLayer: return m_layers.get();
    case kTableLinetype: return m_linetypes.get();
    case kTableTextStyle: return m_textStyles.get();
    case kTableDimStyle: return m_dimStyles.get();
    case kTablePntStyle: return m_pntStyles.get();
    case kTableImage: return m_images.get();
    case kTableMlineStyle: return m_mlineStyles.get();
    case kTableFilling: return m_fillings.get();
    case kTableBlock: return m_blocks.get();
    default: return nullptr;
    }
}

bool DrDrawing::IsReadOnly() const { return m_readOnly != 0; }

// Only ever raises the mark and leaves the id counter alone; RecomputeNextId is what moves the
// counter up to a given id.
void DrDrawing::RaiseMaxIdRead(uint64_t id) { m_maxIdRead = std::max(m_maxIdRead, id); }

int32_t DrDrawing::GetLayerLineWidth(const DrDbTableRecord* layer) const {
    if (!layer || layer->GetTableType() != kTableLayer) return -3;
    return static_cast<const DrDbLayer*>(layer)->GetLineWeight();
}

int32_t DrDrawing::GetDefaultLineWidth() const { return m_defaultWidth; }

// A record already of this drawing is returned as it is, which is why the const is cast away.
// Otherwise the table type picks the table, and the downcasts depend on GetTableType telling the
// record's real class.
DrDbTableRecord* DrDrawing::ImportRecord(const DrDbTableRecord* source) {
    if (!source) return nullptr;
    if (source->GetDrawing() == this) return const_cast<DrDbTableRecord*>(source);
    switch (source->GetTableType()) {
    case kTableLayer: return m_layers->ImportLayer(*static_cast<const DrDbLayer*>(source));
    case kTableLinetype: return m_linetypes->ImportLinetype(*static_cast<const DrDbLinetype*>(source));
    case kTableTextStyle: return m_textStyles->ImportStyle(*static_cast<const DrDbTextStyle*>(source));
    case kTableDimStyle: return m_dimStyles->ImportStyle(static_cast<const DrDbDimStyle*>(source));
    case kTablePntStyle: return m_pntStyles->ImportStyle(static_cast<const DrDbPntStyle*>(source));
    case kTableImage: return m_images->ImportImage(source);
    case kTableMlineStyle: return m_mlineStyles->ImportStyle(static_cast<const DrDbMlineStyle*>(source));
    case kTableFilling: return m_fillings->ImportFilling(*static_cast<const DrDbFilling*>(source));
    case kTableBlock: return m_blocks->FindBlock(source->GetName());
    default: return nullptr;
    }
}

// The inner scope ends the raise before the listener is called, so the event is finished by then.
// The listener runs even when the event is not active.
void DrDrawing::OnLayerEvent(int32_t propId) {
    {
        DrEventRaise raise(kEventLayer);
        if (raise.Active()) {
            raise.Data().drawing = this;
            raise.Data().ints[1] = propId;
            raise.Call();
        }
    }
    if (DrLayerListener listener = DatabaseHooks().layerListener) listener(this, propId);
}

bool DrDrawing::IsLoadingFile() const { return m_loading != 0; }

DrUsedColors* DrDrawing::GetUsedColors() { return &m_usedColors; }

DrUndoList* DrDrawing::GetUndoList() { return m_undo.get(); }

void DrDrawing::MarkModified() { m_modified = 1; }

DrProgressBox* DrDrawing::GetProgressBox() { return m_progress; }

int32_t DrDrawing::GetCurrentColor() const { return m_color; }
int32_t DrDrawing::GetCurrentFillColor() const { return m_fillColor; }
double DrDrawing::GetCurrentLinetypeScale() const { return m_linetypeScale; }
int32_t DrDrawing::GetCurrentLineWidth() const { return m_currentWidth; }

// ---- Current values ----

int32_t DrDrawing::GetWidthDisplayMode() const { return m_widthDisplayMode; }

// An out-of-range or unchanged mode returns early, so only real changes are reported. The new
// value is stored before the report, so whoever hears of it already reads the new mode.
void DrDrawing::SetWidthDisplayMode(int32_t mode) {
    if (mode < 0 || mode > 2 || mode == m_widthDisplayMode) return;
    const int32_t old = m_widthDisplayMode;
    m_widthDisplayMode = mode;
    DrwPropChangedInt(3063, old, mode);
}

double DrDrawing::GetWidthScale() const { return m_widthScale; }

void DrDrawing::SetWidthScale(double scale) {
    // Written as a negation so that NaN is refused along with zero and negative scales.
    if (!(scale > 0.0) || scale == m_widthScale) return;
    const double old = m_widthScale;
    m_widthScale = scale;
    DrwPropChangedDouble(old, scale);
}

void DrDrawing::SetDefaultLineWidth(int32_t width) {
    if (width < 0 || width > kMaxDefaultWidth || width == m_defaultWidth) return;
    const int32_t old = m_defaultWidth;
    m_defaultWidth = width;
    DrwPropChangedInt(3066, old, width);
}

// Parses into a local, so text that fails to parse leaves the current colour untouched.
bool DrDrawing::SetColorText(const char16_t* text) {
    int32_t color = kColorByBlock;
    if (!text || !ParseColor(text, true, color)) return false;
    m_color = color;
    return true;
}

bool DrDrawing::SetFillColorText(const char16_t* text) {
    int32_t color = kColorByBlock;
    if (!text || !ParseColor(text, true, color)) return false;
    m_fillColor = color;
    return true;
}

void DrDrawing::SetColorIndex(int32_t mode, int32_t value) { FromIndexOrRGB(mode != 0, value, m_color); }

void DrDrawing::SetFillColorIndex(int32_t mode, int32_t value) { FromIndexOrRGB(mode != 0, value, m_fillColor); }

void DrDrawing::SetLinetypeScale(double scale) {
    // Both comparisons fail for NaN, which is therefore ignored like any value out of range.
    if (scale >= 0.001 && scale <= 1000.0) m_linetypeScale = scale;
}

void DrDrawing::SetCurrentWidth(int32_t width) {
    if (width >= -3 && width <= kMaxCurrentWidth) m_currentWidth = width;
}

bool DrDrawing::SetBarcodeType(int32_t kind) {
    if (!IsBarcodeKind(kind)) return false;
    m_barcodeType = kind;
    return true;
}

// Barcode entities are regenerated after the flag is stored, so they can draw by the new setting.
// An unchanged flag returns early and spares the walk through all blocks.
void DrDrawing::SetSolidBarcodes(bool solid) {
    const uint8_t v = solid ? 1 : 0;
    if (v == m_solidBarcodes) return;
    m_solidBarcodes = v;
    ForEachEntityOf(m_blocks.get(), [](DrDbBlock*, DrDbEntity* e) {
        if (EntityTypeHas(e->GetType(), kTraitBarcode)) e->Regen();
    });
}

bool DrDrawing::SetGripsMode(int32_t mode) {
    if (mode < 0 || mode > 2) return false;
    m_gripsMode = mode;
    return true;
}

bool DrDrawing::SetMinPixelSize(double size) {
    if (!(size > 1e-10)) return false;
    m_minPixelSize = size;
    return true;
}

void DrDrawing::SetViewLimits(double x1, double y1, double x2, double y2) {
    m_viewLimits.SetFromCorners(x1, y1, x2, y2);
}

// ---- Layouts and the current block ----

DrDbBlock* DrDrawing::GetModelSpace() const {
    DrDbBlock* first = m_blocks->FirstBlock();
    return first && first->IsModelSpace() ? first : nullptr;
}

// The link flag must be set before the view is passed on, because ApplyLayoutView does nothing
// while it is clear. With the flag but no layout, linking starts and the present views stay as
// they are.
void DrDrawing::SetLinkedLayoutViews(bool flag, DrDbBlock* layout) {
    m_settings.layoutViewsLinked = flag ? 1 : 0;
    if (flag && layout) ApplyLayoutView(layout->GetViewRect());
}

void DrDrawing::ApplyLayoutView(const CGeRect& rect) {
    if (!m_settings.layoutViewsLinked) return;
    ForEachBlock(m_blocks.get(), [&](DrDbBlock* b) {
        if (b->IsLayout()) b->SetViewRect(rect);
    });
}

// Null is accepted even with the check and means no current layout. Without the check the caller
// answers for the block, as the pointer is stored untested.
bool DrDrawing::SetCurrentLayout(DrDbBlock* block, bool check) {
    if (check && block && (!m_blocks->Contains(block) || block->IsOrdinary())) return false;
    m_currentLayout = block;
    return true;
}

DrDbBlock* DrDrawing::GetCurrentBlock() const { return static_cast<DrDbBlock*>(m_blocks->GetCurrentRecord()); }

// The two refusals differ. Null or a block of another drawing also clears the current block, while
// a layout, model space or deleted block leaves the present one in place. Passing null is thus the
// way to end having a current block, although it returns false.
bool DrDrawing::SetCurrentBlock(DrDbBlock* block) {
    if (!block || !m_blocks->Contains(block)) {
        m_blocks->SetCurrentRecord(nullptr);
        return false;
    }
    if (!block->IsOrdinary() || block->IsDeleted()) return false;
    m_blocks->SetCurrentRecord(block);
    return true;
}

// ---- Whole-drawing services ----

void DrDrawing::CountRecordUses() {
    for (DrDbSymbolTable* t : std::initializer_list<DrDbSymbolTable*>{m_layers.get(), m_linetypes.get(),
                                                                       m_textStyles.get(), m_pntStyles.get(),
                                                                       m_images.get(), m_blocks.get(), m_dimStyles.get(),
                                                                       m_fillings.get()})
        ClearCounts(t);
    ForEachEntityOf(m_blocks.get(), [](DrDbBlock*, DrDbEntity* e) {
        if (e->IsErased()) return;
        AddUse(e->GetLayer());
        AddUse(e->GetLinetype());
        AddUse(e->GetFilling());
        DrDbTableRecord* used[kMaxUsedRecords];
        const int n = UsedRecords(*e, used);
        for (int i = 0; i < n; ++i) AddUse(used[i]);
    });
    // Layers and point styles use records themselves, so a linetype, text style or block needed
    // only there still shows as used.
    for (DrDbTableRecord* r = m_layers->GetFirstRecord(); r; r = DrDbSymbolTable::NextRecord(r))
        if (!r->IsDeleted()) AddUse(static_cast<DrDbLayer*>(r)->GetLinetype());
    for (DrDbTableRecord* r = m_pntStyles->GetFirstRecord(); r; r = DrDbSymbolTable::NextRecord(r)) {
        if (r->IsDeleted()) continue;
        auto* style = static_cast<DrDbPntStyle*>(r);
        AddUse(style->GetTextStyle());
        AddUse(style->GetBlock());
    }
}

void DrDrawing::RegenAllBlocks() {
    // Blocks flagged done stay done; a block reference whose block is not
    // regenerated yet stays marked and keeps its block for the next pass.
    std::vector<DrDbBlock*> pending;
    ForEachBlock(m_blocks.get(), [&](DrDbBlock* b) {
        b->ResetExtents();
        pending.push_back(b);
    });
    // Each pass handles only the blocks left over by the one before. If block A holds a reference
    // to B and comes first, A may stay pending in pass one while B finishes, and settles in pass
    // two. The pass limit ends the loop when some entity never settles; the final update of
    // extents is then skipped.
    for (int pass = 0; !pending.empty(); ++pass) {
        if (pass >= kMaxRegenPasses) return;
        std::vector<DrDbBlock*> left;
        for (DrDbBlock* b : pending) {
            bool done = true;
            for (DrDbEntity* e = b->GetFirstEntity(); e; e = e->Next()) {
                if (e->IsErased() || !e->NeedsRegen()) continue;
                e->RegenOnly();
                if (e->NeedsRegen()) done = false;
            }
            // Updated even for an unfinished block, with what its entities give so far; a later
            // pass replaces it.
            b->UpdateExtents(nullptr);
            if (!done) left.push_back(b);
        }
        pending.swap(left);
    }
    // A regeneration changes only its own entity, so a block's extents stand
    // from the pass that finished it; only a host that heard of them in
    // between may have changed what they come from.
    if (EventsEnabled()) ForEachBlock(m_blocks.get(), [](DrDbBlock* b) { b->UpdateExtents(nullptr); });
}

// Entities and table records share one counter, so with id 0 the largest id of both is sought.
// With the counter at 40, id 25 is refused and 90 is taken. Id 0 may also lower the counter, if
// the highest ids are no longer present.
bool DrDrawing::RecomputeNextId(uint64_t id) {
    if (id != 0) {
        if (id <= m_nextId) return false;
        m_nextId = id;
        return true;
    }
    m_nextId = m_blocks->GetMaxId();
    ForEachBlock(m_blocks.get(), [&](DrDbBlock* b) { m_nextId = std::max(m_nextId, b->GetEntityList().GetMaxId()); });
    for (DrDbSymbolTable* t : std::initializer_list<DrDbSymbolTable*>{
             m_layers.get(), m_linetypes.get(), m_textStyles.get(), m_pntStyles.get(), m_images.get(),
             m_fillings.get(), m_dimStyles.get(), m_mlineStyles.get()})
        m_nextId = std::max(m_nextId, t->GetMaxId());
    return true;
}

// Goes by use, not by content: a block with entities is marked too if nothing refers to it. The
// counts are taken once, so a block inserted only in a block marked here still counts as used and
// stays.
int DrDrawing::PurgeEmptyBlocks() {
    CountRecordUses();
    int n = 0;
    ForEachBlock(m_blocks.get(), [&](DrDbBlock* b) {
        if (!b->IsOrdinary() || b->GetUsageCount() != 0 || b->IsDeleted()) return;
        b->SetDeleted(true);
        ++n;
    });
    return n;
}

void DrDrawing::UpdateWinFonts() {
    for (DrDbTableRecord* r = m_textStyles->GetFirstRecord(); r; r = DrDbSymbolTable::NextRecord(r)) {
        auto* style = static_cast<DrDbTextStyle*>(r);
        if (style->IsWindowsFont()) style->UpdateWinFontMetrics();
    }
}

bool DrDrawing::HasTransparentFills() const {
    bool found = false;
    ForEachEntityOf(m_blocks.get(), [&](DrDbBlock*, DrDbEntity* e) {
        if (e->HasFlag(kEntFlagClosed) && e->HasFlag(kEntFlagFilled) && e->GetFillAlpha() < 255) found = true;
    });
    return found;
}

// Searches block by block in table order, so the cost grows with the whole drawing; null when no
// block has the id.
DrDbEntity* DrDrawing::FindEntityById(uint64_t id) const {
    for (DrDbBlock* b = m_blocks->FirstBlock(); b; b = DrDbBlockTable::Next(b))
        if (DrDbEntity* e = b->FindEntityById(id)) return e;
    return nullptr;
}

int DrDrawing::MoveBlockRefsOf(const DrDbBlock* block, double dx, double dy) {
    int n = 0;
    ForEachEntityOf(m_blocks.get(), [&](DrDbBlock*, DrDbEntity* e) {
        if (!EntityTypeHas(e->GetType(), kTraitBlockRef) || e->IsErased() || InsertedBlock(*e) != block) return;
        e->Move(dx, dy);
        ++n;
    });
    return n;
}

void DrDrawing::RegenBlockRefsOf(const DrDbBlock* block) {
    ForEachEntityOf(m_blocks.get(), [&](DrDbBlock*, DrDbEntity* e) {
        if (!EntityTypeHas(e->GetType(), kTraitBlockRef) || e->IsErased()) return;
        const DrDbTableRecord* inserted = InsertedBlock(*e);
        // The changed flag is only read here. ClearBlockChangedFlags removes it, so it has to run
        // after this call and not before.
        const bool match = block ? inserted == block : (inserted && (inserted->GetFlags() & kBlockFlagChanged));
        if (match) e->Regen();
    });
}

void DrDrawing::ClearBlockChangedFlags() {
    ForEachBlock(m_blocks.get(), [](DrDbBlock* b) { b->SetFlags(b->GetFlags() & ~uint32_t(0x2 | kBlockFlagChanged)); });
}

void DrDrawing::RegenTexts() {
    ForEachEntityOf(m_blocks.get(), [](DrDbBlock*, DrDbEntity* e) {
        if (IsTextType(e->GetType())) e->Regen();
    });
}

// With an entry given but no cache installed nothing matches and nothing is regenerated; with null
// every external reference is, cache or not.
void DrDrawing::RegenXrefs(const void* cacheEntry) {
    DrXrefCache* cache = DatabaseHooks().xrefCache;
    ForEachEntityOf(m_blocks.get(), [&](DrDbBlock*, DrDbEntity* e) {
        if (!EntityTypeHas(e->GetType(), kTraitXref)) return;
        if (!cacheEntry || (cache && cache->GetShownEntry(*e) == cacheEntry)) e->Regen();
    });
}

void DrDrawing::ReleaseXrefs() {
    DrXrefCache* cache = DatabaseHooks().xrefCache;
    if (!cache) return;
    ForEachEntityOf(m_blocks.get(), [&](DrDbBlock*, DrDbEntity* e) {
        if (EntityTypeHas(e->GetType(), kTraitXref) && cache->GetShownEntry(*e)) cache->Detach(*e);
    });
    // Entries are dropped only after all references are detached, since one entry may serve
    // several of them.
    cache->PurgeUnused();
}

// The references are marked erased but stay in their blocks, so the walk can go on from them.
// Extents are updated once per block that lost any. The result is the number of references erased.
int DrDrawing::ReleaseXrefDrawing(const void* cacheEntry) {
    DrXrefCache* cache = DatabaseHooks().xrefCache;
    if (!cache || !cacheEntry) return 0;
    int n = 0;
    ForEachBlock(m_blocks.get(), [&](DrDbBlock* b) {
        int inBlock = 0;
        for (DrDbEntity* e = b->GetFirstEntity(); e; e = e->Next()) {
            if (!EntityTypeHas(e->GetType(), kTraitXref) || cache->GetShownEntry(*e) != cacheEntry) continue;
            e->SetErased(true);
            cache->Detach(*e);
            ++inBlock;
        }
        if (inBlock) b->UpdateExtents(nullptr);
        n += inBlock;
    });
    return n;
}

void DrDrawing::RefreshImageRefs() {
    ForEachEntityOf(m_blocks.get(), [&](DrDbBlock* b, DrDbEntity* e) {
        if (!EntityTypeHas(e->GetType(), kTraitPictureRef)) return;
        DrDbTableRecord* used[kMaxUsedRecords];
        const int n = UsedRecords(*e, used);
        const DrDbTableRecord* image = nullptr;
        for (int i = 0; i < n && !image; ++i)
            if (used[i] && used[i]->GetTableType() == kTableImage) image = used[i];
        if (!image || !(image->GetFlags() & kImageFlagChanged)) return;
        DrImageSize size;
        if ((image->GetFlags() & kImageFlagKeepAspect) && e->GetImageSize(size) && size.pixelHeight > 0 &&
            size.height > 0.0) {
            const double aspect = double(size.pixelWidth) / double(size.pixelHeight);
            // Fits the frame to the pixel proportions by changing one side only. A 200 by 100
            // frame for a 400 by 400 image has ratio 2 against an aspect of 1, so the height
            // becomes 200. A 100 by 200 frame has ratio 0.5, so the width becomes 200.
            if (size.width / size.height > aspect)
                size.height = aspect > 0.0 ? size.width / aspect : size.height;
            else
                size.width = size.height * aspect;
            e->SetImageSize(size);
        }
        e->Regen();
        b->UpdateExtents(nullptr);
    });
    // Flags are cleared only after all entities were visited, because several references can share
    // one image and each must still find it marked.
    for (DrDbTableRecord* r = m_images->GetFirstRecord(); r; r = DrDbSymbolTable::NextRecord(r))
        r->SetFlags(r->GetFlags() & ~kImageFlagChanged);
}

bool DrDrawing::DeleteImage(DrDbTableRecord* image) {
    if (!image || !m_images->Contains(image)) return false;
    // The references of the record are erased (reported as usual) and then
    // destroyed with it: an erased reference kept in the block would point at
    // the freed record, and undoing its erasure would bring that back.
    std::vector<std::pair<DrDbBlock*, DrDbEntity*>> users;
    // Only gathers the references, since deleting inside the walk would free the entity it steps
    // on from. The break keeps an entity that lists the image twice from being collected, and
    // later deleted, twice.
    ForEachEntityOf(m_blocks.get(), [&](DrDbBlock* b, DrDbEntity* e) {
        if (!EntityTypeHas(e->GetType(), kTraitPictureRef)) return;
        DrDbTableRecord* used[kMaxUsedRecords];
        const int n = UsedRecords(*e, used);
        for (int i = 0; i < n; ++i)
            if (used[i] == image) {
                e->SetErased(true);
                users.emplace_back(b, e);
                break;
            }
    });
    for (auto& [b, e] : users) {
        // Taken out of the selection first, so the block's selection set does not keep a pointer
        // to a deleted entity.
        b->GetSelSet().SetSelected(e, false);
        b->GetEntityList().Delete(e);
    }
    return m_images->DeleteRecord(image);
}

// Turns each entity into polylines and those into simple entities, erases the source, and finally
// deletes all erased entities for good. It returns false and changes nothing without a model space
// or when either conversion service is not installed.
bool DrDrawing::ExplodeAll(int32_t mode) {
    const DrExplodeServices& services = DatabaseHooks().explode;
    DrDbBlock* model = GetModelSpace();
    if (!model || !services.toPolylines || !services.makeEntities) return false;
    // The last entity is noted beforehand so that the loop stops there and does not explode
    // entities appended behind it during the run.
    DrDbEntity* last = model->GetLastEntity();
    constexpr int kMaxMade = 4096;
    std::vector<DrDbEntity*> made(kMaxMade);
    for (DrDbEntity* e = model->GetFirstEntity(); e;) {
        DrDbEntity* next = e == last ? nullptr : e->Next();
        if (!e->IsErased()) {
            CWvList items;
            if (services.toPolylines(*e, items)) {
                const int n = std::clamp(services.makeEntities(*model, items, mode, made.data(), kMaxMade), 0, kMaxMade);
                for (int i = 0; i < n; ++i) {
                    DrDbEntity* m = made[i];
                    // The new entities take over the source's base properties and key, but start
                    // neither selected nor picked.
                    m->CopyBaseFrom(*e, true, e->HasFlag(kEntFlagXData));
                    m->SetKey(e->GetKey());
                    m->SetFlags(m->GetFlags() & ~uint32_t(kEntFlagSelected | kEntFlagPicked));
                }
            }
            e->SetErased(true);
        }
        e = next;
    }
    // Deletion goes by id 0, so every erased entity of model space gets its id cleared, including
    // those erased before this call. The selection is emptied before they are freed, and the block
    // is regenerated from what remains.
    for (DrDbEntity* e = model->GetFirstEntity(); e; e = e->Next())
        if (e->IsErased()) e->ClearId();
    model->GetSelSet().Clear();
    model->GetEntityList().DeleteZeroIds();
    model->Regen();
    return true;
}
