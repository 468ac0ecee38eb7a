// LoadSectionCatalogue: routes a catalogue code to the worker that copies
// that catalogue's compiled-in tables.
#include "sections/loader/SectionCatalogue.h"

#include "sections/cisc/CiscCatalogue.h"
#include "sections/loader/SectionTableSet.h"

void CopySectionTablesCisc(int family, SectionCatalogue& catalogue) {
  CopySectionTables(CiscSectionTables(), family, catalogue);
}

void LoadSectionCatalogue(int standard, int family, SectionCatalogue& catalogue) {
  switch (standard) {
    case kSectionStandardCisc:
      CopySectionTablesCisc(family, catalogue);
      break;
    default:
      break;
  }
}
