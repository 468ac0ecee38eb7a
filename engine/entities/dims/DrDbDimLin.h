// DrDbDimLin: the linear (rotated) dimension, type 131. It measures the
// distance between two definition points along the rotation angle and draws
// a dimension line in that direction through the text point, two extension
// lines, two arrowheads and the measured text.
#pragma once

#include "entities/dims/DrDbDimTwoPoint.h"

template <class E>
struct DrPropEntry;
template <class E>
struct DrRecordedFields;

class DrDbDimLin : public DrDbDimTwoPoint {
public:
    enum : int {
        kIdAngle = 6121, kIdDp1X = 6122, kIdDp1Y = 6123, kIdDp2X = 6124, kIdDp2Y = 6125, kIdTpX = 6126,
        kIdTpY = 6127,
    };

    DrDbDimLin(DrDbBlock* block, uint64_t id);
    static DrDbDimLin* Create(DrDbBlock* block) { return new DrDbDimLin(block, 0); }
    static void Register();

    void SetDefPoint1(const CGePoint& p) override;
    void SetDefPoint2(const CGePoint& p) override;
    // snap 0 places the point as given; negative: half the style's text
    // height times its overall scale.
    void SetTextPoint(const CGePoint& p, double snap, bool alongLine) override;
    void SetAngle(double angle);
    // The points an operation records (DrRecordedChange).
    static const DrRecordedFields<DrDbDimLin> kRecorded;

    const char16_t* GetTypeName() const override { return u"Rotated Dimension"; }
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
    int GetPropCount() override { return 11; }
    bool GetPropRow(int row, DrPropRowDef& def) override;
    bool GetPropText(int id, char16_t* out, size_t capacity) override;
    bool SetPropText(int id, const char16_t* text) override;
    bool GetPropValue(int id, DrPropValue& value) override;
    int SetPropValue(int id, const DrPropValue& value) override;
    bool RestoreUndoProp(int32_t propId, const DrUndoValue& value, int32_t index) override;

private:
    // The numeric properties: the rotation and the points.
    static const DrPropEntry<DrDbDimLin> kProps[];
    void UpdateLine();
};

// Registers the linear dimension and the leader with the block reader.
void RegisterDimEntities();
