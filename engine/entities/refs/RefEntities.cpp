#include "entities/refs/RefEntities.h"

#include "entities/refs/DrDbAttdef.h"
#include "entities/refs/DrDbBlockRef.h"

void RegisterRefEntities() {
    RegisterAttdefClass();
    RegisterBlockRefClass();
}
