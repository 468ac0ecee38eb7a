#include "database/props/DrPropTable.h"

#include "database/props/DrPropValue.h"
#include "database/undo/DrUndoList.h"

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
