#include "entities/basic/DrPropTable.h"

#include "entities/basic/DrPropText.h"

bool PropFormText(const DrDrawingSettings& s, DrPropForm form, double value, char16_t* out, size_t capacity) {
    switch (form) {
        case DrPropForm::kLength: PropLengthText(s, value, out, capacity); return true;
        case DrPropForm::kAngle:
        case DrPropForm::kAngleNorm: PropAngleText(s, value, out, capacity); return true;
        case DrPropForm::kAngleRaw: PropAngleTextRaw(s, value, out, capacity); return true;
        case DrPropForm::kInt: PropIntText(int64_t(value), out, capacity); return true;
        case DrPropForm::kFlag: PropIntText(value != 0.0 ? 1 : 0, out, capacity); return true;
        case DrPropForm::kNumber: return false;
    }
    return false;
}

double PropFormParse(const DrDrawingSettings& s, DrPropForm form, const char16_t* text) {
    switch (form) {
        case DrPropForm::kAngle:
        case DrPropForm::kAngleRaw: return PropParseDirection(s, text);
        case DrPropForm::kAngleNorm: return PropParseDirectionNormalized(s, text);
        case DrPropForm::kInt: return PropParseInt(text);
        case DrPropForm::kFlag: return PropParseInt(text) != 0 ? 1.0 : 0.0;
        default: return PropParseNumber(text);
    }
}
