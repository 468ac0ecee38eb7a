/*
 * Adapts an engine font to the font interface of the database, and measures TrueType faces for it.
 * Each style font owns one CWvFont for its whole life; opening and clearing change that font's
 * content, not the object. Queries tell stroke from TrueType by its m_winFont flag, and shape
 * lookup and contour output both fetch glyphs through GetGlyph. RegisterStyleFontLink has to run
 * before the database asks for its first font, since it installs the factory that creates these
 * objects.
 */
#include "entities/fonts/CWvStyleFont.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include "database/DrDatabaseHooks.h"
#include "entities/fonts/CWvWinFont.h"
#include "entities/fonts/DrFontCatalogue.h"

CWvStyleFont::CWvStyleFont() : m_font(std::make_unique<CWvFont>()) {}

CWvStyleFont::~CWvStyleFont() = default;

void CWvStyleFont::Clear() { m_font->Clear(); }

void CWvStyleFont::SetBold(bool bold) { m_font->m_bold = bold ? 1 : 0; }

int CWvStyleFont::OpenByName(const char16_t* name, bool trueType) {
    return ::OpenFontByName(*m_font, name ? std::u16string(name) : std::u16string(), trueType);
}

bool CWvStyleFont::LoadStrokeFile(const std::u16string& path) { return m_font->LoadFromFile(path, false); }

bool CWvStyleFont::IsTrueTypeOpen() const { return m_font->m_winFont != 0; }

// An empty font also has m_winFont at 0, so the index must hold entries as well.
bool CWvStyleFont::IsStrokeFontOpen() const { return m_font->m_winFont == 0 && !m_font->Index().empty(); }

double CWvStyleFont::GetMonoWidth() const { return m_font->m_fixedAdvance; }

void CWvStyleFont::SetMonoWidth(double width) { m_font->m_fixedAdvance = width; }

// Returns 0 for not found. The match is exact, and for duplicate names the first index entry wins.
// GetGlyph may have to read each glyph from the open file, so a first search can be slow.
uint16_t CWvStyleFont::FindShapeCode(const char16_t* name) {
    if (!name || m_font->m_winFont) return 0;
    const std::u16string wanted(name);
    const size_t count = m_font->Index().size();
    for (size_t i = 0; i < count; ++i) {
        const uint16_t code = m_font->Index()[i].code;
        const CWvGlyph* glyph = m_font->GetGlyph(code, false);
        if (glyph && !glyph->m_name.empty() && glyph->m_name == wanted) return code;
    }
    return 0;
}

bool CWvStyleFont::GlyphContours(uint16_t code, CGePoint pen, double scale, double rotation,
                                 std::vector<std::vector<CGePoint>>& contours, double& advance) {
    contours.clear();
    advance = 0.0;
    const CWvGlyph* glyph = m_font->GetGlyph(code, false);
    if (!glyph) return false;
    CWvTextParams params;
    params.baseX = pen.x;
    params.baseY = pen.y;
    params.height = scale;
    params.rotation = rotation;
    std::vector<CGePoint> points;
    // The contour count is not asked for: the loop ends when BuildTextStrokes refuses the index. A
    // glyph without contours still succeeds and gives its advance.
    for (uint32_t c = 0; CWvFont::BuildTextStrokes(*glyph, params, c, points, 3); ++c) contours.push_back(points);
    // The advance stays in text heights; it is not multiplied by scale.
    advance = glyph->m_advance;
    return true;
}

bool MeasureTrueTypeFace(const char16_t* face, double& averageWidth, double& capHeight) {
    CWvWinFont win;
    if (!face || !win.Open(face, false, false)) return false;
    // A cap height of 7000 in the 10000-unit cell gives 700. From here on the result is true, and
    // averageWidth stays 0 if it cannot be read.
    capHeight = win.m_capHeight * 1000.0 / CWvWinFont::kCellHeight;
    averageWidth = 0.0;
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) return true;
    FT_Face ft = nullptr;
    // CWvWinFont keeps its FreeType face private, so the same file is opened again to reach the
    // OS/2 table.
    if (FT_New_Face(library, win.FilePath().c_str(), 0, &ft) == 0) {
        int32_t cell = int32_t(ft->ascender) - ft->descender;
        const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(ft, FT_SFNT_OS2));
        if (os2 && os2->usWinAscent + os2->usWinDescent > 0) cell = os2->usWinAscent + os2->usWinDescent;
        if (os2 && cell > 0) averageWidth = os2->xAvgCharWidth * 1000.0 / cell;
        FT_Done_Face(ft);
    }
    FT_Done_FreeType(library);
    return true;
}

void RegisterStyleFontLink() {
    DrFontServices services;
    services.createFont = []() -> std::unique_ptr<DrStyleFont> { return std::make_unique<CWvStyleFont>(); };
    services.measureFace = &MeasureTrueTypeFace;
    services.fontsFolder = []() { return DrFontCatalogue::Get().FontsFolder(); };
    DatabaseHooks().fonts = services;
}
