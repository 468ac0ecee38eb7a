// Hatch patterns: the in-memory pattern line, the generated dash, the reader
// of pattern files ("pat") and the parser and printer of definition text.
// Definition text holds one pattern line per text line:
//   angle (degrees), origin x, origin y, dx, dy[, dash, dash, ...]
// with dashes > 0 drawn, < 0 gaps and 0 dots.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "base/CWvList.h"
#include "base/CWvObject.h"
#include "geometry/CGePoint.h"
#include "geometry/CGeRect.h"

// Limits of pattern input.
constexpr int kHatchMaxPatternLines = 300;       // parsed or read from a file
constexpr int kHatchMaxApiPatternLines = 100;    // through the three-step line API
constexpr int kHatchMaxDashes = 8;               // dash slots of one pattern line
constexpr int kHatchMaxTextDashes = 6;           // dash fields a definition line carries
constexpr size_t kHatchPatternTextCapacity = 32000;  // units of one pattern's definition text
constexpr size_t kHatchPatternFileLine = 255;    // one read of a pattern file, with its terminator
constexpr int kHatchMaxRowCrossings = 60;        // crossings kept per row
constexpr int kHatchMaxRows = 20000;             // rows per pattern line
constexpr double kHatchMinRepeats = 0.1;         // pattern repeats across the larger side
constexpr double kHatchMaxRepeats = 5000.0;

// What generating the dashes of one hatch may spend. The repeat clamp bounds
// rows, not dashes: a pattern whose rows or dash lengths are small beside its
// size still asks for millions of pieces. A hatch that needs more than this is
// drawn as its boundary and says so (DrDbHatch::IsTooDense).
struct DrHatchBudget {
    static constexpr uint64_t kPieces = 1000000;       // dashes, gaps and dots walked
    static constexpr uint64_t kEdgeTests = 50000000;   // boundary edges tried against rows
    // Dashes the hatches of one drawing hold together (a few hundred MB):
    // each hatch within its own budget, many of them from a file of a few KB
    // would otherwise hold gigabytes. A hatch gets what the others left
    // (DrDbHatch, SetHatchDrawingDashes).
    static constexpr uint64_t kDrawingDashes = 2000000;
    uint64_t pieces = kPieces;
    uint64_t edgeTests = kEdgeTests;
    uint64_t dashes = kDrawingDashes;                  // dashes and dots kept
    bool exhausted = false;
    // Walk and count only: nothing is appended (a trial before laying when
    // the drawing has little room left).
    bool countOnly = false;
    // The least that any dash check of the walk left over: a walk that ran
    // through runs through alike from as much less room (DrDbHatch keeps its
    // dashes at a regeneration while it has the room they needed).
    uint64_t dashSlack = UINT64_MAX;
    // Takes n units from left; false (and exhausted) when they are not there.
    bool Spend(uint64_t& left, uint64_t n) {
        if (exhausted || n > left) {
            exhausted = true;
            return false;
        }
        left -= n;
        return true;
    }
    bool SpendDashes(uint64_t n) {
        if (!Spend(dashes, n)) return false;
        NoteDashNeed(0);
        return true;
    }
    // A check passed that needed need dashes left.
    void NoteDashNeed(uint64_t need) {
        const uint64_t slack = dashes - (need < dashes ? need : dashes);
        if (slack < dashSlack) dashSlack = slack;
    }
};

// The dashes one drawing's hatches may hold together; kDrawingDashes unless
// set (tests set a smaller count). Returns the count it replaces.
uint64_t SetHatchDrawingDashes(uint64_t count);
uint64_t GetHatchDrawingDashes();

// One line of a pattern: 15 values of 8 bytes.
struct DrHatchPatLine {
    double angle = 0.0;  // radians
    double x = 0.0;      // origin at scale 1
    double y = 0.0;
    double dx = 0.0;     // shift along the line from row to row
    double dy = 0.0;     // spacing of the rows
    uint16_t n = 0;      // dash lengths used
    uint8_t pad[6] = {};
    double dash[kHatchMaxDashes] = {};
    double period = 0.0;  // sum of the absolute dash lengths
};
static_assert(sizeof(DrHatchPatLine) == 120, "a pattern line is 15 values of 8 bytes");

// One generated piece of a row: a dash, or a dot (both ends equal).
class DrHatchDash : public CWvObject {
public:
    DrHatchDash(const CGePoint& start, const CGePoint& end);
    explicit DrHatchDash(const CGePoint& point);
    DrHatchDash* Next() const { return static_cast<DrHatchDash*>(m_next); }

    // The box lies inside rect, or overlaps it and the segment crosses it.
    bool IntersectsRect(const CGeRect& rect) const;

    double sx, sy, ex, ey;
    uint8_t dot;
    double minX, minY, maxX, maxY;

private:
    void SetBox();
};

// The definition text of the named pattern from a pattern file: the lines
// after the header "*name," up to the next header or empty line, comments
// skipped. A name without a folder part is looked up in the engine folder.
// The text is cut at whole lines to capacity units (terminator included).
// True when more than 3 characters were collected; false with an empty text
// when a read of the file failed.
bool ReadHatchPattern(const char16_t* fileName, const char16_t* patternName, char16_t* out, size_t capacity);

// The folder that pattern file names without a folder part are taken from
// (the engine folder); empty: the working folder.
void SetHatchPatternFolder(const std::u16string& folder);
const std::u16string& GetHatchPatternFolder();

// Parses definition text into at most capacity lines; returns the count.
// A line without row spacing (dy 0) would lay every row on one line: it is
// refused and not counted.
int ParseHatchPatternText(const char16_t* text, DrHatchPatLine* lines, int capacity);
// Counts the lines of definition text that carry a definition (more than 3
// characters), capped at kHatchMaxPatternLines.
int CountHatchPatternLines(const char16_t* text);
// The largest absolute dx, dy or dash length of the lines; 0 without lines.
double HatchPatternSize(const DrHatchPatLine* lines, int count);
// Definition text of the lines, joined by line feeds, into out (capacity
// units with the terminator). False when a line would not fit: the text
// written so far stays.
bool FormatHatchPatternText(const DrHatchPatLine* lines, int count, char16_t* out, size_t capacity);

// The boundary a pattern is generated over: loops of points one after
// another, and their extents.
struct DrHatchBoundaryView {
    const CGePoint* points = nullptr;
    uint64_t pointCount = 0;
    const int32_t* loopSizes = nullptr;
    int loopCount = 0;
    CGeRect extents;
};

// Appends to out the dashes of one pattern line over the boundary at the
// hatch angle and scale: parallel rows clipped by the even-odd rule and cut
// by the dash lengths. A line whose rows have no spacing gives nothing. A
// line that needs more rows than kHatchMaxRows, or more than is left of
// budget, stops with the budget exhausted (false); what it appended stays
// for the caller to drop.
bool GenerateHatchPatternLine(const DrHatchPatLine& line, double angle, double scale,
                              const DrHatchBoundaryView& boundary, CWvList& out, DrHatchBudget& budget);
// Cuts the segment p-q into dashes, gaps and dots of the scaled lengths
// e[0..n-1], starting offset (> 0) into the cycle; appends the drawn ones.
// Every piece walked is taken from budget; false when it ran out.
bool AddHatchDashes(const CGePoint& p, const CGePoint& q, const double* e, int n, double offset, CWvList& out,
                    DrHatchBudget& budget);

// Row crossing order: forward y ascending, ties within 0.001 by x
// ascending; reverse both descending. Negative, 0 or positive.
int CompareCrossingsForward(const CGePoint& a, const CGePoint& b);
int CompareCrossingsReverse(const CGePoint& a, const CGePoint& b);
