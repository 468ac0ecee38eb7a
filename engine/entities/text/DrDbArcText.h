// DrDbArcText: one line of text along a circular arc (type 123). The glyphs
// stand between the radii r and r + H around the centre, read
// counter-clockwise with their tops toward the centre or clockwise with their
// tops outward, anchored at an angle where the text starts, is centred or
// ends.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "entities/text/DrDbTextEntity.h"

class DrDbTextStyle;
struct CWvTextParams;

template <class E>
struct DrPropEntry;
template <class E>
struct DrRecordedFields;

class DrDbArcText : public DrDbTextEntity {
public:
    // Longest contents kept: what the file reader accepts.
    static constexpr size_t kMaxContents = 510;
    static constexpr int kGeometrySize = 40;
    static constexpr int kMaxDrawnChars = 500;

    DrDbArcText(DrDbBlock* block, uint64_t id);
    static DrDbArcText* Create(DrDbBlock* block) { return new DrDbArcText(block, 0); }
    static void Register();

    bool SetText(const char16_t* text) override;
    bool SetTextStyle(DrDbTextStyle* style) override;
    bool SetCenter(const CGePoint& p);
    bool SetCenterX(double x) { return SetCenter({x, m_center.y}); }
    bool SetCenterY(double y) { return SetCenter({m_center.x, y}); }
    bool SetRadius(double r);
    bool SetAngle(double a);
    bool SetClockwise(bool on);
    bool SetHeight(double h);
    bool SetWidthFactor(double w);
    bool SetCharSpacing(double s);
    bool SetAlign(int a);

    DrDbTextStyle* GetTextStyle() const override { return m_style; }
    const std::u16string& GetText() const override { return m_text; }
    const std::u16string& GetDisplayText() const { return m_display; }
    CGePoint GetCenter() const { return m_center; }
    double GetRadius() const { return m_radius; }
    double GetAngle() const { return m_angle; }
    bool IsClockwise() const { return m_clockwise != 0; }
    double GetCharSpacing() const { return m_spacing; }
    int GetAlign() const { return m_alignCode; }
    double GetHeight(bool raw = false) const;
    double GetWidthFactor(bool raw = false) const;
    CGePoint GetAnchorPoint() const;
    // The text length along the baseline and the angles where it starts and
    // ends, in [0, 2 pi).
    double GetTextLength() const;
    double GetStartAngle() const;
    double GetEndAngle() const;

    // One placed glyph: its code, the placement and the glyph.
    struct Placed {
        char16_t code = 0;
        CGePoint position;
        double rotation = 0.0;
    };
    // The placements of the non-blank display characters (blanks have no
    // entry); index is the display index.
    std::vector<std::pair<size_t, Placed>> PlaceCharacters() const;

    void BuildDisplayText();
    void ComputeExtents();
    // What an operation records (DrRecordedChange).
    static const DrRecordedFields<DrDbArcText> kRecorded;
    bool ExplodeToPolylines(int& count, DrDbEntity*& first) override;

    const char16_t* GetTypeName() const override { return u"Arc Text"; }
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
    void Mirror(const CGeLine& line) override;
    int GetPropCount() override { return 14; }
    bool GetPropRow(int row, DrPropRowDef& def) override;
    bool GetPropText(int id, char16_t* out, size_t capacity) override;
    bool SetPropText(int id, const char16_t* text) override;
    bool GetPropValue(int id, DrPropValue& value) override;
    int SetPropValue(int id, const DrPropValue& value) override;
    // Undo and redo: the value goes back through the property's setter.
    bool RestoreUndoProp(int32_t propId, const DrUndoValue& value, int32_t index) override;

private:
    static const DrPropEntry<DrDbArcText> kProps[];
    TextRowIds GetTextRowIds() const override;
    struct Band {
        double R = 1.0;   // baseline radius
        double t = 1.0;   // angle scale
        double A = 0.0;   // anchor angle
        double s = 1.0;   // +1 counter-clockwise, -1 clockwise
    };
    Band GetBand() const;
    CWvTextParams GlyphParams(const Placed& p) const;

    CGePoint m_center;
    double m_radius = 1.0;
    double m_angle = 0.0;
    uint8_t m_clockwise = 1;
    DrDbTextStyle* m_style = nullptr;
    std::u16string m_text;
    std::u16string m_display;
    double m_height = 1.0;
    double m_widthFactor = 1.0;
    double m_spacing = 0.0;
    int32_t m_alignCode = 0;
};
