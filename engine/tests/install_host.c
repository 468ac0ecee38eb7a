/* A host of the installed engine: C11, the public header alone, linked to
   libDraftelCore.so only. Exits 0 when the engine starts, works and stops. */
#include <DraftelCore.h>
#include <stdio.h>

int main(void) {
    DrHandle drawing;
    DrHandle model;
    const char16_t* version;
    if (drInitialize() != 1) return 1;
    drawing = drCreateDrawing();
    model = drDrwGetFirstObject(drawing, DR_TABLE_BLOCK);
    if (drBlockAddLine(model, 0.0, 0.0, 10.0, 5.0) == NULL || drPropGetInt(model, DR_PROP_BLOCK_NENTS) != 1) return 2;
    version = drPropGetStr(NULL, DR_PROP_VERSION);
    if (version[0] < u'0' || version[0] > u'9') return 3;
    if (drDeleteDrawing(drawing) != 1 || drUninitialize(0) != 1) return 4;
    puts("the installed engine ran");
    return 0;
}
