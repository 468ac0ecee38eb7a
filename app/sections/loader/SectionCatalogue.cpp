// LoadSectionCatalogue and its workers: each worker copies the compiled-in
// tables of one catalogue through the one algorithm of CopySectionTables.
#include "sections/loader/SectionCatalogue.h"

#include "sections/aisc14/Aisc141Catalogue.h"
#include "sections/aisc15/Aisc15Catalogue.h"
#include "sections/cisc/CiscCatalogue.h"
#include "sections/loader/SectionTableSet.h"

// Fills the caller's record with one built-in catalogue, chosen by its standard code.
// LoadSectionCatalogue passes the family on to the worker of that catalogue. The five workers
// differ only in the table set they hand to CopySectionTables, so clearing, copying and the family
// range check work alike in each.
void CopySectionTablesAisc15Us(int family, SectionCatalogue& catalogue) {
    CopySectionTables(Aisc15UsCatalogue(), family, catalogue);
}

void CopySectionTablesAisc141Us(int family, SectionCatalogue& catalogue) {
    CopySectionTables(Aisc141UsCatalogue(), family, catalogue);
}

void CopySectionTablesCisc(int family, SectionCatalogue& catalogue) {
    CopySectionTables(CiscSectionTables(), family, catalogue);
}

void CopySectionTablesAisc15Metric(int family, SectionCatalogue& catalogue) {
    CopySectionTables(Aisc15MetricCatalogue(), family, catalogue);
}

void CopySectionTablesAisc141Metric(int family, SectionCatalogue& catalogue) {
    CopySectionTables(Aisc141MetricCatalogue(), family, catalogue);
}

void LoadSectionCatalogue(int standard, int family, SectionCatalogue& catalogue) {
    switch (standard) {
    case kSectionStandardAisc15Us: CopySectionTablesAisc15Us(family, catalogue); break;
    case kSectionStandardAisc141Us: CopySectionTablesAisc141Us(family, catalogue); break;
    case kSectionStandardCisc: CopySectionTablesCisc(family, catalogue); break;
    case kSectionStandardAisc15Metric: CopySectionTablesAisc15Metric(family, catalogue); break;
    case kSectionStandardAisc141Metric: CopySectionTablesAisc141Metric(family, catalogue); break;
    // A code outside the enum, 2 for example, copies nothing, so the record still holds whatever
    // an earlier load put there.
    default: break;
    }
}
