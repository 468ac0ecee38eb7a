// Least-squares fitting of a model with named parameters to points, by
// Levenberg-Marquardt.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace mathlib {

struct CurveFitResult {
    std::vector<double> parameters;  // in the order of the names
    double residualNorm = 0.0;       // the Euclidean norm of model - y at the parameters
};

// `model` is an expression in x and the parameters; `start` holds one value
// per name. Needs at least as many points as parameters. Throws MathError.
CurveFitResult FitCurve(std::string_view model, const std::vector<std::string>& parameterNames,
                        const std::vector<double>& start, const std::vector<double>& xs, const std::vector<double>& ys);

}  // namespace mathlib
