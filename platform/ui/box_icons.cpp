// The message boxes' icons as shapes: a red disc with a white cross, a blue
// disc with a white question mark or "i", a yellow triangle with a black
// exclamation mark. Each pixel is the mean of 4 x 4 samples, so the edges are
// smooth without a font or a picture file.

#include "ui/box_icons.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "core/constants.h"
#include "core/message.h"

namespace os::ui {

namespace {

struct Colour {
  float r, g, b;
};

constexpr Colour kStopRed{0.80f, 0.16f, 0.12f}, kAskBlue{0.12f, 0.42f, 0.78f}, kWarnYellow{0.98f, 0.80f, 0.10f},
    kWarnEdge{0.62f, 0.46f, 0.02f}, kWhite{1, 1, 1}, kBlack{0.08f, 0.08f, 0.08f};

float Length(float x, float y) { return std::sqrt(x * x + y * y); }

// Distance from p to the segment a-b.
float SegmentDistance(float px, float py, float ax, float ay, float bx, float by) {
  const float dx = bx - ax, dy = by - ay;
  const float t = std::clamp(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
  return Length(px - ax - t * dx, py - ay - t * dy);
}

bool InDisc(float x, float y, float cx, float cy, float r) { return Length(x - cx, y - cy) <= r; }

bool InStroke(float x, float y, float ax, float ay, float bx, float by, float half) {
  return SegmentDistance(x, y, ax, ay, bx, by) <= half;
}

// Inside the triangle of the warning sign, shrunk by `inset`.
bool InTriangle(float x, float y, float inset) {
  const float ax = 16, ay = 2.5f, bx = 30.5f, by = 29, cx = 1.5f, cy = 29;
  auto side = [&](float x0, float y0, float x1, float y1) {
    const float nx = y1 - y0, ny = x0 - x1, n = Length(nx, ny);
    return ((x - x0) * nx + (y - y0) * ny) / n;  // > 0 outside (the corners go clockwise)
  };
  return side(ax, ay, bx, by) <= -inset && side(bx, by, cx, cy) <= -inset && side(cx, cy, ax, ay) <= -inset;
}

// The colour at a sample point, or false where the icon is transparent.
bool Sample(UINT kind, float x, float y, Colour* out) {
  switch (kind) {
    case MB_ICONHAND:
      if (!InDisc(x, y, 16, 16, 15)) return false;
      *out = InStroke(x, y, 10.5f, 10.5f, 21.5f, 21.5f, 2.1f) || InStroke(x, y, 21.5f, 10.5f, 10.5f, 21.5f, 2.1f)
                 ? kWhite
                 : kStopRed;
      return true;
    case MB_ICONQUESTION: {
      if (!InDisc(x, y, 16, 16, 15)) return false;
      // The hook: a ring round (16, 12) open at the lower left, a stem down
      // to the middle and the dot below it.
      const float angle = std::atan2(y - 12, x - 16);  // y down: -pi/2 at the top
      const bool ring = std::abs(Length(x - 16, y - 12) - 5) <= 1.9f && !(angle > 1.2f && angle < 3.2f);
      const float endX = 16 + 5 * std::cos(1.2f), endY = 12 + 5 * std::sin(1.2f);
      const bool stem = InStroke(x, y, endX, endY, 16, 19.5f, 1.9f);
      *out = ring || stem || InDisc(x, y, 16, 24.5f, 2.1f) ? kWhite : kAskBlue;
      return true;
    }
    case MB_ICONEXCLAMATION:
      if (!InTriangle(x, y, 0)) return false;
      if (!InTriangle(x, y, 1.4f)) *out = kWarnEdge;
      else *out = InStroke(x, y, 16, 11, 16, 19.5f, 1.9f) || InDisc(x, y, 16, 24.5f, 2.0f) ? kBlack : kWarnYellow;
      return true;
    case MB_ICONASTERISK:
      if (!InDisc(x, y, 16, 16, 15)) return false;
      *out = InDisc(x, y, 16, 8.5f, 2.3f) || InStroke(x, y, 16, 14, 16, 24, 2.1f) ? kWhite : kAskBlue;
      return true;
    default: return false;
  }
}

}  // namespace

HICON CreateBoxIcon(UINT type) {
  const UINT kind = type & 0xF0;
  if (kind != MB_ICONHAND && kind != MB_ICONQUESTION && kind != MB_ICONEXCLAMATION && kind != MB_ICONASTERISK)
    return nullptr;
  constexpr int kSamples = 4;
  std::vector<std::uint32_t> pixels(std::size_t(kBoxIconSize) * kBoxIconSize);
  for (int py = 0; py < kBoxIconSize; ++py)
    for (int px = 0; px < kBoxIconSize; ++px) {
      float r = 0, g = 0, b = 0, a = 0;
      for (int sy = 0; sy < kSamples; ++sy)
        for (int sx = 0; sx < kSamples; ++sx) {
          Colour c;
          if (!Sample(kind, px + (sx + 0.5f) / kSamples, py + (sy + 0.5f) / kSamples, &c)) continue;
          r += c.r;
          g += c.g;
          b += c.b;
          a += 1;
        }
      if (a == 0) continue;
      auto byte = [](float v) { return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
      // Straight (not premultiplied) alpha, as the layer's icons keep it.
      pixels[std::size_t(py) * kBoxIconSize + std::size_t(px)] =
          byte(a / (kSamples * kSamples)) << 24 | byte(r / a) << 16 | byte(g / a) << 8 | byte(b / a);
    }
  return CreateIconFromPixels(kBoxIconSize, kBoxIconSize, pixels.data());
}

}  // namespace os::ui
