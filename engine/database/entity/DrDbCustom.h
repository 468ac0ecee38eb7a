// DrDbCustom: the entity that keeps a record whose type code has no class,
// as opaque bytes after the common record, so that it is saved unchanged.
#pragma once

#include <vector>

#include "database/entity/DrDbEntity.h"

class DrDbCustom : public DrDbBoundedEntity {
public:
    DrDbCustom(DrDbBlock* block, uint64_t id);

    const std::vector<uint8_t>& GetData() const { return m_data; }
    void SetData(std::vector<uint8_t> data) { m_data = std::move(data); }
    // A value the host keeps with an entity it created (not saved).
    int32_t GetHostValue() const { return m_hostValue; }
    void SetHostValue(int32_t value) { m_hostValue = value; }
    // The type code the record had in its file; the block writes it back so
    // that a record of an unknown class keeps its identity. 0: kEntCustom.
    int16_t GetFileType() const { return m_fileType; }
    int16_t GetWrittenType() const override { return m_fileType ? m_fileType : GetType(); }
    void SetFileType(int16_t type) { m_fileType = type; }

    const char16_t* GetTypeName() const override { return u"Custom"; }
    bool WriteToStream(CWvStream& stream) override;
    bool ReadFromStream(CWvStream& stream) override;
    DrDbEntity* CloneInto(const DrCreateContext&) override { return nullptr; }
    void ResolveRefs(const DrDbEntity*, DrDrawing*) override {}
    void Tessellate(CDispBuffer&) override {}
    double Regen() override;
    bool HitRect(const CGeRect&, bool, bool) override { return false; }
    bool GetSnap(DrSnapRequest&) override { return false; }
    int GetGeometrySize() const override { return 0; }
    void GetGeometry(uint8_t*) const override {}
    void SetGeometry(const uint8_t*) override {}
    bool GetGripPoint(int, DrGrip&) override { return false; }
    bool MoveGrip(int, const CGePoint&, uint32_t) override { return false; }
    void Move(double, double) override {}
    void Scale(const CGePoint*, double, double) override {}
    double Rotate(const CGePoint*, double) override { return 0.0; }
    void Mirror(const CGeLine&) override {}
    bool Explode() override { return false; }
    bool Offset(double, int&, DrDbEntity*&) override { return false; }
    void MoveUnused(double, double) override {}
    int GetPropCount() override { return 0; }
    bool GetPropRow(int, DrPropRowDef&) override { return false; }
    bool GetPropText(int, char16_t*, size_t) override { return false; }
    bool SetPropText(int, const char16_t*) override { return false; }
    bool GetPropValue(int id, DrPropValue& value) override;
    int SetPropValue(int id, const DrPropValue& value) override;

private:
    std::vector<uint8_t> m_data;
    int32_t m_hostValue = 0;
    int16_t m_fileType = 0;
};
