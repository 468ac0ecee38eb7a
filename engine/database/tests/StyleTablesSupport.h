// What the tests of the layer, linetype, text-style and filling tables share:
// the real drawing with its typed tables and the record builders.
#pragma once

#include "DrawingFixture.h"
#include "EntityTestSupport.h"
#include "database/drawing/DrDrawingLinks.h"
#include "database/styles/DrDbFillingTable.h"
#include "database/styles/DrDbLinetypeTable.h"
#include "database/styles/DrDbTextStyleTable.h"
#include "database/tables/DrDbBlockTable.h"
#include "database/tables/DrDbLayerTable.h"
