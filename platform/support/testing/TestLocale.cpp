// Linked into every test program: it takes LC_NUMERIC from the environment
// before the tests run, as the program's Qt application object does. Run
// with LC_ALL=de_DE.UTF-8, the tests then show that nothing of the system
// reads or writes numbers by the locale (scripts/test.sh runs some so).
// A locale named by LC_ALL that cannot be set ends the program: the pass
// would otherwise run in C and prove nothing.
#include <clocale>
#include <cstdio>
#include <cstdlib>

namespace {

bool TakeLocale() {
    if (std::setlocale(LC_NUMERIC, "") != nullptr) return true;
    const char* all = std::getenv("LC_ALL");
    if (all != nullptr && *all != '\0') {
        std::fprintf(stderr, "The locale LC_ALL=%s cannot be set: the tests would run in C.\n", all);
        std::_Exit(1);
    }
    return false;
}

[[maybe_unused]] const bool g_taken = TakeLocale();

}  // namespace
