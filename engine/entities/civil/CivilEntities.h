// Registration of the road-plan, 3D face and points-array classes with the
// block reader; engine start-up calls it.
#pragma once

void RegisterCivilEntities();
