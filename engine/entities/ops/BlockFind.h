// Lookups of the block that need the entity classes: the last open curve of
// a kind that a command continues, and block references by attribute value.
#pragma once

class DrDbBezier;
class DrDbBlock;
class DrDbBlockRef;
class DrDbMline;
class DrDbPolyline;

// From the end of the block's list: the last non-erased, open polyline,
// multiline or Bezier curve with at least two vertices; null when none.
DrDbPolyline* FindLastPolyline(DrDbBlock* block);
DrDbMline* FindLastMline(DrDbBlock* block);
DrDbBezier* FindLastBezier(DrDbBlock* block);

// Non-erased block references of blocks that carry attribute definitions
// (record flag 0x80) whose attribute with the tag (ignoring case) holds
// exactly the value. Without select the first one; with select every one is
// selected (through selectRef when given, which may tell the host) and the
// first returned. Null when none matches.
using DrSelectRef = void (*)(DrDbBlock& block, DrDbBlockRef* ref);
DrDbBlockRef* FindBlockRefByAttribute(DrDbBlock* block, const char16_t* tag, const char16_t* value, bool select,
                                      DrSelectRef selectRef = nullptr);
