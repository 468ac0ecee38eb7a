// DrDbXref: the external reference (type 199). It shows the model space of
// another drawing file at an insertion point with scales and a rotation. The
// file is not copied: the entity keeps its name and a link to the cache
// record (DrXrefDrw) that holds the loaded drawing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "database/entity/DrCreateContext.h"
#include "database/entity/DrDbEntity.h"

struct CGeInsXform;
class DrXrefDrw;

template <class E>
struct DrPropEntry;

template <class E>
struct DrRecordedFields;

class DrDbXref : public DrDbBoundedEntity {
public:
    // The placement a transform records (DrRecordedChange); then the
    // reference is marked for regen, in a preview too.
    static const DrRecordedFields<DrDbXref> kRecorded;
    static constexpr int kGeometrySize = 40;
    static constexpr int kPropRowCount = 8;
    static constexpr size_t kFileNameMax = 259;
    // The box of a referenced model space without extents.
    static constexpr double kEmptyModelSize = 100.0;

    DrDbXref(DrDbBlock* block, uint64_t id);
    ~DrDbXref() override;
    static DrDbEntity* Create(DrDbBlock* block);
    // The API's adder: the entity in the block, linked to the cache record
    // of the file (not loaded), placed, regenerated and reported as added
    // as the creation context says.
    static DrDbXref* AddToBlock(const DrCreateContext& at, const char16_t* fileName, double x, double y, double sx,
                                double sy, double angle);

    // ---- The referenced file ----
    const char16_t* GetFileName() const { return m_fileName.c_str(); }
    // At most 259 characters.
    void SetFileName(const char16_t* text);
    // The record while it is still in the cache, else null.
    DrXrefDrw* GetXrefDrw() const;
    // Links the record and counts this entity in its use count; the record
    // linked before is released.
    void SetXrefDrw(DrXrefDrw* record);
    // Releases the record and drops the link.
    void ReleaseXrefDrw();
    // The first block of the loaded drawing, or null.
    DrDbBlock* GetModelSpace() const;

    // The model space's entities hit through this reference's level on top
    // of the outer chain (crossing only; a drawing already being walked
    // counts as empty).
    bool HitThroughLevel(const CGeRect& rect, bool crossing, bool insideFill, const CGeInsXform* outer);

    // ---- Placement ----
    CGePoint GetInsPoint() const { return m_ins; }
    double GetScaleX() const { return m_sx; }
    double GetScaleY() const { return m_sy; }
    double GetAngle() const { return m_angle; }
    void SetInsPoint(const CGePoint& p);
    void SetInsX(double x) { SetInsPoint({x, m_ins.y}); }
    void SetInsY(double y) { SetInsPoint({m_ins.x, y}); }
    bool SetScale(double sx, double sy);
    bool SetScaleX(double s);
    bool SetScaleY(double s);
    void SetAngle(double a);

    // ---- Entity operations ----
    const char16_t* GetTypeName() const override { return u"External Reference"; }
    bool WriteToStream(CWvStream& stream) override;
    bool ReadFromStream(CWvStream& stream) override;
    DrDbEntity* CloneInto(const DrCreateContext& at) override;
    void ResolveRefs(const DrDbEntity*, DrDrawing*) override {}
    void Tessellate(CDispBuffer&) override {}
    double Regen() override;
    bool HitRect(const CGeRect& rect, bool crossing, bool insideFill) override;
    bool GetSnap(DrSnapRequest&) override { return false; }
    int GetGeometrySize() const override { return kGeometrySize; }
    void GetGeometry(uint8_t* buffer) const override;
    void SetGeometry(const uint8_t* buffer) override;
    bool GetGripPoint(int index, DrGrip& grip) override;
    bool MoveGrip(int index, const CGePoint& point, uint32_t keys) override;
    void Move(double dx, double dy) override;
    void Scale(const CGePoint* base, double sx, double sy) override;
    double Rotate(const CGePoint* base, double angle) override;
    void Mirror(const CGeLine& line) override;
    bool Explode() override { return false; }
    bool Offset(double, int& count, DrDbEntity*& made) override {
        count = 0;
        made = nullptr;
        return false;
    }
    void MoveUnused(double dx, double dy) override { Move(dx, dy); }
    int GetPropCount() override { return kPropRowCount; }
    bool GetPropRow(int row, DrPropRowDef& def) override;
    bool GetPropText(int id, char16_t* out, size_t capacity) override;
    bool SetPropText(int id, const char16_t* text) override;
    bool GetPropValue(int id, DrPropValue& value) override;
    int SetPropValue(int id, const DrPropValue& value) override;

    // Undo and redo of the placement properties.
    bool RestoreUndoProp(int32_t propId, const DrUndoValue& value, int32_t index) override;

private:
    static const DrPropEntry<DrDbXref> kProps[];
    bool ScaleAbout(const CGePoint& fixed, double f);

    DrXrefDrw* m_record = nullptr;
    std::u16string m_fileName;
    CGePoint m_ins;
    double m_sx = 1.0;
    double m_sy = 1.0;
    double m_angle = 0.0;
};

void RegisterXrefClass();
