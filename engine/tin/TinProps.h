// Property handlers of the terrain model's points (ids 701-719), which the
// engine's property functions call with a point handle. The model's own
// handlers (ids 1801-1870) are CTinModel::GetPropValue and SetPropValue.
// A get fills the value's fields, a put reads them; a handler answers 1
// (true) when it handled the id. A handle that is not a live point of the
// engine's model is refused.
#pragma once

struct DrPropValue;

bool TinPointGetProp(const void* handle, int id, DrPropValue& value);
int TinPointSetProp(const void* handle, int id, const DrPropValue& value);
