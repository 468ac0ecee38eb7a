/*
 * DraftelCore: the flat C interface of the CAD engine.
 *
 * Everything here is plain C11: fixed-width integers, double, text as
 * NUL-terminated UTF-16 (char16_t from <uchar.h>), one opaque handle type for
 * engine objects and opaque pointers for native windows and device contexts.
 * No platform or engine header is included.
 *
 * Names:
 *   functions        dr...            (drPropGetInt, drEventSetProc)
 *   types            Dr...            (DrHandle, DrEventProc)
 *   constants        DR_<GROUP>_<NAME>, the group telling what the number is:
 *                    DR_TAG_ handle tags, DR_ERR_ error codes, DR_KIND_
 *                    property value kinds, DR_PROP_ property ids, DR_EVENT_
 *                    event ids, DR_CMD_ command numbers. A property that has a
 *                    name of its own keeps it behind the prefix (property 6004,
 *                    the dimension text override, is DR_PROP_DIM_TEXT); the
 *                    prefix keeps these numbers apart from the UI string keys,
 *                    which are texts ("PROP_DIM_TEXT").
 *
 * Rules every function follows:
 *   - handles first; a null, freed or foreign handle fails (0 or NULL) and is
 *     never read;
 *   - texts are copied before the function returns; texts the engine returns
 *     point into one shared result buffer of 8000 units that the next call
 *     returning a text overwrites;
 *   - no exception crosses the interface;
 *   - only the drawing, block, entity, window, printing, grip, coordinate,
 *     image-reference and intersection functions keep the last-error code.
 * Everything runs on the host's GUI thread.
 */
#ifndef DRAFTELCORE_H
#define DRAFTELCORE_H

#include <stdint.h>
#include <uchar.h>

#if defined(DRAFTELCORE_BUILD)
#define DRAPI __attribute__((visibility("default")))
#else
#define DRAPI
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* An engine object: drawing, record, entity, window, event record, ... */
typedef void* DrHandle;
/* A native window of the host and a native device context (opaque). */
typedef void* DrNativeWindow;
typedef void* DrNativeDc;

/* Handle tags: the value by which each kind of handle is recognised. */
enum DrHandleTag {
    DR_TAG_DRAWING = 20090213,          /* 0x01328D65 */
    DR_TAG_TABLE_RECORD = 2009,
    DR_TAG_ENTITY = 15349,
    DR_TAG_WINDOW = 0x023B7319,
    DR_TAG_COMMAND = -14413,            /* 16-bit, 0xC7B3 unsigned */
    DR_TAG_POINT_BUFFER = 0x0A4BC01C,
    DR_TAG_MULTIPOLYGON = 0x1FF61ACB,
    DR_TAG_PROP_WINDOW = 0x016D8F95,
    DR_TAG_CMD_WINDOW = 0x01EE8D23,
    DR_TAG_STATUS_BAR = 0x69F46C96,
    DR_TAG_GRID_TRANSFORM = 11003535,   /* 0x00A7E68F */
    DR_TAG_QUAD_TRANSFORM = 0x2E0D7A69,
    DR_TAG_EVENT_RECORD = 0x0A16C1BB,
    DR_TAG_TERRAIN_MODEL = 0x2DCAC578,
    DR_TAG_PAINT_IMAGE = 8735,
    DR_TAG_ATTRIBUTE = 4112,
    DR_TAG_VERTEX = 13852,
    DR_TAG_RPLAN_VERTEX = 1411,
    DR_TAG_BEZIER_VERTEX = 15087,
    DR_TAG_FONT = 3241,
    DR_TAG_FONT_ENTRY = 11277,
    DR_TAG_TERRAIN_POINT = 11351,
    DR_TAG_TERRAIN_TRIANGLE = 11352
};

/* Last-error codes (drGetErrorCode). */
enum DrErrorCode {
    DR_ERR_NONE = 0,
    DR_ERR_WRONG_OBJECT = 1,
    DR_ERR_STRING_TAG = 2,
    DR_ERR_CANCELLED = 3,       /* the user cancelled: show no error */
    DR_ERR_FILENAME = 4,
    DR_ERR_LOAD = 5,
    DR_ERR_SAVE = 6,
    DR_ERR_BLOCK_REF = 7,
    DR_ERR_VIEW_REF = 8,
    DR_ERR_HATCH_ASSOC = 9
};

/* Property value kinds: one engine-wide value slot each. */
enum {
    DR_KIND_BOOL = 1,
    DR_KIND_INT = 2,
    DR_KIND_ID = 3,             /* 64-bit object id, engine-internal */
    DR_KIND_HANDLE = 4,
    DR_KIND_DOUBLE = 5,
    DR_KIND_STRING = 6
};

/* Capacity of the shared result buffer in UTF-16 units (7999 and the NUL). */
#define DR_RESULT_CAPACITY 8000

/* ---- Errors, result strings, help, the one-value box ---- */

DRAPI int32_t drGetErrorCode(void);
/* The text of the last error (a buffer of its own, also copied into the
   result buffer); "" for code 0 and unknown codes. */
DRAPI const char16_t* drGetErrorStr(void);
/* -1 empties the result-string list (1); 0 first, 1 next string into the
   result buffer (1), or "?" and 0 when there is none. */
DRAPI int32_t drGetStr(int32_t mode);
/* Opens a topic of the engine's help file (null or "" for the start page). */
DRAPI int32_t drHelp(const char16_t* topic);
/* Asks for one line of text; 1 and the text in the result buffer when it is
   confirmed, 0 when cancelled. window: a native window, a CAD window handle
   or null (the active window). x, y: client position, both negative to
   centre the box on the window. */
DRAPI int32_t drDgGetValue(DrHandle window, int32_t x, int32_t y, const char16_t* caption,
                           const char16_t* prompt);

/* ---- Host events ---- */

/* Event ids. */
enum {
    DR_EVENT_HELP = 101,
    DR_EVENT_PAINT = 102,
    DR_EVENT_VIEW_CHANGED = 103,
    DR_EVENT_MOUSE_MOVE = 105,
    DR_EVENT_LBUTTON_DOWN = 106,
    DR_EVENT_LBUTTON_UP = 107,
    DR_EVENT_LBUTTON_DBLCLK = 108,
    DR_EVENT_RBUTTON_DOWN = 109,
    DR_EVENT_RBUTTON_UP = 110,
    DR_EVENT_KEY_DOWN = 111,
    DR_EVENT_DRAWING_ATTACHED = 112,
    DR_EVENT_ZOOM_CHANGED = 113,
    DR_EVENT_SNAP_POINT = 114,
    DR_EVENT_MAGNIFIER = 115,
    DR_EVENT_NAVIGATOR = 116,
    DR_EVENT_TIMER = 117,
    DR_EVENT_AID_CHANGED = 118,
    DR_EVENT_OSNAP_CHANGED = 119,
    DR_EVENT_READING = 120,
    DR_EVENT_WINDOW_FLAG = 121,
    DR_EVENT_DRAWING_LOADED = 131,
    DR_EVENT_ENTITY_ADDED = 132,
    DR_EVENT_RULERS = 133,
    DR_EVENT_ENTITY_PROP = 135,
    DR_EVENT_SEL_MOVED = 136,
    DR_EVENT_SEL_SCALED = 137,
    DR_EVENT_SEL_ROTATED = 138,
    DR_EVENT_SEL_MIRRORED = 139,
    DR_EVENT_ERASED = 140,
    DR_EVENT_CUSTOM_ENTITY = 141,
    DR_EVENT_SELECTION = 151,
    DR_EVENT_PICK_FILTER = 152,
    DR_EVENT_STRINGS = 153,
    DR_EVENT_WINDOW_CREATED = 154,
    DR_EVENT_CUSTOM_COMMAND = 155,
    DR_EVENT_MOUSE_WHEEL = 156,
    DR_EVENT_MBUTTON_DOWN = 157,
    DR_EVENT_MBUTTON_UP = 158,
    DR_EVENT_GRIP_PICK = 161,
    DR_EVENT_GRIP_PICK2 = 162,
    DR_EVENT_GRIP_MOVED = 163,
    DR_EVENT_GRIP_MOVING = 164,
    DR_EVENT_PAINT_ITEM = 165,
    DR_EVENT_CURSOR = 166,
    DR_EVENT_RULER_CELL = 167,
    DR_EVENT_LAYOUT_TAB = 171,
    DR_EVENT_COMMAND = 212,
    DR_EVENT_TABLE_CHANGED = 303
};

/* Values of an event record, read and written with drPropGet and drPropPut
   on the record's handle. */
enum {
    DR_PROP_EVENT_ID = 12001,
    DR_PROP_EVENT_PARAM = 12002,
    DR_PROP_EVENT_POINTER = 12003,
    DR_PROP_EVENT_WINDOW = 12004,
    DR_PROP_EVENT_DRAWING = 12005,
    DR_PROP_EVENT_BLOCK = 12006,
    DR_PROP_EVENT_OBJECT1 = 12007,
    DR_PROP_EVENT_OBJECT2 = 12008,
    DR_PROP_EVENT_OBJECT3 = 12009,
    DR_PROP_EVENT_STEP = 12010,
    DR_PROP_EVENT_INT1 = 12021,         /* ... 12026, writable */
    DR_PROP_EVENT_DOUBLE1 = 12031,      /* ... 12036, writable */
    DR_PROP_EVENT_TEXT1 = 12041,
    DR_PROP_EVENT_TEXT2 = 12042
};

/* Called with the event record; further arguments some raisers pass repeat
   values of the record. The return value is ignored. */
typedef int32_t (*DrEventProc)(DrHandle event);

/* Attaches proc (null detaches) with two values of the host's; returns the
   event's record, or null for an id without one. */
DRAPI DrHandle drEventSetProc(int32_t id, DrEventProc proc, int32_t param, void* pointer);
/* Switches every event but 101 on or off; returns the previous state. */
DRAPI int32_t drEventsEnable(int32_t enable);
/* The host's answer to the event being raised. */
DRAPI void drEventReturnCode(int32_t code);

/* ---- Properties ----
   A put stores its value in the engine-wide slot of its kind and hands it to
   the object the handle names (null: the engine itself) by the id's range;
   1 when the object took it. A get clears every slot first, so a failed get
   gives 0, 0.0, NULL or "". None of them touches the last-error code. */

/* Engine-wide properties (null handle) the host commonly sets first. */
enum {
    DR_PROP_VERSION = 2,
    DR_PROP_APP_NAME = 3,
    DR_PROP_HELP_FILE = 10,
    DR_PROP_ENGINE_FOLDER = 11,
    DR_PROP_FONTS_FOLDER = 13,
    DR_PROP_STRINGS_FOLDER = 14,
    DR_PROP_TEMPLATES_FOLDER = 16,
    DR_PROP_CONFIG_FOLDER = 17,
    DR_PROP_VALUE_BOX_TEXT = 23,
    DR_PROP_PARKED_TEXT = 24,
    DR_PROP_NATIVE_EXTENSION = 35
};

DRAPI int32_t drPropPutBool(DrHandle handle, int32_t id, int32_t value);
DRAPI int32_t drPropPutInt(DrHandle handle, int32_t id, int32_t value);
DRAPI int32_t drPropPutHandle(DrHandle handle, int32_t id, DrHandle value);
DRAPI int32_t drPropPutFloat(DrHandle handle, int32_t id, double value);
/* NULL puts the empty text; at most 7999 characters are taken. */
DRAPI int32_t drPropPutStr(DrHandle handle, int32_t id, const char16_t* text);
DRAPI int32_t drPropGetBool(DrHandle handle, int32_t id);
DRAPI int32_t drPropGetInt(DrHandle handle, int32_t id);
DRAPI DrHandle drPropGetHandle(DrHandle handle, int32_t id);
DRAPI double drPropGetFloat(DrHandle handle, int32_t id);
/* Never NULL: the result buffer, empty when the get failed. */
DRAPI const char16_t* drPropGetStr(DrHandle handle, int32_t id);
/* 0 when the get failed, else the length of the text in the result buffer. */
DRAPI int32_t drPropGetStr2(DrHandle handle, int32_t id);
/* One unit of the result buffer; 0 outside 0..7999. */
DRAPI char16_t drPropGetChar(int32_t index);

#ifdef __cplusplus
}
#endif

#endif /* DRAFTELCORE_H */
