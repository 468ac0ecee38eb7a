// Engine-wide properties 80-91: the camera object (the capture device
// record of the camera binding). Without a camera object a get answers with
// cleared slots and a put is refused.
#include "api/image/ApiCamera.h"

#include "api/DrPropDispatch.h"
#include "api/DrPropValue.h"
#include "commands/tools/CLibTIS.h"
#include "entities/raster/CWvDib.h"

namespace {

constexpr int32_t kShortestInterval = 40;  // 1 to 39 ms are refused

bool CameraGet(void*, int id, int kind) {
    CLibTIS& tis = TisLibrary();
    const DrCaptureDevice* d = tis.GetDevice();
    if (!d) return true;
    switch (id) {
    case 80: {
        int32_t value = 0;
        if (tis.QueryValue(kind, value)) GetInt(value);
        return true;
    }
    case 81: return GetInt(d->deviceIndex);
    case 82:
        PropSlots().SetString(tis.DeviceNameAt(d->deviceIndex));
        return true;
    case 83: return GetBool(tis.IsConnected());
    case 84:
        PropSlots().SetString(d->name);
        return true;
    case 85: return GetInt(d->snapInterval);
    case 86: return GetInt(d->width);
    case 87: return GetInt(d->height);
    case 88: return GetInt(d->bitsPerPixel);
    case 89: return GetInt(d->colourCode);
    case 90: {
        void* bits = d->image ? d->image->GetBits() : nullptr;
        PropSlots().handleValue = bits;
        PropSlots().int64Value = int64_t(reinterpret_cast<intptr_t>(bits));
        return true;
    }
    case 91: return GetInt(d->image ? int32_t(d->image->m_stride) : 0);
    default: return true;
    }
}

bool CameraPut(void*, int id, int kind) {
    DrCaptureDevice* d = TisLibrary().GetDevice();
    int32_t v = 0;
    if (!d || !PutInt(kind, v)) return false;
    if (id == 81) {
        d->deviceIndex = v;
        return true;
    }
    if (id == 85 && (v < 1 || v >= kShortestInterval)) {
        d->snapInterval = v;
        return true;
    }
    return false;
}

}  // namespace

void RegisterCameraProps() { PropHandlers().camera = {&CameraGet, &CameraPut}; }
