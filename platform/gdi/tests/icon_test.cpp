// Icons from picture files, scaled to the size asked for.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdint>
#include <string>
#include <vector>

#include "core/os.h"
#include "core/message.h"
#include "gdi/icon.h"

namespace os {
namespace {

// Writes a small picture to the test's temporary folder, loads it enlarged, then checks the
// handle's end of life and the inputs that give null.
TEST(Icons, LoadScaledAndDestroyOnce) {
  // A 2 x 2 24-bit BMP file.
  std::string bmp = std::string("BM") + std::string("\x46\0\0\0\0\0\0\0\x36\0\0\0", 12);
  // The literals hold zero bytes, so their lengths are given outright. Two pixels take 6 bytes,
  // padded to 8, which makes 16 for both rows.
  bmp += std::string("\x28\0\0\0\x02\0\0\0\x02\0\0\0\x01\0\x18\0", 16) + std::string(24, '\0');
  bmp += std::string(16, '\x7f');
  const std::string path = ::testing::TempDir() + "icon_test.bmp";
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fwrite(bmp.data(), 1, bmp.size(), f);
  std::fclose(f);
  const std::u16string name(path.begin(), path.end());

  HICON icon = LoadIconFile(name.c_str(), 16, 16);
  ASSERT_NE(icon, nullptr);
  int w = 0, h = 0;
  std::vector<std::uint32_t> pixels;
  ASSERT_TRUE(GetIconPixels(icon, &w, &h, &pixels));
  EXPECT_EQ(w, 16);
  EXPECT_EQ(h, 16);
  ASSERT_EQ(pixels.size(), 256u);
  // The mask drops the fourth byte.
  EXPECT_EQ(pixels[0] & 0xFFFFFF, 0x7F7F7Fu);
  EXPECT_EQ(DestroyIcon(icon), 1);
  EXPECT_EQ(DestroyIcon(icon), 0);

  EXPECT_EQ(LoadIconFile(u"/no/such/icon.ico", 16, 16), nullptr);
  // A zero width gives null even though the file exists.
  EXPECT_EQ(LoadIconFile(name.c_str(), 0, 16), nullptr);
  EXPECT_EQ(LoadIconFile(nullptr, 16, 16), nullptr);
  std::remove(path.c_str());
}

}  // namespace
}  // namespace os
