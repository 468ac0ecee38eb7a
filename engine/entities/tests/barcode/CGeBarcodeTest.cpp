// The barcode generator's frame: settings, errors, the failure figure,
// placement, bar-width reduction, inversion of matrix codes, mask stepping,
// information texts, text anchors and the stored record.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

#include "BarcodeRaster.h"
#include "base/CWvStream.h"
#include "entities/barcode/CGeBarcode.h"
#include "geometry/CGeRect.h"
#include "geometry/CItemPline.h"
#include "geometry/GeAngle.h"
#include "geometry/PolylineList.h"

namespace {

using Points = std::vector<CGePoint>;

// Flattens the vertices of all items in list order. Item boundaries are lost, so two lists compare
// equal only by the sequence of their points.
Points AllPoints(const CWvList& list) {
    Points out;
    for (const CWvObject* obj = list.GetHead(); obj; obj = obj->m_next)
        for (const CGeVertex* v = static_cast<const CItemPline*>(obj)->m_pline.GetFirst(); v; v = v->Next())
            out.push_back(v->GetPoint());
    return out;
}

// Needs a non-null CItemPline, as the cast is unchecked; callers pass the head or tail of a list
// that has just been filled.
Points PointsOf(const CWvObject* item) {
    Points out;
    for (const CGeVertex* v = static_cast<const CItemPline*>(item)->m_pline.GetFirst(); v; v = v->Next())
        out.push_back(v->GetPoint());
    return out;
}

// The size assertion leaves this helper before the loop could index past the shorter list, but it
// does not end the calling test.
void ExpectPoints(const Points& actual, const Points& expected, double tolerance = 1e-9) {
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i) {
        EXPECT_NEAR(actual[i].x, expected[i].x, tolerance) << i;
        EXPECT_NEAR(actual[i].y, expected[i].y, tolerance) << i;
    }
}

CGeRect Extents(const CWvList& list) {
    CGeRect r;
    GetPolylineListExtents(list, r);
    return r;
}

// Takes the getter as a member pointer so that the size, data mode and mask texts share one buffer
// helper. The overloads with a type and a value are called directly instead.
std::u16string Text(void (CGeBarcode::*get)(char16_t*, size_t) const, const CGeBarcode& b) {
    char16_t buffer[kBarcodeInfoTextCapacity];
    (b.*get)(buffer, kBarcodeInfoTextCapacity);
    return buffer;
}

// A generator with a box at (10, 20), 60 x 12, quiet zone 3.
struct BoxedBarcode : CGeBarcode {
    BoxedBarcode(int64_t t, const char16_t* text) {
        SetType(t);
        SetCode(text);
        SetPosition(10.0, 20.0);
        SetWidth(60.0);
        SetHeight(12.0);
        SetQuietZone(3.0);
    }
};

}  // namespace

TEST(CGeBarcode, DefaultsAndSetterRanges) {
    CGeBarcode b;
    EXPECT_EQ(b.type, kBarcodeCode39);
    EXPECT_EQ(b.width, 1.0);
    EXPECT_EQ(b.height, 1.0);
    EXPECT_EQ(b.wideRatio, 2.5);
    EXPECT_EQ(b.ecLevel, 1);
    EXPECT_EQ(b.maskUsed, 3);
    EXPECT_EQ(b.maskForced, -1);
    EXPECT_EQ(b.outList, &b.ownList);
    EXPECT_EQ(b.codeLength, 0);

    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FALSE(b.SetWidth(1e-4));
    // NaN has its own checks because every ordered comparison with it is false: a range test
    // written as "too small, then refuse" would let it through.
    EXPECT_FALSE(b.SetWidth(nan));
    EXPECT_TRUE(b.SetWidth(2.0));
    EXPECT_FALSE(b.SetHeight(0.0));
    EXPECT_FALSE(b.SetGuardExtension(-0.1));
    EXPECT_TRUE(b.SetGuardExtension(0.0));
    EXPECT_FALSE(b.SetQuietZone(-1.0));
    EXPECT_FALSE(b.SetQuietZone(nan));
    EXPECT_FALSE(b.SetBarReduction(-1.0));
    EXPECT_FALSE(b.SetWideRatio(1.99));
    EXPECT_FALSE(b.SetWideRatio(3.01));
    EXPECT_TRUE(b.SetWideRatio(3.0));
    // A refused value leaves the setting as it was: width keeps the accepted 2.0, height its
    // default 1.0 and the quiet zone 0.0.
    EXPECT_EQ(b.width, 2.0);
    EXPECT_EQ(b.height, 1.0);
    EXPECT_EQ(b.quietZone, 0.0);
    EXPECT_EQ(b.wideRatio, 3.0);
    // The angle is brought into the positive turn and returned: minus a quarter turn comes back as
    // three quarters.
    EXPECT_NEAR(b.SetRotation(-kGeHalfPi), 3.0 * kGeHalfPi, 1e-12);

    EXPECT_TRUE(b.SetCode(u"AB"));
    // Empty and null texts are refused and the earlier text stays, so a generator cannot be
    // cleared through SetCode.
    EXPECT_FALSE(b.SetCode(u""));
    EXPECT_FALSE(b.SetCode(static_cast<const char16_t*>(nullptr)));
    EXPECT_EQ(b.code, u"AB");
    EXPECT_EQ(b.codeLength, 2);
    // The type numbers have gaps. A number from a gap is refused and the current type stays.
    for (int64_t t : {2, 5, 10, 20, 25, -1}) EXPECT_FALSE(b.SetType(t)) << t;
    EXPECT_EQ(b.type, kBarcodeCode39);
}

TEST(CGeBarcode, TypeChangeClearsTheSizeNumber) {
    CGeBarcode b;
    b.SetCode(u"12345");
    ASSERT_TRUE(b.Generate(kBarcodeQr, nullptr, kBarcodeModeDraw));
    EXPECT_EQ(b.sizeIndex, 1);
    EXPECT_TRUE(b.SetType(kBarcodeQr));
    // Setting the same type again keeps the size number. Only a real change resets it to 0,
    // because a size number counts within the list of its own type: 1 is 21 x 21 for QR, while 2
    // is 13 x 13 for Micro QR.
    EXPECT_EQ(b.sizeIndex, 1);
    EXPECT_TRUE(b.SetType(kBarcodeMicroQr));
    EXPECT_EQ(b.sizeIndex, 0);
    ASSERT_TRUE(b.Regenerate(kBarcodeModeDraw));
    EXPECT_EQ(b.sizeIndex, 2);
}

TEST(CGeBarcode, BlankTextKeepsThePreviousResult) {
    BoxedBarcode b(kBarcodeCode128, u"12345");
    ASSERT_TRUE(b.Regenerate(kBarcodeModeDraw));
    const int count = b.ownList.GetCount();
    ASSERT_GT(count, 0);
    // Three spaces pass SetCode, so the blank text is found only on generating. That happens
    // before the old polylines are dropped, in both modes, and the last good drawing survives.
    b.SetCode(u"   ");
    for (int mode : {kBarcodeModeDraw, kBarcodeModeMeasure}) {
        EXPECT_FALSE(b.Regenerate(mode));
        EXPECT_EQ(b.error, kBarcodeErrorBlankText);
        EXPECT_EQ(b.ownList.GetCount(), count);
    }
}

TEST(CGeBarcode, UnknownTypeLeavesTheListEmpty) {
    BoxedBarcode b(kBarcodeCode128, u"12345");
    ASSERT_TRUE(b.Regenerate(kBarcodeModeDraw));
    // Unlike a blank text, an unknown type passed to Generate does empty the list. The stored type
    // is still not overwritten by the bad number.
    EXPECT_FALSE(b.Generate(5, nullptr, kBarcodeModeDraw));
    EXPECT_EQ(b.error, kBarcodeErrorBadType);
    EXPECT_EQ(b.type, kBarcodeCode128);
    EXPECT_TRUE(b.ownList.IsEmpty());
}

TEST(CGeBarcode, LinearBarsStayInsideTheBox) {
    for (int64_t t : {kBarcodeCode39, kBarcodeCode93, kBarcodeCode128, kBarcodeEan13, kBarcodeItf, kBarcodeEan8}) {
        BoxedBarcode b(t, u"1234567");
        b.SetGuardExtension(2.0);
        ASSERT_TRUE(b.Regenerate(kBarcodeModeDraw)) << t;
        const CGeRect r = Extents(b.ownList);
        // The box runs from x 10 to 70 and the quiet zone takes 3 from each side, giving 13 to 67.
        // The height is not reduced: the bars reach the top at 20 + 12 = 32.
        EXPECT_NEAR(r.xmin, 13.0, 1e-9) << t;
        EXPECT_NEAR(r.xmax, 67.0, 1e-9) << t;
        EXPECT_NEAR(r.ymax, 32.0, 1e-9) << t;
        // The guard extension of 2 lowers the bottom edge for the two EAN types only, from 20 to
        // 18; the other types ignore it.
        const bool ean = t == kBarcodeEan13 || t == kBarcodeEan8;
        EXPECT_NEAR(r.ymin, ean ? 18.0 : 20.0, 1e-9) << t;
        // For linear codes, columns counts the bars, one polyline each. The second run below shows
        // that the count starts afresh instead of adding up.
        EXPECT_EQ(b.columns, b.ownList.GetCount()) << t;
        const int64_t bars = b.columns;
        ASSERT_TRUE(b.Regenerate(kBarcodeModeDraw));
        EXPECT_EQ(b.columns, bars) << t;
    }
}

TEST(CGeBarcode, RotationTurnsTheBoxAboutItsCorner) {
    for (int64_t t : {kBarcodeCode39, kBarcodeQr}) {
        BoxedBarcode flat(t, u"ROTATE");
        ASSERT_TRUE(flat.Regenerate(kBarcodeModeDraw));
        BoxedBarcode turned(t, u"ROTATE");
        turned.SetRotation(0.5);
        ASSERT_TRUE(turned.Regenerate(kBarcodeModeDraw));
        Points expected = AllPoints(flat.ownList);
        // The pivot is the position (10, 20), the box's corner and not its centre. Comparing point
        // by point also requires that rotation leaves the order of polylines and vertices alone.
        for (CGePoint& p : expected) RotatePoint(p, {10.0, 20.0}, 0.5);
        ExpectPoints(AllPoints(turned.ownList), expected);
    }
}

TEST(CGeBarcode, MatrixSymbolFillsTheBoxInsideTheQuietZone) {
    CGeBarcode b;
    b.SetCode(u"HELLO WORLD");
    b.SetWidth(30.0);
    b.SetHeight(5.0);
    b.SetQuietZone(2.0);
    b.SetPosition(1.0, 2.0);
    ASSERT_TRUE(b.Generate(kBarcodeQr, nullptr, kBarcodeModeDraw));
    // A square symbol takes its height from the width, so the 5 set above becomes 30. The quiet
    // zone leaves 30 - 2 * 2 = 26 for the 21 modules of version 1, and the symbol spans 1 + 2 = 3
    // to 1 + 30 - 2 = 29 in x and 4 to 30 in y.
    EXPECT_EQ(b.height, 30.0);
    EXPECT_DOUBLE_EQ(b.moduleSize, 26.0 / 21.0);
    const CGeRect r = Extents(b.ownList);
    EXPECT_NEAR(r.xmin, 3.0, 1e-9);
    EXPECT_NEAR(r.ymin, 4.0, 1e-9);
    EXPECT_NEAR(r.xmax, 29.0, 1e-9);
    EXPECT_NEAR(r.ymax, 30.0, 1e-9);
    EXPECT_GT(b.ownList.GetCount(), 8);
}

TEST(CGeBarcode, InvertedMatrixStartsWithTheWholeBox) {
    CGeBarcode b;
    b.SetCode(u"INVERT");
    b.SetWidth(25.0);
    b.SetQuietZone(2.0);
    b.SetPosition(1.0, 2.0);
    b.SetInvert(true);
    b.SetRotation(kGeHalfPi);
    ASSERT_TRUE(b.Generate(kBarcodeQr, nullptr, kBarcodeModeDraw));
    // The first polyline is the full 25 x 25 box, quiet zone included, so that the light border is
    // covered too. The quarter turn about (1, 2) takes the upper left corner (1, 27) to (-24, 2),
    // the second point here.
    ExpectPoints(PointsOf(b.ownList.GetHead()), {{1, 2}, {-24, 2}, {-24, 27}, {1, 27}});
}

TEST(CGeBarcode, FailureFigureFillsTheBox) {
    CGeBarcode b;
    b.SetCode(u"12A4");
    b.SetPosition(1.0, 2.0);
    b.SetWidth(200.0);
    b.SetHeight(100.0);
    EXPECT_FALSE(b.Generate(kBarcodeEan13, nullptr, kBarcodeModeDraw));
    // A letter in an EAN text makes Generate return false without setting an error code, so
    // callers must look at the return value as well. The text is kept and the figure of 13
    // polylines is drawn in place of the bars.
    EXPECT_EQ(b.error, kBarcodeErrorNone);
    EXPECT_EQ(b.code, u"12A4");
    ASSERT_EQ(b.ownList.GetCount(), 13);
    ExpectPoints(PointsOf(b.ownList.GetHead()), {{1, 2}, {1, 102}, {15, 102}, {15, 2}});
    ExpectPoints(PointsOf(b.ownList.GetTail()), {{37, 12}, {57, 12}, {57, 2}, {37, 2}});

    // Measuring accepts the same text and empties the list, so a true result in this mode does not
    // promise that drawing will succeed. A mode number of 2 fails and draws nothing, not even the
    // figure.
    EXPECT_TRUE(b.Generate(kBarcodeEan13, nullptr, kBarcodeModeMeasure));
    EXPECT_TRUE(b.ownList.IsEmpty());
    EXPECT_FALSE(b.Generate(kBarcodeEan13, nullptr, 2));
    EXPECT_TRUE(b.ownList.IsEmpty());
}

TEST(CGeBarcode, PartialCode39IsScaledWithTheFigure) {
    // The start character and the seven capitals are drawn before the
    // lower-case letter fails: 8 x 5 bars, then the 13 figure polylines, all
    // scaled together onto the box.
    BoxedBarcode b(kBarcodeCode39, u"CODEXYZa");
    EXPECT_FALSE(b.Regenerate(kBarcodeModeDraw));
    EXPECT_EQ(b.error, kBarcodeErrorNone);
    EXPECT_EQ(b.ownList.GetCount(), 40 + 13);
    const CGeRect r = Extents(b.ownList);
    // The extents are those of the full box, 10 to 70 and 20 to 32: the quiet zone of 3 is not
    // kept free around a failure drawing.
    EXPECT_NEAR(r.xmin, 10.0, 1e-9);
    EXPECT_NEAR(r.ymin, 20.0, 1e-9);
    EXPECT_NEAR(r.xmax, 70.0, 1e-9);
    EXPECT_NEAR(r.ymax, 32.0, 1e-9);
}

TEST(CGeBarcode, CallersListOnlyGrows) {
    CWvList list;
    // This segment lies far from the barcode's box and marks the caller's own content; it must
    // stay first and unmoved through both runs, although the failure figure is scaled onto the
    // box.
    AddSegmentPolylineItem(list, {100, 100}, {101, 101});
    BoxedBarcode b(kBarcodeCode128, u"12345");
    ASSERT_TRUE(b.Generate(kBarcodeCode128, &list, kBarcodeModeDraw));
    EXPECT_EQ(list.GetCount(), 1 + b.columns);
    ExpectPoints(PointsOf(list.GetHead()), {{100, 100}, {101, 101}});
    // With a caller's list the polylines go there alone. The own list stays empty, which leaves
    // CopyResultTo nothing to copy and makes it return false.
    EXPECT_TRUE(b.ownList.IsEmpty());
    EXPECT_FALSE(b.CopyResultTo(list));

    b.SetCode(u"1a3");
    EXPECT_FALSE(b.Generate(kBarcodeEan8, &list, kBarcodeModeDraw));
    // Code 128 "12345" has six characters of three bars and a stop of four, 22 in all. They remain
    // from the first run, and the failed EAN 8 adds just the 13 figure polylines.
    EXPECT_EQ(list.GetCount(), 1 + 22 + 13);
    ExpectPoints(PointsOf(list.GetHead()), {{100, 100}, {101, 101}});
}

TEST(CGeBarcode, CopiesSettingsResultsAndPolylines) {
    BoxedBarcode b(kBarcodeEan13, u"400638133393");
    b.maskForced = 2;
    ASSERT_TRUE(b.Regenerate(kBarcodeModeDraw));
    CGeBarcode copy;
    copy.CopyFrom(b);
    // Generating wrote the check digit into the text: the weighted sum of the twelve digits is 89,
    // so 1 completes it to 90 and the length becomes 13.
    EXPECT_EQ(copy.code, u"4006381333931");
    EXPECT_EQ(copy.codeLength, 13);
    EXPECT_EQ(copy.type, kBarcodeEan13);
    EXPECT_EQ(copy.position.x, 10.0);
    EXPECT_EQ(copy.quietZone, 3.0);
    EXPECT_EQ(copy.moduleSize, b.moduleSize);
    EXPECT_EQ(copy.textAnchors[3], b.textAnchors[3]);
    // The forced mask does not travel with a copy: 2 in the source, still the default -1 here.
    // Polylines stay behind as well and are fetched separately with CopyResultTo.
    EXPECT_EQ(copy.maskForced, -1);
    EXPECT_TRUE(copy.ownList.IsEmpty());

    CWvList list;
    ASSERT_TRUE(b.CopyResultTo(list));
    ExpectPoints(AllPoints(list), AllPoints(b.ownList));
}

TEST(CGeBarcode, BarReductionIsLimitedToAThirdOfTheModule) {
    // Version 1 with a cell of 0.3: a reduction of 5 shrinks by 0.1.
    CGeBarcode qr;
    qr.SetCode(u"1");
    qr.SetWidth(6.3);
    qr.SetBarReduction(5.0);
    ASSERT_TRUE(qr.Generate(kBarcodeQr, nullptr, kBarcodeModeDraw));
    const CGeRect r = Extents(qr.ownList);
    EXPECT_NEAR(r.xmin, 0.1, 1e-9);
    EXPECT_NEAR(r.xmax, 6.2, 1e-9);
    EXPECT_NEAR(r.ymax, 6.2, 1e-9);

    // Code 128 "12345" in 79 modules of 1: the first bar (2 modules) loses
    // 0.2 on every side.
    CGeBarcode bars;
    bars.SetCode(u"12345");
    bars.SetWidth(79.0);
    bars.SetHeight(10.0);
    bars.SetBarReduction(0.2);
    ASSERT_TRUE(bars.Generate(kBarcodeCode128, nullptr, kBarcodeModeDraw));
    // The reduction of 0.2 is below a third of the module, 0.333, and so applies in full. The bar
    // from 0 to 2 becomes 0.2 to 1.8, and its height 0 to 10 becomes 0.2 to 9.8.
    ExpectPoints(PointsOf(bars.ownList.GetHead()), {{0.2, 9.8}, {1.8, 9.8}, {1.8, 0.2}, {0.2, 0.2}});
}

TEST(CGeBarcode, StepMask) {
    CGeBarcode b;
    // Masks belong to QR types, so the default Code 39 refuses to step.
    EXPECT_FALSE(b.StepMask(true));
    b.SetType(kBarcodeQr);
    // With no mask forced, stepping starts from maskUsed, which is 3 by default, and forces 4.
    // After 7 it wraps to 0.
    EXPECT_TRUE(b.StepMask(true));
    EXPECT_EQ(b.maskForced, 4);
    b.maskForced = 7;
    EXPECT_TRUE(b.StepMask(true));
    EXPECT_EQ(b.maskForced, 0);
    EXPECT_TRUE(b.StepMask(false));
    // Passing false returns to the automatic choice, stored as -1. A second call has nothing to
    // undo and reports false.
    EXPECT_EQ(b.maskForced, -1);
    EXPECT_FALSE(b.StepMask(false));
}

TEST(CGeBarcode, InformationTexts) {
    // One value is read three ways, as size number, data mode and mask number, to keep the table
    // short. For QR, 1 therefore means 21 x 21, Numeric and mask 1 at once, and a value valid for
    // one text may be out of range for another.
    struct Row {
        int64_t type, value;
        const char16_t* size;
        const char16_t* mode;
        const char16_t* mask;
    };
    const Row rows[] = {
        {kBarcodeQr, 1, u"21 x 21 (1)", u"Numeric", u"1  (i)mod2"},
        {kBarcodeQr, 40, u"177 x 177 (40)", u"undefined", u""},
        {kBarcodeQr, 5, u"37 x 37 (5)", u"undefined", u"5  (i*j)mod2+(i*j)mod3"},
        {kBarcodeQr, 6, u"41 x 41 (6)", u"undefined", u"6  (i*j)mod3+i*j)mod2"},
        {kBarcodeMicroQr, 2, u"13 x 13 (2)", u"Alphanumeric", u"2  (i*j)mod3+i*j)mod2"},
        {kBarcodeMicroQr, 4, u"17 x 17 (4)", u"Byte", u""},
        {kBarcodeDataMatrix, 1, u"10 x 10", u"Base256", u""},
        {kBarcodeDataMatrix, 23, u"132 x 132", u"undefined", u""},
        {kBarcodeDataMatrixRect, 1, u"8 x 18", u"Base256", u""},
        {kBarcodeQr, 0, u"0", u"undefined", u"0  (i+j)mod2"},
        {kBarcodeCode39, 2, u"0", u"undefined", u""},
    };
    char16_t buffer[kBarcodeInfoTextCapacity];
    for (const Row& r : rows) {
        GetSizeText(r.type, r.value, buffer, kBarcodeInfoTextCapacity);
        EXPECT_EQ(std::u16string(buffer), r.size) << r.type << " " << r.value;
        GetDataModeText(r.type, r.value, buffer, kBarcodeInfoTextCapacity);
        EXPECT_EQ(std::u16string(buffer), r.mode) << r.type << " " << r.value;
        GetMaskText(r.type, r.value, buffer, kBarcodeInfoTextCapacity);
        EXPECT_EQ(std::u16string(buffer), r.mask) << r.type << " " << r.value;
    }
    // The longest text and its terminator fit 23 units.
    GetMaskText(kBarcodeQr, 5, buffer, 23);
    EXPECT_EQ(std::u16string(buffer), u"5  (i*j)mod2+(i*j)mod3");

    CGeBarcode b;
    b.SetCode(u"HELLO");
    ASSERT_TRUE(b.Generate(kBarcodeQr, nullptr, kBarcodeModeDraw));
    EXPECT_EQ(Text(&CGeBarcode::GetSizeText, b), u"21 x 21 (1)");
    EXPECT_EQ(Text(&CGeBarcode::GetDataModeText, b), u"Alphanumeric");
    // The mask is picked during generation, so the test ties only the leading digit of the text to
    // maskUsed and does not fix which mask wins.
    EXPECT_EQ(Text(&CGeBarcode::GetMaskText, b).substr(0, 1), std::u16string(1, char16_t(u'0' + b.maskUsed)));
}

TEST(CGeBarcode, EanTextAnchors) {
    // Modules of 1: the start guard ends at 3, the centre guard's bars span
    // 46 to 49 and the end guard starts at 92 (EAN 13); EAN 8: 3, 32 to 35
    // and 64.
    double a[5];
    CGeBarcode ean13;
    ean13.SetCode(u"400638133393");
    ean13.SetWidth(95.0);
    ASSERT_TRUE(ean13.Generate(kBarcodeEan13, nullptr, kBarcodeModeDraw));
    ASSERT_TRUE(ean13.GetTextAnchors(a));
    // Each anchor keeps two modules from the nearest guard: 0 - 2, 3 + 2, 46 - 2, 49 + 2 and 92 -
    // 2. Exact comparison works because a module of 1 gives whole numbers.
    EXPECT_EQ(std::vector<double>(a, a + 5), (std::vector<double>{-2, 5, 44, 51, 90}));

    CGeBarcode ean8;
    ean8.SetCode(u"9638507");
    ean8.SetWidth(67.0);
    ean8.SetQuietZone(0.0);
    ASSERT_TRUE(ean8.Generate(kBarcodeEan8, nullptr, kBarcodeModeDraw));
    ASSERT_TRUE(ean8.GetTextAnchors(a));
    EXPECT_EQ(std::vector<double>(a, a + 5), (std::vector<double>{-2, 5, 30, 37, 62}));
    EXPECT_EQ(ean8.textAnchors[0], 0.0);  // the EAN 13 anchors are not touched

    // Only the EAN types have anchors; after the type change the call fails even though the EAN 8
    // values were just computed.
    ean8.SetType(kBarcodeCode39);
    EXPECT_FALSE(ean8.GetTextAnchors(a));
}

TEST(CGeBarcode, StoredRecordByteForByte) {
    CGeBarcode b;
    b.SetType(kBarcodeQr);
    b.SetCode(u"AB");
    b.SetAddCheck(true);
    b.SetGuardExtension(0.5);
    b.SetRotation(1.0);
    b.SetWideRatio(2.25);
    b.SetQuietZone(0.75);
    b.SetBarReduction(0.125);
    b.SetInvert(true);
    b.SetEcLevel(2);
    uint8_t buffer[128] = {};
    CWvStream w;
    ASSERT_TRUE(w.OpenMemory(buffer, sizeof buffer));
    ASSERT_TRUE(b.WriteToStream(w));
    const uint64_t size = w.Close();
    // Copies the bytes in memory order, which matches the record on a little-endian host.
    auto le = [](double v) {
        std::vector<uint8_t> bytes(8);
        std::memcpy(bytes.data(), &v, 8);
        return bytes;
    };
    // Type byte, 16-bit text length, text units with the low byte first, then the check flag. Five
    // doubles follow (guard extension, rotation, wide ratio, quiet zone, bar reduction) and last
    // the invert flag and error correction level: 1 + 2 + 4 + 1 + 40 + 2 = 50 bytes. Position,
    // width and height are not stored.
    std::vector<uint8_t> expected = {21, 2, 0, 'A', 0, 'B', 0, 1};
    for (double v : {0.5, 1.0, 2.25, 0.75, 0.125}) {
        const std::vector<uint8_t> d = le(v);
        expected.insert(expected.end(), d.begin(), d.end());
    }
    expected.insert(expected.end(), {1, 2});
    ASSERT_EQ(size, expected.size());
    EXPECT_EQ(std::vector<uint8_t>(buffer, buffer + size), expected);

    CGeBarcode back;
    CWvStream r;
    ASSERT_TRUE(r.OpenMemory(buffer, size));
    ASSERT_TRUE(back.ReadFromStream(r));
    EXPECT_EQ(back.type, kBarcodeQr);
    EXPECT_EQ(back.code, u"AB");
    EXPECT_EQ(back.codeLength, 2);
    EXPECT_EQ(back.addCheck, 1);
    EXPECT_EQ(back.guardExtension, 0.5);
    EXPECT_EQ(back.rotation, 1.0);
    EXPECT_EQ(back.wideRatio, 2.25);
    EXPECT_EQ(back.quietZone, 0.75);
    EXPECT_EQ(back.barReduction, 0.125);
    EXPECT_EQ(back.invert, 1);
    EXPECT_EQ(back.ecLevel, 2);

    // A cut record fails.
    CGeBarcode cut;
    CWvStream shortStream;
    // Only the last byte, the error correction level, is missing here; the read must still report
    // failure.
    ASSERT_TRUE(shortStream.OpenMemory(buffer, size - 1));
    EXPECT_FALSE(cut.ReadFromStream(shortStream));
}

TEST(CGeBarcode, StoredTextLimitsAndEmptyText) {
    // Builds a record by hand with the given number of text units: 4080 is stored as 0xF0, 0x0F.
    // Everything after the text is zero, including a wide ratio that SetWideRatio would refuse;
    // reading accepts it.
    auto record = [](size_t units) {
        std::vector<uint8_t> bytes = {0, uint8_t(units & 0xFF), uint8_t(units >> 8)};
        for (size_t i = 0; i < units; ++i) bytes.insert(bytes.end(), {'7', 0});
        bytes.push_back(0);
        bytes.resize(bytes.size() + 5 * 8 + 2, 0);
        return bytes;
    };
    // 4080 units are the longest text a record may carry. One more fails the read and leaves the
    // text length at 0.
    for (const auto& [units, ok] : {std::pair{size_t(4080), true}, std::pair{size_t(4081), false}}) {
        std::vector<uint8_t> bytes = record(units);
        CGeBarcode b;
        CWvStream s;
        ASSERT_TRUE(s.OpenMemory(bytes.data(), bytes.size()));
        EXPECT_EQ(b.ReadFromStream(s), ok) << units;
        EXPECT_EQ(b.codeLength, ok ? int64_t(units) : 0) << units;
    }
    std::vector<uint8_t> empty = record(0);
    CGeBarcode b;
    b.SetCode(u"KEEP");
    CWvStream s;
    ASSERT_TRUE(s.OpenMemory(empty.data(), empty.size()));
    EXPECT_TRUE(b.ReadFromStream(s));
    // A record with an empty text reads successfully but does not clear the text already held, so
    // an object that is reused for reading can keep its former code.
    EXPECT_EQ(b.code, u"KEEP");
}
