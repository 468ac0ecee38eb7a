// The QR code and Micro QR code encoders of CGeBarcode: the level taken
// from the settings, the symbol built, the result fields filled and the
// module grid handed to the outline tracing.
#include <vector>

#include "entities/barcode/CGeBarcode.h"
#include "entities/barcode/MatrixSymbol.h"
#include "entities/barcode/QrSymbol.h"
#include "geometry/CItemPline.h"

namespace {

// More outlines than these are required of a finished symbol.
constexpr int kQrMinOutlines = 8;
constexpr int kMicroQrMinOutlines = 2;

}  // namespace

bool CGeBarcode::EncodeQr() {
    if (ecLevel < kQrLevelL || ecLevel > kQrLevelH) ecLevel = kQrLevelL;
    QrSymbol symbol;
    if (!BuildQrSymbol(code.c_str(), code.size(), int(ecLevel), maskForced >= 0 && maskForced <= 7 ? int(maskForced) : -1, symbol)) {
        error = kBarcodeErrorTooLong;
        return false;
    }
    sizeIndex = symbol.version;
    columns = rows = symbol.side;
    dataMode = symbol.mode;
    padCodewords = symbol.padCodewords;
    padBits = symbol.padBits;
    maskUsed = symbol.mask;
    moduleSize = (width - 2.0 * quietZone) / double(symbol.side);
    height = width;
    return EmitModuleGrid(symbol.grid.data(), symbol.side, symbol.side, kQrMinOutlines);
}

bool CGeBarcode::EncodeMicroQr() {
    if (ecLevel == kQrLevelH) ecLevel = kQrLevelQ;
    else if (ecLevel < kQrLevelL || ecLevel > kQrLevelH) ecLevel = kQrLevelL;
    QrSymbol symbol;
    if (!BuildMicroQrSymbol(code.c_str(), code.size(), int(ecLevel), symbol)) {
        ecLevel = kQrLevelL;
        error = kBarcodeErrorTooLong;
        return false;
    }
    ecLevel = symbol.level;
    sizeIndex = symbol.version;
    columns = rows = symbol.side;
    dataMode = symbol.mode;
    padCodewords = symbol.padCodewords;
    padBits = symbol.padBits;
    maskUsed = symbol.mask;
    moduleSize = (width - 2.0 * quietZone) / double(symbol.side);
    height = width;
    return EmitModuleGrid(symbol.grid.data(), symbol.side, symbol.side, kMicroQrMinOutlines);
}

bool CGeBarcode::EmitModuleGrid(const uint8_t* grid, int gridColumns, int gridRows, int minOutlines) {
    std::vector<ModuleEdge> edges;
    TraceModuleOutlines(grid, gridColumns, gridRows, invert != 0, edges);
    const bool closed = ChainOutlines(edges, *outList);
    RemoveCollinear(*outList, listMark);
    if (!closed) {
        error = kBarcodeErrorOpenOutline;
        return false;
    }
    int outlines = 0;
    for (CWvObject* obj = listMark ? listMark->m_next : outList->GetHead(); obj; obj = obj->m_next) ++outlines;
    if (outlines <= minOutlines) {
        error = kBarcodeErrorTooFewOutlines;
        return false;
    }
    for (CWvObject* obj = listMark ? listMark->m_next : outList->GetHead(); obj; obj = obj->m_next) {
        for (CGeVertex* v = static_cast<CItemPline*>(obj)->m_pline.GetFirst(); v; v = v->Next()) {
            v->x *= moduleSize;
            v->y *= moduleSize;
        }
    }
    return true;
}
