/*
 * Stores and hands out the engine-wide paint settings by property id. A put reads its value from
 * the shared value slots through PutBool, PutInt or PutDouble, checks it and writes the field; a
 * get copies the field into the slot of its type. The text ids act on the view's live paintText
 * record, while the barcode and clearing ids act on members of the single record PaintOptions
 * returns. TextParams and BarcodeOptions turn the same settings into the parameter records used
 * for drawing.
 */
#include "api/DrPaintOptions.h"

#include "api/DrPropValue.h"
#include "api/paint/CPtsBuffer.h"
#include "geometry/GeAngle.h"
#include "view/DrPaintText.h"
#include "view/DrViewOptions.h"

namespace {

// The paint options' ids: the point buffer's and multipolygon's, the text's
// and the barcode's.
enum PaintPropId : int {
    // Can be read but not set: SetProp has no case for it, so a put ends in the default branch and
    // answers false.
    kPaintPropLastPoint = 131,
    kPaintPropClearPtbuf = 132,
    kPaintPropClearMpgon = 133,
    kPaintPropTextAlignment = 141,
    kPaintPropTextHeight = 142,
    kPaintPropTextWidthFactor = 143,
    kPaintPropTextSpacing = 144,
    kPaintPropTextAngle = 145,
    kPaintPropTextOblique = 146,
    kPaintPropTextUpsideDown = 147,
    kPaintPropTextBackward = 148,
    kPaintPropTextFilled = 149,
    kPaintPropTextBorder = 150,
    kPaintPropBarcodeCentred = 161,
    kPaintPropBarcodeAngle = 162,
    kPaintPropBarcodeGuardExtension = 163,
    kPaintPropBarcodeQuietZone = 164,
    kPaintPropBarcodeChecksum = 165,
    kPaintPropBarcodeEccLevel = 166,
    kPaintPropBarcodeInverted = 167,
    kPaintPropBarcodeWideRatio = 168,
    kPaintPropBarcodeReduction = 169,
};

// Rounded up from 1.2217305, so exactly 70 degrees still passes the strict comparison in SetProp;
// 71 degrees (1.2392) is refused.
constexpr double kMaxOblique = 1.221731;  // 70 degrees

bool SetBoolField(bool& field, int kind) { return PutBool(kind, field); }

// Reads into a local first, so a refused put leaves the field as it was. The order of the test
// matters: v has no value until PutInt succeeds, and the short circuit keeps accept from reading
// it before that. A bool put is taken too, through the int slot, so true arrives as 1.
template <class Accept>
bool SetIntField(int32_t& field, int kind, Accept accept) {
    int32_t v;
    if (!PutInt(kind, v) || !accept(v)) return false;
    field = v;
    return true;
}

// Works as SetIntField does, but takes the double and int kinds: an int put of 2 is stored as 2.0.
// NaN fails the range tests passed in as accept, since comparisons with it are false.
template <class Accept>
bool SetDoubleField(double& field, int kind, Accept accept) {
    double v;
    if (!PutDouble(kind, v) || !accept(v)) return false;
    field = v;
    return true;
}

// For the angles, which have no range to refuse and are normalized after they are stored.
bool Any(double) { return true; }

// Returns a reference, not a copy: a put through it changes the settings the view's text painter
// reads.
DrPaintTextSettings& Text() { return ViewOptions().paintText; }

}  // namespace

// Const because the answer goes to the value slots, not to this record. The caller has to read the
// slot that fits the property: an int or double get leaves the other slots untouched, a bool get
// fills both the bool and the int slot.
bool DrPaintOptions::GetProp(int id) const {
    switch (id) {
    case kPaintPropLastPoint: return GetInt(PtbufLastAdded());
    case kPaintPropClearPtbuf: return GetBool(clearPtbufAfterDraw);
    case kPaintPropClearMpgon: return GetBool(clearMpgonAfterDraw);
    case kPaintPropTextAlignment: return GetInt(Text().alignment);
    case kPaintPropTextHeight: return GetDouble(Text().height);
    case kPaintPropTextWidthFactor: return GetDouble(Text().widthFactor);
    case kPaintPropTextSpacing: return GetDouble(Text().spacing);
    case kPaintPropTextAngle: return GetDouble(Text().angle);
    case kPaintPropTextOblique: return GetDouble(Text().oblique);
    case kPaintPropTextUpsideDown: return GetBool(Text().upsideDown);
    case kPaintPropTextBackward: return GetBool(Text().backward);
    case kPaintPropTextFilled: return GetBool(Text().filled);
    case kPaintPropTextBorder: return GetBool(Text().border);
    case kPaintPropBarcodeCentred: return GetBool(barcodeCentred);
    case kPaintPropBarcodeAngle: return GetDouble(barcodeAngle);
    case kPaintPropBarcodeGuardExtension: return GetDouble(barcodeGuardExtension);
    case kPaintPropBarcodeQuietZone: return GetDouble(barcodeQuietZone);
    case kPaintPropBarcodeChecksum: return GetBool(barcodeChecksum);
    case kPaintPropBarcodeEccLevel: return GetInt(barcodeEccLevel);
    case kPaintPropBarcodeInverted: return GetBool(barcodeInverted);
    case kPaintPropBarcodeWideRatio: return GetDouble(barcodeWideRatio);
    case kPaintPropBarcodeReduction: return GetDouble(barcodeReduction);
    default: return false;
    }
}

// Each id checks its own range, and false means nothing was stored. Limits are inclusive where
// written with >= or <=, so a width factor of 0.1 is taken and 0.05 refused, while a text height
// of 0 fails.
bool DrPaintOptions::SetProp(int id, int kind) {
    switch (id) {
    case kPaintPropClearPtbuf: return SetBoolField(clearPtbufAfterDraw, kind);
    case kPaintPropClearMpgon: return SetBoolField(clearMpgonAfterDraw, kind);
    case kPaintPropTextAlignment:
        return SetIntField(Text().alignment, kind, [](int32_t v) { return v >= 0 && v <= 12; });
    case kPaintPropTextHeight: return SetDoubleField(Text().height, kind, [](double v) { return v > 0.0; });
    case kPaintPropTextWidthFactor:
        return SetDoubleField(Text().widthFactor, kind, [](double v) { return v >= 0.1 && v <= 10.0; });
    case kPaintPropTextSpacing:
        return SetDoubleField(Text().spacing, kind, [](double v) { return v >= 0.0 && v <= 3.0; });
    case kPaintPropTextAngle:
        // The early return keeps a refused put from touching the angle; normalizing works on the
        // value just stored.
        if (!SetDoubleField(Text().angle, kind, Any)) return false;
        Text().angle = NormalizeAngle(Text().angle);
        return true;
    case kPaintPropTextOblique:
        return SetDoubleField(Text().oblique, kind, [](double v) { return v > -kMaxOblique && v < kMaxOblique; });
    case kPaintPropTextUpsideDown: return SetBoolField(Text().upsideDown, kind);
    case kPaintPropTextBackward: return SetBoolField(Text().backward, kind);
    case kPaintPropTextFilled: return SetBoolField(Text().filled, kind);
    case kPaintPropTextBorder: return SetBoolField(Text().border, kind);
    case kPaintPropBarcodeCentred: return SetBoolField(barcodeCentred, kind);
    case kPaintPropBarcodeAngle:
        if (!SetDoubleField(barcodeAngle, kind, Any)) return false;
        barcodeAngle = NormalizeAngle(barcodeAngle);
        return true;
    case kPaintPropBarcodeGuardExtension:
        return SetDoubleField(barcodeGuardExtension, kind, [](double v) { return v >= 0.0 && v <= 0.5; });
    case kPaintPropBarcodeQuietZone: return SetDoubleField(barcodeQuietZone, kind, [](double v) { return v >= 0.0; });
    case kPaintPropBarcodeChecksum: return SetBoolField(barcodeChecksum, kind);
    case kPaintPropBarcodeEccLevel:
        return SetIntField(barcodeEccLevel, kind, [](int32_t v) { return v >= 0 && v <= 3; });
    case kPaintPropBarcodeInverted: return SetBoolField(barcodeInverted, kind);
    case kPaintPropBarcodeWideRatio:
        return SetDoubleField(barcodeWideRatio, kind, [](double v) { return v >= 2.0 && v <= 3.0; });
    case kPaintPropBarcodeReduction: return SetDoubleField(barcodeReduction, kind, [](double v) { return v >= 0.0; });
    default: return false;
    }
}

CWvTextParams DrPaintOptions::TextParams() const { return PaintTextParams(Text(), 0.0, 0.0); }

// Builds an independent copy, so later puts do not alter options already handed out. A new barcode
// setting needs a line here as well as its cases in GetProp and SetProp; without it the builder
// gets the default from PaintBarcodeOptions.
PaintBarcodeOptions DrPaintOptions::BarcodeOptions() const {
    PaintBarcodeOptions o;
    o.centred = barcodeCentred;
    o.rotation = barcodeAngle;
    o.guardShare = barcodeGuardExtension;
    o.quietZone = barcodeQuietZone;
    o.addCheck = barcodeChecksum;
    o.ecLevel = barcodeEccLevel;
    o.invert = barcodeInverted;
    o.wideRatio = barcodeWideRatio;
    o.barReduction = barcodeReduction;
    return o;
}

// The record is created with its defaults on the first call and lives until the program ends.
// Callers share it by reference.
DrPaintOptions& PaintOptions() {
    static DrPaintOptions options;
    return options;
}
