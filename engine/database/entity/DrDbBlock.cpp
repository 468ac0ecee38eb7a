/*
 * Keeps the contents of one block: its entity list, base point, units, layout data, extents and
 * view rectangle, and the loading, saving, regenerating, picking, ordering and bulk edits that
 * work on that list. Loading runs from ReadFromStream through ReadEntities, which makes each
 * entity with the creator registered for its type, so classes have to be registered before a file
 * is read. An erased entity stays in the list with a flag, and the walks test for it. Extents are
 * cached: RegenMarked walks the list again only when change counters stamped at the last walk have
 * moved, and ExtentsWalk can split that walk into runs done in parallel. The line index is a
 * temporary grid that DeleteOverlappingLines builds and clears.
 */
#include "database/drawing/DrDrawingFileFormat.h"
#include "database/entity/DrDbBlock.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <unordered_set>

#include "database/entity/DrBlockPropIds.h"
#include "base/CWvLangTable.h"
#include "base/CWvStream.h"
#include "base/ObjectId.h"
#include "database/DrDatabaseHooks.h"
#include "database/tables/DrDbBlockTable.h"
#include "database/entity/DrDbCustom.h"
#include "database/entity/DrDbEntity.h"
#include "database/entity/DrEntityChangeLog.h"
#include "database/entity/DrEntityTraits.h"
#include "database/tables/DrDbSymbolTable.h"
#include "database/drawing/DrDrawing.h"
#include "database/drawing/DrDrawingSettings.h"
#include "database/drawing/DrProgress.h"
#include "database/tables/DrDbLayer.h"
#include "database/tables/DrDbLayerTable.h"
#include "database/undo/DrEvents.h"
#include "database/undo/DrUndoList.h"
#include "database/props/DrPropValue.h"
#include "database/aids/DrSelSettings.h"
#include "database/tables/DrTableType.h"

namespace {

// Versions at which the block record changed: old files before the new
// format hold six doubles no reader keeps in their non-layout blocks; from
// kVersionSaved the record keeps its saved flag; from kVersionLegacyRefs it
// ends with a list of legacy references that is dropped.
constexpr int32_t kFirstVersionSpareDoubles = 36;
constexpr int32_t kLastVersionSpareDoubles = 53;
constexpr int32_t kVersionLegacyRefs = 125;
constexpr int32_t kVersionSaved = 127;

// A static inside a function is made at the first call, so a class may register itself from a
// static initialiser in any source file without depending on the order in which those files are
// initialised.
std::map<int16_t, DrEntityCreator>& Registry() {
    static std::map<int16_t, DrEntityCreator> registry;
    return registry;
}

// Metres per unit of the insertion unit codes 0-20 (0 undefined).
constexpr double kMetresPerUnit[21] = {0.0,     0.0254,  0.3048,  1609.344, 0.001,   0.01,    1.0,
                                       1000.0,  2.54e-8, 2.54e-5, 0.9144,   1e-10,   1e-9,    1e-6,
                                       0.1,     10.0,    100.0,   1e9,      1.49598e11, 9.461e15, 3.0857e16};

constexpr uint32_t kLayerOff = 0x8;
constexpr uint32_t kLayerLocked = 0x2;
constexpr uint32_t kLayerNoSnap = 0x800;

// Entity counts of a stream are refused above this; each entity needs far
// more bytes than one, so a larger count cannot be genuine.
constexpr int32_t kMaxEntityCount = 100000000;
// Bounds the loop over the legacy list in ReadFromStream, so that a damaged count fails the read
// at once.
constexpr int32_t kMaxLegacyCount = 1000000;

bool CountsForExtents(const DrDbEntity* e) { return !EntityTypeHas(e->GetType(), kTraitOutOfExtents); }

// An entity without size counts where it stands (a point, a line of no
// length); one whose extents are all zero drew nothing, unless it is a point,
// whose extents are its position. x: the entity's extents, and noSize its
// HasNoSize, both asked for in one call (GetExtentsNoSize).
bool DrawsSomething(const DrDbEntity* e, const CGeRect& x, bool noSize) {
    return !noSize || EntityTypeHas(e->GetType(), kTraitPointMark) || !x.IsZero();
}

// What the block's extents are made of: the entities standing, shown and
// drawing something; x takes the extents of one that counts.
bool InBlockExtents(const DrDbEntity* e, CGeRect& x) {
    // The flag tests come first because asking for the extents is the dearer step. When one of
    // them fails x is left untouched, so a caller may use x only after an answer of true.
    if (e->IsErased() || e->IsHidden() || !e->IsLayerOn() || !CountsForExtents(e)) return false;
    const bool noSize = e->GetExtentsNoSize(x);
    return DrawsSomething(e, x, noSize);
}

// An entity a walk of the block's extents passes: false for one erased or
// not in the extents; a standing one marked for regeneration clears exact
// (it leaves RegenMarked work).
bool WalkedInExtents(const DrDbEntity* e, bool& exact, CGeRect& x) {
    if (e->IsErased()) return false;
    if (e->NeedsRegen()) exact = false;
    return InBlockExtents(e, x);
}

// r grown by x: x itself while none was taken (any).
void Grow(CGeRect& r, bool& any, const CGeRect& x) {
    // The first box is copied, not included: a fresh r is all zero, and including (5,5)-(8,8) in
    // it would give (0,0)-(8,8), pulling the origin into the extents.
    if (!any) {
        r = x;
        any = true;
    } else {
        r.Include(x);
    }
}

}  // namespace

// Registering a type a second time replaces its earlier creator.
void RegisterEntityClass(int16_t type, DrEntityCreator creator) { Registry()[type] = creator; }

// Answers null for a type nobody registered; ReadEntities then keeps the record in a DrDbCustom.
DrEntityCreator FindEntityClass(int16_t type) {
    auto it = Registry().find(type);
    return it == Registry().end() ? nullptr : it->second;
}

// ---- DrLayoutInfo ----

void DrLayoutInfo::SetName(const char16_t* text) {
    // Copies at most kNameCapacity - 1 characters, so the closing zero always has room and a
    // longer text is cut. A null text gives an empty name.
    size_t i = 0;
    for (; text && text[i] && i + 1 < kNameCapacity; ++i) name[i] = text[i];
    name[i] = 0;
}

// The fields carry no tags or lengths, so Read has to take them in exactly this order and with the
// same widths; a change to one method needs the same change in the other.
void DrLayoutInfo::Write(CWvStream& s) const {
    s.WriteString(name);
    // Only 1 and 4 reach the file. Any other unit, such as the 0 of a model layout, would be
    // written as 4, and Read folds values the same way.
    s.WriteByte(unit == 1 ? 1 : 4);
    paper.Write(s);
    s.WriteDouble(originX);
    s.WriteDouble(originY);
    s.WriteByte(printSetting);
    const double d[7] = {printWindow.xmin, printWindow.ymin, printWindow.xmax, printWindow.ymax,
                         printOffsetX,     printOffsetY,     printScale};
    for (double x : d) s.WriteDouble(x);
    uint8_t bits = 0;
    // Flag i becomes bit i: with flags 0 and 3 set the byte is 1 + 8 = 9, which Read shifts apart
    // again.
    for (int i = 0; i < 4; ++i)
        if (printFlags[i]) bits |= uint8_t(1 << i);
    s.WriteByte(bits);
    s.WriteInt16(printSetting16);
    s.WriteInt16(layoutNumber);
}

void DrLayoutInfo::Read(CWvStream& s) {
    s.ReadString(name, kNameCapacity);
    unit = s.ReadByte() == 1 ? 1 : 4;
    paper.Read(s);
    originX = s.ReadDouble();
    originY = s.ReadDouble();
    printSetting = s.ReadByte();
    printWindow.xmin = s.ReadDouble();
    printWindow.ymin = s.ReadDouble();
    printWindow.xmax = s.ReadDouble();
    printWindow.ymax = s.ReadDouble();
    printOffsetX = s.ReadDouble();
    printOffsetY = s.ReadDouble();
    printScale = s.ReadDouble();
    const uint8_t bits = s.ReadByte();
    for (int i = 0; i < 4; ++i) printFlags[i] = (bits >> i) & 1;
    printSetting16 = s.ReadInt16();
    layoutNumber = s.ReadInt16();
}

// ---- DrLineCell ----

void DrLineCell::Assign(DrDbEntity* const* refs, size_t count) {
    // An empty cell passes the data pointer of an empty vector, which may be null, so refs is used
    // only when count is not zero.
    entities.clear();
    if (count) entities.assign(refs, refs + count);
}

// ---- DrDbBlock ----

namespace {

// The model block has layout data too, mainly for its name. It is not written to the file:
// ReadFromStream makes it anew, so the name follows the language in use at loading. Code that
// wants a real layout must therefore test the block's kind and not just m_layout.
std::unique_ptr<DrLayoutInfo> NewModelLayout() {
    auto info = std::make_unique<DrLayoutInfo>();
    info->SetName(LangTable().GetText(u"BLK_MODEL"));
    info->unit = 0;
    info->isLayout = 0;
    info->layoutNumber = 0;
    return info;
}

}  // namespace

DrDbBlock::DrDbBlock(DrDrawing* drawing, uint8_t kind) : DrDbTableRecord(drawing, kTableBlock), m_kind(kind) {
    m_selSet.SetOwner(this);
    if (kind == kBlockLayout) {
        m_layout = std::make_unique<DrLayoutInfo>();
        // An empty layout already shows its sheet, so extents and view both start as the paper
        // rectangle.
        m_extents = m_viewRect = GetPaperRect();
    } else if (kind == kBlockModel) {
        m_layout = NewModelLayout();
    }
}

DrDbBlock::~DrDbBlock() {
    // The undo list and the change logs are told while the entities still exist; only then are the
    // selection and the lists emptied. The drawing and its undo list may each be absent.
    if (DrDrawing* drawing = GetDrawing())
        if (DrUndoList* undo = drawing->GetUndoList()) undo->ForgetBlock(this);
    for (DrEntityChangeLog* log : m_changeLogs) log->BlockGone();
    m_changeLogs.clear();
    m_selSet.Destroy();
    m_entities.RemoveAll();
    m_secondList.RemoveAll();
}

void DrDbBlock::OnRename(const char16_t*) {}

// Differs from GetLayoutName for a block without a layout: this answers null for an ordinary
// block, GetLayoutName an empty string. The model name is looked up at each call, so it follows a
// change of language.
const char16_t* DrDbBlock::GetLayoutDisplayName() const {
    if (m_kind == kBlockModel) return LangTable().GetText(u"BLK_MODEL");
    if (m_kind == kBlockLayout) return m_layout ? m_layout->name : u"";
    return nullptr;
}

DrDbEntity* DrDbBlock::GetFirstEntity() const { return static_cast<DrDbEntity*>(m_entities.GetHead()); }
DrDbEntity* DrDbBlock::GetLastEntity() const { return static_cast<DrDbEntity*>(m_entities.GetTail()); }

// The entity learns its block before it joins the list. Nothing is reported here and no extents
// are updated; that is left to the caller.
DrDbEntity* DrDbBlock::AppendEntity(DrDbEntity* entity) {
    if (!entity) return nullptr;
    entity->SetBlock(this);
    m_entities.Add(entity);
    return entity;
}

// The block keeps a bare pointer and does not own the log. A log that goes before the block has to
// detach itself, or the destructor would call BlockGone on a dead object.
void DrDbBlock::AttachChangeLog(DrEntityChangeLog* log) { m_changeLogs.push_back(log); }

void DrDbBlock::DetachChangeLog(DrEntityChangeLog* log) {
    const auto at = std::find(m_changeLogs.begin(), m_changeLogs.end(), log);
    if (at == m_changeLogs.end()) return;
    m_changeLogs.erase(at);
}

// The selection and the line index hold pointers to entities, so both are emptied before the
// entities go.
void DrDbBlock::DeleteEntities() {
    m_selSet.Init();
    ClearLineIndex();
    m_entities.RemoveAll();
}

// Counts the entities standing. WriteToStream writes this number ahead of the entity records, so
// its loop must skip exactly what is skipped here.
int DrDbBlock::CountEntities() const {
    int n = 0;
    for (DrDbEntity* e = GetFirstEntity(); e; e = e->Next())
        if (!e->IsErased()) ++n;
    return n;
}

// A linear search that passes over erased entities and answers the first match in list order, or
// null. FindEntityById makes no such test of its own on what it gets from the list.
DrDbEntity* DrDbBlock::FindEntityByKey(int32_t key) const {
    for (DrDbEntity* e = GetFirstEntity(); e; e = e->Next())
        if (!e->IsErased() && e->GetKey() == key) return e;
    return nullptr;
}

DrDbEntity* DrDbBlock::FindEntityById(uint64_t id) const {
    return static_cast<DrDbEntity*>(m_entities.FindById(id));
}

bool DrDbBlock::IsHatchBoundary(const DrDbEntity* entity) const {
    for (DrDbEntity* e = GetFirstEntity(); e; e = e->Next())
        if (e->ListsBoundary(entity)) return true;
    return false;
}

// Regenerates whatever lists entity among its boundaries and answers whether there was any. When
// the boundary itself is erased, the link is dropped before the regeneration, so that the hatch no
// longer depends on an entity that is gone.
bool DrDbBlock::UpdateAssocHatches(DrDbEntity* entity) {
    bool found = false;
    for (DrDbEntity* e = GetFirstEntity(); e; e = e->Next()) {
        if (!e->ListsBoundary(entity)) continue;
        found = true;
        if (entity->IsErased() && e->IsAssociative()) e->DropAssociation();
        e->Regen();
    }
    return found;
}

// The flag spares a walk of the whole block for an entity that bounds no hatch, so it has to be
// set on an entity before its hatches can follow it. Null and an entity without a block are
// accepted.
void UpdateHatchesBoundedBy(DrDbEntity* e) {
    if (e && e->HasFlag(kEntFlagHatchBoundary) && e->GetBlock()) e->GetBlock()->UpdateAssocHatches(e);
}

// An empty selection answers false, and so does one holding an entry without an entity.
bool DrDbBlock::SelectionIsCurvesOnly() const {
    DrEntPtr* p = m_selSet.GetFirst();
    if (!p) return false;
    for (; p; p = p->Next())
        if (!p->entity || !EntityTypeHas(p->entity->GetType(), kTraitMeasured)) return false;
    return true;
}

// Only an ordinary block has units of its own. A layout always answers 4, which the table above
// gives as 0.001 metres, and the model block answers the drawing's setting, or 0 without a
// drawing.
int32_t DrDbBlock::GetInsUnits() const {
    if (m_kind == kBlockOrdinary) return m_insUnits;
    if (m_kind == kBlockLayout) return 4;
    DrDrawing* d = GetDrawing();
    return d ? d->GetSettings().insertionUnits : 0;
}

// Refuses a code outside 0 to kMaxInsUnits, since the code later indexes kMetresPerUnit, and
// refuses any block that is not ordinary, because GetInsUnits would ignore the value there.
bool DrDbBlock::SetInsUnits(int32_t code) {
    if (m_kind != kBlockOrdinary || code < 0 || code > kMaxInsUnits) return false;
    m_insUnits = code;
    return true;
}

// The factor that takes lengths of this block to the drawing's units. A block in code 1 (0.0254 m)
// in a drawing in code 4 (0.001 m) gives 0.0254 / 0.001 = 25.4. Undefined or unknown units on
// either side give 1.0, which also keeps the division away from the zero entry. The model block
// has the drawing's own units and so always gets 1.0.
double DrDbBlock::GetUnitScale() const {
    const int32_t mine = GetInsUnits();
    DrDrawing* d = GetDrawing();
    const int32_t drawing = d ? d->GetSettings().insertionUnits : 0;
    if (mine == drawing || mine <= 0 || drawing <= 0 || mine > kMaxInsUnits || drawing > kMaxInsUnits)
        return 1.0;
    return kMetresPerUnit[mine] / kMetresPerUnit[drawing];
}

const char16_t* DrDbBlock::GetLayoutName() const { return m_layout ? m_layout->name : u""; }

CGeRect DrDbBlock::GetPaperRect() const {
    if (!m_layout) return {};
    // The leading :: is needed: without it the name would find this method, which hides the free
    // function.
    return ::GetPaperRect(m_layout->paper, m_layout->originX, m_layout->originY, m_layout->unit);
}

// Answers false for a block without layout data or when the paper refuses the values, and then
// extents and view stay as they were. On success both are reset to the new sheet, so an earlier
// view is lost.
bool DrDbBlock::SetPaper(int32_t paperId, bool landscape, double width, double height) {
    if (!m_layout || !m_layout->paper.Set(paperId, landscape, width, height)) return false;
    m_extents = m_viewRect = GetPaperRect();
    return true;
}

// ---- Bytes ----

bool DrDbBlock::WriteToStream(CWvStream& s) {
    WriteBase(s);
    s.WriteByte(m_kind);
    s.WriteDouble(m_basePoint.x);
    s.WriteDouble(m_basePoint.y);
    // A place holder that keeps the record's shape; ReadFromStream reads this double and drops it.
    s.WriteDouble(0.0);
    s.WriteByte(uint8_t(m_insUnits));
    s.WriteDouble(m_viewRect.xmin);
    s.WriteDouble(m_viewRect.ymin);
    s.WriteDouble(m_viewRect.xmax);
    s.WriteDouble(m_viewRect.ymax);
    s.WriteByte(m_saved ? 1 : 0);
    s.WriteInt32(CountEntities());
    for (DrDbEntity* e = GetFirstEntity(); e; e = e->Next()) {
        if (e->IsErased()) continue;
        // The type goes ahead of the entity's own data, because ReadEntities has to pick a creator
        // before it can read the rest.
        s.WriteInt16(e->GetWrittenType());
        if (!e->WriteToStream(s)) return false;
        if (DrDrawing* d = GetDrawing()) d->ReportProgress(3, 0, nullptr);
    }
    if (m_kind == kBlockLayout && m_layout) m_layout->Write(s);
    // The count of the legacy reference list, written as empty. Without it a reader of this
    // version would take the next bytes of the file for that count.
    s.WriteInt32(0);
    return !s.HasError();
}

// Reads count records into the list and stops at the first one that fails. Entities already read,
// the failing one included, stay in the list and are released with the block. Expects m_kind to be
// set, since the kind decides which types are allowed.
bool DrDbBlock::ReadEntities(CWvStream& s, int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
        const int16_t type = s.ReadInt16();
        if (s.HasError()) return false;
        // Viewports belong in layouts only and clipping rectangles in the model only; such a
        // record in another block is treated as damage to the file.
        if ((type == kEntViewport && m_kind != kBlockLayout) || (type == kEntClipRect && m_kind != kBlockModel)) {
            s.SetError();
            return false;
        }
        DrEntityCreator create = FindEntityClass(type);
        DrDbEntity* e = create ? create(this) : nullptr;
        // A type without a creator, or one whose creator gives nothing, becomes a custom entity
        // that remembers the type found in the file.
        if (!e) {
            auto* custom = new DrDbCustom(this, 0);
            custom->SetFileType(type);
            e = custom;
        }
        // Joined before its data is read, so that it already has its block, and through it the
        // drawing, while it reads.
        AppendEntity(e);
        if (type == kEntClipRect) SetUpReadClipRect(*e);
        if (!e->ReadFromStream(s)) {
            s.SetError();
            return false;
        }
        if (DatabaseHooks().entityReadFixup) ApplyReadFixup(*e);
        if (DrDrawing* d = GetDrawing()) d->ReportProgress(3, 0, nullptr);
    }
    return true;
}

void DrDbBlock::SetUpReadClipRect(DrDbEntity& e) {
    // A clipping rectangle starts hidden on the drawing's first layer, in the
    // drawing's clip colour and width 0; its record then gives its values.
    const uint8_t quiet = m_eventsSuppressed;
    // The value found is put back at the end instead of 0, so that a caller who had already
    // silenced events stays silent.
    m_eventsSuppressed = 1;
    DrDrawing* d = GetDrawing();
    DrDbSymbolTable* layers = d ? d->GetTable(kTableLayer) : nullptr;
    if (layers) e.SetLayer(layers->GetFirstRecord());
    e.SetFlag(kEntFlagHidden, true);
    if (d) e.SetColor(d->GetSettings().clipColor & 0xFFFFFF);
    e.SetWidthRaw(0);
    m_eventsSuppressed = quiet;
}

// Lets the host replace an entity just read. An answer of null or of e itself means no change.
// Otherwise e is deleted here, so the caller must not touch it after this call. The replacement is
// not appended here.
void DrDbBlock::ApplyReadFixup(DrDbEntity& e) {
    const uint8_t quiet = m_eventsSuppressed;
    m_eventsSuppressed = 1;
    DrDbEntity* made = DatabaseHooks().entityReadFixup(*this, e);
    m_eventsSuppressed = quiet;
    if (!made || made == &e) return;
    // The replacement stands for the record read: it keeps its id and key
    // (so that ids read later and the links by id stay sound), and the
    // entity read, which no one refers to yet, goes.
    made->SetId(e.GetId());
    made->SetKey(e.GetKey());
    // Taken out of the selection first, which would otherwise keep a pointer to the deleted
    // entity.
    m_selSet.SetSelected(&e, false);
    m_entities.Delete(&e);
}

// Reads the record in the order WriteToStream writes it, with branches for older versions. The
// kind comes before the entities because ReadEntities tests types against it, and the layout data
// comes after them. After an answer of false the block may be partly filled.
bool DrDbBlock::ReadFromStream(CWvStream& s) {
    const int32_t v = s.m_fileVersion;
    if (!ReadBase(s)) return false;
    if (DrDrawing* d = GetDrawing()) d->RaiseMaxIdRead(m_id);
    m_kind = s.ReadByte();
    // A range test, which relies on the kind codes from kBlockModel to kBlockOrdinary having no
    // gaps.
    if (m_kind < kBlockModel || m_kind > kBlockOrdinary) {
        s.SetError();
        return false;
    }
    m_basePoint.x = s.ReadDouble();
    m_basePoint.y = s.ReadDouble();
    s.ReadDouble();
    const uint8_t units = s.ReadByte();
    // The byte is read whatever the kind, to keep the place in the stream, but kept only for an
    // ordinary block with a known code; otherwise the units become 0, undefined.
    m_insUnits = (m_kind == kBlockOrdinary && units <= kMaxInsUnits) ? units : 0;
    if (v >= kMinNewVersion) {
        // Four separate variables fix the order of the reads. As arguments of one call they could
        // be evaluated in any order and the corners would be mixed up.
        const double a = s.ReadDouble(), b = s.ReadDouble(), c = s.ReadDouble(), d = s.ReadDouble();
        m_viewRect.SetFromCorners(a, b, c, d);
        m_saved = v >= kVersionSaved ? s.ReadByte() : 0;
    } else if (v >= kFirstVersionSpareDoubles && v <= kLastVersionSpareDoubles && m_kind != kBlockLayout) {
        for (int i = 0; i < 6; ++i) s.ReadDouble();
    }
    const int32_t count = s.ReadInt32();
    SetFlags(GetFlags() & ~kBlockFlag40);
    if (s.HasError() || count < 0 || count > kMaxEntityCount) {
        s.SetError();
        return false;
    }
    if (!ReadEntities(s, count)) return false;

    // Any layout from the constructor is dropped, since the kind read may differ from the kind the
    // block was made with.
    m_layout.reset();
    if (m_kind == kBlockLayout) {
        m_layout = std::make_unique<DrLayoutInfo>();
        if (v >= kMinNewVersion) m_layout->Read(s);
        m_extents = GetPaperRect();
        // A view stored in the file wins; the sheet is shown only when none was stored.
        if (m_viewRect.IsZero()) m_viewRect = m_extents;
    } else if (m_kind == kBlockModel) {
        m_layout = NewModelLayout();
    }
    if (v >= kVersionLegacyRefs) {
        const int32_t n = s.ReadInt32();
        if (s.HasError() || n < 0 || n > kMaxLegacyCount) {
            s.SetError();
            return false;
        }
        char16_t text[256];
        // Each entry is read in full and thrown away, since without a length the only way past it
        // is through its fields. The error test in the condition ends the loop early on a cut-off
        // stream.
        for (int32_t i = 0; i < n && !s.HasError(); ++i) {
            s.ReadInt16();
            ReadObjectId(s);
            for (int k = 0; k < 3; ++k) s.ReadDouble();
            for (int k = 0; k < 10; ++k) s.ReadString(text, 256);
        }
    }
    return !s.HasError();
}

// ---- Properties ----

bool DrDbBlock::GetPropValue(int id, DrPropValue& value) {
    if (id <= 4099) return GetBaseProp(id, value);
    value.Clear();
    const bool layout = m_kind == kBlockLayout && m_layout;
    const CGeRect& e = m_extents;
    switch (id) {
    case kBlockPropBaseX: value.doubleValue = m_basePoint.x; return true;
    case kBlockPropBaseY: value.doubleValue = m_basePoint.y; return true;
    case kBlockPropFlag20: value.boolValue = (GetFlags() & kBlockFlag20) != 0; return true;
    case kBlockPropInsertUnits: value.intValue = GetInsUnits(); return true;
    case kBlockPropUnitScale: value.doubleValue = GetUnitScale(); return true;
    case kBlockPropIsModelSpace: value.boolValue = m_kind == kBlockModel; return true;
    case kBlockPropIsLayout: value.boolValue = m_kind == kBlockLayout; return true;
    case kBlockPropIsSpace: value.boolValue = m_kind != kBlockOrdinary; return true;
    case kBlockPropIsOrdinary: value.boolValue = m_kind == kBlockOrdinary; return true;
    case kBlockPropLayoutName: value.SetString(GetLayoutName()); return true;
    case kBlockPropLayoutNumber: value.intValue = m_layout ? m_layout->layoutNumber : 0; return true;
    case kBlockPropIsAnonymous: value.boolValue = GetName()[0] == u'*'; return true;
    case kBlockPropIsDimensionBlock:
        // The second character is read only after a '*' was found, so a one-character name stops
        // at its closing zero. "*D12" passes, "D12" does not.
        value.boolValue = GetName()[0] == u'*' && (GetName()[1] == u'D' || GetName()[1] == u'd');
        return true;
    case kBlockPropIsHatchBlock:
        value.boolValue = GetName()[0] == u'*' && (GetName()[1] == u'H' || GetName()[1] == u'h');
        return true;
    case kBlockPropEntityCount: value.intValue = CountEntities(); return true;
    case kBlockPropSelectedCount: value.intValue = int32_t(m_selSet.GetCount()); return true;
    case kBlockPropHasAttributes: value.boolValue = (GetFlags() & kBlockFlagAttributes) != 0; return true;
    case kBlockPropExtentsXMin: value.doubleValue = e.xmin; return true;
    case kBlockPropExtentsYMin: value.doubleValue = e.ymin; return true;
    case kBlockPropExtentsXMax: value.doubleValue = e.xmax; return true;
    case kBlockPropExtentsYMax: value.doubleValue = e.ymax; return true;
    case kBlockPropExtentsCentreX: value.doubleValue = e.GetCenter().x; return true;
    case kBlockPropExtentsCentreY: value.doubleValue = e.GetCenter().y; return true;
    case kBlockPropExtentsWidth: value.doubleValue = e.GetWidth(); return true;
    case kBlockPropExtentsHeight: value.doubleValue = e.GetHeight(); return true;
    case kBlockPropViewXMin: value.doubleValue = m_viewRect.xmin; return true;
    case kBlockPropViewYMin: value.doubleValue = m_viewRect.ymin; return true;
    case kBlockPropViewXMax: value.doubleValue = m_viewRect.xmax; return true;
    case kBlockPropViewYMax: value.doubleValue = m_viewRect.ymax; return true;
    case kBlockPropLayoutInMillimetres:
        if (!layout) return false;
        value.boolValue = m_layout->unit == 1;
        return true;
    case kBlockPropLayoutOriginX:
        if (!layout) return false;
        value.doubleValue = m_layout->originX;
        return true;
    case kBlockPropLayoutOriginY:
        if (!layout) return false;
        value.doubleValue = m_layout->originY;
        return true;
    case kBlockPropPaperId:
        if (!layout) return false;
        value.intValue = m_layout->paper.id;
        return true;
    case kBlockPropPaperOrientation:
        if (!layout) return false;
        value.intValue = m_layout->paper.orientation;
        return true;
    case kBlockPropPaperWidth:
        if (!layout) return false;
        value.doubleValue = m_layout->paper.width;
        return true;
    case kBlockPropPaperHeight:
        if (!layout) return false;
        value.doubleValue = m_layout->paper.height;
        return true;
    default: return false;
    }
}

// Sets the few properties that may be changed; ids that can only be read, such as the extents or
// the entity count, fall to the default and answer false.
bool DrDbBlock::SetPropValue(int id, const DrPropValue& value) {
    if (id == kBlockPropName && value.kind == kPropString) {
        // Renamed through the table so that the name stays unique.
        DrDrawing* d = GetDrawing();
        auto* table = d ? dynamic_cast<DrDbBlockTable*>(d->GetTable(kTableBlock)) : nullptr;
        // A block outside the drawing's table has no names to clash with there and goes on to the
        // base class below.
        if (table && table->Contains(this)) return table->SetBlockName(this, value.Text());
    }
    if (id <= 4099) return SetBaseProp(id, value);
    const bool layout = m_kind == kBlockLayout && m_layout;
    switch (id) {
    case kBlockPropBaseX: m_basePoint.x = value.doubleValue; return true;
    case kBlockPropBaseY: m_basePoint.y = value.doubleValue; return true;
    case kBlockPropFlag20:
        SetFlags(value.boolValue ? (GetFlags() | kBlockFlag20) : (GetFlags() & ~kBlockFlag20));
        return true;
    case kBlockPropInsertUnits: return SetInsUnits(value.intValue);
    case kBlockPropLayoutNumber:
        if (!layout) return false;
        m_layout->layoutNumber = int16_t(value.intValue);
        return true;
    case kBlockPropLayoutInMillimetres:
        if (!layout) return false;
        m_layout->unit = value.boolValue ? 1 : 4;
        return true;
    case kBlockPropLayoutOriginX:
        if (!layout) return false;
        m_layout->originX = value.doubleValue;
        return true;
    case kBlockPropLayoutOriginY:
        if (!layout) return false;
        m_layout->originY = value.doubleValue;
        return true;
    default: return false;
    }
}

// ---- Extents and regeneration ----

CGeRect DrDbBlock::GetExtentsOrDefault() const {
    if (m_extents.IsZero()) return {0.0, 0.0, 100.0, 100.0};
    return m_extents;
}

// Fills in a view only when there is none, so a view the user or the file has set is never
// replaced.
void DrDbBlock::FixViewRect() {
    if (m_viewRect.IsZero()) m_viewRect = GetExtentsOrDefault();
}

// Stores the box before raising the event, so a handler that asks the block sees the new extents.
// The event is raised only on a real change and carries the box with the default in place of a
// zero one. The view is filled in last.
void DrDbBlock::SetExtentsAndNotify(const CGeRect& r) {
    const bool changed = r.xmin != m_extents.xmin || r.ymin != m_extents.ymin || r.xmax != m_extents.xmax ||
                         r.ymax != m_extents.ymax;
    m_extents = r;
    m_extentsStale = 0;
    if (changed) {
        DrEventRaise raise(kEventBlockExtents);
        if (raise.Active()) {
            const CGeRect x = GetExtentsOrDefault();
            auto& data = raise.Data();
            data.drawing = GetDrawing();
            data.block = this;
            data.doubles[1] = x.xmin;
            data.doubles[2] = x.ymin;
            data.doubles[3] = x.xmax;
            data.doubles[4] = x.ymax;
            raise.Call();
        }
    }
    FixViewRect();
}

// Lets changes merely mark the extents as stale; the walk is paid for once, when somebody needs
// them.
void DrDbBlock::UpdateStaleExtents() {
    if (m_extentsStale) RegenMarked();
}

// Takes the counters an extents walk depends on. Those of entities and record flags are asked of
// the classes, not of this block, so a change elsewhere in the program can force a walk that was
// not needed, but no counted change is missed. A layout is never exact and is therefore walked
// each time.
DrDbBlock::WalkStamp DrDbBlock::StampNow() const {
    return {DrDbEntity::GetChangeCount(), m_entities.GetChangeCount(), DrDbTableRecord::GetFlagChangeCount(),
            m_kind != kBlockLayout};
}

// True when the last walk saw no entity waiting for regeneration and no counter has moved since,
// so a new walk would find the same box.
bool DrDbBlock::ExtentsWalked() const {
    const WalkStamp now = StampNow();
    return m_walked.exact && now.exact && m_walked.entities == now.entities && m_walked.list == now.list &&
           m_walked.records == now.records;
}

// Regenerates the marked entities and brings the extents up to date, skipping the walk when
// ExtentsWalked allows it. m_allRegenerated starts at 1, and whatever clears it during the work,
// as ResetExtents does, turns the answer to false.
bool DrDbBlock::RegenMarked() {
    m_allRegenerated = 1;
    if (ExtentsWalked()) {
        FixViewRect();
        return true;
    }
    // Taken before the walk: if anything changes during it or in a handler of the extents event,
    // the counters no longer match this stamp and the next call walks again.
    WalkStamp stamp = StampNow();
    // The extents are gathered in the same walk while nothing was
    // regenerated; a regeneration may change entities visited before (a
    // hatch follows its boundaries), so after one they are walked again.
    bool regenerated = false, any = false;
    CGeRect r;
    for (DrDbEntity* e = GetFirstEntity(); e; e = e->Next()) {
        if (e->IsErased()) continue;
        if (e->NeedsRegen()) {
            e->RegenOnly();
            e->SetFlag(kEntFlagRegen, false);
            regenerated = true;
        }
        CGeRect x;
        if (regenerated || !InBlockExtents(e, x)) continue;
        Grow(r, any, x);
    }
    if (regenerated) {
        UpdateExtents(nullptr);
        return m_allRegenerated != 0;
    }
    ++m_extentsWalks;
    if (!any)
        UpdateExtentsNoneStanding();
    else
        SetExtentsAndNotify(r);
    // Set last, because UpdateExtentsNoneStanding stores a later stamp of its own; the earlier one
    // is the careful choice.
    m_walked = stamp;
    return m_allRegenerated != 0;
}

// Regenerates and measures in one pass and does not use the stamp to skip work. Unlike RegenMarked
// it also counts entities that are hidden or on a layer that is off. If nothing counts, a layout
// takes its sheet and other blocks a zero box.
bool DrDbBlock::Regen() {
    ++m_extentsWalks;
    m_allRegenerated = 1;
    bool any = false;
    CGeRect r;
    for (DrDbEntity* e = GetFirstEntity(); e; e = e->Next()) {
        if (e->IsErased()) continue;
        if (e->NeedsRegen()) {
            e->RegenOnly();
            e->SetFlag(kEntFlagRegen, false);
        }
        if (!CountsForExtents(e)) continue;
        CGeRect x;
        const bool noSize = e->GetExtentsNoSize(x);
        if (!DrawsSomething(e, x, noSize)) continue;
        Grow(r, any, x);
    }
    if (!any && m_kind == kBlockLayout) r = GetPaperRect();
    SetExtentsAndNotify(r);
    return m_allRegenerated != 0;
}

// Regenerates without looking at the marks and leaves the block's extents alone. The types skipped
// here are left to a later full regeneration.
void DrDbBlock::RegenVisible() {
    for (DrDbEntity* e = GetFirstEntity(); e; e = e->Next()) {
        const int16_t t = e->GetType();
        // One that keeps nothing regenerated would only lose its mark, which
        // the full regeneration after a load sets again.
        if (e->IsErased() || t == kEntBlockRef || t == kEntImageRef || t == kEntClipRect ||
            EntityTypeHas(t, kTraitRegenKeepsNothing) || !e->IsLayerOn())
            continue;
        e->RegenOnly();
    }
}

// Forgets the extents and marks each entity, so the next RegenMarked regenerates them all. The
// stamp must lose its exactness here, or ExtentsWalked could still answer true for a box that was
// just cleared.
void DrDbBlock::ResetExtents() {
    m_extents = {};
    m_walked.exact = false;
    for (DrDbEntity* e = GetFirstEntity(); e; e = e->Next()) e->MarkRegen();
    m_allRegenerated = 0;
}

// With an entity, the box is only widened by it, which is cheap but cannot shrink the box and
// raises no event. With null the whole list is walked, by the runs kept from an earlier walk if
// they hold, else entity by entity.
void DrDbBlock::UpdateExtents(DrDbEntity* entity) {
    if (entity) {
        if (!CountsForExtents(entity)) return;
        // A box grown by one entity is not the result of a walk, so the next RegenMarked has to
        // walk.
        m_walked.exact = false;
        if (m_extents.IsZero() || entity == GetFirstEntity())
            m_extents = entity->GetExtents();
        else
            m_extents.Include(entity->GetExtents());
        FixViewRect();
        return;
    }
    ExtentsWalk walk(*this);
    if (!walk.AddRuns())
        for (DrDbEntity* e = GetFirstEntity(); e; e = e->Next()) walk.Add(e);
    walk.Finish();
}

// The walk is split only if the host supplies parallelFor; otherwise Add measures each entity at
// once.
DrDbBlock::ExtentsWalk::ExtentsWalk(DrDbBlock& block)
    : m_block(block), m_split(DatabaseHooks().parallelFor != nullptr) {}

// Takes the entities in list order, erased ones included, because a run is stored as its first
// entity and followed later through Next. The first kRun entities are measured at once, so a short
// list never needs a split; after them each kRun entities open a new run.
void DrDbBlock::ExtentsWalk::Add(const DrDbEntity* e) {
    if (m_count == 0) m_first = e;
    if (m_split && m_count >= kRun) {
        if (m_count % kRun == 0) m_runs.push_back({e, false});
        // A run with erased entities only keeps standing false, and GatherRuns passes over it.
        if (!e->IsErased()) m_runs.back().standing = true;
        ++m_count;
        return;
    }
    ++m_count;
    CGeRect x;
    if (WalkedInExtents(e, m_exact, x)) Grow(m_rect, m_any, x);
}

// Takes the runs kept from an earlier walk in place of calls to Add, and so must come before any
// Add. A list of fewer than two runs is not worth splitting and answers false. All runs count as
// standing, since the kept ones do not record what has been erased since.
bool DrDbBlock::ExtentsWalk::AddRuns() {
    if (!m_split || m_count != 0 || !m_block.EntityRunsHold()) return false;
    const EntityRuns& runs = m_block.m_runs;
    if (runs.firsts.size() < 2) return false;
    m_count = runs.count;
    m_first = runs.firsts.front();
    // Here the runs cover the list from its very first entity, with none measured beforehand, so
    // the run lengths are counted from 0.
    m_runsFrom = 0;
    m_runsGiven = true;
    m_runs.reserve(runs.firsts.size());
    for (const DrDbEntity* first : runs.firsts) m_runs.push_back({first, true});
    return true;
}

// Each run keeps the extents of the first entity that counts apart from
// those of the rest, which grow from an empty box (infinities the other way
// round): Include keeps a NaN already taken and passes over one offered,
// and keeps the earlier of equal values (0 before -0), so that taking a
// run's first and then its rest after the runs before makes what adding
// its entities one by one would.
void DrDbBlock::ExtentsWalk::GatherRuns() {
    struct Gathered {
        CGeRect first;
        CGeRect rest;
        bool any = false;
        bool exact = true;
    };
    constexpr double kInf = std::numeric_limits<double>::infinity();
    std::vector<size_t> standing;
    for (size_t k = 0; k < m_runs.size(); ++k)
        if (m_runs[k].standing) standing.push_back(k);
    // One slot for each run: the parallel calls write only to their own slot and need no lock. The
    // slots are read right after parallelFor, which therefore must not return before all calls are
    // done.
    std::vector<Gathered> runs(standing.size());
    DatabaseHooks().parallelFor(runs.size(), [&](size_t i) {
        Gathered& g = runs[i];
        g.rest = {kInf, kInf, -kInf, -kInf};
        const size_t k = standing[i];
        // The last run may be short. If kRun were 1000, with m_count 2500 and m_runsFrom 0, run 2
        // would have min(1000, 2500 - 2000) = 500 entities.
        const uint64_t n = std::min(kRun, m_count - m_runsFrom - kRun * k);
        const DrDbEntity* e = m_runs[k].first;
        for (uint64_t m = 0; m < n && e; ++m, e = e->Next()) {
            CGeRect x;
            if (!WalkedInExtents(e, g.exact, x)) continue;
            if (!g.any) {
                g.first = x;
                g.any = true;
            } else {
                g.rest.Include(x);
            }
        }
    });
    // Merged in list order on the calling thread, whatever order the runs finished in, so the
    // result does not depend on timing. A run with one counting entity has an empty rest, which
    // adds nothing.
    for (const Gathered& g : runs) {
        if (!g.exact) m_exact = false;
        if (!g.any) continue;
        Grow(m_rect, m_any, g.first);
        m_rect.Include(g.rest);
    }
    m_runs.clear();
}

// Ends the walk: keeps the runs for the next one, measures those still waiting and stores the box.
// The runs must be kept first, because GatherRuns empties m_runs.
void DrDbBlock::ExtentsWalk::Finish() {
    // The walk passed the whole list: its runs are the list's.
    if (m_split && !m_runsGiven && m_count > 0 && m_first == m_block.GetFirstEntity()) {
        EntityRuns runs;
        runs.count = m_count;
        runs.firsts.reserve(m_runs.size() + 1);
        runs.firsts.push_back(const_cast<DrDbEntity*>(m_first));
        for (const Run& run : m_runs) runs.firsts.push_back(const_cast<DrDbEntity*>(run.first));
        m_block.KeepEntityRuns(std::move(runs), m_block.m_entities.GetChangeCount());
    }
    if (!m_runs.empty()) GatherRuns();
    ++m_block.m_extentsWalks;
    // Taken before the extents are set, since a handler of their event may change entities; the
    // stamp then no longer matches and the block is walked again.
    WalkStamp stamp = m_block.StampNow();
    // Some entity still waits for regeneration, so its extents may be out of date; RegenMarked
    // must not skip its work on the strength of this walk.
    if (!m_exact) stamp.exact = false;
    if (!m_any)
        m_block.UpdateExtentsNoneStanding();
    else
        m_block.SetExtentsAndNotify(m_rect);
    m_block.m_walked = stamp;
}

void DrDbBlock::KeepEntityRuns(EntityRuns&& runs, uint64_t listChanges) {
    m_runs = std::move(runs);
    m_runsList = listChanges;
    m_runsKept = true;
}

// Answers the first entity of each stretch of kEntityRun entities, that is numbers 0, kEntityRun,
// 2 * kEntityRun and so on, erased ones counted too. The reference is to a member that is replaced
// when the runs are next kept, so it should not be held across changes to the list.
const DrDbBlock::EntityRuns& DrDbBlock::GetEntityRuns() {
    if (EntityRunsHold()) return m_runs;
    EntityRuns runs;
    for (DrDbEntity* e = GetFirstEntity(); e; e = e->Next()) {
        if (runs.count % kEntityRun == 0) runs.firsts.push_back(e);
        ++runs.count;
    }
    KeepEntityRuns(std::move(runs), m_entities.GetChangeCount());
    return m_runs;
}

// All or nothing: if even one log still has room for the notes, no log is touched and the answer
// is false, so the caller has to write the notes. With no logs attached the answer is true, as
// there is nobody to write for.
bool DrDbBlock::OverflowChangeLogs(uint64_t notes) {
    for (const DrEntityChangeLog* log : m_changeLogs)
        if (!log->Overflowed() && !log->WouldOverflowWith(notes)) return false;
    for (DrEntityChangeLog* log : m_changeLogs) log->Overflow();
    return true;
}

void DrDbBlock::UpdateExtentsNoneStanding() {
    // Every entity erased: none needs regenerating.
    const WalkStamp stamp = StampNow();
    SetExtentsAndNotify(m_kind == kBlockLayout ? GetPaperRect() : CGeRect{});
    m_walked = stamp;
}

// ---- Picking ----

bool DrDbBlock::PassesPickRules(DrDbEntity* e) const {
    if (e->IsErased()) return false;
    if (!EntityTypeHas(e->GetType(), kTraitShownOnLayerOff) && (e->IsHidden() || !e->IsLayerOn())) return false;
    DrDbTableRecord* layer = e->GetLayer();
    if (SelSettings().pickByLayer) {
        DrDrawing* d = GetDrawing();
        DrDbSymbolTable* layers = d ? d->GetTable(kTableLayer) : nullptr;
        if (layers && layer != layers->GetCurrentRecord()) return false;
    }
    if (layer && (layer->GetFlags() & kLayerLocked)) {
        const DrDrawing* d = GetDrawing();
        if (!d || !d->GetPickOnLockedLayers()) return false;
    }
    return true;
}

// Asks the host about an entity already found to be hit; an answer other than zero rejects it.
// With no pick tolerance or no listener nothing is rejected. The negated comparison also covers a
// tolerance that is not a number.
bool DrDbBlock::HostRejectsPick(DrDbEntity* e, const CGeRect& rect, bool crossing, bool insideFill) {
    if (!(GetPickTolerance() > 0.0)) return false;
    DrEventRaise raise(kEventPickFilter);
    if (!raise.Active()) return false;
    auto& data = raise.Data();
    data.window = m_pickingWindow;
    data.drawing = GetDrawing();
    data.block = this;
    data.entity = e;
    data.ints[1] = crossing ? 1 : 0;
    data.ints[2] = insideFill ? 1 : 0;
    data.doubles[1] = rect.xmin;
    data.doubles[2] = rect.ymin;
    data.doubles[3] = rect.xmax;
    data.doubles[4] = rect.ymax;
    raise.Call();
    return raise.Answer() != 0;
}

// Marks the entities hit and answers how many. Marks from earlier picks are not cleared here. The
// host is asked last, so it hears only about entities that passed the rules and the geometry.
int DrDbBlock::PickByRect(const CGeRect& rect, bool crossing, bool insideFill) {
    int n = 0;
    for (DrDbEntity* e = GetFirstEntity(); e; e = e->Next()) {
        if (!PassesPickRules(e) || !e->HitRect(rect, crossing, insideFill)) continue;
        if (HostRejectsPick(e, rect, crossing, insideFill)) continue;
        e->SetFlag(kEntFlagPicked, true);
        ++n;
    }
    return n;
}

// Goes from the last entity to the first, because later ones are drawn on top and the topmost
// should win.
DrDbEntity* DrDbBlock::PickEntity(const CGeRect& rect, double margin, bool* refused) {
    if (refused) *refused = false;
    const CGePoint c = rect.GetCenter();
    for (DrDbEntity* e = GetLastEntity(); e; e = e->Prev()) {
        if (!PassesPickRules(e)) continue;
        if (e->GetSize() != 0.0) {
            const CGeRect& x = e->GetExtents();
            // A cheap test before HitRect: the centre of the pick box must lie within the extents
            // widened by margin. With extents 0 to 10 and margin 2, a centre at 11.5 goes on and
            // one at 12 does not.
            if (!(c.x > x.xmin - margin && c.x < x.xmax + margin && c.y > x.ymin - margin && c.y < x.ymax + margin))
                continue;
        }
        if (!e->HitRect(rect, true, true)) continue;
        // When the host rejects the hit, a caller that passed refused is told so and the search
        // ends there; one that passed null gets the next entity below instead.
        if (!HostRejectsPick(e, rect, true, true)) return e;
        if (refused) {
            *refused = true;
            return nullptr;
        }
    }
    return nullptr;
}

// The caller's array must have room for kFindAtMax pointers; the search stops when it is full. The
// pick rules do not apply here, only erased entities and layers with kLayerNoSnap are left out.
int DrDbBlock::FindEntitiesAt(const CGeRect& rect, bool crossing, bool insideFill, DrDbEntity** out) {
    int n = 0;
    for (DrDbEntity* e = GetFirstEntity(); e && n < kFindAtMax; e = e->Next()) {
        if (e->IsErased()) continue;
        if (e->GetLayer() && (e->GetLayer()->GetFlags() & kLayerNoSnap)) continue;
        if (e->HitRect(rect, crossing, insideFill)) out[n++] = e;
    }
    return n;
}

// Writes out only when it answers true. Without an intersector from the host the answer is false.
// Of two points equally far from the centre the earlier entity's is kept, and a point 1e9 or more
// away is never taken.
bool DrDbBlock::NearestIntersectionInAperture(const CGeLine& segment, const CGeRect& aperture, CGePoint& out) {
    DrEntityIntersector* intersector = DatabaseHooks().entityIntersector;
    if (!intersector) return false;
    const CGePoint c = aperture.GetCenter();
    double best = 1e9;
    bool found = false;
    for (DrDbEntity* e = GetFirstEntity(); e; e = e->Next()) {
        if (e->IsErased() || !e->IsVisible() || !e->HitRect(aperture, true, false)) continue;
        CGePoint p;
        if (!intersector->IntersectWithSegment(*e, segment, aperture, p)) continue;
        const double d = PointDistance(p, c);
        if (d < best) {
            best = d;
            out = p;
            found = true;
        }
    }
    return found;
}

// ---- Draw order ----

namespace {

struct OrderNode : CSimNode {
    DrDbEntity* entity;
};

}  // namespace

// Sorts the list by order key, or with byLayer groups it by layer. With layers A and B in the
// table and x1 on a layer outside it, the list b1 a1 x1 a2 becomes x1 a1 a2 b1.
void DrDbBlock::OrderEntities(bool byLayer, void* progressOwner) {
    if (!byLayer) {
        m_entities.Sort([](CWvObject* a, CWvObject* b) {
            const uint64_t ka = uint64_t(static_cast<DrDbEntity*>(a)->GetOrderKey());
            const uint64_t kb = uint64_t(static_cast<DrDbEntity*>(b)->GetOrderKey());
            // Compared, not subtracted: the difference of two 64-bit keys would not fit the int
            // answered here.
            return ka < kb ? -1 : (ka > kb ? 1 : 0);
        });
        return;
    }
    // Layer by layer in the order of the layer table, each layer's entities
    // in their previous order. Entities whose layer is not a layer of the
    // table keep their order at the bottom (drawn first).
    DrDrawing* d = GetDrawing();
    DrDbLayerTable* table = d ? d->GetLayerTable() : nullptr;
    std::unordered_set<const DrDbTableRecord*> inTable;
    if (table)
        for (DrDbTableRecord* r = table->GetFirstRecord(); r; r = DrDbSymbolTable::NextRecord(r)) inTable.insert(r);
    const int64_t n = m_entities.GetCount();
    std::unique_ptr<DrProgressBox> box;
    CSimList loose;
    int64_t i = 0;
    bool failed = false;
    for (CWvObject* o = m_entities.GetHead(); o; o = o->m_next) {
        auto* e = static_cast<DrDbEntity*>(o);
        // The box opens only once the walk gets to the threshold, so a small block shows none. Its
        // range is twice the count because each entity is handled twice, on the way into a bucket
        // and on the way back.
        if (++i == kOrderProgressThreshold && progressOwner) {
            box = OpenProgressBox(progressOwner, 300, 90, LangTable().GetText(u"LAYERS_ORDER"));
            if (box) {
                box->SetTitle(u"Sorting entities...");
                box->SetRange(0, 2 * n);
                box->SetPosition(kOrderProgressThreshold);
            }
        } else if (box) {
            box->Step();
        }
        DrDbTableRecord* layer = e->GetLayer();
        // The cast to DrDbLayer is made only for a record found in the layer table; any other
        // layer pointer is compared but not followed.
        CSimList& bucket = layer && inTable.count(layer) ? static_cast<DrDbLayer*>(layer)->GetBucket() : loose;
        OrderNode* node = bucket.AddNew<OrderNode>();
        if (!node) {
            // Out of memory: the list stays as it was.
            failed = true;
            break;
        }
        node->entity = e;
    }
    if (failed) {
        // The buckets live in the layers and outlast this call. They must be left empty, or the
        // next ordering would add their old entities a second time.
        loose.RemoveAll();
        if (table)
            for (DrDbTableRecord* r = table->GetFirstRecord(); r; r = DrDbSymbolTable::NextRecord(r))
                static_cast<DrDbLayer*>(r)->GetBucket().RemoveAll();
        return;
    }
    // Only now is the list taken apart, when all nodes exist and nothing more can fail for lack of
    // memory. The entities themselves stay alive and are added again from the buckets.
    m_entities.DetachAll();
    auto putBack = [&](CSimList& bucket) {
        for (CSimNode* p = bucket.GetHead(); p; p = p->next) {
            m_entities.Add(static_cast<OrderNode*>(p)->entity);
            if (box) box->Step();
        }
        bucket.RemoveAll();
    };
    putBack(loose);
    if (table)
        for (DrDbTableRecord* r = table->GetFirstRecord(); r; r = DrDbSymbolTable::NextRecord(r))
            putBack(static_cast<DrDbLayer*>(r)->GetBucket());
}

// ---- Line index ----

void DrDbBlock::ClearLineIndex() {
    // clear alone would keep the memory of the cells, so it is given back with shrink_to_fit.
    m_cells.clear();
    m_cells.shrink_to_fit();
    m_spanning.clear();
    m_cellSize = 0.0;
    m_columns = m_rows = 0;
    m_indexExtents = {};
}

// Sorts the standing lines into a grid of square cells. On false the index is empty: the extents
// give no usable cell size, or one cell or the spanning list would reach kLineCellLimit. The grid
// lies over m_extents, and lines outside it end up in m_spanning.
bool DrDbBlock::BuildLineIndex() {
    ClearLineIndex();
    CGeRect r = m_extents;
    if (r.IsZero()) r = {0.0, 0.0, 100.0, 100.0};
    const double w = r.GetWidth(), h = r.GetHeight();
    // Extents of 200 by 20 give cells of 220 / 22 = 10, so 20 columns and 2 rows. For 220 by 0 the
    // size is again 10, with 22 columns and the rows raised from 0 to 1.
    const double m = (w + h) / 22.0;
    if (!(m > 0.0) || !std::isfinite(m)) return false;
    const double fc = std::floor(w / m), fr = std::floor(h / m);
    if (!(fc < 1e6 && fr < 1e6)) return false;
    uint64_t columns = uint64_t(fc), rows = uint64_t(fr);
    if (w > double(columns) * m) ++columns;
    if (h > double(rows) * m) ++rows;
    if (columns == 0) columns = 1;
    if (rows == 0) rows = 1;

    std::vector<DrDbEntity*> unplaced;
    for (DrDbEntity* e = GetFirstEntity(); e; e = e->Next()) {
        const bool line = EntityTypeHas(e->GetType(), kTraitLine) && !e->IsErased();
        // The mark means "line not placed yet". It is cleared when a cell takes the line, so a
        // line on the edge shared by two cells goes into the first one only.
        e->SetGridMark(line ? 1 : 0);
        if (line) unplaced.push_back(e);
    }
    m_cells.resize(columns * rows);
    std::vector<DrDbEntity*> refs;
    double y0 = r.ymin;
    for (uint64_t row = 0; row < rows; ++row) {
        const double y1 = y0 + m;
        double x0 = r.xmin;
        for (uint64_t col = 0; col < columns; ++col) {
            const double x1 = x0 + m;
            refs.clear();
            for (DrDbEntity* e : unplaced) {
                if (!e->GetGridMark()) continue;
                const CGeRect& x = e->GetExtents();
                if (x.xmin >= x0 && x.xmax <= x1 && x.ymin >= y0 && x.ymax <= y1) {
                    if (refs.size() + 1 >= kLineCellLimit) {
                        ClearLineIndex();
                        return false;
                    }
                    refs.push_back(e);
                    e->SetGridMark(0);
                }
            }
            DrLineCell& cell = m_cells[row * columns + col];
            cell.rect = {x0, y0, x1, y1};
            cell.Assign(refs.data(), refs.size());
            x0 = x1;
        }
        y0 = y1;
    }
    // What is still marked did not fit wholly into any one cell, and is kept apart to be compared
    // with all the cells.
    for (DrDbEntity* e : unplaced) {
        if (!e->GetGridMark()) continue;
        if (m_spanning.size() + 1 >= kLineCellLimit) {
            ClearLineIndex();
            return false;
        }
        m_spanning.push_back(e);
        e->SetGridMark(0);
    }
    m_cellSize = m;
    m_columns = columns;
    m_rows = rows;
    m_indexExtents = r;
    return true;
}

// ---- Whole-block operations ----

void DrDbBlock::MoveAll(double dx, double dy) {
    if (dx == 0.0 && dy == 0.0) return;
    for (DrDbEntity* e = GetFirstEntity(); e; e = e->Next())
        if (!e->IsErased()) e->Move(dx, dy);
}

// Factors that are zero, negative or not a number are refused and nothing is changed. Only a
// uniform scale is recorded here, since the record holds a single factor.
void DrDbBlock::ScaleEntities(const CGePoint& base, double sx, double sy) {
    if (!(sx > 0.0 && sy > 0.0)) return;
    // Inside an open group a uniform scale is one record of every entity it
    // scaled, so one undo takes it back.
    DrRecordingPause pause(*this);
    const bool record = pause.Records() && sx == sy;
    CWvList ids;
    for (DrDbEntity* e = GetFirstEntity(); e; e = e->Next()) {
        if (e->IsErased()) continue;
        e->Scale(&base, sx, sy);
        if (record) ids.Add(new CWvObject(e->GetId(), 0, 0));
    }
    // Recording is resumed before the one record for the whole operation is added.
    pause.Restore();
    if (record && !ids.IsEmpty()) pause.Undo()->RecordSelScale(ids, base, sx);
}

void DrDbBlock::RotateAll(const CGePoint& base, double angle) {
    if (angle == 0.0) return;
    for (DrDbEntity* e = GetFirstEntity(); e; e = e->Next())
        if (!e->IsErased()) e->Rotate(&base, angle);
}

void DrDbBlock::MirrorAll(const CGeLine& line) {
    for (DrDbEntity* e = GetFirstEntity(); e; e = e->Next())
        if (!e->IsErased()) e->Mirror(line);
}

// The flag is cleared before the entity is regenerated and measured. The extents only grow by each
// entity shown, so no full walk is needed.
int DrDbBlock::UnhideAll() {
    int n = 0;
    for (DrDbEntity* e = GetFirstEntity(); e; e = e->Next()) {
        if (e->IsErased() || !e->IsHidden()) continue;
        e->SetFlag(kEntFlagHidden, false);
        e->Regen();
        UpdateExtents(e);
        ++n;
    }
    return n;
}

// Erasing only sets a flag and the entity stays in the list, so the walk can go on from it. Only
// erasures that SetErased confirms are counted.
int DrDbBlock::EraseTinyCurves(double length, bool selectedOnly) {
    int n = 0;
    for (DrDbEntity* e = GetFirstEntity(); e; e = e->Next()) {
        if (selectedOnly && !e->IsSelected()) continue;
        if (e->IsTinyCurve(length) && e->SetErased(true)) ++n;
    }
    return n;
}

// Adds up the distances between the centres of successive entities' extents on the layer, in list
// order. Centres (0,0), (3,4) and (3,10) give 5 + 6 = 11; fewer than two entities give 0.
double DrDbBlock::LayerPathLength(const DrDbTableRecord* layer) const {
    double sum = 0.0;
    bool have = false;
    CGePoint last;
    for (DrDbEntity* e = GetFirstEntity(); e; e = e->Next()) {
        if (e->IsErased() || e->GetLayer() != layer) continue;
        const CGePoint c = e->GetExtents().GetCenter();
        if (have) sum += PointDistance(last, c);
        last = c;
        have = true;
    }
    return sum;
}

// Removes or shortens one of two collinear, overlapping lines. False means that p is erased, so
// the caller should go on to its next p; true covers every other outcome, also when q was erased.
bool DrDbBlock::CompareLines(DrDbEntity* p, DrDbEntity* q, double tol, int& deleted, int& clipped) {
    if (p->IsErased()) return false;
    if (q == p || q->IsErased()) return true;
    CGeLine lp, lq;
    if (!p->GetSegment(lp) || !q->GetSegment(lq)) return true;
    CGeRect ep, eq;
    ep.SetFromCorners(lp.x1, lp.y1, lp.x2, lp.y2);
    eq.SetFromCorners(lq.x1, lq.y1, lq.x2, lq.y2);
    if (!ep.Overlaps(eq)) return true;
    // Rotate q's ends about p's start by minus p's direction.
    const double a = std::atan2(lp.y2 - lp.y1, lp.x2 - lp.x1);
    const double c = std::cos(-a), s = std::sin(-a);
    auto rx = [&](double x, double y) { return (x - lp.x1) * c - (y - lp.y1) * s; };
    auto ry = [&](double x, double y) { return (x - lp.x1) * s + (y - lp.y1) * c; };
    // Both ends of q must lie closer than tol to the line through p; otherwise the two only cross
    // or run side by side.
    if (!(std::fabs(ry(lq.x1, lq.y1)) < tol && std::fabs(ry(lq.x2, lq.y2)) < tol)) return true;
    const double q1 = rx(lq.x1, lq.y1), q2 = rx(lq.x2, lq.y2);
    // Along p's direction p now runs from 0 to C, its length, and q from A to B, whichever way q
    // was drawn.
    const double A = std::min(q1, q2), B = std::max(q1, q2);
    const double m = 0.0, C = rx(lp.x2, lp.y2);
    if (B < m || A > C) return true;
    // q lies within p. For p from 0 to 10, a q from 2 to 8 is erased. Two equal lines also end
    // here, so p, the one compared first, survives.
    if (A > m - tol && B < C + tol) {
        q->SetErased(true);
        ++deleted;
        return true;
    }
    // p lies within q, as with p from 0 to 10 and q from -5 to 20.
    if (m > A - tol && C < B + tol) {
        p->SetErased(true);
        ++deleted;
        return false;
    }
    // Partial overlap: q's end that lies inside p moves to p's end or start.
    if (A < C && C < B) {
        // q's lower end is the one inside p. For p from 0 to 10 and q from 4 to 15, q is cut to 10
        // to 15; q1 and q2 tell which of its stored ends that is, so its direction is kept. Lines
        // that only touch end to end reach neither branch.
        if (q1 <= q2) lq.x1 = lp.x2, lq.y1 = lp.y2;
        else lq.x2 = lp.x2, lq.y2 = lp.y2;
        q->SetSegment(lq);
        ++clipped;
    } else if (A < m && m < B) {
        if (q1 > q2) lq.x1 = lp.x1, lq.y1 = lp.y1;
        else lq.x2 = lp.x1, lq.y2 = lp.y1;
        q->SetSegment(lq);
        ++clipped;
    }
    return true;
}

// Compares each line with those after it in a small block, and through the grid in a larger one.
// Answers whether anything was changed, so false also stands for a grid that could not be built,
// when no line was touched.
bool DrDbBlock::DeleteOverlappingLines(double tolerance, int& deleted, int& clipped) {
    deleted = clipped = 0;
    auto isLine = [](DrDbEntity* e) { return EntityTypeHas(e->GetType(), kTraitLine) && !e->IsErased(); };
    if (m_entities.GetCount() <= kLineIndexThreshold) {
        for (DrDbEntity* p = GetFirstEntity(); p; p = p->Next()) {
            if (!isLine(p)) continue;
            for (DrDbEntity* q = p->Next(); q; q = q->Next())
                if (isLine(q) && !CompareLines(p, q, tolerance, deleted, clipped)) break;
        }
        return deleted > 0 || clipped > 0;
    }
    if (!BuildLineIndex()) return false;
    // Compares each pair of a list once. The inner loop ends when list[i] is erased, as it has
    // nothing more to be compared with.
    auto within = [&](const std::vector<DrDbEntity*>& list) {
        for (size_t i = 0; i < list.size(); ++i)
            for (size_t j = i + 1; j < list.size(); ++j)
                if (!CompareLines(list[i], list[j], tolerance, deleted, clipped)) break;
    };
    // Lines of two different cells are not compared with each other, as each lies wholly inside
    // its own cell; only the spanning lines are tried against all cells.
    for (const DrLineCell& cell : m_cells) within(cell.entities);
    within(m_spanning);
    for (DrDbEntity* p : m_spanning) {
        bool alive = true;
        for (const DrLineCell& cell : m_cells) {
            for (DrDbEntity* q : cell.entities)
                if (!CompareLines(p, q, tolerance, deleted, clipped)) {
                    alive = false;
                    break;
                }
            if (!alive) break;
        }
    }
    // The cells hold bare entity pointers and describe the lines as they were before the cuts, so
    // the index is not kept after this.
    ClearLineIndex();
    return deleted > 0 || clipped > 0;
}
