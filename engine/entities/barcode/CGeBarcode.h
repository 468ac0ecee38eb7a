// CGeBarcode: the barcode generator. It turns a code text and a handful of
// settings into the dark parts of a printed barcode: closed polylines
// (CItemPline) in drawing units, clockwise with y up, inside a box given by
// its lower-left corner, width, height and rotation. Six linear symbologies
// and four matrix types are known, selected by a DrBarcodeType code.
//
// The barcode entity derives from this class; the painting API also uses a
// temporary generator that adds its polylines to a caller's list.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/CWvList.h"
#include "geometry/CGePoint.h"

class CWvStream;

enum DrBarcodeType : int64_t {
    kBarcodeCode39 = 0,
    kBarcodeCode93 = 1,
    kBarcodeCode128 = 6,
    kBarcodeEan13 = 7,
    kBarcodeItf = 8,
    kBarcodeEan8 = 9,
    kBarcodeQr = 21,
    kBarcodeMicroQr = 22,
    kBarcodeDataMatrix = 23,
    kBarcodeDataMatrixRect = 24,
};

// Codes above this one are matrix (two-dimensional) symbologies.
constexpr int64_t kBarcodeLastLinearType = 20;

// Values of CGeBarcode::error after a generation.
enum DrBarcodeError : int64_t {
    kBarcodeErrorNone = 0,
    kBarcodeErrorBlankText = 1,
    kBarcodeErrorBadType = 2,
    kBarcodeErrorTooLong = 3,
    kBarcodeErrorOpenOutline = 4,
    kBarcodeErrorTooFewOutlines = 5,
};

// Modes of CGeBarcode::Generate.
constexpr int kBarcodeModeDraw = 0;     // a failed encoding draws the failure figure
constexpr int kBarcodeModeMeasure = 1;  // sizes only where the symbology can (rectangular Data Matrix)

// Capacity of the buffers of the information texts, terminator included.
constexpr size_t kBarcodeInfoTextCapacity = 32;
// Longest code text that the stored record gives back.
constexpr size_t kBarcodeStoredCodeLimit = 4080;

// Information texts from a type and a value (size number, data mode, mask).
void GetSizeText(int64_t type, int64_t sizeIndex, char16_t* out, size_t capacity);
void GetDataModeText(int64_t type, int64_t dataMode, char16_t* out, size_t capacity);
void GetMaskText(int64_t type, int64_t mask, char16_t* out, size_t capacity);

class CGeBarcode {
public:
    CGeBarcode();
    ~CGeBarcode() = default;

    CGeBarcode(const CGeBarcode&) = delete;
    CGeBarcode& operator=(const CGeBarcode&) = delete;

    // Copies the settings and results, not the lists, error or maskForced.
    void CopyFrom(const CGeBarcode& other);

    bool SetType(int64_t code);
    // False, text unchanged, for an empty (or null) text.
    bool SetCode(std::u16string_view text);
    bool SetCode(const char16_t* text) { return text && SetCode(std::u16string_view(text)); }
    void SetPosition(double x, double y) { position = {x, y}; }
    bool SetWidth(double value);
    bool SetHeight(double value);
    bool SetGuardExtension(double value);
    bool SetQuietZone(double value);
    bool SetBarReduction(double value);
    bool SetWideRatio(double value);
    double SetRotation(double angle);
    void SetAddCheck(bool flag) { addCheck = flag ? 1 : 0; }
    void SetInvert(bool flag) { invert = flag ? 1 : 0; }
    bool SetEcLevel(int64_t level) {
        ecLevel = level;
        return true;
    }
    // QR only: forward forces the mask after the forced (else the used) one;
    // backward returns to automatic choice.
    bool StepMask(bool forward);
    bool IsTwoDimensional() const { return type > kBarcodeLastLinearType; }

    // Encodes code as the given type into list (null: the own list, emptied
    // first). True on success; see kBarcodeModeDraw and kBarcodeModeMeasure.
    bool Generate(int64_t requestedType, CWvList* list, int mode);
    bool Regenerate(int mode) { return Generate(type, nullptr, mode); }
    // Replaces the items of list by copies of the own polylines; false when
    // there are none.
    bool CopyResultTo(CWvList& list) const;

    void GetSizeText(char16_t* out, size_t capacity) const;
    void GetDataModeText(char16_t* out, size_t capacity) const;
    void GetMaskText(char16_t* out, size_t capacity) const;
    // EAN 13 and EAN 8: box x-values of the leading digit and of the ends of
    // the two digit groups; false for other types.
    bool GetTextAnchors(double out[5]) const;

    // The stored record: type, code, check flag, guard extension, rotation,
    // wide ratio, quiet zone, bar reduction, invert flag, EC level.
    bool WriteToStream(CWvStream& stream) const;
    bool ReadFromStream(CWvStream& stream);

    int64_t type = kBarcodeCode39;
    CGePoint position;
    double width = 1.0;
    double height = 1.0;
    double guardExtension = 0.0;
    double rotation = 0.0;
    int32_t addCheck = 0;
    int64_t padCodewords = 0;
    int64_t padBits = 0;
    int64_t columns = 0;
    int64_t rows = 0;
    double moduleSize = 0.0;
    double wideRatio = 2.5;
    double quietZone = 0.0;
    double barReduction = 0.0;
    uint8_t invert = 0;
    int64_t sizeIndex = 0;
    int64_t ecLevel = 1;
    int64_t dataMode = 0;
    int64_t maskUsed = 3;
    int64_t maskForced = -1;
    int64_t checkChar = 0;
    double textAnchors[8] = {};
    CWvList ownList;
    CWvList* outList = &ownList;
    CWvObject* listMark = nullptr;
    int64_t error = kBarcodeErrorNone;
    std::u16string code;
    int64_t codeLength = 0;

private:
    bool EncodeCode39();
    bool EncodeCode93();
    bool EncodeCode128();
    bool EncodeEan(bool ean13);
    bool EncodeItf();
    bool EncodeQr();
    bool EncodeMicroQr();
    bool EncodeDataMatrix(bool rectangular, bool measureOnly);

    // Linear output: one clockwise rectangle per bar, box coordinates.
    void AddBar(double x0, double x1, double y0);
    // Sizes the module so that the element sequence (widths in modules, bar
    // first) fills the box between the quiet zones, and draws its bars.
    void DrawSequence(const std::vector<double>& widths);
    // Code 39, 93, 128 with invert: bars become the light areas between them.
    void InvertBars();
    // Matrix output: traces the grid (module units), checks the outline
    // count (more than minOutlines) and scales by moduleSize.
    bool EmitModuleGrid(const uint8_t* grid, int gridColumns, int gridRows, int minOutlines);

    void ReduceBars();
    void Place();
    void ReplaceFrameByBox();
    void DrawFailure();
    void SetCodeDigits(std::u16string_view digits);
};
