// Systems of n non-linear equations in n unknowns: the hybrid (Powell)
// method, with Levenberg-Marquardt on the squared residuals where it stalls.
#pragma once

#include <string>
#include <vector>

namespace mathlib {

// A point solves the system when every |f_i| is at most this fraction of
// the size of its equation's terms there (the part without the unknowns and
// each unknown's share |x_j df_i/dx_j|): what is left is rounding, whatever
// the scale of the equation.
inline constexpr double kSystemRelativeLimit = 1e-12;
// Where the terms vanish at the root themselves (x^2 = 0), a point the hybrid
// method reached without stalling, every |f_i| within this and far below the
// start's.
inline constexpr double kSystemResidualLimit = 1e-10;

struct SystemSolution {
    std::vector<double> values;     // one per unknown
    std::vector<double> residuals;  // one per equation, at the values
};

// `equations` are expressions in the unknowns (each taken as = 0); `start`
// holds one value per unknown. Throws MathError when neither method reaches
// a solution (above): a stalled start is never answered as a solution.
SystemSolution SolveSystem(const std::vector<std::string>& unknowns, const std::vector<std::string>& equations,
                           const std::vector<double>& start);

}  // namespace mathlib
