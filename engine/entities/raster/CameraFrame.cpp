/*
 * Checks and inflates a packed bitmap in memory and hands the resulting BMP image to CWvDib,
 * either for a caller's picture or for the single default frame, which is created on first use.
 */
#include "entities/raster/CameraFrame.h"

#include <memory>
#include <new>

#include "base/ZlibBuffer.h"
#include "entities/raster/CWvDib.h"
#include "sys/library.h"
#include "sys/resources.h"

namespace {
// Its address lies in this module, which is how BuiltInCameraPicture finds the module's own
// handle.
const char g_moduleAnchor = 0;
}

CWvDib& DefaultCameraFrame() {
    static CWvDib frame;
    return frame;
}

bool LoadPackedBmp(CWvDib& dib, const void* block, size_t size) {
    dib.Clear();
    if (!block || size < 8) return false;
    const auto* bytes = static_cast<const uint8_t*>(block);
    const uint32_t unpacked = GetLe32(bytes), packed = GetLe32(bytes + 4);
    // size is at least 8 here, so size - 8 cannot wrap, and the declared size is bounded before it
    // is allocated.
    if (unpacked < kBmpHeadersSize || unpacked > kMaxPackedBitmapSize || packed > size - 8) return false;
    const size_t room = size_t(unpacked) + 32;
    std::unique_ptr<uint8_t[]> image(new (std::nothrow) uint8_t[room]);
    if (!image) return false;
    if (UncompressBuffer(image.get(), unpacked, bytes + 8, packed) != int64_t(unpacked)) return false;
    // The table is the depth's full one: colours used counts as 0.
    PutLe32(image.get() + kBmpFileHeaderSize + 32, 0);
    return dib.LoadBmpMemory(image.get(), unpacked, true, false);
}

bool LoadCameraFrameFromPackedBmp(const void* block, size_t size) {
    return LoadPackedBmp(DefaultCameraFrame(), block, size) && DefaultCameraFrame().HasPixels();
}

std::span<const uint8_t> BuiltInCameraPicture() {
    return os::FindResourceBytes(os::GetModuleHandleFromAddress(&g_moduleAnchor), kCameraFrameResource, u"BINARY");
}
