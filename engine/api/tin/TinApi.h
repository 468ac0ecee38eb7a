// Handle checks of the exported terrain functions: each gives the object only
// while it is live in the engine's terrain model, else null. The point
// property handlers (ids 701-719) check their handle the same way.
#pragma once

class CGeVertex;
class CItemPline;
class CTinPoint;
class CTinTrian;

CTinPoint* TinApiPoint(const void* handle);
CTinTrian* TinApiTrian(const void* handle);
CItemPline* TinApiIsoline(const void* handle);
CGeVertex* TinApiIsoVertex(const void* handle);

bool TinApiPointGet(void* handle, int id, int kind);
bool TinApiPointPut(void* handle, int id, int kind);
