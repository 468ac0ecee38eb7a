// Linked into every test program: it takes LC_NUMERIC from the environment
// before the tests run, as the program's Qt application object does. Run
// with LC_ALL=de_DE.UTF-8, the tests then show that nothing of the system
// reads or writes numbers by the locale (scripts/test.sh runs some so).
#include <clocale>

namespace {

[[maybe_unused]] const bool g_taken = std::setlocale(LC_NUMERIC, "") != nullptr;

}  // namespace
