/*
 * Keeps the barcode types in one constant array and looks a type code up by linear search; the
 * membership test is that same search not ending in -1.
 */
#include "entities/barcode/DrBarcodeTypeTable.h"

#include <iterator>

#include "entities/barcode/CGeBarcode.h"

namespace {

// A row's position is the index BarcodeTypeIndex returns, so inserting or reordering rows
// renumbers the types after it.
constexpr DrBarcodeTypeEntry kTypes[] = {
    {kBarcodeCode39, u"Code 39"},
    {kBarcodeCode93, u"Code 93"},
    {kBarcodeCode128, u"Code 128"},
    {kBarcodeEan8, u"EAN 8"},
    {kBarcodeEan13, u"EAN 13"},
    {kBarcodeItf, u"Interleaved 2 of 5 (ITF)"},
    {kBarcodeQr, u"QR-code"},
    {kBarcodeMicroQr, u"Micro QR-code"},
    {kBarcodeDataMatrix, u"Data Matrix"},
    {kBarcodeDataMatrixRect, u"Data Matrix (rect)"},
};

}  // namespace

std::span<const DrBarcodeTypeEntry> DrBarcodeTypeTable() { return kTypes; }

int BarcodeTypeIndex(int64_t code) {
    for (int i = 0; i < int(std::size(kTypes)); ++i)
        if (kTypes[i].code == code) return i;
    return -1;
}

bool IsBarcodeTableType(int32_t code) { return BarcodeTypeIndex(code) >= 0; }
