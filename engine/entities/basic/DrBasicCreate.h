// Helpers the basic entity classes share: adding a new entity to a block,
// the registration of the classes with the block reader, and the settings
// their property texts follow.
#pragma once

#include <cstdint>

struct CGePoint;
class DrDbBlock;
class DrDbDimStyle;
class DrDbEntity;
class DrDrawing;
struct DrDrawingSettings;

// An arc piece of an exploded polyline (centre, radius, start and included
// angle), added to block as AddEntityToBlock (database/entity/DrEntityCreate.h)
// does; null without a block.
// The arc class defines it (entities/curves/DrDbArc.cpp): the basic classes
// make arcs without knowing the class.
DrDbEntity* AddArcPiece(DrDbBlock* block, const CGePoint& center, double radius, double start, double included);

// The dimension style of the drawing with the given record id, or null.
DrDbDimStyle* FindDimStyleById(DrDrawing* drawing, uint64_t id);

// Registers the line and polyline classes with the block reader.
void RegisterBasicEntities();
