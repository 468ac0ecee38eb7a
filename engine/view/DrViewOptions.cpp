#include "view/DrViewOptions.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "database/props/DrPropValue.h"

namespace {

int32_t IntOf(const DrPropValue& v) {
    if (v.kind == kPropBool) return v.boolValue ? 1 : 0;
    if (v.kind == kPropDouble) {
        const double d = v.doubleValue;
        if (!(d == d)) return 0;
        return int32_t(std::clamp(d, double(INT32_MIN), double(INT32_MAX)));
    }
    return v.intValue;
}

bool BoolOf(const DrPropValue& v) { return IntOf(v) != 0; }

bool* BoolField(DrViewOptions& o, int id) {
    switch (id) {
    case 29: return &o.pointSizeInPixels;
    case 42: return &o.coarseWhileDragging;
    case 43: return &o.extentsOutlines;
    case 226: return &o.snapMarkerOn;
    case 227: return &o.apertureOn;
    case 250: return &o.rasterNotFast;
    case 251: return &o.rasterKeepsColors;
    case 252: return &o.rasterSkipsNonPrinting;
    case 401: return &o.panKeepsLineWidths;
    case 402: return &o.panSuppressesEcw;
    case 403: return &o.panUnfilledMpgons;
    case 404: return &o.panCoarseTexts;
    default: return nullptr;
    }
}

}  // namespace

DrViewOptions& ViewOptions() {
    static DrViewOptions options;
    return options;
}

void ResetViewOptions() { ViewOptions() = DrViewOptions{}; }

bool DrViewOptions::GetPropValue(int id, DrPropValue& v) const {
    if (const bool* b = BoolField(const_cast<DrViewOptions&>(*this), id)) {
        v.boolValue = *b;
        v.intValue = *b ? 1 : 0;
        return true;
    }
    switch (id) {
    case 36: v.SetString(watermarkText); return true;
    case 37: v.intValue = watermarkHeight; return true;
    case 38: v.intValue = int32_t(watermarkColor); return true;
    case 228: v.intValue = snapMarkerSize; return true;
    case 229: v.intValue = apertureSize; return true;
    case 230: v.intValue = int32_t(snapMarkerColor); return true;
    case 201: v.intValue = navigatorLeft; return true;
    case 202: v.intValue = navigatorTop; return true;
    case 203: v.intValue = navigatorWidth; return true;
    case 204: v.intValue = navigatorHeight; return true;
    case 400: v.intValue = dragThreshold; return true;
    default: break;
    }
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
    case 36: {
        std::u16string_view text(value.stringValue);
        text = text.substr(0, kWatermarkCapacity - 1);
        text.copy(watermarkText, text.size());
        watermarkText[text.size()] = 0;
        return true;
    }
    case 37:
        if (!inRange(kMinWatermarkHeight, kMaxWatermarkHeight)) return false;
        watermarkHeight = n;
        return true;
    case 38: watermarkColor = os::COLORREF(n); return true;
    case 228:
    case 229:
        if (!inRange(kMinMarkSize, kMaxMarkSize)) return false;
        (id == 228 ? snapMarkerSize : apertureSize) = n;
        return true;
    case 230: snapMarkerColor = os::COLORREF(n); return true;
    case 201:
    case 202:
        if (n < 0) return false;
        (id == 201 ? navigatorLeft : navigatorTop) = n;
        return true;
    case 203:
    case 204:
        if (n < kMinNavigatorSize) return false;
        (id == 203 ? navigatorWidth : navigatorHeight) = n;
        return true;
    case 400:
        if (!inRange(0, kMaxDragThreshold)) return false;
        dragThreshold = n;
        return true;
    default: break;
    }
    if (id >= 191 && id <= 196) {
        nodeColors[id - 191] = os::COLORREF(n);
        return true;
    }
    return false;
}
