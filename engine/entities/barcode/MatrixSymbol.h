// What the matrix barcodes share: the module grid they fill, the tracing of
// that grid into outline polylines, and UTF-8 bytes for byte encodations.
//
// Module grid: rows x columns bytes, row-major, row 0 at the top. Bit 0 is
// the colour (1 dark); bit 7 marks a function module, which data placement
// and masking leave alone. The module in row r, column c is the unit square
// x in [c, c + 1], y in [-r - 1, -r]: the symbol's top-left corner is the
// origin and y runs downwards into negative values.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class CWvList;
class CWvObject;

constexpr uint8_t kModuleDark = 0x01;
constexpr uint8_t kModuleFunction = 0x80;

// One unit side of a dark module: start and end point in module units and
// the grid index r x columns + c of its module.
struct ModuleEdge {
    int32_t x0, y0, x1, y1;
    int64_t module;
};

// Clears edges and adds the sides of every dark module that border a light
// module or the symbol's edge, module by module (rows top to bottom, columns
// left to right), each module's sides in the order left, top, right,
// bottom: clockwise, with the dark area on the right. With invert the light
// modules are outlined together with a one-module dark frame around the
// symbol, whose outer boundary comes first. Returns the number of edges.
size_t TraceModuleOutlines(const uint8_t* grid, int columns, int rows, bool invert,
                           std::vector<ModuleEdge>& edges);

// Chains the edges into closed polylines (CItemPline) appended to out. From
// the end of the current edge the outline goes on with the next edge of the
// same module when that one starts there, otherwise with the first unused
// edge in list order that starts there. False when an outline does not
// close; the outlines completed before stay in out.
bool ChainOutlines(const std::vector<ModuleEdge>& edges, CWvList& out);

// Drops the interior vertices of straight runs from every polyline after
// mark (all of them for a null mark).
void RemoveCollinear(CWvList& list, const CWvObject* mark);

// UTF-8 bytes of text (a surrogate pair becomes one four-byte character),
// each widened into one unit of out (limit units), NUL-ended; conversion
// stops before a character that would not fit in limit - 1 bytes. Returns
// the number of bytes; 0 for an empty text.
int WideToUtf8Units(const char16_t* text, char16_t* out, size_t limit);
