// What the rectangle, Bezier, point, shape and multiline classes share:
// adding a new entity to a block with the drawing's current properties, the
// shape-collecting target and the scratch display buffer of hit tests. Their
// changes go through the entity change reports (database/undo/DrEntReport.h).
#pragma once

#include <cstddef>
#include <cstdint>

#include "database/undo/DrEntReport.h"

class CDispBuffer;
class CWvList;
class DrDbBlock;
class DrDbEntity;

// The shape being assembled: clones of member classes are appended to its
// member list, owned by its block, instead of being added to a block.
struct DrShapeTarget {
    CWvList* members = nullptr;
    DrDbBlock* block = nullptr;
};
void SetShapeTarget(CWvList* members, DrDbBlock* block);
void ClearShapeTarget();
const DrShapeTarget& GetShapeTarget();
// A new clone goes to the target's member list while one is set, otherwise
// into block through AddEntityToBlock; null (and e deleted) on failure.
DrDbEntity* ShpPlaceClone(DrDbBlock* block, DrDbEntity* e);

// The scratch display buffer of hit tests and regeneration (allocated on
// first use).
CDispBuffer& ShpScratchBuffer();

// Property texts of these classes: lengths with the drawing's linear
// precision, angles in its angular units, integers; and their parses.
int ShpLengthText(const DrDbEntity* e, double value, char16_t* out, size_t capacity);
int ShpAngleText(const DrDbEntity* e, double angle, char16_t* out, size_t capacity);
int ShpIntText(int64_t value, char16_t* out, size_t capacity);
double ShpParseNumber(const char16_t* text);
int32_t ShpParseInt(const char16_t* text);
double ShpParseAngle(const DrDbEntity* e, const char16_t* text);
