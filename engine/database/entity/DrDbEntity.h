// DrDbEntity: the polymorphic base of every drawing entity. It holds what all
// entities share (owner block, id, layer, linetype, colours, width, fill,
// key, flags, extents, extended data), writes and reads it as the leading
// part of every entity record, and declares the operations through which the
// engine draws, picks, snaps, transforms, edits and lists an entity without
// knowing its class.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "base/CWvObject.h"
#include "base/DrObjectPool.h"
#include "database/entity/DrCreateContext.h"
#include "geometry/CGeLine.h"
#include "geometry/CGePoint.h"
#include "geometry/CGeRect.h"

class CDispBuffer;
class CGePolyline;
class CWvStream;
class DrDbBlock;
class DrDbTableRecord;
class DrDrawing;
class DrPropRowDef;
struct DrGrip;
struct DrPropValue;
struct DrImageSize;
struct DrUndoValue;

// Type codes of the entity classes.
enum DrEntityType : int16_t {
    kEntLine = 101,
    kEntPolyline = 102,
    kEntCircle = 103,
    kEntArc = 104,
    kEntBlockRef = 105,
    kEntPoint = 107,
    kEntXLine = 108,
    kEntEllipse = 109,
    kEntText = 110,
    kEntTextWin = 111,
    kEntImageRef = 115,
    kEntViewport = 116,
    kEntClipRect = 117,
    kEntRectangle = 118,
    kEntAttDef = 120,
    kEntEcwImage = 121,
    kEntMText = 122,
    kEntArcText = 123,
    kEntHatch = 124,
    kEntFace3D = 126,
    kEntMline = 127,
    kEntDimLinear = 131,
    kEntDimAligned = 132,
    kEntDimOrdinate = 133,
    kEntDimRadial = 134,
    kEntDimDiametric = 135,
    kEntDimAngular = 136,
    kEntLeader = 137,
    kEntRoadPlan = 141,
    kEntBarcode = 150,
    kEntShape = 160,
    kEntXRef = 199,
    kEntArrow = 301,
    kEntSpiral = 302,
    kEntCameraView = 303,
    kEntPointsArray = 304,
    kEntBezier = 306,
    kEntCustom = 1000,
};

// Class tag of every entity; the API recognises an entity handle by it.
constexpr uint16_t kEntityTag = 15349;

// Entity flag bits.
enum : uint32_t {
    kEntFlagErased = 0x1,
    kEntFlagHighlight = 0x4,
    kEntFlagSelected = 0x8,
    kEntFlagClosed = 0x10,
    kEntFlagFilled = 0x20,
    kEntFlagHidden = 0x80,
    kEntFlagPicked = 0x200,
    kEntFlagCopyMark = 0x400,
    kEntFlagNotErasable = 0x800,
    kEntFlagLegacy16 = 0x1000,
    kEntFlagRegen = 0x2000,
    kEntFlagTransient = 0x4000,
    kEntFlagTextKind = 0x10000,
    kEntFlagPre58 = 0x20000,
    kEntFlagHatchBoundary = 0x40000,
    kEntFlagXData = 0x80000,
    kEntFlagTemporary = 0x100000,
    kEntFlagClassMask = 0xFF000000u,
};

// Line width codes; other values are thousandths of a millimetre.
constexpr int16_t kWidthByLayer = -1;
constexpr int16_t kWidthByBlock = -2;
constexpr int16_t kWidthDefault = -3;
constexpr int16_t kWidthMax = 32750;

// Extended data tags the engine gives meaning to.
constexpr int16_t kXDataTagText = 10001;
constexpr int16_t kXDataTagLegacy = 10002;
constexpr uint32_t kXDataMaxSize = 128000000;

// End marker of the common record.
constexpr int32_t kEntityEndMarker = 123456789;

// Requested and result snap modes.
enum : int32_t {
    kSnapEnd = 0x2,
    kSnapMiddle = 0x4,
    kSnapCentre = 0x8,
    kSnapNearest = 0x10,
    kSnapPerpendicular = 0x40,
    kSnapTangent = 0x80,
    kSnapQuadrant = 0x100,
};

struct DrSnapRequest {
    int32_t modes = 0;
    CGePoint cursor;
    bool hasBase = false;
    CGePoint base;
    double aperture = 0.0;
    int32_t resultMode = 0;
    CGePoint resultPoint;
    double resultDistance = 0.0;
    class DrDbEntity* resultEntity = nullptr;
};

// Scale, rotation and move applied to a clone, in that order.
struct DrCloneTransform {
    double baseX = 0.0;
    double baseY = 0.0;
    double targetX = 0.0;
    double targetY = 0.0;
    double sx = 1.0;
    double sy = 1.0;
    double angle = 0.0;
};

// Keys held down while a grip is moved.
enum : uint32_t {
    kGripKeyCtrl = 0x1,
    kGripKeyShift = 0x2,
};

class DrDbEntity;

// The curve intersection of two entities, filled by the editing code. It
// leaves the points in IntersectBuffer() and answers their count.
class DrEntityIntersector {
public:
    virtual ~DrEntityIntersector() = default;
    virtual int Intersect(const DrDbEntity& a, const DrDbEntity& b, int mode) = 0;
    // One intersection of the entity with the segment that lies inside
    // rect; false when there is none.
    virtual bool IntersectWithSegment(const DrDbEntity& entity, const CGeLine& segment, const CGeRect& rect,
                                      CGePoint& out) {
        (void)entity; (void)segment; (void)rect; (void)out; return false;
    }
};
// The engine-wide intersector is DatabaseHooks().entityIntersector
// (database/DrDatabaseHooks.h); without one no pair intersects.

class DrDbEntity : public CWvObject {
public:
    struct XData {
        int16_t tag1 = 0;
        int16_t tag2 = 0;
        std::vector<uint8_t> bytes;
    };

    DrDbEntity(DrDbBlock* block, uint64_t id, int16_t type);
    ~DrDbEntity() override;

    // ---- The operations every entity class implements ----
    virtual const char16_t* GetTypeName() const = 0;
    // WriteBase first, then the class fields; false once the stream failed.
    virtual bool WriteToStream(CWvStream& stream) = 0;
    // ReadBase first, then the class fields gated by the file version.
    virtual bool ReadFromStream(CWvStream& stream) = 0;
    // A new entity of the same class with the class fields copied, appended
    // to the context's block (or, for the shape's member classes, its member
    // list); the caller copies the base fields.
    virtual DrDbEntity* CloneInto(const DrCreateContext& at) = 0;
    virtual void ResolveRefs(const DrDbEntity* source, DrDrawing* target) = 0;
    virtual void Tessellate(CDispBuffer& buffer) = 0;
    // Recomputes extents and size, clears kEntFlagRegen, returns the size.
    virtual double Regen() = 0;
    // Regen for a caller that needs no size back (a line then computes none).
    virtual void RegenOnly() { Regen(); }
    virtual bool HitRect(const CGeRect& rect, bool crossing, bool insideFill) = 0;
    virtual bool GetSnap(DrSnapRequest& request) = 0;
    virtual int GetGeometrySize() const = 0;
    virtual void GetGeometry(uint8_t* buffer) const = 0;
    virtual void SetGeometry(const uint8_t* buffer) = 0;
    // Grip i; false past the last grip.
    virtual bool GetGripPoint(int index, DrGrip& grip) = 0;
    virtual bool MoveGrip(int index, const CGePoint& point, uint32_t keys) = 0;
    virtual void Move(double dx, double dy) = 0;
    virtual void Scale(const CGePoint* base, double sx, double sy) = 0;
    virtual double Rotate(const CGePoint* base, double angle) = 0;
    virtual void Mirror(const CGeLine& line) = 0;
    virtual bool Explode() = 0;
    virtual bool Offset(double distance, int& count, DrDbEntity*& made) = 0;
    // n pieces of equal length added to the block after it, first the first
    // of them; false (nothing made) for a class that does not split.
    virtual bool Split(int, int& count, DrDbEntity*& first) {
        count = 0;
        first = nullptr;
        return false;
    }
    virtual void MoveUnused(double dx, double dy) = 0;
    virtual int GetPropCount() = 0;
    virtual bool GetPropRow(int row, DrPropRowDef& def) = 0;
    virtual bool GetPropText(int id, char16_t* out, size_t capacity) = 0;
    virtual bool SetPropText(int id, const char16_t* text) = 0;
    // Ids below 5100 go to GetBaseProp / SetBaseProp.
    virtual bool GetPropValue(int id, DrPropValue& value) = 0;
    virtual int SetPropValue(int id, const DrPropValue& value) = 0;

    // A straight polyline (no bulges, fit kind 0, 101 or 102) answers true
    // with its vertices' points, one grip each, so that grips of very long
    // ones are built without asking for each one; every other entity answers
    // false (points then hold nothing to use).
    virtual bool GetStraightVertices(std::vector<CGePoint>&) const { return false; }

    // The type code written for the entity in a drawing file.
    virtual int16_t GetWrittenType() const { return GetType(); }

    // A line answers its end points and takes new ones (the block's removal
    // of overlapping lines trims them directly); other entities answer false.
    virtual bool GetSegment(CGeLine& out) const { (void)out; return false; }
    virtual bool SetSegment(const CGeLine& line) { (void)line; return false; }

    // A hatch answers whether it lists entity among its associated
    // boundaries, and drops its association (list emptied, no longer
    // associative) when asked; other entities answer false.
    virtual bool ListsBoundary(const DrDbEntity* entity) const { (void)entity; return false; }
    virtual bool IsAssociative() const { return false; }
    virtual void DropAssociation() {}

    // Undo and redo of class properties: the class stores the value (a
    // double, an int or byte, a record id to look up in its table, or a
    // text) through its setter for the property; false when the class has
    // no such property or the record id is not found.
    virtual bool RestoreUndoProp(int32_t propId, const DrUndoValue& value, int32_t index) {
        (void)propId; (void)value; (void)index; return false;
    }
    // Undo and redo of polyline vertex edits: a vertex inserted before the
    // vertex at index (appended when there is none) with bulge and widths 0,
    // the vertex at index deleted, the vertex order reversed.
    virtual bool InsertVertexBefore(int32_t index, const CGePoint& position) {
        (void)index; (void)position; return false;
    }
    virtual bool DeleteVertexAt(int32_t index) { (void)index; return false; }
    virtual bool ReverseVertices() { return false; }
    // Runs the curve the other way: a line swaps its ends in place (nothing
    // recorded), a polyline reverses its vertices (its own undo record), a
    // circle or a rectangle toggles its drawing order and an arc becomes the
    // same arc run the other way (both marked for regeneration). False, and
    // nothing changed, for every other class.
    virtual bool ReverseDirection() { return false; }
    // An image reference answers and takes its pixel size and size.
    virtual bool GetImageSize(DrImageSize& out) const { (void)out; return false; }
    virtual bool SetImageSize(const DrImageSize& size) { (void)size; return false; }
    // The length that GetLength answers for lines, polylines, circles,
    // arcs, ellipses and rectangles; other classes keep 0.
    virtual double GetCurveLength() const { return 0.0; }
    // The distance from p to the nearest point of a line, polyline, circle
    // or arc, that point and the length along the curve up to it (a circle
    // measures against its drawing direction); -1 for the other classes.
    virtual double MeasureDistance(const CGePoint& p, CGePoint& nearest, double& along) const {
        (void)p;
        (void)nearest;
        (void)along;
        return -1.0;
    }
    // The point at length s along a line, polyline, circle, arc or
    // rectangle and the direction of the curve there; false beyond its end
    // and for the other classes.
    virtual bool PointAtLength(double s, CGePoint& point, double& angle) const {
        (void)s;
        (void)point;
        (void)angle;
        return false;
    }

    // ---- Identity and ownership ----
    int16_t GetType() const { return int16_t(m_type); }
    uint64_t GetId() const { return m_id; }
    DrDbBlock* GetBlock() const { return m_block; }
    // Noted to the block it leaves and to the one it joins.
    void SetBlock(DrDbBlock* block) {
        NoteChange();
        m_block = block;
        NoteChange();
    }
    DrDrawing* GetDrawing() const;
    // The drawing to report a change to: null while the entity has none or
    // its block suppresses events.
    DrDrawing* ReportTarget() const;
    DrDbEntity* Next() const { return static_cast<DrDbEntity*>(m_next); }
    DrDbEntity* Prev() const { return static_cast<DrDbEntity*>(m_prev); }
    static bool IsEntity(const CWvObject* object) { return object && object->m_tag == kEntityTag; }

    // Grows with every change of any entity: its common or class fields,
    // flags, geometry, its making and its end.
    static uint64_t GetChangeCount() { return s_changes.load(std::memory_order_relaxed); }
    // Every member that changes what an entity stores calls it, and so does
    // code that writes a class's public fields (a line's end points). While
    // the entity's block is watched, the change is written to the block's
    // change logs (DrEntityChangeLog.h), which is how the painter's index of
    // the block learns which entities to read again.
    void NoteChange() const {
        s_changes.fetch_add(1, std::memory_order_relaxed);
        if (s_notingLogs.load(std::memory_order_relaxed) != 0) NoteWatched(false);
    }
    // The change logs that take notes (they watch a block and have not
    // overflowed), counted by the logs (+1, -1): while there is none, a
    // change makes no call to find its block's logs.
    static void WatchChanges(int delta) { s_notingLogs.fetch_add(delta, std::memory_order_relaxed); }
    // Extents kept that Regen worked out anew: counted with the changes
    // (extents gathered over them are stale), not logged (the change that
    // moved them was).
    void NoteExtentsChange() const { s_changes.fetch_add(1, std::memory_order_relaxed); }

    // ---- Common fields ----
    int32_t GetKey() const { return m_key; }
    void SetKey(int32_t key) {
        m_key = key;
        NoteChange();
    }
    DrDbTableRecord* GetLayer() const { return RecordAt(m_layerRef, &RareFields::outsideLayer); }
    void SetLayer(DrDbTableRecord* layer) {
        m_layerRef = RefTo(layer, &RareFields::outsideLayer);
        NoteChange();
    }
    DrDbTableRecord* GetLinetype() const { return RecordAt(m_linetypeRef, &RareFields::outsideLinetype); }
    void SetLinetype(DrDbTableRecord* linetype) {
        m_linetypeRef = RefTo(linetype, &RareFields::outsideLinetype);
        NoteChange();
    }
    DrDbTableRecord* GetFilling() const { return Rare().filling; }
    void SetFilling(DrDbTableRecord* filling);
    // By serial number, or by name (ignoring case): false when the drawing's
    // table has no such record.
    bool SetLayerBySerial(int64_t serial);
    bool SetLayerByName(const char16_t* name);
    bool SetLinetypeBySerial(int64_t serial);
    bool SetLinetypeByName(const char16_t* name);
    // False when no filling has the name or it is already set.
    bool SetFillingByName(const char16_t* name);

    float GetLinetypeScale() const { return Rare().ltScale; }
    // Accepted only within 0.001 to 1000.
    bool SetLinetypeScale(double scale);
    // Stores the scale without a report (the caller checked it).
    void SetLinetypeScaleRaw(float scale);
    int16_t GetWidth() const { return m_width; }
    void SetWidthRaw(int16_t width) {
        m_width = width;
        NoteChange();
    }
    int32_t GetColor() const { return m_color; }
    // False when unchanged; a hatch takes the value as its fill colour too.
    bool SetColor(int32_t color);
    bool SetColorByIndex(bool isIndex, int value);
    bool SetColorFromText(const char16_t* text);
    int32_t GetFillColor() const { return m_fillColor; }
    bool SetFillColor(int32_t color);
    bool SetFillColorByIndex(bool isIndex, int value);
    bool SetFillColorFromText(const char16_t* text);
    uint8_t GetFillAlpha() const { return m_fillAlpha; }
    // Above 255 becomes 255; a non-zero alpha marks the block.
    void SetFillAlpha(int alpha);
    // On: background fill; off: a background fill becomes foreground.
    // Returns the old fill colour.
    int32_t SetBackgroundFill(bool on);
    double GetElevation() const { return Rare().elevation; }
    void SetElevation(double z);
    int64_t GetOrderKey() const { return Rare().orderKey; }
    void SetOrderKey(int64_t key);
    // The line grid's mark: 0 to 127.
    uint8_t GetGridMark() const { return m_marks & kMarkGrid; }
    void SetGridMark(uint8_t mark) {
        m_marks = uint8_t((m_marks & ~kMarkGrid) | (mark & kMarkGrid));
        NoteChange();
    }
    // A record of the drawing's undo history has pointed at the entity, so
    // the history looks for its records when the entity is destroyed. Kept
    // in memory only, never cleared while the entity lives.
    bool HasUndoRecords() const { return (m_marks & kMarkUndo) != 0; }
    void MarkUndoRecords() { m_marks |= kMarkUndo; }

    // ---- Flags ----
    uint32_t GetFlags() const { return m_flags; }
    void SetFlags(uint32_t flags) {
        m_flags = flags;
        NoteChange();
    }
    bool HasFlag(uint32_t bit) const { return (m_flags & bit) != 0; }
    void SetFlag(uint32_t bit, bool on) {
        m_flags = on ? (m_flags | bit) : (m_flags & ~bit);
        NoteChange();
    }
    // SetFlag for one entity of a run (a selection of a whole block) whose
    // caller counts the run's changes once at its end (NoteChanges): the
    // flags and the change logs as SetFlag leaves them, and the same count
    // after the run, without a locked add an entity (each waits for every
    // store before it). Nothing may read the change count during the run.
    void SetFlagInRun(uint32_t bit, bool on) {
        m_flags = on ? (m_flags | bit) : (m_flags & ~bit);
        if (s_notingLogs.load(std::memory_order_relaxed) != 0) NoteWatched(false);
    }
    // SetFlagInRun for an entity whose block's change logs have all
    // overflowed for the run (DrDbBlock::OverflowChangeLogs), so none takes
    // a note: the flag alone, for runs split over threads.
    void SetFlagInLoggedRun(uint32_t bit, bool on) { m_flags = on ? (m_flags | bit) : (m_flags & ~bit); }
    static void NoteChanges(uint64_t count) {
        if (count != 0) s_changes.fetch_add(count, std::memory_order_relaxed);
    }
    bool IsErased() const { return HasFlag(kEntFlagErased); }
    bool IsSelected() const { return HasFlag(kEntFlagSelected); }
    bool IsHidden() const { return HasFlag(kEntFlagHidden); }
    bool NeedsRegen() const { return HasFlag(kEntFlagRegen); }
    void MarkRegen() {
        m_flags |= kEntFlagRegen;
        NoteChange();
    }
    uint8_t GetClassValue() const { return uint8_t(m_flags >> 24); }
    void SetClassValue(uint8_t v) {
        m_flags = (m_flags & ~kEntFlagClassMask) | (uint32_t(v) << 24);
        NoteChange();
    }
    // Refused (false) for a not-erasable entity; false when nothing changes.
    bool SetErased(bool erase);
    // SetErased for one entity of a run of them that no host hears (SetFlagInRun):
    // changes grows by one for each entity changed, for the caller's
    // NoteChanges at the run's end.
    bool SetErasedInRun(bool erase, uint64_t& changes);
    // SetErasedInRun that raises and reports nothing: for an erase, undo or
    // redo that no host hears and that records nothing, whose reports would
    // be the same for every entity of the run (its caller makes them once:
    // ReportErasedRun, or the drawing marked modified while undo applies).
    bool SetErasedUnreported(bool erase, uint64_t& changes) {
        if (!ErasedWouldTurn(erase)) return false;
        SetFlagInRun(kEntFlagErased, erase);
        ++changes;
        return true;
    }
    // SetErasedUnreported for an entity whose block's change logs have all
    // overflowed for the run (SetFlagInLoggedRun): the flag alone, for runs
    // split over threads; the caller counts what turned.
    bool SetErasedInLoggedRun(bool erase) {
        if (!ErasedWouldTurn(erase)) return false;
        SetFlagInLoggedRun(kEntFlagErased, erase);
        return true;
    }
    // Setting it also unerases the entity.
    void SetNotErasable(bool on);
    // Property 5028.
    void SetHidden(bool on);

    // ---- State tests ----
    // False when hidden or on a layer that is off (viewports excepted).
    bool IsVisible() const;
    bool IsLayerOn() const;
    // The drawing is read-only or the layer is locked.
    bool IsLocked() const;
    // The layer alone is locked: IsLocked for a caller that asked the
    // drawing once for a run of its entities.
    bool IsOnLockedLayer() const;
    bool IsEditable() const { return !IsLocked(); }
    bool IsTinyCurve(double length) const;
    // Line: distance of its ends; polyline: its stored length; circle and
    // arc: their arc length; ellipse: its arc length; rectangle: its
    // perimeter; other entities 0 (property 5060).
    double GetLength() const;

    // ---- Extents ----
    // Most classes store their extents (DrDbBoundedEntity); a line derives
    // them from its geometry and ignores SetExtents.
    virtual CGeRect GetExtents() const = 0;
    // The entity's size: the diagonal of the extents unless the class keeps
    // another (a block reference's array answers one instance's).
    virtual double GetSize() const;
    // GetSize() == 0.0, and a lower bound of GetSize() (0 where none is
    // known), both without the square root of the diagonal.
    virtual bool HasNoSize() const;
    // GetExtents into x and HasNoSize in one call, for walks over many
    // entities (a block's extents).
    virtual bool GetExtentsNoSize(CGeRect& x) const {
        x = GetExtents();
        return HasNoSize();
    }
    virtual double GetSizeFloor() const;
    // Stores the extents where the class keeps them; returns their diagonal.
    virtual double SetExtents(const CGeRect& rect) = 0;
    // Stores the extents and the size as given (a restored snapshot).
    virtual void StoreExtents(const CGeRect& rect, double size) { (void)size; SetExtents(rect); }
    // Five doubles (40 bytes): the extents and the size.
    static constexpr int kExtentsSnapshotSize = 40;
    void SaveExtents(uint8_t* buffer) const;
    void RestoreExtents(const uint8_t* buffer);
    // Moves the entity so that an edge or the centre of its extents reaches
    // x or y (modes 1-7); false for another mode or an empty size.
    bool AlignTo(int mode, double x, double y);

    // ---- Extended data ----
    // Frees any data, then a zeroed block of size bytes (1 to 128,000,000).
    bool AllocXData(int16_t tag1, int16_t tag2, uint32_t size);
    void FreeXData();
    bool SetXDataCopy(const XData& data);
    // Tag 10001, the text and its terminator.
    bool SetXDataText(const char16_t* text);
    // The text when the first tag is 10001 and it fits.
    bool GetXDataText(char16_t* out, size_t capacity) const;
    const XData* GetXData() const { return Rare().xdata.get(); }
    bool HasXDataText() const { return GetXData() && GetXData()->tag1 == kXDataTagText; }
    uint8_t* GetXDataBytes() { return m_rare && m_rare->xdata ? m_rare->xdata->bytes.data() : nullptr; }
    uint32_t GetXDataSize() const { return GetXData() ? uint32_t(GetXData()->bytes.size()) : 0; }
    int16_t GetXDataTag1() const { return GetXData() ? GetXData()->tag1 : 0; }
    int16_t GetXDataTag2() const { return GetXData() ? GetXData()->tag2 : 0; }
    void SetXDataTag2(int16_t tag) {
        if (m_rare && m_rare->xdata) m_rare->xdata->tag2 = tag;
        NoteChange();
    }
    // Copies GetXDataSize() bytes from bytes into the data.
    bool SetXDataBytes(const void* bytes);

    // ---- Common record ----
    bool WriteBase(CWvStream& stream) const;
    bool ReadBase(CWvStream& stream);
    // The first point of a class record, with what older files keep around
    // it: the leading doubles before it (skipped) and the elevation after
    // it (taken).
    CGePoint ReadFirstPoint(CWvStream& stream);

    // ---- Copies ----
    // A clone in the context's block (default: own block) with the common
    // properties, transformed when a transform is given. Not reported as
    // added.
    DrDbEntity* CloneTransformed(const DrCreateContext& at, const DrCloneTransform* transform);
    // Layer, linetype, scale, width, colours, fill and elevation; flags only
    // when asked (then without selection and pick marks); extended data only
    // when asked. The key becomes 0.
    void CopyBaseFrom(const DrDbEntity& source, bool copyFlags, bool copyXData);
    // A clone in a block of another drawing: key and order key kept, layer,
    // linetype and filling found or imported there by name.
    DrDbEntity* CopyToDrawing(DrDbBlock* target);

    // ---- Intersections ----
    // Points left in IntersectBuffer(); returns their count.
    int Intersect(const DrDbEntity& other, int mode) const;
    // The intersection point strictly inside rect nearest to its centre.
    bool NearestIntersectionInRect(const DrDbEntity& other, const CGeRect& rect, CGePoint& out) const;

    // ---- Common properties (ids 5001-5060) ----
    bool GetBaseProp(int id, DrPropValue& value);
    int SetBaseProp(int id, const DrPropValue& value);
    bool GetBasePropText(int id, char16_t* out, size_t capacity);
    bool SetBasePropText(int id, const char16_t* text);
    int GetBasePropCount() const;
    bool GetBasePropRow(int row, DrPropRowDef& def);
    int GetPropCountAll() { return GetPropCount() + GetBasePropCount(); }
    bool GetPropRowAny(int row, DrPropRowDef& def);
    bool GetPropTextAny(int id, char16_t* out, size_t capacity);
    bool SetPropFromText(int id, const char16_t* text);
    // Width rules: -3 to 32500 as an int; millimetres as a double; a text.
    bool SetWidth(int width);
    bool SetWidthFromDouble(double mm);
    bool SetWidthFromText(const char16_t* text, double maxMm = 32.5);
    // Items of the colour rows that open the colour chooser.
    static constexpr int64_t kSelectColorItem = -100762;
    static constexpr int64_t kSelectFillColorItem = -100763;

    // The width as text ("ByLayer (...)", "ByBlock", "Default (...)", mm).
    int GetWidthText(char16_t* out, size_t capacity) const;

protected:
    // For classes: a regenerated entity clears its mark (not a change: the
    // regeneration itself is one where it alters what the entity stores).
    void ClearRegenMark() { m_flags &= ~kEntFlagRegen; }

    // Layer (5020), linetype (5021) or filling (5018), reported when it
    // changes.
    void SetRecordReported(int32_t propId, DrDbTableRecord* record);

    // Fields of one class that few of its entities have (a line's end
    // elevations, widths and arrowheads): kept in the record apart, so that
    // the others carry no pointer of their own for them.
    struct ClassRare {
        virtual ~ClassRare() = default;
    };
    ClassRare* GetClassRare() const { return m_rare ? m_rare->classRare.get() : nullptr; }
    // Takes the fields (null frees them).
    void SetClassRare(std::unique_ptr<ClassRare> fields);

private:
    // The erased flag would take the value: it differs, and an erase is not
    // refused.
    bool ErasedWouldTurn(bool erase) const { return IsErased() != erase && !(erase && HasFlag(kEntFlagNotErasable)); }
    // SetErased; with run, the change counted there (SetErasedInRun).
    bool ChangeErased(bool erase, uint64_t* run);

    // What few entities have (an elevation, extended data, a filling, a
    // draw-order key, a linetype scale other than 1) lives in a record apart
    // that only those entities allocate.
    struct RareFields {
        double elevation = 0.0;
        std::unique_ptr<XData> xdata;
        DrDbTableRecord* filling = nullptr;
        int64_t orderKey = 0;
        std::unique_ptr<ClassRare> classRare;
        // A layer or linetype record outside the object pool (made on the
        // stack or in static storage), which a pool reference cannot name.
        DrDbTableRecord* outsideLayer = nullptr;
        DrDbTableRecord* outsideLinetype = nullptr;
        float ltScale = 1.0f;
    };
    static const RareFields kNoRareFields;
    static inline std::atomic<uint64_t> s_changes{0};
    static inline std::atomic<int> s_notingLogs{0};
    // Writes the change (ended: the entity's end) to its block's logs.
    void NoteWatched(bool ended) const;
    const RareFields& Rare() const { return m_rare ? *m_rare : kNoRareFields; }
    RareFields& EditRare();

    using OutsideRecord = DrDbTableRecord* RareFields::*;
    DrDbTableRecord* RecordAt(uint32_t ref, OutsideRecord outside) const {
        if (ref != DrObjectPool::kOutsideRef) return static_cast<DrDbTableRecord*>(DrObjectPool::AtRef(ref));
        return m_rare.get()->*outside;
    }
    // The reference to store; a record outside the pool goes to the record
    // apart.
    uint32_t RefTo(DrDbTableRecord* record, OutsideRecord outside) {
        const uint32_t ref = DrObjectPool::RefOf(record);
        if (ref == DrObjectPool::kOutsideRef)
            EditRare().*outside = record;
        else if (m_rare)
            m_rare.get()->*outside = nullptr;
        return ref;
    }
    // Allocates the record only for data.
    void PutXData(std::unique_ptr<XData> data);

    DrDbTableRecord* FindRecordById(int32_t tableType, uint64_t id) const;
    DrDbTableRecord* TableOfDrawing(int32_t type, const char16_t* name) const;
    void FillColorItems(DrPropRowDef& def, int32_t color, int64_t chooserItem) const;

    // Laid out by size, largest first, without holes: a drawing holds
    // millions of these. m_key fills the padding at the end of CWvObject.
    // The layer and the linetype are pool references (32 bits, see
    // DrObjectPool::RefOf), not pointers.
    int32_t m_key = 0;
    DrDbBlock* m_block = nullptr;
    std::unique_ptr<RareFields> m_rare;
    uint32_t m_layerRef = 0;
    uint32_t m_linetypeRef = 0;
    int32_t m_color;
    uint32_t m_flags = 0;
    int32_t m_fillColor;
    int16_t m_width = kWidthByLayer;
    uint8_t m_fillAlpha = 255;
    // Marks kept in memory only: the line grid's, the undo history's.
    static constexpr uint8_t kMarkGrid = 0x7F;
    static constexpr uint8_t kMarkUndo = 0x80;
    uint8_t m_marks = 0;
};

// An entity that stores its extents as Regen computed them: every class but
// those that derive them from their geometry.
class DrDbBoundedEntity : public DrDbEntity {
public:
    using DrDbEntity::DrDbEntity;
    CGeRect GetExtents() const override { return m_extents; }
    double GetSize() const override { return m_size; }
    bool HasNoSize() const override { return m_size == 0.0; }
    bool GetExtentsNoSize(CGeRect& x) const override {
        x = m_extents;
        return m_size == 0.0;
    }
    double GetSizeFloor() const override { return m_size; }
    double SetExtents(const CGeRect& rect) override;
    void StoreExtents(const CGeRect& rect, double size) override {
        NoteChange();
        m_extents = rect;
        m_size = size;
    }

private:
    CGeRect m_extents;
    double m_size = 0.0;
};
