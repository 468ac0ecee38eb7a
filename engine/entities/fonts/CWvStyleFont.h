// CWvStyleFont: the font object of the database's text styles and linetype
// shapes (DrStyleFont) backed by an engine font. RegisterStyleFontLink hands
// the database its font services: these font objects, TrueType face metrics
// through FreeType, and the catalogue's fonts folder.
#pragma once

#include <memory>

#include "database/styles/DrFontLink.h"
#include "entities/fonts/CWvFont.h"

class CWvStyleFont : public DrStyleFont {
public:
    CWvStyleFont();
    ~CWvStyleFont() override;

    void Clear() override;
    void SetBold(bool bold) override;
    int OpenByName(const char16_t* name, bool trueType) override;
    bool LoadStrokeFile(const std::u16string& path) override;
    bool IsTrueTypeOpen() const override;
    bool IsStrokeFontOpen() const override;
    double GetMonoWidth() const override;
    void SetMonoWidth(double width) override;
    uint16_t FindShapeCode(const char16_t* name) override;
    bool GlyphContours(uint16_t code, CGePoint pen, double scale, double rotation,
                       std::vector<std::vector<CGePoint>>& contours, double& advance) override;
    void* GetHandle() override { return m_font.get(); }

    CWvFont& Font() { return *m_font; }

private:
    std::unique_ptr<CWvFont> m_font;
};

// Average character width and the height of "I" of a TrueType face whose
// cell is 1000 high; false when the face cannot be opened.
bool MeasureTrueTypeFace(const char16_t* face, double& averageWidth, double& capHeight);

// Makes the database open its fonts through the engine's fonts.
void RegisterStyleFontLink();
