// Anti-aliased drawing on pictures and DCs: an outlined text gets its pen
// colour on the edges and its gradient fill light at the top and dark at the
// foot; a rotation of -6 degrees lifts the right end of a bar; pictures land
// at their own size on a DC, whose fourth bytes stay 0.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "canvas.h"
#include "gdi/graphics.h"

namespace os {
namespace {

struct Pixels {
  int width, height;
  std::vector<std::uint32_t> data;
  Pixels(int w, int h, std::uint32_t fill) : width(w), height(h), data(std::size_t(w) * h, fill) {}
  std::uint32_t At(int x, int y) const { return data[std::size_t(y) * width + x]; }
};

bool Near(std::uint32_t pixel, std::uint32_t rgb, int tolerance) {
  for (int shift : {0, 8, 16})
    if (std::abs(int((pixel >> shift) & 0xFF) - int((rgb >> shift) & 0xFF)) > tolerance) return false;
  return true;
}

TEST(GraphicsTest, OutlinedTextHasItsPenAndAGradientFromTopToFoot) {
  Pixels p(260, 90, 0xFF000000);
  {
    Graphics g(p.data.data(), p.width, p.height);
    g.SetAntiAlias(true);
    const GraphicsFont font{u"Arial", 48, true, true, false};
    g.DrawOutlinedText(u"HHHH", font, 10, 10, 0xFFFF0000, 6, VerticalGradient{10, 60, 0xFFFFFFFF, 0xFF0000FF});
  }
  int pen = 0, light = 0, deep = 0, partial = 0;
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) {
      const std::uint32_t c = p.At(x, y);
      pen += Near(c, 0xFF0000, 8);
      light += y < 30 && Near(c, 0xE0E0FF, 40);
      deep += y > 45 && Near(c, 0x3030FF, 50);
      partial += ((c >> 16) & 0xFF) > 20 && ((c >> 16) & 0xFF) < 235 && (c & 0xFF) < 20;  // red edge over black
    }
  EXPECT_GT(pen, 300);
  EXPECT_GT(light, 40) << "the fill starts near white";
  EXPECT_GT(deep, 40) << "and runs to blue at the foot";
  EXPECT_GT(partial, 20) << "smoothed edges";
  EXPECT_EQ(p.At(255, 85), 0xFF000000u) << "nothing outside the text";
}

TEST(GraphicsTest, ANegativeRotationLiftsTheRightEndAndPicturesLandOnADc) {
  Pixels p(300, 200, 0xFFFFFFFF);
  const std::vector<std::uint32_t> bar(200 * 2, 0xFFFF0000);
  {
    Graphics g(p.data.data(), p.width, p.height);
    g.RotateTransform(-6);
    g.DrawImage(bar.data(), 200, 2, 50, 120);
  }
  auto redRow = [&](int x) {
    for (int y = 0; y < p.height; ++y)
      if (Near(p.At(x, y), 0xFF0000, 60)) return y;
    return -1;
  };
  const int left = redRow(70), right = redRow(230);
  ASSERT_GE(left, 0);
  ASSERT_GE(right, 0);
  // tan 6 degrees over 160 pixels: about 17 pixels higher.
  EXPECT_NEAR(left - right, 17, 2);

  headless::Session session;
  testing::Canvas canvas(40, 30);
  const std::vector<std::uint32_t> green(10 * 5, 0xFF00FF00);
  {
    Graphics g(canvas.dc);
    g.DrawImage(green.data(), 10, 5, 3, 4);
  }
  EXPECT_EQ(canvas.Raw(3, 4), 0x0000FF00u);
  EXPECT_EQ(canvas.Raw(12, 8), 0x0000FF00u);
  EXPECT_EQ(canvas.Raw(13, 8), 0x00FFFFFFu);
  EXPECT_EQ(canvas.Count(RGB(0, 255, 0)), 50);
}

}  // namespace
}  // namespace os
