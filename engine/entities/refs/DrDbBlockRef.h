// DrDbBlockRef: the block reference (type 105). It places the contents of a
// block definition at an insertion point with its own scales and rotation,
// optionally repeated as a rectangular array, and owns the attribute values
// that fill the definition's attribute definitions. The definition's
// entities are never copied: drawing, boxes, hit tests, snaps and explode
// walk them through one insertion level per nesting depth.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/CWvList.h"
#include "database/entity/DrDbEntity.h"
#include "geometry/CGeInsXform.h"

class DrAttrib;
class DrDbAttdef;

// Metres per unit of the insert-unit codes 0-20 (0 for undefined or a code
// outside the table); the UI key of each code.
double InsUnitMetres(int32_t code);
const char16_t* InsUnitKey(int32_t code);

template <class E>
struct DrPropEntry;

template <class E>
struct DrRecordedFields;

class DrDbBlockRef : public DrDbBoundedEntity {
public:
    // The placement a transform records (DrRecordedChange).
    static const DrRecordedFields<DrDbBlockRef> kRecorded;
    static constexpr int kGeometrySize = 80;
    static constexpr int kMaxArray = 1000;
    static constexpr double kMinScale = 1e-7;
    static constexpr double kMaxScale = 1e9;
    // Property ids of the attribute value rows start here.
    static constexpr int kAttribPropBase = 30100;
    // Snap candidates gathered per array instance.
    static constexpr int kMaxSnapCandidates = 8;
    // File versions of the record layout.
    static constexpr int32_t kVersionArray = 73;
    static constexpr int32_t kVersionValues = 37;
    static constexpr int32_t kVersionValueRecord = 154;

    DrDbBlockRef(DrDbBlock* owner, uint64_t id);
    ~DrDbBlockRef() override;
    static DrDbEntity* Create(DrDbBlock* owner);

    // ---- The referenced block ----
    // The referenced block, or null when none is linked or the drawing's
    // block table no longer holds it (a reference whose block is gone is
    // treated as empty everywhere).
    DrDbBlock* GetRefBlock() const;
    uint64_t GetBlockId() const { return m_blockId; }
    // Links a block (null refused); a block with attribute definitions
    // resets the values to its defaults. Reports property 5531.
    bool SetRefBlock(DrDbBlock* block);
    bool SetBlockByName(const char16_t* name);
    bool SetBlockById(uint64_t id);
    // Looks the stored block id up; false when missing or empty.
    bool LinkBlock();
    bool HasAttribDefs() const;
    // True when the referenced block reaches itself through nested
    // references: such a block never gets valid extents.
    bool IsCyclic() const;

    // ---- Attribute values ----
    CWvList& GetAttribs() { return m_attribs; }
    DrAttrib* GetFirstAttrib() const;
    int CountAttribs() const { return m_attribs.GetCount(); }
    DrAttrib* GetAttribAt(int index) const;
    void SyncAttribs();
    // The values fill the definitions of the block linked now: synced when
    // it has attribute definitions, unlinked otherwise. After a copy from
    // another drawing or a refill of the block, no value keeps a link to a
    // definition that is not the block's.
    void RelinkAttribs();
    // First value whose tag equals tag ignoring case.
    DrAttrib* FindAttrib(const char16_t* tag) const;
    // Appends a value with the definition's tag and default value, linked.
    DrAttrib* AddAttribFromDef(DrDbAttdef* def);
    // Appends a copy of tag, value and link (offset 0).
    DrAttrib* AddAttribCopy(const DrAttrib& source);
    // Appends an unmatched value (the API's attribute adder).
    DrAttrib* AddAttrib(const char16_t* tag, const char16_t* value);
    // Block, placement and array; the values when the block has definitions.
    void CopyFrom(const DrDbBlockRef& other);

    // ---- Placement ----
    CGePoint GetInsPoint() const { return m_ins; }
    double GetScaleX() const { return m_sx; }
    double GetScaleY() const { return m_sy; }
    double GetAngle() const { return m_angle; }
    int32_t GetArrayRows() const { return m_rows; }
    int32_t GetArrayCols() const { return m_cols; }
    double GetArrayRowStep() const { return m_rowStep; }
    double GetArrayColStep() const { return m_colStep; }
    double GetArrayAngle() const { return m_arrayAngle; }
    const CGeRect& GetSingleBox() const { return m_singleBox; }

    // False when unchanged (unless forced) or while changes are not reported.
    bool SetInsPoint(const CGePoint& p, bool force = false);
    void SetInsX(double x);
    void SetInsY(double y);
    bool SetScale(double sx, double sy);
    bool SetScaleUniform(double s);
    bool SetScaleX(double s);
    bool SetScaleY(double s);
    void SetAngle(double a);
    bool SetArrayCols(int n);
    bool SetArrayRows(int n);
    bool SetArrayColStep(double d);
    bool SetArrayRowStep(double d);
    bool SetArrayAngle(double a);

    // ---- Insertion levels ----
    int InstanceCount() const { return m_rows * m_cols; }
    // The insertion point of instance k (row k / columns, column k % columns).
    CGePoint InstanceInsertion(int k) const;
    // One chain level of the referenced block at an insertion point.
    CGeInsXform MakeLevel(const CGePoint& insertion, const CGeInsXform* outer) const;

    // ---- Hit test helpers ----
    bool HitEntity(DrDbEntity* entity, const CGeRect& rect, bool crossing, bool insideFill,
                   const CGeInsXform* chain);
    bool HitTextEntity(DrDbEntity* entity, const CGeRect& rect, bool crossing, bool insideFill,
                       const CGeInsXform* chain);

    // Clones the first instance's entities into the holding block; count and
    // first new entity out. False without a block.
    bool ExplodeInto(int& count, DrDbEntity*& first);

    // ---- Entity operations ----
    const char16_t* GetTypeName() const override { return u"Block Reference"; }
    bool WriteToStream(CWvStream& stream) override;
    bool ReadFromStream(CWvStream& stream) override;
    DrDbEntity* CloneInto(const DrCreateContext& at) override;
    void ResolveRefs(const DrDbEntity* source, DrDrawing* target) override;
    void Tessellate(CDispBuffer&) override {}
    double Regen() override;
    bool HitRect(const CGeRect& rect, bool crossing, bool insideFill) override;
    bool GetSnap(DrSnapRequest& request) override;
    int GetGeometrySize() const override { return kGeometrySize; }
    void GetGeometry(uint8_t* buffer) const override;
    void SetGeometry(const uint8_t* buffer) override;
    bool GetGripPoint(int index, DrGrip& grip) override;
    bool MoveGrip(int index, const CGePoint& point, uint32_t keys) override;
    void Move(double dx, double dy) override;
    void Scale(const CGePoint* base, double sx, double sy) override;
    double Rotate(const CGePoint* base, double angle) override;
    void Mirror(const CGeLine& line) override;
    bool Explode() override;
    bool Offset(double, int& count, DrDbEntity*& made) override {
        count = 0;
        made = nullptr;
        return false;
    }
    void MoveUnused(double dx, double dy) override { Move(dx, dy); }
    int GetPropCount() override;
    bool GetPropRow(int row, DrPropRowDef& def) override;
    bool GetPropText(int id, char16_t* out, size_t capacity) override;
    bool SetPropText(int id, const char16_t* text) override;
    bool GetPropValue(int id, DrPropValue& value) override;
    int SetPropValue(int id, const DrPropValue& value) override;

    // Undo and redo of the placement, array and block properties.
    bool RestoreUndoProp(int32_t propId, const DrUndoValue& value, int32_t index) override;

    // The plain grips of the reference for its block and drawing: 1, 2 or 10.
    int PlainGripCount() const;

private:
    static const DrPropEntry<DrDbBlockRef> kProps[];
    bool Reporting() const;
    void ReportDouble(int id, double oldValue, double newValue);
    void ReportInt(int id, int32_t oldValue, int32_t newValue);
    bool ScaleAccepted(double s) const;
    // The box of one definition entity through a level (attribute
    // definitions through their value); false when it contributes nothing.
    bool EntityBox(DrDbEntity* e, const CGeInsXform& level, CGeRect& out);
    bool ReadLegacyValue(CWvStream& stream);
    bool GripScaleAbout(const CGePoint& fixed, double f);

    uint64_t m_blockId = 0;
    DrDbBlock* m_refBlock = nullptr;
    CGePoint m_ins;
    double m_sx = 1.0;
    double m_sy = 1.0;
    double m_angle = 0.0;
    CWvList m_attribs;
    int32_t m_rows = 1;
    int32_t m_cols = 1;
    double m_rowStep = 1.0;
    double m_colStep = 1.0;
    double m_arrayAngle = 0.0;
    CGeRect m_singleBox;
};

void RegisterBlockRefClass();

// After a drawing file was read: every reference that is not erased is
// linked to its block by id and its values synced; a reference whose block
// is missing or empty is erased. Returns the number erased.
int LinkBlockRefsAfterLoad(DrDrawing* drawing);
