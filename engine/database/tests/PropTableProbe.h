// A probe of the property table: a plain struct with a row of each form, a
// refusing setter, a read-only row, a value-only row and one read from its
// field.
#pragma once

#include "database/props/DrPropTable.h"

namespace prop_table_probe {

struct Probe {
    double length = 0.0, angle = 0.0, hidden = 0.0;
    int tag = 0;
    bool flag = false;
    double stored = 0.0;
};

enum { kLen = 1, kAng, kTag, kFlag, kDerived, kHidden, kStored, kAbsent = 99 };

inline const DrPropEntry<Probe> kTable[] = {
    // The length setter refuses negative values.
    {kLen, DrPropForm::kLength, [](Probe& p) { return p.length; },
     [](Probe& p, double v) { return v < 0 ? 0 : (p.length = v, 1); }},
    {kAng, DrPropForm::kAngle, [](Probe& p) { return p.angle; }, [](Probe& p, double v) { return p.angle = v, 1; }},
    {kTag, DrPropForm::kInt, [](Probe& p) { return double(p.tag); },
     [](Probe& p, double v) { return p.tag = int(v), 1; }},
    {kFlag, DrPropForm::kFlag, [](Probe& p) { return p.flag ? 1.0 : 0.0; },
     [](Probe& p, double v) { return p.flag = v != 0.0, 1; }},
    {kDerived, DrPropForm::kLength, [](Probe& p) { return 2 * p.length; }, nullptr},
    {kHidden, DrPropForm::kNumber, [](Probe& p) { return p.hidden; },
     [](Probe& p, double v) { return p.hidden = v, 1; }, kPropRowNoText | kPropRowNoUndo},
    // Read from its field; the setter rounds, undo stores into the field.
    {kStored, DrPropForm::kLength, nullptr, [](Probe& p, double v) { return p.stored = double(int(v)), 1; },
     kPropRowNoUndo, [](Probe& p) -> double& { return p.stored; }},
};

}  // namespace prop_table_probe
