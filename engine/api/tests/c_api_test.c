/* The C interface used from C: the header compiles as C11 without warnings
   and the functions behave from C as from C++. Returns the failures. */
#include "DraftelCore.h"

#include <stddef.h>

/* Counts the runs of the callback. RunCApiTest adds it to the failures, so an event that fires
   unexpectedly fails the test. */
static int g_calls;

static int32_t Count(DrHandle event) {
    (void)event;
    ++g_calls;
    return 0;
}

/* Compares two zero-terminated strings, neither of them null. The loop stops at the first
   difference or at the end of a, and the last comparison holds only if both ended together: "ab"
   against "abc" compares 0 with 'c' and gives 0. */
static int Same(const char16_t* a, const char16_t* b) {
    while (*a && *a == *b) {
        ++a;
        ++b;
    }
    return *a == *b;
}

int RunCApiTest(void) {
    int failures = 0;
    int host = 0;
    DrHandle event;
    if (drGetStr(0) != 0 || !Same(drGetErrorStr(), u"")) ++failures;
    if (drGetStr(-1) != 1) ++failures;
    if (drEventSetProc(104, Count, 0, NULL) != NULL) ++failures;
    event = drEventSetProc(DR_EVENT_ENTITY_ADDED, Count, 5, &host);
    if (event == NULL) ++failures;
    if (drPropGetInt(event, DR_PROP_EVENT_ID) != DR_EVENT_ENTITY_ADDED) ++failures;
    if (drPropGetInt(event, DR_PROP_EVENT_PARAM) != 5) ++failures;
    if (drPropGetHandle(event, DR_PROP_EVENT_POINTER) != &host) ++failures;
    if (drPropPutStr(NULL, DR_PROP_PARKED_TEXT, u"abc") != 1 || !Same(drPropGetStr(NULL, DR_PROP_PARKED_TEXT), u"abc"))
        ++failures;
    if (drPropGetChar(DR_RESULT_CAPACITY) != 0) ++failures;
    /* Each call returns the state before it: 1 at first, then 0 after the switch-off. The second
       call also turns events on again for what follows. */
    if (drEventsEnable(0) != 1 || drEventsEnable(1) != 0) ++failures;
    drEventReturnCode(0);
    drEventSetProc(DR_EVENT_ENTITY_ADDED, NULL, 0, NULL);
    if (drGetErrorCode() != DR_ERR_NONE) ++failures;
    /* A drawing, its memory image and a placeholder called with arguments. */
    {
        DrHandle drawing = drCreateDrawing();
        DrHandle buffer = drPaint_CreatePtbuf();
        /* Without a buffer and with capacity 0 the call writes no image and just returns its size. */
        uint64_t size = drDrwSaveMem(drawing, NULL, 0);
        if (drawing == NULL || size <= 8) ++failures;
        if (drDrwGetFirstObject(drawing, DR_TABLE_LAYOUTS) != NULL || drDrwCountObjects(drawing, DR_TABLE_LAYOUTS) != 1)
            ++failures;
        if (drCRectsAdd(drawing, 1, 2.0) != 0) ++failures;
        if (drStrAdd(u"C_KEY", u"from C") != 1 || !Same(drStrGet(u"C_KEY"), u"from C")) ++failures;
        if (drPaint_PtbufAddPoint2(buffer, 1.0, 2.0) != 1 || drPaint_DeletePtbuf(buffer) != 1) ++failures;
        /* The parts run left to right, so the code is read after the second, refused deletion,
           which sets it. The check for DR_ERR_NONE has to come before this point. */
        if (drDeleteDrawing(drawing) != 1 || drDeleteDrawing(drawing) != 0 || drGetErrorCode() != DR_ERR_WRONG_OBJECT)
            ++failures;
    }
    return failures + g_calls;
}

/* The named property ids and the recent-files functions from C, on a
   drawing of the host's own. Returns the failures. */
int RunCApiPropsTest(void) {
    int failures = 0;
    DrHandle drawing = drCreateDrawing();
    DrHandle model = drDrwGetFirstObject(drawing, DR_TABLE_BLOCK);
    DrHandle line = drBlockAddLine(model, 0.0, 0.0, 10.0, 5.0);
    DrHandle dim = drBlockAddDimAli(model, 0.0, 0.0, 10.0, 0.0, 5.0, 2.0, u"ten");
    DrHandle circle = drBlockAddCircle(model, 0.0, 0.0, 1.0, 0);
    double r[4] = {9.0, 9.0, 9.0, 9.0};
    if (line == NULL || dim == NULL || circle == NULL) return 1;
    if (drPropPutInt(line, DR_PROP_COLOR_INDEX, 1) != 1 || drPropGetInt(line, DR_PROP_COLOR_INDEX) != 1) ++failures;
    if (drPropPutBool(circle, DR_PROP_FILLED, 1) != 1 || drPropGetBool(circle, DR_PROP_FILLED) != 1) ++failures;
    if (drPropPutInt(line, DR_PROP_LWIDTH, 50) != 1 || drPropGetInt(line, DR_PROP_LWIDTH) != 50) ++failures;
    if (drPropGetHandle(line, DR_PROP_LINETYPE) == NULL) ++failures;
    if (drPropGetFloat(line, DR_PROP_XMAX) != 10.0 || drPropGetFloat(line, DR_PROP_YMAX) != 5.0) ++failures;
    if (!Same(drPropGetStr(dim, DR_PROP_DIM_TEXT), u"ten")) ++failures;
    /* The update comes first in the condition, so the count of 3 and the extents are read after
       it. */
    if (drBlockUpdate(model, 1, NULL) != 1 || drPropGetInt(model, DR_PROP_BLOCK_NENTS) != 3 ||
        drPropGetFloat(model, DR_PROP_BLOCK_XMAX) < 10.0)
        ++failures;
    /* The text lists red, green, blue, while the number holds red in its lowest byte, so "255,0,0"
       reads back as 0x0000FF. */
    if (drPropPutStr(drawing, DR_PROP_DRW_MODEL_BACKGROUND, u"255,0,0") != 1 ||
        drPropGetInt(drawing, DR_PROP_DRW_MODEL_BACKGROUND) != 0x0000FF)
        ++failures;
    if (drPropGetHandle(drawing, DR_PROP_DRW_PNT_STYLE) == NULL) ++failures;
    if (drPropPutFloat(drPropGetHandle(drawing, DR_PROP_DRW_PNT_STYLE), DR_PROP_PNTSTYLE_SIZE, 2.5) != 1) ++failures;
    if (drDeleteDrawing(drawing) != 1) ++failures;

    if (drMru_AddFile(u"/c/host.qdt", 1) != 1 || drMru_SetViewRect(u"/c/host.qdt", 4.0, 3.0, 2.0, 1.0) != 1)
        ++failures;
    /* The corners were stored as (4, 3) and (2, 1) and come back sorted: 2, 1 as the minimum, 3 as
       the upper y. The output given as NULL is skipped, so r[2] keeps its 9. */
    if (drMru_GetViewRect(u"/c/host.qdt", &r[0], &r[1], NULL, &r[3]) != 1 || r[0] != 2.0 || r[1] != 1.0 ||
        r[2] != 9.0 || r[3] != 3.0)
        ++failures;
    /* For an unknown file the call fails and sets the outputs to 0, including the 9 still in r[2]. */
    if (drMru_GetViewRect(u"/c/other.qdt", &r[0], &r[1], &r[2], &r[3]) != 0 || r[0] + r[1] + r[2] + r[3] != 0.0)
        ++failures;
    if (drMru_HasImage(u"/c/host.qdt") != 0 || drMru_EnableFileExt(NULL) != 1) ++failures;
    return failures;
}
