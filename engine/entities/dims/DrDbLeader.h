// DrDbLeader: the leader entity, type 137: an arrowhead at an origin point,
// a leader line from it to a landing, and a block of multiline text centred
// on a text point. Arrowhead, text height, text style and text gap come from
// its dimension style.
#pragma once

#include "entities/dims/DrDbDim.h"
#include "entities/dims/DrLeaderText.h"

template <class E>
struct DrPropEntry;
template <class E>
struct DrRecordedFields;

class DrDbLeader : public DrDbDim {
public:
    static constexpr int kGeometrySize = 80;
    // What the record reader accepts of the contents.
    static constexpr size_t kMaxContents = 2045;
    enum : int {
        kIdText = 6203, kIdJustify = 6204, kIdTpX = 6205, kIdTpY = 6206, kIdOriginX = 6207, kIdOriginY = 6208,
        kIdLandingX = 6209, kIdLandingY = 6210, kIdAttachX = 6211, kIdAttachY = 6212, kIdLandingDist = 6213,
        kIdLandingDir = 6214, kIdAttachment = 6215, kIdBlockWidth = 6216, kIdBlockHeight = 6217,
    };

    DrDbLeader(DrDbBlock* block, uint64_t id);
    static DrDbLeader* Create(DrDbBlock* block) { return new DrDbLeader(block, 0); }
    static void Register();

    // Cut to kMaxContents; reports 6203 when the contents change.
    bool SetText(const char16_t* text);
    const std::u16string& GetText() const { return m_text.GetText(); }
    bool SetOriginPoint(const CGePoint& p);
    bool SetTextPoint(const CGePoint& p);
    bool SetOriginPointX(double x) { return SetOriginPoint({x, m_origin.y}); }
    bool SetOriginPointY(double y) { return SetOriginPoint({m_origin.x, y}); }
    bool SetTextPointX(double x) { return SetTextPoint({x, m_tp.y}); }
    bool SetTextPointY(double y) { return SetTextPoint({m_tp.x, y}); }
    bool SetLandingDist(double distance);
    bool SetJustify(int32_t justify);
    void SetLandingVertical(bool on);
    void SetCornerAttach(bool on);
    // Bit 0 vertical landing, bit 1 corner attachment.
    void SetLandingOptions(int32_t bits);
    // The landing distance that ends the landing at the point.
    bool SetLandingDistTo(const CGePoint& p);
    // The points an operation records (DrRecordedChange).
    static const DrRecordedFields<DrDbLeader> kRecorded;

    CGePoint GetOriginPoint() const { return m_origin; }
    CGePoint GetTextPoint() const { return m_tp; }
    int32_t GetJustify() const { return m_justify; }
    double GetLandingDist() const { return m_landingDist; }
    double GetLeaderAngle() const { return m_leaderAngle; }
    CGePoint GetLandingEnd() const { return m_landingEnd; }
    CGePoint GetAttachPoint() const { return m_attach; }
    CGePoint GetTextOrigin() const { return m_textOrigin; }
    bool IsLandingVertical() const { return (GetDimFlags() & kFlagLandingVertical) != 0; }
    bool IsCornerAttach() const { return (GetDimFlags() & kFlagCornerAttach) != 0; }
    DrLeaderText& TextBlock() { return m_text; }
    const DrLeaderText& TextBlock() const { return m_text; }

    const char16_t* GetTypeName() const override { return u"Leader"; }
    bool WriteToStream(CWvStream& stream) override;
    bool ReadFromStream(CWvStream& stream) override;
    DrDbEntity* CloneInto(const DrCreateContext& at) override;
    void ResolveRefs(const DrDbEntity* source, DrDrawing* target) override;
    void Tessellate(CDispBuffer& buffer) override;
    double Regen() override;
    bool HitRect(const CGeRect& rect, bool crossing, bool pointPick) override;
    int GetGeometrySize() const override { return kGeometrySize; }
    void GetGeometry(uint8_t* buffer) const override;
    void SetGeometry(const uint8_t* buffer) override;
    bool GetGripPoint(int index, DrGrip& grip) override;
    bool MoveGrip(int index, const CGePoint& point, uint32_t keys) override;
    void Move(double dx, double dy) override;
    void Scale(const CGePoint* base, double sx, double sy) override;
    double Rotate(const CGePoint* base, double angle) override;
    void Mirror(const CGeLine&) override {}
    int GetPropCount() override { return 11; }
    bool GetPropRow(int row, DrPropRowDef& def) override;
    bool GetPropText(int id, char16_t* out, size_t capacity) override;
    bool SetPropText(int id, const char16_t* text) override;
    bool GetPropValue(int id, DrPropValue& value) override;
    int SetPropValue(int id, const DrPropValue& value) override;
    bool RestoreUndoProp(int32_t propId, const DrUndoValue& value, int32_t index) override;

protected:
    // Its own style row, listed in table order; a value naming no style is
    // refused.
    StyleRowRules GetStyleRowRules() const override { return {kIdLeaderStyle, false, true}; }

private:
    // The numeric properties.
    static const DrPropEntry<DrDbLeader> kProps[];
    void Place();
    void SetFlagReported(int32_t bit, int propId, bool on);

    CGePoint m_origin, m_tp;
    int32_t m_justify = 0;
    double m_landingDist = 0.0;
    double m_leaderAngle = 0.0;
    CGePoint m_landingEnd, m_attach, m_textOrigin;
    double m_cos = 1.0, m_sin = 0.0;
    DrLeaderText m_text;
};
