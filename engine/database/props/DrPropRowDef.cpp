#include "database/props/DrPropRowDef.h"

#include <algorithm>

#include "base/CWvLangTable.h"
#include "database/tables/DrDbSymbolTable.h"
#include "database/tables/DrDbTableRecord.h"
#include "database/drawing/DrDrawing.h"
#include "database/drawing/DrDrawingPropId.h"
#include "database/tables/DrTableType.h"
#include "database/tables/RecordCompare.h"
#include "database/entity/DrEntPropIds.h"
#include "database/props/DrPanelPropIds.h"

namespace {

void CopyCut(char16_t* out, int capacity, const char16_t* text, size_t n) {
    size_t i = 0;
    for (; text && i < n && text[i] && int(i) + 1 < capacity; ++i) out[i] = text[i];
    out[i] = 0;
}

size_t Length(const char16_t* t) {
    size_t n = 0;
    while (t && t[n]) ++n;
    return n;
}

int SortTableFor(int32_t id) {
    switch (id) {
    case kDrwPropCurrentLayer:
    case kEntPropLayer: return kTableLayer;
    case kDrwPropCurrentLinetype:
    case kEntPropLinetype: return kTableLinetype;
    case kDrwPropCurrentTextStyle:
    case kTextPropStyle:
    case kTextWinPropStyle:
    case kMTextPropStyle:
    case kArcTextPropStyle:
    case kBarcodePropTextStyle: return kTableTextStyle;
    case kDrwPropCurrentDimStyle:
    case kDimPropStyle: return kTableDimStyle;
    case kDrwPropCurrentPntStyle:
    case kPointPropStyle: return kTablePntStyle;
    default: return 0;
    }
}

}  // namespace

void DrPropRowDef::Init() {
    id = 0;
    label[0] = description[0] = 0;
    kind = kEdit;
    readOnly = disabled = flag2 = 0;
    headingIndex = 0;
    items.assign(size_t(kMaxItems), 0);
    itemCount = 0;
    for (auto& c : choice) c[0] = 0;
}

void DrPropRowDef::Set(int32_t propId, int32_t rowKind, const char16_t* key, uint32_t flags) {
    id = propId;
    kind = rowKind;
    const char16_t* text = key ? LangTable().GetText(key) : u"";
    const size_t n = Length(text);
    size_t split = n;
    for (size_t i = 0; i + 1 < n; ++i)
        if (text[i] == u'/' && text[i + 1] == u'/') {
            split = i;
            break;
        }
    CopyCut(label, kLabelCapacity, text, split);
    if (split < n)
        CopyCut(description, kDescriptionCapacity, text + split + 2, n - split - 2);
    else
        description[0] = 0;
    readOnly = (flags & 1) ? 1 : 0;
    flag2 = (flags & 2) ? 1 : 0;
    if (flags & 4) disabled = readOnly = 1;
    itemCount = 0;
}

void DrPropRowDef::SetHeading(const char16_t* text, int index) {
    id = 0;
    kind = kHeading;
    readOnly = 1;
    CopyCut(label, kLabelCapacity, text, Length(text));
    description[0] = 0;
    headingIndex = int16_t(index >= 0 && index < kMaxHeadingIndex ? index : 0);
    itemCount = 0;
}

void DrPropRowDef::SetLabel(const char16_t* text) { CopyCut(label, kLabelCapacity, text, Length(text)); }

void DrPropRowDef::SetDescription(const char16_t* text) {
    CopyCut(description, kDescriptionCapacity, text, Length(text));
}

void DrPropRowDef::SetChoiceTexts(const char16_t* t0, const char16_t* t1, const char16_t* t2) {
    CopyCut(choice[0], kChoiceCapacity, t0, Length(t0));
    CopyCut(choice[1], kChoiceCapacity, t1, Length(t1));
    CopyCut(choice[2], kChoiceCapacity, t2, Length(t2));
}

void DrPropRowDef::AddItem(int64_t value) {
    if (itemCount >= kMaxItems) return;
    if (items.size() < size_t(kMaxItems)) items.resize(size_t(kMaxItems), 0);
    items[size_t(itemCount++)] = value;
}

void DrPropRowDef::SortList(DrDrawing* drawing) {
    const int type = SortTableFor(id);
    DrDbSymbolTable* table = drawing && type ? drawing->GetTable(type) : nullptr;
    if (!table) return;
    auto name = [table](int64_t serial) -> const char16_t* {
        DrDbTableRecord* r = table->FindBySerial(serial);
        return r ? r->GetName() : u"";
    };
    std::stable_sort(items.begin(), items.begin() + itemCount,
                     [&](int64_t a, int64_t b) { return CompareNamesNoCase(name(a), name(b)) < 0; });
}
