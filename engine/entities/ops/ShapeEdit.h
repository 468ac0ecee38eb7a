// The shape editor's copy of a shape's members into a block and back.
#pragma once

class DrDbBlock;
class DrDbShape;

// Clones every member of shape into block (into the member's own block when
// block is null) with the common properties, then remembers the shape and
// its base point in the block and regenerates it. False, nothing
// remembered, when the shape has no members or none could be copied.
bool BeginShapeEdit(DrDbBlock* block, DrDbShape* shape);
// Refills the remembered shape with copies of the block's non-erased lines,
// polylines, circles, arcs, ellipses and rectangles, regenerates it, gives it
// the remembered base point and forgets it. False when no shape is being
// edited in the block.
bool EndShapeEdit(DrDbBlock* block);
