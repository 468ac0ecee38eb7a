// DrDbDimAli: the aligned dimension, type 132. It measures the true distance
// between two definition points and draws a dimension line parallel to them
// through the text point, with two extension lines, two arrowheads and the
// measured text.
#pragma once

#include "entities/dims/DrDbDimTwoPoint.h"

template <class E>
struct DrPropEntry;
template <class E>
struct DrRecordedFields;

class DrDbDimAli : public DrDbDimTwoPoint {
public:
    enum : int { kIdDp1X = 6051, kIdDp1Y = 6052, kIdDp2X = 6053, kIdDp2Y = 6054, kIdTpX = 6055, kIdTpY = 6056 };

    DrDbDimAli(DrDbBlock* block, uint64_t id);
    static DrDbDimAli* Create(DrDbBlock* block) { return new DrDbDimAli(block, 0); }
    static void Register();

    // Neither setter regenerates; a centred text moves to the middle of the
    // new line.
    void SetDefPoint1(const CGePoint& p) override;
    void SetDefPoint2(const CGePoint& p) override;
    // snap 0 places the point as given; negative: half the style's text
    // height times its overall scale. centreOnly: only the distance along
    // the line to its middle snaps.
    void SetTextPoint(const CGePoint& p, double snap, bool centreOnly) override;
    // The points an operation records (DrRecordedChange).
    static const DrRecordedFields<DrDbDimAli> kRecorded;

    const char16_t* GetTypeName() const override { return u"Aligned Dimension"; }
    bool WriteToStream(CWvStream& stream) override;
    bool ReadFromStream(CWvStream& stream) override;
    DrDbEntity* CloneInto(const DrCreateContext& at) override;
    void Tessellate(CDispBuffer& buffer) override;
    double Regen() override;
    bool MoveGrip(int index, const CGePoint& point, uint32_t keys) override;
    void Move(double dx, double dy) override;
    void Scale(const CGePoint* base, double sx, double sy) override;
    double Rotate(const CGePoint* base, double angle) override;
    void Mirror(const CGeLine& line) override;
    int GetPropCount() override { return 10; }
    bool GetPropRow(int row, DrPropRowDef& def) override;
    bool GetPropText(int id, char16_t* out, size_t capacity) override;
    bool SetPropText(int id, const char16_t* text) override;
    bool GetPropValue(int id, DrPropValue& value) override;
    int SetPropValue(int id, const DrPropValue& value) override;
    bool RestoreUndoProp(int32_t propId, const DrUndoValue& value, int32_t index) override;

private:
    // The numeric properties: the points.
    static const DrPropEntry<DrDbDimAli> kProps[];
    void UpdateAngle();
};
