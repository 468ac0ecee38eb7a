// DrFontLink: how the database reaches the engine's fonts without depending
// on the font code. A text style owns one DrStyleFont; linetype shapes load a
// stroke-font file into a temporary one. The font layer fills the services
// (DatabaseHooks().fonts, database/DrDatabaseHooks.h); until then fonts open
// nothing and faces have no metrics.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "geometry/CGePoint.h"

class DrStyleFont {
public:
    virtual ~DrStyleFont() = default;

    // Frees the glyphs, clears name and path and closes an open file.
    virtual void Clear() = 0;
    virtual void SetBold(bool bold) = 0;
    // Opens a font by name: 0 found, 1 or 2 one of the fallbacks, negative
    // when nothing could be opened.
    virtual int OpenByName(const char16_t* name, bool trueType) = 0;
    // Loads a stroke-font file.
    virtual bool LoadStrokeFile(const std::u16string& path) = 0;
    virtual bool IsTrueTypeOpen() const = 0;
    virtual bool IsStrokeFontOpen() const = 0;
    virtual double GetMonoWidth() const = 0;
    virtual void SetMonoWidth(double width) = 0;
    // The code of the shape whose name equals name exactly; 0 when none.
    virtual uint16_t FindShapeCode(const char16_t* name) = 0;
    // The contours of the glyph of code, scaled, rotated (radians) and moved
    // to the pen position; advance := the glyph's advance width before
    // scaling. False when the font has no such glyph.
    virtual bool GlyphContours(uint16_t code, CGePoint pen, double scale, double rotation,
                               std::vector<std::vector<CGePoint>>& contours, double& advance) = 0;
    // The engine's font object behind this one (the handle hosts see).
    virtual void* GetHandle() = 0;
};

struct DrFontServices {
    std::unique_ptr<DrStyleFont> (*createFont)() = nullptr;
    // Metrics of a TrueType face at height 1000: average character width and
    // the height of the letter I above the base line. False without them.
    bool (*measureFace)(const char16_t* face, double& averageWidth, double& capHeight) = nullptr;
    // The folder of the engine's stroke-font files.
    std::u16string (*fontsFolder)() = nullptr;
};

// A font object from the registered services, or one that opens nothing.
std::unique_ptr<DrStyleFont> CreateStyleFont();
