// Compiled HTML help is absent: calls fail quietly and say so once.

#include <gtest/gtest.h>

#include "sys/error.h"
#include "sys/help.h"

namespace os {
namespace {

TEST(HtmlHelp, FailsAndSaysSoOnlyOnce) {
  EXPECT_FALSE(IsHtmlHelpAvailable());
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(HtmlHelp(nullptr, u"/opt/draftel/Draftel.chm::/default.htm", HH_DISPLAY_TOPIC, 0), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_NOT_SUPPORTED);
  EXPECT_EQ(HtmlHelp(nullptr, u"/opt/draftel/Draftel.chm::/line.htm", HH_DISPLAY_TOPIC, 0), nullptr);
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("not available"), std::string::npos);
  EXPECT_EQ(said.find('\n'), said.size() - 1);  // one line
}

}  // namespace
}  // namespace os
