// Systems of n non-linear equations in n unknowns: the hybrid (Powell)
// method, with Levenberg-Marquardt on the squared residuals where it stalls.
#pragma once

#include <string>
#include <vector>

namespace mathlib {

// Largest |f_i| still taken as a solution.
inline constexpr double kSystemResidualLimit = 1e-10;

struct SystemSolution {
    std::vector<double> values;     // one per unknown
    std::vector<double> residuals;  // one per equation, at the values
};

// `equations` are expressions in the unknowns (each taken as = 0); `start`
// holds one value per unknown. Throws MathError when neither method reaches
// a point whose residuals are all within kSystemResidualLimit: a stalled
// start is never answered as a solution.
SystemSolution SolveSystem(const std::vector<std::string>& unknowns, const std::vector<std::string>& equations,
                           const std::vector<double>& start);

}  // namespace mathlib
