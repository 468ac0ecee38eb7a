// Property handlers of the terrain model's points (ids 701-719), which the
// engine's property functions call with a point handle. The model's own
// handlers (ids 1801-1870) are CTinModel::GetPropValue and SetPropValue.
// A get fills the value's fields, a put reads them; a handler answers 1
// (true) when it handled the id.
#pragma once

class CWvObject;
struct DrPropValue;

bool TinPointGetProp(const CWvObject* handle, int id, DrPropValue& value);
int TinPointSetProp(CWvObject* handle, int id, const DrPropValue& value);
