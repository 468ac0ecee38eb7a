// The typed creators of a block for texts, attribute definitions, block and
// external references and hatches (the rules of DrBlockCreate.h: bare,
// seeded New..., complete Add...).
#pragma once

#include <cstdint>

#include "database/entity/DrCreateContext.h"
#include "geometry/CGePoint.h"

class DrDbArcText;
class DrDbAttdef;
class DrDbBlock;
class DrDbBlockRef;
class DrDbHatch;
class DrDbMText;
class DrDbText;
class DrDbTextWin;
class DrDbXref;

// Seeded with the current text style (and its settings) when seed is set.
DrDbText* NewText(DrDbBlock* block, bool seed);
DrDbMText* NewMText(DrDbBlock* block, bool seed);
DrDbArcText* NewArcText(DrDbBlock* block, bool seed);
DrDbTextWin* NewTextWin(DrDbBlock* block, bool seed);
DrDbAttdef* NewAttdef(DrDbBlock* block, bool seed);

DrDbText* AddText(const DrCreateContext& at, const char16_t* text, const CGePoint& point);
DrDbText* AddText2(const DrCreateContext& at, const char16_t* text, const CGePoint& point, int align, double height,
                   double widthFactor, double rotation, double oblique);
DrDbMText* AddMText(const DrCreateContext& at, const char16_t* text, const CGePoint& position, double wrapWidth,
                    int align, double rotation, double height, double widthFactor, double oblique);
DrDbArcText* AddArcText(const DrCreateContext& at, const char16_t* text, const CGePoint& centre, double radius,
                        double startAngle, bool clockwise, double height, double widthFactor, int align);
// Not reported: the caller reports the window text.
DrDbTextWin* AddTextWin(DrDbBlock* block, const char16_t* text, const CGePoint& point);
DrDbTextWin* AddTextWin2(DrDbBlock* block, const char16_t* text, const CGePoint& point, int align, double height,
                         double widthFactor, double angle);
// Not reported; sets the block's attribute-definition flag.
DrDbAttdef* AddAttdef(DrDbBlock* block, int32_t flags, const char16_t* tag, const char16_t* prompt,
                      const char16_t* defaultValue, const CGePoint& position, int align, double height,
                      double widthFactor, double rotation, double oblique);

DrDbBlockRef* NewBlockRef(DrDbBlock* block);
DrDbBlockRef* AddBlockRef(const DrCreateContext& at, DrDbBlock* definition, const CGePoint& insertion, double sx,
                          double sy, double angle);
DrDbBlockRef* AddBlockRefUniform(const DrCreateContext& at, DrDbBlock* definition, const CGePoint& insertion,
                                 double scale, double angle);
// The definition already resolved by the caller; not regenerated.
DrDbBlockRef* AddBlockRefById(const DrCreateContext& at, DrDbBlock* definition, const CGePoint& insertion, double scale,
                              double angle);
DrDbBlockRef* AddBlockRefXY(const DrCreateContext& at, DrDbBlock* definition, const CGePoint& insertion, double sx,
                            double sy, double angle);
DrDbXref* NewXref(DrDbBlock* block);
DrDbXref* AddXref(const DrCreateContext& at, const char16_t* fileName, const CGePoint& insertion, double sx, double sy,
                  double angle);

DrDbHatch* NewHatch(DrDbBlock* block);
// The pattern by name from the pattern source (a pattern file), or the source
// parsed as a pattern when the name is empty; the block's selected curves
// become the boundary. Not reported.
DrDbHatch* AddHatch(DrDbBlock* block, const char16_t* patternName, const char16_t* patternSource, double scale,
                    double angle);
// A pattern description read from a pattern file of at most 64,000 bytes
// (solid when it cannot be read).
struct DrHatchFileDesc {
    const char16_t* fileName = nullptr;
    const char16_t* patternName = nullptr;
    double angle = 0.0;
    double scale = 1.0;
};
DrDbHatch* AddHatchFromFile(DrDbBlock* block, const DrHatchFileDesc& desc);
