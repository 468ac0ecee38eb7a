// The built-in AISC Shapes Database v14.1: the US-customary catalogue
// (section standard 1) and the metric catalogue (section standard 37), 14
// families each, shape j of a family being the same shape in both. The
// tables are generated into aisc14/tables/ by tools/sections/gen_aisc.py.
#pragma once

#include "sections/aisc15/AiscShapeFamily.h"
#include "sections/loader/SectionTableSet.h"

// The compiled-in tables of each catalogue, in the form the loader copies.
const SectionTableSet& Aisc141UsCatalogue();
const SectionTableSet& Aisc141MetricCatalogue();
