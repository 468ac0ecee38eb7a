// The built-in edit tools of a CAD window that run as one call, and the
// points text file that feeds polylines and point lists.
//
// A points file holds one point a line: x, y and an optional z. A number is
// a run of '-', '.' and digits; everything else separates numbers ('e' too,
// so "1e5 2" is the point 1, 5, 2). A line of fewer than two numbers adds
// nothing; a run of 16 characters or more ends the file there.
#pragma once

#include <cstddef>
#include <cstdint>

class CGePointSet;
class DrWindow;

// The longest piece of a line read at once; a longer line reads as several.
constexpr size_t kPointsLinePiece = 254;
// A run of this many characters ends the reading.
constexpr size_t kPointsRunLimit = 16;

// Adds the points of a file to list; the count added (0 when the file
// cannot be opened). When points were added the list's count and extents
// are recomputed.
int ReadPointsFile(const char16_t* path, CGePointSet& list);

// ---- Tools on the window's current block (nothing without one). Each
// change runs in one undo group; results are told in a message box. ----

// Plain command 119: duplicate vertices out of the selected polylines
// (tolerance: each polyline's extents diagonal / 1000000).
void DeleteDuplicateVertices(DrWindow& window);
// Plain command 120: the first selected polyline of fit kind 0, 101 or 102
// without bulges loses the vertices it does not need to stay within the
// coarse deviation (asked for first), in one undo group. Without such a
// polyline "PROP_NOSEL" (empty selection) or "DELVERS_SIMPLE".
void CoarsePolyline(DrWindow& window);
// Plain command 142: the mouse cursor to the middle of the window's client
// area, then a repaint.
void CentreCursor(DrWindow& window);
// Plain command 355: erases curves shorter than 5e-5, deletes lines lying
// on other lines and clips partial overlaps (tolerance 1e-4).
void DeleteOverlaps(DrWindow& window);
// Plain command 345: joins every chain of curves into a polyline
// (tolerance: the extents' diagonal / 200000).
void JoinAll(DrWindow& window);
// Plain command 239: a shape from a selection of lines, polylines, circles,
// arcs, ellipses and rectangles only; the sources are erased. True when the
// shape was made.
bool MakeShape(DrWindow& window);
// Plain command 354: regenerates the selection (a reference's block first,
// once per run), or every entity of the block without a selection.
void RegenSelection(DrWindow& window);

// Plain commands 341 (kind 1, hatch lines) and 342 (kind 2, zigzag paths):
// the hatch-line dialog, then every selected shape is hatched with its
// distance and angle, in one undo group.
void HatchSelectedShapes(DrWindow& window, int kind);

// Plain command 136: every hidden entity of every block of the drawing is
// shown again.
void ShowHiddenEntities(DrWindow& window);
// Plain command 350: the unscaled flag of each selected image reference is
// turned over.
void ToggleUnscaledImages(DrWindow& window);

// Plain command 331: the resolution dialog for the one selected image
// reference (in one undo group), then the window is reset as by the cancel
// command. True when exactly one image reference was selected.
bool ChangeImageResolution(DrWindow& window);

// ---- Value prompts (the one-value input at the cursor, a text of at most
// 30 characters showing the current value). A cancelled or refused value
// changes nothing; the window is repainted either way. ----

// A vertex radius (fillet true: the fillet title); with a maximum above 0
// the prompt names it and the shown value is at most it. Accepted at 0 or
// above.
bool PromptRadius(DrWindow& window, double& value, bool fillet, double maximum);
// A bulge value, any value.
bool PromptBulge(DrWindow& window, double& value);
// The coarse deviation (above 0), remembered for the process.
bool PromptCoarseValue(DrWindow& window);
double& CoarseDeviation();
