// DrDbDim: the abstract base of the dimension entities (linear 131, aligned
// 132, ordinate 133, radial 134, diametric 135, angular 136) and of the
// leader (137). It holds what they share: the dimension style, a flag word,
// the measured value, the user's text override and the display text composed
// from them, and supplies the rules every dimension class follows: the
// override conversion, the display text rule, the layout of a dimension
// text into glyph polylines with its box, the common start and end of the
// stream record, the three shared property rows and the arrowheads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "database/entity/DrDbBlock.h"
#include "database/entity/DrDbEntity.h"
#include "geometry/CGePoint.h"

class DrDbDimStyle;
class DrDbTextStyle;
class CWvFont;
struct CGeInsXform;

// A dimension text laid out (DrDbDim::TessellateText).
struct DrDimTextLayout {
    // One polyline per glyph contour; when boxOnly, one closed rectangle.
    std::vector<std::vector<CGePoint>> glyphs;
    bool boxOnly = false;
    // Draw the glyph contours filled (the text style's filled glyphs).
    bool filled = false;
    // The text box grown by the gap, as four corners (a closed rectangle).
    CGePoint box[4];
    double boxWidth = 0.0;
    // The angle the text was drawn at, after the turn that keeps it readable.
    double angle = 0.0;
};

class DrDbDim : public DrDbBoundedEntity {
public:
    // Flag word bits the base and the leader give meaning to.
    static constexpr int32_t kFlagTextCentred = 0x1;
    static constexpr int32_t kFlagLandingVertical = 0x100;
    static constexpr int32_t kFlagCornerAttach = 0x200;
    // Entity flag of every dimension kind, the leader included.
    static constexpr uint32_t kEntFlagDimension = kEntFlagTemporary;
    // The override holds what the record reader accepts.
    static constexpr size_t kOverrideMax = 251;
    // Characters a property text copies out.
    static constexpr size_t kPropTextMax = 7999;
    // Style rows list at most this many styles.
    static constexpr int kStyleListMax = 2000;
    // Property ids of the shared rows.
    static constexpr int kIdStyle = 6001;
    static constexpr int kIdMeasurement = 6003;
    static constexpr int kIdOverride = 6004;
    static constexpr int kIdLeaderStyle = 6202;

    DrDbDim(int16_t type, DrDbBlock* block, uint64_t id);
    ~DrDbDim() override;

    // ---- Style ----
    DrDbDimStyle* GetDimStyle() const { return m_style; }
    // Reports 6001 (6202 for a leader) unless the block records nothing.
    void SetDimStyle(DrDbDimStyle* style);
    bool SetDimStyleByKey(int64_t key);
    // The name in the shared string slot, ignoring case.
    bool SetDimStyleByName(const char16_t* name);
    // The target drawing's style of the source's style name, made there as a
    // copy when missing; the dimension refers to it.
    void ImportDimStyle(const DrDbDim& source, DrDrawing* target);

    // ---- Flags, measurement and texts ----
    int32_t GetDimFlags() const { return m_dimFlags; }
    void SetDimFlags(int32_t flags) { m_dimFlags = flags; }
    double GetMeasurement() const { return m_measurement; }
    const std::u16string& GetDisplayText() const { return m_displayText; }
    const std::u16string& GetTextOverride() const { return m_override; }
    // Stores the converted override ("%%c" becomes the diameter sign), cut
    // to kOverrideMax characters; reports 6004 when it changed.
    void SetTextOverride(const char16_t* text);
    static std::u16string ConvertOverride(const char16_t* text);

    // The display text rule: the measurement through the style's units and
    // the override. Each length dimension calls it after measuring.
    void UpdateMeasurementText();
    // The same for an angle in radians (the angular dimension).
    void UpdateAngleText();
    // The prefix a class shows when neither template nor override gives one.
    virtual const char16_t* DefaultPrefix() const { return u""; }

    // ---- Arrowheads (which: 0 first, 1 second, 2 leader) ----
    bool GetArrowShape(int which, const CGePoint& tip, double direction, CGePoint* points, int& count,
                       bool& filled) const;
    void GetArrowExtent(int which, double& trim, double& length) const;
    // True when the room of both arrowheads times factor exceeds length:
    // the arrowheads then go outside.
    bool ArrowsOutside(double length, double factor) const;
    // Half the style's text height times its overall scale (the snap
    // distance a negative request stands for).
    double DefaultSnapDistance() const;

    // ---- Text layout ----
    // Lays out text centred on position at angle (turned to stay readable).
    // quality < 0 automatic (from the pixel size; none: the drawing's
    // default), 0 the drawing's default, > 0 as given. minPixels: the text is
    // drawn as its box at that on-screen height or less.
    void TessellateText(const std::u16string& text, const CGePoint& position, double angle,
                        const CGeInsXform* chain, double pixelSize, int quality, DrDimTextLayout& out,
                        int minPixels = 2) const;
    // Quality rule of TessellateText for a text of height h.
    int ChooseTextQuality(double h, const CGeInsXform* chain, double pixelSize, int quality, int minPixels) const;
    // The font the style's text style draws with (a built-in stroke font
    // when the style has none).
    CWvFont& GetTextFont() const;
    DrDbTextStyle* GetTextStyle() const;
    // The angle a text is drawn at so that it never reads upside down.
    static double ReadableAngle(double angle);

    // ---- Stream record ----
    // Style id and flags, directly after the common record.
    void WriteDimHead(CWvStream& stream) const;
    // False (stream error set) when the style id is not in the drawing.
    bool ReadDimHead(CWvStream& stream);
    void WriteOverride(CWvStream& stream) const;
    // Fails for an override of more than kOverrideMax characters.
    bool ReadOverride(CWvStream& stream);
    // The whole record of a dimension of points and values: the common
    // record, the head, each point's x and y, the values, the override.
    bool WriteDimRecord(CWvStream& stream, std::initializer_list<CGePoint> points,
                        std::initializer_list<double> values = {});
    // Reads it back, with the elevation older files keep after the points;
    // false on a damaged record. Sets the dimension flag.
    bool ReadDimRecord(CWvStream& stream, std::initializer_list<CGePoint*> points,
                       std::initializer_list<double*> values = {});

    // ---- Shared property rows (6001 or 6202, 6003, 6004) ----
    bool GetDimPropRow(int id, DrPropRowDef& def);
    // A class's rows (each an id and a key): row 0 the heading, a row
    // without key one of the shared rows, every other an edit row of its
    // key; false past the rows.
    template <class Row, size_t N>
    bool GetDimTableRow(const Row (&rows)[N], int row, DrPropRowDef& def) {
        if (row < 0 || size_t(row) >= N) return false;
        return GetDimRow(rows[row].id, rows[row].key, row == 0, def);
    }
    bool GetDimRow(int id, const char16_t* key, bool heading, DrPropRowDef& def);
    bool GetDimPropText(int id, char16_t* out, size_t capacity);
    bool SetDimPropText(int id, const char16_t* text);
    bool GetDimPropValue(int id, DrPropValue& value);
    // 1 taken, 0 refused, -1 not a shared row.
    int SetDimPropValue(int id, const DrPropValue& value);
    // Undo and redo of the style and the text override; the dimension
    // classes pass on the ids they do not restore themselves.
    bool RestoreUndoProp(int32_t propId, const DrUndoValue& value, int32_t index) override;

    // ---- Entity operations every dimension answers alike ----
    // A copy in another drawing takes (or makes) that drawing's style of the
    // same name.
    void ResolveRefs(const DrDbEntity* source, DrDrawing* target) override;
    bool HitRect(const CGeRect& rect, bool crossing, bool) override { return DimHitRect(rect, crossing); }
    bool GetSnap(DrSnapRequest&) override { return false; }
    bool Explode() override { return false; }
    bool Offset(double, int& count, DrDbEntity*& made) override {
        count = 0;
        made = nullptr;
        return false;
    }
    void MoveUnused(double, double) override {}

protected:
    void SetMeasurement(double value) { m_measurement = value; }
    // The end of every regeneration: tessellates into the shared scratch
    // buffer and sets the extents to its points; answers their diagonal.
    double RegenExtents();
    // The shared pick rule on the extents of the last regeneration.
    bool DimHitRect(const CGeRect& rect, bool crossing);
    // The straight dimension lines of the linear and aligned dimensions:
    // the line from start to end through the text point (clipped at the
    // text), the extension lines from the definition points, the arrowheads
    // and the text laid out at textAngle.
    struct LineGeometry {
        CGePoint dp1, dp2, textPoint, lineStart, lineEnd;
        double lineAngle = 0.0;
        double textAngle = 0.0;
    };
    void TessellateDimLine(CDispBuffer& buffer, const LineGeometry& g);
    // Adds the laid-out text to buffer: the frame when the style's text
    // offset is negative, then the glyphs (filled as the style asks).
    void EmitText(CDispBuffer& buffer, const DrDimTextLayout& text) const;
    // Copies the base fields into a clone.
    void CopyDimFrom(const DrDbDim& source);
    // A new dimension make gives for at's block, added to it with this one's
    // base fields; null without a block.
    template <class D, class Make>
    D* AddDimCopy(const DrCreateContext& at, Make make) const {
        if (!at.block) return nullptr;
        auto* copy = static_cast<D*>(at.block->AddEntity(make(at.block)));
        if (copy) copy->CopyDimFrom(*this);
        return copy;
    }
    // Undo and redo of a recorded coordinate: stored as recorded (no text
    // snapping, no recentring: the record of every point that moved along
    // is restored by itself), reported, regeneration marked.
    bool RestoreDimCoord(double& field, int propId, double value);

    // The style row of the class: its id, whether its list is sorted by name
    // (else in table order) and whether a style value it cannot take is
    // refused (else taken as done).
    struct StyleRowRules {
        int id;
        bool sorted;
        bool strict;
    };
    virtual StyleRowRules GetStyleRowRules() const { return {kIdStyle, true, false}; }

private:
    int StyleRowId() const { return GetStyleRowRules().id; }

    int32_t m_dimFlags = 0;
    DrDbDimStyle* m_style = nullptr;
    double m_measurement = 0.0;
    std::u16string m_displayText = u"*";
    std::u16string m_override;
};

// The shared scratch buffer of regeneration and hit tests, emptied, with
// automatic quality, no pixel size and no insertion chain.
CDispBuffer& DimScratchBuffer();
// Adds one part of points to buffer when it has room (and for kind 0 or 1
// nothing below 2 points); true when added.
bool DimAddPart(CDispBuffer& buffer, const CGePoint* points, size_t n, uint8_t kind);
// Carries the points added from first on through the buffer's chain.
void DimApplyChain(CDispBuffer& buffer, int64_t firstPoint);

// ---- Rules shared by the dimension lines ----
// Fraction of the text gap the box grows by before lines are cut at it.
constexpr double kDimCutGrowth = 0.003;
// Most crossings kept of one cut.
constexpr int kDimMaxCuts = 1000;
// Part kind of a filled arrowhead outline.
constexpr uint8_t kDimArrowFilledKind = 22;
// Glyphs of a text style are filled when its font's glyphs are closed
// outlines (TrueType, or an outline stroke font) and the style is solid;
// stroke glyphs are always drawn as strokes.
bool DimTextFills(const DrDbTextStyle* style, const CWvFont& font);
// The part kind of contour i of a glyph's n contours: a stroke, or for a
// filled glyph one area of closed contours filled in the pen colour, so the
// text shows in its entity's colour whatever fill was selected before.
uint8_t DimGlyphKind(bool filled, size_t i, size_t n);
// Inside the closed outline by the even-odd rule; a point on the outline
// within the kernel tolerance counts as inside.
bool DimPointInBox(const CGePoint* outline, size_t n, const CGePoint& p);
// The four-cornered text box grown outwards by g.
void DimGrowBox(const CGePoint* box, double g, CGePoint* out);
// Crossings of the segment a-b with the edges of the closed outline, in
// edge order with the closing edge last; a crossing within the kernel
// tolerance of the one kept before it is skipped; at most kDimMaxCuts.
std::vector<CGePoint> DimBoxCrossings(const CGePoint& a, const CGePoint& b, const CGePoint* outline, size_t n);
// Adds the segment a-b less the part inside the text box: cutBox is the
// grown box the segment is cut at, textBox the box itself (the inside
// test of a single crossing).
void DimAddClippedSegment(CDispBuffer& buffer, const CGePoint& a, const CGePoint& b, const CGePoint* cutBox,
                          const CGePoint* textBox);
// The text point snapping of straight dimension lines from start to end
// (through the current text point). In plain mode a point within snap of
// the line lands on it, and also within snap of its middle on the middle
// (centred); in centre-only mode only the distance along the line to the
// middle counts. Otherwise the point stays as given.
CGePoint DimSnapTextPoint(const CGePoint& start, const CGePoint& end, const CGePoint& p, double snap,
                          bool centreOnly, bool& centred);
