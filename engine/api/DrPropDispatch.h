// Property dispatch: a put or get names an object by handle (null for the
// engine itself), a property id and a value kind; the id range and the
// handle's kind choose the target. Targets whose objects come with other
// parts of the engine are reached through a table of range handlers that
// those parts fill at start-up; an empty handler answers 0.
#pragma once

#include <cstdint>
#include <vector>

// A range handler. The dispatcher has checked the handle's kind (where the
// range has one) before it calls.
struct DrPropHandler {
    bool (*get)(void* handle, int id, int kind) = nullptr;
    bool (*put)(void* handle, int id, int kind) = nullptr;
};

struct DrPropHandlers {
    DrPropHandler window;          // 301-499, CAD windows
    DrPropHandler statusBar;       // 501-519
    DrPropHandler font;            // 601-629, fonts and font catalogue entries
    DrPropHandler multipolygon;    // 631-649
    DrPropHandler tinPoint;        // 701-730
    DrPropHandler tinTriangle;     // 731-800
    DrPropHandler tinModel;        // 1801-1870, handle ignored
    DrPropHandler gridTransform;   // 1881-1890
    DrPropHandler command;         // 2001-2050
    DrPropHandler paintImage;      // 4000-4999 on paint images
    DrPropHandler rplanVertex;     // 10041-10070
    DrPropHandler xdataBuilder;    // 10901-10910, any non-null handle
    DrPropHandler panels;          // 11001-11999, command-line and property windows
    // 80-91 with a null handle: the camera object. Without one a get answers
    // 1 with cleared slots and a put 0.
    DrPropHandler camera;
};

DrPropHandlers& PropHandlers();

// The two dispatchers: 1 when the target took the put or answered the get.
int PutProp(void* handle, int id, int kind);
int GetProp(void* handle, int id, int kind);

// The engine-wide setter and getter (null handle).
int EnginePutProp(int id, int kind);
bool EngineGetProp(int id, int kind);

// What drGetDrwXData last read: the user data block that ids 3251 and 3252
// give with a null handle (its description text stays in the string slot).
std::vector<uint8_t>& DrawingXData();
