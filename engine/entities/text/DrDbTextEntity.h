// DrDbTextEntity: what the four text entities (single-line, window, arc and
// multiline text) share. Each keeps its own fields, in the order its
// snapshots and stream records were written; the base holds none and works
// on them through the style and contents every text answers for: the style
// by name or list key, its import into another drawing, the style and
// contents rows of the property handlers, the style reference and contents
// of the stream records, reported points and moves, the insertion snap, the
// mirrored baseline and explode through the glyphs' polylines.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>

#include "database/entity/DrDbEntity.h"

class CWvStream;
class DrDbTextStyle;
class DrPropRowDef;
struct CGeLine;
struct CGeRect;
struct DrPropValue;
struct DrUndoValue;
template <class E>
struct DrPropEntry;

class DrDbTextEntity : public DrDbBoundedEntity {
public:
    virtual DrDbTextStyle* GetTextStyle() const = 0;
    // The contents as typed (codes not yet replaced).
    virtual const std::u16string& GetText() const = 0;
    // false: refused (no style), nothing stored.
    virtual bool SetTextStyle(DrDbTextStyle* style) = 0;
    // Keeps what the class's file record holds; always true.
    virtual bool SetText(const char16_t* text) = 0;
    // The drawing's style of that name (ignoring case) or list key; false,
    // nothing changed, when it has none.
    bool SetTextStyleByName(const char16_t* name);
    bool SetTextStyleBySerial(int64_t key);
    bool IsBlank() const;

    // The glyphs' outlines as polylines added to the block, with their count
    // and the first of them; false when none were made (the default: a text
    // without glyph outlines).
    virtual bool ExplodeToPolylines(int& count, DrDbEntity*& first);
    bool Explode() override;
    // No snap points unless the class has them (the insertion of the
    // single-line and window texts).
    bool GetSnap(DrSnapRequest&) override { return false; }
    bool Offset(double, int&, DrDbEntity*&) override { return false; }
    void MoveUnused(double dx, double dy) override { Move(dx, dy); }

protected:
    DrDbTextEntity(DrDbBlock* block, uint64_t id, int16_t type) : DrDbBoundedEntity(block, id, type) {}

    // One row of a text's property list; row 0 is the heading.
    struct TextRow {
        int32_t id;
        int32_t kind;
        const char16_t* key;
        uint32_t flags = 0;
    };
    // Fills def from rows[row] with its flags and extraFlags (the heading at
    // headingIndex); the style row lists the drawing's styles. Null past the
    // rows, else the row.
    const TextRow* FillTextRow(std::span<const TextRow> rows, int row, int headingIndex, DrPropRowDef& def,
                               uint32_t extraFlags = 0);
    // The "No" and "Yes" of a yes/no choice row.
    static void SetYesNoTexts(DrPropRowDef& def);

    // The ids a class answers for its style and contents rows with.
    struct TextRowIds {
        int32_t style;
        int32_t text;
    };
    virtual TextRowIds GetTextRowIds() const = 0;
    // The style and contents rows, alike in every text: the value (style as
    // handle and name), the put (by handle or name; contents as given), the
    // shown text (style by list key, the contents' first 7,999 units), the
    // typed text and the undo value (style by record id). Each answers
    // false, having done nothing, for another id; the put and the undo give
    // their result in done.
    bool GetTextRowValue(int id, DrPropValue& value) const;
    bool SetTextRowValue(int id, const DrPropValue& value, int& done);
    bool GetTextRowText(int id, char16_t* out, size_t capacity) const;
    bool SetTextRowText(int id, const char16_t* text);
    bool RestoreTextRow(int id, const DrUndoValue& value, bool& done);

    // The property routes of a text class T over its table (TextPropRoutes.h):
    // the common rows below the class range, then the style and contents
    // rows, then the table; a put the table does not take answers 0. The
    // shown text answers the height and width factor rows of scaleRows
    // ("by style" where byStyle) before the table.
    struct ScaleRow {
        int32_t id;
        double value;
        bool byStyle;
    };
    template <class T, size_t N>
    static bool TextTableValue(T& t, const DrPropEntry<T> (&table)[N], int id, DrPropValue& value);
    template <class T, size_t N>
    static int TextTableSet(T& t, const DrPropEntry<T> (&table)[N], int id, const DrPropValue& value);
    template <class T, size_t N>
    static bool TextTableText(T& t, const DrPropEntry<T> (&table)[N], int id, std::span<const ScaleRow> scaleRows,
                              char16_t* out, size_t capacity);
    template <class T, size_t N>
    static bool TextTableParse(T& t, const DrPropEntry<T> (&table)[N], int id, const char16_t* text);
    template <class T, size_t N>
    static bool TextTableRestore(T& t, const DrPropEntry<T> (&table)[N], int id, const DrUndoValue& value);

    // The style record a stream record names by id; null, with the stream's
    // error set, when the drawing has none.
    DrDbTextStyle* StyleOfRecord(CWvStream& stream, uint64_t styleId);
    void WriteStyleRef(CWvStream& stream, const DrDbTextStyle* style);
    // The head of a record that names its style first: the common record,
    // the style reference, then the class's first values in its order.
    bool WriteTextHead(CWvStream& stream, const DrDbTextStyle* style, std::initializer_list<double> values);
    // Reads the common record and the style reference into style; false
    // (style kept) when either fails.
    bool ReadTextHead(CWvStream& stream, DrDbTextStyle*& style);
    // The contents of a stream record, at most maxUnits of them; false, with
    // the stream's error set, when they cannot be read.
    static bool ReadContents(CWvStream& stream, size_t maxUnits, std::u16string& out);
    // Takes the target drawing's copy of style and marks the text for
    // regeneration (ResolveRefs of a copy into it); nothing without either.
    void ImportStyle(DrDbTextStyle*& style, DrDrawing* target);

    // Stores style in field and reports the change of record; true, nothing
    // reported, for the style it has; false for none.
    bool StoreStyle(DrDbTextStyle*& field, DrDbTextStyle* style, int32_t id);
    // The pixel offsets of a label (a text of negative height) in its record.
    static void WritePixelOffsets(CWvStream& stream, double height, int32_t x, int32_t y);
    static void ReadPixelOffsets(CWvStream& stream, double height, int32_t& x, int32_t& y);
    // An own height scaled by k; a text at its style's height (or a label)
    // takes the style's height scaled.
    static double ScaledHeight(double own, const DrDbTextStyle* style, double k);
    // The glyph hit test of the stroke texts over the items Tessellate draws
    // (TextHitItems).
    bool HitGlyphItems(const CGeRect& rect, bool crossing, bool pointPick);

    // Stores p in point, reporting the x and y that changed.
    void StorePoint(CGePoint& point, const CGePoint& p, int32_t idX, int32_t idY);
    // Moves point by dx, dy with the reports of StorePoint and the regen mark
    // (a preview stores only).
    void MovePoint(CGePoint& point, double dx, double dy, int32_t idX, int32_t idY);
    // The insertion snap at point, when the request asks for it.
    bool SnapInsertion(DrSnapRequest& request, const CGePoint& point);
    // Mirrors the insertion point in line and gives the direction of the
    // mirrored baseline that ran at rotation from it (not normalised).
    static double MirrorBaseline(CGePoint& insertion, double rotation, const CGeLine& line);
    // Widens bounds (found: set already) by every point.
    static void AddToBounds(CGeRect& bounds, bool& found, std::span<const CGePoint> points);
};
