// DrMText: the multiline text formatter. It keeps the contents and settings
// of a multiline text and lays the contents out into one record per drawn
// character (DrMTextChar) in the text's own frame: origin at the insertion
// point, x along the base line, y up, no rotation. It reads the inline
// formatting codes (line breaks, font, height, width, slant and colour
// changes, underline and overline, stacked fractions, special characters),
// wraps words at the wrap width, stacks the lines by the line space factor,
// aligns them by one of nine codes and measures the result.
//
// The multiline text entity and the leader have it as a base; they call
// SetText and Format and place and draw the records.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CWvFont;
class DrDbTextStyle;

struct DrMTextChar {
    uint16_t code = 0;       // never 0 or 32 after layout; 7 fraction bar, 1 non-breaking gap
    double x = 0.0;          // left end on the base line
    double y = 0.0;          // base line of the character's line
    double offset = 0.0;     // extra vertical offset (stacked text, bars)
    CWvFont* font = nullptr; // none for a fraction bar
    float height = 0.0f;
    float inkWidth = 0.0f;   // for a bar its length
    float advance = 0.0f;
    float widthFactor = 1.0f;
    float obliquing = 0.0f;
    uint8_t flags = 0;       // bit 0 overline, bit 1 underline
    uint16_t colour = 257;   // 257: the owner's colour
    uint16_t line = 0;
};

class DrMText {
public:
    static constexpr size_t kMaxContents = 7996;
    static constexpr double kMaxOblique = 1.2217304763960306;  // 70 degrees
    static constexpr double kNoMeasure = -2e9;
    static constexpr uint8_t kOverline = 0x1;
    static constexpr uint8_t kUnderline = 0x2;
    static constexpr uint16_t kOwnColour = 257;

    DrMText();
    virtual ~DrMText();
    DrMText(const DrMText&) = delete;
    DrMText& operator=(const DrMText&) = delete;

    // Keeps the units above 31, at most kMaxContents of them; always true.
    bool SetText(const char16_t* text);
    const std::u16string& GetContents() const { return m_contents; }
    // Rebuilds the records, line count and measures.
    void Format();

    // ---- Settings (false: refused, nothing changed) ----
    void SetStyle(DrDbTextStyle* style) { m_style = style; }
    DrDbTextStyle* GetStyle() const { return m_style; }
    bool SetCharHeightValue(double h);
    bool SetRotationValue(double a);
    bool SetWidthFactorValue(double w);
    bool SetObliqueValue(double a);
    bool SetAlignValue(int code);
    void SetMirrorValue(bool on) { m_mirror = on ? 1 : 0; }
    bool SetWrapWidthValue(double w);
    bool SetLineSpacingValue(double f);
    bool SetLineSpaceDistance(double d);
    bool SetCharSpacingValue(double s);

    // The style's value where the own one is 0, unless raw is asked.
    double GetCharHeight(bool raw = false) const;
    double GetOblique(bool raw = false) const;
    double GetRotationValue() const { return m_rotation; }
    double GetWidthFactorValue() const { return m_widthFactor; }
    int GetAlignValue() const { return m_align; }
    bool GetMirror() const { return m_mirror != 0; }
    double GetWrapWidth() const { return m_wrapWidth; }
    double GetLineSpacing() const { return m_lineSpacing; }
    double GetLineSpaceDistance() const { return m_lineSpacing / 0.6 * m_height; }
    double GetCharSpacing() const { return m_charSpacing; }

    // ---- Layout results ----
    const std::vector<DrMTextChar>& Records() const { return m_records; }
    size_t GetRecordCount() const { return m_records.size(); }
    int GetLineCount() const { return m_lineCount; }
    double GetTotalHeight() const { return m_totalHeight; }
    double GetActualWidth() const { return m_actualWidth; }
    // The fonts \F codes opened, kept for the formatter's lifetime.
    size_t GetFontCount() const { return m_fonts.size(); }

protected:
    DrDbTextStyle* m_style = nullptr;
    double m_height = 1.0;
    double m_rotation = 0.0;
    double m_widthFactor = 1.0;
    double m_oblique = 0.0;
    uint8_t m_align = 0;
    uint8_t m_mirror = 0;
    double m_wrapWidth = 0.0;
    double m_lineSpacing = 1.0;
    double m_charSpacing = 0.0;
    std::u16string m_contents;

private:
    struct NamedFont {
        std::u16string name;  // as the code asked for it
        std::unique_ptr<CWvFont> font;
    };
    CWvFont* FontByName(const std::u16string& name, CWvFont* fallback);
    void WrapLines();
    void PlaceLines(double startHeight);

    std::vector<NamedFont> m_fonts;
    double m_totalHeight = 0.0;
    double m_actualWidth = 0.0;
    std::vector<DrMTextChar> m_records;
    int m_lineCount = 0;
};
