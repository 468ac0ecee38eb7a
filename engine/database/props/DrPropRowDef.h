// DrPropRowDef: the definition of one row of the property window, filled by
// entities and table records.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class DrDrawing;

class DrPropRowDef {
public:
    static constexpr int kLabelCapacity = 32;        // 31 characters
    static constexpr int kDescriptionCapacity = 256; // 255 characters
    static constexpr int kChoiceCapacity = 16;       // 15 characters
    static constexpr int64_t kMaxItems = 2000;
    static constexpr int kMaxHeadingIndex = 500;

    enum Kind : int32_t { kHeading = 0, kEdit = 1, kList = 2, kMultiline = 5, kPattern = 6, kAssoc = 7, kChoice = 8 };

    DrPropRowDef() { Init(); }

    void Init();
    // The localised text of key, split at the first "//" into label and
    // description. Flags: bit 0 read-only, bit 1 flag 2, bit 2 disabled.
    void Set(int32_t id, int32_t kind, const char16_t* key, uint32_t flags);
    void SetHeading(const char16_t* text, int headingIndex);
    void SetLabel(const char16_t* text);
    void SetDescription(const char16_t* text);
    void SetChoiceTexts(const char16_t* t0, const char16_t* t1, const char16_t* t2);
    void AddItem(int64_t value);
    // Item i, or 0 past the count.
    int64_t GetItem(int64_t i) const { return i >= 0 && i < itemCount ? items[size_t(i)] : 0; }
    void SortList(DrDrawing* drawing);
    void Destroy() { Init(); }

    int32_t id = 0;
    char16_t label[kLabelCapacity] = {};
    char16_t description[kDescriptionCapacity] = {};
    int32_t kind = kEdit;
    uint8_t readOnly = 0;
    uint8_t disabled = 0;
    uint8_t flag2 = 0;
    int16_t headingIndex = 0;
    std::vector<int64_t> items;
    int64_t itemCount = 0;
    char16_t choice[3][kChoiceCapacity] = {};
};
