#include "entities/refs/RefEntities.h"

#include "entities/refs/DrDbAttdef.h"
#include "entities/refs/DrDbBlockRef.h"
#include "entities/refs/DrDbXref.h"
#include "entities/refs/DrXrefDrw.h"
#include "entities/refs/RefLinks.h"

void RegisterRefEntities() {
    RegisterAttdefClass();
    RegisterBlockRefClass();
    RegisterXrefClass();
    RegisterRefLinks();
    // A loader installed before (the host's or a test's) stays.
    if (!GetXrefLoader()) InstallNativeXrefLoader();
}
