/*
 * Makes the civil entity types creatable by calling each class's own Register.
 */
#include "entities/civil/CivilEntities.h"

#include "entities/civil/DrDbFace.h"
#include "entities/civil/DrDbPtArray.h"
#include "entities/civil/DrDbRPlan.h"

void RegisterCivilEntities() {
    DrDbRPlan::Register();
    DrDbFace::Register();
    DrDbPtArray::Register();
}
