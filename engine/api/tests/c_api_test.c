/* The C interface used from C: the header compiles as C11 without warnings
   and the functions behave from C as from C++. Returns the failures. */
#include "DraftelCore.h"

#include <stddef.h>

static int g_calls;

static int32_t Count(DrHandle event) {
    (void)event;
    ++g_calls;
    return 0;
}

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
    if (drEventsEnable(0) != 1 || drEventsEnable(1) != 0) ++failures;
    drEventReturnCode(0);
    drEventSetProc(DR_EVENT_ENTITY_ADDED, NULL, 0, NULL);
    if (drGetErrorCode() != DR_ERR_NONE) ++failures;
    /* A drawing, its memory image and a placeholder called with arguments. */
    {
        DrHandle drawing = drCreateDrawing();
        DrHandle buffer = drPaint_CreatePtbuf();
        uint64_t size = drDrwSaveMem(drawing, NULL, 0);
        if (drawing == NULL || size <= 8) ++failures;
        if (drDrwGetFirstObject(drawing, DR_TABLE_LAYOUTS) != NULL || drDrwCountObjects(drawing, DR_TABLE_LAYOUTS) != 1)
            ++failures;
        if (drCRectsAdd(drawing, 1, 2.0) != 0) ++failures;
        if (drStrAdd(u"C_KEY", u"from C") != 1 || !Same(drStrGet(u"C_KEY"), u"from C")) ++failures;
        if (drPaint_PtbufAddPoint2(buffer, 1.0, 2.0) != 1 || drPaint_DeletePtbuf(buffer) != 1) ++failures;
        if (drDeleteDrawing(drawing) != 1 || drDeleteDrawing(drawing) != 0 || drGetErrorCode() != DR_ERR_WRONG_OBJECT)
            ++failures;
    }
    return failures + g_calls;
}
