// DrDbDimOrd: the ordinate dimension, type 133. It labels a feature point
// with its x (X datum) or y (Y datum) and draws a leader in the datum's
// direction from the feature point to the text; no extension lines and no
// arrowheads.
#pragma once

#include "entities/dims/DrDbDim.h"

template <class E>
struct DrPropEntry;
template <class E>
struct DrRecordedFields;

class DrDbDimOrd : public DrDbDim {
public:
    static constexpr int kGeometrySize = 32;
    // Flag word: the text lines up with the feature point; the X datum.
    static constexpr int32_t kFlagAligned = 0x1;
    static constexpr int32_t kFlagXDatum = 0x2;
    enum : int { kIdXDatum = 6101, kIdDpX = 6102, kIdDpY = 6103, kIdTpX = 6104, kIdTpY = 6105 };

    DrDbDimOrd(DrDbBlock* block, uint64_t id);
    static DrDbDimOrd* Create(DrDbBlock* block) { return new DrDbDimOrd(block, 0); }
    static void Register();

    CGePoint GetDefPoint() const { return m_dp; }
    CGePoint GetTextPoint() const { return m_tp; }
    bool IsXAxis() const { return (GetDimFlags() & kFlagXDatum) != 0; }
    bool IsTextAligned() const { return (GetDimFlags() & kFlagAligned) != 0; }

    // None of the setters regenerates.
    void SetXAxis(bool isX);
    void SetDefPoint(const CGePoint& p);
    // Negative snap: half the style's text height times its overall scale.
    void SetTextPoint(const CGePoint& p, double snap);
    void SetDefPointX(double x) { SetDefPoint({x, m_dp.y}); }
    void SetDefPointY(double y) { SetDefPoint({m_dp.x, y}); }
    void SetTextPointX(double x) { SetTextPoint({x, m_tp.y}, -1.0); }
    void SetTextPointY(double y) { SetTextPoint({m_tp.x, y}, -1.0); }
    // The points an operation records (DrRecordedChange).
    static const DrRecordedFields<DrDbDimOrd> kRecorded;

    // The name of its own kind.
    const char16_t* GetTypeName() const override { return u"Ordinate Dimension"; }
    bool WriteToStream(CWvStream& stream) override;
    bool ReadFromStream(CWvStream& stream) override;
    DrDbEntity* CloneInto(const DrCreateContext& at) override;
    void Tessellate(CDispBuffer& buffer) override;
    double Regen() override;
    int GetGeometrySize() const override { return kGeometrySize; }
    void GetGeometry(uint8_t* buffer) const override;
    void SetGeometry(const uint8_t* buffer) override;
    bool GetGripPoint(int index, DrGrip& grip) override;
    bool MoveGrip(int index, const CGePoint& point, uint32_t keys) override;
    void Move(double dx, double dy) override;
    void Scale(const CGePoint* base, double sx, double sy) override;
    double Rotate(const CGePoint* base, double angle) override;
    void Mirror(const CGeLine& line) override;
    int GetPropCount() override { return 9; }
    bool GetPropRow(int row, DrPropRowDef& def) override;
    bool GetPropText(int id, char16_t* out, size_t capacity) override;
    bool SetPropText(int id, const char16_t* text) override;
    bool GetPropValue(int id, DrPropValue& value) override;
    int SetPropValue(int id, const DrPropValue& value) override;
    bool RestoreUndoProp(int32_t propId, const DrUndoValue& value, int32_t index) override;

private:
    // The numeric properties: the axis and the points.
    static const DrPropEntry<DrDbDimOrd> kProps[];
    void UpdateMeasurement() { SetMeasurement(IsXAxis() ? m_dp.x : m_dp.y); }

    CGePoint m_dp, m_tp;
};
