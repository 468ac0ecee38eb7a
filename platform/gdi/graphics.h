// Anti-aliased drawing on 32-bit pictures: a graphics
// object on a picture's pixels (0xAARRGGBB, rows top-down) or on a device
// context, with a world rotation, texts drawn at a layout origin, text
// outlines stroked with a round-joined pen and filled with a tiled vertical
// gradient, and pictures drawn at their own size.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/types.h"

namespace os {

using ARGB = std::uint32_t;  // 0xAARRGGBB

struct GraphicsFont {
  std::u16string family;  // drawn with the DejaVu face the name stands for (sys/faces.h)
  float size = 12;        // points, or pixels when inPixels
  bool inPixels = false;
  bool bold = false;
  bool italic = false;
};

// A vertical gradient from `top` at y to `bottom` at y + height, repeating
// above and below.
struct VerticalGradient {
  float y = 0, height = 1;
  ARGB top = 0xFFFFFFFF, bottom = 0xFF000000;
};

// Makes Qt's fonts usable for code that draws with Qt itself (SVG pictures):
// the back-end's application, or one made on the offscreen platform. False
// when the host runs Qt without a GUI application, where text must not be
// measured or drawn; the layer's own text calls then fail.
bool EnsureFonts();

class Graphics {
 public:
  // Draws on width x height pixels 0xAARRGGBB, rows top-down without gaps.
  Graphics(std::uint32_t* pixels, int width, int height);
  // Draws on the DC's pixels (32-bit top-down surfaces; nothing otherwise).
  explicit Graphics(HDC dc);
  ~Graphics();
  Graphics(const Graphics&) = delete;
  Graphics& operator=(const Graphics&) = delete;

  // Smoothing of edges and text, and bicubic scaling of pictures.
  void SetAntiAlias(bool on);
  // Rotates the world about the origin before the current transform,
  // clockwise on the screen for positive degrees.
  void RotateTransform(float degrees);

  // Texts break only at their own line feeds; the origin is the top left of
  // the first line. Point sizes are taken at 96 pixels per inch. Both text
  // calls are false, drawing nothing, without a surface or where Qt runs
  // without a GUI application (no fonts to draw with).
  bool DrawString(std::u16string_view text, const GraphicsFont& font, float x, float y, ARGB color);
  // The text's outline stroked with a round-joined pen of `penWidth`, then
  // filled with the gradient.
  bool DrawOutlinedText(std::u16string_view text, const GraphicsFont& font, float x, float y, ARGB pen, float penWidth,
                        const VerticalGradient& fill);
  // Pixels 0xAARRGGBB drawn at (x, y) at their own size, alpha-blended.
  void DrawImage(const std::uint32_t* pixels, int width, int height, int x, int y);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace os
