// The installed TrueType fonts from fontconfig.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "sys/fonts.h"

namespace os {
namespace {

TEST(ListTrueTypeFonts, ListsTheInstalledFacesWithTheirFiles) {
  const std::vector<InstalledFont> fonts = ListTrueTypeFonts();
  ASSERT_FALSE(fonts.empty());
  // The family alone would match several faces; the style "Book" picks the regular one, whose full
  // name carries no style.
  const auto sans = std::find_if(fonts.begin(), fonts.end(), [](const InstalledFont& f) {
    return f.family == u"DejaVu Sans" && f.style == u"Book";
  });
  ASSERT_NE(sans, fonts.end());  // fonts-dejavu-core is a dependency of the build
  EXPECT_EQ(sans->fullName, u"DejaVu Sans");
  EXPECT_EQ(std::filesystem::path(sans->file).filename(), "DejaVuSans.ttf");
  // Each listed face must point to a file that exists and has a size, not just the one looked up
  // above.
  for (const InstalledFont& f : fonts) {
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(f.file)));
    EXPECT_GT(f.fileSize, 0u);
  }
  // Sorted by full name, compared by code units and so with case.
  EXPECT_TRUE(std::is_sorted(fonts.begin(), fonts.end(),
                             [](const InstalledFont& a, const InstalledFont& b) { return a.fullName < b.fullName; }));
}

}  // namespace
}  // namespace os
