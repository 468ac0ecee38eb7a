// The operations that change all selected entities of a block at once:
// move, rotate, scale and mirror (each optionally on copies), erase,
// explode, split into equal parts, align, and make a block from the
// selection. Each works through the entities' own virtual operations,
// writes one undo record for the whole selection into the caller's open
// undo group and announces its work to the host with events. Locked
// entities are skipped by the transforms, erase, explode and split.
#pragma once

#include <cstddef>
#include <cstdint>

#include "geometry/CGeLine.h"
#include "geometry/CGePoint.h"

class DrDbBlock;
class DrDbEntity;

// Each returns the number of entities transformed or copied. With copy the
// selected entities stay and copies are transformed and reported as added;
// with selectCopies as well the copies become the selection.
int SelMove(DrDbBlock& block, double dx, double dy, bool copy, bool selectCopies);
int SelRotate(DrDbBlock& block, const CGePoint& base, double angle, bool copy, bool selectCopies);
int SelScale(DrDbBlock& block, const CGePoint& base, double factor, bool copy, bool selectCopies);
int SelMirror(DrDbBlock& block, const CGeLine& line, bool copy, bool selectCopies);

// Erases the selected entities and empties the selection.
void SelErase(DrDbBlock& block);
// Replaces every selected entity that explodes by what it made and empties
// the selection.
void SelExplode(DrDbBlock& block);
// Smallest and largest number of parts of a split.
constexpr int kSplitPartsMin = 2;
constexpr int kSplitPartsMax = 1000;
// Splits the selected lines, polylines, circles and arcs into parts equal
// pieces, drawn where each entity was, and empties the selection; parts
// outside 2 to 1000 change nothing.
void SelSplit(DrDbBlock& block, int parts);

// Align modes.
enum : int32_t {
    kAlignLeft = 1,
    kAlignRight = 2,
    kAlignTop = 3,
    kAlignBottom = 4,
    kAlignCentre = 5,
    kAlignHorizontalCentre = 6,
    kAlignVerticalCentre = 7,
};
// Moves each selected entity (locked ones too) so that the edge or centre of
// its extents named by mode reaches point; the selection stays. Returns the
// number of entities moved.
int SelAlign(DrDbBlock& block, int32_t mode, const CGePoint& point);

// What to do with the selection after its block is made.
enum : int32_t {
    kMakeBlockOnly = 0,
    kMakeBlockInsert = 1,  // insert a reference at the base point, erase the selection
    kMakeBlockErase = 2,   // erase the selection
};

struct DrMakeBlockParams {
    static constexpr size_t kNameCapacity = 256;
    static constexpr size_t kDescriptionCapacity = 1024;

    char16_t name[kNameCapacity] = {};
    CGePoint basePoint;
    int32_t mode = kMakeBlockOnly;
    char16_t description[kDescriptionCapacity] = {};
    // A block of that name to refill, or null for a new block.
    DrDbBlock* existing = nullptr;
};

// Copies the selected entities (locked ones too) into a new block of the
// drawing, or into the existing block of the parameters after emptying it.
// Null when the name is taken by another block, or the existing block is
// this block or one of another drawing. Mode 1 inserts a reference at the
// base point (referenceOut; scale 1, angle 0, reported as added) and erases
// the selection; mode 2 erases the selection; mode 0 empties the selection
// when unselect is true.
DrDbBlock* SelMakeBlock(DrDbBlock& block, const DrMakeBlockParams& params, DrDbEntity** referenceOut, bool unselect);
