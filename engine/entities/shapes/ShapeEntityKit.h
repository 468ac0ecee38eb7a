// What the rectangle, Bezier, point, shape and multiline classes share: the
// scratch display buffer of hit tests and the texts of their properties.
// Their changes go through the entity change reports
// (database/undo/DrEntReport.h); their clones take the creation context
// (database/entity/DrCreateContext.h), which carries a shape's member list.
#pragma once

#include <cstddef>
#include <cstdint>

#include "database/undo/DrEntReport.h"

class CDispBuffer;
class DrDbBlock;
class DrDbEntity;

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
