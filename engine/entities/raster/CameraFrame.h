// The engine-wide default camera frame: the picture the camera functions and
// the camera command show while no camera picture exists. It is filled from a
// packed bitmap: u32 unpacked size, u32 packed size, then a zlib stream that
// inflates to a complete BMP file image of exactly the unpacked size. The
// built-in one (resource 104 of type "BINARY" of the engine module) is a
// 320 x 240, 24-bit picture.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

class CWvDib;

constexpr int kCameraFrameResource = 104;
// The largest unpacked size a packed bitmap may declare.
constexpr uint32_t kMaxPackedBitmapSize = 64u << 20;

CWvDib& DefaultCameraFrame();

// Reads a packed bitmap of size bytes into dib (emptied first): the colour
// table is the full one of the depth whatever colours used says, 32-bit
// pixels are taken as they are. False when the block is short, the stream
// does not inflate to the declared size or the image is not a bitmap.
bool LoadPackedBmp(CWvDib& dib, const void* block, size_t size);
// LoadPackedBmp into the default camera frame; true when it has pixels.
bool LoadCameraFrameFromPackedBmp(const void* block, size_t size);

// The built-in packed camera picture of the engine module (empty when the
// module holds none).
std::span<const uint8_t> BuiltInCameraPicture();
