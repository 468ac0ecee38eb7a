// DrDbText: the single-line text (type 110). One line of glyphs of a text
// style's font, placed by an insertion point and one of nine alignment
// positions, or stretched between two points (aligned: the height follows,
// fit: the width factor follows); height, width factor, rotation, slant,
// character spacing and the backward and upside-down mirrors. A negative
// height is a label of that many screen pixels drawn by the window painter.
#pragma once

#include <cstdint>
#include <string>

#include "entities/text/DrDbTextEntity.h"

class DrDbTextStyle;
struct CWvTextParams;

// Alignment codes of texts.
enum DrTextAlign : uint8_t {
    kTextLeftBottom = 0,
    kTextCenterBottom = 1,
    kTextRightBottom = 2,
    kTextLeftCenter = 3,
    kTextCenter = 4,
    kTextRightCenter = 5,
    kTextLeftTop = 6,
    kTextCenterTop = 7,
    kTextRightTop = 8,
    kTextAligned = 11,
    kTextFit = 12,
};

template <class E>
struct DrPropEntry;
template <class E>
struct DrRecordedFields;

class DrDbText : public DrDbTextEntity {
public:
    // Longest contents kept: what the file reader accepts, so every text
    // written reads back.
    static constexpr size_t kMaxContents = 4089;
    static constexpr double kMaxOblique = 1.2217304763960306;  // 70 degrees
    static constexpr int kGeometrySize = 104;
    static constexpr int kMaxDrawnChars = 500;
    static constexpr uint8_t kFlagBackward = 0x02;
    static constexpr uint8_t kFlagUpsideDown = 0x04;

    DrDbText(DrDbBlock* block, uint64_t id);
    static DrDbText* Create(DrDbBlock* block) { return new DrDbText(block, 0); }
    static void Register();

    // ---- Setters (false: refused, nothing stored) ----
    bool SetTextStyle(DrDbTextStyle* style) override;
    bool SetText(const char16_t* text) override;
    bool SetAlign(int code);
    bool SetHeight(double h);
    bool SetPosition(const CGePoint& p);
    bool SetPosX(double x) { return SetPosition({x, m_ins.y}); }
    bool SetPosY(double y) { return SetPosition({m_ins.x, y}); }
    bool SetWidthFactor(double w);
    bool SetRotation(double a);
    bool SetOblique(double a);
    bool SetCharSpacing(double s);
    bool SetAlignOffset(const CGePoint& p);
    bool SetAlignOffsetX(double x) { return SetAlignOffset({x, m_second.y}); }
    bool SetAlignOffsetY(double y) { return SetAlignOffset({m_second.x, y}); }
    bool SetUpsideDown(bool on);
    bool SetBackward(bool on);
    bool SetPixelOffsetX(int v);
    bool SetPixelOffsetY(int v);

    // ---- Values ----
    DrDbTextStyle* GetTextStyle() const override { return m_style; }
    const std::u16string& GetText() const override { return m_text; }
    const std::u16string& GetDisplayText() const { return m_display; }
    CGePoint GetPosition() const { return m_ins; }
    CGePoint GetAlignPoint() const { return m_align; }
    CGePoint GetSecondPoint() const { return m_second; }
    int GetAlign() const { return m_alignCode; }
    uint8_t GetTextFlags() const { return m_textFlags; }
    bool IsBackward() const { return (m_textFlags & kFlagBackward) != 0; }
    bool IsUpsideDown() const { return (m_textFlags & kFlagUpsideDown) != 0; }
    double GetRotation() const { return m_rotation; }
    double GetCharSpacing() const { return m_spacing; }
    double GetTextLength() const { return m_length; }
    int GetPixelOffsetX() const { return m_pixelX; }
    int GetPixelOffsetY() const { return m_pixelY; }
    // The style's value where the text's own is 0, unless raw is asked.
    double GetHeight(bool raw = false) const;
    double GetWidthFactor(bool raw = false) const;
    double GetOblique(bool raw = false) const;
    bool IsPixelHeight() const { return m_height < 0.0; }
    bool IsAlignedOrFit() const { return m_alignCode == kTextAligned || m_alignCode == kTextFit; }

    // ---- Derived geometry ----
    void BuildDisplayText();
    void Layout();
    void ComputeExtents();
    // P0 alignment point, P1 above it by the height, P2 and P3 along the
    // baseline by the text length.
    void GetBoxPoints(CGePoint out[4]) const;
    // The placement an operation records (DrRecordedChange); then the text is
    // marked for regen.
    static const DrRecordedFields<DrDbText> kRecorded;
    // The glyph placement at the pen position (effective values).
    CWvTextParams PlacementAt(const CGePoint& pen) const;
    // Explode with its outputs: count of polylines and the first one.
    bool ExplodeToPolylines(int& count, DrDbEntity*& first) override;

    // ---- Entity operations ----
    const char16_t* GetTypeName() const override { return u"Text"; }
    bool WriteToStream(CWvStream& stream) override;
    bool ReadFromStream(CWvStream& stream) override;
    DrDbEntity* CloneInto(const DrCreateContext& at) override;
    void ResolveRefs(const DrDbEntity* source, DrDrawing* target) override;
    void Tessellate(CDispBuffer& buffer) override;
    double Regen() override;
    bool HitRect(const CGeRect& rect, bool crossing, bool pointPick) override;
    bool GetSnap(DrSnapRequest& request) override;
    int GetGeometrySize() const override { return kGeometrySize; }
    void GetGeometry(uint8_t* buffer) const override;
    void SetGeometry(const uint8_t* buffer) override;
    bool GetGripPoint(int index, DrGrip& grip) override;
    bool MoveGrip(int index, const CGePoint& point, uint32_t keys) override;
    void Move(double dx, double dy) override;
    void Scale(const CGePoint* base, double sx, double sy) override;
    double Rotate(const CGePoint* base, double angle) override;
    void Mirror(const CGeLine& line) override;
    int GetPropCount() override { return 15; }
    bool GetPropRow(int row, DrPropRowDef& def) override;
    bool GetPropText(int id, char16_t* out, size_t capacity) override;
    bool SetPropText(int id, const char16_t* text) override;
    bool GetPropValue(int id, DrPropValue& value) override;
    int SetPropValue(int id, const DrPropValue& value) override;
    // Undo and redo: the value goes back through the property's setter.
    bool RestoreUndoProp(int32_t propId, const DrUndoValue& value, int32_t index) override;

private:
    static const DrPropEntry<DrDbText> kProps[];
    TextRowIds GetTextRowIds() const override;
    bool SetFlagBit(uint8_t bit, int id, bool on);

    DrDbTextStyle* m_style = nullptr;
    CGePoint m_ins;
    CGePoint m_align;
    CGePoint m_second;
    double m_height = 1.0;
    double m_rotation = 0.0;
    double m_widthFactor = 1.0;
    double m_oblique = 0.0;
    double m_spacing = 0.0;
    uint8_t m_alignCode = 0;
    uint8_t m_textFlags = 0;
    std::u16string m_text;
    std::u16string m_display;
    double m_length = 0.0;
    int32_t m_pixelX = 0;
    int32_t m_pixelY = 0;
};
