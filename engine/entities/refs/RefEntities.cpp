#include "entities/refs/RefEntities.h"

#include "entities/refs/DrDbAttdef.h"
#include "entities/refs/DrDbBlockRef.h"
#include "entities/refs/DrDbXref.h"

void RegisterRefEntities() {
    RegisterAttdefClass();
    RegisterBlockRefClass();
    RegisterXrefClass();
}
