/*
 * Places a block definition in a drawing: one insertion point, X and Y scales and an angle,
 * repeated as rows and columns. A reference holds both the block's id and a pointer; the id is
 * what files and undo carry, and GetRefBlock checks the pointer against the block table before
 * use. After a load the pointer stays null until LinkBlockRefsAfterLoad resolves the id. Attribute
 * values live in m_attribs and are matched to the block's definitions by tag. Setters store,
 * report for undo and mark for regeneration; Regen then rebuilds the boxes that grips and extents
 * read.
 */
#include "entities/refs/DrDbBlockRef.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/CWvLangTable.h"
#include "base/CWvStream.h"
#include "base/ObjectId.h"
#include "database/entity/DrDbBlock.h"
#include "database/tables/DrDbSymbolTable.h"
#include "database/drawing/DrDrawing.h"
#include "database/drawing/DrDrawingSettings.h"
#include "database/props/DrPropRowDef.h"
#include "database/props/DrPropValue.h"
#include "database/entity/DrSelSet.h"
#include "database/tables/DrTableType.h"
#include "database/undo/DrUndoList.h"
#include "database/tables/RecordCompare.h"
#include "entities/basic/DrBasicCreate.h"
#include "database/undo/DrEntReport.h"
#include "entities/basic/DrPropTable.h"
#include "entities/basic/DrPropText.h"
#include "entities/refs/DrAttrib.h"
#include "entities/refs/DrDbAttdef.h"
#include "entities/refs/RefKit.h"
#include "geometry/CGeLine.h"
#include "geometry/GeAngle.h"
#include "geometry/GeTransform.h"
#include "base/SnapshotBytes.h"
#include "database/entity/DrEntPropIds.h"
#include "database/drawing/DrDrawingFileFormat.h"
#include "database/entity/DrEntityCreate.h"
#include "database/undo/DrRecordedChange.h"
#include "database/entity/DrEntityTraits.h"

namespace {

// Property ids shared by the property table, the property rows and undo. The setters and kRecorded
// repeat them as literal numbers (5532 for the insertion X, for example), so a value changed here
// must change there too, or undo would look up the wrong row.
enum : int {
    kIdBlock = 5531, kIdInsX = 5532, kIdInsY = 5533, kIdScale = 5534, kIdScaleX = 5535, kIdScaleY = 5536,
    kIdUniform = 5537, kIdAngle = 5538, kIdCols = 5539, kIdColStep = 5540, kIdRows = 5541, kIdRowStep = 5542,
    kIdArrayAngle = 5543, kIdHasAttribs = 5544,
};

struct InsUnit {
    double metres;
    const char16_t* key;
};

// Indexed directly by the block's unit code, so the order of the rows is the code: row 1, inches,
// gives 0.0254. InsUnitMetres and InsUnitKey check the range before they index.
constexpr InsUnit kInsUnits[DrDbBlock::kMaxInsUnits + 1] = {
    {0.0, u"IU_UNDEF"},       {0.0254, u"IU_INCH"},     {0.3048, u"IU_FEET"},    {1609.344, u"IU_MILE"},
    {0.001, u"IU_MILLI"},     {0.01, u"IU_CENTI"},      {1.0, u"IU_METER"},      {1000.0, u"IU_KILOM"},
    {0.0000254, u"IU_MICROINCH"}, {10000.0, u"IU_MILS"}, {0.914, u"IU_YARDS"},   {1e-10, u"IU_ANGST"},
    {1e-9, u"IU_NANOM"},      {1e-6, u"IU_MICRON"},     {0.1, u"IU_DECIM"},      {10.0, u"IU_DEKAM"},
    {100.0, u"IU_HECTOM"},    {1e9, u"IU_GIGAM"},       {1.49598e11, u"IU_ASTRO"}, {9.461e15, u"IU_LIGHT"},
    {3.0857e16, u"IU_PARS"},
};


// The first box replaces r instead of being merged, because a default rectangle is no real extent
// and would pull the result towards it. Passing any as true makes r count as a real box from the
// start, as Regen does for the array.
void Grow(CGeRect& r, const CGeRect& add, bool& any) {
    if (!any) {
        r = add;
        any = true;
        return;
    }
    r.xmin = std::min(r.xmin, add.xmin);
    r.ymin = std::min(r.ymin, add.ymin);
    r.xmax = std::max(r.xmax, add.xmax);
    r.ymax = std::max(r.ymax, add.ymax);
}

// Cuts to the smaller of the caller's buffer and a property string, keeping one place for the
// terminator. With capacity 5, "BLOCKS" becomes "BLOC" plus the zero.
void CopyText(const std::u16string& s, char16_t* out, size_t capacity) {
    if (!out || capacity == 0) return;
    const size_t n = std::min(s.size(), std::min(capacity - 1, DrPropValue::kStringCapacity - 1));
    std::copy_n(s.data(), n, out);
    out[n] = 0;
}

// Searches the reference graph from block for target (through nested
// block references, each block visited once).
bool Reaches(const DrDbBlock* block, const DrDbBlock* target, std::vector<const DrDbBlock*>& seen) {
    // Depth-first walk. The target test comes before the seen test, so coming back to the start
    // counts as a hit, while a loop that does not pass through the target (A holds B, B holds
    // itself) ends at the seen list instead of recursing for ever.
    for (DrDbEntity* e = block->GetFirstEntity(); e; e = e->Next()) {
        if (!EntityTypeHas(e->GetType(), kTraitBlockRef) || e->IsErased()) continue;
        const DrDbBlock* inner = static_cast<DrDbBlockRef*>(e)->GetRefBlock();
        if (!inner) continue;
        if (inner == target) return true;
        if (std::find(seen.begin(), seen.end(), inner) != seen.end()) continue;
        seen.push_back(inner);
        if (Reaches(inner, target, seen)) return true;
    }
    return false;
}

}  // namespace

// 0.0 stands both for the undefined unit, code 0, and for a code outside the table, so a caller
// that divides by the result has to test for it first.
double InsUnitMetres(int32_t code) { return code >= 0 && code <= DrDbBlock::kMaxInsUnits ? kInsUnits[code].metres : 0.0; }
// Null for a code outside the table; GetPropText then shows "?".
const char16_t* InsUnitKey(int32_t code) {
    return code >= 0 && code <= DrDbBlock::kMaxInsUnits ? kInsUnits[code].key : nullptr;
}

DrDbEntity* DrDbBlockRef::Create(DrDbBlock* owner) { return new DrDbBlockRef(owner, 0); }
void RegisterBlockRefClass() { RegisterEntityClass(kEntBlockRef, &DrDbBlockRef::Create); }

DrDbBlockRef::DrDbBlockRef(DrDbBlock* owner, uint64_t id) : DrDbBoundedEntity(owner, id, kEntBlockRef) {}
DrDbBlockRef::~DrDbBlockRef() = default;

// ---- The referenced block ----

DrDbBlock* DrDbBlockRef::GetRefBlock() const {
    // The stored pointer can outlive its block, so the result is null once the block table no
    // longer contains it. Code here that needs the block goes through this method instead of
    // reading m_refBlock. Without a drawing or table there is nothing to check against and the
    // pointer is returned as stored.
    if (!m_refBlock) return nullptr;
    DrDrawing* d = GetDrawing();
    DrDbSymbolTable* blocks = d ? d->GetTable(kTableBlock) : nullptr;
    // Only the pointer is compared: a block that was deleted is never touched.
    if (blocks && !blocks->Contains(m_refBlock)) return nullptr;
    return m_refBlock;
}

// Decides whether the attribute values take part at all: writing, copying, grips and property rows
// ask here first. It is false when the block cannot be resolved, even if values are still held in
// m_attribs.
bool DrDbBlockRef::HasAttribDefs() const {
    const DrDbBlock* b = GetRefBlock();
    return b && (b->GetFlags() & kBlockFlagAttributes) != 0;
}

// True when the block can reach itself through nested references, for example A holds B and B
// holds A. Such a block has no finite extent, which is why Regen refuses it.
bool DrDbBlockRef::IsCyclic() const {
    const DrDbBlock* b = GetRefBlock();
    if (!b) return false;
    std::vector<const DrDbBlock*> seen;
    return Reaches(b, b, seen);
}

bool DrDbBlockRef::SetRefBlock(DrDbBlock* block) {
    if (!block) return false;
    // The same block again is no change, but only while it is still in the table; a stale pointer
    // with an equal address goes on and is set anew.
    if (block == m_refBlock && GetRefBlock()) return true;
    const uint64_t oldId = m_blockId;
    m_refBlock = block;
    m_blockId = block->m_id;
    if (Reporting()) {
        // Undo gets the ids and not the pointers, so RestoreUndoProp can look the block up again
        // and fail cleanly if it is gone.
        ReportPropRef(*this, 5531, oldId, m_blockId);
        MarkRegen();
    }
    if (block->GetFlags() & kBlockFlagAttributes) {
        // Values belong to the definitions of the earlier block, so they are dropped and
        // SyncAttribs fills the list with the new block's defaults. Values that must survive go
        // through LinkBlock instead.
        m_attribs.RemoveAll();
        SyncAttribs();
    }
    return true;
}

bool DrDbBlockRef::SetBlockByName(const char16_t* name) {
    DrDrawing* d = GetDrawing();
    DrDbSymbolTable* blocks = d ? d->GetTable(kTableBlock) : nullptr;
    DrDbTableRecord* r = blocks && name ? blocks->FindByName(name) : nullptr;
    return r && SetRefBlock(static_cast<DrDbBlock*>(r));
}

// The way back from an id, used by undo and by typed property text. False when the table has no
// block with that id, and the reference then keeps its present block.
bool DrDbBlockRef::SetBlockById(uint64_t id) {
    DrDrawing* d = GetDrawing();
    DrDbSymbolTable* blocks = d ? d->GetTable(kTableBlock) : nullptr;
    CWvObject* r = blocks ? blocks->FindById(id) : nullptr;
    return r && SetRefBlock(static_cast<DrDbBlock*>(r));
}

// Turns the id read from the file into a pointer. It does not use SetRefBlock, since that would
// report a change and replace the loaded values with defaults; SyncAttribs keeps the values whose
// tags still match. A missing or empty block gives false, upon which LinkBlockRefsAfterLoad erases
// the reference.
bool DrDbBlockRef::LinkBlock() {
    DrDrawing* d = GetDrawing();
    DrDbSymbolTable* blocks = d ? d->GetTable(kTableBlock) : nullptr;
    auto* block = blocks ? static_cast<DrDbBlock*>(blocks->FindById(m_blockId)) : nullptr;
    if (!block || !block->GetFirstEntity()) return false;
    m_refBlock = block;
    if (block->GetFlags() & kBlockFlagAttributes) SyncAttribs();
    else m_attribs.RemoveAll();
    MarkRegen();
    return true;
}

// ---- Attribute values ----

DrAttrib* DrDbBlockRef::GetFirstAttrib() const { return static_cast<DrAttrib*>(m_attribs.GetHead()); }

// Walks the list, so the cost grows with the index. A negative index and one past the end both
// give null, which the property methods rely on for ids outside the list.
DrAttrib* DrDbBlockRef::GetAttribAt(int index) const {
    DrAttrib* a = GetFirstAttrib();
    for (int i = 0; a && i < index; ++i) a = a->Next();
    return index >= 0 ? a : nullptr;
}

// The first value whose tag matches without regard to case. SetSubstitution compares exactly, so a
// value found here can still be turned down there; EntityBox checks for that.
DrAttrib* DrDbBlockRef::FindAttrib(const char16_t* tag) const {
    for (DrAttrib* a = GetFirstAttrib(); a; a = a->Next()) {
        if (NamesEqualNoCase(a->GetTag().c_str(), tag)) return a;
    }
    return nullptr;
}

// A new value starts with the definition's default text and is linked at once, so the sweep at the
// end of SyncAttribs keeps it.
DrAttrib* DrDbBlockRef::AddAttribFromDef(DrDbAttdef* def) {
    auto* a = new DrAttrib(def->GetTag().c_str(), def->GetDefaultValue().c_str());
    a->SetDef(def);
    m_attribs.Add(a);
    return a;
}

DrAttrib* DrDbBlockRef::AddAttribCopy(const DrAttrib& source) {
    // The two texts are placeholders that CopyFrom replaces. The definition link comes along with
    // the copy, so a copy that goes to another drawing has to pass through RelinkAttribs.
    auto* a = new DrAttrib(u"TAG", u"VALUE");
    a->CopyFrom(source);
    m_attribs.Add(a);
    return a;
}

DrAttrib* DrDbBlockRef::AddAttrib(const char16_t* tag, const char16_t* value) {
    auto* a = new DrAttrib(tag, value);
    m_attribs.Add(a);
    return a;
}

// Matches the values to the block's definitions in three steps: clear the links, link or add one
// value for each live definition, delete what stayed unlinked. With definitions A and B and values
// A=1 and C=2, A keeps 1, B is added with its default and C goes. Clearing first is what makes a
// leftover value recognisable. Two definitions with the same tag share one value, linked to the
// later one.
void DrDbBlockRef::SyncAttribs() {
    for (DrAttrib* a = GetFirstAttrib(); a; a = a->Next()) a->ClearDef();
    DrDbBlock* block = GetRefBlock();
    if (block) {
        for (DrDbEntity* e = block->GetFirstEntity(); e; e = e->Next()) {
            if (!EntityTypeHas(e->GetType(), kTraitAttDef) || e->IsErased()) continue;
            auto* def = static_cast<DrDbAttdef*>(e);
            if (DrAttrib* a = FindAttrib(def->GetTag().c_str())) a->SetDef(def);
            else AddAttribFromDef(def);
        }
    }
    for (DrAttrib* a = GetFirstAttrib(); a;) {
        // Taken before the delete, since a deleted value can no longer give its successor.
        DrAttrib* next = a->Next();
        if (!a->GetDef()) m_attribs.Delete(a);
        a = next;
    }
}

// Unlike SyncAttribs alone, this keeps the values when the block has no definitions or was not
// found. They only lose their links, so none points at a definition that belongs to another
// drawing.
void DrDbBlockRef::RelinkAttribs() {
    if (HasAttribDefs()) {
        SyncAttribs();
        return;
    }
    for (DrAttrib* a = GetFirstAttrib(); a; a = a->Next()) a->ClearDef();
}

// Copies the fields straight across without reporting them, so the mark for regeneration has to be
// set here. This reference's own values are replaced only if the other one's block has attribute
// definitions.
void DrDbBlockRef::CopyFrom(const DrDbBlockRef& other) {
    m_blockId = other.m_blockId;
    m_refBlock = other.m_refBlock;
    m_ins = other.m_ins;
    m_sx = other.m_sx;
    m_sy = other.m_sy;
    m_angle = other.m_angle;
    m_rows = other.m_rows;
    m_cols = other.m_cols;
    m_rowStep = other.m_rowStep;
    m_colStep = other.m_colStep;
    m_arrayAngle = other.m_arrayAngle;
    if (other.HasAttribDefs()) {
        m_attribs.RemoveAll();
        for (DrAttrib* a = other.GetFirstAttrib(); a; a = a->Next()) AddAttribCopy(*a);
    }
    MarkRegen();
}

// ---- Setters ----

bool DrDbBlockRef::Reporting() const { return !EntRecordsNothing(*this); }

void DrDbBlockRef::ReportDouble(int id, double oldValue, double newValue) {
    ReportPropDouble(*this, id, oldValue, newValue, 0);
    MarkRegen();
}

void DrDbBlockRef::ReportInt(int id, int32_t oldValue, int32_t newValue) {
    ReportPropInt(*this, id, oldValue, newValue);
    MarkRegen();
}

// Works on the magnitude, so negative scales, which mirror the block, pass. Both limits are
// exclusive, and a NaN fails the comparisons and is refused.
bool DrDbBlockRef::ScaleAccepted(double s) const { return std::fabs(s) > kMinScale && std::fabs(s) < kMaxScale; }

bool DrDbBlockRef::SetInsPoint(const CGePoint& p, bool force) {
    if (!force && p.x == m_ins.x && p.y == m_ins.y) return false;
    const CGePoint old = m_ins;
    m_ins = p;
    if (!Reporting()) return false;
    if (old.x != p.x) ReportDouble(5532, old.x, p.x);
    if (old.y != p.y) ReportDouble(5533, old.y, p.y);
    // ReportDouble has marked already for each changed axis. This covers a forced call with an
    // unchanged point, where neither axis is reported.
    MarkRegen();
    return true;
}

void DrDbBlockRef::SetInsX(double x) {
    StoreReported(*this, m_ins.x, x, 5532, [this] { MarkRegen(); });
}

void DrDbBlockRef::SetInsY(double y) {
    StoreReported(*this, m_ins.y, y, 5533, [this] { MarkRegen(); });
}

bool DrDbBlockRef::SetScale(double sx, double sy) {
    // Both factors are tested before either is stored, so a refused pair leaves the reference as
    // it was and never half changed.
    if (!ScaleAccepted(sx) || !ScaleAccepted(sy)) return false;
    const double ox = m_sx, oy = m_sy;
    m_sx = sx;
    m_sy = sy;
    if (Reporting()) {
        // Each axis is reported on its own, which is why the combined scale row in kProps carries
        // no undo of its own.
        if (ox != sx) ReportDouble(5535, ox, sx);
        if (oy != sy) ReportDouble(5536, oy, sy);
    }
    return true;
}

bool DrDbBlockRef::SetScaleUniform(double s) { return SetScale(s, s); }

bool DrDbBlockRef::SetScaleX(double s) {
    if (!ScaleAccepted(s)) return false;
    StoreReported(*this, m_sx, s, 5535, [this] { MarkRegen(); });
    return true;
}

bool DrDbBlockRef::SetScaleY(double s) {
    if (!ScaleAccepted(s)) return false;
    StoreReported(*this, m_sy, s, 5536, [this] { MarkRegen(); });
    return true;
}

// The angle is normalised before it is stored, so turns that differ by full circles are kept as
// the same value.
void DrDbBlockRef::SetAngle(double a) {
    StoreReported(*this, m_angle, NormalizeAngle(a), 5538, [this] { MarkRegen(); });
}

// Accepts 1 to kMaxArray and returns false for an unchanged count as well as for one out of range,
// so false does not by itself mean bad input.
bool DrDbBlockRef::SetArrayCols(int n) {
    if (n < 1 || n > kMaxArray || n == m_cols) return false;
    const int32_t old = m_cols;
    m_cols = n;
    if (Reporting()) ReportInt(5539, old, n);
    return true;
}

bool DrDbBlockRef::SetArrayRows(int n) {
    if (n < 1 || n > kMaxArray || n == m_rows) return false;
    const int32_t old = m_rows;
    m_rows = n;
    if (Reporting()) ReportInt(5541, old, n);
    return true;
}

// Zero would lay all columns on top of each other, and an infinite or NaN step would spoil the
// boxes. A negative step is allowed and builds the array the other way.
bool DrDbBlockRef::SetArrayColStep(double d) {
    if (d == 0.0 || d == m_colStep || !std::isfinite(d)) return false;
    const double old = m_colStep;
    m_colStep = d;
    if (Reporting()) ReportDouble(5540, old, d);
    return true;
}

bool DrDbBlockRef::SetArrayRowStep(double d) {
    if (d == 0.0 || d == m_rowStep || !std::isfinite(d)) return false;
    const double old = m_rowStep;
    m_rowStep = d;
    if (Reporting()) ReportDouble(5542, old, d);
    return true;
}

bool DrDbBlockRef::SetArrayAngle(double a) {
    // Normalised before the comparison, so typing the present angle plus a full turn counts as no
    // change.
    a = NormalizeAngle(a);
    if (a == m_arrayAngle) return false;
    const double old = m_arrayAngle;
    m_arrayAngle = a;
    if (Reporting()) ReportDouble(5543, old, a);
    return true;
}

// ---- Insertion levels ----

CGePoint DrDbBlockRef::InstanceInsertion(int k) const {
    const int i = k / std::max(m_cols, 1), j = k % std::max(m_cols, 1);
    if (i == 0 && j == 0) return m_ins;
    const double c = std::cos(m_arrayAngle), s = std::sin(m_arrayAngle);
    return {m_ins.x + j * m_colStep * c - i * m_rowStep * s, m_ins.y + j * m_colStep * s + i * m_rowStep * c};
}

// Builds the mapping from block coordinates to the drawing: the block's base point lands on the
// given insertion point, scaled and turned. Taking the insertion as a parameter allows a level for
// one instance of the array; outer chains to an enclosing reference and is null at the top.
CGeInsXform DrDbBlockRef::MakeLevel(const CGePoint& insertion, const CGeInsXform* outer) const {
    CGeInsXform level;
    const DrDbBlock* b = GetRefBlock();
    level.base = b ? b->GetBasePoint() : CGePoint{};
    level.insertion = insertion;
    level.sx = m_sx;
    level.sy = m_sy;
    level.cosA = std::cos(m_angle);
    level.sinA = std::sin(m_angle);
    level.outer = outer;
    return level;
}

// ---- Boxes ----

bool DrDbBlockRef::EntityBox(DrDbEntity* e, const CGeInsXform& level, CGeRect& out) {
    if (EntityTypeHas(e->GetType(), kTraitAttDef)) {
        auto* def = static_cast<DrDbAttdef*>(e);
        DrAttrib* value = FindAttrib(def->GetTag().c_str());
        if (!value || !value->GetDef() || !value->IsVisible()) return false;
        // The definition is shared by the references of the block, so it is lent this value just
        // for the layout. Regen must run while the value is in place, before value->box is read,
        // and the substitution is cleared on both outcomes so that the next reference does not
        // meet this one's value.
        def->SetSubstitution(value, this);
        const bool substituted = def->GetSubstitutedValue() != nullptr;
        if (substituted) def->Regen();
        def->ClearSubstitution();
        if (!substituted) return false;
        value->box.GetTransformedExtents(&level, out);
        return true;
    }
    // Maps the stored extents without working them out, so they have to be up to date; Regen makes
    // sure with DefinitionSettled.
    e->GetExtents().GetTransformedExtents(&level, out);
    return true;
}

namespace {

// A definition is settled once its entities are regenerated; attribute
// definitions do not count, their values are laid out here.
bool DefinitionSettled(const DrDbBlock& block) {
    for (DrDbEntity* e = block.GetFirstEntity(); e; e = e->Next()) {
        if (!e->IsErased() && !EntityTypeHas(e->GetType(), kTraitAttDef) && e->NeedsRegen()) return false;
    }
    return true;
}

}  // namespace

// Computes two boxes: m_singleBox for the insertion at m_ins, which the grips use, and the extents
// over the whole array. The early return gives the old size and does not clear the mark, so the
// work is only postponed.
double DrDbBlockRef::Regen() {
    DrDbBlock* block = GetRefBlock();
    // A block that is not settled yet, or that contains itself and never
    // settles, leaves the reference marked for a later pass.
    if (!block || !DefinitionSettled(*block) || IsCyclic()) return GetSize();
    const CGeInsXform level = MakeLevel(m_ins, nullptr);
    CGeRect single;
    bool any = false;
    for (DrDbEntity* e = block->GetFirstEntity(); e; e = e->Next()) {
        if (e->IsErased()) continue;
        CGeRect box;
        if (EntityBox(e, level, box)) Grow(single, box, any);
    }
    m_singleBox = single;
    CGeRect all = single;
    if (m_cols >= 2 || m_rows >= 2) {
        // single is already in all, so Grow must extend it and not start afresh. The other
        // instances are the same box shifted: a box 10 wide from x = 0 with 3 columns at a step of
        // 20 gives shifts of 20 and 40 and a right edge at 50.
        bool grown = true;
        for (int k = 1; k < InstanceCount(); ++k) {
            const CGePoint p = InstanceInsertion(k);
            const double dx = p.x - m_ins.x, dy = p.y - m_ins.y;
            Grow(all, CGeRect{single.xmin + dx, single.ymin + dy, single.xmax + dx, single.ymax + dy}, grown);
        }
    }
    // The size is the diagonal of one insertion, not of the array: a 3 by 4 box gives 5 however
    // many rows and columns there are.
    const double size = std::hypot(single.xmax - single.xmin, single.ymax - single.ymin);
    // Extents and size are handed to the base class in its snapshot layout, so the order xmin,
    // ymin, xmax, ymax, size must stay as it is.
    uint8_t bytes[kExtentsSnapshotSize];
    uint8_t* p = bytes;
    for (double v : {all.xmin, all.ymin, all.xmax, all.ymax, size}) SnapPutDouble(p, v);
    RestoreExtents(bytes);
    ClearRegenMark();
    return size;
}

// ---- File record ----

bool DrDbBlockRef::WriteToStream(CWvStream& s) {
    if (!WriteBase(s)) return false;
    WriteObjectId(s, m_blockId);
    s.WriteDouble(m_ins.x);
    s.WriteDouble(m_ins.y);
    s.WriteDouble(m_angle);
    s.WriteDouble(m_sx);
    s.WriteDouble(m_sy);
    s.WriteInt32(m_rows);
    s.WriteInt32(m_cols);
    s.WriteDouble(m_rowStep);
    s.WriteDouble(m_colStep);
    s.WriteDouble(m_arrayAngle);
    const bool values = HasAttribDefs();
    // The count is stored in 16 bits, hence the limit. It is 0 when the block has no attribute
    // definitions or cannot be resolved, and the loop then writes no values.
    const int count = values ? std::min(CountAttribs(), 32767) : 0;
    s.WriteInt16(int16_t(count));
    DrAttrib* a = GetFirstAttrib();
    for (int i = 0; i < count && a; ++i, a = a->Next()) {
        s.WriteString(a->GetTag());
        s.WriteString(a->GetValue());
        s.WriteDouble(a->GetOffset().x);
        s.WriteDouble(a->GetOffset().y);
        // Fills a place in the record that the reader reads and drops; leaving it out would shift
        // the values that follow.
        s.WriteDouble(0.0);
    }
    return !s.HasError();
}

// In older files a value is stored as a full attribute definition, of which only tag and value are
// kept. The other fields must still be read one by one, since the stream has no other way to reach
// the next value. The scratch definition serves only to read the common entity part and never
// joins the block.
bool DrDbBlockRef::ReadLegacyValue(CWvStream& s) {
    const int32_t v = s.m_fileVersion;
    DrDbAttdef scratch(GetBlock(), 0);
    if (!scratch.ReadBase(s)) return false;
    s.ReadInt16();
    ReadObjectId(s);
    if (HasLegacyLeadingDoubles(v)) {
        s.ReadDouble();
        s.ReadDouble();
    }
    s.ReadDouble();
    s.ReadDouble();
    if (v < kVersionEntElevation) s.ReadDouble();
    for (int i = 0; i < 4; ++i) s.ReadDouble();
    const uint8_t align = s.ReadByte();
    // These two alignments carry a second point in the record; the others do not, so the two
    // doubles are read only here.
    if (align == kAttAlignAligned || align == kAttAlignFit) {
        s.ReadDouble();
        s.ReadDouble();
    }
    s.ReadByte();
    char16_t tag[DrDbAttdef::kReadCapacity] = {};
    char16_t value[DrDbAttdef::kReadCapacity] = {};
    // Three texts follow each other: the tag, one that is dropped, and the value. Changing the
    // order would put the wrong text into the value.
    s.ReadString(tag, DrDbAttdef::kReadCapacity);
    {
        char16_t skipped[DrDbAttdef::kReadCapacity];
        s.ReadString(skipped, DrDbAttdef::kReadCapacity);
    }
    s.ReadString(value, DrDbAttdef::kReadCapacity);
    if (s.HasError()) return false;
    AddAttrib(tag, value);
    return true;
}

// Reads the record for the file's version, with defaults for fields that older versions lack. Only
// the id of the block is known afterwards; LinkBlock has to run before GetRefBlock gives a block.
bool DrDbBlockRef::ReadFromStream(CWvStream& s) {
    if (!ReadBase(s)) return false;
    const int32_t v = s.m_fileVersion;
    m_blockId = ReadObjectId(s);
    m_refBlock = nullptr;
    m_ins = ReadFirstPoint(s);
    m_angle = NormalizeAngle(s.ReadDouble());
    m_sx = s.ReadDouble();
    m_sy = s.ReadDouble();
    if (v < kVersionEntElevation) s.ReadDouble();
    // Set before the version test, so a file from before arrays yields a plain 1 by 1 reference.
    m_rows = m_cols = 1;
    m_rowStep = m_colStep = 1.0;
    m_arrayAngle = 0.0;
    if (v >= kVersionArray) {
        m_rows = s.ReadInt32();
        m_cols = s.ReadInt32();
        m_rowStep = s.ReadDouble();
        m_colStep = s.ReadDouble();
        m_arrayAngle = NormalizeAngle(s.ReadDouble());
    }
    // A damaged record never makes an array the walks could not finish.
    if (m_rows < 1 || m_rows > kMaxArray) m_rows = 1;
    if (m_cols < 1 || m_cols > kMaxArray) m_cols = 1;
    if (m_rowStep == 0.0 || !std::isfinite(m_rowStep)) m_rowStep = 1.0;
    if (m_colStep == 0.0 || !std::isfinite(m_colStep)) m_colStep = 1.0;
    // A scale the setters would refuse is replaced by 1.0, so a damaged number costs the size of
    // the reference but not the reference itself.
    if (!ScaleAccepted(m_sx)) m_sx = 1.0;
    if (!ScaleAccepted(m_sy)) m_sy = 1.0;
    m_attribs.RemoveAll();
    if (v >= kVersionValues) {
        const int16_t count = s.ReadInt16();
        // A negative count means the stream is out of step, so it is turned into a stream error
        // and the method returns false.
        if (count < 0) s.SetError();
        for (int i = 0; i < count && !s.HasError(); ++i) {
            if (v < kVersionValueRecord) {
                if (!ReadLegacyValue(s)) break;
                continue;
            }
            char16_t tag[DrDbAttdef::kReadCapacity] = {};
            char16_t value[DrDbAttdef::kReadCapacity] = {};
            s.ReadString(tag, DrDbAttdef::kReadCapacity);
            s.ReadString(value, DrDbAttdef::kReadCapacity);
            const double ox = s.ReadDouble(), oy = s.ReadDouble();
            s.ReadDouble();
            // Tested before the value is added, so a record cut short leaves no half-read value in
            // the list.
            if (s.HasError()) break;
            AddAttrib(tag, value)->SetOffset({ox, oy});
        }
    }
    MarkRegen();
    return !s.HasError();
}

// ---- Copies ----

DrDbEntity* DrDbBlockRef::CloneInto(const DrCreateContext& at) {
    auto* copy = new DrDbBlockRef(at.block, 0);
    if (!AddEntityToBlock(at.block, copy)) return nullptr;
    copy->m_blockId = m_blockId;
    copy->m_refBlock = m_refBlock;
    copy->m_ins = m_ins;
    copy->m_sx = m_sx;
    copy->m_sy = m_sy;
    copy->m_angle = m_angle;
    copy->m_rows = m_rows;
    copy->m_cols = m_cols;
    copy->m_rowStep = m_rowStep;
    copy->m_colStep = m_colStep;
    copy->m_arrayAngle = m_arrayAngle;
    // Taken along so that the box grips have a place before the copy is regenerated.
    copy->m_singleBox = m_singleBox;
    if (HasAttribDefs()) {
        for (DrAttrib* a = GetFirstAttrib(); a; a = a->Next()) copy->AddAttribCopy(*a);
    }
    copy->MarkRegen();
    return copy;
}

// Finds the block of the same name in the target drawing, since pointers and ids belong to the
// source drawing. If the name is not there the pointer becomes null, and RelinkAttribs keeps the
// values but unlinks them.
void DrDbBlockRef::ResolveRefs(const DrDbEntity* source, DrDrawing* target) {
    if (!source || !EntityTypeHas(source->GetType(), kTraitBlockRef)) return;
    const DrDbBlock* from = static_cast<const DrDbBlockRef*>(source)->GetRefBlock();
    DrDbSymbolTable* blocks = target ? target->GetTable(kTableBlock) : nullptr;
    DrDbTableRecord* found = from && blocks ? blocks->FindByName(from->GetName()) : nullptr;
    m_refBlock = static_cast<DrDbBlock*>(found);
    if (m_refBlock) m_blockId = m_refBlock->m_id;
    // The copied values still link the source drawing's definitions.
    RelinkAttribs();
    MarkRegen();
}

// ---- Snapshots, transforms and explode ----

void DrDbBlockRef::GetGeometry(uint8_t* buffer) const {
    uint8_t* p = buffer;
    SnapPutDoubles(p, {m_ins.x, m_ins.y, m_sx, m_sy, m_angle, m_arrayAngle, m_singleBox.xmin, m_singleBox.ymin,
                       m_singleBox.xmax, m_singleBox.ymax});
}

void DrDbBlockRef::SetGeometry(const uint8_t* buffer) {
    const uint8_t* p = buffer;
    SnapGetDoubles(p, {&m_ins.x, &m_ins.y, &m_sx, &m_sy, &m_angle, &m_arrayAngle, &m_singleBox.xmin, &m_singleBox.ymin,
                       &m_singleBox.xmax, &m_singleBox.ymax});
    MarkRegen();
}

const DrRecordedFields<DrDbBlockRef> DrDbBlockRef::kRecorded{
    {
        {5532, [](const DrDbBlockRef& e) { return e.m_ins.x; }},
        {5533, [](const DrDbBlockRef& e) { return e.m_ins.y; }},
        {5535, [](const DrDbBlockRef& e) { return e.m_sx; }},
        {5536, [](const DrDbBlockRef& e) { return e.m_sy; }},
        {5538, [](const DrDbBlockRef& e) { return e.m_angle; }},
    },
    [](DrDbBlockRef& e) { e.MarkRegen(); }};

void DrDbBlockRef::Move(double dx, double dy) {
    DrRecordedChange change(*this);
    m_ins.x += dx;
    m_ins.y += dy;
}

// A zero factor would collapse the reference for good, so it is refused before any change is
// recorded.
void DrDbBlockRef::Scale(const CGePoint* base, double sx, double sy) {
    if (sx == 0.0 || sy == 0.0) return;
    DrRecordedChange change(*this);
    RefScalePlacement(m_ins, m_sx, m_sy, base, sx, sy);
}

double DrDbBlockRef::Rotate(const CGePoint* base, double angle) {
    DrRecordedChange change(*this);
    RotatePlacement(m_ins, m_angle, base, angle);
    // The array direction turns with the block, so the whole grid rotates as one rigid figure.
    m_arrayAngle = NormalizeAngle(m_arrayAngle + angle);
    return m_angle;
}

void DrDbBlockRef::Mirror(const CGeLine& line) {
    DrRecordedChange change(*this);
    // The reflection is expressed through the insertion point, the angle and the Y scale; the X
    // scale is not handed over and stays as it is.
    RefMirrorPlacement(m_ins, m_angle, m_sy, line);
}

// Adds a transformed copy of the block's entities to the block that holds this reference. count
// and first describe the copies made; an entity that cannot be cloned is skipped, so true can come
// with a count of 0. The reference itself is left in place.
bool DrDbBlockRef::ExplodeInto(int& count, DrDbEntity*& first) {
    count = 0;
    first = nullptr;
    DrDbBlock* block = GetRefBlock();
    DrDbBlock* holder = GetBlock();
    if (!block || !holder) return false;
    // The definition is listed first, so a block that holds a reference to
    // itself gains the copies without the walk ever reaching them.
    std::vector<DrDbEntity*> source;
    for (DrDbEntity* e = block->GetFirstEntity(); e; e = e->Next()) source.push_back(e);
    // Moves the base point to the insertion point, with the scales and angle of the reference, the
    // same placement MakeLevel describes for the top level.
    DrCloneTransform t;
    t.baseX = block->GetBasePoint().x;
    t.baseY = block->GetBasePoint().y;
    t.targetX = m_ins.x;
    t.targetY = m_ins.y;
    t.sx = m_sx;
    t.sy = m_sy;
    t.angle = m_angle;
    // The earlier state is saved and put back instead of simply switched on, so a caller that had
    // already suppressed events keeps them suppressed.
    const bool suppressed = holder->GetEventsSuppressed();
    holder->SetEventsSuppressed(true);
    for (DrDbEntity* e : source) {
        DrDbEntity* copy = e->CloneTransformed(holder, &t);
        if (!copy) continue;
        copy->Regen();
        if (!first) first = copy;
        ++count;
    }
    holder->SetEventsSuppressed(suppressed);
    return true;
}

bool DrDbBlockRef::Explode() {
    int count = 0;
    DrDbEntity* first = nullptr;
    return ExplodeInto(count, first);
}

// ---- Grips ----

int DrDbBlockRef::PlainGripCount() const {
    const DrDbBlock* block = GetRefBlock();
    if (!block || block->GetSavedFlag()) return 1;
    switch (SettingsOf(*this).blockRefGripMode) {
    case 1: return 1;
    case 2: return 2;
    default: return 10;
    }
}

bool DrDbBlockRef::GetGripPoint(int index, DrGrip& grip) {
    if (index < 0) return false;
    const int plain = PlainGripCount();
    grip.kind = kGripSquare;
    if (index < plain) {
        const CGeRect& b = m_singleBox;
        const double xm = (b.xmin + b.xmax) / 2.0, ym = (b.ymin + b.ymax) / 2.0;
        // Insertion point, rotation grip at the same place, then eight box points clockwise from
        // the lower left corner. PlainGripCount never exceeds 10, so the index stays inside.
        // MoveGrip passes the same index on to RefBoxGripScale, so the order must not change.
        const CGePoint points[10] = {m_ins, m_ins, {b.xmin, b.ymin}, {b.xmin, ym}, {b.xmin, b.ymax},
                                     {xm, b.ymax}, {b.xmax, b.ymax}, {b.xmax, ym}, {b.xmax, b.ymin}, {xm, b.ymin}};
        grip.point = points[index];
        if (index == 1) {
            grip.kind = kGripRotation;
            grip.angle = m_angle;
        }
        grip.refPoint = grip.point;
        return true;
    }
    if (!HasAttribDefs()) return false;
    int k = plain;
    const CGeInsXform level = MakeLevel(m_ins, nullptr);
    for (DrAttrib* a = GetFirstAttrib(); a; a = a->Next()) {
        if (!a->GetDef() || !a->IsVisible() || a->IsLocked()) continue;
        // Only linked, visible and unlocked values are counted. With 10 plain grips and three
        // values of which the second is locked, index 10 is the first value and index 11 the
        // third.
        if (k++ != index) continue;
        CGePoint p;
        a->GetGripPoint(p);
        // The value gives its grip in block coordinates; this brings it into the drawing for the
        // insertion at m_ins.
        ApplyInsXform(p, &level);
        grip.point = p;
        grip.refPoint = p;
        return true;
    }
    return false;
}

// Scales both axes by f about a point that stays put. With fixed at the origin, an insertion of
// (2, 3) and f = 2 it moves to (4, 6) and both scales double. The limits are tested first, so a
// refused drag changes nothing.
bool DrDbBlockRef::GripScaleAbout(const CGePoint& fixed, double f) {
    // Written as a negated comparison so that NaN is refused along with zero and negative factors.
    if (!(f > 0.0) || !std::isfinite(f)) return false;
    if (!ScaleAccepted(m_sx * f) || !ScaleAccepted(m_sy * f)) return false;
    DrRecordedChange change(*this);
    m_sx *= f;
    m_sy *= f;
    m_ins = {fixed.x + (m_ins.x - fixed.x) * f, fixed.y + (m_ins.y - fixed.y) * f};
    return true;
}

bool DrDbBlockRef::MoveGrip(int index, const CGePoint& point, uint32_t) {
    const int plain = PlainGripCount();
    if (index < 0 || index >= plain) return false;
    if (index == 0) return SetInsPoint(point);
    if (index == 1) {
        // The rotation grip turns the reference towards the cursor.
        SetAngle(::GetAngle(m_ins, point));
        return true;
    }
    CGePoint fixed;
    double f = 0.0;
    return RefBoxGripScale(m_singleBox, index, point, fixed, f) && GripScaleAbout(fixed, f);
}

// ---- Properties ----

int DrDbBlockRef::GetPropCount() { return HasAttribDefs() ? 16 + CountAttribs() : 15; }

bool DrDbBlockRef::GetPropRow(int row, DrPropRowDef& def) {
    const DrDbBlock* block = GetRefBlock();
    switch (row) {
    case 0: def.SetHeading(LangTable().GetText(u"PROP_BLKREF"), 0); return true;
    case 1: {
        def.Set(kIdBlock, DrPropRowDef::kList, u"PROP_BLOCK_NAME", 0);
        DrDrawing* d = GetDrawing();
        if (DrDbSymbolTable* blocks = d ? d->GetTable(kTableBlock) : nullptr) {
            for (DrDbTableRecord* r = blocks->GetFirstRecord(); r && def.itemCount < DrPropRowDef::kMaxItems;
                 r = DrDbSymbolTable::NextRecord(r)) {
                const auto* b = static_cast<const DrDbBlock*>(r);
                // The block that holds this reference is not offered, since choosing it would make
                // the block contain itself directly. Longer loops are not filtered here and are
                // caught by IsCyclic.
                if (b->IsOrdinary() && b != GetBlock()) def.AddItem(int64_t(b->m_id));
            }
        }
        return true;
    }
    case 2: def.Set(kIdInsX, DrPropRowDef::kEdit, u"PROP_POSX", 0); return true;
    case 3: def.Set(kIdInsY, DrPropRowDef::kEdit, u"PROP_POSY", 0); return true;
    case 4: def.Set(kIdScaleX, DrPropRowDef::kEdit, u"PROP_BLKREF_SCX", 0); return true;
    case 5:
        def.Set(kIdScaleY, DrPropRowDef::kEdit, u"PROP_BLKREF_SCY",
                block && (block->GetFlags() & kBlockFlag20) ? 1 : 0);
        return true;
    case 6: def.Set(kIdAngle, DrPropRowDef::kEdit, u"PROP_ROTATION", 0); return true;
    case 7: def.Set(2, DrPropRowDef::kEdit, u"PROP_BLKREF_UNIT", 1); return true;
    case 8: def.Set(3, DrPropRowDef::kEdit, u"PROP_BLKREF_UNITFAC", 1); return true;
    case 9: def.SetHeading(LangTable().GetText(u"PROP_BLKREF_ARRAY"), 9); return true;
    case 10: def.Set(kIdCols, DrPropRowDef::kEdit, u"PROP_BLKREF_ARNX", 0); return true;
    case 11: def.Set(kIdColStep, DrPropRowDef::kEdit, u"PROP_BLKREF_ARDX", 0); return true;
    case 12: def.Set(kIdRows, DrPropRowDef::kEdit, u"PROP_BLKREF_ARNY", 0); return true;
    case 13: def.Set(kIdRowStep, DrPropRowDef::kEdit, u"PROP_BLKREF_ARDY", 0); return true;
    case 14: def.Set(kIdArrayAngle, DrPropRowDef::kEdit, u"PROP_ROTATION", 0); return true;
    default: break;
    }
    if (!HasAttribDefs()) return false;
    if (row == 15) {
        if (!GetFirstAttrib()) return false;
        def.SetHeading(LangTable().GetText(u"PROP_BLKATT"), 15);
        return true;
    }
    const DrAttrib* a = GetAttribAt(row - 16);
    if (!a) return false;
    // Row 16 is value 0, so the id is the base plus the position in the list, which GetPropText
    // and SetPropText turn back. The label is set apart because it is the value's own tag and not
    // a language key.
    def.Set(kAttribPropBase + row - 16, DrPropRowDef::kEdit, u"", 0);
    def.SetLabel(a->GetTag().c_str());
    return true;
}

// One row for each property: id, form, getter and setter. A setter returns 1 for accepted and 0
// for refused, and a null setter marks a property that can only be read. Counts pass through
// double and are cut to whole numbers, so 3.7 becomes 3.
const DrPropEntry<DrDbBlockRef> DrDbBlockRef::kProps[] = {
    {kIdInsX, DrPropForm::kLength, [](DrDbBlockRef& r) { return r.m_ins.x; },
     [](DrDbBlockRef& r, double v) { r.SetInsX(v); return 1; }},
    {kIdInsY, DrPropForm::kLength, [](DrDbBlockRef& r) { return r.m_ins.y; },
     [](DrDbBlockRef& r, double v) { r.SetInsY(v); return 1; }},
    // Typed as the uniform scale for blocks that scale uniformly (SetPropText).
    {kIdScaleX, DrPropForm::kLength, [](DrDbBlockRef& r) { return r.m_sx; },
     [](DrDbBlockRef& r, double v) { return int(r.SetScaleX(v)); }},
    {kIdScaleY, DrPropForm::kLength, [](DrDbBlockRef& r) { return r.m_sy; },
     [](DrDbBlockRef& r, double v) { return int(r.SetScaleY(v)); }},
    {kIdAngle, DrPropForm::kAngle, [](DrDbBlockRef& r) { return r.m_angle; },
     [](DrDbBlockRef& r, double v) { r.SetAngle(v); return 1; }},
    {kIdCols, DrPropForm::kInt, [](DrDbBlockRef& r) { return double(r.m_cols); },
     [](DrDbBlockRef& r, double v) { return int(r.SetArrayCols(int(v))); }},
    {kIdColStep, DrPropForm::kLength, [](DrDbBlockRef& r) { return r.m_colStep; },
     [](DrDbBlockRef& r, double v) { return int(r.SetArrayColStep(v)); }},
    {kIdRows, DrPropForm::kInt, [](DrDbBlockRef& r) { return double(r.m_rows); },
     [](DrDbBlockRef& r, double v) { return int(r.SetArrayRows(int(v))); }},
    {kIdRowStep, DrPropForm::kLength, [](DrDbBlockRef& r) { return r.m_rowStep; },
     [](DrDbBlockRef& r, double v) { return int(r.SetArrayRowStep(v)); }},
    {kIdArrayAngle, DrPropForm::kAngle, [](DrDbBlockRef& r) { return r.m_arrayAngle; },
     [](DrDbBlockRef& r, double v) { return int(r.SetArrayAngle(v)); }},
    // Values only: both scales at once (undone through each), whether they
    // are equal and whether the block has attribute definitions.
    {kIdScale, DrPropForm::kNumber, [](DrDbBlockRef& r) { return r.m_sx; },
     [](DrDbBlockRef& r, double v) { return int(r.SetScale(v, v)); }, kPropRowNoText | kPropRowNoUndo},
    {kIdUniform, DrPropForm::kFlag, [](DrDbBlockRef& r) { return r.m_sx == r.m_sy ? 1.0 : 0.0; }, nullptr,
     kPropRowNoText},
    {kIdHasAttribs, DrPropForm::kFlag, [](DrDbBlockRef& r) { return r.HasAttribDefs() ? 1.0 : 0.0; }, nullptr,
     kPropRowNoText},
};

// Looks in three places in turn: the block's own rows, the table, then the attribute values by
// position. False means that the id belongs to none of them.
bool DrDbBlockRef::GetPropText(int id, char16_t* out, size_t capacity) {
    if (!out || capacity == 0) return false;
    const DrDrawingSettings& s = SettingsOf(*this);
    const DrDbBlock* block = GetRefBlock();
    switch (id) {
    case 2: {
        const char16_t* key = InsUnitKey(block ? block->GetInsUnits() : 0);
        CopyText(key ? LangTable().GetText(key) : u"?", out, capacity);
        return true;
    }
    case 3: PropLengthText(s, block ? block->GetUnitScale() : 1.0, out, capacity); return true;
    case kIdBlock: PropIntText(int64_t(m_blockId), out, capacity); return true;
    default: break;
    }
    if (PropTableText(*this, kProps, id, s, out, capacity)) return true;
    if (id < kAttribPropBase || !HasAttribDefs()) return false;
    const DrAttrib* a = GetAttribAt(id - kAttribPropBase);
    if (!a) return false;
    CopyText(a->GetValue(), out, capacity);
    return true;
}

// True means the id was recognised, not that the text was accepted: a scale out of range leaves
// the reference unchanged and still returns true.
bool DrDbBlockRef::SetPropText(int id, const char16_t* text) {
    if (!text) text = u"";
    const DrDrawingSettings& s = SettingsOf(*this);
    const DrDbBlock* block = GetRefBlock();
    switch (id) {
    case kIdBlock: SetBlockById(uint64_t(PropParseInt64(text))); return true;
    case kIdScaleX:
        // For blocks with this flag the X row drives both axes, so the two scales stay equal.
        if (block && (block->GetFlags() & kBlockFlag20)) SetScaleUniform(PropParseNumber(text));
        else SetScaleX(PropParseNumber(text));
        return true;
    default: break;
    }
    if (PropTableParse(*this, kProps, id, s, text) >= 0) return true;
    if (id < kAttribPropBase || !HasAttribDefs()) return false;
    DrAttrib* a = GetAttribAt(id - kAttribPropBase);
    if (!a) return false;
    a->SetValue(text);
    // The value's box depends on its text, so the extents have to be worked out again.
    MarkRegen();
    return true;
}

bool DrDbBlockRef::GetPropValue(int id, DrPropValue& s) {
    if (id < kEntPropClassFirst) return GetBaseProp(id, s);
    if (id == kIdBlock) {
        DrDbBlock* block = GetRefBlock();
        // Gives both the block and its name, so a caller can use either; the name is empty when
        // the block cannot be resolved.
        s.handleValue = block;
        s.SetString(block ? block->GetName() : u"");
        return true;
    }
    return PropTableGet(*this, kProps, id, s);
}

int DrDbBlockRef::SetPropValue(int id, const DrPropValue& s) {
    if (id < kEntPropClassFirst) return SetBaseProp(id, s);
    if (id == kIdBlock) {
        if (s.kind == kPropHandle) {
            auto* record = static_cast<DrDbTableRecord*>(s.handleValue);
            // The handle comes untyped from the caller, so it is checked as a table record first
            // and as a block second, before the cast to a block.
            if (!DrDbTableRecord::IsTableRecord(record) || !DrDbBlock::IsBlock(record)) return 0;
            return SetRefBlock(static_cast<DrDbBlock*>(record)) ? 1 : 0;
        }
        return SetBlockByName(s.Text()) ? 1 : 0;
    }
    // A negative result from the table is turned into 0, so callers see the same "not set" for an
    // unknown id and a refused value.
    return std::max(PropTableSet(*this, kProps, id, s), 0);
}

bool DrDbBlockRef::RestoreUndoProp(int32_t propId, const DrUndoValue& value, int32_t) {
    // Undo holds the block's id, so the block is looked up again; if it has left the table, the
    // result is false and the reference keeps what it has.
    if (propId == kIdBlock) return SetBlockById(uint64_t(value.i));
    return PropTableRestore(*this, kProps, propId, value);
}

// Runs once all blocks are in the table, since a reference may name a block that was read after
// it. References whose block is missing or empty are erased, and the result is the number erased.
int LinkBlockRefsAfterLoad(DrDrawing* drawing) {
    DrDbSymbolTable* blocks = drawing ? drawing->GetTable(kTableBlock) : nullptr;
    if (!blocks) return 0;
    int erased = 0;
    for (DrDbTableRecord* r = blocks->GetFirstRecord(); r; r = DrDbSymbolTable::NextRecord(r)) {
        for (DrDbEntity* e = static_cast<DrDbBlock*>(r)->GetFirstEntity(); e; e = e->Next()) {
            if (!EntityTypeHas(e->GetType(), kTraitBlockRef) || e->IsErased()) continue;
            if (static_cast<DrDbBlockRef*>(e)->LinkBlock()) continue;
            if (e->SetErased(true)) ++erased;
        }
    }
    return erased;
}
