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
 * Handle parameters are named after the kind of object they take (the
 * handle tags below recognise the kinds); where a function's comment says
 * more (NULL meaning something, a native window taken as well), the comment
 * holds. The names, one kind to a line:
 *   hDrw                              a drawing
 *   block, hBlock, blockRecord        a block record: model space, a paper layout or a block definition
 *   layout                            a paper layout
 *   hBlockOrDrawing                   a block record or a drawing
 *   hRecord                           any table record of the drawing
 *   hLayer, layer, layerFrom, layerTo  a layer record
 *   hLinetype                         a linetype record
 *   hTextStyle                        a text style record
 *   hStyle                            a multiline style record
 *   hFilling                          a filling record
 *   image                             an image record
 *   hImage                            an image record in drImage*, a paint image in drPaint_*
 *   ent, ent1, ent2, ref, member      an entity
 *   source, target                    an entity (drEntCopyBase)
 *   hTarget, hSource                  drawings (drDrwCopy, drDrwAddBlockFromDrw), layers (drLayerCopyProps)
 *   pline, polyline                   a polyline entity
 *   mline                             a multiline entity
 *   rplan                             a road-plan entity
 *   bezier                            a Bezier curve entity
 *   hatch                             a hatch entity
 *   shape                             a shape entity
 *   blkRef                            a block reference entity
 *   vport                             a viewport entity
 *   imgRef                            an image reference entity
 *   rect                              a rectangle entity
 *   xline                             a construction line entity
 *   line, hLine                       a line entity
 *   ellipse                           an ellipse entity
 *   ver                               a vertex of the entity before it (polyline, multiline, road plan, Bezier)
 *   att                               an attribute value of the block reference before it
 *   hWnd, wnd, hWindow, parentWnd     a CAD window
 *   owner, window                     a CAD window, or a native window or NULL where the comment says so
 *   hCmd                              a command object
 *   hPtbuf, ptbuf                     a point buffer
 *   hMpgon, mpgon                     a multipolygon
 *   hSrc, hDst                        point buffers (drPaint_Ptbuf*), multipolygons (drPaint_Mpgon*, _HatchGen)
 *   hGrid                             a grid transform
 *   hQuad                             a quadrilateral transform
 *   bar                               a status bar
 *   propWnd, hPropWnd                 a property window
 *   cmdwin, hCmdwin                   a command-line window
 *   hFont                             a font
 *   hAvaFont                          an entry of the font catalogue
 *   hPen                              a pen made in the paint
 *   hBrush                            a brush made in the paint
 *   hTin                              the terrain model
 *   point, p1, p2, p3                 a terrain point
 *   trian                             a terrain triangle
 *   iso                               an isoline of the terrain model
 *   vertex                            a vertex of an isoline
 *   event                             an event record
 *   handle                            any object, chosen by the property id's range (NULL: the engine)
 *   value                             the handle value a property takes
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
    DR_PROP_EVENT_OBJECT2 = 12008, /* the command of a custom command's step */
    DR_PROP_EVENT_OBJECT3 = 12009, /* the device context of a paint */
    DR_PROP_EVENT_STEP = 12010,
    DR_PROP_EVENT_INT1 = 12021, /* ... 12026, writable */
    DR_PROP_EVENT_INT2 = 12022,
    DR_PROP_EVENT_INT3 = 12023,
    DR_PROP_EVENT_INT4 = 12024,
    DR_PROP_EVENT_INT5 = 12025,
    DR_PROP_EVENT_INT6 = 12026,
    DR_PROP_EVENT_DOUBLE1 = 12031, /* ... 12036, writable */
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
    DR_PROP_PRINT_RASTER = 25,      /* print through a raster picture */
    DR_PROP_PRINT_FILE = 26,        /* bool: print to a file; text: its name */
    DR_PROP_POINT_SIZE_PIXELS = 29, /* point sizes count pixels */
    DR_PROP_NATIVE_EXTENSION = 35
};

/* Properties of a CAD window (a window handle). */
enum {
    DR_PROP_WND_WIDTH = 302, /* the drawing area in pixels */
    DR_PROP_WND_HEIGHT = 303,
    DR_PROP_WND_SCALE = 304,    /* drawing units per pixel */
    DR_PROP_WND_CURSOR_X = 306, /* the cursor in drawing units */
    DR_PROP_WND_CURSOR_Y = 307,
    DR_PROP_WND_VIEW_XMIN = 312, /* the visible rectangle */
    DR_PROP_WND_VIEW_YMIN = 313,
    DR_PROP_WND_VIEW_XMAX = 314,
    DR_PROP_WND_VIEW_YMAX = 315,
    DR_PROP_WND_VIEW_CX = 316, /* its centre */
    DR_PROP_WND_VIEW_CY = 317,
    DR_PROP_WND_RULERS = 320,
    DR_PROP_WND_BLOCK = 323,   /* the block shown */
    DR_PROP_WND_DRAWING = 324, /* its drawing */
    DR_PROP_WND_NATIVE = 325,  /* the native window */
    DR_PROP_WND_MAGNIFIER = 330,
    DR_PROP_WND_NAVIGATOR = 331,
    DR_PROP_WND_CROSSHAIR = 339,
    DR_PROP_WND_COMMAND = 358 /* the running command: handle, bool or id */
};

/* Properties of a running command (a command handle): the cross-hair shown,
   and the first of the ten int, double and handle slots and the text of a
   host-defined command. */
enum {
    DR_PROP_CMD_CROSSHAIR = 2008,
    DR_PROP_CMD_INT1 = 2010,
    DR_PROP_CMD_DOUBLE1 = 2020,
    DR_PROP_CMD_HANDLE1 = 2030,
    DR_PROP_CMD_TEXT = 2040
};

/* Properties of a status bar, the command line and the property panel. */
enum {
    DR_PROP_STATBAR_HEIGHT = 501, /* pixels, above 5 */
    DR_PROP_CMDWIN_SHOWN = 11001,
    DR_PROP_PANEL_SHOWN = 11002,
    DR_PROP_PANEL_DIVIDER = 11003 /* the name column's share */
};

/* Drawing properties (a drawing handle). Colours are 0x00BBGGRR; the
   current records take a record handle or a name and give both. */
enum {
    DR_PROP_DRW_FILE_NAME = 3002,
    DR_PROP_DRW_MODIFIED = 3005,
    DR_PROP_DRW_MODEL_BACKGROUND = 3031,
    DR_PROP_DRW_PAPER_BACKGROUND = 3032,
    DR_PROP_DRW_MODEL_FOREGROUND = 3033,
    DR_PROP_DRW_PAPER_FOREGROUND = 3034,
    DR_PROP_DRW_MODEL_CURSOR = 3035,
    DR_PROP_DRW_LAYER = 3051, /* the current layer */
    DR_PROP_DRW_LINETYPE = 3052,
    DR_PROP_DRW_TEXT_STYLE = 3054,
    DR_PROP_DRW_DIM_STYLE = 3055,
    DR_PROP_DRW_PNT_STYLE = 3056,
    DR_PROP_DRW_LAYOUT = 3060,      /* the current layout block */
    DR_PROP_DRW_WIDTH_MODE = 3063,  /* widths shown: 0 thin, 1 real size, 2 pixels */
    DR_PROP_DRW_WIDTH_SCALE = 3064, /* pixels per width unit in mode 2 */
    DR_PROP_DRW_LWIDTH = 3065,      /* -3 to -1 or 0 to 300 */
    DR_PROP_DRW_COLOR = 3081,       /* the current colour as a colour text */
    DR_PROP_DRW_COLOR_RGB = 3085,
    DR_PROP_DRW_FCOLOR = 3086, /* the current fill colour as a colour text */
    DR_PROP_DRW_FCOLOR_RGB = 3090,
    DR_PROP_DRW_MODEL_SPACE = 3151, /* the first block record */
    DR_PROP_DRW_STANDARD_LAYER = 3152
};

/* Table record properties (a record handle). */
enum {
    DR_PROP_REC_NAME = 4002,
    DR_PROP_LAYER_LOCKED = 4113, /* layer records */
    DR_PROP_LAYER_ON = 4115,     /* true unless the layer is off */
    DR_PROP_TSTYLE_FONT = 4175,  /* text style records */
    DR_PROP_TSTYLE_HEIGHT = 4177,
    DR_PROP_TSTYLE_WIDTH = 4178, /* width factor */
    DR_PROP_TSTYLE_OBLIQUE = 4179,
    DR_PROP_TSTYLE_ALIGN = 4181,
    DR_PROP_TSTYLE_SOLID = 4189,
    DR_PROP_DIMSTYLE_ANG_PREC = 4211, /* dimension style records */
    DR_PROP_DIMSTYLE_ARROW_SIZE = 4212,
    DR_PROP_DIMSTYLE_ARROW1 = 4215,
    DR_PROP_DIMSTYLE_ARROW2 = 4216,
    DR_PROP_DIMSTYLE_LIN_PREC = 4221,
    DR_PROP_DIMSTYLE_DEC_SEP = 4222, /* the decimal separator's character */
    DR_PROP_DIMSTYLE_LEADER_ARROW = 4226,
    DR_PROP_DIMSTYLE_TEXT_HEIGHT = 4235,
    DR_PROP_DIMSTYLE_TEXT_STYLE = 4236,
    DR_PROP_PNTSTYLE_KIND = 4271, /* point style records */
    DR_PROP_PNTSTYLE_SIZE = 4272,
    DR_PROP_IMAGE_WIDTH = 4403, /* image records, in pixels */
    DR_PROP_IMAGE_HEIGHT = 4405,
    DR_PROP_IMAGE_EMBEDDED = 4409, /* stored inside the drawing file */
    DR_PROP_BLOCK_NENTS = 4821,    /* blocks: entities not erased */
    DR_PROP_BLOCK_NSEL = 4822,     /* selected entities */
    DR_PROP_BLOCK_XMIN = 4831,     /* the extents */
    DR_PROP_BLOCK_YMIN = 4832,
    DR_PROP_BLOCK_XMAX = 4833,
    DR_PROP_BLOCK_YMAX = 4834,
    DR_PROP_BLOCK_WIDTH = 4837,
    DR_PROP_BLOCK_HEIGHT = 4838
};

/* Properties of every entity (an entity handle). */
enum {
    DR_PROP_ENT_ID = 5001,
    DR_PROP_ENT_KEY = 5002,
    DR_PROP_COLOR = 5003,       /* a colour text */
    DR_PROP_COLOR_INDEX = 5004, /* 1-255, 0 by block, 256 by layer */
    DR_PROP_COLOR_RGB = 5005,
    DR_PROP_FILLED = 5008,
    DR_PROP_FCOLOR = 5012, /* the fill colour as a colour text */
    DR_PROP_FCOLOR_INDEX = 5013,
    DR_PROP_FCOLOR_RGB = 5014,
    DR_PROP_FALPHA = 5017,   /* fill opacity 0-255 */
    DR_PROP_FILLING = 5018,  /* a filling record or its name */
    DR_PROP_LAYER = 5020,    /* a layer record or its name */
    DR_PROP_LINETYPE = 5021, /* a linetype record or its name */
    DR_PROP_LTSCALE = 5022,
    DR_PROP_LWIDTH = 5023, /* line width */
    DR_PROP_ENT_TYPE = 5030,
    DR_PROP_ENT_ERASED = 5031,
    DR_PROP_ENT_SELECTED = 5033,
    DR_PROP_XMIN = 5052, /* the extents */
    DR_PROP_YMIN = 5053,
    DR_PROP_XMAX = 5054,
    DR_PROP_YMAX = 5055
};

/* Properties of one kind of entity (an entity handle of that kind). */
enum {
    DR_PROP_POINT_STYLE = 5101, /* points: a point style record */
    DR_PROP_POINT_X = 5102,
    DR_PROP_POINT_Y = 5103,
    DR_PROP_LINE_X1 = 5131,
    DR_PROP_LINE_Y1 = 5132,
    DR_PROP_LINE_X2 = 5134,
    DR_PROP_LINE_Y2 = 5135,
    DR_PROP_CIRCLE_X = 5201,
    DR_PROP_CIRCLE_Y = 5202,
    DR_PROP_CIRCLE_RADIUS = 5204,
    DR_PROP_ARC_SECTOR = 5250, /* drawn as a sector */
    DR_PROP_PLINE_FIT = 5301,  /* polylines: the fit kind */
    DR_PROP_PLINE_CLOSED = 5302,
    DR_PROP_PLINE_NVER = 5303,            /* the vertices */
    DR_PROP_PLINE_WIDTH = 5305,           /* the constant width */
    DR_PROP_PLINE_HAS_START_ANGLE = 5316, /* a spline through points: its start direction given */
    DR_PROP_PLINE_START_ANGLE = 5317,     /* the direction, radians */
    DR_PROP_PLINE_HAS_END_ANGLE = 5318,
    DR_PROP_PLINE_END_ANGLE = 5319,
    DR_PROP_TEXT_STRING = 5402, /* texts */
    DR_PROP_TEXT_X = 5407,
    DR_PROP_TEXT_Y = 5408,
    DR_PROP_TEXT_PIXEL_X = 5409, /* a text kept at a pixel offset */
    DR_PROP_TEXT_PIXEL_Y = 5410,
    DR_PROP_IMGREF_X = 5552, /* image references: the centre */
    DR_PROP_IMGREF_Y = 5553,
    DR_PROP_IMGREF_HEIGHT = 5555,
    DR_PROP_IMGREF_TRANSPARENT = 5566,
    DR_PROP_IMGREF_TRANS_COLOR = 5567,
    DR_PROP_IMGREF_GREY = 5569,
    DR_PROP_IMGREF_FLIP_VER = 5571,
    DR_PROP_HATCH_SOLID = 5637,  /* hatches */
    DR_PROP_VPORT_VIEW_X = 5713, /* viewports: the view centre */
    DR_PROP_VPORT_VIEW_Y = 5714,
    DR_PROP_VPORT_VIEW_SCALE = 5715, /* model units a paper unit */
    DR_PROP_DIM_TEXT = 6004,         /* dimensions: the text override */
    DR_PROP_VER_X = 10001,           /* a vertex handle: its point */
    DR_PROP_VER_Y = 10002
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

/* ---- Entity creation ----
   Every creator takes a block (model space, a paper layout or a block
   definition) and returns the new entity, or NULL. A bad block gives code 1;
   once the block is accepted the code is 0, also when a value is refused.
   Vertices buffered with drPlineAddVer(NULL, NULL, ...) while no polyline is
   being built are taken by the next drBlockAddPolyline, drBlockAddSpline or
   drBlockAddRPolygon, which empty the buffer. */

/* drBlockAddPolyline with this fit adds the terrain model's isolines. */
#define DR_FIT_ISOLINES 123123

DRAPI DrHandle drBlockAddLine(DrHandle block, double x1, double y1, double x2, double y2);
DRAPI DrHandle drBlockAddLineDir(DrHandle block, double x, double y, double angle, double length);
/* A tangent to two circles or arcs: modes 0, 1 outer, 2, 3 inner. */
DRAPI DrHandle drBlockAddLineTan(DrHandle block, DrHandle ent1, DrHandle ent2, int32_t mode);
DRAPI DrHandle drBlockAddXline(DrHandle block, double x, double y, double angle, int32_t ray);
DRAPI DrHandle drBlockAddXline2P(DrHandle block, double x1, double y1, double x2, double y2, int32_t ray);
DRAPI DrHandle drBlockAddPoint(DrHandle block, double x, double y);
DRAPI DrHandle drBlockAddPoint2(DrHandle block, double x, double y, int32_t mode, double size);
DRAPI DrHandle drBlockAddPoint3d(DrHandle block, double x, double y, double z);
DRAPI DrHandle drBlockAddCircle(DrHandle block, double xc, double yc, double r, int32_t filled);
DRAPI DrHandle drBlockAddArc(DrHandle block, double xc, double yc, double r, double start, double arc);
DRAPI DrHandle drBlockAddArc3P(DrHandle block, double x1, double y1, double x2, double y2, double x3, double y3);
DRAPI DrHandle drBlockAddEllipse(DrHandle block, double xc, double yc, double rx, double ry, double rotation,
                                 double start, double arc);
DRAPI DrHandle drBlockAddSpiral(DrHandle block, double xc, double yc, double r, double turns, int32_t clockwise,
                                int32_t outer);
DRAPI DrHandle drBlockAddArrow(DrHandle block, double x1, double y1, double x2, double y2);
/* The fillet arc of two lines; with radius 0 the corner, and the first line. */
DRAPI DrHandle drBlockAddFillet(DrHandle block, DrHandle ent1, DrHandle ent2, double radius);
/* A nearly circular ellipse replaced by a circle (kind 1) or an arc (2). */
DRAPI DrHandle drBlockRepEllipse(DrHandle block, DrHandle ellipse, int32_t* kind);
/* fit: 0, 5, 6, 7, 99, 101, 102, or DR_FIT_ISOLINES. Fewer than 2 buffered
   vertices begin a polyline that drPlineEnd finishes. */
DRAPI DrHandle drBlockAddPolyline(DrHandle block, int32_t fit, int32_t closed, int32_t filled);
DRAPI DrHandle drBlockAddSpline(DrHandle block, int32_t closed, int32_t filled);
DRAPI DrHandle drBlockAddRPolygon(DrHandle block, int32_t sides, double xc, double yc, double r, double angle,
                                  int32_t onRadius, int32_t filled);
DRAPI DrHandle drBlockAddMline(DrHandle block, int32_t fit, int32_t closed);
DRAPI DrHandle drBlockAddBezier(DrHandle block);
DRAPI DrHandle drBlockAddRPlan(DrHandle block);
/* Selects and numbers the chain of lines and arcs from ent; always 0. */
DRAPI DrHandle drBlockAddRPlan2(DrHandle block, DrHandle ent);
DRAPI DrHandle drBlockAddRect(DrHandle block, double xc, double yc, double w, double h, double angle,
                              int32_t filled);
DRAPI DrHandle drBlockAddRect2(DrHandle block, double x, double y, double w, double h, double radius,
                               int32_t filled);
/* patternFile NULL or "": pattern is the pattern text itself. */
DRAPI DrHandle drBlockAddHatch(DrHandle block, const char16_t* patternFile, const char16_t* pattern, double scale,
                               double angle);
DRAPI DrHandle drBlockAddFace(DrHandle block, int32_t edges, double x1, double y1, double z1, double x2, double y2,
                              double z2, double x3, double y3, double z3);
DRAPI DrHandle drBlockAddFace4(DrHandle block, int32_t edges, double x1, double y1, double z1, double x2, double y2,
                               double z2, double x3, double y3, double z3, double x4, double y4, double z4);
/* Marks where a shape begins; drBlockAddShape moves what follows into it. */
DRAPI int32_t drBlockBeginShape(DrHandle block);
DRAPI DrHandle drBlockAddShape(DrHandle block);
DRAPI DrHandle drBlockAddShapeSel(DrHandle block, int32_t eraseSources);
DRAPI DrHandle drBlockAddClone(DrHandle block, DrHandle ent);

/* Dimensions and leaders, with the current dimension style. text: an
   override of the measured text ("%%c" shows the diameter sign), NULL or ""
   for none. */
DRAPI DrHandle drBlockAddDimLin(DrHandle block, double x1, double y1, double x2, double y2, double xd, double yd,
                                double angle, const char16_t* text);
DRAPI DrHandle drBlockAddDimHor(DrHandle block, double x1, double y1, double x2, double y2, double y,
                                const char16_t* text);
DRAPI DrHandle drBlockAddDimVer(DrHandle block, double x1, double y1, double x2, double y2, double x,
                                const char16_t* text);
DRAPI DrHandle drBlockAddDimAli(DrHandle block, double x1, double y1, double x2, double y2, double xd, double yd,
                                const char16_t* text);
/* offset: the distance of the dimension line, positive to the left. */
DRAPI DrHandle drBlockAddDimAli2(DrHandle block, double x1, double y1, double x2, double y2, double offset,
                                 const char16_t* text);
DRAPI DrHandle drBlockAddDimRad(DrHandle block, double xc, double yc, double xr, double yr, double xt, double yt,
                                const char16_t* text);
DRAPI DrHandle drBlockAddDimRad2(DrHandle block, double xc, double yc, double r, double angle, double dist,
                                 const char16_t* text);
DRAPI DrHandle drBlockAddDimDia(DrHandle block, double xc, double yc, double xr, double yr, double xt, double yt,
                                const char16_t* text);
/* A negative dist puts the text on the opposite side. */
DRAPI DrHandle drBlockAddDimDia2(DrHandle block, double xc, double yc, double r, double angle, double dist,
                                 const char16_t* text);
DRAPI DrHandle drBlockAddDimOrd(DrHandle block, double x, double y, double xt, double yt, int32_t xAxis,
                                const char16_t* text);
/* tpos is taken only for -10 < tpos < 10. */
DRAPI DrHandle drBlockAddDimAng(DrHandle block, double xc, double yc, double x1, double y1, double x2, double y2,
                                double xa, double ya, double tpos, const char16_t* text);
DRAPI DrHandle drBlockAddDimAng2(DrHandle block, double x1, double y1, double x2, double y2, double x3, double y3,
                                 double x4, double y4, double xa, double ya, double tpos, const char16_t* text);
/* flags: bit 0 vertical landing, bit 1 corner attachment; align 0 centre,
   1 left, 2 right. */
DRAPI DrHandle drBlockAddLeader(DrHandle block, const char16_t* text, double xt, double yt, double landing,
                                double x0, double y0, int32_t flags, int32_t align);

/* Texts with the current text style. drBlockAddText2 refuses align 11 and
   12, drBlockAddText3 takes only those (11 aligned, 12 fit). */
DRAPI DrHandle drBlockAddText(DrHandle block, const char16_t* text, double x, double y);
DRAPI DrHandle drBlockAddText2(DrHandle block, const char16_t* text, double x, double y, int32_t align,
                               double height, double widthFactor, double angle, double oblique);
DRAPI DrHandle drBlockAddText3(DrHandle block, const char16_t* text, double x1, double y1, double x2, double y2,
                               int32_t align, double value, double oblique);
DRAPI DrHandle drBlockAddTextWin(DrHandle block, const char16_t* text, double x, double y);
DRAPI DrHandle drBlockAddTextWin2(DrHandle block, const char16_t* text, double x, double y, int32_t align,
                                  double height, double widthFactor, double angle);
DRAPI DrHandle drBlockAddMText(DrHandle block, const char16_t* text, double x, double y, double wrapWidth,
                               int32_t align, double rotation, double height, double widthFactor);
DRAPI DrHandle drBlockAddArcText(DrHandle block, const char16_t* text, double xc, double yc, double radius,
                                 double angle, int32_t clockwise, double height, double widthFactor, int32_t align);
/* The tag is stored upper-cased with blanks as underscores. */
DRAPI DrHandle drBlockAddAttDef(DrHandle block, int32_t mode, const char16_t* tag, const char16_t* prompt,
                                const char16_t* value, double x, double y, int32_t align, double height,
                                double widthFactor, double angle, double oblique);

/* Images, references, views and special entities. (x, y) of an image is its
   lower-left corner; a size of 0 follows from the picture's proportions. */
DRAPI DrHandle drBlockAddImageRef(DrHandle block, DrHandle image, double x, double y, double w, double h,
                                  int32_t border);
DRAPI DrHandle drBlockAddImageRefUns(DrHandle block, DrHandle image, double x, double y, double scale,
                                     int32_t align, int32_t border);
DRAPI DrHandle drBlockAddImagePlace(DrHandle block, int32_t number, double x, double y, double w, double h,
                                    int32_t border);
/* NULL (code 0) without the ECW library. */
DRAPI DrHandle drBlockAddEcw(DrHandle block, const char16_t* file, int32_t reserved, void* extra);
DRAPI DrHandle drBlockAddBlockRef(DrHandle block, DrHandle blockRecord, double x, double y, double scale,
                                  double angle);
DRAPI DrHandle drBlockAddBlockRefID(DrHandle block, int32_t id, double x, double y, double scale, double angle);
/* The id as hexadecimal text of at most 16 digits. */
DRAPI DrHandle drBlockAddBlockRefIDH(DrHandle block, const char16_t* id, double x, double y, double scale,
                                     double angle);
DRAPI DrHandle drBlockAddXref(DrHandle block, const char16_t* file, double x, double y, double sx, double sy,
                              double angle);
DRAPI DrHandle drBlockAddCamview(DrHandle block, double x, double y, double w, double h);
/* Paper layouts only; scale 0 or less fits model space. */
DRAPI DrHandle drBlockAddViewport(DrHandle block, double x, double y, double w, double h, double cx, double cy,
                                  double scale, double angle);
/* kind: 0, 1, 6-9 linear codes, 21-24 two-dimensional codes. */
DRAPI DrHandle drBlockAddBarcode(DrHandle block, int32_t kind, double x, double y, double w, double h,
                                 const char16_t* code);
DRAPI DrHandle drBlockAddPtArray(DrHandle block, const char16_t* file, DrNativeWindow parent);

/* ---- Block selection ----
   The selection cursor walks the selection of the block given to
   drBlockGetFirstSel; any change of that selection ends the walk. */

DRAPI DrHandle drBlockGetFirstSel(DrHandle block);
DRAPI DrHandle drBlockGetNextSel(DrHandle block);
/* ent NULL: select (1) or unselect (0) everything. */
DRAPI int32_t drBlockSelectEnt(DrHandle block, DrHandle ent, int32_t select);
DRAPI int32_t drBlockUnselect(DrHandle block);
DRAPI int32_t drBlockSelMove(DrHandle block, double dx, double dy, int32_t copy, int32_t selectCopies);
DRAPI int32_t drBlockSelRotate(DrHandle block, double x, double y, double angle, int32_t copy,
                               int32_t selectCopies);
DRAPI int32_t drBlockSelScale(DrHandle block, double x, double y, double factor, int32_t copy,
                              int32_t selectCopies);
DRAPI int32_t drBlockSelMirror(DrHandle block, double x1, double y1, double x2, double y2, int32_t copy,
                               int32_t selectCopies);
DRAPI int32_t drBlockSelErase(DrHandle block);
DRAPI int32_t drBlockSelExplode(DrHandle block);
/* parts 2..1000; others change nothing. */
DRAPI int32_t drBlockSelSplit(DrHandle block, int32_t parts);
/* mode 1 left, 2 right, 3 top, 4 bottom, 5 centre, 6 horizontal centre,
   7 vertical centre. */
DRAPI int32_t drBlockSelAlign(DrHandle block, int32_t mode, double x, double y);
DRAPI DrHandle drBlockSelJoin(DrHandle block, double tolerance);
DRAPI DrHandle drBlockJoinAll(DrHandle block, double tolerance);
/* mode 0: the block only, 1: a reference in place of the selection,
   2: the selection erased. NULL when a block of that name exists and
   overwrite is 0, or when the new block would hold itself. */
DRAPI DrHandle drBlockSelBlock(DrHandle block, const char16_t* name, double x, double y, int32_t mode,
                               int32_t overwrite);
DRAPI int32_t drBlockCopyLayer(DrHandle block, DrHandle layerFrom, DrHandle layerTo);

/* ---- Block iteration, lookup and transforms ----
   Every function checks the block (code 1 and 0 or NULL for a bad one, else
   code 0). The four walking functions pass over erased entities unless
   engine-wide property 30 is true; the key lookup never returns an erased
   entity. None of them records undo or raises events of its own. */

DRAPI DrHandle drBlockGetFirstEnt(DrHandle block);
/* ent need not belong to block; NULL (code 0) when it is not an entity. */
DRAPI DrHandle drBlockGetNextEnt(DrHandle block, DrHandle ent);
DRAPI DrHandle drBlockGetPrevEnt(DrHandle block, DrHandle ent);
DRAPI DrHandle drBlockGetLastEnt(DrHandle block);
DRAPI DrHandle drBlockGetEntByKey(DrHandle block, int32_t key);
/* id is widened with its sign: -1 looks for the id with all bits set. */
DRAPI DrHandle drBlockGetEntByID(DrHandle block, int32_t id);
/* The id as hexadecimal text of at most 16 digits. */
DRAPI DrHandle drBlockGetEntByIDH(DrHandle block, const char16_t* id);
/* The first reference whose attribute tag (ignoring case) holds exactly
   value; with select every matching reference is selected. */
DRAPI DrHandle drBlockGetBlkRefByTag(DrHandle block, const char16_t* tag, const char16_t* value, int32_t select);
/* Frees the erased entities; their handles die. */
DRAPI int32_t drBlockPurge(DrHandle block);
/* NULL clears the whole block, a layer only its entities; any other handle
   deletes nothing and gives 0. */
DRAPI int32_t drBlockClear(DrHandle block, DrHandle layer);
/* Transforms of every entity that is not erased; regen non-zero
   regenerates the block afterwards. A zero move, a zero angle or a factor of
   0 or less changes nothing and still gives 1. */
DRAPI int32_t drBlockMove(DrHandle block, double dx, double dy, int32_t regen);
DRAPI int32_t drBlockRotate(DrHandle block, double x, double y, double angle, int32_t regen);
DRAPI int32_t drBlockScale(DrHandle block, double x, double y, double factor, int32_t regen);
DRAPI int32_t drBlockMirror(DrHandle block, double x1, double y1, double x2, double y2, int32_t regen);
/* Without an entity (NULL or not an entity) the code is 1 and the whole
   block is updated; the result is 1 either way. */
DRAPI int32_t drBlockUpdate(DrHandle block, int32_t regen, DrHandle ent);
/* Paper layouts only. paperId 100: custom, the size kept; both sides above
   0.99: by size (a standard size within 0.1 is taken); else by id. */
DRAPI int32_t drBlockSetPaperSize(DrHandle block, int32_t paperId, int32_t orientation, double width,
                                  double height);
/* The box of the two corners, ordered. */
DRAPI int32_t drBlockSetViewRect2(DrHandle block, double x1, double y1, double x2, double y2);
/* Centre and size, stored unordered: a negative size keeps its sign. */
DRAPI int32_t drBlockSetViewRect(DrHandle block, double xc, double yc, double w, double h);

/* ---- Entity order ----
   Reordering changes neither the entities (but their sort keys) nor the
   selection, the extents or the undo history. Sort keys (entity property
   5040) compare as unsigned 64-bit values. */

/* One record of drBlockSortEnts2: an entity id and the key it is given. */
typedef struct DrSortPair {
    uint64_t id;
    uint64_t key;
} DrSortPair;

/* byLayer: grouped in the order of the layer table, with a progress box over
   parentWnd (a CAD or native window, or NULL) from the 10000th entity on;
   byLayer 0: a stable sort by key. */
DRAPI int32_t drBlockSortEnts(DrHandle block, int32_t byLayer, DrHandle parentWnd);
DRAPI int32_t drBlockOrderByLayers(DrHandle block, DrHandle parentWnd);
/* Reads exactly count pairs (none for a count of 0 or less): each entity
   takes the key of the first unused pair with its id, then the block is
   sorted by key. */
DRAPI int32_t drBlockSortEnts2(DrHandle block, const DrSortPair* pairs, int32_t count);

/* Pictures of a block without a visible window. The rectangle is in drawing
   units, corners in any order; all four 0 takes the block's extents widened
   by 1 %. A width or height below 1 follows from the other and the
   rectangle's aspect. Error code 1 when the handle is not a block. */
/* 1 when the picture was rendered and saved to the file, else 0. */
DRAPI int32_t drBlockRasterize(DrHandle block, const char16_t* fileName, double x1, double y1, double x2, double y2,
                               int32_t width, int32_t height);
/* The size of the packed bitmap (40-byte info header and 24-bit rows, bottom
   row first; 0 on failure); with a buffer of that room it is copied there. */
DRAPI int32_t drBlockRasterizeMem(DrHandle block, void* buffer, double x1, double y1, double x2, double y2,
                                  int32_t width, int32_t height);
/* Renders with SVG output on in the render mode (0 or 10), keeps the SVG
   text and answers the packed bitmap's size (0 on failure). */
DRAPI int32_t drBlockRasterizeKWRenM(DrHandle block, const char* svgFile, double x1, double y1, double x2, double y2,
                                     int32_t width, int32_t height, int32_t renderMode, uint8_t svgFlag,
                                     double strokeScale);
/* With a buffer: the kept SVG text and its NUL copied into it, the text
   emptied, 1. With NULL: the bytes needed (text and NUL), the text kept. */
DRAPI int32_t drBlockGetSVGText(char* buffer);
/* Sum of the distances between the extents centres of consecutive entities
   on the layer (NULL: the current layer); with a window it is also shown in
   a message box. */
DRAPI double drBlockGetJumpsLen(DrHandle block, DrHandle layer, DrHandle wnd);
/* Orders nothing: 1 when the layer (NULL: the current one) is a record. */
DRAPI int32_t drBlockSortTSP(DrHandle block, DrHandle layer);

/* ---- Printing on the engine's current printer ----
   Jobs are named "<file name> - <block name>" (the block name alone in a
   drawing without a file name). */
/* The print set-up owned by a CAD window (or, for any other value, by that
   native window, code 1): 1 confirmed, 2 cancelled (the printer is kept), 0
   when it failed, no printer exists or no owner was given. */
DRAPI int32_t drPrintSetup(DrHandle wnd);
/* Prints the rectangle from (x, y) of width by height of the block at scale
   millimetres per drawing unit, offset on the paper in millimetres; flag bit
   0 scales line weights, bit 1 prints all colours black. 1 printed, 0 not
   (code 1 for a bad block). */
DRAPI int32_t drPrintBlock(DrHandle block, double x, double y, double width, double height, double scale,
                           double offsetX, double offsetY, int32_t flags);
/* Prints a paper layout's printable paper with its stored settings; 0 for
   model space or any other block. */
DRAPI int32_t drPrintLayout(DrHandle layout);

/* ---- Entity functions ----
   Every function checks its entity (code 1 and the failure result for a bad
   one, else code 0); entity kinds a function does not handle give the
   failure result with code 0. */

DRAPI int32_t drEntErase(DrHandle ent, int32_t erase);
DRAPI int32_t drEntMove(DrHandle ent, double dx, double dy);
DRAPI int32_t drEntScale(DrHandle ent, double x, double y, double factor);
DRAPI int32_t drEntRotate(DrHandle ent, double x, double y, double angle);
DRAPI int32_t drEntMirror(DrHandle ent, double x1, double y1, double x2, double y2);
/* mode 1 left, 2 top, 3 right, 4 bottom edge to x or y; 5 centre to (x, y),
   6 horizontal centre to x, 7 vertical centre to y. 0 for an entity whose
   extents have no size. */
DRAPI int32_t drEntAlign(DrHandle ent, int32_t mode, double x, double y);
/* A chain of count affine transforms, six doubles each: the matrix
   (a, b, c, d, e, f) maps (x, y) to (a x + b y + c, d x + e y + f). They
   compose in array order: the last acts first. Shapes only (their lines,
   polylines and arcs, base and direction points); 1 for any entity. */
DRAPI int32_t drEntTransform(DrHandle ent, const double* matrices, int32_t count);
DRAPI int32_t drEntUpdate(DrHandle ent);
DRAPI int32_t drEntOffset(DrHandle ent, double distance);
DRAPI int32_t drEntExplode(DrHandle ent, int32_t select, int32_t eraseSource);
/* Lines, polylines, circles and arcs into pieces (2 to 1000) that follow the
   entity in the drawing order; the first piece when all were made. */
DRAPI DrHandle drEntSplit(DrHandle ent, int32_t pieces, int32_t unused, int32_t eraseSource);
DRAPI DrHandle drEntBreak(DrHandle ent, double x, double y, double aperture, int32_t select, int32_t eraseSource);
/* A line or polyline extended to the boundary line hLine (unbounded when
   unbounded is non-zero); the point is left in the intersection list. */
DRAPI int32_t drEntExtend(DrHandle ent, DrHandle hLine, int32_t unbounded);
DRAPI int32_t drEntToTop(DrHandle ent);
DRAPI int32_t drEntToBottom(DrHandle ent);
/* ref must be in the entity's block (else 0). */
DRAPI int32_t drEntToAbove(DrHandle ent, DrHandle ref);
DRAPI int32_t drEntToUnder(DrHandle ent, DrHandle ref);
/* The position of the grip's handle; both outputs 0 on failure. */
DRAPI int32_t drEntGetGrip(DrHandle ent, int32_t index, double* x, double* y);
DRAPI int32_t drEntPutGrip(DrHandle ent, int32_t index, double x, double y);
/* Copies layer, linetype and scale, width, colours, filling, fill alpha,
   elevation, flags (without selection marks) and extended data. From another
   drawing the records of the same names in the target's drawing are taken,
   else its current layer, Continuous and no filling. */
DRAPI int32_t drEntCopyBase(DrHandle target, DrHandle source);
/* A zeroed extended-data block of size bytes (1 to 128,000,000); tag1 above
   10000 gives 0. */
DRAPI int32_t drEntXData(DrHandle ent, int32_t tag1, int32_t tag2, int32_t size);
DRAPI int32_t drEntReverse(DrHandle ent);
/* Distance from (x, y) to a line, polyline, circle or arc, its nearest point
   and the length along the entity to it; -1 for other kinds. Outputs may be
   NULL. */
DRAPI double drEntGetDist(DrHandle ent, double x, double y, double* nearX, double* nearY, double* along);
/* The point at a distance along a line, polyline, circle, arc or rectangle
   and the tangent angle there; 0 beyond its length. Outputs may be NULL. */
DRAPI int32_t drEntGetPoint(DrHandle ent, double distance, double* x, double* y, double* angle);
/* flags: 1 value is a fraction of the length; 2 beside the line (to the
   right), from the start, the end (4) or the midpoint (8). No error code. */
DRAPI int32_t drLineGetPoint(DrHandle line, uint32_t flags, double value, double* x, double* y);
/* The intersections of two entities (mode bit 0 / 1: the first / second
   unbounded) into the intersection list; their count. The code reflects the
   second handle. */
DRAPI int32_t drIntersection(DrHandle ent1, DrHandle ent2, int32_t mode);
DRAPI int32_t drInterGetPoint(int32_t index, double* x, double* y);
/* The entity's drawn geometry as a list of polylines (flags 1 open parts,
   2 closed parts and filling lines); their count. */
DRAPI int32_t drExpEntity(DrHandle ent, int32_t flags);
/* The next polyline of the list, reduced within tolerance when it is above
   0; its vertex count, 0 at the end. */
DRAPI int32_t drExpGetPline(double tolerance);
DRAPI int32_t drExpGetVertex(double* x, double* y);
/* Always 0. */
DRAPI int32_t drEntCrossEnt(DrHandle ent1, DrHandle ent2);
DRAPI int32_t drEntContainEnt(DrHandle ent1, DrHandle ent2);

/* ---- Hatches, shapes, attributes, viewports, images, rectangles ----
   Bad handles give 0 or NULL and leave the last-error code, except where
   told. */

/* A hatch boundary: points and entities into loops, then the end. */
DRAPI int32_t drHatchBoundStart(DrHandle hatch);
/* 0 for the 32,001st point and a point repeating the previous one. */
DRAPI int32_t drHatchBoundPoint(DrHandle hatch, double x, double y);
/* Lines and arcs wait for drHatchBoundEndLoop (0); circles and rectangles
   close a loop of their own (1). The code tells of ent. */
DRAPI int32_t drHatchBoundEntity(DrHandle hatch, DrHandle ent);
/* 1 when the waiting lines and arcs chained; 0 for the 1,001st loop. */
DRAPI int32_t drHatchBoundEndLoop(DrHandle hatch);
DRAPI int32_t drHatchBoundEnd(DrHandle hatch);
DRAPI int32_t drHatchGetPoint(DrHandle hatch, int32_t index, double* x, double* y);
DRAPI int32_t drHatchGetLoopSize(DrHandle hatch, int32_t loop);
/* next 0: the first boundary link of the hatch, else the next; NULL at the
   end or once the hatch's links have changed. */
DRAPI DrHandle drHatchGetEnt(DrHandle hatch, int32_t next);
/* A pattern of up to 100 lines of up to 8 dashes (negative: gaps). */
DRAPI int32_t drHatchPatStart(DrHandle hatch);
DRAPI int32_t drHatchPatLine(DrHandle hatch, double angle, double x, double y, double dx, double dy,
                             int32_t dashCount, double d1, double d2, double d3, double d4, double d5, double d6,
                             double d7, double d8);
DRAPI int32_t drHatchPatEnd(DrHandle hatch);
/* A pattern of a pattern file, "SOLID", or definition lines; scale (when
   above 0) and angle follow. 0, nothing changed, for a missing pattern. */
DRAPI int32_t drHatchSetPattern(DrHandle hatch, const char16_t* file, const char16_t* pattern, double scale,
                                double angle);

/* Shapes: copies of lines, polylines, circles, arcs, ellipses and
   rectangles as members. */
DRAPI int32_t drShapeAddEnt(DrHandle shape, DrHandle ent, int32_t eraseSource);
DRAPI int32_t drShapeEnd(DrHandle shape);
DRAPI DrHandle drShapeGetFirstEnt(DrHandle shape);
DRAPI DrHandle drShapeGetLastEnt(DrHandle shape);
DRAPI DrHandle drShapeGetNextEnt(DrHandle shape, DrHandle member);
DRAPI DrHandle drShapeGetPrevEnt(DrHandle shape, DrHandle member);

/* Attribute values of block references; tags compare ignoring case. */
DRAPI DrHandle drBlkRefAddAtt(DrHandle blkRef, const char16_t* tag, const char16_t* value);
DRAPI DrHandle drBlkRefGetAtt(DrHandle blkRef, const char16_t* tag);
DRAPI DrHandle drBlkRefGetFirstAtt(DrHandle blkRef);
/* att itself for a bad reference or a NULL att. */
DRAPI DrHandle drBlkRefGetNextAtt(DrHandle blkRef, DrHandle att);
/* The value in the result buffer; "#" when there is none. */
DRAPI const char16_t* drBlkRefGetAttVal(DrHandle blkRef, const char16_t* tag);
/* A NULL value empties the value and gives 0. */
DRAPI int32_t drBlkRefPutAttVal(DrHandle blkRef, const char16_t* tag, const char16_t* value);

/* Viewports: the view (scale kept unless above 0), the layer states
   (1 clear, 2 add the layer, 3 remove it, 4 redirect layer properties to
   the viewport, 5 end that; 1, 2 and 3 end it too) and the layers dialog
   (code 1 for a bad CAD window). */
DRAPI int32_t drVportSetView(DrHandle vport, double cx, double cy, double scale, double angle);
DRAPI int32_t drVportLayerCmd(DrHandle vport, int32_t command, DrHandle layer);
DRAPI int32_t drVportLayerDlg(DrHandle vport, DrHandle wnd);

/* Image references (they keep the error code). Sizes below 5 pixels mean
   the picture's own; filter 0-5, others 3. */
DRAPI int32_t drImgRefResize(DrHandle imgRef, int32_t pixelWidth, int32_t pixelHeight, int32_t filter);
/* The pixel's colour (0x00BBGGRR) and the drawing position of its centre;
   outputs may be NULL and are 0 on failure. */
DRAPI int32_t drImgRefGetPixel(DrHandle imgRef, int32_t column, int32_t row, double* x, double* y,
                               int32_t* colour);
/* The rectangle's vertices with their bulges; the arrays hold capacity
   values each and are filled only when the vertex count (the result, at
   most 8) fits. */
DRAPI int32_t drRectGetPolyline(DrHandle rect, double* xs, double* ys, double* bulges, int32_t capacity);
/* The construction line's direction becomes that of (dx, dy). */
DRAPI int32_t drXlinePutDir(DrHandle xline, double dx, double dy);

/* ---- Colours and the palette ----
   Entries 0 (by block) and 7 (the foreground) are fixed: never set, loaded
   or read. Colour texts: "r,g,b", 1-255, colour names, ByLayer and ByBlock
   where told. */
DRAPI int32_t drColorGetPalette(int32_t index, int32_t* red, int32_t* green, int32_t* blue);
DRAPI int32_t drColorSetPalette(int32_t index, int32_t red, int32_t green, int32_t blue);
/* "<default>" restores the default palette; NULL or "" asks for the file
   (window: a CAD or native window, or NULL). The file name goes to the
   result buffer. */
DRAPI int32_t drColorLoadPalette(const char16_t* fileName, DrHandle window);
DRAPI int32_t drColorSavePalette(const char16_t* fileName, DrHandle window);
/* With ByLayer and ByBlock; outputs may be NULL. */
DRAPI int32_t drColorToVal(const char16_t* text, int32_t* isRGB, int32_t* index, int32_t* red, int32_t* green,
                           int32_t* blue);
/* The index of a palette text, the nearest entry of an RGB text, 7 for a
   text that does not parse. */
DRAPI int32_t drColorGetIndex(const char16_t* text);
DRAPI int32_t drColorGetRed(const char16_t* text);
DRAPI int32_t drColorGetGreen(const char16_t* text);
DRAPI int32_t drColorGetBlue(const char16_t* text);
DRAPI int32_t drColorIsRGB(const char16_t* text);

/* ---- Polyline, multiline, road-plan and Bezier vertices ----
   A bad entity or vertex handle gives 0 or NULL (-1 for drPlineGetDist);
   none of these touches the last-error code. A NULL polyline in
   drPlineAddVer, drPlineAddVer2 and drPlineAddVerDir is the polyline being
   built, or the vertex buffer of the creators when none is;
   drPlineAddVer(NULL, DR_VERTEX_CLEAR, 0, 0) empties it. */

#define DR_VERTEX_CLEAR ((DrHandle)1)

DRAPI DrHandle drPlineAddVer(DrHandle pline, DrHandle ver, double x, double y);
DRAPI DrHandle drPlineAddVer2(DrHandle pline, DrHandle ver, double x, double y, double bulge, double startWidth,
                              double endWidth);
DRAPI DrHandle drPlineAddVerDir(DrHandle pline, DrHandle ver, double angle, double distance);
DRAPI int32_t drPlineEnd(DrHandle pline);
DRAPI DrHandle drPlineGetFirstVer(DrHandle pline);
DRAPI DrHandle drPlineGetLastVer(DrHandle pline);
DRAPI DrHandle drPlineGetNextVer(DrHandle pline, DrHandle ver);
DRAPI DrHandle drPlineGetPrevVer(DrHandle pline, DrHandle ver);
DRAPI DrHandle drPlineGetVer(DrHandle pline, int32_t index);
DRAPI DrHandle drPlineGetVerPt(DrHandle pline, double x, double y, double tolerance);
DRAPI DrHandle drPlineGetSeg(DrHandle pline, double x, double y, double aperture);
DRAPI int32_t drPlineDeleteVer(DrHandle pline, DrHandle ver);
DRAPI int32_t drPlineSetStartVer(DrHandle pline, DrHandle ver);
DRAPI int32_t drPlineReverse(DrHandle pline);
DRAPI double drPlineGetDist(DrHandle pline, double x, double y, double* nearX, double* nearY, double* along);
DRAPI int32_t drPlineGetPoint(DrHandle pline, double distance, double* x, double* y, double* angle);
DRAPI int32_t drPlineGetPointOpp(DrHandle pline, double distance, double* x, double* y, double unused,
                                 double* oppX, double* oppY);
DRAPI int32_t drPlineGetRoundPrm(DrHandle pline, DrHandle ver, double* x1, double* y1, double* bulge, double* x2,
                                 double* y2);
/* 1 inside, 0 outside, 2 on the outline. */
DRAPI int32_t drPlineContainPoint(DrHandle pline, double x, double y, int32_t unused);
DRAPI DrHandle drPlineSplitBySI(DrHandle pline, int32_t select, int32_t eraseSource);
DRAPI int32_t drPlineMakeArrow(DrHandle pline, double value1, double value2);
DRAPI int32_t drPlineFromFile(DrHandle pline, const char16_t* fileName);
DRAPI int32_t drPlineFromPtbuf(DrHandle pline, DrHandle ptbuf);
DRAPI int32_t drPlineFromMpgon(DrHandle pline, DrHandle mpgon);

DRAPI DrHandle drMlineAddVer(DrHandle mline, DrHandle ver, double x, double y);
DRAPI DrHandle drMlineAddVerDir(DrHandle mline, DrHandle ver, double angle, double distance);
DRAPI int32_t drMlineDeleteVer(DrHandle mline, DrHandle ver);
DRAPI DrHandle drMlineGetFirstVer(DrHandle mline);
DRAPI DrHandle drMlineGetLastVer(DrHandle mline);
DRAPI DrHandle drMlineGetNextVer(DrHandle mline, DrHandle ver);
DRAPI DrHandle drMlineGetPrevVer(DrHandle mline, DrHandle ver);
DRAPI DrHandle drMlineGetVer(DrHandle mline, int32_t index);
DRAPI DrHandle drMlineGetVerPt(DrHandle mline, double x, double y, double tolerance);
DRAPI int32_t drMlineReverse(DrHandle mline);
/* Always 0. */
DRAPI int32_t drMlineGetSeg(DrHandle mline, double x, double y, double aperture);

DRAPI DrHandle drRPlanAddVer(DrHandle rplan, double x, double y);
DRAPI int32_t drRPlanDeleteVer(DrHandle rplan, DrHandle ver);
DRAPI int32_t drRPlanSetPos(DrHandle ver, double x, double y);
DRAPI int32_t drRPlanSetCurve(DrHandle ver, double radius, double length1, double length2);
DRAPI DrHandle drRPlanGetFirstVer(DrHandle rplan);
DRAPI DrHandle drRPlanGetLastVer(DrHandle rplan);
DRAPI DrHandle drRPlanGetNextVer(DrHandle rplan, DrHandle ver);
DRAPI DrHandle drRPlanGetPrevVer(DrHandle rplan, DrHandle ver);
DRAPI DrHandle drRPlanGetVer(DrHandle rplan, int32_t index);
DRAPI int32_t drRPlanGetDist(DrHandle rplan, double x, double y, double* nearX, double* nearY, double* station,
                             double* distance);
/* kind: 0 on a straight part, 1 or -1 on a curve turning left or right. */
DRAPI int32_t drRPlanGetPoint(DrHandle rplan, double station, double* x, double* y, double* angle, int32_t* kind);
/* One line "x, y, R, L1, L2" per vertex, three decimals each. */
DRAPI int32_t drRPlanWriteCSV(DrHandle rplan, const char16_t* fileName);

DRAPI DrHandle drBezierAddVer(DrHandle bezier, DrHandle ver, double x, double y);
/* which 0: the first control pair, 1: the second; others change nothing. */
DRAPI int32_t drBezierSetVerPrm(DrHandle bezier, DrHandle ver, int32_t which, double x, double y);
DRAPI int32_t drBezierEnd(DrHandle bezier);
/* ---- Start and end ----
   drInitialize: 1 for the first reference, 0 for every later one (a failed
   start for the host). drUninitialize: 1 at the last reference, after
   writing the settings, font map, plug-in state and recent-files files when
   save is set; 0 otherwise. */
DRAPI int32_t drInitialize(void);
DRAPI int32_t drUninitialize(int32_t save);

/* ---- Status bar and progress ----
   A status bar is a child window of parent cut into text cells at fixed left
   edges (0 and 1 become 2); texts are not repainted until drStatbarRedraw.
   Bad status bar handles give 0 (NULL) and leave the error code alone. */
DRAPI DrHandle drCreateStatbar(DrNativeWindow parent);
DRAPI int32_t drDeleteStatbar(DrHandle bar);
DRAPI int32_t drStatbarCell(DrHandle bar, int32_t id, int32_t left);
/* 0 when no cell has the id; "" or NULL leaves the cell empty. */
DRAPI int32_t drStatbarText(DrHandle bar, int32_t id, const char16_t* text);
/* A height below 6 becomes 27. */
DRAPI int32_t drStatbarResize(DrHandle bar, int32_t x, int32_t y, int32_t width, int32_t height);
DRAPI int32_t drStatbarRedraw(DrHandle bar);

/* The engine's one progress box: drProgressCreate, drProgressStart, any
   number of drProgressSetText, drProgressInc and drProgressSetPos, then
   drProgressDelete. owner: NULL (the active window), a native window or a
   CAD window (a bad CAD window handle gives code 1). Texts beginning with "#"
   stand for the UI string of the key that follows. */
DRAPI int32_t drProgressCreate(DrHandle owner, int32_t width, int32_t height, const char16_t* caption);
/* Equal values count steps (times first when first >= 1); else a percentage
   over the range from the smaller to the larger. */
DRAPI int32_t drProgressStart(int32_t first, int32_t second);
DRAPI int32_t drProgressSetText(const char16_t* text);
/* 1 when the box was repainted; 0 outside [start, end) or when the
   percentage did not grow. */
DRAPI int32_t drProgressSetPos(int32_t position);
DRAPI int32_t drProgressInc(void);
DRAPI int32_t drProgressDelete(void);

/* ---- Plug-in options ----
   A plug-in is named by its library's file name without extension
   ("Plugin_DXF"), ignoring case; options reach enabled and disabled
   plug-ins alike. */

/* The plug-in's own answer; 0 when there is no such plug-in or it has no
   options dialog. */
DRAPI int32_t drPlugSetOption(const char16_t* plugin, const char16_t* option, const char16_t* value,
                              int32_t flag);
/* The option's value in the result buffer; "" when there is no such plug-in. */
DRAPI const char16_t* drPlugGetOption(const char16_t* plugin, const char16_t* option);
/* As drPlugGetOption, the value in the result buffer; 1 when the plug-in exists. */
DRAPI int32_t drPlugGetOption2(const char16_t* plugin, const char16_t* option);

/* ---- Recent files ----
   The engine's list of drawing files last opened and saved, newest first,
   with a preview picture and a view rectangle each; file names compare
   ignoring case and the kind of slash. None of these touches the
   last-error code. */

/* Puts the file at the front (a new entry when it is not listed) with the
   time of now; 0 for a NULL or empty name. */
DRAPI int32_t drMru_AddFile(const char16_t* fileName, int32_t flag);
/* Writes the list to the file of the last drMru_Load (fileName is not
   used); 0 when no file was loaded and the list is not empty. */
DRAPI int32_t drMru_Save(const char16_t* fileName);
/* Reads the list and remembers the file for drMru_Save. */
DRAPI int32_t drMru_Load(const char16_t* fileName);
/* Adds an extension (at most 8 characters) to those the dialog shows; NULL
   or "" clears them. */
DRAPI int32_t drMru_EnableFileExt(const char16_t* ext);
/* The rectangle is stored with its corners sorted; four zeros store nothing
   (0). */
DRAPI int32_t drMru_SetViewRect(const char16_t* fileName, double x1, double y1, double x2, double y2);
/* 0 and four zeros when the file is not listed or has no rectangle; an
   output may be NULL. */
DRAPI int32_t drMru_GetViewRect(const char16_t* fileName, double* x1, double* y1, double* x2, double* y2);
DRAPI int32_t drMru_HasImage(const char16_t* fileName);
/* The preview: size bytes of a picture, kept compressed; 0 (and no preview)
   when it does not shrink. */
DRAPI int32_t drMru_SetImage(const char16_t* fileName, const void* bytes, int32_t size);
/* Runs the recent-files dialog over parent (a native window or NULL) and
   copies the chosen path into buffer (capacity units with the terminator);
   0 and an empty buffer when nothing was chosen or the path does not fit.
   unused is ignored. */
DRAPI int32_t drMru_Dialog(DrNativeWindow parent, int32_t unused, char16_t* buffer, int32_t capacity);

/* ---- The UI string table ----
   Null keys, texts and names count as the empty text. */

/* The text of a key (the key itself when it has none), in the result buffer. */
DRAPI const char16_t* drStrGet(const char16_t* key);
/* Appends a pair; always 1. An earlier pair of the key stays in force. */
DRAPI int32_t drStrAdd(const char16_t* key, const char16_t* text);
/* Replaces the text of the key's first pair; 0 and error code 2 when no pair
   has the key. */
DRAPI int32_t drStrSet(const char16_t* key, const char16_t* text);
/* A name with a backslash is used as it stands, any other name is joined to
   the string-table folder (property 14). Save sets the language name first
   (even when the save then fails); load replaces the texts of known keys and
   returns 1 when the end marker was reached. */
DRAPI int32_t drStrFileSave(const char16_t* fileName, const char16_t* languageName);
DRAPI int32_t drStrFileLoad(const char16_t* fileName);

/* ---- Drawings ----
   Every function that takes a drawing sets the last-error code: 1 for a bad
   handle, else 0 or the code of the failure (3 cancelled, 4 no file name,
   5 load failed, 6 save failed). Table ids: 1 layers, 2 linetypes, 3 text
   styles, 4 dimension styles, 5 point styles, 6 images, 8 multiline styles,
   9 fillings, 10 blocks, 11 model space and paper layouts. */
enum {
    DR_TABLE_LAYER = 1,
    DR_TABLE_LINETYPE = 2,
    DR_TABLE_TEXT_STYLE = 3,
    DR_TABLE_DIM_STYLE = 4,
    DR_TABLE_PNT_STYLE = 5,
    DR_TABLE_IMAGE = 6,
    DR_TABLE_MLINE_STYLE = 8,
    DR_TABLE_FILLING = 9,
    DR_TABLE_BLOCK = 10,
    DR_TABLE_LAYOUTS = 11
};

DRAPI DrHandle drCreateDrawing(void);
DRAPI int32_t drDeleteDrawing(DrHandle hDrw);
/* Resets the drawing to a new one, named fileName when not empty; a CAD
   window (or null) then shows it. */
DRAPI int32_t drDrwNew(DrHandle hDrw, const char16_t* fileName, DrHandle hWnd);

/* Table adders: the new record, or null (a name in use, a refused value). */
DRAPI DrHandle drDrwAddLayer(DrHandle hDrw, const char16_t* name, const char16_t* color, DrHandle hLinetype,
                             int32_t lineWeight);
DRAPI DrHandle drDrwAddLayer2(DrHandle hDrw, const char16_t* name, DrHandle hLayer);
DRAPI DrHandle drDrwAddLinetype(DrHandle hDrw, const char16_t* name, const char16_t* definition);
DRAPI DrHandle drDrwAddLinetypeF(DrHandle hDrw, const char16_t* name, const char16_t* fileName,
                                 const char16_t* nameInFile);
DRAPI DrHandle drDrwAddTextStyle(DrHandle hDrw, const char16_t* name, const char16_t* fontName,
                                 int32_t windowsFont);
DRAPI DrHandle drDrwAddDimStyle(DrHandle hDrw, const char16_t* name);
DRAPI DrHandle drDrwAddMlineStyle(DrHandle hDrw, const char16_t* name);
DRAPI DrHandle drDrwAddPntStyle(DrHandle hDrw, const char16_t* name, DrHandle hBlock, double size,
                                DrHandle hTextStyle, double value1, double value2);
DRAPI DrHandle drDrwAddFilling(DrHandle hDrw, const char16_t* name);
DRAPI DrHandle drDrwAddImage(DrHandle hDrw, const char16_t* name, const char16_t* fileName);
DRAPI DrHandle drDrwAddImage2(DrHandle hDrw, const char16_t* name, int32_t width, int32_t height,
                              int32_t bitCount, const void* pixels, uint8_t topDown);
/* A BMP picture of size bytes in memory (with or without its file header). */
DRAPI DrHandle drDrwAddImage3(DrHandle hDrw, const char16_t* name, const void* bmp, uint64_t size);
DRAPI DrHandle drDrwAddImageCam(DrHandle hDrw, const char16_t* name);
DRAPI DrHandle drDrwAddBlock(DrHandle hDrw, const char16_t* name, double x, double y);
/* A copy of a block of any drawing under a new name. */
DRAPI DrHandle drDrwAddBlockCopy(DrHandle hDrw, const char16_t* name, DrHandle hBlock);
/* Block importers. mode for a block of the same name: 1 refill, 2 ask, other
   keep. A failure leaves its text as the custom error text. */
DRAPI DrHandle drDrwAddBlockFile(DrHandle hDrw, const char16_t* name, const char16_t* fileName, int32_t mode,
                                 DrHandle hWnd);
DRAPI DrHandle drDrwAddBlockFromFile(DrHandle hDrw, const char16_t* blockName, const char16_t* fileName,
                                     int32_t mode, DrHandle hWnd);
DRAPI DrHandle drDrwAddBlockFromDrw(DrHandle hDrw, const char16_t* blockName, DrHandle hSource, int32_t mode,
                                    DrHandle hWnd);
DRAPI DrHandle drDrwAddBlockPaper(DrHandle hDrw, const char16_t* name, int32_t paperId, int32_t orientation,
                                  double width, double height);

/* Look-ups, iteration and table maintenance. */
DRAPI DrHandle drDrwGetFirstObject(DrHandle hDrw, int32_t tableId);
DRAPI DrHandle drDrwGetNextObject(DrHandle hDrw, DrHandle hRecord);
DRAPI DrHandle drDrwGetObjectByName(DrHandle hDrw, int32_t tableId, const char16_t* name);
/* Id 349000349 is never looked up: it renumbers the tables (1-4, -1 all
   four) that hold a record whose property 4064 holds it. */
DRAPI DrHandle drDrwGetObjectByID(DrHandle hDrw, int32_t tableId, int32_t id);
DRAPI DrHandle drDrwGetObjectByIDH(DrHandle hDrw, int32_t tableId, const char16_t* hexId);
DRAPI int32_t drDrwCountObjects(DrHandle hDrw, int32_t tableId);
DRAPI int32_t drDrwSortObjects(DrHandle hDrw, int32_t tableId);
/* Refused (0) for a standard record and for one still in use. */
DRAPI int32_t drDrwDeleteObject(DrHandle hDrw, DrHandle hRecord);
DRAPI int32_t drDrwClearXData(DrHandle hDrw, int32_t tableId);
DRAPI DrHandle drDrwGetEntByID(DrHandle hDrw, int32_t id);
DRAPI DrHandle drDrwGetEntByIDH(DrHandle hDrw, const char16_t* hexId);
DRAPI DrHandle drDrwGetEntByKey(DrHandle hDrw, int32_t key);

/* Drawing-wide operations. drDrwUndoRecord: 0 begin group, 1 end, 2 clear. */
DRAPI int32_t drDrwUndo(DrHandle hDrw, int32_t redo);
DRAPI int32_t drDrwUndoRecord(DrHandle hDrw, int32_t action);
DRAPI int32_t drDrwSetLimits(DrHandle hDrw, double x1, double y1, double x2, double y2);
DRAPI int32_t drDrwExplode(DrHandle hDrw, int32_t flag);
DRAPI int32_t drDrwPurge(DrHandle hDrw);
DRAPI int32_t drDrwUpdateWinFonts(DrHandle hDrw, DrHandle hTextStyle);

/* Single records (no drawing handle; the error code is left alone). */
DRAPI int32_t drLayerCopyProps(DrHandle hTarget, DrHandle hSource);
DRAPI int32_t drLayerClear(DrHandle hLayer, DrHandle hBlock);
DRAPI int32_t drMLStyleAddLine(DrHandle hStyle, double offset, const char16_t* color, DrHandle hLinetype);
DRAPI int32_t drMLStyleDelLine(DrHandle hStyle, int32_t index);
DRAPI int32_t drMLStyleSortLines(DrHandle hStyle);
DRAPI int32_t drFillSetLine(DrHandle hFilling, int32_t index, double spacing, double angle, double offset);

/* Drawing files. Special names: "<Dialog>" asks with the open or save
   dialog, "<Recent>" with the recent-files dialog, "<Origin>" saves under
   the drawing's own name (asking when it has none); an empty name asks for
   load and insert and is refused by save. hWnd: a CAD window or null (save
   also takes a native window as the owner of its dialogs). A failed load,
   from a file or from memory, leaves the drawing as it was. */
DRAPI int32_t drDrwLoad(DrHandle hDrw, const char16_t* fileName, DrHandle hWnd);
DRAPI int32_t drDrwSave(DrHandle hDrw, const char16_t* fileName, int32_t backup, DrHandle hWnd);
/* mode for blocks in both drawings: 0 keep, 1 refill, 2 ask. */
DRAPI int32_t drDrwInsert(DrHandle hDrw, const char16_t* fileName, int32_t mode, DrHandle hWnd);
/* Reads at most size bytes of a memory image written by drDrwSaveMem. */
DRAPI int32_t drDrwLoadMem(DrHandle hDrw, const void* data, uint64_t size, DrHandle hWnd);
/* The image size plus 8 (buffer null: counting only); 0 when the buffer is
   too small. */
DRAPI uint64_t drDrwSaveMem(DrHandle hDrw, void* buffer, uint64_t size);
DRAPI int32_t drDrwCopy(DrHandle hTarget, DrHandle hSource);

/* Placeholders that take any arguments, do nothing and return 0 (declared
   without a parameter list for that reason). */
DRAPI int32_t drDrwDeleteUnused();
DRAPI int32_t drDrwLoadCB();
DRAPI int32_t drDrwSaveCB();
DRAPI int32_t drCRectsActive();
DRAPI int32_t drCRectsAdd();
DRAPI int32_t drCRectsBitmap();
DRAPI int32_t drCRectsClear();
DRAPI int32_t drCRectsDelete();
DRAPI int32_t drCRectsDivide();
DRAPI int32_t drCRectsGetActive();
DRAPI int32_t drCRectsGetFirst();
DRAPI int32_t drCRectsGetNext();
DRAPI int32_t drCRectsGetWithID();
DRAPI int32_t drCRectsSave();

/* ---- Point buffers, multipolygons and hatch generation, grid and
   quadrilateral transforms ----
   These return 0 (NULL for handles) on a bad handle or argument and leave the
   last-error code as it was, except drGridSetView, which checks its window
   handle like every window function. Angles are radians, counter-clockwise. */

/* Point buffers. */
DRAPI DrHandle drPaint_CreatePtbuf(void);
DRAPI int32_t drPaint_DeletePtbuf(DrHandle hPtbuf);
DRAPI int32_t drPaint_PtbufClear(DrHandle hPtbuf);
DRAPI int32_t drPaint_PtbufCopy(DrHandle hSrc, DrHandle hDst);
DRAPI int32_t drPaint_PtbufAddPtbuf(DrHandle hDst, DrHandle hSrc);
DRAPI int32_t drPaint_PtbufMirror(DrHandle hPtbuf, double x1, double y1, double x2, double y2);
DRAPI int32_t drPaint_PtbufScale(DrHandle hPtbuf, double x0, double y0, double sx, double sy);
DRAPI int32_t drPaint_PtbufRotate(DrHandle hPtbuf, double cx, double cy, double angle);
DRAPI int32_t drPaint_PtbufMove(DrHandle hPtbuf, double dx, double dy);
DRAPI int32_t drPaint_PtbufGetPoint(DrHandle hPtbuf, int32_t which, double* x, double* y);
DRAPI int32_t drPaint_PtbufGetPoint2(DrHandle hPtbuf, int32_t which, double* x, double* y, double* value,
                                     intptr_t* userData, int32_t* kind);
DRAPI int32_t drPaint_PtbufAddPoint(DrHandle hPtbuf, double x, double y, double value, intptr_t userData,
                                    int32_t kind);
DRAPI int32_t drPaint_PtbufAddPoint2(DrHandle hPtbuf, double x, double y);
DRAPI int32_t drPaint_PtbufAddPointP(DrHandle hPtbuf, double angle, double distance);
DRAPI int32_t drPaint_PtbufAddLine(DrHandle hPtbuf, double x1, double y1, double x2, double y2);
DRAPI int32_t drPaint_PtbufAddLineP(DrHandle hPtbuf, double x, double y, double angle, double distance);
DRAPI int32_t drPaint_PtbufAddArc(DrHandle hPtbuf, double cx, double cy, double radius, double start,
                                  double sweep, int32_t n);
DRAPI int32_t drPaint_PtbufAddArcCRAA(DrHandle hPtbuf, double cx, double cy, double radius, double startAngle,
                                      double endAngle, int32_t clockwise, int32_t n);
DRAPI int32_t drPaint_PtbufAddArcCSA(DrHandle hPtbuf, double cx, double cy, double sx, double sy, double sweep,
                                     int32_t n);
DRAPI int32_t drPaint_PtbufAddArcCSE(DrHandle hPtbuf, double cx, double cy, double sx, double sy, double ex,
                                     double ey, int32_t clockwise, int32_t n);
DRAPI int32_t drPaint_PtbufAddArcCSL(DrHandle hPtbuf, double cx, double cy, double sx, double sy, double chord,
                                     int32_t flag, int32_t n);
DRAPI int32_t drPaint_PtbufAddArcSEA(DrHandle hPtbuf, double sx, double sy, double ex, double ey, double sweep,
                                     int32_t n);
DRAPI int32_t drPaint_PtbufAddArcSEB(DrHandle hPtbuf, double sx, double sy, double ex, double ey, double bulge,
                                     int32_t n);
DRAPI int32_t drPaint_PtbufAddArcSEL(DrHandle hPtbuf, double sx, double sy, double ex, double ey,
                                     double length, int32_t clockwise, int32_t n);
DRAPI int32_t drPaint_PtbufAddArcSER(DrHandle hPtbuf, double sx, double sy, double ex, double ey,
                                     double radius, int32_t clockwise, int32_t n);
DRAPI int32_t drPaint_PtbufAddArcSDAR(DrHandle hPtbuf, double sx, double sy, double direction, double sweep,
                                      double radius, int32_t n);
DRAPI int32_t drPaint_PtbufAddArcSDE(DrHandle hPtbuf, double sx, double sy, double direction, double ex,
                                     double ey, int32_t n);
DRAPI int32_t drPaint_PtbufAddArc3p(DrHandle hPtbuf, double x1, double y1, double x2, double y2, double x3,
                                    double y3, int32_t n);
DRAPI int32_t drPaint_PtbufAddCircle(DrHandle hPtbuf, double cx, double cy, double radius, int32_t n);
DRAPI int32_t drPaint_PtbufAddCircle2(DrHandle hPtbuf, double x1, double y1, double x2, double y2, int32_t n);
DRAPI int32_t drPaint_PtbufAddCircle3(DrHandle hPtbuf, double x1, double y1, double x2, double y2, double x3,
                                      double y3, int32_t reserved, int32_t n);
DRAPI int32_t drPaint_PtbufAddEllipse(DrHandle hPtbuf, double cx, double cy, double a, double b,
                                      double rotation, double start, double sweep, int32_t n);
DRAPI int32_t drPaint_PtbufAddEllipse2(DrHandle hPtbuf, double x1, double y1, double x2, double y2,
                                       int32_t n);
DRAPI int32_t drPaint_PtbufAddRect(DrHandle hPtbuf, double cx, double cy, double width, double height,
                                   double angle, double radius, int32_t n);
DRAPI int32_t drPaint_PtbufAddRect2(DrHandle hPtbuf, double x1, double y1, double x2, double y2, double radius,
                                    int32_t n);
DRAPI int32_t drPaint_PtbufAddRect3(DrHandle hPtbuf, double x1, double y1, double x2, double y2, double height,
                                    int32_t type, double radius, int32_t n);
DRAPI int32_t drPaint_PtbufAddWline(DrHandle hPtbuf, double x1, double y1, double x2, double y2, double width,
                                    int32_t type, int32_t round, int32_t n);
DRAPI int32_t drPaint_PtbufInterpolate(DrHandle hSrc, int32_t closed, DrHandle hDst, int32_t type, int32_t n);

/* Multipolygons and hatch generation. */
DRAPI DrHandle drPaint_CreateMpgon(void);
DRAPI int32_t drPaint_DeleteMpgon(DrHandle hMpgon);
DRAPI int32_t drPaint_MpgonClear(DrHandle hMpgon);
DRAPI int32_t drPaint_MpgonAddPgon(DrHandle hMpgon, DrHandle hPtbuf);
DRAPI int32_t drPaint_MpgonCopy(DrHandle hSrc, DrHandle hDst);
DRAPI int32_t drPaint_MpgonMirror(DrHandle hMpgon, double x1, double y1, double x2, double y2);
DRAPI int32_t drPaint_MpgonScale(DrHandle hMpgon, double x0, double y0, double sx, double sy);
DRAPI int32_t drPaint_MpgonRotate(DrHandle hMpgon, double cx, double cy, double angle);
DRAPI int32_t drPaint_MpgonMove(DrHandle hMpgon, double dx, double dy);
DRAPI int32_t drPaint_MpgonAddText(DrHandle hMpgon, DrHandle hFont, double x, double y, const char16_t* text,
                                   int32_t level);
DRAPI int32_t drPaint_MpgonAddBarcode(DrHandle hMpgon, int32_t type, double x, double y, double width,
                                      double height, const char16_t* code);
DRAPI int32_t drPaint_HatchGen(DrHandle hSrc, DrHandle hDst, double spacing, double angle, double clearance);

/* Grid transforms (rubber sheets) and quadrilateral transforms. */
DRAPI DrHandle drGridCreate(void);
DRAPI int32_t drGridDelete(DrHandle hGrid);
DRAPI int32_t drGridSet(DrHandle hGrid, double x, double y, double width, double height, int32_t nx,
                        int32_t ny);
DRAPI int32_t drGridSetDest(DrHandle hGrid, int32_t i, int32_t j, double x, double y);
DRAPI int32_t drGridUpdate(DrHandle hGrid);
DRAPI int32_t drGridTrans(DrHandle hGrid, double x, double y, double* outX, double* outY);
DRAPI int32_t drGridGetCell(DrHandle hGrid, double x, double y, int32_t* column, int32_t* row);
DRAPI int32_t drGridGetNode(DrHandle hGrid, int32_t which, int32_t i, int32_t j, double* outX, double* outY);
DRAPI int32_t drGridSetView(DrHandle hGrid, int32_t mode, DrHandle hWindow, uint32_t colour1,
                            uint32_t colour2);
DRAPI DrHandle drQuadCreate(void);
DRAPI int32_t drQuadDelete(DrHandle hQuad);
DRAPI int32_t drQuadSet(DrHandle hQuad, double x0, double y0, double x1, double y1, double x2, double y2,
                        double x3, double y3);
DRAPI int32_t drQuadTransUVtoXY(DrHandle hQuad, double u, double v, double* outX, double* outY);
DRAPI int32_t drQuadTransXYtoUV(DrHandle hQuad, double x, double y, double* outU, double* outV);
DRAPI int32_t drQuadContains(DrHandle hQuad, double x, double y);

/* ---- CAD windows ----
   Every function that takes a window keeps it as the API's current window
   and sets the last-error code: 1 for a window that is not live (or whose
   native window is gone), else 0; such a call returns 0 or NULL. Exceptions:
   drCreateWindow, drDeleteWindow, drWndGetEntity, drGetClientSize,
   drGetPolarPrm and drGetPolarPoint. */
/* Creation style bits. */
enum {
    DR_WND_HSCROLL = 0x1,
    DR_WND_VSCROLL = 0x2,
    DR_WND_BORDER = 0x4,
    DR_WND_CLIENT_EDGE = 0x8,
    DR_WND_STATIC_EDGE = 0x10,
    DR_WND_TABS = 0x100,
    DR_WND_RULERS = 0x200
};
/* Rendering modes. */
enum {
    DR_RENDER_GDI = 0,
    DR_RENDER_AA = 10,
    DR_RENDER_HOST = 100
};
/* Window command numbers the API carries out itself. */
enum {
    DR_CMD_SAVE = 1,
    DR_CMD_SAVE_AS = 2,
    DR_CMD_PRINT = 3,
    DR_CMD_NEW = 5,
    DR_CMD_OPEN = 6,
    DR_CMD_OPEN_RECENT = 7,
    DR_CMD_INSERT = 8,
    DR_CMD_LAYER_ORDER = 502
};
/* Commands of a CAD window the host commonly starts. */
enum {
    DR_CMD_DISTANCE = 111,
    DR_CMD_AREA = 112,
    DR_CMD_POINT = 201,
    DR_CMD_LINE = 202,
    DR_CMD_POLYLINE = 205,
    DR_CMD_UNDO = 304,
    DR_CMD_REDO = 305,
    DR_CMD_ZOOM_EXTENTS = 403
};
/* The engine's further window commands the host's menus start. */
enum {
    DR_CMD_MAKE_RASTER = 4, /* a raster picture of the drawing */
    DR_CMD_GRID = 101,
    DR_CMD_SELECTION_OPTIONS = 104,
    DR_CMD_KEYBOARD_MOVE = 106,
    DR_CMD_SCALE_BLOCK = 113,
    DR_CMD_PLUGINS = 141,
    DR_CMD_CONSTRUCTION_LINE = 203, /* parameter 1000: both ways, 1001: a ray */
    DR_CMD_SPLINE = 206,
    DR_CMD_REGULAR_POLYGON = 207,
    DR_CMD_RECTANGLE = 208,
    DR_CMD_CIRCLE = 209,
    DR_CMD_ARC = 210,
    DR_CMD_ELLIPSE = 211,
    DR_CMD_TEXT = 212,
    DR_CMD_TEXT_WINDOW = 213,
    DR_CMD_ARC_TEXT = 214,
    DR_CMD_MULTILINE_TEXT = 215,
    DR_CMD_INSERT_BLOCK = 216,
    DR_CMD_BARCODE = 217,
    DR_CMD_DIM_LINEAR = 221,
    DR_CMD_DIM_ALIGNED = 223,
    DR_CMD_DIM_ORDINATE = 224,
    DR_CMD_DIM_RADIUS = 225,
    DR_CMD_DIM_DIAMETER = 226,
    DR_CMD_DIM_ANGULAR = 227,
    DR_CMD_LEADER = 228,
    DR_CMD_ARROW = 231,
    DR_CMD_SPIRAL = 232,
    DR_CMD_HATCH = 233,
    DR_CMD_ECW_IMAGE = 234,
    DR_CMD_VIEWPORT = 235,
    DR_CMD_SKETCH = 240,
    DR_CMD_MULTILINE = 242,
    DR_CMD_TIN_CLEAR = 251,
    DR_CMD_TIN_LOAD = 252,
    DR_CMD_TIN_SAVE = 253,
    DR_CMD_TIN_PROPERTIES = 254,
    DR_CMD_TIN_ADD_POINT = 255,
    DR_CMD_TIN_LOAD_POINTS = 256,
    DR_CMD_TIN_EDIT_POINT = 257,
    DR_CMD_TIN_DELETE_POINT = 258,
    DR_CMD_TIN_DELETE_DUPLICATE_POINTS = 259,
    DR_CMD_TIN_DELETE_ALL_TRIANGLES = 260,
    DR_CMD_TIN_DELETE_TRIANGLE = 261,
    DR_CMD_TIN_SWAP_TRIANGLES = 262,
    DR_CMD_TIN_ZOOM_EXTENTS = 263,
    DR_CMD_TIN_BOUNDARY_DEFINE = 264,
    DR_CMD_TIN_BOUNDARY_AUTO = 265,
    DR_CMD_TIN_TRIANGULATE = 266,
    DR_CMD_TIN_BOUNDARY_DELETE_TRIANGLE = 267,
    DR_CMD_TIN_BOUNDARY_DELETE_POINT = 268,
    DR_CMD_TIN_BOUNDARY_CLEAR = 269,
    DR_CMD_TIN_BOUNDARY_SAVE = 270,
    DR_CMD_TIN_TO_DRAWING = 271,
    DR_CMD_CLIPBOARD_CUT = 301,
    DR_CMD_CLIPBOARD_COPY = 302,
    DR_CMD_CLIPBOARD_PASTE = 303,
    DR_CMD_COPY = 306, /* parameter 0-6: copy, move, rotate, scale, mirror, rectangular and circular array */
    DR_CMD_ERASE = 307,
    DR_CMD_MOVE = 308,
    DR_CMD_ROTATE = 309,
    DR_CMD_SCALE = 310,
    DR_CMD_MIRROR = 311,
    DR_CMD_EXPLODE = 312,
    DR_CMD_SPLIT = 313,
    DR_CMD_JOIN = 314,
    DR_CMD_DRAW_ORDER = 316, /* parameter 0-5: ask, front, back, above, under, swap */
    DR_CMD_ALIGN = 318,
    DR_CMD_TRIM = 321,
    DR_CMD_EXTEND = 322,
    DR_CMD_OFFSET = 323,
    DR_CMD_BREAK = 324,
    DR_CMD_FILLET = 326,
    DR_CMD_ZOOM_PREVIOUS = 405,
    DR_CMD_ZOOM_WINDOW = 421,
    DR_CMD_ZOOM_SELECTION = 422,
    DR_CMD_LAYERS = 501,
    DR_CMD_COLORS = 503,
    DR_CMD_LINETYPES = 505,
    DR_CMD_TEXT_STYLES = 507,
    DR_CMD_CREATE_BLOCK = 508,
    DR_CMD_BLOCKS = 509,
    DR_CMD_IMAGES = 510,
    DR_CMD_POINT_STYLES = 511,
    DR_CMD_DIM_STYLES = 512,
    DR_CMD_MULTILINE_STYLES = 513,
    DR_CMD_LAYOUTS = 516,
    DR_CMD_XREFS = 517,
    DR_CMD_DRAWING_PROPERTIES = 522
};

/* A child window of parent (a live native window, else NULL). */
DRAPI DrHandle drCreateWindow(DrNativeWindow parent, uint32_t style, int32_t x, int32_t y, int32_t width,
                              int32_t height, int32_t renderMode, uint8_t option);
DRAPI int32_t drDeleteWindow(DrHandle hWnd);
DRAPI int32_t drWndResize(DrHandle hWnd, int32_t x, int32_t y, int32_t width, int32_t height);
DRAPI int32_t drWndRedraw(DrHandle hWnd);
DRAPI int32_t drWndSetFocus(DrHandle hWnd);
/* A block, or a drawing (its current block); anything else shows no block
   and leaves error code 1 but returns 1. */
DRAPI int32_t drWndSetBlock(DrHandle hWnd, DrHandle hBlockOrDrawing);
/* A property window or a command-line window, or NULL to detach. */
DRAPI int32_t drWndSetProps(DrHandle hWnd, DrHandle hPropWnd);
DRAPI int32_t drWndSetCmdwin(DrHandle hWnd, DrHandle hCmdwin);
DRAPI int32_t drWndSetBasePoint(DrHandle hWnd, int32_t set, double x, double y);
/* 1 when the host may close the window; 0 when it ended a command or left
   an edited block instead (and 1 for an invalid window). */
DRAPI int32_t drWndOnClose(DrHandle hWnd);
DRAPI int32_t drWndExeCommand(DrHandle hWnd, int32_t id, int32_t param);

DRAPI int32_t drWndSetExtents(DrHandle hWnd, double x0, double y0, double x1, double y1);
/* Four zeros zoom to the extents. The zoom functions leave a locked view
   (window property 357) as it is and still return 1. */
DRAPI int32_t drWndZoomRect(DrHandle hWnd, double x0, double y0, double x1, double y1);
DRAPI int32_t drWndZoomMove(DrHandle hWnd, double dx, double dy);
DRAPI int32_t drWndZoomScale(DrHandle hWnd, double factor);
DRAPI int32_t drWndZoomPos(DrHandle hWnd, double x, double y, double unitsPerPixel);

/* Pixels to drawing units and back; each pair behaves the same. */
DRAPI int32_t drWndCoordToDrw(DrHandle hWnd, int32_t px, int32_t py, double* x, double* y);
DRAPI int32_t drCoordWndToDrw(DrHandle hWnd, int32_t px, int32_t py, double* x, double* y);
DRAPI int32_t drWndCoordFromDrw(DrHandle hWnd, double x, double y, int32_t* px, int32_t* py);
DRAPI int32_t drCoordDrwToWnd(DrHandle hWnd, double x, double y, int32_t* px, int32_t* py);
DRAPI int32_t drWndGetCursorCoord(DrHandle hWnd, int32_t* px, int32_t* py, double* x, double* y);
DRAPI int32_t drGetClientSize(DrNativeWindow window, int32_t* width, int32_t* height);
/* Angle 0..2 pi of the direction and the distance; either out may be NULL. */
DRAPI int32_t drGetPolarPrm(double x0, double y0, double x1, double y1, double* angle, double* distance);
DRAPI int32_t drGetPolarPoint(double x, double y, double angle, double distance, double* outX, double* outY);

/* Picking in the shown block. The two counting functions fill one
   engine-wide result array read with drWndGetEntity (index -1 frees it). */
DRAPI DrHandle drWndGetEntByPoint(DrHandle hWnd, int32_t px, int32_t py);
DRAPI DrHandle drWndGetEntByPoint2(DrHandle hWnd, double x, double y, double halfSide);
DRAPI int32_t drWndGetEntsByPoint(DrHandle hWnd, int32_t px, int32_t py, int32_t maxCount);
DRAPI int32_t drWndGetEntsByRect(DrHandle hWnd, double x0, double y0, double x1, double y1, int32_t crossing,
                                 int32_t maxCount);
DRAPI DrHandle drWndGetEntity(int32_t index);
DRAPI DrHandle drWndGetEntByID(DrHandle hWnd, int32_t id);
DRAPI DrHandle drWndGetEntByIDH(DrHandle hWnd, const char16_t* hexId);
DRAPI DrHandle drWndGetEntByKey(DrHandle hWnd, int32_t key);

/* Layout tabs, paper, magnifier, hover text and messages. */
DRAPI int32_t drWndTabAdd(DrHandle hWnd, int32_t id, const char16_t* caption, const char16_t* description,
                          void* user);
DRAPI int32_t drWndTabSelect(DrHandle hWnd, int32_t id);
DRAPI int32_t drWndTabClear(DrHandle hWnd);
DRAPI int32_t drWndPaperEnable(DrHandle hWnd, int32_t on);
DRAPI int32_t drWndPaperSetSize(DrHandle hWnd, int32_t paperId, int32_t landscape);
DRAPI int32_t drWndPaperSetSize2(DrHandle hWnd, double width, double height);
DRAPI int32_t drWndPaperSetPos(DrHandle hWnd, double x, double y);
DRAPI int32_t drWndMagnifier(DrHandle hWnd, int32_t on, int32_t width, int32_t height, int32_t zoomIndex,
                             int32_t option);
/* anchor: 1 bottom centre, 2 bottom right, 3-5 baseline left, centre, right,
   6-8 top left, centre, right, else bottom left. */
DRAPI int32_t drWndHoverText(DrHandle hWnd, const char16_t* text, int32_t px, int32_t py, int32_t anchor);
DRAPI int32_t drWndMessage(DrHandle hWnd, const char16_t* text, uint32_t type);

/* External rendering: Set takes the host's picture as 32-bit BGRA rows,
   bottom-up (as OpenGL reads them back), at most the window's drawing area;
   Get gives the window's picture top-down. */
DRAPI int32_t DrWnd_Set_Rendering_Parameters(DrHandle hWnd, int32_t mode, uint8_t option);
DRAPI int32_t DrWnd_Set_Display_Buffer(DrHandle hWnd, const void* pixels, int32_t width, int32_t height);
DRAPI int32_t DrWnd_Get_Display_Buffer(DrHandle hWnd, void* destination, int32_t width, int32_t height);
DRAPI int32_t DrWnd_Set_DIB_Draw_Resampling_Parameters(DrHandle hWnd, uint8_t resample, int32_t method,
                                                       int32_t parameter, int32_t plainMode);
/* Placeholders: any arguments, nothing done, 0. */
DRAPI int32_t drGbrLoad();
DRAPI int32_t drGbrClose();
DRAPI int32_t drWndEmulator();

/* ---- Host commands and grips ----
   Host commands (ids above 30000) report every step through event 155.
   The command functions check only the handle's command tag and leave the
   error code alone; the grip functions check the window as above. */
DRAPI DrHandle drCreateCommand(DrHandle hWnd, int32_t id, const char16_t* promptKey);
DRAPI int32_t drCmdExit(DrHandle hCmd);
DRAPI int32_t drCmdCursorText(DrHandle hCmd, const char16_t* text);
DRAPI int32_t drCmdMessage(DrHandle hCmd, const char16_t* text, uint32_t type);
DRAPI int32_t drCmdResetLastPt(DrHandle hCmd);
/* kind 0..6; kinds 2 and 6 point from the base point to the point. */
DRAPI int32_t drGripAdd(DrHandle hWnd, void* owner, int32_t key, int32_t kind, double x, double y, double angle,
                        double baseX, double baseY);
DRAPI int32_t drGripSet(DrHandle hWnd, void* owner, int32_t key, double x, double y, double angle, double baseX,
                        double baseY);
DRAPI int32_t drGripClear(DrHandle hWnd);

/* ---- Paint pass ----
   The drawing primitives work only inside a paint callback of a CAD window
   (event 102 and the other paint events): outside one they answer 0 (NULL)
   and draw nothing. Coordinates are drawing units unless a name says
   pixels. Pens and brushes made in a paint are deleted at its end. None of
   these functions touches the last-error code. drPaint_DrawText2 and
   drPaint_DrawArcText always answer 0. */
DRAPI int32_t drPaint_DrawLine(DrHandle hWnd, double x1, double y1, double x2, double y2);
DRAPI int32_t drPaint_DrawRect2(DrHandle hWnd, double x1, double y1, double x2, double y2);
DRAPI int32_t drPaint_DrawRect(DrHandle hWnd, double cx, double cy, double width, double height);
DRAPI int32_t drPaint_DrawXline(DrHandle hWnd, double x, double y, double angle, int32_t ray);
DRAPI int32_t drPaint_DrawPoint(DrHandle hWnd, double x, double y, int32_t mode, double size);
DRAPI int32_t drPaint_DrawCPrompt(DrHandle hWnd, int32_t x, int32_t y, int32_t below, const char16_t* text);
DRAPI int32_t drPaint_DrawGrid(DrHandle hWnd, DrHandle hGrid, int32_t destination, uint32_t lineColour,
                               uint32_t labelColour);
DRAPI int32_t drPaint_DrawTIN(DrHandle hWnd, DrHandle hTin);
DRAPI int32_t drPaint_DrawPickBox(DrHandle hWnd);
DRAPI int32_t drPaint_DrawPtbuf(DrHandle hWnd, DrHandle hPtbuf, int32_t close);
DRAPI int32_t drPaint_DrawMpgon(DrHandle hWnd, DrHandle hMpgon, int32_t fill, int32_t border);
DRAPI int32_t drPaint_DrawHatch(DrHandle hWnd, DrHandle hMpgon);
DRAPI int32_t drPaint_DrawImage(DrHandle hWnd, DrHandle hImage, double x, double y, double pixelSize,
                                int32_t transMode, int32_t transValue, DrHandle hPtbuf);
DRAPI int32_t drPaint_DrawImage2(DrHandle hWnd, DrHandle hImage, double x, double y, double width, double height,
                                 int32_t transMode, int32_t transValue, DrHandle hPtbuf);
DRAPI int32_t drPaint_DrawText(DrHandle hWnd, double x, double y, const char16_t* text);
DRAPI int32_t drPaint_DrawText2(DrHandle hWnd, double x1, double y1, double x2, double y2, int32_t mode,
                                const char16_t* text);
DRAPI int32_t drPaint_DrawArcText(DrHandle hWnd, const char16_t* text, double cx, double cy, double radius,
                                  double angle, int32_t outside, double height, double widthFactor, int32_t align);
DRAPI int32_t drPaint_DrawTextBC(DrHandle hWnd, double ignored, double gap, double height, int32_t align,
                                 const char16_t* text);
/* One pixel of a native device context (no window or paint check). */
DRAPI int32_t drPaint_SetPixel(DrNativeDc hdc, int32_t x, int32_t y, uint32_t colour);
DRAPI DrHandle drPaint_PenCreate(DrHandle hWnd, int32_t id, uint32_t colour, double width, int32_t style);
DRAPI int32_t drPaint_PenSelect(DrHandle hWnd, DrHandle hPen);
DRAPI int32_t drPaint_PenSelectID(DrHandle hWnd, int32_t id);
DRAPI DrHandle drPaint_BrushCreate(DrHandle hWnd, int32_t id, uint32_t colour, int32_t type, int32_t alpha);
DRAPI int32_t drPaint_BrushSelect(DrHandle hWnd, DrHandle hBrush);
DRAPI int32_t drPaint_BrushSelectID(DrHandle hWnd, int32_t id);
/* Fonts of the host's paint texts: always a font, the host's until
   drPaint_FontClose (which takes it off every window that paints with it). */
DRAPI DrHandle drPaint_FontOpenTT(const char16_t* name, int32_t bold, int32_t italic);
DRAPI DrHandle drPaint_FontOpenDR(const char16_t* name);
DRAPI int32_t drPaint_FontClose(DrHandle hFont);
DRAPI int32_t drPaint_FontSelect(DrHandle hWnd, DrHandle hFont);

/* Paint images: pictures of the host, independent of windows and drawings. */
DRAPI DrHandle drPaint_ImageAdd(int32_t id);
DRAPI int32_t drPaint_ImageCreate(DrHandle hImage, int32_t width, int32_t height);
DRAPI int32_t drPaint_ImageCopy(DrHandle hSrc, DrHandle hDst);
DRAPI int32_t drPaint_ImageLoad(DrHandle hImage, const char16_t* fileName);
DRAPI int32_t drPaint_ImageDelete(DrHandle hImage);
DRAPI DrHandle drPaint_ImageGetFirst(void);
DRAPI DrHandle drPaint_ImageGetNext(DrHandle hImage);
DRAPI DrHandle drPaint_ImageGetByID(int32_t id);
DRAPI int32_t drPaint_ImageSetPixel(DrHandle hImage, int32_t x, int32_t y, int32_t red, int32_t green,
                                    int32_t blue);
DRAPI int32_t drPaint_ImageFlip(DrHandle hImage, int32_t horizontal, int32_t vertical);
DRAPI int32_t drPaint_ImageRotate(DrHandle hImage, double angle);
DRAPI int32_t drPaint_ImageGray(DrHandle hImage);
DRAPI int32_t drPaint_ImageResize(DrHandle hImage, int32_t width, int32_t height, int32_t filter);
/* The outline of the image rotated by angle, in the unit square of the
   rotated canvas: a new point buffer (the host deletes it). */
DRAPI DrHandle drPaint_ImageGetPtbuf(DrHandle hImage, double angle);

/* ---- Image records and fonts ----
   Image records are a drawing's pictures (table type 6). Pixel and palette
   functions answer 0 for a record without picture, another depth or an index
   outside the picture. Fonts: the engine's font table (15 stroke fonts; a
   name already in it is reloaded in its slot) and the catalogue of available
   fonts. Only drImageLoad touches the last-error code: when it asks for a
   file on behalf of a CAD window handle (0 valid, 1 not). drImageProc always
   answers 0. */
DRAPI int32_t drImageGetPalColor(DrHandle hImage, int32_t index, int32_t* red, int32_t* green, int32_t* blue);
DRAPI int32_t drImageSetPalColor(DrHandle hImage, int32_t index, int32_t red, int32_t green, int32_t blue);
DRAPI int32_t drImageGetPixelI(DrHandle hImage, int32_t x, int32_t y, int32_t* index);
DRAPI int32_t drImageGetPixelRGB(DrHandle hImage, int32_t x, int32_t y, int32_t* red, int32_t* green,
                                 int32_t* blue);
DRAPI int32_t drImageSetPixelI(DrHandle hImage, int32_t x, int32_t y, int32_t index);
DRAPI int32_t drImageSetPixelRGB(DrHandle hImage, int32_t x, int32_t y, int32_t red, int32_t green, int32_t blue);
DRAPI int32_t drImageCopyQuad(DrHandle hDst, DrHandle hSrc, int32_t width, int32_t height, double x1, double y1,
                              double x2, double y2, double x3, double y3, double x4, double y4);
/* 1 grey levels, 2 mirror left-right, 3 top-bottom, 4 half turn. */
DRAPI int32_t drImageProc(DrHandle hImage, int32_t operation);
DRAPI int32_t drImageLoadCamera(DrHandle hImage);
DRAPI int32_t drImageLoadDIB(DrHandle hImage, void* hDib);
/* An empty file name asks for one; owner is a native window or a CAD window. */
DRAPI int32_t drImageLoad(DrHandle hImage, const char16_t* fileName, void* owner);
DRAPI DrHandle drFontGetFirst(void);
DRAPI DrHandle drFontGetNext(DrHandle hAvaFont);
DRAPI const char16_t* drFontGetName(const char16_t* fileName);
DRAPI DrHandle drFontGetChar(DrHandle hFont, int32_t code);
/* A stroke font image of size bytes in memory. */
DRAPI DrHandle drFontAddBin(const char16_t* name, const void* data, int64_t size);
DRAPI DrHandle drFontAddFile(const char16_t* name, const char16_t* filePath);
DRAPI DrHandle drFontAddRes(const char16_t* name, void* hModule, int32_t resourceId);

/* ---- Camera ----
   The optional capture library, bound at run time; without it every
   function answers 0. */
DRAPI int32_t drTIS_InitLibrary(const char16_t* text, int32_t showMessages);
DRAPI int32_t drTIS_CloseLibrary(void);
DRAPI int32_t drCameraConnect(const char16_t* deviceName);
DRAPI int32_t drCameraShot(void);
DRAPI int32_t drCameraDisconnect(void);

/* ---- Terrain model ----
   One engine-wide model, without a handle of its own. Points, triangles,
   isolines and isoline vertices cross as handles; one that is not (or no
   longer) live in the model gives 0, 0.0 or NULL. The model's settings are
   the properties 1801-1870 with a null handle, a point's fields the
   properties 701-719 on the point. The five functions that take a window set
   the last-error code: 0 with a valid window, whose interactive variant runs
   (file dialogs, questions, redraw); 1 otherwise, and the bare operation runs
   without any dialog. No other terrain function touches the code. */
DRAPI DrHandle drTIN_AddPoint(double x, double y, double z);
/* The name is kept with 1 to 99 characters. */
DRAPI DrHandle drTIN_AddPoint2(double x, double y, double z, const char16_t* name, const char16_t* description,
                               uint8_t colour);
/* Drops the boundary when the point is on it and the triangles over it. */
DRAPI int32_t drTIN_DelPoint(DrHandle point);
DRAPI int32_t drTIN_DelDupPoints(double delta);
DRAPI DrHandle drTIN_GetFirstPoint(void);
DRAPI DrHandle drTIN_GetNextPoint(DrHandle point);
DRAPI DrHandle drTIN_GetPointI(int32_t index);
/* The point with the smallest |dx| + |dy|. */
DRAPI DrHandle drTIN_GetNearPoint(double x, double y);
/* Lines "name,x,y,z"; returns the number of points added. */
DRAPI int32_t drTIN_LoadPoints(const char16_t* fileName, DrHandle window);
DRAPI DrHandle drTIN_AddTrian(DrHandle p1, DrHandle p2, DrHandle p3);
DRAPI DrHandle drTIN_AddTrianI(int32_t i1, int32_t i2, int32_t i3);
DRAPI int32_t drTIN_DelTrian(DrHandle trian);
/* Deletes the triangles whose edges a polyline entity crosses. */
DRAPI int32_t drTIN_DelTriansByPline(DrHandle polyline);
DRAPI DrHandle drTIN_GetFirstTrian(void);
DRAPI DrHandle drTIN_GetNextTrian(DrHandle trian);
DRAPI int32_t drTIN_NormTrians(void);
DRAPI int32_t drTIN_Update(void);
/* The boundary: clear, add its points clockwise, update (3 to 2999 points). */
DRAPI int32_t drTIN_BndClear(void);
DRAPI int32_t drTIN_BndAddPoint(DrHandle point);
DRAPI int32_t drTIN_BndUpdate(void);
/* A negative i gives the last boundary point. */
DRAPI DrHandle drTIN_BndGetPoint(int32_t i);
DRAPI int32_t drTIN_BndAuto(double distance, DrHandle window);
DRAPI int32_t drTIN_BndOffset(double dx, double dy, double dz);
DRAPI int32_t drTIN_BndFileSave(const char16_t* fileName, DrHandle window);
DRAPI int32_t drTIN_GenIsolines(void);
DRAPI DrHandle drTIN_GetFirstIso(void);
DRAPI DrHandle drTIN_GetNextIso(DrHandle iso);
DRAPI double drTIN_IsoGetHeight(DrHandle iso);
DRAPI int32_t drTIN_IsoIsClosed(DrHandle iso);
DRAPI int32_t drTIN_IsoGetNumVers(DrHandle iso);
DRAPI DrHandle drTIN_IsoGetFirstVer(DrHandle iso);
DRAPI DrHandle drTIN_IsoGetNextVer(DrHandle iso, DrHandle vertex);
DRAPI int32_t drTIN_IsoGetVerXY(DrHandle vertex, double* x, double* y);
/* Places the height labels of one isoline; drTIN_GetIsoLabel reads them. */
DRAPI int32_t drTIN_IsoMakeLabels(DrHandle iso);
DRAPI int32_t drTIN_GetIsoLabel(int32_t i, double* x, double* y, double* angle, int32_t* kind);
/* z may be NULL to test only. */
DRAPI int32_t drTIN_GetZ(double x, double y, double* z);
/* Crossings of a segment with the triangle edges, nearest first. */
DRAPI int32_t drTIN_InterLine(double x1, double y1, double x2, double y2);
DRAPI int32_t drTIN_InterGetPoint(int32_t i, double* x, double* y, double* z);
/* ".xml" writes LandXML, anything else the model file. */
DRAPI int32_t drTIN_FileSave(const char16_t* fileName, DrHandle window);
/* ".tot" reads TOT text; anything else a model file, added to the model. */
DRAPI int32_t drTIN_FileLoad(const char16_t* fileName, DrHandle window);
DRAPI int32_t drTIN_Triangulate(void);
/* Points, triangles and boundary go; isolines and settings stay. */
DRAPI int32_t drTIN_Clear(void);

/* ---- Property window and command-line window ----
   The engine's docked panels. drCreateProps and drCreateCmdwin check nothing;
   the refresh and resize functions give 0 for a handle whose magic or native
   window is gone, and do nothing (1) while the panel is hidden (properties
   11001 and 11002). */
DRAPI DrHandle drCreateProps(DrNativeWindow parent);
/* Frees the window and its native window; 0 for any other handle. */
DRAPI int32_t drDeleteProps(DrHandle propWnd);
DRAPI int32_t drPropsUpdate(DrHandle propWnd, int32_t rebuild);
DRAPI int32_t drPropsResize(DrHandle propWnd, int32_t x, int32_t y, int32_t width, int32_t height);
DRAPI DrHandle drCreateCmdwin(DrNativeWindow parent, int32_t x, int32_t y, int32_t width, int32_t height);
/* The prompt back to the default text (key COMMAND), the typed text empty. */
DRAPI int32_t drCmdwinUpdate(DrHandle cmdwin);
DRAPI int32_t drCmdwinResize(DrHandle cmdwin, int32_t x, int32_t y, int32_t width, int32_t height);

/* ---- Fillet calculator ----
   drFilletSetLines: 0 for parallel lines. drFillet by radius, else by the
   corner-to-arc distance, else by the tangent length; 1 (nothing computed)
   when all three are 0 or less. Points 0-6: far end of the first line, its
   tangent point, the arc's middle, the second tangent point, the second
   line's far end, the corner twice. */
DRAPI int32_t drFilletSetLines(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                               double y4);
DRAPI int32_t drFillet(double radius, double distance, double tangentLength);
DRAPI int32_t drFilletGetPoint(int32_t index, double* x, double* y);

/* ---- Extended-data builder ----
   Values go in and out through the properties 10901 (bool), 10902 (int),
   10903 (double) and 10907 (text) with any non-NULL handle, at the builder's
   position, below 65,500 bytes. drXDataBegin: a zero-filled 65,536-byte
   buffer of the builder, NULL while one exists. drXDataSet: the caller's
   block of size bytes from position 0. drXDataEnd: the position. */
DRAPI void* drXDataBegin(void);
DRAPI int32_t drXDataSet(void* data, int32_t size);
DRAPI int32_t drXDataClear(void);
DRAPI int32_t drXDataEnd(void);
/* The description (string result) and the user data block (properties 3251
   size and 3252 address with a NULL handle) of a drawing file, read without
   opening it; 1 for an empty name. */
DRAPI int32_t drGetDrwXData(const char16_t* fileName);

#ifdef __cplusplus
}
#endif

#endif /* DRAFTELCORE_H */
