// Engine-wide properties 80-91: the camera object (the capture device
// record of the camera binding). Without a camera object a get answers with
// cleared slots and a put is refused.
#include "api/image/ApiCamera.h"

#include "api/DrPropDispatch.h"
#include "api/DrPropValue.h"
#include "commands/tools/CLibTIS.h"
#include "entities/raster/CWvDib.h"

namespace {

// The capture device's property ids.
enum : int {
    // For this id the kind argument isn't a value type but the number of the item to ask the
    // camera binding for.
    kCameraPropQuery = 80,
    kCameraPropDeviceIndex = 81,
    kCameraPropDeviceName = 82,
    kCameraPropConnected = 83,
    kCameraPropName = 84,
    kCameraPropSnapInterval = 85,
    kCameraPropWidth = 86,
    kCameraPropHeight = 87,
    kCameraPropBitsPerPixel = 88,
    kCameraPropColourCode = 89,
    kCameraPropBits = 90,
    kCameraPropStride = 91,
};

constexpr int32_t kShortestInterval = 40;  // 1 to 39 ms are refused

// Answers true for every id, even without a camera or with an unknown id; the caller then reads
// slots that were not filled here.
bool CameraGet(void*, int id, int kind) {
    CLibTIS& tis = TisLibrary();
    const DrCaptureDevice* d = tis.GetDevice();
    if (!d) return true;
    switch (id) {
    case kCameraPropQuery: {
        int32_t value = 0;
        // A failed query leaves the slot unfilled and still counts as answered.
        if (tis.QueryValue(kind, value)) GetInt(value);
        return true;
    }
    case kCameraPropDeviceIndex: return GetInt(d->deviceIndex);
    // The name is looked up from the stored index, whereas the property below gives the name kept
    // in the device record.
    case kCameraPropDeviceName: PropSlots().SetString(tis.DeviceNameAt(d->deviceIndex)); return true;
    case kCameraPropConnected: return GetBool(tis.IsConnected());
    case kCameraPropName: PropSlots().SetString(d->name); return true;
    case kCameraPropSnapInterval: return GetInt(d->snapInterval);
    case kCameraPropWidth: return GetInt(d->width);
    case kCameraPropHeight: return GetInt(d->height);
    case kCameraPropBitsPerPixel: return GetInt(d->bitsPerPixel);
    case kCameraPropColourCode: return GetInt(d->colourCode);
    // The address of the pixels goes into both the handle and the 64-bit slot, as null and 0 when
    // there is no image. It points into the device's own image, so it is good only as long as that
    // image keeps its pixels.
    case kCameraPropBits: {
        void* bits = d->image ? d->image->GetBits() : nullptr;
        PropSlots().handleValue = bits;
        PropSlots().int64Value = int64_t(reinterpret_cast<intptr_t>(bits));
        return true;
    }
    case kCameraPropStride: return GetInt(d->image ? int32_t(d->image->m_stride) : 0);
    default: return true;
    }
}

bool CameraPut(void*, int id, int kind) {
    DrCaptureDevice* d = TisLibrary().GetDevice();
    int32_t v = 0;
    // PutInt reads the new value according to kind; a value it can't take is refused before any
    // field changes.
    if (!d || !PutInt(kind, v)) return false;
    if (id == 81) {
        // Only records the index; no device is opened or closed here.
        d->deviceIndex = v;
        return true;
    }
    // Zero, negative numbers and 40 or more are stored; 25 falls through to the refusal below, as
    // do the ids that can only be read.
    if (id == 85 && (v < 1 || v >= kShortestInterval)) {
        d->snapInterval = v;
        return true;
    }
    return false;
}

}  // namespace

void RegisterCameraProps() { PropHandlers().camera = {&CameraGet, &CameraPut}; }
