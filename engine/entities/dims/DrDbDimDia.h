// The dimensions of circles and arcs: DrDbDimCircular holds what the
// diametric (DrDbDimDia, type 135) and the radial (DrDbDimRad, type 134)
// dimension share: a centre, a point on the circle in the direction of the
// text (chord point, radial point), the text point, the direction from the
// centre to the circle point and the text-inside flag. Text inside the
// circle gives one arrowhead on the circle pointing outwards and a leader to
// the text; text outside gives arrowheads outside pointing inwards.
#pragma once

#include "entities/dims/DrDbDim.h"

template <class E>
struct DrRecordedFields;

class DrDbDimCircular : public DrDbDim {
public:
    static constexpr int kGeometrySize = 56;
    // Flag word: the text lies inside the circle.
    static constexpr int32_t kFlagTextInside = 0x4;

    CGePoint GetCenter() const { return m_centre; }
    CGePoint GetChordPoint() const { return m_chord; }
    CGePoint GetTextPoint() const { return m_tp; }
    double GetAngle() const { return m_angle; }
    bool IsTextInside() const { return (GetDimFlags() & kFlagTextInside) != 0; }

    // The circle point keeps its place; the text keeps its distance from it.
    void SetCenter(const CGePoint& p);
    // The text keeps its distance from the circle point, on the new side.
    void SetChordPoint(const CGePoint& p);
    // snap 0: as given, the dimension turns to the point; otherwise (negative:
    // half the style's text height times its overall scale) a point within
    // snap of the current direction at its distance lands on it.
    void SetTextPoint(const CGePoint& p, double snap);
    void SetCenterX(double x) { SetCenter({x, m_centre.y}); }
    void SetCenterY(double y) { SetCenter({m_centre.x, y}); }
    void SetChordX(double x) { SetChordPoint({x, m_chord.y}); }
    void SetChordY(double y) { SetChordPoint({m_chord.x, y}); }
    void SetTextX(double x) { SetTextPoint({x, m_tp.y}, -1.0); }
    void SetTextY(double y) { SetTextPoint({m_tp.x, y}, -1.0); }
    // Recomputes the text-inside flag; answers the distance from the centre
    // to the circle point.
    double UpdateInsideFlag();
    // The points an operation records (DrRecordedChange), under the ids of
    // the diametric or the radial dimension.
    static const DrRecordedFields<DrDbDimCircular> kDiaRecorded, kRadRecorded;
    const DrRecordedFields<DrDbDimCircular>& Recorded() const;

    bool WriteToStream(CWvStream& stream) override;
    bool ReadFromStream(CWvStream& stream) override;
    DrDbEntity* CloneInto(const DrCreateContext& at) override;
    void Tessellate(CDispBuffer& buffer) override;
    double Regen() override;
    int GetGeometrySize() const override { return kGeometrySize; }
    void GetGeometry(uint8_t* buffer) const override;
    void SetGeometry(const uint8_t* buffer) override;
    void Move(double dx, double dy) override;
    void Scale(const CGePoint* base, double sx, double sy) override;
    double Rotate(const CGePoint* base, double angle) override;
    void Mirror(const CGeLine& line) override;
    void MoveUnused(double dx, double dy) override { Move(dx, dy); }
    bool GetPropRow(int row, DrPropRowDef& def) override;
    bool GetPropText(int id, char16_t* out, size_t capacity) override;
    bool SetPropText(int id, const char16_t* text) override;
    bool GetPropValue(int id, DrPropValue& value) override;
    int SetPropValue(int id, const DrPropValue& value) override;
    bool RestoreUndoProp(int32_t propId, const DrUndoValue& value, int32_t index) override;

protected:
    DrDbDimCircular(int16_t type, DrDbBlock* block, uint64_t id) : DrDbDim(type, block, id) {}
    // The diametric dimension (its measure is the diameter, it keeps a far
    // chord point); the radial one answers false.
    virtual bool IsDiametric() const = 0;
    // One coordinate property: its id in the diametric and in the radial
    // dimension (the diametric one keeps two ids for its far chord point
    // before the text point), its row key, the field its value shows and
    // undo writes back, and the setter a change goes through.
    struct CoordProp {
        int diametricId;
        int radialId;
        const char16_t* key;
        double& (*field)(DrDbDimCircular&);
        void (*set)(DrDbDimCircular&, double);
    };
    static const CoordProp kCoordProps[6];
    int CoordId(const CoordProp& c) const { return IsDiametric() ? c.diametricId : c.radialId; }
    // The coordinate property of id in this dimension, or null.
    const CoordProp* FindCoord(int id) const;
    // The far chord point's ids (diametric only): shown, not set.
    bool IsFarChordId(int id) const;
    virtual DrDbDimCircular* MakeEmpty(DrDbBlock* block) const = 0;
    void UpdateMeasurement();

    CGePoint m_centre, m_chord, m_tp;
    double m_angle = 0.0;
};

class DrDbDimDia : public DrDbDimCircular {
public:
    enum : int { kIdCpX = 6071, kIdCpY, kIdRpX, kIdRpY, kIdFarX, kIdFarY, kIdTpX, kIdTpY };

    DrDbDimDia(DrDbBlock* block, uint64_t id) : DrDbDimCircular(kEntDimDiametric, block, id) {}
    static DrDbDimDia* Create(DrDbBlock* block) { return new DrDbDimDia(block, 0); }
    static void Register();

    // The other end of the diameter.
    CGePoint GetFarChordPoint() const;
    // The chord point becomes the reflection of p through the centre.
    void SetFarChordPoint(const CGePoint& p);

    const char16_t* GetTypeName() const override { return u"Diametric Dimension"; }
    const char16_t* DefaultPrefix() const override { return u"\u2205"; }
    bool GetGripPoint(int index, DrGrip& grip) override;
    bool MoveGrip(int index, const CGePoint& point, uint32_t keys) override;
    int GetPropCount() override { return 11; }

protected:
    DrDbDimCircular* MakeEmpty(DrDbBlock* block) const override { return Create(block); }
    bool IsDiametric() const override { return true; }
};
