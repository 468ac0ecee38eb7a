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
    return failures + g_calls;
}
