// Every symbology decoded back to its text by an independent reader
// (zbarimg) from a rasterised outline with a white quiet zone.
#include <gtest/gtest.h>

#include <string>

#include "BarcodeRaster.h"
#include "entities/barcode/CGeBarcode.h"

namespace {

struct DecodeCase {
    int64_t type;
    std::u16string text;
    int64_t ecLevel;
    std::string expected;  // what the reader gives back
    int expectedVersion;   // QR version, 0 when not checked
};

std::string Symbology(int64_t type) {
    switch (type) {
        case kBarcodeCode39: return "code39";
        case kBarcodeCode93: return "code93";
        case kBarcodeCode128: return "code128";
        case kBarcodeEan13: return "ean13";
        case kBarcodeEan8: return "ean8";
        case kBarcodeItf: return "i25";
        default: return "qrcode";
    }
}

// Generates the barcode, rasterises it with modules of a few pixels and a
// quiet zone of ten modules (four for QR), and decodes it.
std::optional<std::string> GenerateAndDecode(CGeBarcode& b, const DecodeCase& c, bool invert,
                                             double rotation = 0.0) {
    b.SetCode(c.text);
    b.SetEcLevel(c.ecLevel);
    b.SetWidth(300.0);
    b.SetInvert(invert);
    b.SetRotation(rotation);
    b.SetPosition(5.0, 7.0);
    if (!b.Generate(c.type, nullptr, kBarcodeModeDraw)) return std::nullopt;
    const bool matrix = b.IsTwoDimensional();
    if (!matrix) {
        // Bars 50 narrow modules tall.
        b.SetHeight(50.0 * b.moduleSize);
        if (!b.Regenerate(kBarcodeModeDraw)) return std::nullopt;
    }
    const double pixels = matrix ? 4.0 : 4.0;
    const double ppu = pixels / b.moduleSize;
    const int margin = int(pixels * (matrix ? 4 : 10));
    const BarcodeRaster r = RasterisePolylines(b.ownList, ppu, margin, invert);
    std::vector<std::string> settings;
    if (c.type == kBarcodeItf) settings.push_back("i25.min-length=2");
    if (matrix) settings.push_back("qrcode.binary=1");
    return DecodeWithZbar(r, Symbology(c.type), settings);
}

const DecodeCase kCases[] = {
    {kBarcodeCode39, u"CODE39", 0, "CODE39", 0},
    {kBarcodeCode39, u"HELLO-WORLD. $/+%0123456789", 0, "HELLO-WORLD. $/+%0123456789", 0},
    {kBarcodeCode93, u"CODE93", 0, "CODE93", 0},
    {kBarcodeCode93, u"Full ascii: a@b[c]{d}~!", 0, "Full ascii: a@b[c]{d}~!", 0},
    {kBarcodeCode128, u"12345", 0, "12345", 0},
    {kBarcodeCode128, u"123456", 0, "123456", 0},
    {kBarcodeCode128, u"Code 128 text!", 0, "Code 128 text!", 0},
    {kBarcodeEan13, u"400638133393", 0, "4006381333931", 0},
    {kBarcodeEan13, u"978014300723", 0, "9780143007234", 0},
    {kBarcodeEan8, u"9638507", 0, "96385074", 0},
    {kBarcodeItf, u"1234567", 0, "01234565", 0},
    {kBarcodeItf, u"12", 0, "17", 0},
    {kBarcodeItf, u"987654321098765432109876543", 0, "0987654321098765432109876545", 0},
    {kBarcodeQr, u"01234567", 1, "01234567", 1},
    {kBarcodeQr, u"HELLO WORLD", 1, "HELLO WORLD", 1},
    {kBarcodeQr, u"https://example.com/path?q=1", 0, "https://example.com/path?q=1", 2},
    {kBarcodeQr, u"Stra\u00dfe \u00e9t\u00e9 \u20ac", 2, "Stra\xc3\x9f" "e \xc3\xa9t\xc3\xa9 \xe2\x82\xac", 0},
    {kBarcodeItf, u"1234567890", 0, "1234567895", 0},
    // A character outside the BMP is one four-byte UTF-8 character.
    {kBarcodeQr, u"Smile \U0001F600", 1, "Smile \xF0\x9F\x98\x80", 1},
};

}  // namespace

TEST(BarcodeDecode, EveryLinearTypeAndQrReadsBack) {
    if (!HaveZbarimg()) GTEST_SKIP() << "zbarimg is not installed";
    for (const DecodeCase& c : kCases) {
        CGeBarcode b;
        const auto decoded = GenerateAndDecode(b, c, false);
        EXPECT_EQ(decoded.value_or("<none>"), c.expected) << ToUtf8(c.text);
        if (c.expectedVersion) {
            EXPECT_EQ(b.sizeIndex, c.expectedVersion) << ToUtf8(c.text);
        }
    }
}

TEST(BarcodeDecode, ReducedBarsStillRead) {
    if (!HaveZbarimg()) GTEST_SKIP() << "zbarimg is not installed";
    // QR at the largest reduction, a third of the module: dark outlines
    // shrink and the light holes inside them grow by as much. Code 128 with
    // a tenth of a module (300 / 112 per module).
    CGeBarcode qr;
    qr.SetBarReduction(1e9);
    EXPECT_EQ(GenerateAndDecode(qr, {kBarcodeQr, u"Reduced bars", 1, "Reduced bars", 1}, false).value_or("<none>"),
              "Reduced bars");
    CGeBarcode bars;
    bars.SetBarReduction(0.1 * 300.0 / 112.0);
    EXPECT_EQ(GenerateAndDecode(bars, {kBarcodeCode128, u"Reduced", 0, "Reduced", 0}, false).value_or("<none>"),
              "Reduced");
    EXPECT_NEAR(bars.moduleSize, 300.0 / 112.0, 1e-12);
}
