// The Data Matrix encoder of CGeBarcode: the symbol built for the shape,
// the result fields filled, the height of a rectangular symbol measured
// and the module grid handed to the outline tracing.
#include "entities/barcode/CGeBarcode.h"
#include "entities/barcode/DataMatrixSymbol.h"

namespace {

// More outlines than these are required of a finished symbol.
constexpr int kDataMatrixMinOutlines = 2;

}  // namespace

bool CGeBarcode::EncodeDataMatrix(bool rectangular, bool measureOnly) {
    DataMatrixSymbol symbol;
    if (!BuildDataMatrixSymbol(code.c_str(), code.size(), rectangular, !measureOnly, symbol)) {
        error = kBarcodeErrorTooLong;
        return false;
    }
    const DataMatrixSize& size = *symbol.size;
    sizeIndex = symbol.sizeIndex;
    columns = size.columns;
    rows = size.rows;
    dataMode = symbol.scheme;
    padCodewords = symbol.padCodewords;
    padBits = 8 * symbol.padCodewords;
    moduleSize = (width - 2.0 * quietZone) / double(size.columns);
    if (!rectangular) {
        height = width;
    } else {
        height = double(size.rows) * moduleSize + 2.0 * quietZone;
        // Measuring stops here: nothing drawn, no error.
        if (measureOnly) return false;
    }
    return EmitModuleGrid(symbol.grid.data(), size.columns, size.rows, kDataMatrixMinOutlines);
}
