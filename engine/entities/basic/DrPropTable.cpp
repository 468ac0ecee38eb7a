#include "entities/basic/DrPropTable.h"

#include "database/props/DrPropValue.h"
#include "database/undo/DrUndoList.h"
#include "entities/basic/DrPropText.h"

void PropFormToValue(DrPropForm form, double value, DrPropValue& out) {
    switch (form) {
    case DrPropForm::kInt: out.intValue = int32_t(value); break;
    case DrPropForm::kFlag: out.boolValue = value != 0.0; break;
    default: out.doubleValue = value; break;
    }
}

double PropFormFromValue(DrPropForm form, const DrPropValue& value) {
    switch (form) {
    case DrPropForm::kInt: return value.intValue;
    case DrPropForm::kFlag: return value.boolValue ? 1.0 : 0.0;
    default: return value.doubleValue;
    }
}

double PropFormFromUndo(DrPropForm form, const DrUndoValue& value) {
    switch (form) {
        case DrPropForm::kInt: return double(int32_t(value.i));
        case DrPropForm::kFlag: return value.i != 0 ? 1.0 : 0.0;
        default: return value.d;
    }
}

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
