// DrDbDimTwoPoint: what the linear and the aligned dimension share: two
// definition points, the text point, the direction the line takes and the
// dimension line through the text point, with their undo geometry.
#pragma once

#include "entities/dims/DrDbDim.h"

class DrDbDimTwoPoint : public DrDbDim {
public:
    static constexpr int kGeometrySize = 97;

    CGePoint GetDefPoint1() const { return m_dp1; }
    CGePoint GetDefPoint2() const { return m_dp2; }
    CGePoint GetTextPoint() const { return m_tp; }
    // The direction of the dimension line (the aligned dimension's: from the
    // first to the second definition point).
    double GetAngle() const { return m_angle; }
    CGePoint GetLineStart() const { return m_lineStart; }
    CGePoint GetLineEnd() const { return m_lineEnd; }
    double GetLineAngle() const { return m_lineAngle; }
    bool IsTextCentred() const { return (GetDimFlags() & kFlagTextCentred) != 0; }

    // The point setters of each class; snap and the last flag of the text
    // point are the class's own placement rules (see there).
    virtual void SetDefPoint1(const CGePoint& p) = 0;
    virtual void SetDefPoint2(const CGePoint& p) = 0;
    virtual void SetTextPoint(const CGePoint& p, double snap, bool rule) = 0;
    // One coordinate at a time (the text point with the default snap).
    void SetDefPoint1X(double x) { SetDefPoint1({x, m_dp1.y}); }
    void SetDefPoint1Y(double y) { SetDefPoint1({m_dp1.x, y}); }
    void SetDefPoint2X(double x) { SetDefPoint2({x, m_dp2.y}); }
    void SetDefPoint2Y(double y) { SetDefPoint2({m_dp2.x, y}); }
    void SetTextPointX(double x) { SetTextPoint({x, m_tp.y}, -1.0, false); }
    void SetTextPointY(double y) { SetTextPoint({m_tp.x, y}, -1.0, false); }

    // The definition points projected onto the line through through in the
    // dimension's direction.
    void ComputeLineEnds(const CGePoint& through, CGePoint& start, CGePoint& end) const;

    // Grips: the definition points, the text point, the dimension line's ends.
    bool GetGripPoint(int index, DrGrip& grip) override;
    int GetGeometrySize() const override { return kGeometrySize; }
    void GetGeometry(uint8_t* buffer) const override;
    void SetGeometry(const uint8_t* buffer) override;

protected:
    DrDbDimTwoPoint(int16_t type, DrDbBlock* block, uint64_t id) : DrDbDim(type, block, id) {}

    // A centred text goes to the middle of the line through it.
    void CentreText();
    // The text point setters' placement, marked for regeneration: snap 0
    // places p as given, a negative snap is the style's default; rule is the
    // class's snap rule (DimSnapTextPoint's alongLine). A text that snaps to
    // the middle is centred from then on.
    void PlaceTextPoint(const CGePoint& p, double snap, bool rule);
    // The points and the direction of a copy.
    void CopyPointsFrom(const DrDbDimTwoPoint& source);

    CGePoint m_dp1, m_dp2, m_tp;
    double m_angle = 0.0;
    CGePoint m_lineStart, m_lineEnd;
    double m_lineAngle = 0.0;
};
