// The engine-wide table of barcode types: the ten symbologies in the order
// list rows show them. Its index is what property texts carry; creators and
// the drawing's default barcode type accept only its type codes.
#pragma once

#include <cstdint>
#include <span>

struct DrBarcodeTypeEntry {
    int32_t code;
    const char16_t* name;
};

// The ten entries, from "Code 39" (index 0) to "Data Matrix (rect)" (9).
std::span<const DrBarcodeTypeEntry> DrBarcodeTypeTable();
// The index of a type code in the table, or -1.
int BarcodeTypeIndex(int64_t code);
bool IsBarcodeTableType(int32_t code);
