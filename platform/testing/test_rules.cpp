// The test programs' rules for the platform layer, linked into every test
// program that uses it (ferro_add_tests): a dialog, message box or popup
// menu that opens headless with no answer installed is a failure, the
// engine stays headless unless a test starts the Qt back-end itself, and
// Qt's offscreen platform shows one 1920 x 1080 screen, as the headless
// back-end does, in place of its own small one: the tests open windows of
// the sizes people's screens take.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "ui/script.h"

namespace {

[[maybe_unused]] const bool g_rules = [] {
  os::script::RequireAnswers(true);
  ::setenv("DRAFTEL_UI", "headless", 1);
  // Qt ends the process when the named file is missing: only one there is named.
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  std::error_code ec;
  if (platform && std::string(platform) == "offscreen" && std::filesystem::is_regular_file(FERRO_OFFSCREEN_SCREENS, ec))
    ::setenv("QT_QPA_PLATFORM", "offscreen:configfile=" FERRO_OFFSCREEN_SCREENS, 1);
  return true;
}();

}  // namespace
