// DrUndoList: the undo history of a drawing. Editing brackets each user-level
// operation with a group; changed objects append one record per elementary
// change. Undo walks the newest closed group backwards and reverts each
// record, redo walks it forwards again. Entities are never copied: erasing
// only flags them, so additions and erasures switch erased flags, transforms
// apply the inverse transform and property changes set the other value
// through the ordinary setters.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/CWvList.h"
#include "geometry/CGePoint.h"

class DrDbBlock;
class DrDbEntity;
class DrDrawing;

// Record kinds (the record's type code).
enum DrUndoKind : uint16_t {
    kUndoBegin = 1,
    kUndoEnd = 2,
    kUndoDrwProp = 10,
    kUndoEntProp = 11,
    kUndoAddEntity = 12,
    kUndoPlineVer = 13,
    kUndoPlineReduce = 14,
    kUndoSelEdit = 15,
    kUndoSelCopy = 16,
    kUndoSelAlign = 17,
    kUndoExplode = 18,
    kUndoJoin = 19,
    kUndoResizeImage = 21,
    kUndoDrawOrder = 22,
    kUndoBlockBase = 23,
    kUndoEntGeometry = 24,
};

// Value types (the record's class tag).
enum : uint16_t {
    kUndoValuePlain = 0,
    kUndoValueText = 1,
};

// Sub-kinds of kUndoPlineVer and kUndoSelEdit.
enum : int32_t {
    kPlineVertexDeleted = 0,
    kPlineVertexInserted = 1,
    kPlineReversed = 2,
    kPlineStartChanged = 3,
};
enum : int32_t {
    kSelEditErase = 0,
    kSelEditMove = 1,
    kSelEditRotate = 2,
    kSelEditScale = 3,
    kSelEditMirror = 4,
};

// The data of a polyline vertex beside its position, kept with the vertex
// records so that undo and redo give a vertex back whole.
struct DrUndoVertex {
    double arc = 0.0;
    double startWidth = 0.0;
    double endWidth = 0.0;
    double z = 0.0;
};

// The vertex properties the vertex records restore through the entity's
// RestoreUndoProp (index: the vertex).
enum : int32_t {
    kUndoVertexZ = 10003,
    kUndoVertexStartWidth = 10012,
    kUndoVertexEndWidth = 10013,
    kUndoVertexArc = 10021,
};

// The text of a recorded value: one pointer, the characters apart only
// for a text that is not empty, so that a record of a number stays small.
class DrUndoText {
public:
    DrUndoText() = default;
    DrUndoText(const DrUndoText& other) { *this = other.c_str(); }
    DrUndoText(DrUndoText&&) noexcept = default;
    DrUndoText& operator=(const DrUndoText& other) {
        if (this != &other) *this = other.c_str();
        return *this;
    }
    DrUndoText& operator=(DrUndoText&&) noexcept = default;
    DrUndoText& operator=(const char16_t* text) {
        m_text = text && text[0] ? std::make_unique<std::u16string>(text) : nullptr;
        return *this;
    }

    const char16_t* c_str() const { return m_text ? m_text->c_str() : u""; }
    bool empty() const { return !m_text; }
    friend bool operator==(const DrUndoText& a, const char16_t* b) { return std::u16string_view(a.c_str()) == b; }

private:
    std::unique_ptr<std::u16string> m_text;
};

// One recorded value: a double, an int (also bytes and bools), a 64-bit
// record id, or a text.
struct DrUndoValue {
    double d = 0.0;
    int64_t i = 0;
    DrUndoText text;

    static DrUndoValue Double(double v) { DrUndoValue u; u.d = v; return u; }
    static DrUndoValue Int(int64_t v) { DrUndoValue u; u.i = v; return u; }
    static DrUndoValue Text(const char16_t* t) { DrUndoValue u; if (t) u.text = t; return u; }
};

// The pixel size of an image reference (resize records).
struct DrImageSize {
    int32_t pixelWidth = 0;
    int32_t pixelHeight = 0;
    int32_t filter = 0;
    double width = 0.0;
    double height = 0.0;
};

// One record of the history; the list knows which are committed (those up
// to its newest closed group's end).
class CUndoRecord : public CWvObject {
public:
    CUndoRecord(uint16_t kind, uint16_t valueType = kUndoValuePlain) : CWvObject(0, kind, valueType) {}
    CUndoRecord* Next() const { return static_cast<CUndoRecord*>(m_next); }
    CUndoRecord* Prev() const { return static_cast<CUndoRecord*>(m_prev); }
    uint16_t Kind() const { return m_type; }
};

// Records that point at one entity (kinds 11, 12, 13, 14, 21). The pointer
// becomes null when the entity is destroyed; the record then does nothing.
class CUndoEntityRecord : public CUndoRecord {
public:
    CUndoEntityRecord(uint16_t kind, DrDbEntity* e, uint16_t valueType = kUndoValuePlain)
        : CUndoRecord(kind, valueType), entity(e) {}
    // A property record's values are doubles (else ints or texts, by the
    // value type); it fills the header's padding.
    uint8_t doubleValues = 0;
    DrDbEntity* entity;
    // The entity's next older record in the history, while the undo list
    // keeps its index: it chains each entity's records, newest first, so
    // that forgetting an entity visits only its own records.
    CUndoEntityRecord* older = nullptr;
};

// The newest record of each entity some record of the history points at:
// open addressing over the entities' addresses, at most half full, so that
// recording a million entities allocates nothing per entity.
class DrUndoEntityIndex {
public:
    CUndoEntityRecord* Find(const DrDbEntity* e) const;
    // The entry of e, made (null) when there is none.
    CUndoEntityRecord*& At(const DrDbEntity* e);
    void Erase(const DrDbEntity* e);
    void Clear();
    bool IsEmpty() const { return m_count == 0; }
    size_t GetCount() const { return m_count; }

private:
    struct Slot {
        const DrDbEntity* key = nullptr;
        CUndoEntityRecord* value = nullptr;
    };
    size_t Home(const DrDbEntity* e) const;
    size_t SlotOf(const DrDbEntity* e) const;
    void Grow();

    std::vector<Slot> m_slots;  // empty, or a power of two
    size_t m_count = 0;
};

class CUndoDrwPropVar : public CUndoRecord {
public:
    CUndoDrwPropVar() : CUndoRecord(kUndoDrwProp) {}
    int32_t propId = 0;
    DrUndoValue oldValue;
    DrUndoValue newValue;
    int32_t reserved = 0;
};

// A value of an entity property record, 8 bytes: the double, the int (also
// bytes, bools and record ids) or the text the record's form names; the
// record makes and destroys the text. A million such records are what an
// erase of a million entities leaves.
class DrUndoSlot {
public:
    DrUndoSlot() : i(0) {}
    ~DrUndoSlot() {}
    DrUndoSlot(const DrUndoSlot&) = delete;
    DrUndoSlot& operator=(const DrUndoSlot&) = delete;
    union {
        double d;
        int64_t i;
        DrUndoText text;
    };
};

class CUndoEntPropVar : public CUndoEntityRecord {
public:
    CUndoEntPropVar(DrDbEntity* e, uint16_t valueType);
    ~CUndoEntPropVar() override;
    // The old or the new value as the setters take it.
    DrUndoValue Value(bool old) const;

    int32_t propId = 0;
    int32_t index = 0;
    DrUndoSlot oldValue;
    DrUndoSlot newValue;
};

class CUndoAddEntity : public CUndoEntityRecord {
public:
    explicit CUndoAddEntity(DrDbEntity* e) : CUndoEntityRecord(kUndoAddEntity, e) {}
};

class CUndoPlineVer : public CUndoEntityRecord {
public:
    explicit CUndoPlineVer(DrDbEntity* e) : CUndoEntityRecord(kUndoPlineVer, e) {}
    int32_t vertexIndex = 0;
    CGePoint position;
    int32_t subKind = 0;
    CGePoint formerFirst;
    // Sub-kinds 0 and 1: the rest of the vertex.
    DrUndoVertex vertex;
};

class CUndoPlineReduce : public CUndoEntityRecord {
public:
    explicit CUndoPlineReduce(DrDbEntity* e) : CUndoEntityRecord(kUndoPlineReduce, e) {}
};

class CUndoSelEdit : public CUndoRecord {
public:
    CUndoSelEdit() : CUndoRecord(kUndoSelEdit) {}
    int32_t subKind = 0;
    std::vector<uint64_t> ids;
    // An erase that is the only record of its entities' erased flags: the
    // block erased in, by its record id, whichever block undo is called
    // with (a block no longer there is left alone). 0: the block undone in.
    uint64_t blockId = 0;
    CGePoint pointA;
    CGePoint pointB;
    double value = 0.0;
};

class CUndoSelCopy : public CUndoRecord {
public:
    CUndoSelCopy() : CUndoRecord(kUndoSelCopy) {}
    std::vector<uint64_t> ids;
};

class CUndoSelAlign : public CUndoRecord {
public:
    CUndoSelAlign() : CUndoRecord(kUndoSelAlign) {}
    std::vector<uint64_t> ids;
    std::vector<CGePoint> offsets;
};

class CUndoExplode : public CUndoRecord {
public:
    CUndoExplode() : CUndoRecord(kUndoExplode) {}
    // Per exploded entity: its id, the count k of entities made, their ids.
    std::vector<uint64_t> values;
};

class CUndoJoin : public CUndoRecord {
public:
    CUndoJoin() : CUndoRecord(kUndoJoin) {}
    int32_t mode = 0;
    std::vector<uint64_t> ids;
};

// A change of the draw order (the block's entity list): one entity moved
// behind another (or to the head), or two entities swapped.
class CUndoDrawOrder : public CUndoRecord {
public:
    CUndoDrawOrder() : CUndoRecord(kUndoDrawOrder) {}
    bool swap = false;
    uint64_t id = 0;       // the moved entity, or the first of a swap
    uint64_t other = 0;    // the second of a swap
    uint64_t oldPrev = 0;  // the moved entity's predecessor before and after (0: the head)
    uint64_t newPrev = 0;
};

class CUndoResizeImage : public CUndoEntityRecord {
public:
    explicit CUndoResizeImage(DrDbEntity* e) : CUndoEntityRecord(kUndoResizeImage, e) {}
    DrImageSize oldSize;
    DrImageSize newSize;
};

// An entity's geometry snapshots (`DrDbEntity::GetGeometry`) before and
// after a change. Applying one first brings the entity's vertex count to the
// snapshot's size through the vertex undo operations (vertices appended, or
// deleted at the end where the entity takes index -1 for its last vertex,
// else at the front, so that the vertices kept keep what the snapshot does
// not hold), then restores the snapshot.
class CUndoEntGeometry : public CUndoEntityRecord {
public:
    explicit CUndoEntGeometry(DrDbEntity* e) : CUndoEntityRecord(kUndoEntGeometry, e) {}
    std::vector<uint8_t> before;
    std::vector<uint8_t> after;
};

// A block's base point: the block by its record id, found in the drawing's
// block table when applied (a block no longer there is left alone).
class CUndoBlockBase : public CUndoRecord {
public:
    CUndoBlockBase() : CUndoRecord(kUndoBlockBase) {}
    uint64_t blockId = 0;
    CGePoint oldPoint;
    CGePoint newPoint;
};

// The item of the temporary list an align record is built from: the entity
// id in the id field and the entity's own offset.
class CUndoEntMove : public CWvObject {
public:
    CUndoEntMove(uint64_t id, double dx, double dy) : CWvObject(id, 0, 0), offset{dx, dy} {}
    CGePoint offset;
};

class DrUndoList {
public:
    DrUndoList() = default;
    ~DrUndoList();
    DrUndoList(const DrUndoList&) = delete;
    DrUndoList& operator=(const DrUndoList&) = delete;

    void BeginGroup();
    void EndGroup();
    // Reverts the newest closed group not yet undone; false when none.
    bool Undo(DrDbBlock* block);
    // Applies the oldest undone group again; false when none.
    bool Redo(DrDbBlock* block);
    void Clear();

    bool IsGroupOpen() const { return m_groupOpen != 0; }
    bool IsRecording() const { return m_recording != 0; }
    // Refused (false) while a group is open.
    bool SetRecording(bool on);
    // For the creators' internal setup, which switch recording off and back
    // on inside an open group.
    void SetRecordingRaw(bool on) { m_recording = on ? 1 : 0; }
    // A group is open and recording is on: changes are to be recorded.
    bool WantsRecords() const { return m_groupOpen && m_recording; }

    CWvList& GetRecords() { return m_records; }
    CUndoRecord* GetRedoPosition() const { return m_redo; }
    // Whether a record of the history lies in a closed group (a walk back
    // from the newest committed record).
    bool IsCommitted(const CUndoRecord* record) const;
    DrDbBlock* GetBlock() const { return m_block; }
    DrDrawing* GetDrawing() const { return m_drawing; }

    // ---- Recording (the caller tests WantsRecords first) ----
    void RecordDrwPropInt(int32_t propId, int32_t oldValue, int32_t newValue);
    void RecordDrwPropDouble(double oldValue, double newValue);
    void RecordEntPropDouble(DrDbEntity* e, int32_t propId, double oldValue, double newValue, int32_t index);
    void RecordEntPropInt(DrDbEntity* e, int32_t propId, int32_t oldValue, int32_t newValue);
    void RecordEntPropBool(DrDbEntity* e, int32_t propId, uint8_t oldValue, uint8_t newValue);
    void RecordEntPropRef(DrDbEntity* e, int32_t propId, uint64_t oldId, uint64_t newId);
    void RecordEntPropText(DrDbEntity* e, int32_t propId, const char16_t* oldText, const char16_t* newText);
    void RecordAddEntity(DrDbEntity* e);
    // The polyline records take the vertex's index (-1 when not in the
    // polyline), position and the rest of its data, found by the polyline
    // class.
    void RecordPlineVertexDeleted(DrDbEntity* pline, int32_t index, const CGePoint& position,
                                  const DrUndoVertex& vertex = {});
    void RecordPlineVertex(DrDbEntity* pline, int32_t index, const CGePoint& position,
                           const DrUndoVertex& vertex = {});
    void RecordPlineReverse(DrDbEntity* pline);
    void RecordPlineStartVertex(DrDbEntity* pline, int32_t index, const CGePoint& position, const CGePoint& formerFirst);
    void RecordPlineReduce(DrDbEntity* pline);
    // Id lists: any list whose items carry entity ids in their id field.
    void RecordSelErase(const CWvList& ids);
    // block: the block erased in, where the record alone is to bring the
    // entities back (their erased flags were not recorded one by one); null
    // where each entity's flag has a record of its own beside it.
    void RecordSelErase(std::vector<uint64_t> ids, const DrDbBlock* block = nullptr);
    // The block's entity ids grow along its list: each id is there once, so
    // an id record finds again exactly the entities it was made of.
    static bool IdsAscend(const DrDbBlock& block);
    void RecordSelMove(const CWvList& ids, double dx, double dy);
    void RecordSelRotate(const CWvList& ids, const CGePoint& base, double angle);
    void RecordSelScale(const CWvList& ids, const CGePoint& base, double factor);
    void RecordSelMirror(const CWvList& ids, const CGePoint& a, const CGePoint& b);
    void RecordSelCopy(const CWvList& ids);
    // A list of CUndoEntMove items.
    void RecordSelAlign(const CWvList& moves);
    // Items carrying the group values (id, k, k ids) in their id fields.
    void RecordExplode(const CWvList& values);
    void RecordExplode(const std::vector<uint64_t>& values);
    void RecordJoin(const CWvList& ids, int32_t mode);
    // The entity has just moved in its block's list from behind oldPrev
    // (null: the head) to its present place.
    void RecordDrawOrder(const DrDbEntity& moved, const DrDbEntity* oldPrev);
    void RecordDrawSwap(const DrDbEntity& a, const DrDbEntity& b);
    // The image's present size (GetImageSize) is the new one.
    void RecordResizeImage(DrDbEntity* image, const DrImageSize& oldSize);
    // The block's present base point is the new one.
    void RecordBlockBasePoint(DrDbBlock* block, const CGePoint& oldPoint);
    // The entity's present geometry is the new one.
    void RecordEntGeometry(DrDbEntity* e, std::vector<uint8_t> before);

    // An entity is being destroyed: every record that points at it stops
    // pointing at it, so undo and redo never touch freed memory. Visits only
    // the entity's own records.
    void ForgetEntity(const DrDbEntity* e);
    // The records visited to make and keep the entity chains and to forget
    // entities (a measure of that work, for tests).
    uint64_t GetChainVisits() const { return m_chainVisits; }
    // An entity of block changed where it lies, joined or left: inside an
    // edit's group (open from BeginGroup to EndGroup, recorded or not) the
    // block's extents are made again once, when the group ends, unless a
    // walk made them since; outside a group nothing is noted.
    void NoteExtentsChange(DrDbBlock* block);
    // A block is being destroyed: it is no longer noted.
    void ForgetBlock(const DrDbBlock* block);
    // The walks over a block that undo and redo made to update its extents
    // (a measure of that work, for tests).
    uint64_t GetExtentsWalks() const { return m_extentsWalks; }

private:
    void Append(CUndoRecord* record);
    void AppendRef(CUndoEntityRecord* record);
    void DeleteUncommitted();
    // The index of the entities' records: made by one walk over the history
    // when an entity with records is destroyed, kept up by the records made
    // and dropped after that, and dropped when an operation begins, so that
    // recording costs nothing per entity while no entity is destroyed.
    void BuildIndex();
    void DropIndex();
    // Takes a record about to be destroyed out of its entity's chain.
    void Unchain(CUndoRecord* record);
    void Apply(CUndoRecord* record, bool undo);
    void ApplyDrwProp(CUndoDrwPropVar& r, bool undo);
    void ApplyEntProp(CUndoEntPropVar& r, bool undo);
    void ApplyPlineVer(CUndoPlineVer& r, bool undo);
    void ApplyEntGeometry(CUndoEntGeometry& r, bool undo);
    void ApplySelEdit(CUndoSelEdit& r, bool undo);
    void ApplyDrawOrder(const CUndoDrawOrder& r, bool undo);
    // The extents of the block undone in (of the entity's block) are made
    // again; while a group is applied, once at its end.
    void UpdateBlockExtents() { UpdateExtentsOf(m_block); }
    void UpdateExtentsOf(DrDbBlock* block);
    void ApplyGroupEnd();

    uint8_t m_groupOpen = 0;
    bool m_editing = false;  // from BeginGroup to EndGroup, recording or not
    bool m_applying = false;
    std::vector<DrDbBlock*> m_staleExtents;  // while m_editing or m_applying
    uint64_t m_extentsWalks = 0;
    CWvList m_records;
    // The newest committed record: every record after it is uncommitted (a
    // group not closed, or the undone groups once new work drops them).
    CWvObject* m_committed = nullptr;
    CUndoRecord* m_redo = nullptr;
    DrDrawing* m_drawing = nullptr;
    DrDbBlock* m_block = nullptr;
    uint8_t m_recording = 1;
    // Entities some record points at, with their newest records (while
    // m_indexed).
    DrUndoEntityIndex m_refs;
    bool m_indexed = false;
    uint64_t m_chainVisits = 0;
};

// The host's undo call: refused (false) without a block or while a group is
// open with recording on; else Redo or Undo.
bool UndoFromHost(DrUndoList& list, DrDbBlock* block, bool redo);
// The host's record call: 0 begin, 1 end, 2 clear; false when refused.
bool RecordFromHost(DrUndoList& list, int32_t operation);

// An undo group of a drawing's list for the lifetime of the object (nothing
// without a drawing).
class DrUndoGroupScope {
public:
    explicit DrUndoGroupScope(DrDrawing* drawing);
    ~DrUndoGroupScope() {
        if (m_undo) m_undo->EndGroup();
    }
    DrUndoGroupScope(const DrUndoGroupScope&) = delete;
    DrUndoGroupScope& operator=(const DrUndoGroupScope&) = delete;

private:
    DrUndoList* m_undo = nullptr;
};

// Switches a drawing's undo recording off for the lifetime of the object, so
// that an operation writing one record of its own can let the entities
// change; it notes first whether the operation is to record at all (a group
// open and recording on).
class DrRecordingPause {
public:
    explicit DrRecordingPause(DrDrawing* drawing);
    explicit DrRecordingPause(DrDbBlock& block);
    ~DrRecordingPause() { Restore(); }
    DrRecordingPause(const DrRecordingPause&) = delete;
    DrRecordingPause& operator=(const DrRecordingPause&) = delete;

    // Puts the recording state back early (the destructor does it too).
    void Restore() {
        if (m_undo) m_undo->SetRecordingRaw(m_was);
    }
    bool Records() const { return m_records; }
    DrUndoList* Undo() const { return m_undo; }

private:
    DrUndoList* m_undo = nullptr;
    bool m_records = false;
    bool m_was = true;
};
