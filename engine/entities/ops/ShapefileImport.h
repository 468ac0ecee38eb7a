// Import of the geometry of an ESRI shapefile (the main *.shp file) into a
// block: points become point entities, polyline and polygon parts polyline
// entities, all at 1000 times the file's coordinates.
#pragma once

#include <cstddef>
#include <cstdint>

class DrDbBlock;
class DrDbTableRecord;

// Adds the file's shapes to block; a given layer becomes (and stays) the
// drawing's current layer so the new entities take it. Point files make
// their point style (named after the file) current. The answer is the
// number of entities added; 0 when the file cannot be opened or read whole
// or is not a shapefile. A record longer than the header's file length or than what is
// left of the file, or with counts beyond its content, ends the import; the
// entities made before it stay.
int ImportShapefile(DrDbBlock* block, const char16_t* fileName, DrDbTableRecord* layer);

// The same from bytes already in memory; fileName gives the point style name.
int ImportShapefileBytes(DrDbBlock* block, const uint8_t* bytes, size_t size, const char16_t* fileName,
                         DrDbTableRecord* layer);
