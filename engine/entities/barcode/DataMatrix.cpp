// The Data Matrix encoder of CGeBarcode. Data Matrix encodation is not
// available yet: both shapes report a failed encoding, so a barcode of
// these types shows the failure figure.
#include "entities/barcode/CGeBarcode.h"

bool CGeBarcode::EncodeDataMatrix(bool /*rectangular*/, bool /*measureOnly*/) { return false; }
