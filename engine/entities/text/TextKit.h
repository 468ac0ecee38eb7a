// What the text entities (single-line, window, arc and multiline text) share:
// the display text of percent codes and escapes, the printable filter of new
// contents, the look of a text style's font, glyph quality and part requests
// for the display buffer, one glyph into one display item, change reports of
// texts, style lookups and the polylines of exploded glyphs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "database/undo/DrEntReport.h"
#include "geometry/CGePoint.h"

class CDispBuffer;
class CDispPartBuffer;
class CGePolyline;
struct CGeRect;
class CWvFont;
class CWvGlyph;
class DrDbEntity;
class DrDbTextStyle;
class DrDrawing;
class DrPropRowDef;
struct CWvTextParams;
struct DrPropValue;
struct DrDrawingSettings;

// From this version a text of negative height (kept at a pixel size) stores
// its pixel offset.
constexpr int32_t kVersionTextPixelOffset = 140;

// ---- Contents and display text ----

// The units of text from 32 up, in order, at most maxUnits of them (the rest
// is cut); none gives the empty text.
std::u16string TextPrintable(const char16_t* text, size_t maxUnits);
// The display form of single-line contents: %%d, %%p, %%c, %%%, %%nnn, the
// dropped %%o and %%u, and the \U+hhhh and \M+dhhhh escapes.
std::u16string TextDisplayOf(std::u16string_view contents);
// True for no characters or only blanks.
bool TextIsBlank(std::u16string_view text);

// ---- Styles and fonts ----

// The engine font object behind a style (null without style or font).
CWvFont* TextStyleFont(const DrDbTextStyle* style);
// A text's own height, width factor or oblique angle; where the text keeps 0
// (and raw is not asked) the style's value of the same getter stands in.
double TextStyleFallback(double own, const DrDbTextStyle* style, double (DrDbTextStyle::*get)() const, bool raw);
struct DrTextLook {
    CWvFont* font = nullptr;
    bool windowsFont = false;   // the style's font is a TrueType font
    bool detailLevels = false;  // its glyphs have curves drawn at detail levels
    bool outline = false;       // its glyphs are closed outlines
    bool outlinesOnly = false;  // outline glyphs drawn unfilled
    bool Filled() const { return outline && !outlinesOnly; }
};
DrTextLook TextLookOf(const DrDbTextStyle* style);

// The drawing's text style with that object id, list key or name (ignoring
// case); null when none.
DrDbTextStyle* TextStyleById(DrDrawing* drawing, uint64_t id);
DrDbTextStyle* TextStyleBySerial(DrDrawing* drawing, int64_t serial);
DrDbTextStyle* TextStyleByName(DrDrawing* drawing, const char16_t* name);
// A handle that is a text style record (tag 2009, table type 3), else null.
DrDbTextStyle* TextStyleFromHandle(void* handle);
// The list of a style row: the list keys of the drawing's styles in table
// order (up to the row's item limit), then sorted.
void TextStyleListItems(DrPropRowDef& def, DrDrawing* drawing);

// ---- Property rows the text classes share ----

// The style row's value: the record as handle and its name (empty for none).
void TextStyleToValue(DrDbTextStyle* style, DrPropValue& value);
// The style a put names by handle (kPropHandle) or by name (kPropString);
// null for another kind or a style the drawing does not have.
DrDbTextStyle* TextStyleFromValue(DrDrawing* drawing, const DrPropValue& value);
// text cut to capacity - 1 units and terminated.
void TextPropCopy(std::u16string_view text, char16_t* out, size_t capacity);
// The localised "by style" text, or the length v.
void TextLengthOrByStyle(const DrDrawingSettings& s, bool byStyle, double v, char16_t* out, size_t capacity);

// ---- Display ----

// Smallest on-screen text height drawn as more than its ink boxes (the
// engine-wide setting, 2 until set; 3 to 15 accepted).
int TextMinimumSize();
bool SetTextMinimumSize(int pixels);
// The pick window's world units per pixel that fine hit tests use; 0 while
// unknown (the hit tests then ask for detail level 3).
double TextPickPixelSize();
void SetTextPickPixelSize(double size);
// True while a grip of a text is dragged interactively (the arc text shows
// its guide circle then); set by the grip command.
bool& TextGripDragActive();

// Detail level of the glyphs of a text of height h drawn into buffer, and its
// on-screen size in pixels (10 in fixed mode).
struct DrTextQuality {
    int quality = 0;
    int pixels = 0;
};
DrTextQuality TextQualityFor(const CDispBuffer& buffer, double h, bool detailLevels,
                             const DrDrawingSettings& settings);
// The part request of a text's glyphs: 0 strokes, 17 unfilled outlines, and
// for filled outlines 15 (filled entity with a width), 7 (filled, width 0) or
// 1 (not filled).
uint32_t TextPartRequest(const DrDbEntity& e, const DrTextLook& look);
// Adds one placed glyph to a display item (parts that do not fit are left
// out).
void TextAddGlyph(CDispPartBuffer& item, const CWvGlyph& glyph, const CWvTextParams& params,
                  uint32_t request, int quality);
// Maps every point of the item through the buffer's insertion chain.
void TextMapItem(const CDispBuffer& buffer, CDispPartBuffer& item);
// The scratch display buffer of text hit tests (with its 500 items).
CDispBuffer& TextScratchBuffer();
// The character hit test of the stroke texts: the extents inside the
// rectangle hit; otherwise, only in crossing mode with overlapping extents,
// the items tess draws into the scratch buffer: with point pick the first
// item (fixed mode) that holds the rectangle's centre or touches it is
// selected and drawn again finely, hit when it touches the rectangle;
// without, every item drawn at detail 1, hit when any touches it.
bool TextHitItems(const CGeRect& extents, const CGeRect& rect, bool crossing, bool pointPick,
                  void (*tess)(void*, CDispBuffer&), void* self);

// ---- One line of text for other entities (labels, measurement texts) ----

// The ink length of one line of display text in the style's font at height
// h and width factor w (0 without font or characters).
double TextLineLength(const DrDbTextStyle* style, std::u16string_view display, double h, double w);
// Adds one line of text (percent codes and escapes applied) to out: glyphs of
// the style's font from start along angle at height h and width factor w,
// strokes or closed outlines at the detail level. Returns the ink length.
double TextAddLine(CDispPartBuffer& out, const DrDbTextStyle* style, std::u16string_view text,
                   const CGePoint& start, double h, double w, double angle, int quality);
// Makes point labels draw through TextAddLine (done by RegisterTextEntities).
void InstallTextPointLabelPainter();

// ---- Explode ----

// A polyline in the source's block through the list's vertices with the
// fit kind; with rawFlags a vertex's arc value is 1 for a control point
// (kind 0) and 0 for an on-curve point, else 0. It takes the source's common
// properties, is closed as asked, regenerated and reported once as added.
DrDbEntity* TextMakePolyline(const DrDbEntity& source, const CGePolyline& list, int32_t fitKind,
                             bool rawFlags, bool closed);

// Registers the text classes with the block reader.
void RegisterTextEntities();
