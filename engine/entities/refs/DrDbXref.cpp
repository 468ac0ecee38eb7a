/*
 * Places the model space of another drawing in a block by insertion point, two scales and an
 * angle, and serves its box, hit tests, grips, file record, undo and property rows. The drawing is
 * reached through a counted cache record, which is looked up again at each use because it can
 * leave the cache. Placement setters record the old values, and a regen mark then leads to Regen,
 * which refreshes the file name and the box. HitRect and the box grips read that stored box, so
 * they depend on Regen having run after a change.
 */
#include "entities/refs/DrDbXref.h"

#include <algorithm>
#include <cmath>

#include "base/CWvLangTable.h"
#include "base/CWvStream.h"
#include "base/TextHelpers.h"
#include "database/entity/DrDbBlock.h"
#include "database/entity/DrEntityCreate.h"
#include "database/props/DrPropRowDef.h"
#include "database/props/DrPropValue.h"
#include "database/entity/DrSelSet.h"
#include "database/undo/DrUndoList.h"
#include "entities/basic/DrBasicCreate.h"
#include "database/undo/DrEntReport.h"
#include "entities/basic/DrPropTable.h"
#include "entities/basic/DrPropText.h"
#include "entities/refs/DrXrefDrw.h"
#include "entities/refs/RefKit.h"
#include "entities/refs/RefPick.h"
#include "geometry/CGeInsXform.h"
#include "geometry/CGeLine.h"
#include "geometry/GeAngle.h"
#include "geometry/GeTransform.h"
#include "base/SnapshotBytes.h"
#include "database/entity/DrEntPropIds.h"
#include "database/drawing/DrDrawingSettings.h"
#include "database/undo/DrRecordedChange.h"
#include "database/entity/DrEntityTraits.h"

namespace {

enum : int {
    kIdFile = 5841, kIdFileName = 5842, kIdFolder = 5843, kIdInsX = 5844, kIdInsY = 5845, kIdScaleX = 5846,
    kIdScaleY = 5847, kIdAngle = 5848,
};

// The longest name plus its terminating zero, 259 + 1 = 260 units; ReadFromStream reads into a
// buffer of this size.
constexpr size_t kReadCapacity = DrDbXref::kFileNameMax + 1;

// Only the magnitude is tested, so negative scales, which flip the drawing, pass. Zero, infinity
// and NaN fail; a zero scale would flatten the drawing to a line.
bool ScaleAccepted(double s) { return std::fabs(s) > 1e-7 && std::fabs(s) < 1e9; }

// The insertion point and the scales, each pair set alone; nothing follows
// their reports.
constexpr DrRecordedFields<DrDbXref> kInsRecorded{{
    {kIdInsX, [](const DrDbXref& e) { return e.GetInsPoint().x; }},
    {kIdInsY, [](const DrDbXref& e) { return e.GetInsPoint().y; }},
}};
constexpr DrRecordedFields<DrDbXref> kScaleRecorded{{
    {kIdScaleX, [](const DrDbXref& e) { return e.GetScaleX(); }},
    {kIdScaleY, [](const DrDbXref& e) { return e.GetScaleY(); }},
}};

// Cuts the text to capacity - 1 units and always ends it: with capacity 4, "abcdef" becomes "abc".
// A null source gives an empty string.
void CopyText(const char16_t* s, char16_t* out, size_t capacity) {
    if (!out || capacity == 0) return;
    size_t n = 0;
    for (; s && s[n] && n + 1 < capacity; ++n) out[n] = s[n];
    out[n] = 0;
}

}  // namespace

DrDbEntity* DrDbXref::Create(DrDbBlock* block) { return new DrDbXref(block, 0); }
void RegisterXrefClass() { RegisterEntityClass(kEntXRef, &DrDbXref::Create); }

DrDbXref::DrDbXref(DrDbBlock* block, uint64_t id) : DrDbBoundedEntity(block, id, kEntXRef) {}

// The record may have left the cache while m_record still holds its address, so the release goes
// through the cache check.
DrDbXref::~DrDbXref() {
    if (DrXrefDrw* r = GetXrefDrw()) r->Release();
}

DrDbXref* DrDbXref::AddToBlock(const DrCreateContext& at, const char16_t* fileName, double x, double y, double sx,
                               double sy, double angle) {
    DrCreateSetup setup(at, new DrDbXref(at.block, 0), false);
    auto* xref = static_cast<DrDbXref*>(setup.Entity());
    if (!xref) return nullptr;
    // Link and placement must be in place before Regen, which reads both. The members are written
    // directly instead of through the setters, so the starting values of a new entity are not
    // recorded as changes.
    xref->SetXrefDrw(DrXrefDrw::FindOrAdd(fileName));
    xref->SetFileName(fileName);
    xref->m_ins = {x, y};
    // A refused scale leaves the member at its default of 1.0.
    if (ScaleAccepted(sx)) xref->m_sx = sx;
    if (ScaleAccepted(sy)) xref->m_sy = sy;
    xref->m_angle = NormalizeAngle(angle);
    xref->Regen();
    return static_cast<DrDbXref*>(setup.Finish());
}

// ---- The referenced file ----

void DrDbXref::SetFileName(const char16_t* text) {
    m_fileName = text ? text : u"";
    if (m_fileName.size() > kFileNameMax) m_fileName.resize(kFileNameMax);
}

// m_record can be stale, so it must not be dereferenced without this membership check.
DrXrefDrw* DrDbXref::GetXrefDrw() const { return DrXrefDrw::IsInCache(m_record) ? m_record : nullptr; }

// The count added here is given back by ReleaseXrefDrw or the destructor. Passing null just
// unlinks.
void DrDbXref::SetXrefDrw(DrXrefDrw* record) {
    ReleaseXrefDrw();
    m_record = record;
    if (record) record->AddRef();
}

void DrDbXref::ReleaseXrefDrw() {
    if (DrXrefDrw* r = GetXrefDrw()) r->Release();
    m_record = nullptr;
}

DrDbBlock* DrDbXref::GetModelSpace() const {
    const DrXrefDrw* r = GetXrefDrw();
    return r ? r->GetModelSpace() : nullptr;
}

// ---- Placement ----

void DrDbXref::SetInsPoint(const CGePoint& p) {
    // An unchanged point records nothing. The regen mark is left to the caller, as in Move and
    // MoveGrip, because kInsRecorded carries no such step.
    if (p.x == m_ins.x && p.y == m_ins.y) return;
    DrRecordedChange change(*this, kInsRecorded);
    m_ins = p;
}

bool DrDbXref::SetScale(double sx, double sy) {
    // Both factors are tested before either is stored, so a refused call such as SetScale(2, 0)
    // keeps the old pair whole.
    if (!ScaleAccepted(sx) || !ScaleAccepted(sy)) return false;
    // Has to exist before the assignments, while the old scales are still there to be recorded.
    DrRecordedChange change(*this, kScaleRecorded);
    m_sx = sx;
    m_sy = sy;
    return true;
}

bool DrDbXref::SetScaleX(double s) { return SetScale(s, m_sy); }
bool DrDbXref::SetScaleY(double s) { return SetScale(m_sx, s); }

void DrDbXref::SetAngle(double a) { StoreReported(*this, m_angle, NormalizeAngle(a), kIdAngle); }

// ---- Box ----

double DrDbXref::Regen() {
    ClearRegenMark();
    // While a record is linked, its path replaces the stored name, so the name follows the record.
    if (const DrXrefDrw* r = GetXrefDrw()) SetFileName(r->GetPath());
    const DrDbBlock* model = GetModelSpace();
    // Without a loaded drawing the box shrinks to the insertion point, which keeps the entity
    // selectable by a window around that point.
    if (!model) return SetExtents({m_ins.x, m_ins.y, m_ins.x, m_ins.y});
    CGeRect e = model->GetExtents();
    if (e.IsZero()) e = {0.0, 0.0, kEmptyModelSize, kEmptyModelSize};
    const CGePoint base = model->GetBasePoint();
    const double c = std::cos(m_angle), s = std::sin(m_angle);
    // All four corners are needed, since after a rotation any of them can become an extreme of the
    // box.
    const CGePoint corners[4] = {{e.xmin, e.ymin}, {e.xmax, e.ymin}, {e.xmax, e.ymax}, {e.xmin, e.ymax}};
    CGeRect box;
    for (int i = 0; i < 4; ++i) {
        // The order is base, scale, rotate, insert. With extents (0,0)-(10,5), base (0,0), scales
        // 2 and 1, a quarter turn and insertion (100,50), the corner (10,5) becomes (20,5) and
        // lands on (95,70); the whole box is (95,50)-(100,70).
        const double x = (corners[i].x - base.x) * m_sx, y = (corners[i].y - base.y) * m_sy;
        const CGePoint p{m_ins.x + c * x - s * y, m_ins.y + s * x + c * y};
        // The first corner seeds the box, so that no other starting value can widen it.
        if (i == 0) box = {p.x, p.y, p.x, p.y};
        box.xmin = std::min(box.xmin, p.x);
        box.ymin = std::min(box.ymin, p.y);
        box.xmax = std::max(box.xmax, p.x);
        box.ymax = std::max(box.ymax, p.y);
    }
    return SetExtents(box);
}

// A box wholly inside the rectangle is a hit in either mode. Otherwise a crossing pick first needs
// the boxes to overlap and then a real entity to be hit, so the empty space between entities does
// not select the reference.
bool DrDbXref::HitRect(const CGeRect& rect, bool crossing, bool insideFill) {
    const CGeRect& e = GetExtents();
    if (e.xmin >= rect.xmin && e.xmax <= rect.xmax && e.ymin >= rect.ymin && e.ymax <= rect.ymax) return true;
    return crossing && e.Overlaps(rect) && HitThroughLevel(rect, crossing, insideFill, nullptr);
}

bool DrDbXref::HitThroughLevel(const CGeRect& rect, bool crossing, bool insideFill, const CGeInsXform* outer) {
    const DrXrefDrw* record = GetXrefDrw();
    DrDbBlock* model = GetModelSpace();
    if (!crossing || !record || !model) return false;
    // Keeps a drawing that leads back to itself from being walked without end; the inner visit
    // reports no hit.
    DrRefNestingScope scope(record->GetDrawing());
    if (!scope.Entered()) return false;
    CGeInsXform level;
    level.base = model->GetBasePoint();
    level.insertion = m_ins;
    level.sx = m_sx;
    level.sy = m_sy;
    level.cosA = std::cos(m_angle);
    level.sinA = std::sin(m_angle);
    // The levels form a chain of stack objects, innermost first, so this one is valid only until
    // the function returns.
    level.outer = outer;
    for (DrDbEntity* e = model->GetFirstEntity(); e; e = e->Next()) {
        if (e->IsErased()) continue;
        // The same filter as in WalkXref, so that entities left undrawn there cannot be picked
        // here.
        if (!EntityTypeHas(e->GetType(), kTraitShownOnLayerOff) && (e->IsHidden() || !e->IsLayerOn())) continue;
        if (HitThroughChain(*e, rect, crossing, insideFill, &level)) return true;
    }
    return false;
}

// ---- File record ----

bool DrDbXref::WriteToStream(CWvStream& s) {
    // The field order is the record layout and must match ReadFromStream. The link itself is not
    // written; it is found again from the name.
    if (!WriteBase(s)) return false;
    s.WriteString(m_fileName);
    s.WriteDouble(m_ins.x);
    s.WriteDouble(m_ins.y);
    s.WriteDouble(m_sx);
    s.WriteDouble(m_sy);
    s.WriteDouble(m_angle);
    return !s.HasError();
}

bool DrDbXref::ReadFromStream(CWvStream& s) {
    if (!ReadBase(s)) return false;
    // The old link and name go before the new data is read, so a failed read leaves the entity
    // unlinked and unnamed.
    ReleaseXrefDrw();
    m_fileName.clear();
    char16_t name[kReadCapacity] = {};
    s.ReadString(name, kReadCapacity);
    m_ins.x = s.ReadDouble();
    m_ins.y = s.ReadDouble();
    m_sx = s.ReadDouble();
    m_sy = s.ReadDouble();
    m_angle = NormalizeAngle(s.ReadDouble());
    if (s.HasError()) return false;
    // A scale outside the accepted range is replaced by 1.0 instead of failing the whole read.
    if (!ScaleAccepted(m_sx)) m_sx = 1.0;
    if (!ScaleAccepted(m_sy)) m_sy = 1.0;
    SetFileName(name);
    SetXrefDrw(DrXrefDrw::FindOrAdd(name));
    MarkRegen();
    return true;
}

// The copy shares the cache record and adds its own use count, so original and copy can be deleted
// in any order. A link whose record has left the cache is copied as null, while the file name is
// kept.
DrDbEntity* DrDbXref::CloneInto(const DrCreateContext& at) {
    auto* copy = new DrDbXref(at.block, 0);
    if (!AddEntityToBlock(at.block, copy)) return nullptr;
    copy->m_fileName = m_fileName;
    copy->SetXrefDrw(GetXrefDrw());
    copy->m_ins = m_ins;
    copy->m_sx = m_sx;
    copy->m_sy = m_sy;
    copy->m_angle = m_angle;
    copy->MarkRegen();
    return copy;
}

// ---- Snapshots, grips and transforms ----

void DrDbXref::GetGeometry(uint8_t* buffer) const {
    uint8_t* p = buffer;
    // Five doubles of 8 bytes make the 40 of kGeometrySize. The buffer must hold that much, and
    // SetGeometry reads the same order.
    SnapPutDoubles(p, {m_ins.x, m_ins.y, m_sx, m_sy, m_angle});
}

void DrDbXref::SetGeometry(const uint8_t* buffer) {
    const uint8_t* p = buffer;
    // Restores the values as they are, without range checks or a recorded change; only the box has
    // to be rebuilt.
    SnapGetDoubles(p, {&m_ins.x, &m_ins.y, &m_sx, &m_sy, &m_angle});
    MarkRegen();
}

// These numbers equal kIdInsX to kIdAngle, the ids that kProps is searched by in RestoreUndoProp,
// so a renumbering has to change both places.
const DrRecordedFields<DrDbXref> DrDbXref::kRecorded{{
                                                         {5844, [](const DrDbXref& e) { return e.m_ins.x; }},
                                                         {5845, [](const DrDbXref& e) { return e.m_ins.y; }},
                                                         {5846, [](const DrDbXref& e) { return e.m_sx; }},
                                                         {5847, [](const DrDbXref& e) { return e.m_sy; }},
                                                         {5848, [](const DrDbXref& e) { return e.m_angle; }},
                                                     },
                                                     [](DrDbXref& e) { e.MarkRegen(); },
                                                     true};

bool DrDbXref::GetGripPoint(int index, DrGrip& grip) {
    // Grip 0 moves, grip 1 rotates, and 2 to 9 run clockwise round the box from its lower left,
    // even indices being corners and odd ones side middles. MoveGrip relies on the same numbering.
    if (index < 0 || index > 9) return false;
    const CGeRect& b = GetExtents();
    const double xm = (b.xmin + b.xmax) / 2.0, ym = (b.ymin + b.ymax) / 2.0;
    const CGePoint points[10] = {m_ins, m_ins, {b.xmin, b.ymin}, {b.xmin, ym}, {b.xmin, b.ymax},
                                 {xm, b.ymax}, {b.xmax, b.ymax}, {b.xmax, ym}, {b.xmax, b.ymin}, {xm, b.ymin}};
    grip.kind = index == 1 ? kGripRotation : kGripSquare;
    grip.angle = index == 1 ? m_angle : 0.0;
    grip.point = points[index];
    grip.refPoint = grip.point;
    return true;
}

bool DrDbXref::ScaleAbout(const CGePoint& fixed, double f) {
    // Written as !(f > 0.0) so that NaN is refused too. The new scales are tested before the point
    // moves, otherwise a refusal in SetScale would leave the reference shifted but not resized.
    if (!(f > 0.0) || !std::isfinite(f) || !ScaleAccepted(m_sx * f) || !ScaleAccepted(m_sy * f)) return false;
    // The distance from the fixed point grows by f: with fixed (0,0), insertion (10,4) and f = 1.5
    // the new insertion is (15,6), and a scale of 2 becomes 3.
    SetInsPoint({fixed.x + (m_ins.x - fixed.x) * f, fixed.y + (m_ins.y - fixed.y) * f});
    SetScale(m_sx * f, m_sy * f);
    MarkRegen();
    return true;
}

bool DrDbXref::MoveGrip(int index, const CGePoint& point, uint32_t) {
    if (index == 0) {
        SetInsPoint(point);
        MarkRegen();
        return true;
    }
    if (index == 1) {
        // The rotation grip turns the reference towards the cursor.
        SetAngle(::GetAngle(m_ins, point));
        MarkRegen();
        return true;
    }
    if (index < 2 || index > 9) return false;
    CGePoint fixed;
    double f = 0.0;
    // One factor serves both axes, so dragging a side grip also keeps the proportions. The box is
    // the one from the last Regen.
    return RefBoxGripScale(GetExtents(), index, point, fixed, f) && ScaleAbout(fixed, f);
}

void DrDbXref::Move(double dx, double dy) {
    SetInsPoint({m_ins.x + dx, m_ins.y + dy});
    MarkRegen();
}

void DrDbXref::Scale(const CGePoint* base, double sx, double sy) {
    // A zero factor would flatten the reference beyond recovery, so the call is ignored.
    if (sx == 0.0 || sy == 0.0) return;
    // Without a field list the change uses kRecorded, which covers the whole placement and marks
    // the regen itself; hence no MarkRegen here, in Rotate or in Mirror.
    DrRecordedChange change(*this);
    RefScalePlacement(m_ins, m_sx, m_sy, base, sx, sy);
}

double DrDbXref::Rotate(const CGePoint* base, double angle) {
    DrRecordedChange change(*this);
    // Point and angle are updated in place, so the value returned is the new angle.
    RotatePlacement(m_ins, m_angle, base, angle);
    return m_angle;
}

void DrDbXref::Mirror(const CGeLine& line) {
    DrRecordedChange change(*this);
    // The x scale is not handed over, so a mirror can change only the insertion point, the angle
    // and the y scale.
    RefMirrorPlacement(m_ins, m_angle, m_sy, line);
}

// ---- Properties ----

bool DrDbXref::GetPropRow(int row, DrPropRowDef& def) {
    // Rows 0 to 7 must agree with kPropRowCount. The full path, kIdFile, has no row and is reached
    // only through GetPropValue.
    switch (row) {
    case 0: def.SetHeading(LangTable().GetText(u"PROP_XREF"), 0); return true;
    case 1: def.Set(kIdFileName, DrPropRowDef::kEdit, u"PROP_XREF_FNAME", 0); return true;
    case 2: def.Set(kIdFolder, DrPropRowDef::kEdit, u"PROP_XREF_PATH", 0); return true;
    case 3: def.Set(kIdInsX, DrPropRowDef::kEdit, u"PROP_POSX", 0); return true;
    case 4: def.Set(kIdInsY, DrPropRowDef::kEdit, u"PROP_POSY", 0); return true;
    case 5: def.Set(kIdScaleX, DrPropRowDef::kEdit, u"PROP_BLKREF_SCX", 0); return true;
    case 6: def.Set(kIdScaleY, DrPropRowDef::kEdit, u"PROP_BLKREF_SCY", 0); return true;
    case 7: def.Set(kIdAngle, DrPropRowDef::kEdit, u"PROP_ROTATION", 0); return true;
    default: return false;
    }
}

// The setters go through the recording methods, so a property edit is undoable. The scale setters
// pass on a refusal as 0; the others return 1.
const DrPropEntry<DrDbXref> DrDbXref::kProps[] = {
    {kIdInsX, DrPropForm::kLength, [](DrDbXref& x) { return x.m_ins.x; }, [](DrDbXref& x, double v) { x.SetInsX(v); return 1; }},
    {kIdInsY, DrPropForm::kLength, [](DrDbXref& x) { return x.m_ins.y; }, [](DrDbXref& x, double v) { x.SetInsY(v); return 1; }},
    {kIdScaleX, DrPropForm::kLength, [](DrDbXref& x) { return x.m_sx; },
     [](DrDbXref& x, double v) { return int(x.SetScaleX(v)); }},
    {kIdScaleY, DrPropForm::kLength, [](DrDbXref& x) { return x.m_sy; },
     [](DrDbXref& x, double v) { return int(x.SetScaleY(v)); }},
    {kIdAngle, DrPropForm::kAngle, [](DrDbXref& x) { return x.m_angle; }, [](DrDbXref& x, double v) { x.SetAngle(v); return 1; }},
};

bool DrDbXref::GetPropText(int id, char16_t* out, size_t capacity) {
    if (!out || capacity == 0) return false;
    switch (id) {
    // Name and folder are both cut from the one stored path, so they cannot disagree.
    case kIdFileName: CopyText(GetFileNamePart(m_fileName.c_str(), true), out, capacity); return true;
    case kIdFolder: CopyText(GetDirPart(m_fileName.c_str(), true), out, capacity); return true;
    default: return PropTableText(*this, kProps, id, SettingsOf(*this), out, capacity);
    }
}

bool DrDbXref::SetPropText(int id, const char16_t* text) {
    if (!text) text = u"";
    if (PropTableParse(*this, kProps, id, SettingsOf(*this), text) < 0) return false;
    MarkRegen();
    return true;
}

bool DrDbXref::GetPropValue(int id, DrPropValue& s) {
    // Ids below the class range belong to the base entity and are handled there, here and in
    // SetPropValue.
    if (id < kEntPropClassFirst) return GetBaseProp(id, s);
    switch (id) {
    case kIdFile: s.SetString(m_fileName.c_str()); return true;
    case kIdFileName: s.SetString(GetFileNamePart(m_fileName.c_str(), true)); return true;
    case kIdFolder: s.SetString(GetDirPart(m_fileName.c_str(), true)); return true;
    default: return PropTableGet(*this, kProps, id, s);
    }
}

int DrDbXref::SetPropValue(int id, const DrPropValue& v) {
    if (id < kEntPropClassFirst) return SetBaseProp(id, v);
    const int result = PropTableSet(*this, kProps, id, v);
    // A negative table result becomes 0 for the caller, and nothing is marked for regen.
    if (result < 0) return 0;
    MarkRegen();
    return result;
}

bool DrDbXref::RestoreUndoProp(int32_t propId, const DrUndoValue& value, int32_t) {
    const bool done = PropTableRestore(*this, kProps, propId, value);
    // A scale marks itself through its report; the placement is marked here.
    if (propId == kIdScaleX || propId == kIdScaleY) return done;
    // For the position and the angle, success means that the id has an entry in kProps; an unknown
    // id returns false without a regen mark.
    if (!FindPropEntry(kProps, propId)) return false;
    MarkRegen();
    return true;
}

