// Non-linear systems in text lines (UTF-8). Request: n unknowns, each a name
// with an optional start value ("x" or "x=0.5"; 1 when absent), then the n
// equations (each taken as = 0). Answer: "x = value" per unknown, then
// "equation = residual" per equation. A system that is not solved is an error
// (MathError), never an answer.
#pragma once

#include <string>
#include <vector>

namespace mathlib {

class SystemSolver {
public:
    std::vector<std::string> Solve(const std::vector<std::string>& request) const;
};

}  // namespace mathlib
