/*
 * Turns property values into text and back by passing them to the general property text functions;
 * lengths and angles also take the settings found through the entity. It also holds one display
 * buffer shared by callers, so its content lasts until the next user.
 */
#include "entities/shapes/ShapeEntityKit.h"

#include <cmath>

#include "base/CWvList.h"
#include "database/entity/CDispBuffer.h"
#include "database/entity/DrDbBlock.h"
#include "database/entity/DrDbEntity.h"
#include "database/drawing/DrDrawing.h"
#include "database/drawing/DrDrawingSettings.h"
#include "entities/basic/DrPropText.h"
#include "database/entity/DrEntityCreate.h"

CDispBuffer& ShpScratchBuffer() {
    // Allocated and initialised once, on the first call, and kept until the process ends, so
    // references stay valid.
    static CDispBuffer* buffer = [] {
        auto* b = new CDispBuffer();
        b->Init();
        return b;
    }();
    return *buffer;
}

int ShpLengthText(const DrDbEntity* e, double value, char16_t* out, size_t capacity) {
    return PropLengthText(SettingsOf(e), value, out, capacity);
}
int ShpAngleText(const DrDbEntity* e, double angle, char16_t* out, size_t capacity) {
    return PropAngleText(SettingsOf(e), angle, out, capacity);
}
int ShpIntText(int64_t value, char16_t* out, size_t capacity) { return PropIntText(value, out, capacity); }
double ShpParseNumber(const char16_t* text) { return PropParseNumber(text); }
int32_t ShpParseInt(const char16_t* text) { return PropParseInt(text); }
double ShpParseAngle(const DrDbEntity* e, const char16_t* text) {
    return PropParseDirectionNormalized(SettingsOf(e), text);
}
