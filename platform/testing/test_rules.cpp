// The test programs' rules for the platform layer, linked into every test
// program that uses it (ferro_add_tests): a dialog, message box or popup
// menu that opens headless with no answer installed is a failure, and the
// engine stays headless unless a test starts the Qt back-end itself.
#include <cstdlib>

#include "ui/script.h"

namespace {

[[maybe_unused]] const bool g_rules = [] {
  os::script::RequireAnswers(true);
  ::setenv("DRAFTEL_UI", "headless", 1);
  return true;
}();

}  // namespace
