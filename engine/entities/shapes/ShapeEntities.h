// Registration of the rectangle, Bezier curve, point, shape and multiline
// classes with the block reader.
#pragma once

void RegisterShapeEntities();
