#include "api/DrPaintOptions.h"

#include "api/DrPropValue.h"
#include "api/paint/CPtsBuffer.h"
#include "geometry/GeAngle.h"
#include "view/DrPaintText.h"
#include "view/DrViewOptions.h"

namespace {

constexpr double kMaxOblique = 1.221731;  // 70 degrees

bool SetBoolField(bool& field, int kind) { return PutBool(kind, field); }

template <class Accept>
bool SetIntField(int32_t& field, int kind, Accept accept) {
    int32_t v;
    if (!PutInt(kind, v) || !accept(v)) return false;
    field = v;
    return true;
}

template <class Accept>
bool SetDoubleField(double& field, int kind, Accept accept) {
    double v;
    if (!PutDouble(kind, v) || !accept(v)) return false;
    field = v;
    return true;
}

bool Any(double) { return true; }

DrPaintTextSettings& Text() { return ViewOptions().paintText; }

}  // namespace

bool DrPaintOptions::GetProp(int id) const {
    switch (id) {
    case 131: return GetInt(PtbufLastAdded());
    case 132: return GetBool(clearPtbufAfterDraw);
    case 133: return GetBool(clearMpgonAfterDraw);
    case 141: return GetInt(Text().alignment);
    case 142: return GetDouble(Text().height);
    case 143: return GetDouble(Text().widthFactor);
    case 144: return GetDouble(Text().spacing);
    case 145: return GetDouble(Text().angle);
    case 146: return GetDouble(Text().oblique);
    case 147: return GetBool(Text().upsideDown);
    case 148: return GetBool(Text().backward);
    case 149: return GetBool(Text().filled);
    case 150: return GetBool(Text().border);
    case 161: return GetBool(barcodeCentred);
    case 162: return GetDouble(barcodeAngle);
    case 163: return GetDouble(barcodeGuardExtension);
    case 164: return GetDouble(barcodeQuietZone);
    case 165: return GetBool(barcodeChecksum);
    case 166: return GetInt(barcodeEccLevel);
    case 167: return GetBool(barcodeInverted);
    case 168: return GetDouble(barcodeWideRatio);
    case 169: return GetDouble(barcodeReduction);
    default: return false;
    }
}

bool DrPaintOptions::SetProp(int id, int kind) {
    switch (id) {
    case 132: return SetBoolField(clearPtbufAfterDraw, kind);
    case 133: return SetBoolField(clearMpgonAfterDraw, kind);
    case 141: return SetIntField(Text().alignment, kind, [](int32_t v) { return v >= 0 && v <= 12; });
    case 142: return SetDoubleField(Text().height, kind, [](double v) { return v > 0.0; });
    case 143: return SetDoubleField(Text().widthFactor, kind, [](double v) { return v >= 0.1 && v <= 10.0; });
    case 144: return SetDoubleField(Text().spacing, kind, [](double v) { return v >= 0.0 && v <= 3.0; });
    case 145:
        if (!SetDoubleField(Text().angle, kind, Any)) return false;
        Text().angle = NormalizeAngle(Text().angle);
        return true;
    case 146: return SetDoubleField(Text().oblique, kind, [](double v) { return v > -kMaxOblique && v < kMaxOblique; });
    case 147: return SetBoolField(Text().upsideDown, kind);
    case 148: return SetBoolField(Text().backward, kind);
    case 149: return SetBoolField(Text().filled, kind);
    case 150: return SetBoolField(Text().border, kind);
    case 161: return SetBoolField(barcodeCentred, kind);
    case 162:
        if (!SetDoubleField(barcodeAngle, kind, Any)) return false;
        barcodeAngle = NormalizeAngle(barcodeAngle);
        return true;
    case 163: return SetDoubleField(barcodeGuardExtension, kind, [](double v) { return v >= 0.0 && v <= 0.5; });
    case 164: return SetDoubleField(barcodeQuietZone, kind, [](double v) { return v >= 0.0; });
    case 165: return SetBoolField(barcodeChecksum, kind);
    case 166: return SetIntField(barcodeEccLevel, kind, [](int32_t v) { return v >= 0 && v <= 3; });
    case 167: return SetBoolField(barcodeInverted, kind);
    case 168: return SetDoubleField(barcodeWideRatio, kind, [](double v) { return v >= 2.0 && v <= 3.0; });
    case 169: return SetDoubleField(barcodeReduction, kind, [](double v) { return v >= 0.0; });
    default: return false;
    }
}

CWvTextParams DrPaintOptions::TextParams() const { return PaintTextParams(Text(), 0.0, 0.0); }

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

DrPaintOptions& PaintOptions() {
    static DrPaintOptions options;
    return options;
}
