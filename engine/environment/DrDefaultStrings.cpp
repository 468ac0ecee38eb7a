#include "environment/DrDefaultStrings.h"

#include "base/CWvLangTable.h"
#include "database/undo/DrEvents.h"
#include "environment/DrDefaultStringTable.h"
#include "environment/DrStringResult.h"

void SetDefaultStrings() {
    CWvLangTable& table = LangTable();
    table.Clear();
    for (const DrDefaultString& pair : kDefaultStrings) table.Add(pair.key, pair.text);
    DrEventRaise raise(kEventStringsBuilt);
    raise.Call();
}

const char16_t* ResolveKeyReference(const char16_t* text) {
    if (!text || text[0] != u'#') return text;
    return CopyToStringResult(LangTable().GetText(text + 1));
}
