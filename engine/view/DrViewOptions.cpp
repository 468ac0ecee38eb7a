/*
 * Connects numeric property ids with the fields of one engine-wide option record. Switches go
 * through BoolField, a single id-to-field mapping shared by reading and writing; the other options
 * have a case in both GetPropValue and SetPropValue, and the node colours are found by their
 * position in an id range. A written value is first converted to the field's type and, where
 * limits apply, checked before it is stored, so a refused value leaves the old one in place.
 */
#include "view/DrViewOptions.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "database/props/DrPropValue.h"

namespace {

// The engine-wide display switches and values these options keep.
enum ViewPropId : int {
    // SetPropValue also tests 201, 203 and 228 as plain numbers, so a change to those ids must be
    // made there too.
    kViewPropPointSizeInPixels = 29,
    kViewPropWatermarkText = 36,
    kViewPropWatermarkHeight = 37,
    kViewPropWatermarkColor = 38,
    kViewPropCoarseWhileDragging = 42,
    kViewPropExtentsOutlines = 43,
    kViewPropNavigatorLeft = 201,
    kViewPropNavigatorTop = 202,
    kViewPropNavigatorWidth = 203,
    kViewPropNavigatorHeight = 204,
    kViewPropSnapMarkerOn = 226,
    kViewPropApertureOn = 227,
    kViewPropSnapMarkerSize = 228,
    kViewPropApertureSize = 229,
    kViewPropSnapMarkerColor = 230,
    kViewPropRasterNotFast = 250,
    kViewPropRasterKeepsColors = 251,
    kViewPropRasterSkipsNonPrinting = 252,
    kViewPropDragThreshold = 400,
    kViewPropPanKeepsLineWidths = 401,
    kViewPropPanSuppressesEcw = 402,
    kViewPropPanUnfilledMpgons = 403,
    kViewPropPanCoarseTexts = 404,
};

int32_t IntOf(const DrPropValue& v) {
    if (v.kind == kPropBool) return v.boolValue ? 1 : 0;
    if (v.kind == kPropDouble) {
        const double d = v.doubleValue;
        // NaN is the one value unequal to itself; it would pass through the clamp unchanged, so it
        // is turned into 0 here.
        if (!(d == d)) return 0;
        // Converting a double outside the int32_t range is undefined, so it is clamped first. The
        // fraction is cut off: 2.9 gives 2, and 0.5 gives 0, which BoolOf reads as false.
        return int32_t(std::clamp(d, double(INT32_MIN), double(INT32_MAX)));
    }
    return v.intValue;
}

bool BoolOf(const DrPropValue& v) { return IntOf(v) != 0; }

// Returns the field's address so that one mapping serves both directions. Null means the id is no
// switch, and the caller goes on to its other cases. A new switch needs an entry only here.
bool* BoolField(DrViewOptions& o, int id) {
    switch (id) {
    case kViewPropPointSizeInPixels: return &o.pointSizeInPixels;
    case kViewPropCoarseWhileDragging: return &o.coarseWhileDragging;
    case kViewPropExtentsOutlines: return &o.extentsOutlines;
    case kViewPropSnapMarkerOn: return &o.snapMarkerOn;
    case kViewPropApertureOn: return &o.apertureOn;
    case kViewPropRasterNotFast: return &o.rasterNotFast;
    case kViewPropRasterKeepsColors: return &o.rasterKeepsColors;
    case kViewPropRasterSkipsNonPrinting: return &o.rasterSkipsNonPrinting;
    case kViewPropPanKeepsLineWidths: return &o.panKeepsLineWidths;
    case kViewPropPanSuppressesEcw: return &o.panSuppressesEcw;
    case kViewPropPanUnfilledMpgons: return &o.panUnfilledMpgons;
    case kViewPropPanCoarseTexts: return &o.panCoarseTexts;
    default: return nullptr;
    }
}

}  // namespace

DrViewOptions& ViewOptions() {
    static DrViewOptions options;
    return options;
}

// Assigns into the existing record, so references obtained from ViewOptions stay valid and show
// the defaults.
void ResetViewOptions() { ViewOptions() = DrViewOptions{}; }

bool DrViewOptions::GetPropValue(int id, DrPropValue& v) const {
    // The cast only lets the const getter share BoolField; the field is read, not changed.
    if (const bool* b = BoolField(const_cast<DrViewOptions&>(*this), id)) {
        v.boolValue = *b;
        v.intValue = *b ? 1 : 0;
        return true;
    }
    switch (id) {
    case kViewPropWatermarkText: v.SetString(watermarkText); return true;
    case kViewPropWatermarkHeight: v.intValue = watermarkHeight; return true;
    case kViewPropWatermarkColor: v.intValue = int32_t(watermarkColor); return true;
    case kViewPropSnapMarkerSize: v.intValue = snapMarkerSize; return true;
    case kViewPropApertureSize: v.intValue = apertureSize; return true;
    case kViewPropSnapMarkerColor: v.intValue = int32_t(snapMarkerColor); return true;
    case kViewPropNavigatorLeft: v.intValue = navigatorLeft; return true;
    case kViewPropNavigatorTop: v.intValue = navigatorTop; return true;
    case kViewPropNavigatorWidth: v.intValue = navigatorWidth; return true;
    case kViewPropNavigatorHeight: v.intValue = navigatorHeight; return true;
    case kViewPropDragThreshold: v.intValue = dragThreshold; return true;
    default: break;
    }
    // The six ids map to indexes 0 to 5: id 193 reads nodeColors[2].
    if (id >= 191 && id <= 196) {
        v.intValue = int32_t(nodeColors[id - 191]);
        return true;
    }
    return false;
}

bool DrViewOptions::SetPropValue(int id, const DrPropValue& value) {
    if (bool* b = BoolField(*this, id)) {
        *b = BoolOf(value);
        return true;
    }
    const int32_t n = IntOf(value);
    auto inRange = [n](int32_t lo, int32_t hi) { return n >= lo && n <= hi; };
    switch (id) {
    case kViewPropWatermarkText: {
        std::u16string_view text(value.stringValue);
        // Keeps one place for the terminating zero: of a 40-character text the first 31 are
        // stored.
        text = text.substr(0, kWatermarkCapacity - 1);
        text.copy(watermarkText, text.size());
        // Without this, the end of a longer earlier text would show after a shorter new one.
        watermarkText[text.size()] = 0;
        return true;
    }
    case kViewPropWatermarkHeight:
        // False here means a refused value, the same answer an unknown id gets; callers cannot
        // tell the two apart.
        if (!inRange(kMinWatermarkHeight, kMaxWatermarkHeight)) return false;
        watermarkHeight = n;
        return true;
    case kViewPropWatermarkColor: watermarkColor = os::COLORREF(n); return true;
    case kViewPropSnapMarkerSize:
    case kViewPropApertureSize:
        if (!inRange(kMinMarkSize, kMaxMarkSize)) return false;
        (id == 228 ? snapMarkerSize : apertureSize) = n;
        return true;
    case kViewPropSnapMarkerColor: snapMarkerColor = os::COLORREF(n); return true;
    case kViewPropNavigatorLeft:
    case kViewPropNavigatorTop:
        // Only negative positions are refused; there is no upper limit against the screen size.
        if (n < 0) return false;
        (id == 201 ? navigatorLeft : navigatorTop) = n;
        return true;
    case kViewPropNavigatorWidth:
    case kViewPropNavigatorHeight:
        // Only the minimum is checked: 149 is refused, 150 and anything larger is stored.
        if (n < kMinNavigatorSize) return false;
        (id == 203 ? navigatorWidth : navigatorHeight) = n;
        return true;
    case kViewPropDragThreshold:
        if (!inRange(0, kMaxDragThreshold)) return false;
        dragThreshold = n;
        return true;
    default: break;
    }
    // Must cover the same ids as the range in GetPropValue, and the bounds keep the index within
    // the six colours.
    if (id >= 191 && id <= 196) {
        nodeColors[id - 191] = os::COLORREF(n);
        return true;
    }
    return false;
}
