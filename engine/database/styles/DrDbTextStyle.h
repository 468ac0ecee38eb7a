// DrDbTextStyle: a record of the text-style table. It names a font (one of
// the engine's stroke fonts or a TrueType face) and the default look of
// texts, and owns the font object it loads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "database/tables/DrDbTableRecord.h"

class DrStyleFont;

// Text-style flag bits (the low bits of the record flags word).
enum : uint32_t {
    kTextStyleUpsideDown = 0x2,
    kTextStyleBackward = 0x4,
    kTextStyleFlag8 = 0x8,
    kTextStyleStandard = 0x80,
    kTextStyleBold = 0x1000,
    kTextStyleFlag2000 = 0x2000,
    kTextStyleFlag4000 = 0x4000,
    kTextStyleFlag8000 = 0x8000,
};

// What a TrueType text of the style asks for from the font system.
struct DrFontDescription {
    int32_t height = 0;
    int32_t width = 0;
    int32_t weight = 400;
    uint8_t charSet = 1;
    char16_t faceName[32] = {};
};

class DrDbTextStyle : public DrDbTableRecord {
public:
    // Longest font name kept: what a drawing file holds for it.
    static constexpr size_t kFontNameMax = 32;
    static constexpr double kMaxOblique = 1.3962634015954636;  // 80 degrees

    DrDbTextStyle(DrDrawing* drawing, const char16_t* fontName = nullptr, bool windowsFont = false);
    ~DrDbTextStyle() override;

    void OnRename(const char16_t* name) override;
    bool WriteToStream(CWvStream& stream) override;
    bool ReadFromStream(CWvStream& stream) override;
    bool IsStandard() const override { return (GetFlags() & kTextStyleStandard) != 0; }
    bool GetPropValue(int id, DrPropValue& value) override;
    bool SetPropValue(int id, const DrPropValue& value) override;

    const char16_t* GetFontName() const { return m_fontName; }
    bool IsWindowsFont() const { return m_windowsFont != 0; }
    bool IsFontLoaded() const { return m_fontLoaded != 0; }
    bool IsSolidPossible() const { return m_solidPossible != 0; }
    bool IsSolid() const { return m_solid != 0; }
    DrStyleFont& GetFont() const { return *m_font; }

    // Stores the font name (a file name gives its title and, for ttf, shx
    // and ktf, the font kind), reloads the font and measures a TrueType face.
    bool SetFont(const char16_t* name, bool windowsFont);
    void UpdateFont();

    double GetHeight() const { return m_height; }
    void SetHeight(double h) {
        if (h >= 0.0) m_height = h;
    }
    double GetWidthFactor() const { return m_widthFactor; }
    void SetWidthFactor(double w);
    double GetOblique() const { return m_oblique; }
    void SetOblique(double a) {
        if (a >= -kMaxOblique && a <= kMaxOblique) m_oblique = a;
    }
    double GetRotation() const { return m_rotation; }
    void SetRotation(double r) { m_rotation = r; }
    int32_t GetAlign() const { return m_align; }
    void SetAlign(int32_t a) {
        if ((a >= 0 && a <= 8) || a == 11 || a == 12) m_align = a;
    }
    double GetLineSpacing() const { return m_lineSpacing; }
    void SetLineSpacing(double v) {
        if (v >= 0.0 && v <= 3.0) m_lineSpacing = v;
    }
    double GetCharSpacing() const { return m_charSpacing; }
    void SetCharSpacing(double v) {
        if (v >= 0.0 && v <= 3.0) m_charSpacing = v;
    }
    bool SetMonoWidth(double w);
    double GetMonoWidth() const;
    void SetSolid(bool solid) { m_solid = (solid && m_solidPossible) ? 1 : 0; }
    double GetCapHeightRatio() const { return m_capRatio; }
    double GetAverageWidthRatio() const { return m_avgRatio; }
    void SetFontMetrics(double capRatio, double avgRatio) {
        m_capRatio = capRatio;
        m_avgRatio = avgRatio;
    }
    // Measures the TrueType face through the font services; ratios stay
    // when the face cannot be measured.
    void UpdateWinFontMetrics();
    // The description of the TrueType font for a text h pixels high; false
    // when the height comes out at 0 or less.
    bool MakeLogFont(double h, double widthFactor, DrFontDescription& out) const;

    void CopyFrom(const DrDbTextStyle& other);
    bool IsCurrent() const;
    bool MakeCurrent();

private:
    void SetFontNameText(const char16_t* name);
    void SetBit(uint32_t bit, bool on) { SetFlags(on ? (GetFlags() | bit) : (GetFlags() & ~bit)); }

    char16_t m_fontName[kFontNameMax + 1] = {};
    uint8_t m_windowsFont = 0;
    uint8_t m_fontLoaded = 0;
    uint8_t m_solidPossible = 0;
    uint8_t m_solid = 1;
    std::unique_ptr<DrStyleFont> m_font;
    double m_height = 2.5;
    double m_widthFactor = 1.0;
    double m_oblique = 0.0;
    double m_rotation = 0.0;
    int32_t m_align = 0;
    double m_lineSpacing = 1.0;
    double m_charSpacing = 0.0;
    double m_capRatio = 1.0;
    double m_avgRatio = 1.0;
};

// The engine-wide TrueType switch that property 4188 sets for the next set
// of property 4175.
bool& TextStyleWindowsFontSwitch();
