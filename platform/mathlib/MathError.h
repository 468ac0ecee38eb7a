// The one failure type of the math library: a clear text of what went wrong
// (an expression that does not compile, a request that cannot be read, a
// system whose solver stalled).
#pragma once

#include <stdexcept>

namespace mathlib {

class MathError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace mathlib
