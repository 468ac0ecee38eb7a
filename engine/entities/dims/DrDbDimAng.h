// DrDbDimAng: the angular dimension, type 136. It measures the angle
// between two directions and draws it as an arc about the vertex, with
// extension lines from the measured objects to the arc, an arrowhead at each
// end of the arc and the angle text along the arc or beyond its ends.
// Three-point mode: a centre and two definition points give the directions.
// Two-line mode: two lines (start and end each) give four rays from their
// intersection. In both the arc point fixes the radius and the side.
#pragma once

#include "entities/dims/DrDbDim.h"

template <class E>
struct DrPropEntry;
template <class E>
struct DrRecordedFields;

class DrDbDimAng : public DrDbDim {
public:
    static constexpr int kGeometrySize = 160;
    // Flag word bits.
    static constexpr int32_t kFlagTextOnArc = 0x04;
    static constexpr int32_t kFlagRadialKept = 0x08;
    static constexpr int32_t kFlagTwoLines = 0x10;
    static constexpr int32_t kFlagNoArc = 0x20;
    static constexpr int32_t kFlagExt1Hidden = 0x40;
    static constexpr int32_t kFlagExt2Hidden = 0x80;
    enum : int {
        kIdThreePoint = 6011, kIdTwoLines = 6012, kIdCpX = 6013, kIdCpY = 6014, kIdDp1X = 6015, kIdDp1Y = 6016,
        kIdDp2X = 6017, kIdDp2Y = 6018, kIdV11X = 6021, kIdV11Y = 6022, kIdV12X = 6023, kIdV12Y = 6024,
        kIdV21X = 6025, kIdV21Y = 6026, kIdV22X = 6027, kIdV22Y = 6028, kIdApX = 6029, kIdApY = 6030,
        kIdExt1 = 6031, kIdExt2 = 6032, kIdRadius = 6033, kIdTextPos = 6034,
    };
    // Files before this version carry the older layout.
    static constexpr int32_t kVersionArcPoint = 53;

    DrDbDimAng(DrDbBlock* block, uint64_t id);
    static DrDbDimAng* Create(DrDbBlock* block) { return new DrDbDimAng(block, 0); }
    static void Register();

    bool IsTwoLineMode() const { return (GetDimFlags() & kFlagTwoLines) != 0; }
    bool HasArc() const { return (GetDimFlags() & kFlagNoArc) == 0; }
    CGePoint GetCenter() const { return m_centre; }
    // Three-point mode: points on the rays; two-line mode: the line starts.
    CGePoint GetDefPoint1() const { return m_dp1; }
    CGePoint GetDefPoint2() const { return m_dp2; }
    CGePoint GetLine1End() const { return m_line1End; }
    CGePoint GetLine2End() const { return m_line2End; }
    CGePoint GetArcPoint() const { return m_arcPoint; }
    double GetTextPosition() const { return m_textPos; }
    // Derived by the last regeneration that found an arc.
    CGePoint GetArcStart() const { return m_arcStart; }
    CGePoint GetArcEnd() const { return m_arcEnd; }
    CGePoint GetExtOrigin1() const { return m_ext1; }
    CGePoint GetExtOrigin2() const { return m_ext2; }
    CGePoint GetArrowBase1() const { return m_arrow1; }
    CGePoint GetArrowBase2() const { return m_arrow2; }
    CGePoint GetTextPoint() const { return m_textPoint; }
    double GetTextAngle() const { return m_textAngle; }
    double GetArcLength() const { return m_arcLength; }
    double GetRadius() const { return m_radius; }
    bool AreArrowsOutside() const { return m_outside != 0; }
    bool IsExtLine1Visible() const { return (GetDimFlags() & kFlagExt1Hidden) == 0; }
    bool IsExtLine2Visible() const { return (GetDimFlags() & kFlagExt2Hidden) == 0; }

    // Point setters: recorded, none regenerates. The centre is ignored in
    // two-line mode.
    void SetCenter(const CGePoint& p);
    void SetDefPoint1(const CGePoint& p);
    void SetDefPoint2(const CGePoint& p);
    void SetLine1End(const CGePoint& p);
    void SetLine2End(const CGePoint& p);
    void SetArcPoint(const CGePoint& p);
    void SetCenterX(double v) { SetCenter({v, m_centre.y}); }
    void SetCenterY(double v) { SetCenter({m_centre.x, v}); }
    void SetDefPoint1X(double v) { SetDefPoint1({v, m_dp1.y}); }
    void SetDefPoint1Y(double v) { SetDefPoint1({m_dp1.x, v}); }
    void SetDefPoint2X(double v) { SetDefPoint2({v, m_dp2.y}); }
    void SetDefPoint2Y(double v) { SetDefPoint2({m_dp2.x, v}); }
    void SetLine1EndX(double v) { SetLine1End({v, m_line1End.y}); }
    void SetLine1EndY(double v) { SetLine1End({m_line1End.x, v}); }
    void SetLine2EndX(double v) { SetLine2End({v, m_line2End.y}); }
    void SetLine2EndY(double v) { SetLine2End({m_line2End.x, v}); }
    void SetArcPointX(double v) { SetArcPoint({v, m_arcPoint.y}); }
    void SetArcPointY(double v) { SetArcPoint({m_arcPoint.x, v}); }
    // No change record.
    void SetThreePointMode(bool on);
    // Ignored unless -10 < value < 10.
    void SetTextPosition(double value);
    // The text position of a point: on the arc its fraction (snapped to the
    // middle within snap; negative: the default snap distance), beyond the
    // ends its distance in arc lengths. Not recorded.
    void SetTextPositionFromPoint(const CGePoint& p, double snap);
    void SetExtLine1Visible(bool on);
    void SetExtLine2Visible(bool on);
    // The points an operation records (DrRecordedChange).
    static const DrRecordedFields<DrDbDimAng> kRecorded;

    const char16_t* GetTypeName() const override { return u"Angular Dimension"; }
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
    int GetPropCount() override { return IsTwoLineMode() ? 18 : 16; }
    bool GetPropRow(int row, DrPropRowDef& def) override;
    bool GetPropText(int id, char16_t* out, size_t capacity) override;
    bool SetPropText(int id, const char16_t* text) override;
    bool GetPropValue(int id, DrPropValue& value) override;
    int SetPropValue(int id, const DrPropValue& value) override;
    bool RestoreUndoProp(int32_t propId, const DrUndoValue& value, int32_t index) override;

    // The arc from the defining points: start and end (counter-clockwise),
    // the extension line origins, the centre (two-line mode) and the radius.
    // False when the geometry gives no arc.
    bool BuildArc();

private:
    bool BuildArcThreePoints();
    bool BuildArcTwoLines();
    bool TwoLineCentre(CGePoint& centre) const;
    void SetPoint(CGePoint& field, const CGePoint& p);
    // The point fields a transform changes.
    template <class F> void ForEachPoint(F f);
    // The numeric properties.
    static const DrPropEntry<DrDbDimAng> kProps[];
    // The coordinate ids no row of the current mode shows: they have values,
    // not texts.
    bool IsHiddenCoordinate(int id) const;

    CGePoint m_dp1, m_dp2, m_arcPoint, m_centre;
    double m_textPos = 0.5;
    CGePoint m_line1End, m_line2End;
    CGePoint m_ext1, m_ext2, m_arcStart, m_arcEnd, m_arrow1, m_arrow2;
    double m_arcLength = 0.0;
    CGePoint m_textPoint;
    double m_textAngle = 0.0;
    uint8_t m_outside = 0;
    double m_radius = 100.0;
    // The sweep of the sector the last arc build found.
    double m_sectorSweep = 0.0;
};
