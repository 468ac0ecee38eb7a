/*
 * Keeps the state drawing entities have in common: layer, linetype, colours, flags, extended data
 * and a block of rare fields allocated on demand. The reporting setters compare the old value with
 * the new and hand both on when they differ. WriteBase and ReadBase share one field order, and the
 * reader branches on the file version for older layouts. Copies start in the concrete class's
 * CloneInto and get their common fields here. A trait table indexed by type code decides which
 * behaviour applies to which class.
 */
#include "database/entity/DrDbEntity.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "base/CWvStream.h"
#include "base/CWvStreamBlock.h"
#include "base/ObjectId.h"
#include "database/DrDatabaseHooks.h"
#include "database/props/Color.h"
#include "database/entity/DrDbBlock.h"
#include "database/entity/DrEntityChangeLog.h"
#include "database/entity/DrEntityTraits.h"
#include "database/tables/DrDbSymbolTable.h"
#include "database/tables/DrDbTableRecord.h"
#include "database/drawing/DrDrawing.h"
#include "database/tables/DrTableType.h"
#include "database/undo/DrEvents.h"
#include "database/undo/DrUndoList.h"
#include "geometry/IntersectBuffer.h"
#include "base/SnapshotBytes.h"
#include "database/entity/DrEntPropIds.h"
#include "database/drawing/DrDrawingFileFormat.h"
#include "database/undo/DrEntReport.h"

namespace {

// Layer record flags read by the entity.
constexpr uint32_t kLayerLocked = 0x2;
constexpr uint32_t kLayerOff = 0x8;

struct TraitRow {
    int16_t type;
    uint32_t traits;
};

// The curves the engine measures, intersects and hatches.
constexpr uint32_t kCurveTraits = kTraitMeasured | kTraitIntersected | kTraitHatchArea;

constexpr TraitRow kTraitRows[] = {
    {kEntLine, kTraitMeasured | kTraitIntersected | kTraitTinyCurve | kTraitLine | kTraitRegenKeepsNothing},
    {kEntPolyline, kCurveTraits | kTraitTinyCurve | kTraitNoElevationRow},
    {kEntCircle, kCurveTraits | kTraitTinyCurve},
    {kEntArc, kCurveTraits | kTraitTinyCurve},
    {kEntBlockRef, kTraitBlockRef},
    {kEntPoint, kTraitPointMark | kTraitNoElevationRow},
    {kEntXLine, kTraitIntersected | kTraitNoRegenMark | kTraitOutOfExtents},
    {kEntEllipse, kCurveTraits | kTraitTinyCurve},
    {kEntText, kTraitText},
    {kEntImageRef, kTraitPictureRef},
    {kEntViewport, kTraitShownOnLayerOff},
    {kEntClipRect, kTraitOutOfExtents},
    {kEntAttDef, kTraitAttDef},
    {kEntHatch, kTraitOneColour},
    {kEntRectangle, kCurveTraits},
    {kEntMText, kTraitText},
    {kEntArcText, kTraitText},
    {kEntBarcode, kTraitBarcode},
    {kEntShape, kTraitShape},
    {kEntXRef, kTraitXref},
};

}  // namespace

// The rows by type code, for the codes the classes use below 400.
constexpr int16_t kTraitTypeLimit = 400;
// Filled at compile time, so a row whose code is negative or 400 and above fails to build instead
// of writing past the array. Codes without a row stay 0. A second row for the same code would
// replace the first, not add to it.
constexpr std::array<uint32_t, kTraitTypeLimit> kTraitsByType = [] {
    std::array<uint32_t, kTraitTypeLimit> byType{};
    for (const TraitRow& row : kTraitRows) byType[size_t(row.type)] = row.traits;
    return byType;
}();

uint32_t GetEntityTraits(int16_t type) { return type >= 0 && type < kTraitTypeLimit ? kTraitsByType[size_t(type)] : 0; }

DrDbEntity::DrDbEntity(DrDbBlock* block, uint64_t id, int16_t type)
    : CWvObject(id, uint16_t(type), kEntityTag),
      m_block(block),
      m_color(kColorByLayer),
      m_fillColor(kColorByBlock) {
    NoteChange();
    if (EntityTypeHas(type, kTraitText)) m_flags |= kEntFlagTextKind;
}

const DrDbEntity::RareFields DrDbEntity::kNoRareFields;

// Tells the block's change logs about this entity; ended is true when called from the destructor,
// after which the logged pointer is no longer valid. An entity without a block has no logs to
// tell.
void DrDbEntity::NoteWatched(bool ended) const {
    if (!m_block) return;
    for (DrEntityChangeLog* log : m_block->GetChangeLogs()) log->Add(this, ended);
}

// Notes the change before the caller has written anything, so use the reference at once and ask
// for it only when there is something to write. The fields, once allocated, stay until the entity
// dies.
DrDbEntity::RareFields& DrDbEntity::EditRare() {
    NoteChange();
    if (!m_rare) m_rare = std::make_unique<RareFields>();
    return *m_rare;
}

void DrDbEntity::SetClassRare(std::unique_ptr<ClassRare> fields) {
    if (m_rare || fields) EditRare().classRare = std::move(fields);
}

// The default costs no memory: with m_rare null, 0.0 returns without allocating or noting a
// change, while 2.5 creates the fields. A later 0.0 is then written, because m_rare is set. The
// sibling setters follow the same pattern with their own defaults, such as 1.0f for the linetype
// scale.
void DrDbEntity::SetElevation(double z) {
    if (m_rare || z != 0.0) EditRare().elevation = z;
}

void DrDbEntity::SetOrderKey(int64_t key) {
    if (m_rare || key != 0) EditRare().orderKey = key;
}

void DrDbEntity::SetLinetypeScaleRaw(float scale) {
    if (m_rare || scale != 1.0f) EditRare().ltScale = scale;
}

void DrDbEntity::SetFilling(DrDbTableRecord* filling) {
    if (m_rare || filling) EditRare().filling = filling;
}

// Takes ownership and destroys the previous data. kEntFlagXData is not touched here, so whoever
// calls this has to bring the flag into line.
void DrDbEntity::PutXData(std::unique_ptr<XData> data) {
    if (m_rare || data) EditRare().xdata = std::move(data);
}

DrDbEntity::~DrDbEntity() {
    s_changes.fetch_add(1, std::memory_order_relaxed);
    if (s_notingLogs.load(std::memory_order_relaxed) != 0) NoteWatched(true);
    // Undo records that point at this entity must not outlive it.
    if (DrDrawing* drawing = GetDrawing())
        if (DrUndoList* undo = drawing->GetUndoList()) undo->ForgetEntity(this);
    // Nor may a block's edit of this shape.
    if (EntityTypeHas(GetType(), kTraitShape)) {
        // The walk visits the drawing's whole block table, which the trait test limits to shape
        // entities. Just the pointer is cleared; the base that belongs to the edit is handed back
        // as it was.
        DrDrawing* drawing = GetDrawing();
        DrDbSymbolTable* blocks = drawing ? drawing->GetTable(kTableBlock) : nullptr;
        for (DrDbTableRecord* r = blocks ? blocks->GetFirstRecord() : nullptr; r; r = DrDbSymbolTable::NextRecord(r)) {
            auto* b = static_cast<DrDbBlock*>(r);
            if (b->GetEditedShape() == this) b->SetEditedShape(nullptr, b->GetEditedShapeBase());
        }
    }
}

DrDrawing* DrDbEntity::GetDrawing() const { return m_block ? m_block->GetDrawing() : nullptr; }

// Null means that nobody is to be told: there is no block, its events are suppressed, or it has no
// drawing. ChangeErased then keeps the new state but raises no event and files no report.
DrDrawing* DrDbEntity::ReportTarget() const {
    if (!m_block || m_block->GetEventsSuppressed()) return nullptr;
    return m_block->GetDrawing();
}

namespace {

uint64_t RecordId(const DrDbTableRecord* r) { return r ? r->m_id : 0; }

}  // namespace

// A propId other than layer or linetype is taken as the filling. Its old value is fetched through
// EditRare, which allocates the rare fields and notes a change even if the record proves equal, so
// SetFillingByName compares beforehand. Reports carry object ids, with 0 for no record.
void DrDbEntity::SetRecordReported(int32_t propId, DrDbTableRecord* record) {
    DrDbTableRecord* old = propId == kEntPropLayer      ? GetLayer()
                           : propId == kEntPropLinetype ? GetLinetype()
                                                        : EditRare().filling;
    if (old == record) return;
    if (propId == kEntPropLayer)
        SetLayer(record);
    else if (propId == kEntPropLinetype)
        SetLinetype(record);
    else
        EditRare().filling = record;
    ReportCommonRef(*this, propId, RecordId(old), RecordId(record));
}

// Id 0 stands for no reference and answers null without a search, as does an entity that has no
// drawing or a drawing that lacks the table.
DrDbTableRecord* DrDbEntity::FindRecordById(int32_t tableType, uint64_t id) const {
    DrDrawing* drawing = GetDrawing();
    DrDbSymbolTable* table = drawing ? drawing->GetTable(tableType) : nullptr;
    if (!table || id == 0) return nullptr;
    return static_cast<DrDbTableRecord*>(table->FindById(id));
}

namespace {

DrDbSymbolTable* TableOf(const DrDbEntity& e, int32_t type) {
    DrDrawing* drawing = e.GetDrawing();
    return drawing ? drawing->GetTable(type) : nullptr;
}

}  // namespace

// True means the serial was found, even when that layer was already set; the report is skipped in
// that case. On false the entity keeps its layer. The other layer and linetype setters by serial
// or name answer the same way.
bool DrDbEntity::SetLayerBySerial(int64_t serial) {
    DrDbSymbolTable* table = TableOf(*this, kTableLayer);
    DrDbTableRecord* r = table ? table->FindBySerial(serial) : nullptr;
    if (!r) return false;
    SetRecordReported(kEntPropLayer, r);
    return true;
}

bool DrDbEntity::SetLayerByName(const char16_t* name) {
    DrDbSymbolTable* table = TableOf(*this, kTableLayer);
    DrDbTableRecord* r = table && name ? table->FindByName(name) : nullptr;
    if (!r) return false;
    SetRecordReported(kEntPropLayer, r);
    return true;
}

bool DrDbEntity::SetLinetypeBySerial(int64_t serial) {
    DrDbSymbolTable* table = TableOf(*this, kTableLinetype);
    DrDbTableRecord* r = table ? table->FindBySerial(serial) : nullptr;
    if (!r) return false;
    SetRecordReported(kEntPropLinetype, r);
    return true;
}

bool DrDbEntity::SetLinetypeByName(const char16_t* name) {
    DrDbSymbolTable* table = TableOf(*this, kTableLinetype);
    DrDbTableRecord* r = table && name ? table->FindByName(name) : nullptr;
    if (!r) return false;
    SetRecordReported(kEntPropLinetype, r);
    return true;
}

// Unlike the layer and linetype setters, this one also answers false when the named filling is
// already in use.
bool DrDbEntity::SetFillingByName(const char16_t* name) {
    DrDbSymbolTable* table = TableOf(*this, kTableFilling);
    DrDbTableRecord* r = table && name ? table->FindByName(name) : nullptr;
    if (!r || r == Rare().filling) return false;
    SetRecordReported(kEntPropFilling, r);
    return true;
}

// The range test is written so that NaN fails it. Comparison happens after rounding to float:
// going from 1.0 to 1.00000001 stores 1.0f again, so nothing is reported although the call still
// answers true.
bool DrDbEntity::SetLinetypeScale(double scale) {
    if (!(scale >= 0.001 && scale <= 1000.0)) return false;
    const float old = Rare().ltScale;
    SetLinetypeScaleRaw(float(scale));
    if (old != Rare().ltScale) ReportCommonDouble(*this, kEntPropLtScale, old, Rare().ltScale);
    return true;
}

// The change is noted even when the colour is the same and false is returned. Types with
// kTraitOneColour get the fill colour set along with the line colour, and a single report under
// kEntPropColor covers both; SetFillColor mirrors this.
bool DrDbEntity::SetColor(int32_t color) {
    NoteChange();
    if (color == m_color) return false;
    const int32_t old = m_color;
    m_color = color;
    if (EntityTypeHas(GetType(), kTraitOneColour)) m_fillColor = color;
    ReportCommonInt(*this, kEntPropColor, old, color);
    return true;
}

bool DrDbEntity::SetColorByIndex(bool isIndex, int value) {
    int32_t c = m_color;
    FromIndexOrRGB(isIndex, value, c);
    return SetColor(c);
}

// False covers two cases: text that does not parse, and a colour equal to the present one.
bool DrDbEntity::SetColorFromText(const char16_t* text) {
    int32_t c = m_color;
    if (!ParseColor(text, true, c)) return false;
    return SetColor(c);
}

bool DrDbEntity::SetFillColor(int32_t color) {
    NoteChange();
    if (color == m_fillColor) return false;
    const int32_t old = m_fillColor;
    m_fillColor = color;
    if (EntityTypeHas(GetType(), kTraitOneColour)) m_color = color;
    ReportCommonInt(*this, kEntPropFillColor, old, color);
    return true;
}

bool DrDbEntity::SetFillColorByIndex(bool isIndex, int value) {
    int32_t c = m_fillColor;
    FromIndexOrRGB(isIndex, value, c);
    return SetFillColor(c);
}

bool DrDbEntity::SetFillColorFromText(const char16_t* text) {
    int32_t c = m_fillColor;
    if (!ParseColor(text, true, c)) return false;
    return SetFillColor(c);
}

// Values are clamped, so 300 becomes 255 and -5 becomes 0. The block's mark is raised for a
// non-zero alpha but not lowered for 0, since this entity cannot tell whether others in the block
// still have one.
void DrDbEntity::SetFillAlpha(int alpha) {
    NoteChange();
    if (alpha > 255) alpha = 255;
    if (alpha < 0) alpha = 0;
    const uint8_t old = m_fillAlpha;
    m_fillAlpha = uint8_t(alpha);
    if (old != m_fillAlpha) ReportCommonInt(*this, kEntPropFillAlpha, old, m_fillAlpha);
    if (m_fillAlpha != 0 && m_block) m_block->SetHoldsAlphaFills(true);
}

// Switching off changes a fill that is the background colour and leaves another colour alone. The
// result is the previous fill colour; no report is made here.
int32_t DrDbEntity::SetBackgroundFill(bool on) {
    NoteChange();
    const int32_t old = m_fillColor;
    if (on)
        m_fillColor = kColorBackground;
    else if (m_fillColor == kColorBackground)
        m_fillColor = kColorForeground;
    return old;
}

bool DrDbEntity::SetErased(bool erase) { return ChangeErased(erase, nullptr); }

bool DrDbEntity::SetErasedInRun(bool erase, uint64_t& changes) { return ChangeErased(erase, &changes); }

// Both paths stop with false when the flag would not turn; with a run, SetErasedUnreported does
// the work and gets the caller's counter. After that the state has changed and the answer is true,
// whether or not the event's answer keeps the change out of the reports.
bool DrDbEntity::ChangeErased(bool erase, uint64_t* run) {
    if (run) {
        if (!SetErasedUnreported(erase, *run)) return false;
    } else {
        if (!ErasedWouldTurn(erase)) return false;
        SetFlag(kEntFlagErased, erase);
    }
    DrDrawing* d = ReportTarget();
    if (!d) return true;
    DrEventRaise raise(kEventErased);
    if (raise.Active()) {
        auto& data = raise.Data();
        data.drawing = d;
        data.block = m_block;
        data.entity = this;
        data.ints[1] = erase ? 1 : 0;
        raise.Call();
        // A non-zero answer keeps the change out of the reports.
        if (raise.Answer() != 0) return true;
    }
    ReportCommonBool(*this, kEntPropErased, !erase, erase);
    return true;
}

// Protection also brings back an erased entity, so the two flags are not left set together. That
// flag is cleared directly and not through ChangeErased, so the report names just the
// kEntPropNotErasable change.
void DrDbEntity::SetNotErasable(bool on) {
    const bool old = HasFlag(kEntFlagNotErasable);
    SetFlag(kEntFlagNotErasable, on);
    if (on) SetFlag(kEntFlagErased, false);
    if (old != on) ReportCommonBool(*this, kEntPropNotErasable, old, on);
}

void DrDbEntity::SetHidden(bool on) {
    const bool old = IsHidden();
    SetFlag(kEntFlagHidden, on);
    if (old != on) ReportCommonBool(*this, kEntPropHidden, old, on);
}

bool DrDbEntity::IsLayerOn() const {
    const DrDbTableRecord* layer = GetLayer();
    return !layer || (layer->GetFlags() & kLayerOff) == 0;
}

// The hidden flag comes first and wins over the trait: a viewport on a layer that is off is still
// visible, but a hidden viewport is not.
bool DrDbEntity::IsVisible() const {
    if (IsHidden()) return false;
    if (EntityTypeHas(GetType(), kTraitShownOnLayerOff)) return true;
    return IsLayerOn();
}

bool DrDbEntity::IsLocked() const {
    DrDrawing* drawing = GetDrawing();
    return (drawing && drawing->IsReadOnly()) || IsOnLockedLayer();
}

bool DrDbEntity::IsOnLockedLayer() const {
    const DrDbTableRecord* layer = GetLayer();
    return layer && (layer->GetFlags() & kLayerLocked) != 0;
}

// Judges by the diagonal of the extents, not by the curve's own length, and so relies on extents
// that are up to date. Sides of 3 and 4 give 5, which is tiny for a length of 6 but not for 5.
bool DrDbEntity::IsTinyCurve(double length) const {
    if (!EntityTypeHas(GetType(), kTraitTinyCurve) || IsErased() || !IsVisible() || !IsLayerOn()) return false;
    return std::hypot(GetExtents().GetWidth(), GetExtents().GetHeight()) < length;
}

double DrDbEntity::GetLength() const { return EntityTypeHas(GetType(), kTraitMeasured) ? GetCurveLength() : 0.0; }

// Negating the four equalities makes a NaN coordinate count as a change, which four separate
// inequality tests joined the other way could miss. The diagonal is stored with the rectangle, so
// change the two together.
double DrDbBoundedEntity::SetExtents(const CGeRect& rect) {
    if (!(rect.xmin == m_extents.xmin && rect.ymin == m_extents.ymin && rect.xmax == m_extents.xmax &&
          rect.ymax == m_extents.ymax))
        NoteExtentsChange();
    m_extents = rect;
    m_size = std::hypot(rect.GetWidth(), rect.GetHeight());
    return m_size;
}

double DrDbEntity::GetSize() const {
    const CGeRect e = GetExtents();
    return std::hypot(e.GetWidth(), e.GetHeight());
}

// The diagonal is 0 exactly when both sides are, and at least the longer
// side; with a NaN side neither answer says more than GetSize would.
bool DrDbEntity::HasNoSize() const {
    const CGeRect e = GetExtents();
    return e.GetWidth() == 0.0 && e.GetHeight() == 0.0;
}

// A lower bound for GetSize without the square root: sides of 3 and 4 give 4, and the diagonal is
// 5. If either side is NaN both comparisons fail and the answer is 0.0, a bound that rules nothing
// out.
double DrDbEntity::GetSizeFloor() const {
    const CGeRect e = GetExtents();
    const double w = std::fabs(e.GetWidth()), h = std::fabs(e.GetHeight());
    return w >= h ? w : (h > w ? h : 0.0);
}

// Writes five doubles in the order xmin, ymin, xmax, ymax, size; RestoreExtents reads them back in
// that order. The size travels along so that it is restored as saved and not computed again.
void DrDbEntity::SaveExtents(uint8_t* buffer) const {
    uint8_t* p = buffer;
    const CGeRect e = GetExtents();
    for (double v : {e.xmin, e.ymin, e.xmax, e.ymax, GetSize()}) SnapPutDouble(p, v);
}

void DrDbEntity::RestoreExtents(const uint8_t* buffer) {
    NoteChange();
    const uint8_t* p = buffer;
    CGeRect e;
    e.xmin = SnapGetDouble(p);
    e.ymin = SnapGetDouble(p);
    e.xmax = SnapGetDouble(p);
    e.ymax = SnapGetDouble(p);
    const double size = SnapGetDouble(p);
    StoreExtents(e, size);
}

// Modes 1 to 4 bring the xmin, ymax, xmax or ymin edge to the given coordinate, 5 centres on both
// axes, 6 on x and 7 on y. With xmax at 10, mode 3 and x = 25 move the entity by 15. Extents of
// size 0 and unknown modes answer false before anything moves.
bool DrDbEntity::AlignTo(int mode, double x, double y) {
    const CGeRect e = GetExtents();
    if (GetSize() == 0.0) return false;
    const CGePoint c = e.GetCenter();
    double dx = 0.0, dy = 0.0;
    switch (mode) {
    case 1: dx = x - e.xmin; break;
    case 2: dy = y - e.ymax; break;
    case 3: dx = x - e.xmax; break;
    case 4: dy = y - e.ymin; break;
    case 5: dx = x - c.x; dy = y - c.y; break;
    case 6: dx = x - c.x; break;
    case 7: dy = y - c.y; break;
    default: return false;
    }
    Move(dx, dy);
    return true;
}

// ---- Extended data ----

bool DrDbEntity::AllocXData(int16_t tag1, int16_t tag2, uint32_t size) {
    NoteChange();
    // The old data goes first, so a refused size or a failed allocation leaves the entity with no
    // extended data and the flag clear. On success the bytes are zero, which SetXDataText relies
    // on for its terminator.
    FreeXData();
    if (size == 0 || size > kXDataMaxSize) return false;
    auto data = std::make_unique<XData>();
    try {
        data->bytes.assign(size, 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    data->tag1 = tag1;
    data->tag2 = tag2;
    PutXData(std::move(data));
    m_flags |= kEntFlagXData;
    return true;
}

void DrDbEntity::FreeXData() {
    NoteChange();
    PutXData(nullptr);
    m_flags &= ~kEntFlagXData;
}

// The source must not be this entity's own data, because AllocXData frees that before the copy is
// made. An empty source answers false, and the previous data is gone by then.
bool DrDbEntity::SetXDataCopy(const XData& data) {
    if (!AllocXData(data.tag1, data.tag2, uint32_t(data.bytes.size()))) return false;
    std::memcpy(Rare().xdata->bytes.data(), data.bytes.data(), data.bytes.size());
    return true;
}

// Stores UTF-16 units low byte first, whatever the machine's byte order. "AB" takes 6 bytes: 41 00
// 42 00 and two zero bytes left over from the allocation as terminator. Null is stored like an
// empty text, in 2 bytes. The limit is tested before the cast to 32 bits, so a huge length cannot
// wrap.
bool DrDbEntity::SetXDataText(const char16_t* text) {
    size_t n = 0;
    if (text)
        while (text[n]) ++n;
    const size_t bytes = (n + 1) * sizeof(char16_t);
    if (bytes > kXDataMaxSize || !AllocXData(kXDataTagText, 0, uint32_t(bytes))) return false;
    for (size_t i = 0; i < n; ++i) {
        Rare().xdata->bytes[2 * i] = uint8_t(text[i]);
        Rare().xdata->bytes[2 * i + 1] = uint8_t(text[i] >> 8);
    }
    return true;
}

bool DrDbEntity::GetXDataText(char16_t* out, size_t capacity) const {
    if (!HasXDataText() || !out || capacity == 0) return false;
    const size_t size = Rare().xdata->bytes.size();
    // Capacity counts UTF-16 units and must exceed half the stored size: the 6 bytes of "AB" need
    // 4. This leaves room for the closing 0 even if the stored data has none of its own.
    if (size >= 2 * capacity) return false;
    const size_t n = size / 2;
    size_t i = 0;
    for (; i < n; ++i) {
        const char16_t c = char16_t(Rare().xdata->bytes[2 * i] | (Rare().xdata->bytes[2 * i + 1] << 8));
        if (c == 0) break;
        out[i] = c;
    }
    out[i] = 0;
    return true;
}

// The caller must supply as many bytes as the present block holds, since the length comes from the
// earlier AllocXData and is not passed in.
bool DrDbEntity::SetXDataBytes(const void* bytes) {
    if (!Rare().xdata || !bytes) return false;
    std::memcpy(Rare().xdata->bytes.data(), bytes, Rare().xdata->bytes.size());
    return true;
}

// ---- Common record ----

bool DrDbEntity::WriteBase(CWvStream& stream) const {
    // The order and widths below must match what ReadBase expects for the newest version. The -1
    // fills a spare short that the reader skips.
    WriteObjectId(stream, m_id);
    WriteObjectId(stream, m_block ? RecordId(GetLayer()) : 0);
    WriteObjectId(stream, m_block ? RecordId(GetLinetype()) : 0);
    stream.WriteInt32(m_color);
    stream.WriteFloat(Rare().ltScale);
    // The selection mark is never saved; the flag and the data always agree.
    uint32_t flags = m_flags & ~kEntFlagSelected;
    flags = Rare().xdata ? (flags | kEntFlagXData) : (flags & ~kEntFlagXData);
    stream.WriteInt32(int32_t(flags));
    stream.WriteInt16(m_width);
    stream.WriteDouble(Rare().elevation);
    stream.WriteInt16(-1);
    WriteObjectId(stream, Rare().filling ? Rare().filling->m_id : 0);
    stream.WriteInt32(m_fillColor);
    stream.WriteByte(m_fillAlpha);
    stream.WriteInt32(m_key);
    if (Rare().xdata) {
        stream.WriteInt16(Rare().xdata->tag1);
        stream.WriteInt16(Rare().xdata->tag2);
        stream.WriteInt32(int32_t(Rare().xdata->bytes.size()));
        stream.Write(Rare().xdata->bytes.data(), Rare().xdata->bytes.size(), 0);
    }
    if (!stream.HasError()) stream.WriteInt32(kEntityEndMarker);
    return !stream.HasError();
}

// Older layouts put extra doubles before the point, which are read just to get past them, and some
// keep the elevation behind it. Read errors are not checked here, so the caller has to test the
// stream before trusting the point.
CGePoint DrDbEntity::ReadFirstPoint(CWvStream& stream) {
    const int32_t v = stream.m_fileVersion;
    if (HasLegacyLeadingDoubles(v))
        for (int i = 0; i < kLegacyLeadingDoubles; ++i) stream.ReadDouble();
    CGePoint p;
    p.x = stream.ReadDouble();
    p.y = stream.ReadDouble();
    if (HasClassElevation(v)) SetElevation(stream.ReadDouble());
    return p;
}

bool DrDbEntity::ReadBase(CWvStream& stream) {
    NoteChange();
    const int32_t v = stream.m_fileVersion;
    DrDrawing* drawing = GetDrawing();

    m_id = ReadObjectId(stream);
    if (drawing) drawing->RaiseMaxIdRead(m_id);
    const uint64_t layerId = ReadObjectId(stream);
    const uint64_t linetypeId = ReadObjectId(stream);
    DrDbTableRecord* layer = nullptr;
    DrDbTableRecord* linetype = nullptr;
    // The tables must be loaded before the entities, or these lookups fall through to the
    // substitutes. A missing layer becomes the first layer; a missing linetype becomes the first
    // record whose low two flag bits are 01, so flags of 5 match and 3 does not. Without a match
    // the linetype stays null.
    if (m_block && drawing) {
        if (DrDbSymbolTable* layers = drawing->GetTable(kTableLayer)) {
            layer = static_cast<DrDbTableRecord*>(layers->FindById(layerId));
            if (!layer) layer = layers->GetFirstRecord();
        }
        if (DrDbSymbolTable* linetypes = drawing->GetTable(kTableLinetype)) {
            linetype = static_cast<DrDbTableRecord*>(linetypes->FindById(linetypeId));
            for (DrDbTableRecord* r = linetypes->GetFirstRecord(); !linetype && r; r = DrDbSymbolTable::NextRecord(r))
                if ((r->GetFlags() & 3) == 1) linetype = r;
        }
    }
    SetLayer(layer);
    SetLinetype(linetype);

    m_color = stream.ReadInt32();
    SetLinetypeScaleRaw(stream.ReadFloat());
    if (v < kVersionEntFlags32)
        m_flags = uint32_t(int32_t(stream.ReadInt16()));
    else
        m_flags = uint32_t(stream.ReadInt32());
    if (v < kVersionEntFlagsCleaned) m_flags &= ~kEntFlagPre58;
    m_width = stream.ReadInt16();
    // In older files the filled flag announces one more integer. It has to be tested here, before
    // the branch for files without a filling clears it, or the reads that follow would start four
    // bytes early.
    if (v < kMinNewVersion && HasFlag(kEntFlagFilled)) stream.ReadInt32();
    if (v >= kVersionEntElevation) SetElevation(stream.ReadDouble());
    if (v >= kVersionEntSpareShort) stream.ReadInt16();
    SetFilling(nullptr);
    if (v >= kVersionEntFilling) {
        const uint64_t fillingId = ReadObjectId(stream);
        m_fillColor = stream.ReadInt32();
        m_fillAlpha = stream.ReadByte();
        if (m_fillAlpha != 0 && m_block) m_block->SetHoldsAlphaFills(true);
        SetFilling(FindRecordById(kTableFilling, fillingId));
    } else {
        // Files from before fillings get a fill in the line colour at full alpha, but with the
        // filled flag off.
        m_fillColor = m_color;
        m_fillAlpha = 255;
        m_flags &= ~kEntFlagFilled;
    }
    if (v >= kVersionEntSpareByte && v < kMinNewVersion) stream.ReadByte();
    m_key = stream.ReadInt32();

    // Remembered first because FreeXData clears the flag that says whether data follows.
    const bool hasXData = HasFlag(kEntFlagXData);
    FreeXData();
    if (v >= kVersionEntXData) {
        if (v == kVersionEntXData && HasFlag(kEntFlagLegacy16)) {
            uint8_t skip[16];
            stream.Read(skip, sizeof skip);
        }
        if (hasXData && !stream.HasError()) {
            auto data = std::make_unique<XData>();
            uint32_t n = 0;
            uint64_t toRead = 0;
            if (v >= kVersionEntXDataTags) {
                data->tag1 = stream.ReadInt16();
                data->tag2 = stream.ReadInt16();
                n = uint32_t(stream.ReadInt32());
                toRead = n;
            } else {
                // The older count leaves out two leading bytes: for n = 10 the block read is 12
                // bytes, and the first two are erased afterwards, leaving 10.
                n = uint32_t(stream.ReadInt32());
                data->tag1 = kXDataTagLegacy;
                data->tag2 = 0;
                toRead = uint64_t(n) + 2;
            }
            // The count is checked before the block is read, so a damaged length does not reach
            // ReadStreamBlock. A set flag with zero bytes is an error too. SetError leaves the
            // stream itself marked as failed.
            if (stream.HasError() || n == 0 || n > kXDataMaxSize) {
                stream.SetError();
                return false;
            }
            if (!ReadStreamBlock(stream, data->bytes, toRead)) {
                stream.SetError();
                return false;
            }
            if (v < kVersionEntXDataTags) data->bytes.erase(data->bytes.begin(), data->bytes.begin() + 2);
            PutXData(std::move(data));
            m_flags |= kEntFlagXData;
        }
    }
    if (v >= kVersionEntFlags32 && v < kVersionEntElevation) {
        stream.ReadDouble();
        stream.ReadDouble();
        stream.ReadDouble();
    }
    // WriteBase strips just the selection mark, so a file may hold the others; none of these four
    // survives loading.
    m_flags &= ~(kEntFlagHighlight | kEntFlagSelected | kEntFlagPicked | kEntFlagTransient);
    if (stream.HasError()) return false;
    // Steps over the end marker that WriteBase put there; its value is not compared.
    if (v >= kMinNewVersion) stream.ReadInt32();
    return !stream.HasError();
}

// ---- Copies ----

void DrDbEntity::CopyBaseFrom(const DrDbEntity& source, bool copyFlags, bool copyXData) {
    NoteChange();
    // The copy starts with key 0. The extents, order key and class-specific rare fields are not
    // copied here.
    m_key = 0;
    SetLayer(source.GetLayer());
    SetLinetype(source.GetLinetype());
    SetLinetypeScaleRaw(source.Rare().ltScale);
    m_width = source.m_width;
    m_color = source.m_color;
    SetFilling(source.Rare().filling);
    m_fillColor = source.m_fillColor;
    m_fillAlpha = source.m_fillAlpha;
    SetElevation(source.Rare().elevation);
    if (copyFlags) {
        m_flags = source.m_flags & ~(kEntFlagSelected | kEntFlagPicked);
    }
    if (copyXData) {
        FreeXData();
        if (source.Rare().xdata) SetXDataCopy(*source.Rare().xdata);
    }
    // Copied flags may claim extended data that was not copied, or the target may have kept its
    // own. Setting the flag from the actual pointer settles both.
    SetFlag(kEntFlagXData, Rare().xdata != nullptr);
}

DrDbEntity* DrDbEntity::CloneTransformed(const DrCreateContext& at, const DrCloneTransform* transform) {
    DrCreateContext into = at;
    if (!into.block) into.block = m_block;
    // Classes such as DrDbCustom answer null here, and then no copy is made. What CloneInto
    // returns has its common fields overwritten below.
    DrDbEntity* copy = CloneInto(into);
    if (!copy) return nullptr;
    copy->m_key = 0;
    copy->SetLayer(GetLayer());
    copy->SetLinetype(GetLinetype());
    copy->SetLinetypeScaleRaw(Rare().ltScale);
    copy->m_width = m_width;
    copy->m_color = m_color;
    copy->SetElevation(Rare().elevation);
    copy->SetExtents(GetExtents());
    copy->SetFilling(Rare().filling);
    copy->m_fillColor = m_fillColor;
    copy->m_fillAlpha = m_fillAlpha;
    copy->FreeXData();
    // The extended data mark is masked because FreeXData has just emptied the copy; SetXDataCopy
    // raises it again at the end.
    copy->m_flags = (m_flags & ~(kEntFlagSelected | kEntFlagPicked | kEntFlagHatchBoundary | kEntFlagXData)) |
                    kEntFlagRegen;
    if (transform) {
        // The order matters: scale and turn about the base, then carry the base to the target.
        // With base (10,0), scale 2, a half turn and target (0,0), the point (11,0) goes to
        // (12,0), (8,0) and finally (-2,0).
        const CGePoint base{transform->baseX, transform->baseY};
        copy->Scale(&base, transform->sx, transform->sy);
        copy->Rotate(&base, transform->angle);
        copy->Move(transform->targetX - transform->baseX, transform->targetY - transform->baseY);
    }
    if (Rare().xdata) copy->SetXDataCopy(*Rare().xdata);
    return copy;
}

DrDbEntity* DrDbEntity::CopyToDrawing(DrDbBlock* target) {
    DrDrawing* drawing = target ? target->GetDrawing() : nullptr;
    if (!drawing) return nullptr;
    DrDbEntity* copy = CloneTransformed(target, nullptr);
    if (!copy) return nullptr;
    // Unlike a plain clone, a copy into another drawing keeps the key and order key.
    copy->m_key = m_key;
    copy->SetOrderKey(Rare().orderKey);
    copy->FreeXData();
    if (Rare().xdata) copy->SetXDataCopy(*Rare().xdata);
    // The clone still points at records of the source drawing. Each reference is replaced by what
    // ImportRecord gives for the target, and a filling that cannot be imported falls back to the
    // target's first one. ResolveRefs comes last, for references the class itself holds.
    copy->SetLayer(GetLayer() ? drawing->ImportRecord(GetLayer()) : nullptr);
    copy->SetLinetype(GetLinetype() ? drawing->ImportRecord(GetLinetype()) : nullptr);
    copy->SetFilling(nullptr);
    if (Rare().filling) {
        copy->SetFilling(drawing->ImportRecord(Rare().filling));
        if (!copy->Rare().filling)
            if (DrDbSymbolTable* fillings = drawing->GetTable(kTableFilling))
                copy->SetFilling(fillings->GetFirstRecord());
    }
    copy->ResolveRefs(this, drawing);
    return copy;
}

// ---- Intersections ----

int DrDbEntity::Intersect(const DrDbEntity& other, int mode) const {
    // The points land in a shared buffer that the next call overwrites, so use them before
    // intersecting again. Clearing the count first keeps an early return from leaving old points
    // looking valid.
    IntersectBuffer().count = 0;
    if (!DatabaseHooks().entityIntersector || !EntityTypeHas(GetType(), kTraitIntersected) ||
        !EntityTypeHas(other.GetType(), kTraitIntersected))
        return 0;
    return DatabaseHooks().entityIntersector->Intersect(*this, other, mode);
}

bool DrDbEntity::NearestIntersectionInRect(const DrDbEntity& other, const CGeRect& rect, CGePoint& out) const {
    const int n = Intersect(other, 0);
    const CGeIntersectBuffer& buffer = IntersectBuffer();
    // A negative result counts as 0, and the smallest of result, stored count and capacity wins: a
    // result of 5 with 3 points stored visits 3, so unfilled slots are not read.
    const uint64_t count = std::min<uint64_t>(uint64_t(n < 0 ? 0 : n), std::min(buffer.count, uint64_t(CGeIntersectBuffer::kCapacity)));
    const CGePoint c = rect.GetCenter();
    bool found = false;
    double best = 0.0;
    for (uint64_t i = 0; i < count; ++i) {
        const CGePoint& p = buffer.points[i];
        // Points on the border are left out, and so are NaN coordinates, because the test is
        // negated as a whole. Of two points equally far from the centre the earlier stays, and out
        // is not written when nothing qualifies.
        if (!(p.x > rect.xmin && p.x < rect.xmax && p.y > rect.ymin && p.y < rect.ymax)) continue;
        const double d = PointDistance(p, c);
        if (!found || d < best) {
            best = d;
            out = p;
            found = true;
        }
    }
    return found;
}
