// DrDbAttdef: the attribute definition (type 120), a one-line text in a block
// definition that marks a slot each reference of the block fills with its own
// value. It carries tag, prompt, default value, mode flags and the text
// properties; on its own it shows its tag, inside a reference the value that
// the reference substitutes while it lays out, draws or hits the definition.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "database/entity/DrDbEntity.h"

class CWvFont;
class DrAttrib;
class DrDbBlockRef;
class DrDbTextStyle;

// Mode flags.
enum : int32_t {
    kAttModeInvisible = 0x1,
    kAttModeConstant = 0x2,
    kAttModeVerify = 0x4,
    kAttModePreset = 0x8,
    kAttModeLockPosition = 0x10,
    kAttModeMultiline = 0x20,
};

// Text flags.
enum : uint8_t {
    kAttTextBackward = 0x2,
    kAttTextUpsideDown = 0x4,
};

// Alignment codes besides 0-8 (left/centre/right by bottom/middle/top).
enum : uint8_t {
    kAttAlignAligned = 11,
    kAttAlignFit = 12,
};

class DrDbAttdef : public DrDbBoundedEntity {
public:
    static constexpr int kGeometrySize = 72;
    static constexpr int kPropRowCount = 23;
    // 70 degrees.
    static constexpr double kMaxOblique = 1.2217304763960306;
    static constexpr int kMaxDrawnChars = 100;
    // The reader's buffer for each text (2046 characters are kept).
    static constexpr size_t kReadCapacity = 2048;
    // Copies in the same block take the first free "TAG%d" up to this number.
    static constexpr int kMaxCopyTagNumber = 1000;

    DrDbAttdef(DrDbBlock* block, uint64_t id);
    static DrDbEntity* Create(DrDbBlock* block);

    // ---- Fields ----
    int32_t GetModeFlags() const { return m_mode; }
    bool IsInvisible() const { return (m_mode & kAttModeInvisible) != 0; }
    bool IsLockedPosition() const { return (m_mode & kAttModeLockPosition) != 0; }
    DrDbTextStyle* GetTextStyle() const { return m_style; }
    CGePoint GetPosition() const { return m_position; }
    CGePoint GetLayoutStart() const { return m_layoutStart; }
    CGePoint GetAlignPoint() const { return m_alignPoint; }
    double GetHeight() const { return m_height; }
    double GetAngle() const { return m_angle; }
    double GetWidthFactor() const { return m_widthFactor; }
    double GetOblique() const { return m_oblique; }
    uint8_t GetAlign() const { return m_align; }
    uint8_t GetTextFlags() const { return m_textFlags; }
    bool IsBackward() const { return (m_textFlags & kAttTextBackward) != 0; }
    bool IsUpsideDown() const { return (m_textFlags & kAttTextUpsideDown) != 0; }
    const std::u16string& GetTag() const { return m_tag; }
    const std::u16string& GetPrompt() const { return m_prompt; }
    const std::u16string& GetDefaultValue() const { return m_value; }
    double GetFittedLength() const { return m_fittedLength; }
    bool IsAlignedOrFit() const { return m_align == kAttAlignAligned || m_align == kAttAlignFit; }

    // ---- Setters (each marks the definition for regeneration) ----
    // Upper case, blanks to '_', at most 2046 characters; null clears.
    void SetTag(const char16_t* text);
    void SetPrompt(const char16_t* text);
    // False for no text.
    bool SetValue(const char16_t* text);
    // 0-8, 11 and 12.
    bool SetAlign(int code);
    // Moves the layout start (and a user-given alignment point) along.
    void SetPosition(const CGePoint& p);
    void SetAlignPoint(const CGePoint& p);
    bool SetHeight(double h);
    // 0 (the style's) or 0.05 to 20.
    bool SetWidthFactor(double w);
    bool SetOblique(double o);
    void SetAngle(double a);
    void SetBackward(bool on);
    void SetUpsideDown(bool on);
    void SetModeFlags(int32_t flags);
    // A style whose font is a TrueType font clears backwards and upside down.
    void SetTextStyle(DrDbTextStyle* style);
    // The style and the defaults it gives new definitions (height, width
    // factor, obliquing, angle, alignment and the mirror flags).
    void TakeStyleDefaults(DrDbTextStyle* style);

    // ---- Substitution of a reference's value ----
    // reference := ref; value := v when its tag equals the tag exactly,
    // otherwise both are cleared. Marks for regeneration.
    void SetSubstitution(DrAttrib* value, DrDbBlockRef* reference);
    void ClearSubstitution();
    DrAttrib* GetSubstitutedValue() const { return m_curValue; }
    DrDbBlockRef* GetSubstitutingRef() const { return m_curRef; }
    // The text laid out and drawn: the substituted value, else the tag.
    const std::u16string& GetShownText() const;

    // ---- Entity operations ----
    const char16_t* GetTypeName() const override { return u"Attribute Definition"; }
    bool WriteToStream(CWvStream& stream) override;
    bool ReadFromStream(CWvStream& stream) override;
    DrDbEntity* CloneInto(const DrCreateContext& at) override;
    void ResolveRefs(const DrDbEntity* source, DrDrawing* target) override;
    void Tessellate(CDispBuffer& buffer) override;
    double Regen() override;
    bool HitRect(const CGeRect& rect, bool crossing, bool insideFill) override;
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
    bool Explode() override { return false; }
    bool Offset(double, int& count, DrDbEntity*& made) override {
        count = 0;
        made = nullptr;
        return false;
    }
    void MoveUnused(double, double) override {}
    int GetPropCount() override { return kPropRowCount; }
    bool GetPropRow(int row, DrPropRowDef& def) override;
    bool GetPropText(int id, char16_t* out, size_t capacity) override;
    bool SetPropText(int id, const char16_t* text) override;
    bool GetPropValue(int id, DrPropValue& value) override;
    int SetPropValue(int id, const DrPropValue& value) override;

private:
    CWvFont* StyleFont() const;
    void Layout();
    // The ink box of the shown text from the pen start; false when no
    // character contributed.
    bool TextBox(const CGePoint& start, CGeRect& box) const;
    int ChooseQuality(const CDispBuffer& buffer) const;
    void NextCopyTag(DrDbBlock* block);

    int32_t m_mode = 0;
    DrDbTextStyle* m_style = nullptr;
    CGePoint m_position;
    CGePoint m_layoutStart;
    CGePoint m_alignPoint;
    double m_height = 2.5;
    double m_angle = 0.0;
    double m_widthFactor = 1.0;
    double m_oblique = 0.0;
    uint8_t m_align = 0;
    uint8_t m_textFlags = 0;
    std::u16string m_tag;
    std::u16string m_prompt;
    std::u16string m_value;
    double m_fittedLength = 0.0;
    DrAttrib* m_curValue = nullptr;
    DrDbBlockRef* m_curRef = nullptr;
};

void RegisterAttdefClass();
