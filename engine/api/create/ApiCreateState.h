// State the creation functions share between calls: the API's last block
// handle, the pending vertex buffer (a polyline outside every block), the
// polyline being built, the Bezier curves begun but not yet ended and the
// shape start mark. Everything that names an object that can die is
// checked through the live-handle set on every use: gone means none.
#pragma once

#include <cstdint>

class DrDbBezier;
class DrDbBlock;
class DrDbEntity;
class DrDbPolyline;

// The block handle the last creator was given (unchecked, as given).
const void*& ApiLastBlockHandle();

// Stores the handle as the last block handle and checks it: the block, with
// error code 0, or null with code 1.
DrDbBlock* ApiCreatorBlock(const void* handle);

// The engine's pending vertex buffer.
DrDbPolyline& PendingVertices();
void ClearPendingVertices();

// The polyline most recently begun by the creators while it is live and
// still being built, else null.
DrDbPolyline* PolylineBeingBuilt();
void SetPolylineBeingBuilt(DrDbPolyline* polyline);

// Bezier curves made by drBlockAddBezier wait for drBezierEnd to be
// reported; Take answers whether the curve was waiting (and forgets it).
void BezierBegun(DrDbBezier* bezier);
bool TakeBezierBegun(DrDbBezier* bezier);

// The shape start mark: the block it was set on and the entity that was
// last in that block's list then (null for an empty list).
void SetShapeMark(DrDbBlock* block, DrDbEntity* last);
void ClearShapeMark();
// 0: no mark; 1: a mark on this block, with mark the entity after which the
// shape's members follow (null: from the first); -1: a mark that is no
// longer good here (set on another block, or its entity is gone).
int ShapeMarkFor(DrDbBlock* block, DrDbEntity*& mark);
