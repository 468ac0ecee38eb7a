// What the attribute definition, block reference and external reference
// classes share: the attribute text rules, the nesting guard that stops the
// walks of references at a cycle, the scratch display buffer of their hit
// tests, the pixel size of the window last painted and the byte packing of
// their geometry snapshots.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class CDispBuffer;
struct CGeLine;
struct CGePoint;
struct CGeRect;

// Longest tag, prompt or value text kept: what the file reader takes.
constexpr size_t kAttribTextMax = 2046;

// The text cut to kAttribTextMax units (none gives the empty text).
std::u16string RefCutText(const char16_t* text);
// A tag as stored: cut, upper case, every blank turned into '_'.
std::u16string RefNormalizeTag(const char16_t* text);

// Nesting guard of the reference walks (drawing, extents, hit test, snap,
// explode). Each level names what it descends into (a block definition or a
// referenced drawing); entering something already being walked, or passing
// the depth limit, is refused, so a block that contains itself directly or
// through other blocks, and external references that name each other, end
// the walk at the repeated level instead of recursing without end.
class DrRefNestingScope {
public:
    static constexpr int kMaxDepth = 64;

    explicit DrRefNestingScope(const void* level);
    ~DrRefNestingScope();
    DrRefNestingScope(const DrRefNestingScope&) = delete;
    DrRefNestingScope& operator=(const DrRefNestingScope&) = delete;

    // False when the level is already being walked or the walk is too deep;
    // the caller then treats the level as empty.
    bool Entered() const { return m_entered; }

private:
    bool m_entered = false;
};
// The number of levels being walked (0 outside every walk).
int RefNestingDepth();

// The scratch display buffer of the hit tests and text boxes of these
// classes (allocated on first use).
CDispBuffer& RefScratchBuffer();

// A reference's placement (insertion point, scales, rotation) under the
// whole-entity transforms: scaled by fx, fy about base (the origin when
// null), mirrored in line (turning is RotatePlacement's).
void RefScalePlacement(CGePoint& ins, double& sx, double& sy, const CGePoint* base, double fx, double fy);
void RefMirrorPlacement(CGePoint& ins, double& rotation, double& sy, const CGeLine& line);

// The box grips of a reference around box b: corners 2, 4, 6 and 8 clockwise
// from the lower left, the side middles 3, 5, 7 and 9 after each. Dragging
// grip index to point scales about the opposite corner or side: fixed and
// the factor f. False for a box without area.
bool RefBoxGripScale(const CGeRect& b, int index, const CGePoint& point, CGePoint& fixed, double& f);
